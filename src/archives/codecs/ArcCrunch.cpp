// ARC methods 5, 6 and 7 (crunched): LZW with fixed 12-bit codes read MSB-first, whose
// string table places each new string at a hashed slot (methods 5 and 6 with the old
// mid-square hash, 7 with the newer multiplicative one). Methods 6 and 7 add the
// run-length stage. The table fills up once and is never cleared.
#include <array>

#include "archives/codecs/ArcRle.h"
#include "archives/codecs/BitReader.h"
#include "archives/codecs/Decoders.h"

namespace codecs::detail {

namespace {

constexpr uint32_t kSlots = 4096;
constexpr uint16_t kNoPredecessor = 0xFFFF;

class HashedStrings {
 public:
  explicit HashedStrings(bool newHash) : newHash_(newHash) {
    for (uint32_t c = 0; c < 256; ++c) add(kNoPredecessor, uint8_t(c));
  }

  // Places the string `predecessor` + `follower` in its slot: the hashed slot when free,
  // else the first free slot from 101 past the end of that slot's collision chain.
  void add(uint16_t predecessor, uint8_t follower) {
    uint32_t slot = hash(predecessor, follower);
    if (slots_[slot].used) {
      for (uint32_t hops = 0; slots_[slot].next != 0; ++hops) {
        if (hops == kSlots) throw DataError{};
        slot = slots_[slot].next;
      }
      uint32_t free = (slot + 101) % kSlots;
      for (uint32_t tries = 0; slots_[free].used; ++tries) {
        if (tries == kSlots) throw DataError{};
        free = (free + 1) % kSlots;
      }
      slots_[slot].next = uint16_t(free);
      slot = free;
    }
    slots_[slot] = {true, 0, predecessor, follower};
  }

  bool used(uint32_t code) const { return slots_[code].used; }
  uint16_t predecessor(uint32_t code) const { return slots_[code].predecessor; }
  uint8_t follower(uint32_t code) const { return slots_[code].follower; }

 private:
  uint32_t hash(uint32_t predecessor, uint32_t follower) const {
    // 16-bit arithmetic, as the original sums were.
    const uint32_t key = (predecessor + follower) & 0xFFFF;
    if (newHash_) return (key * 15073) & 0xFFF;
    const uint32_t square = (key | 0x0800) * (key | 0x0800);
    return (square >> 6) & 0xFFF;
  }

  struct Slot {
    bool used = false;
    uint16_t next = 0;
    uint16_t predecessor = 0;
    uint8_t follower = 0;
  };
  std::array<Slot, kSlots> slots_{};
  bool newHash_;
};

template <class ByteSink>
void Crunched(ByteSource& in, ByteSink& out, bool newHash) {
  MsbBitReader bits(in);
  HashedStrings table(newHash);
  if (!bits.has(12)) return;
  uint32_t previous = bits.bits(12);
  if (!table.used(previous)) throw DataError{};
  uint8_t first = table.follower(previous);
  out.put(first);
  uint32_t additions = kSlots - 256;
  std::array<uint8_t, kSlots + 1> stack;
  while (bits.has(12)) {
    const uint32_t code = bits.bits(12);
    size_t depth = 0;
    uint32_t walk = code;
    if (!table.used(code)) {  // the string being defined by this very code
      stack[depth++] = first;
      walk = previous;
    }
    while (table.predecessor(walk) != kNoPredecessor) {
      if (depth == kSlots || !table.used(walk)) throw DataError{};
      stack[depth++] = table.follower(walk);
      walk = table.predecessor(walk);
    }
    first = table.follower(walk);
    out.put(first);
    while (depth > 0) out.put(stack[--depth]);
    if (additions > 0) {
      table.add(uint16_t(previous), first);
      --additions;
    }
    previous = code;
  }
}

}  // namespace

void DecodeArcCrunched(ByteSource& in, Output& out, bool newHash, bool runLength) {
  if (runLength) {
    ArcRleExpander rle(out);
    Crunched(in, rle, newHash);
  } else {
    Crunched(in, out, newHash);
  }
}

}  // namespace codecs::detail
