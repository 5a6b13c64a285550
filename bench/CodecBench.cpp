// Extraction speed of a 100 MB deflated member (the decoder plus its CRC-32), to set
// beside `unzip -p` on the same member.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <QByteArray>
#include <stdexcept>

#include "archives/codecs/Codecs.h"

namespace {

constexpr qsizetype kSize = 100 * 1024 * 1024;

// Text of random words: compresses about as well as ordinary documents.
QByteArray MakeText() {
  static const char* const kWords[] = {"catalog ", "disk ",   "folder ",  "archive ",
                                       "member ",  "size ",   "date\r\n", "description ",
                                       "0123 ",    "ONDRAK ", "the ",     "of "};
  QByteArray text;
  // The longest word has 12 bytes, so the last append passes kSize by at most 11; the 16 spare
  // bytes keep the buffer from being reallocated.
  text.reserve(kSize + 16);
  quint32 seed = 12345;
  while (text.size() < kSize) {
    seed = seed * 1103515245u + 12345u;
    text.append(kWords[(seed >> 16) % 12]);
  }
  text.truncate(kSize);
  return text;
}

QByteArray RawDeflate(const QByteArray& data) {
  z_stream z{};
  // Negative window bits make zlib write a bare deflate stream without its header and trailer, the
  // form a ZIP member has.
  if (deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  // With room for deflateBound bytes a single Z_FINISH call can end the stream; any other result
  // is thrown below, after deflateEnd has freed the state.
  QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.truncate(qsizetype(z.total_out));
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

const QByteArray& Packed() {
  // Built on the first call only, which BM_Deflate100MB makes before its loop, so neither making
  // nor packing the text is timed.
  static const QByteArray packed = RawDeflate(MakeText());
  return packed;
}

void BM_Deflate100MB(benchmark::State& state) {
  const QByteArray& packed = Packed();
  codecs::Params p;
  p.method = codecs::Method::kDeflate;
  p.unpackedSize = kSize;
  p.check = codecs::Check::kCrc32;
  for (auto _ : state) {
    codecs::MemoryInput in(packed);
    // The sink stores nothing, so no copying is added to the decoding time.
    const codecs::Result r = codecs::Decode(p, in, [](const char* d, qsizetype n) {
      benchmark::DoNotOptimize(d);
      benchmark::DoNotOptimize(n);
      return true;
    });
    if (r.status != codecs::Status::kOk) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(r.crc);
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_Deflate100MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
