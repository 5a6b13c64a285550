/*
 * Finds a free disk name by collecting the names in use under a catalog and testing candidates
 * against that set.
 */
#include "model/DiskNames.h"

#include <QSet>

#include "model/DBTree.h"

QByteArray DiskBaseName(const QByteArray& name) {
  const qsizetype open = name.indexOf(" (");
  if (open < 0 || !name.endsWith(')')) return name;
  bool ok = false;
  // For "Disk (3)" this reads the "3" and the result is "Disk"; "Disk (1)" and "Disk (old)" stay
  // whole.
  const qlonglong n = name.mid(open + 2, name.size() - open - 3).toLongLong(&ok);
  return ok && n > 1 ? name.left(open) : name;
}

QByteArray UniqueDiskName(const QByteArray& requested, DBNode* catalogNode, const DBNode* except) {
  QSet<QByteArray> taken;
  if (catalogNode)
    for (DBNode* disk : catalogNode->children())
      if (disk != except) taken.insert(disk->Text);
  if (!taken.contains(requested)) return requested;
  const QByteArray base = DiskBaseName(requested);
  if (!taken.contains(base)) return base;
  // Ends because the set of taken names is finite.
  for (qlonglong n = 2;; ++n) {
    QByteArray candidate = base + " (" + QByteArray::number(n) + ")";
    if (!taken.contains(candidate)) return candidate;
  }
}
