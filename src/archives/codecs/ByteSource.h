#pragma once
// Buffered bytes of one member's packed data, pulled from an Input in large reads.
#include <cstdint>
#include <memory>

#include "archives/codecs/Codecs.h"
#include "archives/codecs/Errors.h"

namespace codecs::detail {

class ByteSource {
 public:
  explicit ByteSource(Input& in);

  // Makes at least one byte available; false at the end of the packed data.
  bool fill() { return pos_ < end_ || refill(); }
  const uint8_t* data() const { return buffer_.get() + pos_; }
  qsizetype available() const { return end_ - pos_; }
  void consume(qsizetype n) { pos_ += n; }

  // The next byte; DataError when the packed data is over.
  uint8_t byte() {
    if (!fill()) throw DataError{};
    return buffer_[pos_++];
  }
  // The next byte into `b`; false when the packed data is over.
  bool tryByte(uint8_t& b) {
    if (!fill()) return false;
    b = buffer_[pos_++];
    return true;
  }

 private:
  bool refill();

  Input& in_;
  std::unique_ptr<uint8_t[]> buffer_;
  qsizetype pos_ = 0;
  qsizetype end_ = 0;
  bool eof_ = false;
};

}  // namespace codecs::detail
