#pragma once
// Disk names within one catalog are kept apart by a " (n)" suffix (renaming, scanning,
// moving and copying disks all use this rule).
#include <QByteArray>

class DBNode;

// The name without a trailing " (n)" whose n is an integer greater than 1: a moved or
// copied disk sheds the number it had in its old catalog before it is made unique.
QByteArray DiskBaseName(const QByteArray& name);

// `requested` made unique among the disks of `catalogNode` other than `except`: itself when
// no other disk has it, else its base (without a " (n)" suffix, n > 1) or the base with
// " (2)", " (3)", ... whichever comes first free.
QByteArray UniqueDiskName(const QByteArray& requested, DBNode* catalogNode,
                          const DBNode* except = nullptr);
