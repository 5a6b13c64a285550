#pragma once
// Decoders for the compression methods of the archive formats we extract.
//
// An extractor finds a member's packed bytes, picks the Method for the member's method
// code (the MethodFor* helpers below), and calls Decode with an Input that yields exactly
// those packed bytes and a Sink that receives the decoded bytes in order:
//
//   codecs::DeviceInput in(file, member.packedSize);      // file positioned at the data
//   codecs::Params p;
//   p.method = *codecs::MethodForArj(member.method);       // nullopt: unsupported method
//   p.unpackedSize = member.unpackedSize;
//   p.check = codecs::Check::kCrc32;
//   p.expectedCrc = member.crc;
//   codecs::Result r = codecs::Decode(p, in, [&](const char* d, qsizetype n) {
//     return out.write(d, n) == n;                          // false stops decoding
//   });
//
// Each method is decoded once, whichever formats share it (LHA -lh5- and ZOO method 2,
// LHA -lh4- and ARJ methods 1 to 3 are one static-Huffman LZ decoder). Members of any
// size stream through: memory use is bounded by the method's dictionary.
#include <QByteArrayView>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

class QIODevice;

namespace codecs {

enum class Method {
  kStored,      // ZIP 0, ARJ 0, LHA -lh0-, ZOO 0, ARC 1 and 2, TAR members
  kDeflate,     // ZIP 8: raw Deflate (zlib)
  kGzip,        // a whole .gz file: every gzip member, each trailer checked
  kZipShrink,   // ZIP 1: dynamic LZW, 9 to 13 bits, partial clearing
  kZipReduce1,  // ZIP 2 to 5: probabilistic follower sets + LZ, factors 1 to 4
  kZipReduce2,
  kZipReduce3,
  kZipReduce4,
  kZipImplode,          // ZIP 6: Shannon-Fano trees; needs Params::zipFlags
  kLhaLh1,              // -lh1-: dynamic Huffman, 4K dictionary
  kLhaLh4,              // -lh4-: static Huffman LZ, 4K dictionary
  kLhaLh5,              // -lh5- and ZOO 2: static Huffman LZ, 8K dictionary
  kArjLz,               // ARJ 1, 2 and 3: static Huffman LZ with ARJ's parameters
  kArjFast,             // ARJ 4
  kZooLzw,              // ZOO 1: LZW, 9 to 13 bits, clear and end codes
  kArcPacked,           // ARC 3: run-length (0x90)
  kArcSqueezed,         // ARC 4: Huffman + run-length
  kArcCrunched,         // ARC 5: 12-bit LZW, old hashing, no run-length
  kArcCrunchedRle,      // ARC 6: 12-bit LZW, old hashing, run-length
  kArcCrunchedNewHash,  // ARC 7: 12-bit LZW, new hashing, run-length
  kArcCrunchedDynamic,  // ARC 8: dynamic LZW, 9 to 12 bits, run-length
  kArcSquashed,         // ARC 9: dynamic LZW, 9 to 13 bits
};

// Method for a format's method code; nullopt for a method we do not decode (the
// extractor's "unknown or unsupported compression method").
std::optional<Method> MethodForZip(int code);
std::optional<Method> MethodForArj(int code);
std::optional<Method> MethodForLha(QByteArrayView id);  // "-lh5-" (5 bytes)
std::optional<Method> MethodForZoo(int code);
std::optional<Method> MethodForArc(int code);

enum class Check { kNone, kCrc32, kCrc16 };

inline constexpr quint64 kUnknownSize = std::numeric_limits<quint64>::max();

struct Params {
  Method method = Method::kStored;
  // The member's decoded size. The legacy methods have no end mark and stop there (it is
  // required for them); for the others a different size is a data error. kUnknownSize
  // is accepted for kStored, kDeflate and kGzip only.
  quint64 unpackedSize = kUnknownSize;
  // ZIP general-purpose flags; kZipImplode reads bit 1 (8K dictionary) and bit 2 (three
  // trees, literal tree present).
  quint16 zipFlags = 0;
  // Checksum computed over the decoded bytes (Result::crc). With expectedCrc set, a
  // different checksum gives kCrcMismatch. kGzip checks its trailers itself.
  Check check = Check::kNone;
  std::optional<quint32> expectedCrc;
};

enum class Status {
  kOk,
  kCrcMismatch,  // decoded completely, but the checksum differs (data was written)
  kDataError,    // corrupt or truncated packed stream, or wrong decoded size
  kInputError,   // the Input failed or ended before its declared size
  kOutputError,  // the Sink returned false
  kUnsupported,  // parameters this decoder does not handle (e.g. an unknown size)
};

struct Result {
  Status status = Status::kOk;
  quint64 written = 0;  // bytes handed to the sink
  quint32 crc = 0;      // per Params::check (a CRC-16 widened); 0 with kNone
};

// Packed bytes of one member. read() copies up to `max` bytes and returns the count,
// 0 when the packed data is over, -1 when reading failed.
class Input {
 public:
  virtual ~Input() = default;
  virtual qint64 read(char* data, qint64 max) = 0;
};

// `size` bytes of an open device from its current position; never reads past them. A
// device that ends before `size` bytes gives -1 (the archive is truncated).
class DeviceInput : public Input {
 public:
  DeviceInput(QIODevice& device, quint64 size);
  qint64 read(char* data, qint64 max) override;
  quint64 remaining() const { return remaining_; }

 private:
  QIODevice& device_;
  quint64 remaining_;
};

// Bytes in memory (tests, data already read).
class MemoryInput : public Input {
 public:
  explicit MemoryInput(QByteArrayView bytes) : bytes_(bytes) {}
  qint64 read(char* data, qint64 max) override;

 private:
  QByteArrayView bytes_;
  qsizetype pos_ = 0;
};

// Receives the decoded bytes in order, in chunks; returns false to stop decoding (a write
// failure or a cancel), which ends Decode with kOutputError.
using Sink = std::function<bool(const char* data, qsizetype size)>;

// Decodes one member. Never reads past what `in` yields; corrupt input gives kDataError,
// never a crash or an endless loop, and decoding never produces more than
// params.unpackedSize bytes. Memory is bounded by the method (at most a few hundred KB);
// only running out of it throws (std::bad_alloc). Decoders hold no shared state: members
// may be decoded on several threads at once.
Result Decode(const Params& params, Input& in, const Sink& out);

// Checksums, to be continued over several calls (start with 0).
// CRC-32 (ZIP, ARJ, GZIP; zlib's crc32).
quint32 Crc32(quint32 crc, const char* data, qsizetype size);
// CRC-16 with the reflected polynomial 0xA001 (ARC, LHA, ZOO).
quint16 Crc16(quint16 crc, const char* data, qsizetype size);

}  // namespace codecs
