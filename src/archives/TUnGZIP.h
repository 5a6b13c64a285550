#pragma once
// Extracts the member of a GZIP file.
#include "archives/TUnWalker.h"

namespace archives {

class TUnGZIP : public TUnWalker {
 protected:
  bool Handles(TArcType type) const override;
  TPacked Locate(TArcStream& file, const TArcMember& member) override;
};

}  // namespace archives
