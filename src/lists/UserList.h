#pragma once
// The user list: catalog items the user collected from every other list, held in list
// slot 1 while the program runs. Adding skips items already listed and keeps the list
// sorted by its sort state; records freed elsewhere leave it on their own (item lists).
// Its columns are browse::UserColumns().
#include <QString>
#include <vector>

#include "search/FoundList.h"

namespace lists {

// A fresh state of the user list: sorted by name, ascending.
void ResetUserListSort(search::TFoundListState& s);
// Appends the records not listed yet (catalogs included), then sorts the whole list by
// its sort state. Returns how many were added.
int AddToUserList(search::TFoundListState& s, const std::vector<TItemHeader*>& records);
// Whether "Add to User List" has something to add: a record that is not listed yet.
bool AnyNotInUserList(const std::vector<TItemHeader*>& records);

// The first status panel.
QString TotalItemsText(int count);

// Which commands of the user list's toolbar and popup are enabled.
struct TUserListCommands {
  bool locate = false, editDescription = false, properties = false, remove = false;
  bool openFolder = false, launch = false, view = false, setCategory = false;
  bool extract = false, copyTo = false, clear = false, report = false;
};
TUserListCommands UserListCommands(TItemHeader* focused, const std::vector<TItemHeader*>& selected,
                                   int count);

// The found list's rules, which ask for a focused item where the user list asks for a
// selection, and let Set Category act on everything but disks.
TUserListCommands FoundListCommands(TItemHeader* focused, const std::vector<TItemHeader*>& selected,
                                    int count);

// The double-click setting (FileDoubleClickCombo) as a result list applies it to its
// focused item: 1 properties, 2 open in the file manager, 3 launch, 4 view, 0 nothing.
// Launching what is not a file opens it in the file manager; viewing what is neither a file
// nor an archive shows its properties; 5 (edit description) does nothing here.
int ListDoubleClickAction(int setting, TItemHeader* focused);

// An archive member or archive pseudo-folder whose archive the program can extract from.
bool InExtractableArchive(TItemHeader* rec);

}  // namespace lists
