/*
 * Gives each archive type its display name and the directory layout shared by its variants. Names
 * are found by position, so a new type needs its entry at the same place in the table.
 */
#include "archives/ArcTypes.h"

#include <iterator>

namespace archives {

QString ArcTypeName(TArcType type) {
  static const char* const kNames[] = {
      "Not avail.", "Unsupport.", "File Error", "Unknown", "ARJ",        "ARJ SFX", "ARC",
      "ARC SFX",    "BH",         "BH  SFX",    "CAB",     "GZip",       "HA",      "LHA",
      "LHA SFX",    "LZH",        "LZH SFX",    "PAK",     "PAK SFX",    "RAR",     "RAR SFX",
      "TAR",        "ZIP",        "ZIP SFX",    "ZIP250",  "ZIP250 SFX", "ZOO"};
  // Catches a missing or surplus name, 27 for the values 0 to 26, but not two names in the wrong
  // order.
  static_assert(std::size(kNames) == atZOO + 1);
  return type <= atZOO ? QString::fromLatin1(kNames[type]) : QString();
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
    // The four status values, atNA to atUnknown, have no directory to walk and end here.
    default:
      return afNone;
  }
}

}  // namespace archives
