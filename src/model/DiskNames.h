#pragma once
// Disk names within one catalog are kept apart by a " (n)" suffix (renaming, scanning,
// moving and copying disks all use this rule).
#include <QByteArray>

class DBNode;

// `requested` made unique among the disks of `catalogNode` other than `except`: itself when
// no other disk has it, else its base (without a " (n)" suffix, n > 1) or the base with
// " (2)", " (3)", ... whichever comes first free.
QByteArray UniqueDiskName(const QByteArray& requested, DBNode* catalogNode,
                          const DBNode* except = nullptr);
