// LHA -lh1-: LZ with a 4K dictionary; literals and match lengths in an adaptive Huffman
// code (the tree is rebalanced after every symbol), the upper 6 bits of a position in a
// fixed code and its lower 6 bits plain.
#include <array>

#include "archives/codecs/BitReader.h"
#include "archives/codecs/Decoders.h"
#include "archives/codecs/HuffmanTable.h"
#include "archives/codecs/Window.h"

namespace codecs::detail {

namespace {

constexpr int kMaxMatch = 60;
constexpr int kMinMatch = 3;
constexpr int kSymbols = 256 + kMaxMatch - kMinMatch + 1;  // 314
constexpr int kNodes = 2 * kSymbols - 1;
constexpr int kRoot = kNodes - 1;
constexpr uint32_t kMaxFrequency = 0x8000;

// Nodes are kept ordered by frequency; son[] >= kNodes marks a leaf (symbol + kNodes).
class AdaptiveHuffman {
 public:
  AdaptiveHuffman() {
    for (int i = 0; i < kSymbols; ++i) {
      freq_[i] = 1;
      son_[i] = i + kNodes;
      parent_[i + kNodes] = i;
    }
    for (int i = 0, j = kSymbols; j <= kRoot; i += 2, ++j) {
      freq_[j] = freq_[i] + freq_[i + 1];
      son_[j] = i;
      parent_[i] = parent_[i + 1] = j;
    }
    freq_[kNodes] = 0xFFFF;  // stops the search for a swap partner
    parent_[kRoot] = 0;
  }

  int decode(MsbBitReader& bits) {
    int c = son_[kRoot];
    while (c < kNodes) c = son_[c + int(bits.bits(1))];
    c -= kNodes;
    update(c);
    return c;
  }

 private:
  void update(int symbol) {
    if (freq_[kRoot] == kMaxFrequency) rebuild();
    int c = parent_[symbol + kNodes];
    do {
      const uint32_t k = ++freq_[c];
      int l = c + 1;
      if (k > freq_[l]) {
        while (k > freq_[++l]) {
        }
        --l;
        freq_[c] = freq_[l];
        freq_[l] = k;
        const int i = son_[c];
        parent_[i] = l;
        if (i < kNodes) parent_[i + 1] = l;
        const int j = son_[l];
        son_[l] = i;
        parent_[j] = c;
        if (j < kNodes) parent_[j + 1] = c;
        son_[c] = j;
        c = l;
      }
      c = parent_[c];
    } while (c != 0);
  }

  // Halves the frequencies and rebuilds the tree from its leaves.
  void rebuild() {
    int j = 0;
    for (int i = 0; i < kNodes; ++i) {
      if (son_[i] >= kNodes) {
        freq_[j] = (freq_[i] + 1) / 2;
        son_[j] = son_[i];
        ++j;
      }
    }
    for (int i = 0, n = kSymbols; n < kNodes; i += 2, ++n) {
      const uint32_t f = freq_[i] + freq_[i + 1];
      int k = n - 1;
      while (f < freq_[k]) --k;
      ++k;
      for (int m = n; m > k; --m) {
        freq_[m] = freq_[m - 1];
        son_[m] = son_[m - 1];
      }
      freq_[k] = f;
      son_[k] = i;
    }
    for (int i = 0; i < kNodes; ++i) {
      const int k = son_[i];
      parent_[k] = i;
      if (k < kNodes) parent_[k + 1] = i;
    }
  }

  std::array<uint32_t, kNodes + 1> freq_{};
  std::array<int, kNodes + kSymbols> parent_{};
  std::array<int, kNodes> son_{};
};

// The fixed code of the upper position bits: 1 code of 3 bits, 3 of 4, 8 of 5, 12 of 6,
// 24 of 7 and 16 of 8.
HuffmanTable PositionCode() {
  std::array<uint8_t, 64> lengths{};
  int s = 0;
  for (const auto& [len, n] : {std::pair{3, 1}, {4, 3}, {5, 8}, {6, 12}, {7, 24}, {8, 16}}) {
    for (int i = 0; i < n; ++i) lengths[s++] = uint8_t(len);
  }
  HuffmanTable table;
  table.build(lengths.data(), 64);
  return table;
}

}  // namespace

void DecodeLh1(ByteSource& in, Output& out) {
  static const HuffmanTable positions = PositionCode();
  MsbBitReader bits(in);
  Window window(out, 12, ' ');
  AdaptiveHuffman literals;
  while (window.remaining() > 0) {
    const int c = literals.decode(bits);
    if (c < 256) {
      window.put(uint8_t(c));
      continue;
    }
    const uint32_t length = uint32_t(c - 256 + kMinMatch);
    const uint32_t upper = uint32_t(positions.decode(bits));
    const uint32_t distance = (upper << 6 | bits.bits(6)) + 1;
    const quint64 left = window.remaining();
    window.copy(distance, length < left ? length : uint32_t(left));
  }
  window.flush();
}

}  // namespace codecs::detail
