#pragma once
// The archive type codes 1 to 14 that file extensions select (0: not an archive
// extension), with the fixed tables of which types can be extracted and which keep
// comments. The extension only picks files for a closer look; the contents decide the
// real format.
#include <QString>

namespace archives {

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
};

// The code of a file name's extension; ARJ, RAR and ZIP volumes (A01, R00, Z99, ...)
// count as their archive type.
int ArchiveTypeOf(const QString& fileName);
bool ArchiveCanExtract(int code);
bool ArchiveHasComment(int code);
// True when the name's type can be extracted.
bool IsExtractableName(const QString& fileName);

}  // namespace archives
