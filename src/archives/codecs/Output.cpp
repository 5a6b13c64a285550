/*
 * Buffered and direct output meet in write(), which checks the limit, then updates the checksum,
 * then calls the sink.
 */
#include "archives/codecs/Output.h"

namespace codecs::detail {

Output::Output(const Sink& sink, Check check, quint64 limit)
    : sink_(sink), check_(check), limit_(limit), buffer_(new uint8_t[kBufferSize]) {}

void Output::write(const uint8_t* data, size_t n) {
  if (n == 0) return;
  // Subtracting avoids overflow in written_ + n: with limit 10 and 8 written, 3 more bytes fail as
  // 3 > 2.
  if (limit_ != kUnknownSize && (written_ > limit_ || n > limit_ - written_)) throw DataError{};
  const char* bytes = reinterpret_cast<const char*>(data);
  if (check_ == Check::kCrc32) {
    crc_ = Crc32(crc_, bytes, qsizetype(n));
  } else if (check_ == Check::kCrc16) {
    crc_ = Crc16(quint16(crc_), bytes, qsizetype(n));
  }
  if (!sink_(bytes, qsizetype(n))) throw OutputError{};
  written_ += n;
}

void Output::flush() {
  const size_t n = fill_;
  fill_ = 0;
  write(buffer_.get(), n);
}

}  // namespace codecs::detail
