#pragma once
// What description files describe: the file entries and sub-folders of one directory,
// found by name without regard to case, and the descriptions of records of every kind.
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include "model/Model.h"

namespace descfiles {

class TDescTargets {
 public:
  // `dir` is the directory's record (folder or disk), `node` its tree node.
  TDescTargets(TItemHeader* dir, DBNode* node) : dir_(dir), node_(node) {}

  // The first file entry, or the first sub-folder node (archives included), with the name.
  TFileEntryRec* File(const QString& name);
  DBNode* Folder(const QString& name);

 private:
  TItemHeader* dir_;
  DBNode* node_;
  bool built_ = false;
  QHash<QString, TFileEntryRec*> files_;
  QHash<QString, DBNode*> folders_;
  void Build();
};

// The description of a file entry, folder or disk (empty for other records).
QByteArrayView DescriptionOf(TItemHeader* rec);
// Replaces it; empty text removes it.
void SetDescriptionOf(TItemHeader* rec, QByteArrayView text);

}  // namespace descfiles
