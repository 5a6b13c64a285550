#pragma once
// The category byte of folder and file records: the category number in bits 0-4
// (0 = none), flags 1, 2 and 3 in bits 5, 6 and 7.
#include <cstdint>

namespace categories {

constexpr int kMaxCategories = 31;
constexpr int kFlagCount = 3;
constexpr uint8_t kCategoryMask = 31;

// The bit of flag 1, 2 or 3.
constexpr uint8_t FlagBit(int flag) { return static_cast<uint8_t>(1u << (4 + flag)); }
constexpr uint8_t CategoryNumber(uint8_t category) { return category & kCategoryMask; }
constexpr uint8_t WithNumber(uint8_t category, uint8_t number) {
  return static_cast<uint8_t>((category & ~kCategoryMask) | (number & kCategoryMask));
}

}  // namespace categories
