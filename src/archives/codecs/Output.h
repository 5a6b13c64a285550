#pragma once
// The decoded side of one member: counts the bytes, keeps the checksum, enforces the
// declared size and hands the bytes to the caller's Sink.
#include <cstdint>
#include <memory>

#include "archives/codecs/Codecs.h"
#include "archives/codecs/Errors.h"

namespace codecs::detail {

class Output {
 public:
  Output(const Sink& sink, Check check, quint64 limit);

  // Hands `n` bytes straight to the sink. Writing past the limit is a DataError.
  void write(const uint8_t* data, size_t n);

  // Byte-wise output through a small buffer, for decoders without a window of their own.
  void put(uint8_t b) {
    if (fill_ == kBufferSize) flush();
    buffer_[fill_++] = b;
  }
  void flush();

  quint64 written() const { return written_ + fill_; }
  // Bytes the sink has received.
  quint64 delivered() const { return written_; }
  quint64 limit() const { return limit_; }
  // Bytes still expected (the limit must be known).
  quint64 remaining() const { return limit_ - written(); }
  quint32 crc() const { return crc_; }

 private:
  static constexpr size_t kBufferSize = 64 * 1024;

  const Sink& sink_;
  Check check_;
  quint64 limit_;
  quint64 written_ = 0;
  quint32 crc_ = 0;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t fill_ = 0;
};

}  // namespace codecs::detail
