#pragma once
// Extracts LHA and LZH members (-lh0-, -lh1-, -lh4-, -lh5-).
#include "archives/TUnWalker.h"

namespace archives {

class TUnLHA : public TUnWalker {
 protected:
  bool Handles(TArcType type) const override;
  TPacked Locate(TArcStream& file, const TArcMember& member) override;
};

}  // namespace archives
