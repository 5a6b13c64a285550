#pragma once
// The archive formats the readers tell apart by their contents. The "Exe" kinds are the
// same formats attached to an executable (self-extracting archives).
#include <QString>
#include <QtGlobal>

namespace archives {

enum TArcType : quint8 {
  atNA,  // no file
  atUnsupported,
  atFileError,
  atUnknown,
  atARJ,
  atArjExe,
  atARC,
  atArcExe,
  atBH,
  atBHExe,
  atCAB,
  atGZip,
  atHA,
  atLHA,
  atLhaExe,
  atLZH,
  atLzhExe,
  atPAK,
  atPakExe,
  atRAR,
  atRarExe,
  atTAR,
  atZIP,
  atZipExe,
  atZip250,
  atZip250Exe,
  atZOO,
  // Read through libarchive: tar inside a compression, 7-Zip, cpio, Debian and RPM
  // packages, xar (macOS .pkg).
  atTarGZip,
  atTarBZip2,
  atTarXZ,
  atTarZstd,
  atTarLZ4,
  atTarLzip,
  at7Zip,
  atCPIO,
  atDEB,
  atRPM,
  atXAR,
};

// The directory layouts behind the types: self-extracting kinds share the walk of their
// plain format.
enum TArcFormat : quint8 {
  afNone,
  afARJ,
  afARC,  // ARC and PAK
  afBH,
  afCAB,
  afGZip,
  afHA,
  afLHA,  // LHA and LZH
  afRAR,
  afTAR,
  afZIP,
  afZOO,
  afLibArchive,
};

// Display name of a type ("ZIP SFX", "Unknown", ...).
QString ArcTypeName(TArcType type);
TArcFormat ArcFormatOf(TArcType type);

}  // namespace archives
