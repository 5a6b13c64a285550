#pragma once
// The folder trees of an ISO 9660 image held against the image's own size. A reader of
// images sizes its buffers from the extent a folder's record claims, so a forged image of
// a megabyte could make it reserve gigabytes: every folder record ("." and ".." too) of
// every tree (primary, Joliet and any other) is checked before the image is read. The work
// is bounded by the image: each folder is read once, and all folders together may not
// claim more bytes than the image holds.
#include <QString>

namespace media {

// Empty when the trees of the image at `path` lie within it; else why not ("The image is
// damaged: ..."). An image with no ISO 9660 volume has no trees to check.
QString IsoTreeDamage(const QString& path);

}  // namespace media
