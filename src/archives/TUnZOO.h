#pragma once
// Extracts ZOO members (stored, LZW, and LZH with its 8K dictionary).
#include "archives/TUnWalker.h"

namespace archives {

class TUnZOO : public TUnWalker {
 protected:
  bool Handles(TArcType type) const override;
  TPacked Locate(TArcStream& file, const TArcMember& member) override;
};

}  // namespace archives
