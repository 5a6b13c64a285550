// The formats read through libarchive, told by their signatures. A compressed stream is
// an archive only when it holds a tar: its first entry is read to know.
#include <QRegularExpression>
#include <cstring>

#include "archives/ArcErrors.h"
#include "archives/ArcStream.h"
#include "archives/ArchiveEntries.h"
#include "archives/TypeDetection.h"

namespace archives {

namespace {

constexpr qint64 kSignatureBytes = 21;

bool Starts(const uchar* b, qint64 n, const char* magic, size_t length) {
  return n >= qint64(length) && std::memcmp(b, magic, length) == 0;
}

// The tar kind of a compression signature; atUnknown for none.
TArcType CompressedTarKind(const uchar* b, qint64 n) {
  if (Starts(b, n, "\x1F\x8B", 2)) return atTarGZip;
  if (Starts(b, n, "BZh", 3)) return atTarBZip2;
  if (Starts(b, n, "\xFD" "7zXZ\0", 6)) return atTarXZ;
  if (Starts(b, n, "\x28\xB5\x2F\xFD", 4)) return atTarZstd;
  if (Starts(b, n, "\x04\x22\x4D\x18", 4)) return atTarLZ4;
  if (Starts(b, n, "LZIP", 4)) return atTarLzip;
  return atUnknown;
}

// A tar's first entry can be read; a GZIP file named as a tar counts as one even when it
// cannot (damaged or cut, it is then no archive at all rather than a GZIP file of one
// member).
bool HoldsTar(TArcType kind, const QString& path) {
  if (kind == atTarGZip) {
    static const QRegularExpression kTarName(QStringLiteral("\\.(tar\\.gz|tgz|taz)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (kTarName.match(path).hasMatch()) return true;
  }
  try {
    TArchiveEntries entries(kind, path, {}, true);
    return entries.Next() != nullptr;
  } catch (const EArchiveError&) {
    return false;
  }
}

}  // namespace

TArcType LibArchiveType(TArcStream& file, TArcType found) {
  uchar b[kSignatureBytes] = {};
  const qint64 n = file.ReadSome(0, b, kSignatureBytes);
  if (found == atUnknown) {
    if (Starts(b, n, "7z\xBC\xAF\x27\x1C", 6)) return at7Zip;
    if (Starts(b, n, "xar!", 4)) return atXAR;
    if (Starts(b, n, "\xED\xAB\xEE\xDB", 4)) return atRPM;
    if (Starts(b, n, "!<arch>\ndebian-binary", 21)) return atDEB;
    if (Starts(b, n, "070701", 6) || Starts(b, n, "070702", 6) || Starts(b, n, "070707", 6) ||
        Starts(b, n, "\xC7\x71", 2) || Starts(b, n, "\x71\xC7", 2))
      return atCPIO;
  }
  const TArcType kind = CompressedTarKind(b, n);
  if (kind != atUnknown && HoldsTar(kind, file.Path())) return kind;
  return found;
}

}  // namespace archives
