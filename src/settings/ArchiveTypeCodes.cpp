/*
 * Turns a file name into an archive type code and answers questions about a code, both from one
 * constant table whose row for a code sits at index code - 1. ArchiveTypeOf searches the rows for
 * the name's extension; the other functions go straight to a row, and IsExtractableName chains the
 * two steps. Only the name is examined, so the file need not exist.
 */
#include "settings/ArchiveTypeCodes.h"

#include <QFileInfo>
#include <cstring>
#include <iterator>

namespace settings {

namespace {

struct TypeRow {
  const char* extensions;  // the first names the type; the others are blank-separated
  const char* boxName;
  const char* boxCaption;
  bool canExtract;
  bool hasComment;
};

// Indexed by code - 1.
constexpr TypeRow kTypes[] = {
    {"ARC", "ArcARC", "ARC", true, false},
    {"ARJ", "ArcARJ", "ARJ", true, true},
    {"CAB", "ArcCAB", "CAB", false, false},
    {"HA", "ArcHA", "HA", false, false},
    {"LHA", "ArcLHA", "LHA", true, false},
    {"LZH", "ArcLZH", "LZH", true, false},
    {"PAK", "ArcPAK", "PAK", false, false},
    {"RAR", "ArcRAR", "RAR", true, true},
    {"ZIP", "ArcZIP", "ZIP", true, true},
    {"ZOO", "ArcZOO", "ZOO", true, true},
    {"EXE", "ArcEXE", "EXE (self-extract)", false, false},
    {"TAR", "ArcTAR", "TAR", true, false},
    {"GZ TGZ TAZ", "ArcGZIP", "GZIP", true, false},
    {"Z", "ArcZ", "Z", false, false},
    {"7Z", "Arc7Z", "7-Zip", true, false},
    {"BZ2 TBZ2 TBZ TB2", "ArcBZ2", "BZIP2", true, false},
    {"XZ TXZ", "ArcXZ", "XZ", true, false},
    {"ZST TZST", "ArcZST", "Zstandard", true, false},
    {"LZ4", "ArcLZ4", "LZ4", true, false},
    {"LZ TLZ", "ArcLZ", "Lzip", true, false},
    {"CPIO", "ArcCPIO", "CPIO", true, false},
    {"DEB UDEB", "ArcDEB", "DEB package", true, false},
    {"RPM", "ArcRPM", "RPM package", true, false},
    {"XAR PKG", "ArcXAR", "XAR (pkg)", true, false},
};
constexpr int kCodes = int(std::size(kTypes));
// A missing or surplus row stops the build, but rows in the wrong order would pass.
static_assert(kCodes == kArchiveTypeCodes);

// Compares whole words: in "GZ TGZ TAZ" the words start at 0, 3 and 7, so TGZ matches and TG does
// not. `ext` must be upper case already.
bool HasExtension(const TypeRow& row, const QString& ext) {
  const char* at = row.extensions;
  while (*at) {
    const char* end = std::strchr(at, ' ');
    const qsizetype length = end ? end - at : qsizetype(std::strlen(at));
    if (ext == QLatin1StringView(at, length)) return true;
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
  // No row lists 001, so this is tested first; NAME.7z.002 gets no type.
  if (ext == u"001" && name.left(dot).endsWith(QLatin1String(".7z"), Qt::CaseInsensitive))
    return ac7Z;
  // No extension stands in two rows, so the direction of the search does not change the result.
  for (int code = kCodes; code >= 1; --code) {
    if (HasExtension(kTypes[code - 1], ext)) return code;
    if ((code == acARJ || code == acRAR || code == acZIP) &&
        IsNumberedVolume(ext, kTypes[code - 1].extensions[0]))
      return code;
  }
  return acNone;
}

// The range test lets acNone through as false, which IsExtractableName relies on.
bool ArchiveCanExtract(int code) {
  return code >= 1 && code <= kCodes && kTypes[code - 1].canExtract;
}

// Unlike the two tests, these need a code from 1 to kCodes.
QString ArchiveBoxName(int code) { return QString::fromLatin1(kTypes[code - 1].boxName); }
QString ArchiveBoxCaption(int code) { return QString::fromLatin1(kTypes[code - 1].boxCaption); }

bool ArchiveHasComment(int code) {
  return code >= 1 && code <= kCodes && kTypes[code - 1].hasComment;
}

bool IsExtractableName(const QString& fileName) {
  return ArchiveCanExtract(ArchiveTypeOf(fileName));
}

}  // namespace settings
