/*
 * Maps method numbers to display names; several numbers share a name, so the number cannot be
 * recovered from the text, and unlisted ones show as "Method 12".
 */
#include "archives/ArcFormat.h"

namespace archives {

QString ArcMethodName(int method) {
  switch (method) {
    case 1:
    case 2:
      return QStringLiteral("Stored");
    case 3:
      return QStringLiteral("Packed");
    case 4:
      return QStringLiteral("Squeezed");
    case 5:
    case 6:
    case 7:
    case 8:
      return QStringLiteral("Crunched");
    case 9:
      return QStringLiteral("Squashed");
    case 10:
      return QStringLiteral("Crushed");
    case 11:
      return QStringLiteral("Distilled");
    default:
      return QStringLiteral("Method %1").arg(method);
  }
}

}  // namespace archives
