// libFuzzer target: one input is one catalog file (CatalogReaderEntry.h says what is done
// with it). Seeds: fuzz/corpus-catalog/.
#include "CatalogReaderEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzCatalogReader(data, size);
  return 0;
}
