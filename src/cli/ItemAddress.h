#pragma once
// Items of an open catalog addressed on the command line as DISK PATH: the disk by its
// name, PATH with backslashes below it ("\" or empty: the disk itself). PATH may go on
// through an archive's pseudo-folder into its members, whose names keep their own
// backslashes ("\Docs\Backup.zip\Src" is the members below Src\ of Backup.zip).
#include <QByteArray>
#include <QString>
#include <optional>

#include "model/Model.h"

namespace cli {

struct TItemAddress {
  DBNode* node = nullptr;  // the disk, folder or archive pseudo-folder reached
  // Inside an archive: the member path below the pseudo-folder, ending with a backslash
  // ("Src\"); empty when PATH names the node itself.
  QByteArray memberFolder;
  // The file entry or member PATH names, when it names one; else nullptr.
  TFileEntryRec* file = nullptr;
};

// The disk of `catalog` named `name` (its stored bytes or its displayed text), or nullptr.
DBNode* FindDiskNamed(DBNode* catalog, const QString& name);

// What `path` addresses below `disk`, reading folder levels and file chains from the
// catalog file as needed; none when nothing there has that path.
std::optional<TItemAddress> ResolveItemPath(DBNode* disk, const QByteArray& path);

}  // namespace cli
