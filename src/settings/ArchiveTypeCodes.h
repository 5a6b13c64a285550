#pragma once
// The archive type codes that file extensions select (0: not an archive extension), one
// row each: its extensions, its box in the settings (stored by name, and by code in the
// bits of the old settings), whether its files can be extracted and keep comments. The extension
// only picks files for a closer look; the contents decide the real format. Codes 1 to 14
// are the types of old; the later ones were added after them, so that the settings and
// the catalogs made before keep their meaning (a catalog records no type: an archive
// folder's type is that of its name).
#include <QString>

namespace settings {

enum TArchiveTypeCode : int {
  acNone = 0,
  acARC = 1,
  acARJ = 2,
  acCAB = 3,
  acHA = 4,
  acLHA = 5,
  acLZH = 6,
  acPAK = 7,
  acRAR = 8,
  acZIP = 9,
  acZOO = 10,
  acEXE = 11,
  acTAR = 12,
  acGZ = 13,
  acZ = 14,
  ac7Z = 15,
  acBZ2 = 16,
  acXZ = 17,
  acZST = 18,
  acLZ4 = 19,
  acLZ = 20,
  acCPIO = 21,
  acDEB = 22,
  acRPM = 23,
  acXAR = 24,
};

constexpr int kArchiveTypeCodes = acXAR;

// The code of a file name's extension (GZ also for TGZ and TAZ, BZ2 for TBZ2, TBZ and TB2,
// XZ for TXZ, ZST for TZST, LZ for TLZ, DEB for UDEB, XAR for PKG); ARJ, RAR and ZIP
// volumes (A01, R00, Z99, ...) count as their archive type, the first volume of a 7-Zip
// set (NAME.7z.001) as 7Z.
int ArchiveTypeOf(const QString& fileName);
bool ArchiveCanExtract(int code);
// The name of the box of type `code` in the settings ("ArcARC" ... "ArcXAR") and its
// caption.
QString ArchiveBoxName(int code);
QString ArchiveBoxCaption(int code);
bool ArchiveHasComment(int code);
// True when the name's type can be extracted.
bool IsExtractableName(const QString& fileName);

}  // namespace settings
