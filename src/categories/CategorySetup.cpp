/*
 * Holds the editing state of the categories setup, one copy of the definitions for each open
 * catalog. The constructor keeps the saved state and the edited state side by side. Edits change
 * the copy and mark it dirty; SelectCatalog and Accept write a dirty copy into its record, and
 * Cancel puts the saved state back. Items lose their references only in Accept, so Cancel has just
 * definitions and modified marks to restore.
 */
#include "categories/CategorySetup.h"

#include <algorithm>

#include "categories/ReferenceRemoval.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace categories {

namespace {

const QString kWarning = QStringLiteral("Warning");

// Compares the text as displayed, without regard to case, so the list order is the one the user
// sees and not byte order.
bool NameLess(const QByteArray& a, const QByteArray& b) {
  return util::DisplayText(a).compare(util::DisplayText(b), Qt::CaseInsensitive) < 0;
}

bool AskWarning(const QString& text) {
  return ui::Ui().MessageBox(kWarning, text, ui::mbYes | ui::mbNo, ui::MsgIcon::Warning) ==
         ui::mbYes;
}

// Closes the wait window and restores the status text however the removal ends.
struct WaitGuard {
  WaitGuard() {
    ui::Ui().ShowWait(QStringLiteral("Updating categories and flags..."), false, false);
    ui::Ui().SetStatus(QStringLiteral("Updating categories and flags, please wait..."), true);
  }
  ~WaitGuard() {
    ui::Ui().CloseWait();
    ui::Ui().SetStatus(QString(), false);
  }
};

}  // namespace

// Roots without a catalog record are skipped, so indexes here count catalogs and not tree roots.
// catalogs_ and edits_ grow together and share one index.
TCategorySetup::TCategorySetup(DBTree& tree, DBNode* preselect) {
  DBNode* wanted = preselect ? preselect->rootNode() : nullptr;
  for (DBNode* root : tree.roots()) {
    TCatalogRec* c = AsCatalog(root->Data);
    if (!c) continue;
    TCatalogEdit e;
    e.node = root;
    e.savedCategories = c->Categories;
    e.savedModified = c->Modified;
    for (int i = 0; i < kFlagCount; ++i) e.savedFlags[i] = e.flagText[i] = c->FlagNames[i];
    // Goes through Insert and not Add: the stored numbers must stay, since items refer to them,
    // and loading must not mark the edit dirty.
    for (const TCategory& cat : c->Categories) Insert(e, {cat.Name, cat.Number, false});
    if (root == wanted) current_ = static_cast<int>(edits_.size());
    catalogs_.push_back(root);
    edits_.push_back(std::move(e));
  }
  if (current_ < 0 && !edits_.empty()) current_ = 0;
}

DBNode* TCategorySetup::CurrentCatalog() const {
  return current_ >= 0 ? catalogs_[current_] : nullptr;
}

void TCategorySetup::SelectCatalog(int index) {
  if (index < 0 || index >= static_cast<int>(edits_.size()) || index == current_) return;
  // Accept writes only the current catalog, so the one being left has to go into its record here.
  WriteBack(Edit());
  current_ = index;
}

const QList<TCategoryEntry>& TCategorySetup::Entries() const {
  static const QList<TCategoryEntry> kNone;
  return current_ >= 0 ? Edit().entries : kNone;
}

// upper_bound puts an entry after those with an equal name, so duplicates keep the order they came
// in.
int TCategorySetup::Insert(TCatalogEdit& edit, TCategoryEntry entry) {
  auto at = std::upper_bound(
      edit.entries.begin(), edit.entries.end(), entry.name,
      [](const QByteArray& name, const TCategoryEntry& e) { return NameLess(name, e.name); });
  const int index = static_cast<int>(at - edit.entries.begin());
  edit.entries.insert(index, std::move(entry));
  return index;
}

int TCategorySetup::Add(const QByteArray& name) {
  if (current_ < 0 || Full()) return -1;
  TCatalogEdit& e = Edit();
  // With a full list ruled out there are at most 30 entries, so one of the numbers 1 to 31 is
  // free. With 1, 2 and 4 in use the new entry gets 3. The number of a category deleted meanwhile
  // may be given out again: Accept still clears the old references, so the new category starts
  // with none.
  uint8_t number = 1;
  while (IndexOfNumber(number) >= 0) ++number;
  e.dirty = true;
  return Insert(e, {name, number, true});
}

// The entry is taken out and inserted again because a new name can change its place; its number
// stays, so items keep their category.
int TCategorySetup::Rename(int index, const QByteArray& name) {
  TCatalogEdit& e = Edit();
  if (index < 0 || index >= e.entries.size() || e.entries[index].name == name) return index;
  TCategoryEntry entry = e.entries.takeAt(index);
  entry.name = name;
  e.dirty = true;
  return Insert(e, std::move(entry));
}

bool TCategorySetup::Delete(int index, bool ask) {
  TCatalogEdit& e = Edit();
  if (index < 0 || index >= e.entries.size()) return false;
  const TCategoryEntry& entry = e.entries[index];
  // A category added in this session has no references in the items yet, so it goes without a
  // question and is not noted in deleted.
  if (!entry.isNew) {
    if (ask &&
        !AskWarning(QStringLiteral(
            "Deleting this category may affect data already in the\rcatalog. All references to "
            "this category will be removed.\r\rAre you sure you want to delete this category?")))
      return false;
    e.deleted.insert(entry.number);
  }
  e.entries.removeAt(index);
  e.dirty = true;
  return true;
}

int TCategorySetup::IndexOfNumber(uint8_t number) const {
  const QList<TCategoryEntry>& entries = Entries();
  for (int i = 0; i < entries.size(); ++i)
    if (entries[i].number == number) return i;
  return -1;
}

void TCategorySetup::CopyFrom(int catalogIndex) {
  if (catalogIndex < 0 || catalogIndex >= static_cast<int>(edits_.size()) ||
      catalogIndex == current_)
    return;
  const QList<TCategoryEntry> source = edits_[catalogIndex].entries;
  if (source.isEmpty()) {
    ui::Ui().MessageBox(QStringLiteral("Information"),
                        QStringLiteral("There are no categories defined in the selected catalog."),
                        ui::mbOK, ui::MsgIcon::Information);
    return;
  }
  bool leftOver = false;
  for (const TCategoryEntry& s : source) {
    const QString name = util::DisplayText(s.name);
    // Looked up anew for each name, because names added by this loop count as well: "Music" and
    // "music" in the source give one entry.
    const bool present = std::any_of(
        Entries().begin(), Entries().end(), [&](const TCategoryEntry& e) {
          return util::DisplayText(e.name).compare(name, Qt::CaseInsensitive) == 0;
        });
    if (present) continue;
    if (Add(s.name) < 0) leftOver = true;
  }
  if (leftOver)
    ui::Ui().MessageBox(QStringLiteral("Information"),
                        QStringLiteral("There was not enough room for all categories."), ui::mbOK,
                        ui::MsgIcon::Information);
}

QByteArray TCategorySetup::FlagText(int flag) const {
  return current_ >= 0 ? Edit().flagText[flag] : QByteArray();
}

void TCategorySetup::SetFlagText(int flag, const QByteArray& text) {
  TCatalogEdit& e = Edit();
  if (e.flagText[flag] == text) return;
  e.flagText[flag] = text;
  e.dirty = true;
}

bool TCategorySetup::FlagExisted(int flag) const {
  return current_ >= 0 && !Edit().savedFlags[flag].isEmpty();
}

bool TCategorySetup::RemoveAll(int flag) const { return current_ >= 0 && Edit().removeAll[flag]; }

void TCategorySetup::FlagEditLeft(int flag) {
  TCatalogEdit& e = Edit();
  if (!FlagExisted(flag) || !e.flagText[flag].isEmpty() || e.removeAll[flag]) return;
  if (AskWarning(QStringLiteral(
          "You have deleted flag that may have references in the catalog.\rAll references to "
          "this flag will be removed from catalog.\r\rAre you really sure you want to delete "
          "flag?"))) {
    e.removeAll[flag] = true;
    e.dirty = true;
  } else {
    // Back to the name from when the dialog opened, not to a name typed since.
    e.flagText[flag] = e.savedFlags[flag];
  }
}

bool TCategorySetup::SetRemoveAll(int flag, bool on, bool ask) {
  TCatalogEdit& e = Edit();
  if (!FlagExisted(flag)) return e.removeAll[flag] = false;
  // An existing flag without a name must lose its references, otherwise items would keep a bit
  // that no name describes.
  if (!on && e.flagText[flag].isEmpty()) return e.removeAll[flag] = true;
  if (on == e.removeAll[flag]) return on;
  if (on && ask &&
      !AskWarning(QStringLiteral("Checking this box will remove all references to \"%1\" flag "
                                 "from the catalog.\r\rAre you really sure you want to do this?")
                      .arg(util::DisplayText(e.flagText[flag]))))
    return false;
  e.removeAll[flag] = on;
  e.dirty = true;
  return on;
}

// WriteBack leaves the dirty mark set, so a catalog already written by SelectCatalog still counts
// as changed and Cancel still asks.
bool TCategorySetup::Changed() const {
  return std::any_of(edits_.begin(), edits_.end(), [](const TCatalogEdit& e) { return e.dirty; });
}

void TCategorySetup::WriteBack(TCatalogEdit& e) {
  // A catalog nobody touched keeps its modified state: opening and closing the dialog
  // is no change that needs saving.
  if (!e.dirty) return;
  TCatalogRec* c = AsCatalog(e.node->Data);
  c->Categories.clear();
  for (const TCategoryEntry& entry : e.entries) c->Categories.append({entry.name, entry.number});
  for (int i = 0; i < kFlagCount; ++i) c->FlagNames[i] = e.flagText[i];
  MarkCatalogModified(e.node, true);
}

void TCategorySetup::Accept() {
  if (current_ >= 0) WriteBack(Edit());
  // Catalogs edited earlier may have removals waiting too, so all edits are searched and not just
  // the current one.
  std::vector<TCatalogEdit*> pending;
  for (TCatalogEdit& e : edits_)
    if (!e.deleted.isEmpty() || e.removeAll[0] || e.removeAll[1] || e.removeAll[2])
      pending.push_back(&e);
  if (pending.empty()) return;
  WaitGuard wait;
  for (TCatalogEdit* e : pending) {
    uint8_t bits = 0;
    // The index runs from 0 to 2 while FlagBit counts from 1: removing the first and third flag
    // gives 32 | 128 = 160.
    for (int i = 0; i < kFlagCount; ++i)
      if (e->removeAll[i]) bits |= FlagBit(i + 1);
    RemoveReferences(e->node, e->deleted, bits);
  }
}

bool TCategorySetup::Cancel() {
  if (Changed() &&
      ui::Ui().MessageBox(QStringLiteral("Discard Changes?"),
                          QStringLiteral("Do you really want to discard all changes?"),
                          ui::mbYes | ui::mbNo, ui::MsgIcon::Question) != ui::mbYes)
    return false;
  // Every catalog is restored, since SelectCatalog may already have written edits into records
  // other than the current one.
  for (TCatalogEdit& e : edits_) {
    TCatalogRec* c = AsCatalog(e.node->Data);
    c->Categories = e.savedCategories;
    for (int i = 0; i < kFlagCount; ++i) c->FlagNames[i] = e.savedFlags[i];
    if (c->Modified != e.savedModified) MarkCatalogModified(e.node, e.savedModified);
  }
  return true;
}

}  // namespace categories
