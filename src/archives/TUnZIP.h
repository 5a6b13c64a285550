#pragma once
// Extracts ZIP members (stored, shrunk, reduced 1 to 4, imploded, deflated).
#include "archives/TUnWalker.h"

namespace archives {

class TUnZIP : public TUnWalker {
 protected:
  bool Handles(TArcType type) const override;
  TPacked Locate(TArcStream& file, const TArcMember& member) override;
};

}  // namespace archives
