#pragma once
// Builds catalogs in memory the way the scanner does (totals and counters kept), for
// tests and benchmarks.
#include <QByteArray>

#include "model/Model.h"

namespace testsupport {

class CatalogBuilder {
 public:
  CatalogBuilder(DBTree& tree, const QByteArray& name);
  DBNode* catalog() const { return cat_; }
  TCatalogRec* rec() const { return AsCatalog(cat_->Data); }

  DBNode* disk(const QByteArray& name, uint8_t mediaKind = 5);
  DBNode* folder(DBNode* parent, const QByteArray& name, QByteArray description = {});
  DBNode* archive(DBNode* parent, const QByteArray& name, int64_t archiveSize);
  TFileEntryRec* file(DBNode* holder, const QByteArray& name, int64_t size,
                      const QByteArray& description = {});

 private:
  DBTree& tree_;
  DBNode* cat_;
};

// Writes to `file` a catalog "Shelf" of one disk "Beta" whose folder "docs" holds
// report00.txt ... report09.txt, the tenth entry's description length broken: a files
// section damaged from that entry on.
void WriteDamagedSection(const QString& file);

// Writes to `file` a catalog "Deep" of one disk "Disk": outer\sound holds entry_0 ...
// entry_4, outer\mid\inner entry_0 ... entry_199 (all described "described"), the middle
// of inner's files section overwritten. Read level by level, outer's subtree is still
// wholly in the file when the disk's level is read.
void WriteDamagedDeepSection(const QString& file);

}  // namespace testsupport
