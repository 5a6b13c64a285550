// TAR: 512-byte header blocks, each followed by its data rounded up to whole blocks;
// an empty name ends the archive. Long names come from the ustar prefix, GNU long-name
// entries and pax path records; large sizes from pax or the base-256 form.
#include <QHash>

#include "archives/ArcDates.h"
#include "archives/ArcErrors.h"
#include "archives/DirectoryWalk.h"
#include "archives/TarHeader.h"

namespace archives {

namespace {

constexpr qint64 kMaxLongName = 64 * 1024;
constexpr qint64 kMaxPaxHeader = 1024 * 1024;

qint64 RoundUp(qint64 n) { return (n + kTarBlock - 1) / kTarBlock * kTarBlock; }

// Types whose entries never carry data, whatever their size field says.
bool HasNoData(char type) { return type >= '1' && type <= '6'; }

struct PaxValues {
  QByteArray path;
  std::optional<qint64> size;
  std::optional<qint64> mtime;
};

// Records "LENGTH KEY=VALUE\n" of a pax extended header.
PaxValues ParsePax(const QByteArray& data) {
  PaxValues pax;
  qsizetype at = 0;
  while (at < data.size()) {
    qsizetype space = data.indexOf(' ', at);
    if (space < 0) break;
    bool ok = false;
    qint64 length = data.mid(at, space - at).toLongLong(&ok);
    if (!ok || length <= space - at + 1 || at + length > data.size()) break;
    QByteArray record = data.mid(space + 1, at + length - space - 2);
    qsizetype eq = record.indexOf('=');
    if (eq > 0) {
      QByteArray key = record.left(eq), value = record.mid(eq + 1);
      if (key == "path") pax.path = value;
      if (key == "size") {
        qint64 v = value.toLongLong(&ok);
        if (ok && v >= 0) pax.size = v;
      }
      if (key == "mtime") {
        qint64 v =
            value.left(value.indexOf('.') < 0 ? value.size() : value.indexOf('.')).toLongLong(&ok);
        if (ok) pax.mtime = v;
      }
    }
    at += length;
  }
  return pax;
}

}  // namespace

void WalkTar(TWalk& w) {
  TArcStream& f = w.file;
  qint64 pos = w.Start();
  QByteArray longName;
  PaxValues pax;
  // Regular members by name: a hard link unpacks to the data of the file it names.
  QHash<QByteArray, std::pair<qint64, qint64>> files;
  while (f.Holds(pos, kTarBlock)) {
    uchar b[kTarBlock];
    f.Read(pos, b, kTarBlock);
    QByteArray name = UpToNul(reinterpret_cast<const char*>(b), 100).trimmed();
    if (name.isEmpty()) return;
    if (!TarChecksumOk(b)) throw EArchiveError(aeBadFileHeader, f.Path());
    char type = char(b[156]);
    std::optional<qint64> size = TarNumber(b + 124, 12);
    if (!size) throw EArchiveError(aeBadFileHeader, f.Path());
    qint64 dataSize = pax.size ? *pax.size : *size;
    qint64 dataPos = pos + kTarBlock;
    qint64 next = dataPos + (HasNoData(type) ? 0 : RoundUp(dataSize));
    if (next < dataPos) throw EArchiveError(aeBadFileHeader, f.Path());
    if (type == 'L' || type == 'x') {
      if (dataSize > (type == 'L' ? kMaxLongName : kMaxPaxHeader))
        throw EArchiveError(aeBadFileHeader, f.Path());
      QByteArray data = f.ReadBytes(dataPos, dataSize);
      if (type == 'L')
        longName = UpToNul(data);
      else
        pax = ParsePax(data);
      pos = next;
      continue;
    }
    if (type == 0 || type == '0' || type == '1' || type == '7') {
      TArcMember m;
      m.headerPos = pos;
      m.dataPos = dataPos;
      if (!pax.path.isEmpty()) {
        m.name = pax.path;
      } else if (!longName.isEmpty()) {
        m.name = longName;
      } else {
        m.name = UpToNul(reinterpret_cast<const char*>(b), 100);
        // ustar keeps the front of a long path in the prefix field.
        if (std::equal(b + 257, b + 262, "ustar") && b[345]) {
          m.name = UpToNul(reinterpret_cast<const char*>(b + 345), 155) + '/' + m.name;
        }
      }
      m.name.replace('/', '\\');
      m.packedSize = m.unpackedSize = type == '1' ? 0 : dataSize;
      std::optional<qint64> mtime = pax.mtime ? pax.mtime : TarNumber(b + 136, 12);
      m.date = mtime ? TArcDate::FromUnix(*mtime) : TArcDate();
      m.crc = quint32(TarNumber(b + 148, 8).value_or(0));
      m.methodName = QStringLiteral("Stored");
      m.tarType = type;
      if (type == '1') {
        m.linkName = UpToNul(reinterpret_cast<const char*>(b + 157), 100);
        m.linkName.replace('/', '\\');
        auto target = files.constFind(m.linkName);
        m.dataPos = target == files.cend() ? dataPos : target->first;
        m.dataSize = m.dataUnpacked = target == files.cend() ? 0 : target->second;
      } else {
        files.insert(m.name, {dataPos, dataSize});
      }
      if (!w.Emit(m)) return;
    }
    longName.clear();
    pax = PaxValues();
    pos = next;
  }
}

}  // namespace archives
