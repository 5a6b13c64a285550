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

// An archive member or archive pseudo-folder whose archive the program can extract from.
bool InExtractableArchive(TItemHeader* rec);

}  // namespace lists
