/*
 * Finds a disk name no other disk of the catalog uses, by numbering the base name.
 */
#include "scan/DiskNames.h"

#include <QSet>

#include "model/Model.h"

namespace scan {

QByteArray UniqueDiskName(const QByteArray& wanted, DBNode* node) {
  QByteArray base = wanted;
  const qsizetype open = wanted.indexOf(" (");
  if (open >= 0 && wanted.endsWith(')')) {
    bool ok = false;
    // For "Disk (3)" `open` is 4 and the size 8, so mid(6, 1) yields 3 and the base becomes
    // "Disk". If "Disk (3)" is taken, "Disk" is tried first, then "Disk (2)".
    const int n = wanted.mid(open + 2, wanted.size() - open - 3).toInt(&ok);
    if (ok && n > 1) base = wanted.left(open);
  }
  DBNode* catalog = node->rootNode();
  QSet<QByteArray> taken;
  for (DBNode* d : catalog->children())
    if (d != node) taken.insert(d->Text);
  if (!taken.contains(wanted)) return wanted;
  QByteArray candidate = base;
  for (int n = 2; taken.contains(candidate); ++n)
    candidate = base + " (" + QByteArray::number(n) + ')';
  return candidate;
}

}  // namespace scan
