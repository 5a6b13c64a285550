/*
 * Maps the last extension of a file name to a type code and answers questions about a code from
 * one fixed table. The row for a code sits at code - 1, so the order of the rows must match the
 * enum. IsExtractableName chains the name lookup into the table check.
 */
#include "archives/ArchiveTypeCodes.h"

#include <QFileInfo>
#include <iterator>

namespace archives {

namespace {

struct TypeRow {
  const char* extension;
  bool canExtract;
  bool hasComment;
};

// Indexed by code - 1.
constexpr TypeRow kTypes[] = {
    {"ARC", true, false}, {"ARJ", true, true},  {"CAB", false, false}, {"HA", false, false},
    {"LHA", true, false}, {"LZH", true, false}, {"PAK", false, false}, {"RAR", true, true},
    {"ZIP", true, true},  {"ZOO", true, true},  {"EXE", false, false}, {"TAR", true, false},
    {"GZ", true, false},  {"Z", false, false},
};
constexpr int kCodes = int(std::size(kTypes));

// Takes R00 or Z99 but not R100, since the length must be exactly three.
bool IsNumberedVolume(const QString& ext, char letter) {
  return ext.size() == 3 && ext[0] == QChar(letter) && ext[1].isDigit() && ext[2].isDigit();
}

}  // namespace

int ArchiveTypeOf(const QString& fileName) {
  QString name = QFileInfo(fileName).fileName();
  // Only the last dot counts: backup.tar.gz gives GZ, code 13.
  qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0) return acNone;
  QString ext = name.mid(dot + 1).toUpper();
  for (int code = kCodes; code >= 1; --code) {
    if (ext == QLatin1String(kTypes[code - 1].extension)) return code;
    if ((code == acARJ || code == acRAR || code == acZIP) &&
        IsNumberedVolume(ext, kTypes[code - 1].extension[0]))
      return code;
  }
  return acNone;
}

bool ArchiveCanExtract(int code) {
  // The range test comes first, so acNone gives false instead of indexing the table at -1.
  return code >= 1 && code <= kCodes && kTypes[code - 1].canExtract;
}

bool ArchiveHasComment(int code) {
  return code >= 1 && code <= kCodes && kTypes[code - 1].hasComment;
}

bool IsExtractableName(const QString& fileName) {
  return ArchiveCanExtract(ArchiveTypeOf(fileName));
}

}  // namespace archives
