/*
 * Maps a file name's extension to an archive type code and answers what that code allows, from a
 * single table. The lookups work on the name alone and do not open the file.
 */
#include "archives/ArchiveTypeCodes.h"

#include "settings/TSettingsValues.h"

#include <QFileInfo>
#include <cstring>
#include <iterator>

namespace archives {

namespace {

struct TypeRow {
  const char* extensions;  // the first names the type; the others are blank-separated
  bool canExtract;
  bool hasComment;
};

// Indexed by code - 1.
constexpr TypeRow kTypes[] = {
    {"ARC", true, false},
    {"ARJ", true, true},
    {"CAB", false, false},
    {"HA", false, false},
    {"LHA", true, false},
    {"LZH", true, false},
    {"PAK", false, false},
    {"RAR", true, true},
    {"ZIP", true, true},
    {"ZOO", true, true},
    {"EXE", false, false},
    {"TAR", true, false},
    {"GZ TGZ TAZ", true, false},
    {"Z", false, false},
    {"7Z", true, false},
    {"BZ2 TBZ2 TBZ TB2", true, false},
    {"XZ TXZ", true, false},
    {"ZST TZST", true, false},
    {"LZ4", true, false},
    {"LZ TLZ", true, false},
    {"CPIO", true, false},
    {"DEB UDEB", true, false},
    {"RPM", true, false},
    {"XAR PKG", true, false},
};
constexpr int kCodes = int(std::size(kTypes));
// The assertion covers the number of rows, not their order. A row's position is its code, so a row
// inserted in the middle would renumber those after it.
static_assert(kCodes == kArchiveTypeCodes && kCodes == settings::kArchiveTypes);

// Compares whole words, with `ext` already in upper case: TB2 matches the BZ2 row, TB does not.
bool HasExtension(const TypeRow& row, const QString& ext) {
  const char* at = row.extensions;
  while (*at) {
    const char* end = std::strchr(at, ' ');
    const qsizetype length = end ? end - at : qsizetype(std::strlen(at));
    if (ext == QLatin1StringView(at, length)) return true;
    // The blank is skipped only if there was one; after the last word `at` must stop on the NUL.
    at += length + (end ? 1 : 0);
  }
  return false;
}

bool IsNumberedVolume(const QString& ext, char letter) {
  return ext.size() == 3 && ext[0] == QChar(letter) && ext[1].isDigit() && ext[2].isDigit();
}

}  // namespace

int ArchiveTypeOf(const QString& fileName) {
  QString name = QFileInfo(fileName).fileName();
  qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0) return acNone;
  QString ext = name.mid(dot + 1).toUpper();
  // No row lists 001, so this test has to stand apart from the table search. SET.7z.002 yields
  // acNone.
  if (ext == u"001" && name.left(dot).endsWith(QLatin1String(".7z"), Qt::CaseInsensitive))
    return ac7Z;
  for (int code = kCodes; code >= 1; --code) {
    if (HasExtension(kTypes[code - 1], ext)) return code;
    // The volume letter is the first letter of the row's first name, so R00 gives acRAR and Z01
    // gives acZIP.
    if ((code == acARJ || code == acRAR || code == acZIP) &&
        IsNumberedVolume(ext, kTypes[code - 1].extensions[0]))
      return code;
  }
  return acNone;
}

bool ArchiveCanExtract(int code) {
  return code >= 1 && code <= kCodes && kTypes[code - 1].canExtract;
}

bool ArchiveHasComment(int code) {
  return code >= 1 && code <= kCodes && kTypes[code - 1].hasComment;
}

bool IsExtractableName(const QString& fileName) {
  return ArchiveCanExtract(ArchiveTypeOf(fileName));
}

}  // namespace archives
