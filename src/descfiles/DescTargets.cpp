/*
 * Finds the file entries and sub-folders that description files name, and reads or replaces the
 * description of a record according to its kind. The two hashes are filled once, on the first
 * lookup, so an entry added to the directory later is not found through the same object.
 */
#include "descfiles/DescTargets.h"

#include "util/Text.h"

namespace descfiles {

namespace {
QString Key(QByteArrayView name) {
  return util::DisplayText(name.data(), name.size()).toCaseFolded();
}
}  // namespace

void TDescTargets::Build() {
  built_ = true;
  for (TFileEntryRec* e = dir_->Next; e; e = e->Next) {
    const QString key = Key(e->name());
    // The first of several names that fold to the same key wins: with README.TXT listed before
    // readme.txt, both spellings find README.TXT.
    if (!files_.contains(key)) files_.insert(key, e);
  }
  for (DBNode* child : node_->children()) {
    const QString key = Key(child->Text);
    if (AsFolder(child->Data) && !folders_.contains(key)) folders_.insert(key, child);
  }
}

TFileEntryRec* TDescTargets::File(const QString& name) {
  if (!built_) Build();
  return files_.value(name.toCaseFolded());
}

DBNode* TDescTargets::Folder(const QString& name) {
  if (!built_) Build();
  return folders_.value(name.toCaseFolded());
}

QByteArrayView DescriptionOf(TItemHeader* rec) {
  if (auto* e = AsFile(rec)) return PText(e->Description);
  if (auto* f = AsFolder(rec)) return PText(f->Description);
  if (auto* d = AsDisk(rec)) return d->Description;
  return {};
}

void SetDescriptionOf(TItemHeader* rec, QByteArrayView text) {
  if (auto* e = AsFile(rec))
    SetEntryDescription(e, text);
  else if (auto* f = AsFolder(rec))
    SetFolderDescription(f, text);
  else if (auto* d = AsDisk(rec))
    d->Description = text.toByteArray();
}

}  // namespace descfiles
