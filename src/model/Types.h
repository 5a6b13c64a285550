#pragma once
// Value types and the kind byte shared by every catalog record.
#include <cstdint>

// A size in bytes times 10000 (four implied decimals; the catalog format's ScaledBytes).
// Every summed size uses it.
using ScaledBytes = int64_t;
// Packed local date and time as FAT keeps it (date in the high word); 0 = unknown.
using DosDateTime = uint32_t;

// Item kinds (bits 0-2 of the kind byte).
constexpr uint8_t ikFile = 1;
constexpr uint8_t ikFolder = 2;
constexpr uint8_t ikDisk = 3;
constexpr uint8_t ikCatalog = 4;

// Flag bits of the kind byte.
constexpr uint8_t ifDescribedFiles = 8;  // folder/disk: an entry of its chain has a description
constexpr uint8_t ifArchive = 16;        // folder: archive shown as a folder; file: archive member
constexpr uint8_t ifCompressed = 16;     // disk (same bit): capacity taken from the files
constexpr uint8_t ifInSearch = 32;       // disk/catalog: ticked in the search scope (memory state)
constexpr uint8_t ifFileBlock = 64;      // folder/disk: chain is one block read from the file
constexpr uint8_t ifVirtualRoot = 128;   // disk: catalogued from a folder of a volume

// Bits of the kind byte that describe memory state only and mean nothing in a file.
constexpr uint8_t kMemoryStateBits = ifInSearch | ifFileBlock;

constexpr uint8_t ItemKind(uint8_t kind) { return kind & 7; }

// Tests flag `x` when x > 7, else compares the item kind with x.
constexpr bool ItemIs(uint8_t kind, uint8_t x) {
  return x > 7 ? (kind & x) != 0 : ItemKind(kind) == x;
}

// Sets or clears flag `x` when x > 7, else replaces the item kind keeping the flags.
constexpr uint8_t WithItemKind(uint8_t kind, uint8_t x, bool on) {
  if (x > 7) return on ? (kind | x) : (kind & ~x);
  return (kind & ~7) | (x & 7);
}

// Selectors of DiskSize.
// dsVolumeFree: the free space of the volume the disk was read from, a virtual root's
// volume included (whose dsFree is 0: the folder is the disk).
enum TDiskSizeSel { dsTotal = 0, dsFree = 1, dsUsed = 2, dsOther = 3, dsVolumeFree = 4 };

// Index of the three long-lived item lists that borrow record pointers.
enum TItemListId { ilSearchResults = 0, ilUserList = 1, ilDuplicates = 2 };
