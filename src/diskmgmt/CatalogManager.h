#pragma once
// The catalog manager's operations on the disks of open catalogs: moving and copying them
// between catalogs, renaming and deleting them, and the status line of a disk pane. The
// dialog and ondrak-cli both act through these.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "browse/DiskMove.h"

class DBNode;

namespace diskmgmt {

// "Left pane: 3 disks, total capacity 1.95 GB (1 selected, 650 MB)".
QString PaneStatusText(bool leftPane, const std::vector<DBNode*>& disks,
                       const std::vector<DBNode*>& selected);

// What a transfer tells while it runs: the status line, the wait window's text, and the
// text naming the disk being transferred (%1 its name).
struct TTransferTexts {
  QString status;
  QString wait;
  QString disk;
};
// The catalog manager's texts.
TTransferTexts ManagerTransferTexts(browse::TDiskTransfer how);

// Moves or copies `disks`, in order, into `targetCatalog` inside the wait window.
// `diskStatus` receives the text naming the disk being transferred, and an empty text at
// the end. A failure stops the transfer with one error box; the disk it happened on stays
// where it was, those done before stay done. Returns the new disk nodes.
std::vector<DBNode*> TransferDisks(const std::vector<DBNode*>& disks, DBNode* targetCatalog,
                                   browse::TDiskTransfer how,
                                   const std::function<void(const QString&)>& diskStatus = {},
                                   const std::optional<TTransferTexts>& texts = {});

// The question before deleting `disks` (all of one catalog), naming them and the catalog.
QString DeleteQuestion(const std::vector<DBNode*>& disks);

// Why the disk cannot take `newName`: another disk of its catalog has it; empty when it can.
QString TakenNameMessage(DBNode* diskNode, const QByteArray& newName);

// Gives the disk `newName`, or its unique form when another disk of the catalog has it,
// and marks it modified. An empty name changes nothing and returns false.
bool RenameDisk(DBNode* diskNode, const QByteArray& newName);

// Removes the disks with all their records, from the last to the first; their catalogs
// are saved without them.
void DeleteDisks(const std::vector<DBNode*>& disks);

}  // namespace diskmgmt
