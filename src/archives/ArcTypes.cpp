/*
 * Maps an archive type to its display name and to the directory layout it is read with. Both
 * functions depend only on their argument, and both accept values outside the enum.
 */
#include "archives/ArcTypes.h"

#include <iterator>

namespace archives {

QString ArcTypeName(TArcType type) {
  // Indexed by the enum's value, so the order must be that of TArcType: atZIP is 22 and kNames[22]
  // is "ZIP".
  static const char* const kNames[] = {
      "Not avail.", "Unsupport.", "File Error", "Unknown", "ARJ",        "ARJ SFX", "ARC",
      "ARC SFX",    "BH",         "BH  SFX",    "CAB",     "GZip",       "HA",      "LHA",
      "LHA SFX",    "LZH",        "LZH SFX",    "PAK",     "PAK SFX",    "RAR",     "RAR SFX",
      "TAR",        "ZIP",        "ZIP SFX",    "ZIP250",  "ZIP250 SFX", "ZOO",     "TAR GZip",
      "TAR BZip2",  "TAR XZ",     "TAR Zstd",   "TAR LZ4", "TAR Lzip",   "7-Zip",   "CPIO",
      "DEB",        "RPM",        "XAR"};
  // Catches a missing or extra name, but not two that are swapped; it also relies on atXAR staying
  // the last type.
  static_assert(std::size(kNames) == atXAR + 1);
  return type <= atXAR ? QString::fromLatin1(kNames[type]) : QString();
}

TArcFormat ArcFormatOf(TArcType type) {
  switch (type) {
    case atARJ:
    case atArjExe:
      return afARJ;
    case atARC:
    case atArcExe:
    case atPAK:
    case atPakExe:
      return afARC;
    case atBH:
    case atBHExe:
      return afBH;
    case atCAB:
      return afCAB;
    case atGZip:
      return afGZip;
    case atHA:
      return afHA;
    case atLHA:
    case atLhaExe:
    case atLZH:
    case atLzhExe:
      return afLHA;
    case atRAR:
    case atRarExe:
      return afRAR;
    case atTAR:
      return afTAR;
    case atZIP:
    case atZipExe:
    case atZip250:
    case atZip250Exe:
      return afZIP;
    case atZOO:
      return afZOO;
    case atTarGZip:
    case atTarBZip2:
    case atTarXZ:
    case atTarZstd:
    case atTarLZ4:
    case atTarLzip:
    case at7Zip:
    case atCPIO:
    case atDEB:
    case atRPM:
    case atXAR:
      return afLibArchive;
    // Covers the four types that are no format, atNA to atUnknown.
    default:
      return afNone;
  }
}

}  // namespace archives
