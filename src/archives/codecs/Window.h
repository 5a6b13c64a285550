#pragma once
// The sliding dictionary of the LZ decoders, which is also their output buffer: bytes go
// to the Output each time the window wraps.
#include <cstdint>
#include <memory>

#include "archives/codecs/Output.h"

namespace codecs::detail {

class Window {
 public:
  // A window of at least 1 << bits bytes, filled with `fill` (what a reference before the
  // start of the data reads: spaces for LHA, zeros for ZIP).
  Window(Output& out, int bits, uint8_t fill);
  ~Window();

  void put(uint8_t b) {
    buffer_[pos_++] = b;
    if (pos_ == size_) wrap();
  }
  // Repeats `length` bytes from `distance` (1 = the last byte) back.
  void copy(uint32_t distance, uint32_t length) {
    if (distance == 0 || distance > size_) throw DataError{};
    uint32_t from = (pos_ - distance) & (size_ - 1);
    while (length--) {
      buffer_[pos_++] = buffer_[from];
      from = (from + 1) & (size_ - 1);
      if (pos_ == size_) wrap();
    }
  }
  // Bytes produced so far.
  quint64 total() const { return out_.written() + (pos_ - start_); }
  // Bytes still wanted up to the output's limit.
  quint64 remaining() const { return out_.limit() - total(); }
  // Hands the bytes not yet written to the output.
  void flush();

 private:
  void wrap();

  Output& out_;
  uint32_t size_;
  std::unique_ptr<uint8_t[]> buffer_;
  uint32_t pos_ = 0;
  uint32_t start_ = 0;  // first byte not yet written
};

}  // namespace codecs::detail
