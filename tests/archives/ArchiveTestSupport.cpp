/*
 * Supplies the inputs and the one-call listing that the archive tests share. ListFile runs an
 * ArchiveReader over a file and gathers what its events report into a plain Listing, so a test
 * compares values instead of handling callbacks. MakeExecutable lays out a small PE image by hand,
 * and WriteTemp puts such bytes on disk where the reader can open them.
 */
#include "ArchiveTestSupport.h"

#include <QDir>
#include <QtEndian>

#include "archives/ArchiveReader.h"
#include "support/TestSupport.h"

namespace archivetest {

QString Fixture(const QString& name) { return testsupport::dataDir() + "/archives/" + name; }

// Both handlers are set before the first query, so a code reported while the type or data start is
// determined also lands in `errors`. The archive comment is taken after Activate.
Listing ListFile(const QString& path, const QString& mask) {
  archives::ArchiveReader reader;
  reader.SetArchiveFile(path);
  reader.SetFileSpec(mask);
  Listing l;
  reader.OnRead = [&](archives::ArchiveReader& r, qint64, int) { l.members.push_back(r.Member()); };
  reader.OnError = [&](int code, const QString&, const QString&) { l.errors.push_back(code); };
  l.type = reader.ArcType();
  l.dataStart = reader.DataStart();
  l.ok = reader.Activate();
  l.comment = reader.ArchiveComment();
  return l;
}

namespace {

void Put16(QByteArray& b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void Put32(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }

}  // namespace

QByteArray MakeExecutable(const QStringList& strings, const QByteArray& payload,
                          qint64 payloadOffset) {
  // The section table starts at 64 + 24 + 224 = 312 and its single 40-byte header ends at 352,
  // below the raw data at 512.
  constexpr int kPe = 64, kOptional = 224, kSections = kPe + 24 + kOptional, kRsrc = 512;
  constexpr quint32 kRva = 0x1000;
  // The string block: 16 counted UTF-16 strings, ids 0 to 15.
  QByteArray block;
  for (int id = 0; id < 16; ++id) {
    // Id 0 and ids past the list become empty strings of two zero bytes. One block holds ids up to
    // 15, so a sixteenth string would be dropped.
    QString s = id >= 1 && id <= strings.size() ? strings[id - 1] : QString();
    QByteArray entry(2 + 2 * s.size(), '\0');
    Put16(entry, 0, quint16(s.size()));
    for (int i = 0; i < s.size(); ++i) Put16(entry, 2 + 2 * i, s[i].unicode());
    block += entry;
  }
  // Root directory (type RT_STRING) -> block 1 -> language -> data entry -> block.
  QByteArray rsrc(88, '\0');
  // Each directory is a 16-byte header plus one 8-byte entry, 24 bytes in all, so the three levels
  // sit at 0, 24 and 48 and the data entry at 72.
  auto directory = [&](int at, quint32 id, quint32 target) {
    Put16(rsrc, at + 14, 1);
    Put32(rsrc, at + 16, id);
    Put32(rsrc, at + 20, target);
  };
  // The high bit marks a target as another directory; the language level leaves it clear because
  // 72 is the data entry.
  directory(0, 6, 0x80000000u | 24);
  directory(24, 1, 0x80000000u | 48);
  directory(48, 0x409, 72);
  // The data entry takes an address in the loaded image, not an offset in the resource section,
  // hence kRva is added.
  Put32(rsrc, 72, kRva + 88);
  Put32(rsrc, 76, quint32(block.size()));
  rsrc += block;

  QByteArray exe(kRsrc, '\0');
  exe[0] = 'M';
  exe[1] = 'Z';
  Put16(exe, 2, kPe);  // the DOS image is just the header
  Put16(exe, 4, 1);
  Put32(exe, 0x3C, kPe);
  exe.replace(kPe, 4, QByteArray("PE\0\0", 4));
  Put16(exe, kPe + 4, 0x14C);
  Put16(exe, kPe + 6, 1);
  Put16(exe, kPe + 20, kOptional);
  Put16(exe, kPe + 24, 0x10B);
  Put32(exe, kPe + 24 + 92, 16);
  Put32(exe, kPe + 24 + 96 + 16, kRva);
  Put32(exe, kPe + 24 + 96 + 20, quint32(rsrc.size()));
  exe.replace(kSections, 5, ".rsrc");
  Put32(exe, kSections + 8, quint32(rsrc.size()));
  Put32(exe, kSections + 12, kRva);
  Put32(exe, kSections + 16, quint32(rsrc.size()));
  Put32(exe, kSections + 20, kRsrc);
  exe += rsrc;
  if (!payload.isEmpty()) {
    // The payload lands exactly at `payloadOffset`: a shorter image is padded, a longer one is cut
    // there. The offset must therefore lie at or past the end of the resources to keep the
    // executable whole.
    if (exe.size() < payloadOffset) exe.append(payloadOffset - exe.size(), '\0');
    exe.truncate(payloadOffset);
    exe += payload;
  }
  return exe;
}

QString WriteTemp(const QString& dir, const QString& name, const QByteArray& bytes) {
  QString path = QDir(dir).filePath(name);
  testsupport::writeFile(path, bytes);
  return path;
}

}  // namespace archivetest
