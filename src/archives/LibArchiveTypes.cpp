#include "archives/LibArchiveTypes.h"

#include <QRegularExpression>
#include <cstring>

#include "archives/ArcErrors.h"
#include "archives/ArcStream.h"
#include "archives/ArchiveEntries.h"

namespace archives {

namespace {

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

bool StartsWith(TArcStream& file, std::string_view magic) {
  uchar b[32];
  const qint64 wanted = qMin<qint64>(qint64(magic.size()), sizeof b);
  return file.ReadSome(0, b, wanted) == wanted && std::memcmp(b, magic.data(), wanted) == 0;
}

TArcType TarInside(TArcStream& file, std::string_view magic, TArcType kind) {
  return StartsWith(file, magic) && HoldsTar(kind, file.Path()) ? kind : atUnknown;
}

}  // namespace archives
