// Raw Deflate through zlib (ZIP method 8, and the body of every gzip member).
#include <zlib.h>

#include <climits>
#include <memory>

#include "archives/codecs/Decoders.h"

namespace codecs::detail {

namespace {

constexpr size_t kChunk = 256 * 1024;

class Inflater {
 public:
  Inflater() {
    if (inflateInit2(&z_, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
  }
  ~Inflater() { inflateEnd(&z_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  z_stream* operator->() { return &z_; }
  z_stream* get() { return &z_; }

 private:
  z_stream z_{};
};

}  // namespace

// Stops right after the end of the Deflate stream: whatever follows (a gzip trailer)
// stays in `in`.
void DecodeDeflate(ByteSource& in, Output& out) {
  Inflater z;
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[kChunk]);
  for (;;) {
    if (!in.fill()) throw DataError{};  // the stream has no end block
    const uInt offered = in.available() > qsizetype(UINT_MAX) ? UINT_MAX : uInt(in.available());
    z->next_in = const_cast<Bytef*>(in.data());
    z->avail_in = offered;
    z->next_out = buffer.get();
    z->avail_out = uInt(kChunk);
    const int rc = inflate(z.get(), Z_NO_FLUSH);
    in.consume(qsizetype(offered - z->avail_in));
    out.write(buffer.get(), kChunk - z->avail_out);
    if (rc == Z_STREAM_END) return;
    if (rc == Z_MEM_ERROR) throw std::bad_alloc();
    if (rc != Z_OK && rc != Z_BUF_ERROR) throw DataError{};
  }
}

}  // namespace codecs::detail
