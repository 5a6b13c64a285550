/*
 * Manages the heap memory behind records: description strings, where empty text is stored as null,
 * and the single allocation that holds a chain's header and entries.
 */
#include "model/Records.h"

#include <cstdlib>
#include <cstring>

char* NewPText(QByteArrayView text) {
  if (text.isEmpty()) return nullptr;
  char* p = static_cast<char*>(std::malloc(text.size() + 1));
  if (!p) throw std::bad_alloc();
  std::memcpy(p, text.data(), text.size());
  p[text.size()] = 0;
  return p;
}

void FreePText(char* text) { std::free(text); }

void SetFolderDescription(TFolderRec* folder, QByteArrayView text) {
  char* old = folder->Description;
  // The new copy is made before the old text is freed, so `text` may point into the old
  // description, and a failed allocation leaves the record unchanged.
  folder->Description = NewPText(text);
  FreePText(old);
}

void SetEntryDescription(TFileEntryRec* entry, QByteArrayView text) {
  char* old = entry->Description;
  entry->Description = NewPText(text);
  FreePText(old);
}

TFileBlock* TFileBlock::Alloc(size_t bytes) {
  auto* b = static_cast<TFileBlock*>(std::malloc(sizeof(TFileBlock) + bytes));
  if (b) b->Bytes = bytes;
  return b;
}

void TFileBlock::Free(TFileBlock* block) { std::free(block); }

TFileBlock* HolderFileBlock(TItemHeader* holder) {
  if (auto* f = AsFolder(holder)) return f->FileBlock;
  if (auto* d = AsDisk(holder)) return d->FileBlock;
  return nullptr;
}

