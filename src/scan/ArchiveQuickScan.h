#pragma once
// The quick archive scan of an update: an archive whose size and time are those its
// pseudo-folder in the old image recorded is not read again; the new image takes the old
// pseudo-folder over, members, descriptions and categories included. Until the scan ends
// the record is shared: a successful scan takes it away from the old image (which is then
// deleted), a failed one gives it back.
#include <vector>

#include "scan/ScanHooks.h"

namespace scan {

class TReusedArchives {
 public:
  // Takes the old pseudo-folder of `file` over below the directory and counts it; false
  // when the old image has none for it or the archive changed.
  bool TakeOver(TScanDirectory& dir, const TArchiveFile& file, DBNode* oldNode);
  // The scan ended: the records stay with the new image, or go back to the old one.
  void Settle(bool succeeded);

 private:
  struct TReused {
    DBNode* oldNode;
    DBNode* newNode;
    DBNode* oldDiskNode;
  };
  std::vector<TReused> reused_;
};

}  // namespace scan
