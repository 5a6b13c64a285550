#pragma once
// Unmounting and ejecting through UDisks2 on the system bus. Only the desktop program
// links the bus for it (see SetUDisksEject); the cli never ejects and starts without it.
#include <QString>

#include "media/SystemAccess.h"

namespace media {

// The medium of a block device ("sr0", "sdb1"); Unavailable when the bus, the service or
// the device's drive is not there.
EjectOutcome UDisksEjectOnBus(const QString& kernelName);

}  // namespace media
