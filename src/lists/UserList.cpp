/*
 * Adds records to the user list and works out, from a focused item and a selection, which list
 * commands are enabled and what a double click does. Only ResetUserListSort and AddToUserList
 * change the list state; the rest reads the records it is given and returns an answer. The command
 * rules start with all flags false, so a flag stays off unless some condition turns it on.
 */
#include "lists/UserList.h"

#include "settings/ArchiveTypeCodes.h"
#include "browse/UserColumns.h"
#include "util/Text.h"

namespace lists {

namespace {
bool ArchiveMember(TItemHeader* rec) { return AsFile(rec) && ItemIs(rec->Kind, ifArchive); }
bool ArchiveFolder(TItemHeader* rec) { return AsFolder(rec) && ItemIs(rec->Kind, ifArchive); }
}  // namespace

void ResetUserListSort(search::TFoundListState& s) {
  s.SortColumn = browse::ucName;
  s.Descending = false;
}

int AddToUserList(search::TFoundListState& s, const std::vector<TItemHeader*>& records) {
  const int added = search::AppendHits(s, records);
  // When nothing was added the order still holds, so the sort is skipped.
  if (added > 0) search::ApplySort(s, browse::UserColumns());
  return added;
}

bool AnyNotInUserList(const std::vector<TItemHeader*>& records) {
  // Null records are passed over; the first record whose user list slot is -1 settles the answer.
  for (TItemHeader* rec : records)
    if (rec && rec->ListSlot[ilUserList] == -1) return true;
  return false;
}

QString TotalItemsText(int count) { return "Total items: " + QString::number(count); }

bool InExtractableArchive(TItemHeader* rec) {
  if (!rec || !rec->Node || !(ArchiveMember(rec) || ArchiveFolder(rec))) return false;
  // A member's chain hangs on its archive's pseudo-folder, which is the folder's own node.
  return settings::IsExtractableName(util::DisplayText(rec->Node->Text));
}

TUserListCommands UserListCommands(TItemHeader* focused, const std::vector<TItemHeader*>& selected,
                                   int count) {
  TUserListCommands c;
  const bool any = !selected.empty();
  c.locate = c.editDescription = c.properties = c.remove = any;
  // The next two flags build on this one, so an empty selection or a focused archive member
  // switches all three off.
  c.openFolder = any && focused && !AsCatalog(focused) && !ArchiveMember(focused);
  c.launch = c.view = c.openFolder && (AsFile(focused) || ArchiveFolder(focused));
  for (TItemHeader* rec : selected) {
    // The focused item counts here too: with an archive member focused, no selected record can
    // enable this.
    c.setCategory = c.setCategory || (c.openFolder && (AsFile(rec) || AsFolder(rec)));
    c.extract = c.extract || InExtractableArchive(rec);
    c.copyTo = c.copyTo || AsFolder(rec) || (AsFile(rec) && !ArchiveMember(rec));
  }
  c.clear = c.report = count > 0;
  return c;
}

TUserListCommands FoundListCommands(TItemHeader* focused, const std::vector<TItemHeader*>& selected,
                                    int count) {
  TUserListCommands c;
  const bool any = !selected.empty();
  c.locate = c.editDescription = c.properties = focused != nullptr;
  c.remove = focused && any;
  c.openFolder = c.remove && !ArchiveMember(focused);
  // Unlike in the user list, an archive member qualifies here when its archive can be extracted
  // from.
  c.launch = c.view = focused && ((AsFile(focused) && !ArchiveMember(focused)) ||
                                  (ArchiveMember(focused) && InExtractableArchive(focused)) ||
                                  ArchiveFolder(focused));
  for (TItemHeader* rec : selected) {
    c.setCategory = c.setCategory || !AsDisk(rec);
    c.extract = c.extract || (!AsDisk(rec) && InExtractableArchive(rec));
    c.copyTo = c.copyTo || AsFolder(rec) || (AsFile(rec) && !ArchiveMember(rec));
  }
  c.clear = c.report = count > 0;
  return c;
}

int ListDoubleClickAction(int setting, TItemHeader* focused) {
  if (!focused || setting < 1 || setting > 4) return 0;
  // A focused folder turns 3 into 2. Below, a focused disk turns 4 into 1, while an archive folder
  // keeps 4.
  if (setting == 3 && !AsFile(focused)) return 2;
  if (setting == 4 && !AsFile(focused) && !ArchiveFolder(focused)) return 1;
  return setting;
}

}  // namespace lists
