#pragma once
// Extracts ARC members (methods 1 to 9).
#include "archives/TUnWalker.h"

namespace archives {

class TUnARC : public TUnWalker {
 protected:
  bool Handles(TArcType type) const override;
  TPacked Locate(TArcStream& file, const TArcMember& member) override;
};

}  // namespace archives
