// The static-Huffman LZ of LHA -lh4-/-lh5-, ZOO method 2 and ARJ methods 1 to 3. The
// stream is a series of blocks; each block sends three code tables (the code-length
// code, the literal/length code and the position code) and then its symbols.
#include <array>

#include "archives/codecs/Decoders.h"
#include "archives/codecs/HuffmanTable.h"
#include "archives/codecs/Window.h"

namespace codecs::detail {

namespace {

constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 256;
constexpr int kLiteralCodes = 256 + kMaxMatch - kMinMatch + 2;  // 510
constexpr int kLengthCodes = 19;                                // code lengths 0..16, 3 runs
constexpr int kLengthCodeBits = 5;
constexpr int kLiteralCountBits = 9;
constexpr int kMaxPositionCodes = 32;

class StaticLzDecoder {
 public:
  StaticLzDecoder(ByteSource& in, Output& out, const StaticLzParams& p)
      : bits_(in), window_(out, p.dictionaryBits, ' '), params_(p) {}

  void run() {
    uint32_t blockLeft = 0;
    while (window_.remaining() > 0) {
      if (blockLeft == 0) {
        blockLeft = bits_.bits(16);
        if (blockLeft == 0) throw DataError{};
        readTables();
      }
      --blockLeft;
      const int c = literals_.decode(bits_);
      if (c < 256) {
        window_.put(uint8_t(c));
        continue;
      }
      const uint32_t length = uint32_t(c - 256 + kMinMatch);
      const int p = positions_.decode(bits_);
      const uint32_t distance = (p <= 1 ? uint32_t(p) : (1u << (p - 1)) + bits_.bits(p - 1)) + 1;
      const quint64 left = window_.remaining();
      window_.copy(distance, length < left ? length : uint32_t(left));
    }
    window_.flush();
  }

 private:
  // Lengths of the code-length code or the position code: 3-bit values, 7 extended by a
  // run of 1 bits; after `special` lengths a 2-bit count of zero lengths follows.
  void readShortLengths(HuffmanTable& table, int symbols, int countBits, int special) {
    const int n = int(bits_.bits(countBits));
    if (n == 0) {
      const int only = int(bits_.bits(countBits));
      if (only >= symbols) throw DataError{};
      table.single(only);
      return;
    }
    if (n > symbols) throw DataError{};
    std::array<uint8_t, kMaxPositionCodes> lengths{};
    int i = 0;
    while (i < n) {
      int len = int(bits_.bits(3));
      if (len == 7) {
        while (bits_.bits(1)) {
          if (++len > HuffmanTable::kMaxLength) throw DataError{};
        }
      }
      lengths[i++] = uint8_t(len);
      if (i == special) {
        for (int zeros = int(bits_.bits(2)); zeros > 0; --zeros) {
          if (i >= symbols) throw DataError{};
          lengths[i++] = 0;
        }
      }
    }
    table.build(lengths.data(), symbols);
  }

  void readLiteralLengths() {
    const int n = int(bits_.bits(kLiteralCountBits));
    if (n == 0) {
      const int only = int(bits_.bits(kLiteralCountBits));
      if (only >= kLiteralCodes) throw DataError{};
      literals_.single(only);
      return;
    }
    if (n > kLiteralCodes) throw DataError{};
    std::array<uint8_t, kLiteralCodes> lengths{};
    int i = 0;
    while (i < n) {
      const int c = lengthCode_.decode(bits_);
      if (c > 2) {
        lengths[i++] = uint8_t(c - 2);
        continue;
      }
      // Runs of unused symbols: 1, 3 to 18, or 20 to 531.
      const int zeros = c == 0 ? 1 : c == 1 ? int(bits_.bits(4)) + 3 : int(bits_.bits(9)) + 20;
      if (zeros > n - i) throw DataError{};
      i += zeros;  // lengths[] is already zero there
    }
    literals_.build(lengths.data(), kLiteralCodes);
  }

  void readTables() {
    readShortLengths(lengthCode_, kLengthCodes, kLengthCodeBits, 3);
    readLiteralLengths();
    readShortLengths(positions_, params_.positionCodes, params_.positionBits, -1);
  }

  MsbBitReader bits_;
  Window window_;
  StaticLzParams params_;
  HuffmanTable lengthCode_;
  HuffmanTable literals_;
  HuffmanTable positions_;
};

}  // namespace

void DecodeStaticLz(ByteSource& in, Output& out, const StaticLzParams& params) {
  StaticLzDecoder(in, out, params).run();
}

}  // namespace codecs::detail
