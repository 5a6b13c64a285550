#pragma once
// Finding nodes of a catalog tree by their texts, for tests.
#include <QByteArrayView>
#include <QStringList>

#include "catalogfile/CatalogReader.h"
#include "model/Model.h"

namespace testsupport {

// The child of `node` whose text is `text` (its sub-folders read from the catalog file
// first when they were left there); nullptr when there is none.
inline DBNode* ChildNamed(DBNode* node, QByteArrayView text) {
  EnsureSubfolders(node, false, false);
  for (DBNode* c : node->children())
    if (c->Text == text) return c;
  return nullptr;
}

// The texts of the child nodes in memory, in tree order (the disks of a catalog).
inline QStringList ChildTexts(const DBNode* node) {
  QStringList texts;
  for (const DBNode* c : node->children()) texts << QString::fromUtf8(c->Text);
  return texts;
}

}  // namespace testsupport
