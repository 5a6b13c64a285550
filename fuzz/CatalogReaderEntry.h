#pragma once
// One input of the catalog reader's fuzzer, kept apart from libFuzzer's main so that the
// regression test feeds its saved inputs to the very same steps.
#include <cstddef>
#include <cstdint>

// The bytes as a catalog file: opened, every level and chain read, saved as it is, then
// saved again written in full and that copy read back whole. Aborts when a save that
// succeeded wrote a catalog that cannot be read again.
void FuzzCatalogReader(const uint8_t* data, size_t size);
