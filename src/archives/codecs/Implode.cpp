// ZIP method 6 (imploded): LZ with a 4K or 8K dictionary whose literals (when a literal
// tree is sent), lengths and upper distance bits are coded with Shannon-Fano trees sent
// at the start of the member.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "archives/codecs/BitReader.h"
#include "archives/codecs/Decoders.h"
#include "archives/codecs/Window.h"

namespace codecs::detail {

namespace {

constexpr int kMaxLength = 16;

// A Shannon-Fano tree walked bit by bit; the first bit read is the top bit of a code.
class ShannonFanoTree {
 public:
  // Reads the tree of `symbols` code lengths: a count of bytes, then bytes each giving a
  // length (low nibble + 1) for a run of symbols (high nibble + 1).
  ShannonFanoTree(LsbBitReader& in, int symbols) {
    std::vector<uint8_t> lengths;
    lengths.reserve(size_t(symbols));
    for (int n = int(in.bits(8)) + 1; n > 0; --n) {
      const uint32_t b = in.bits(8);
      const int run = int(b >> 4) + 1;
      if (int(lengths.size()) + run > symbols) throw DataError{};
      lengths.insert(lengths.end(), size_t(run), uint8_t((b & 0x0F) + 1));
    }
    if (int(lengths.size()) != symbols) throw DataError{};
    assignCodes(lengths);
  }

  int decode(LsbBitReader& in) const {
    int node = 0;
    for (;;) {
      const int next = nodes_[size_t(node)][in.bits(1)];
      if (next < 0) return -next - 1;
      if (next == 0) throw DataError{};  // a code no symbol has
      node = next;
    }
  }

 private:
  // Symbols sorted by length (stable) get codes counting up from the longest, each
  // code a 16-bit value whose top `length` bits are the code.
  void assignCodes(const std::vector<uint8_t>& lengths) {
    std::vector<int> order(lengths.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return lengths[size_t(a)] < lengths[size_t(b)]; });
    nodes_.assign(1, {0, 0});
    uint32_t code = 0;
    uint32_t step = 0;
    int lastLength = 0;
    for (size_t k = order.size(); k-- > 0;) {
      const int symbol = order[k];
      const int length = lengths[size_t(symbol)];
      code += step;
      if (length != lastLength) {
        lastLength = length;
        step = 1u << (kMaxLength - length);
      }
      insert(symbol, code >> (kMaxLength - length), length);
    }
  }

  void insert(int symbol, uint32_t code, int length) {
    int node = 0;
    for (int i = length - 1; i >= 0; --i) {
      const int bit = (code >> i) & 1;
      const int child = nodes_[size_t(node)][bit];
      if (child < 0) throw DataError{};  // a code inside another code
      if (i == 0) {
        if (child != 0) throw DataError{};
        nodes_[size_t(node)][bit] = -symbol - 1;
      } else if (child == 0) {
        const int added = int(nodes_.size());
        nodes_.push_back({0, 0});
        nodes_[size_t(node)][bit] = added;
        node = added;
      } else {
        node = child;
      }
    }
  }

  // Children: > 0 a node, < 0 the leaf of symbol -child - 1, 0 none.
  std::vector<std::array<int, 2>> nodes_;
};

}  // namespace

void DecodeImplode(ByteSource& in, Output& out, bool bigDictionary, bool literalTree) {
  LsbBitReader bits(in);
  std::optional<ShannonFanoTree> literals;
  if (literalTree) literals.emplace(bits, 256);
  const ShannonFanoTree lengths(bits, 64);
  const ShannonFanoTree distances(bits, 64);
  const int lowBits = bigDictionary ? 7 : 6;
  const uint32_t minMatch = literalTree ? 3 : 2;
  Window window(out, bigDictionary ? 13 : 12, 0);
  while (window.remaining() > 0) {
    if (bits.bits(1)) {
      window.put(uint8_t(literals ? literals->decode(bits) : int(bits.bits(8))));
      continue;
    }
    const uint32_t low = bits.bits(lowBits);
    const uint32_t distance = (uint32_t(distances.decode(bits)) << lowBits | low) + 1;
    uint32_t length = uint32_t(lengths.decode(bits));
    if (length == 63) length += bits.bits(8);
    length += minMatch;
    const quint64 left = window.remaining();
    window.copy(distance, length < left ? length : uint32_t(left));
  }
  window.flush();
}

}  // namespace codecs::detail
