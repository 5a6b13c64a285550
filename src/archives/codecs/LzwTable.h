#pragma once
// The string table shared by the LZW decoders whose codes below 256 are the bytes
// themselves (ZOO, ARC crunched/squashed, ZIP shrink): each further code is a known code
// plus one byte.
#include <cstdint>
#include <vector>

#include "archives/codecs/Errors.h"

namespace codecs::detail {

class LzwTable {
 public:
  static constexpr uint16_t kNoCode = 0xFFFF;  // an entry that holds no string

  explicit LzwTable(int capacity) : prefix_(capacity, kNoCode), suffix_(capacity, 0) {
    stack_.reserve(size_t(capacity) + 1);
    for (int c = 0; c < 256 && c < capacity; ++c) suffix_[c] = uint8_t(c);
  }

  int capacity() const { return int(prefix_.size()); }
  void set(uint32_t code, uint32_t prefix, uint8_t suffix) {
    prefix_[code] = uint16_t(prefix);
    suffix_[code] = suffix;
  }
  void clear(uint32_t code) { prefix_[code] = kNoCode; }
  bool holds(uint32_t code) const { return code < 256 || prefix_[code] != kNoCode; }
  uint16_t prefix(uint32_t code) const { return prefix_[code]; }

  // Writes the string of `code` to `out` (anything with put(uint8_t)), followed by `tail`
  // when it is 0..255 (the code-not-yet-known case of LZW), and gives the string's first
  // byte. A chain that reaches an empty entry is a DataError.
  template <class ByteSink>
  uint8_t write(uint32_t code, ByteSink& out, int tail = -1) {
    stack_.clear();
    if (tail >= 0) stack_.push_back(uint8_t(tail));
    while (code >= 256) {
      if (code >= prefix_.size() || prefix_[code] == kNoCode || stack_.size() > prefix_.size()) {
        throw DataError{};
      }
      stack_.push_back(suffix_[code]);
      code = prefix_[code];
    }
    stack_.push_back(uint8_t(code));
    for (size_t i = stack_.size(); i-- > 0;) out.put(stack_[i]);
    return uint8_t(code);
  }

 private:
  std::vector<uint16_t> prefix_;
  std::vector<uint8_t> suffix_;
  std::vector<uint8_t> stack_;
};

}  // namespace codecs::detail
