#pragma once
// ARC's run-length stage: 0x90 n repeats the previous byte to n copies in all; 0x90 0 is
// a literal 0x90 (and leaves the byte to repeat as it was).
#include <cstdint>

#include "archives/codecs/Output.h"

namespace codecs::detail {

class ArcRleExpander {
 public:
  static constexpr uint8_t kMarker = 0x90;

  explicit ArcRleExpander(Output& out) : out_(out) {}

  void put(uint8_t c) {
    if (counting_) {
      counting_ = false;
      if (c == 0) {
        out_.put(kMarker);
      } else {
        for (int i = 1; i < c; ++i) out_.put(last_);
      }
    } else if (c == kMarker) {
      counting_ = true;
    } else {
      out_.put(last_ = c);
    }
  }

 private:
  Output& out_;
  uint8_t last_ = 0;
  bool counting_ = false;
};

}  // namespace codecs::detail
