#pragma once
// The pictures of the media kinds: the icon theme's, else the style's standard drive icons.
#include <QIcon>

#include "media/MediaKinds.h"

namespace media {

QIcon DriveIconImage(DriveIcon icon);
inline QIcon MediaKindIcon(MediaKindCode code, quint8 itemKind = 0) {
  return DriveIconImage(DriveIconOf(code, itemKind));
}

}  // namespace media
