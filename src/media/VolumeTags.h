#pragma once
// The two textual sources of volume tags: udev's link names and blkid's export format.
#include <QByteArray>

#include "media/SystemAccess.h"

namespace media {

// A /dev/disk/by-label or by-uuid link name with udev's \xHH escapes undone.
QByteArray DecodeUdevLinkName(const QString& name);

// blkid -o export: KEY=value lines with shell-style backslash escapes, and bytes beyond
// ASCII written as "M-" sequences.
TVolumeTags ParseBlkidExport(const QByteArray& output);

}  // namespace media
