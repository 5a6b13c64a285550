#pragma once
// Extracts RAR members through libarchive (the program has no RAR decoder of its own).
// Selection, events and result codes are those of every extractor; the library's
// failures map onto the extractor error codes.
#include "archives/TUnBase.h"

namespace archives {

class TUnRAR : public TUnBase {
 protected:
  bool Handles(TArcType type) const override;
  void Run() override;
};

}  // namespace archives
