/*
 * Maps a ZIP method number to a short display name, looking at the flags only for Deflate; a
 * number without a case yields Unknown.
 */
#include "archives/ZipFormat.h"

namespace archives {

QString ZipMethodName(int method, int flags) {
  switch (method) {
    case 0:
      return QStringLiteral("Stored");
    case 1:
      return QStringLiteral("Shrunk");
    case 2:
    case 3:
    case 4:
    case 5:
      // Methods 2 to 5 are Reduce with factors 1 to 4, so method 5 gives Reduce4.
      return QStringLiteral("Reduce%1").arg(method - 1);
    case 6:
      return QStringLiteral("Implode");
    case 7:
      return QStringLiteral("Tokeniz");
    case 8:
      // Only bits 1 and 2 choose the option: flags of 3 are masked to 2 and give DeflatX, the
      // encryption bit 0 being ignored.
      switch (flags & 6) {
        case 6:
          return QStringLiteral("DeflatS");
        case 4:
          return QStringLiteral("DeflatF");
        case 2:
          return QStringLiteral("DeflatX");
        default:
          return QStringLiteral("DeflatN");
      }
    case 9:
      return QStringLiteral("Deflat64");
    case 10:
      return QStringLiteral("DCLImplode");
    case 12:
      return QStringLiteral("BZip2");
    case 14:
      return QStringLiteral("LZMA");
    case 93:
      return QStringLiteral("Zstd");
    case 95:
      return QStringLiteral("XZ");
    case 98:
      return QStringLiteral("PPMd");
    case 99:
      return QStringLiteral("AES");
    default:
      return QStringLiteral("Unknown");
  }
}

}  // namespace archives
