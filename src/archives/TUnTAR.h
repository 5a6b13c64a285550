#pragma once
// Extracts TAR members (stored); a hard link gets the data of the file it names.
#include "archives/TUnWalker.h"

namespace archives {

class TUnTAR : public TUnWalker {
 protected:
  bool Handles(TArcType type) const override;
  TPacked Locate(TArcStream& file, const TArcMember& member) override;
};

}  // namespace archives
