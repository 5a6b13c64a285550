// The duplicate mode of the search window, the user list window and the column setup,
// driven through the main window.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "GuiFixture.h"
#include "browse/UserColumns.h"
#include "lists/ColumnLayout.h"
#include "lists/forms/ItemDrag.h"
#include "lists/forms/TColumnsForm.h"
#include "lists/forms/TUserListForm.h"
#include "settings/WindowPos.h"
#include "search/forms/TFoundListModel.h"
#include "search/forms/TSearchForm.h"

namespace {

using lists::forms::TUserListForm;
using search::forms::TSearchForm;

// A test opens the shelf, switches to duplicate mode with Duplicates, calls Find and waits with
// Finished before it reads any names. FoundNames and UserNames give the records in list order, so
// a comparison checks sorting and content at once.
class ListsWindowTest : public guitest::MainWindowFixture {
 protected:
  // Disk "Alpha": a.txt (10), b.txt (20), docs\ (a.txt 10, c.txt 30); disk "Beta" (another
  // serial): b.txt (20), B.TXT (21).
  DBNode* OpenShelf() {
    // The catalog node is returned so that tests can reach its disks and close it again.
    DBNode* cat = OpenBuilt("Shelf", [](testsupport::CatalogBuilder& b) {
      DBNode* alpha = b.disk("Alpha");
      b.file(alpha, "a.txt", 10);
      b.file(alpha, "b.txt", 20);
      DBNode* docs = b.folder(alpha, "docs");
      b.file(docs, "a.txt", 10);
      b.file(docs, "c.txt", 30);
      DBNode* beta = b.disk("Beta");
      AsDisk(beta->Data)->SerialNumber = 77;
      b.file(beta, "b.txt", 20);
      b.file(beta, "B.TXT", 21);
    });
    form->RefreshCommands();
    return cat;
  }
  // Returns the same window that MenuSearch shows; the action only switches its mode. Tests call
  // it again to come back from the normal search.
  TSearchForm* Duplicates() {
    form->Action("MenuDuplicates")->trigger();
    return form->SearchForm();
  }
  template <typename T>
  T* Control(QWidget* w, const char* name) {
    return w->findChild<T*>(name);
  }
  // The search goes on after Find has returned. Callers assert the result, since a timeout would
  // leave them with a half-filled list.
  bool Finished() { return guitest::WaitFor([&] { return !form->SearchForm()->Searching(); }, 10000); }
  QStringList FoundNames() {
    QStringList names;
    for (TItemHeader* rec : form->SearchForm()->Current().list.items())
      names << search::FoundCellText(rec, search::fcName);
    return names;
  }
  QStringList UserNames(TUserListForm* w) {
    QStringList names;
    for (TItemHeader* rec : w->State().list.items()) names << browse::UserColumns().CellText(rec, 0);
    return names;
  }
  void SelectAllFound() { form->SearchForm()->FoundView()->selectAll(); }
  // Walks the visual positions and skips hidden columns, giving the titles as the user sees them.
  // headerData wants the logical index, hence the mapping.
  static QStringList HeaderOrder(const QHeaderView* h) {
    QStringList out;
    for (int v = 0; v < h->count(); ++v)
      if (!h->isSectionHidden(h->logicalIndex(v)))
        out << h->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
    return out;
  }
};

}  // namespace

TEST_F(ListsWindowTest, DuplicateModeListsGroupsAndAppendsOnlyNewItems) {
  EXPECT_FALSE(form->Action("MenuDuplicates")->isEnabled());
  OpenShelf();
  EXPECT_TRUE(form->Action("MenuDuplicates")->isEnabled());
  TSearchForm* w = Duplicates();
  EXPECT_EQ(w->windowTitle(), "Duplicates Search");
  EXPECT_TRUE(w->DuplicateMode());
  EXPECT_TRUE(Control<QPushButton>(w, "FindBtn")->isEnabled());
  w->Find();
  ASSERT_TRUE(Finished());
  EXPECT_EQ(FoundNames(), QStringList({"a.txt", "a.txt", "b.txt", "b.txt"}));
  EXPECT_EQ(w->StatusPanelText(0), "Items in list: 4");
  // Every other group is shaded; a sorted list has no groups to show.
  auto shaded = [w] {
    QList<bool> rows;
    for (int r = 0; r < w->Model().rowCount(); ++r)
      rows << w->Model().index(r, search::fcLocation).data(Qt::BackgroundRole).isValid();
    return rows;
  };
  EXPECT_EQ(shaded(), QList<bool>({false, false, true, true}));
  EXPECT_TRUE(ui.messages().empty());
  // The normal list is another list.
  form->Action("MenuSearch")->trigger();
  EXPECT_EQ(w->Current().count(), 0);
  Duplicates();
  EXPECT_EQ(w->Current().count(), 4);

  // Names only: b.txt and B.TXT of other sizes join; a second search without clearing
  // appends only what was not listed.
  Control<QCheckBox>(w, "ClearResultsCheck")->setChecked(false);
  Control<QCheckBox>(w, "DuplicateSizeCheck")->setChecked(false);
  w->Find();
  ASSERT_TRUE(Finished());
  EXPECT_EQ(FoundNames(), QStringList({"a.txt", "a.txt", "b.txt", "b.txt"}));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "No hits");
  Control<QCheckBox>(w, "ClearResultsCheck")->setChecked(true);
  w->Find();
  ASSERT_TRUE(Finished());
  EXPECT_EQ(FoundNames(), QStringList({"a.txt", "a.txt", "b.txt", "b.txt", "B.TXT"}));
  EXPECT_EQ(shaded(), QList<bool>({false, false, true, true, true}));
  w->SortByColumn(search::fcLocation);
  EXPECT_EQ(shaded(), QList<bool>({false, false, false, false, false}));
}

TEST_F(ListsWindowTest, DuplicateSettingsAndTheirChecks) {
  OpenShelf();
  TSearchForm* w = Duplicates();
  auto* name = Control<QCheckBox>(w, "DuplicateNameCheck");
  auto* size = Control<QCheckBox>(w, "DuplicateSizeCheck");
  auto* archives = Control<QCheckBox>(w, "DuplicateArchivesCheck");
  auto* compressed = Control<QCheckBox>(w, "SearchForCompressed");
  EXPECT_TRUE(name->isChecked() && size->isChecked() && archives->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(w, "DuplicateDateCheck")->isChecked());
  // The two archive boxes are coupled by clicks.
  EXPECT_FALSE(compressed->isChecked());
  archives->click();
  EXPECT_FALSE(archives->isChecked());
  EXPECT_FALSE(compressed->isChecked());
  compressed->click();
  EXPECT_TRUE(archives->isChecked());
  // The boxes need some kind of item.
  for (const char* kind : {"SearchForFiles", "SearchForFolders", "SearchForDisks"})
    Control<QCheckBox>(w, kind)->setChecked(false);
  EXPECT_FALSE(name->isEnabled());
  Control<QCheckBox>(w, "SearchForFiles")->setChecked(true);
  EXPECT_TRUE(name->isEnabled());
  // The attributes of the name page are no duplicate setting: their frame is hidden.
  EXPECT_FALSE(w->findChild<QCheckBox*>("AttrHiddenCheck")->parentWidget()->isVisibleTo(w));
  // The settings are kept for the next run of the program.
  Control<QCheckBox>(w, "DuplicateDateCheck")->setChecked(true);
  size->setChecked(false);
  CloseWithoutQuestions();
  OpenForm();
  OpenShelf();
  w = Duplicates();
  name = Control<QCheckBox>(w, "DuplicateNameCheck");
  size = Control<QCheckBox>(w, "DuplicateSizeCheck");
  EXPECT_TRUE(name->isChecked());
  EXPECT_FALSE(size->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(w, "DuplicateDateCheck")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(w, "DuplicateArchivesCheck")->isChecked());
  EXPECT_TRUE(w->findChild<QCheckBox*>("AttrHiddenCheck")->parentWidget()->isHidden());
  // No criterion: said so, nothing starts.
  name->setChecked(false);
  size->setChecked(false);
  Control<QCheckBox>(w, "DuplicateDateCheck")->setChecked(false);
  w->Find();
  EXPECT_FALSE(w->Searching());
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "Error");
  EXPECT_EQ(ui.messages()[0].text, "Please select at least one criterion for duplicate files.");
}

TEST_F(ListsWindowTest, AddToUserListFromTheListsAndDrops) {
  EXPECT_FALSE(form->Action("MenuUserList")->isEnabled());
  DBNode* cat = OpenShelf();
  EXPECT_TRUE(form->Action("MenuUserList")->isEnabled());
  DBNode* alpha = Child(cat, "Alpha");
  form->SelectNode(alpha);
  // The tree's target: the disk.
  EXPECT_TRUE(form->CanAddToUserList(TItemSource::Tree));
  form->ListWidget()->selectAll();
  ASSERT_TRUE(form->CanAddToUserList(TItemSource::List));
  form->ButtonAddListClick(TItemSource::List);
  TUserListForm* u = form->UserListForm();
  EXPECT_FALSE(u->isVisible());  // created hidden
  EXPECT_EQ(UserNames(u), QStringList({"docs", "a.txt", "b.txt"}));
  EXPECT_EQ(u->StatusPanelText(0), "Total items: 3");
  // Everything is listed now: adding again is disabled and would add nothing.
  EXPECT_FALSE(form->CanAddToUserList(TItemSource::List));
  form->ButtonAddListClick(TItemSource::List);
  EXPECT_EQ(u->State().count(), 3);

  // A drop from the found list adds its selection; foreign drops are refused.
  TSearchForm* w = Duplicates();
  w->Find();
  ASSERT_TRUE(Finished());
  SelectAllFound();
  EXPECT_EQ(w->SelectedRecords().size(), 4u);
  EXPECT_TRUE(form->CanAddToUserList(TItemSource::FoundList));
  QMimeData* mime = w->Model().mimeData({w->Model().index(0, 0)});
  ASSERT_TRUE(mime);
  QMimeData foreign;
  foreign.setData(lists::forms::ItemDragMimeType(), "another-run:2");
  EXPECT_FALSE(u->AcceptsDrop(&foreign));
  EXPECT_FALSE(u->Drop(&foreign));
  EXPECT_TRUE(u->AcceptsDrop(mime));
  EXPECT_TRUE(u->Drop(mime));
  delete mime;
  EXPECT_EQ(UserNames(u), QStringList({"docs", "a.txt", "a.txt", "b.txt", "b.txt"}));
  EXPECT_FALSE(w->findChild<QToolButton*>("BtnAddList")->isEnabled());

  form->Action("MenuUserList")->trigger();
  EXPECT_TRUE(u->isVisible());
  // Every command of its toolbar shows a picture and tells its name; the header shows the
  // list's order.
  for (QAction* a : u->findChild<QToolBar*>("UserListToolbar")->actions()) {
    if (a->isSeparator()) continue;
    EXPECT_FALSE(a->icon().pixmap(16, 16).isNull()) << a->objectName().toStdString();
    EXPECT_FALSE(a->toolTip().isEmpty()) << a->objectName().toStdString();
  }
  EXPECT_TRUE(u->View()->header()->isSortIndicatorShown());
  EXPECT_EQ(u->View()->header()->sortIndicatorSection(), browse::ucName);
  // Remove asks; closing the catalog empties the list.
  u->View()->selectionModel()->setCurrentIndex(u->View()->model()->index(0, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ui.answer(ui::mbYes);
  u->RemoveSelected();
  EXPECT_EQ(ui.messages().back().caption, "Delete items");
  EXPECT_EQ(ui.messages().back().text, "Remove selected item(s) from the user list?");
  EXPECT_EQ(u->State().count(), 4);
  session.CloseCatalog(cat, false);
  EXPECT_EQ(u->State().count(), 0);
  EXPECT_EQ(u->StatusPanelText(0), "Total items: 0");
}

// The user list is kept after the program ends: its items come back when their catalog is
// opened in the next run.
TEST_F(ListsWindowTest, TheUserListIsKeptForTheNextRun) {
  DBNode* cat = OpenShelf();
  form->SelectNode(Child(cat, "Alpha"));
  form->ListWidget()->selectAll();
  form->ButtonAddListClick(TItemSource::List);
  ASSERT_EQ(UserNames(form->UserListForm()), QStringList({"docs", "a.txt", "b.txt"}));
  CloseWithoutQuestions();
  // Made hidden and never shown, it has no place to keep.
  EXPECT_FALSE(settings::ReadWindowPos(store, "UserListWndPos"));
  OpenForm();
  EXPECT_EQ(form->UserListForm()->State().count(), 0);
  Open(home.filePath("Shelf.ctf"));
  EXPECT_EQ(UserNames(form->UserListForm()), QStringList({"docs", "a.txt", "b.txt"}));
  EXPECT_FALSE(form->UserListForm()->isVisible());
}

// One header serves two layouts: selecting the catalog shows the disks, selecting a disk shows its
// files. Each layout has to survive a switch to the other.
TEST_F(ListsWindowTest, TheMainListSwitchesBetweenItsTwoLayouts) {
  DBNode* cat = OpenShelf();
  QHeaderView* header = static_cast<QTreeView*>(form->ListWidget())->header();
  form->SelectNode(Child(cat, "Alpha"));
  // The first start shows "Category" before "Description".
  EXPECT_EQ(HeaderOrder(header), QStringList({"Filename", "Ext", "Size", "Date", "Time", "Attr",
                                              "Category", "Description"}));
  // Changes the stored disk layout while the files are on show; it becomes visible when the
  // catalog is selected.
  lists::ColumnLayouts()[lists::liDisks].Swap(0, 1);
  form->SelectNode(cat);
  EXPECT_EQ(HeaderOrder(header).mid(0, 2), QStringList({"Media Type", "Disk Name"}));
  // A header drag in the files list is kept while the disks are shown.
  form->SelectNode(Child(cat, "Alpha"));
  // moveSection takes visual positions, so logical column 1, "Ext", is looked up first and then
  // put in front.
  header->moveSection(header->visualIndex(1), 0);
  form->SelectNode(cat);
  form->SelectNode(Child(cat, "Alpha"));
  EXPECT_EQ(HeaderOrder(header).mid(0, 2), QStringList({"Ext", "Filename"}));
  // The layouts are shared by the whole program, so both go back to their defaults for the tests
  // that follow.
  lists::ColumnLayouts()[lists::liDisks] = lists::DefaultLayout(lists::liDisks);
  lists::ColumnLayouts()[lists::liFiles] = lists::DefaultLayout(lists::liFiles);
}

// Follows one change all the way: header drag, dialog, header again, settings store, and a new
// window.
TEST_F(ListsWindowTest, ColumnSetupReadsHeaderDragsAndHidesColumns) {
  OpenShelf();
  TUserListForm* u = form->UserListForm();
  QHeaderView* header = u->View()->header();
  header->moveSection(header->visualIndex(2), 0);  // "Item Size" first
  lists::forms::TColumnsForm dialog;
  // Gives the dialog the live header of the user list and none for the other lists. It must be set
  // before Load, which takes the dragged order from it.
  dialog.HeaderOf = [&](int index) { return index == lists::liUser ? header : nullptr; };
  dialog.Load(lists::liUser);
  auto* check = dialog.findChild<QListWidget*>("ColumnsCheckList");
  // An ASSERT, because the lines below use the items without checking that they exist.
  ASSERT_EQ(check->count(), 9);
  EXPECT_EQ(check->item(0)->text(), "Item Size");
  EXPECT_EQ(check->item(1)->text(), "File, Folder or Disk");
  // Moving the first entry up does nothing; down swaps.
  check->setCurrentRow(0);
  dialog.Move(-1);
  // The move had no effect, so there is nothing to apply.
  EXPECT_FALSE(dialog.Pending());
  dialog.Move(1);
  EXPECT_EQ(check->item(1)->text(), "Item Size");
  // The selection moves along with the entry, so repeated moves carry the same column on.
  EXPECT_EQ(check->currentRow(), 1);
  // Row 2 was not touched by the swap of rows 0 and 1. Hiding it is why "Item Date" comes third in
  // the header after Apply.
  check->item(2)->setCheckState(Qt::Unchecked);  // "Ext"
  EXPECT_TRUE(dialog.Pending());
  dialog.Apply();
  EXPECT_FALSE(dialog.Pending());
  EXPECT_EQ(HeaderOrder(header).mid(0, 3), QStringList({"File, Folder or Disk", "Item Size", "Item Date"}));
  // Saved when the window goes and applied to the next one.
  delete u;
  EXPECT_TRUE(store.ReadBinary("Columns", "ListView3").has_value());
  // Puts the defaults back in memory, so the order checked below can come only from what was saved
  // in the store.
  lists::ColumnLayouts()[lists::liUser] = lists::DefaultLayout(lists::liUser);
  lists::ColumnLayouts().Load(store);
  // The first window is deleted, so this call makes a new one, which must start with the loaded
  // layout.
  TUserListForm* again = form->UserListForm();
  EXPECT_EQ(HeaderOrder(again->View()->header()).mid(0, 3),
            QStringList({"File, Folder or Disk", "Item Size", "Item Date"}));
  lists::ColumnLayouts()[lists::liUser] = lists::DefaultLayout(lists::liUser);
}
