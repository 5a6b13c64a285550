// ARC methods 8 (crunched, after a byte giving the code width 12, with run-length) and
// 9 (squashed, 13 bits, no run-length): LZW with codes growing from 9 bits and a clear
// code (256), read LSB-first in groups of eight codes. A change of width or a clear
// skips the rest of the current group, as the Unix compress this method came from did.
#include "archives/codecs/ArcRle.h"
#include "archives/codecs/BitReader.h"
#include "archives/codecs/Decoders.h"
#include "archives/codecs/LzwTable.h"

namespace codecs::detail {

namespace {

constexpr uint32_t kClear = 256;
constexpr uint32_t kFirstFree = 257;
constexpr int kMinBits = 9;
constexpr int kGroup = 8;

class DynamicLzw {
 public:
  DynamicLzw(ByteSource& in, int maxBits) : bits_(in), table_(1 << maxBits), maxBits_(maxBits) {}

  template <class ByteSink>
  void run(ByteSink& out) {
    uint32_t previous = 0;
    if (!nextCode(previous)) return;
    if (previous > 255) throw DataError{};
    uint8_t first = uint8_t(previous);
    out.put(first);
    uint32_t code = 0;
    while (nextCode(code)) {
      if (code == kClear) {
        cleared_ = true;
        next_ = kFirstFree - 1;  // the code after a clear fills the clear code's slot
        if (!nextCode(code)) return;
      }
      if (code > next_) throw DataError{};
      first = code == next_ ? table_.write(previous, out, first) : table_.write(code, out);
      if (next_ < uint32_t(table_.capacity())) table_.set(next_++, previous, first);
      previous = code;
    }
  }

 private:
  bool nextCode(uint32_t& code) {
    if (cleared_ || used_ == kGroup || next_ > maxCode_) {
      bits_.discard((kGroup - used_) * width_);
      used_ = 0;
      if (next_ > maxCode_) {
        ++width_;
        maxCode_ = width_ == maxBits_ ? uint32_t(table_.capacity()) : (1u << width_) - 1;
      }
      if (cleared_) {
        width_ = kMinBits;
        maxCode_ = (1u << kMinBits) - 1;
        cleared_ = false;
      }
    }
    if (!bits_.has(width_)) return false;
    ++used_;
    code = bits_.bits(width_);
    return true;
  }

  LsbBitReader bits_;
  LzwTable table_;
  int maxBits_;
  int width_ = kMinBits;
  uint32_t maxCode_ = (1u << kMinBits) - 1;
  uint32_t next_ = kFirstFree;
  int used_ = kGroup;  // codes taken from the current group
  bool cleared_ = false;
};

}  // namespace

void DecodeArcDynamicLzw(ByteSource& in, Output& out, int maxBits, bool runLength) {
  if (runLength) {
    if (in.byte() != maxBits) throw DataError{};
    ArcRleExpander rle(out);
    DynamicLzw(in, maxBits).run(rle);
  } else {
    DynamicLzw(in, maxBits).run(out);
  }
}

}  // namespace codecs::detail
