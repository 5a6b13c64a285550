#pragma once
// Extracts ARJ members (methods 0 to 4), volume sets included.
#include "archives/TUnWalker.h"

namespace archives {

class TUnARJ : public TUnWalker {
 protected:
  bool Handles(TArcType type) const override;
  TPacked Locate(TArcStream& file, const TArcMember& member) override;
};

}  // namespace archives
