/*
 * Refills the buffer behind ByteSource once its bytes are used up; after an empty read, eof_ stops
 * further calls to the Input.
 */
#include "archives/codecs/ByteSource.h"

namespace codecs::detail {

namespace {
constexpr qsizetype kBufferSize = 256 * 1024;
}

ByteSource::ByteSource(Input& in) : in_(in), buffer_(new uint8_t[kBufferSize]) {}

bool ByteSource::refill() {
  if (eof_) return false;
  const qint64 got = in_.read(reinterpret_cast<char*>(buffer_.get()), kBufferSize);
  if (got < 0) throw InputError{};
  pos_ = 0;
  end_ = got;
  eof_ = got == 0;
  return got > 0;
}

}  // namespace codecs::detail
