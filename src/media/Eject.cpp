/*
 * Only an unavailable UDisks2 leads to the CD-ROM request; a failed UDisks2 eject is final,
 * without a second try.
 */
#include "media/Eject.h"

#include "media/SystemAccess.h"

namespace media {

bool EjectMedia(const TDrive& drive) {
  if (!OnDeviceNode(drive)) return false;
  switch (System().UDisksEject(drive.device)) {
    case EjectOutcome::Done:
      return true;
    case EjectOutcome::Failed:
      return false;
    case EjectOutcome::Unavailable:
      break;
  }
  return System().CdromEject(drive.device);
}

}  // namespace media
