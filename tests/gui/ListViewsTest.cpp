// The view styles, typing and edited values of the list windows (found list, user list,
// compare window), driven through the main window.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "GuiFixture.h"
#include "compare/forms/TCompareForm.h"
#include "descriptions/DescWriteBack.h"
#include "lists/UserList.h"
#include "lists/forms/ItemViews.h"
#include "lists/forms/TUserListForm.h"
#include "mainwindow/TIconCache.h"
#include "reports/ReportSources.h"
#include "search/forms/TFoundListModel.h"
#include "search/forms/TSearchForm.h"

namespace {

using lists::forms::TItemViews;
using search::forms::TSearchForm;

// Builds a one-disk catalog of four text files, searches it for ".txt" and uses the hits to
// exercise the found list, the user list, the compare window and the clean-up when windows go.
// OpenShelf has to run before FindAll, which returns the search window with its four hits. The
// views, records and models read in the tests belong to that window or to the catalog, so they are
// usable only while both exist. Style switching is checked by one shared helper that takes the
// selection and the focus as callbacks, which lets it serve two kinds of window.
class ListViewsTest : public guitest::MainWindowFixture {
 protected:
  void OpenShelf() {
    OpenBuilt("Shelf", [](testsupport::CatalogBuilder& b) {
      DBNode* alpha = b.disk("Alpha");
      for (const char* name : {"apple.txt", "banana.txt", "cherry.txt", "berry.txt"}) b.file(alpha, name, 10);
    });
    // The search command is disabled while no catalog is open, and a disabled action ignores
    // trigger(). Refreshing here enables it for FindAll.
    form->RefreshCommands();
  }
  // Every file of the shelf in the found list.
  TSearchForm* FindAll() {
    form->Action("MenuSearch")->trigger();
    TSearchForm* w = form->SearchForm();
    w->findChild<QCheckBox*>("ByNameCheck")->setChecked(true);
    w->findChild<QLineEdit*>("NameEdit")->setText(".txt");
    w->Find();
    // Find only starts the search, so the hits are counted after waiting up to ten seconds for it
    // to end. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(guitest::WaitFor([&] { return !w->Searching(); }, 10000));
    EXPECT_EQ(w->Current().count(), 4);
    return w;
  }
  // A null record gives an empty name, so a lost focus shows up as a failed comparison and not as
  // a crash.
  static QString Name(TItemHeader* rec) { return rec ? search::FoundCellText(rec, search::fcName) : QString(); }

  // Each style button shows its view with the selection and the focus unchanged.
  static void SwitchStylesKeepingSelection(QWidget* window, TItemViews* views,
                                           const std::function<std::vector<TItemHeader*>()>& selected,
                                           const std::function<TItemHeader*()>& focused) {
    // Taken once before the loop and compared after every switch, so a change made by one style is
    // not accepted as the starting point of the next. The comparison covers the record pointers
    // and their order.
    const std::vector<TItemHeader*> before = selected();
    TItemHeader* focus = focused();
    // With an empty selection the comparisons below could pass without proving anything.
    ASSERT_FALSE(before.empty());
    for (const lists::forms::TViewStyleDef& def : lists::forms::ViewStyleDefs()) {
      auto* button = window->findChild<QAction*>(def.buttonName);
      ASSERT_NE(button, nullptr) << def.buttonName;
      button->trigger();
      EXPECT_TRUE(button->isChecked()) << def.buttonName;
      EXPECT_EQ(views->Style(), def.style);
      EXPECT_EQ(views->currentWidget(), views->Current());
      // Compares two truth values: the details view must be current for the report style and must
      // not be current for the others.
      EXPECT_EQ(views->Current() == views->Details(), def.style == browse::vsReport);
      EXPECT_EQ(selected(), before) << def.buttonName;
      EXPECT_EQ(focused(), focus) << def.buttonName;
    }
  }
};

}  // namespace

TEST_F(ListViewsTest, FoundListStylesTypingAndEditedValues) {
  OpenShelf();
  TSearchForm* w = FindAll();
  TItemViews* views = w->FoundViews();
  views->Details()->selectionModel()->setCurrentIndex(
      w->Model().index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  SwitchStylesKeepingSelection(w, views, [w] { return w->SelectedRecords(); }, [w] { return w->FocusedRecord(); });

  // Typing in the icon view: a word, then a word that leads nowhere leaves the line.
  w->findChild<QAction*>("ButtonSmallIcon")->trigger();
  // The capitals find a lower-case name, so matching ignores case.
  QTest::keyClicks(views->Current(), "CH");
  EXPECT_EQ(Name(w->FocusedRecord()), "cherry.txt");
  ASSERT_EQ(w->SelectedRecords().size(), 1u);
  QTest::keyClicks(views->Current(), "z");
  EXPECT_EQ(Name(w->FocusedRecord()), "cherry.txt");
  EXPECT_EQ(w->SelectedRecords().size(), 1u);

  // An edit made elsewhere reaches the lines shown, without scrolling.
  TItemHeader* rec = w->FocusedRecord();
  // The row is read from the details view although the icon view is showing, so this relies on the
  // hidden view following the current item.
  const int row = w->FoundViews()->Details()->currentIndex().row();
  // The spy must be connected before the edit, as it records only signals emitted after its
  // creation.
  QSignalSpy repainted(&w->Model(), &QAbstractItemModel::dataChanged);
  ASSERT_TRUE(descriptions::WriteBackDescription(rec->Node, AsFile(rec), "Freshly described"));
  form->ItemsEdited();
  ASSERT_FALSE(repainted.isEmpty());
  // The first two arguments of dataChanged are the top left and bottom right cells. The test asks
  // only that this range contains the edited cell, so repainting a larger block also passes.
  const QModelIndex first = repainted.last().at(0).toModelIndex();
  const QModelIndex last = repainted.last().at(1).toModelIndex();
  EXPECT_TRUE(first.row() <= row && row <= last.row());
  EXPECT_TRUE(first.column() <= search::fcDescription && search::fcDescription <= last.column());
  EXPECT_EQ(w->Model().index(row, search::fcDescription).data().toString(), "Freshly described");
}

TEST_F(ListViewsTest, UserListStylesAndTyping) {
  OpenShelf();
  TSearchForm* w = FindAll();
  w->FoundView()->selectAll();
  form->ButtonAddListClick(TItemSource::FoundList);
  lists::forms::TUserListForm* list = form->UserListForm();
  ASSERT_EQ(list->State().count(), 4);
  QTreeView* details = list->View();
  QItemSelection two;
  two.select(details->model()->index(1, 0), details->model()->index(1, 0));
  two.select(details->model()->index(3, 0), details->model()->index(3, 0));
  details->selectionModel()->select(two, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // NoUpdate moves the focus to row 3 and leaves rows 1 and 3 selected; a selecting flag could
  // change the pair just made.
  details->selectionModel()->setCurrentIndex(details->model()->index(3, 0), QItemSelectionModel::NoUpdate);
  SwitchStylesKeepingSelection(list, list->Views(), [list] { return list->SelectedRecords(); },
                               [list] { return list->FocusedRecord(); });
  // Sorted by name: apple, banana, berry, cherry. From cherry, "b" wraps round to banana.
  list->findChild<QAction*>("ButtonLargeIcon")->trigger();
  // The search starts after cherry in row 3, wraps to apple in row 0 and stops at banana in row 1,
  // before berry in row 2. The hit also replaces the two selected rows with one.
  QTest::keyClicks(list->Views()->Current(), "b");
  EXPECT_EQ(Name(list->FocusedRecord()), "banana.txt");
  EXPECT_EQ(list->SelectedRecords().size(), 1u);
}

TEST_F(ListViewsTest, CompareReportOffersTheShownListWithWholeDescriptions) {
  OpenShelf();
  TSearchForm* w = FindAll();
  TItemHeader* described = w->Current().at(0);
  // The line break matters: finding the second line later shows that the report text is not cut at
  // the first.
  ASSERT_TRUE(descriptions::WriteBackDescription(described->Node, AsFile(described), "First line\r\nSecond line"));
  compare::TCompareResult result;
  // The four hits serve as the deleted files, which is where the count of 4 and the name "Deleted
  // files (4)" come from.
  result.deleted = w->Current().list.items();
  browse::TIconCache icons;
  compare::forms::TCompareForm compareForm(compare::TCompareLists(compare::TCompareMode::cmMedia, std::move(result)),
                                           "heading", QIcon(), icons, form.get());
  std::optional<reports::TReportList> offered, otherMode;
  bool reportEnabled = false, pictured = false;
  // ShowCompareForm returns only once the window is closed, so this runs from its event loop and
  // stores what it sees in locals for the checks afterwards. The reject() at the end is what lets
  // the test go on.
  QTimer::singleShot(0, &compareForm, [&] {
    compareForm.ShowList(compare::clDeleted);
    reportEnabled = compareForm.CommandAction("Report")->isEnabled();
    pictured = !compareForm.CommandAction("Report")->icon().isNull() &&
               !compareForm.CommandAction("Properties")->icon().isNull();
    offered = reports::CurrentList(reports::rsCompareMedia);
    // Asks for a different report source while the media comparison is showing; it must get no
    // list.
    otherMode = reports::CurrentList(reports::rsCheckFiles);
    compareForm.reject();
  });
  form->ShowCompareForm(compareForm);
  EXPECT_TRUE(reportEnabled);
  EXPECT_TRUE(pictured);
  EXPECT_FALSE(otherMode.has_value());
  ASSERT_TRUE(offered.has_value());
  EXPECT_EQ(offered->count, 4);
  EXPECT_EQ(offered->name, "Deleted files (4)");
  bool whole = false;
  for (int row = 0; row < offered->count; ++row) {
    EXPECT_NE(offered->item(row), nullptr);
    // If the described record is not among the rows, whole stays false and the check after the
    // loop fails as well.
    if (offered->item(row) == described) {
      QByteArray text;
      offered->text(row, described, compare::ccDescription, text);
      whole = text.contains("Second line");
    }
  }
  EXPECT_TRUE(whole);
  // The window is gone: nothing to report from.
  EXPECT_FALSE(reports::CurrentList(reports::rsCompareMedia).has_value());
}

TEST_F(ListViewsTest, FoundListItemCommandsGoToTheMainWindowAndTakeTheButtonSize) {
  OpenShelf();
  TSearchForm* w = FindAll();
  QStringList forwarded;
  // Collects the command names in order, so the test sees what would be sent on without running
  // it.
  w->Forward = [&](const QString& command) { forwarded << command; };
  QTreeView* details = w->FoundViews()->Details();
  details->selectionModel()->setCurrentIndex(w->Model().index(0, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  auto button = [w](const char* name) { return w->findChild<QToolButton*>(name); };
  EXPECT_TRUE(button("BtnProperties")->isEnabled());
  EXPECT_TRUE(button("BtnLaunch")->isEnabled());
  EXPECT_FALSE(button("BtnExtract")->isEnabled());  // no archive here
  // Enter follows the double-click setting; Alt+Enter is properties. (The list windows read
  // the program's live settings, which the test's main window does not own.)
  settings::TSettings& live = settings::Live();
  // Copies only the values part of the settings. They are shared by the whole program, so they are
  // put back at the end; an ASSERT in between would return early and skip that.
  const settings::TSettingsValues before = live;
  // With this value, plain Return forwards "MenuLaunchFile", the first entry expected below.
  live.FileDoubleClickCombo = 3;
  QTest::keyClick(details, Qt::Key_Return);
  QTest::keyClick(details, Qt::Key_Return, Qt::AltModifier);
  button("BtnCopyTo")->click();
  // A click on this label also asks for properties, which accounts for the second
  // "MenuProperties".
  QTest::mouseClick(w->findChild<QLabel*>("FocusedPanel"), Qt::LeftButton);
  EXPECT_EQ(forwarded, QStringList({"MenuLaunchFile", "MenuProperties", "MenuCopyTo", "MenuProperties"}));

  live.ButtonSizeBar = 3;
  // Triggering the command again makes the open window take up the new button size.
  form->Action("MenuSearch")->trigger();
  EXPECT_EQ(button("BtnTarget")->size(), QSize(27, 27));
  EXPECT_EQ(w->findChild<QToolBar*>("FoundListToolbar")->widgetForAction(w->findChild<QAction*>("ButtonDetails"))->size(),
            QSize(27, 27));
  // The cast assigns through the base type, so just the saved values are written back into the
  // live object.
  static_cast<settings::TSettingsValues&>(live) = before;
}

// The result lists outlive the windows: a search window that goes with its window, closed
// or not, leaves no hit behind for a later window to paint after the catalog is gone.
TEST_F(ListViewsTest, AWindowThatGoesTakesItsHitsAlong) {
  OpenShelf();
  FindAll();
  form->ButtonAddListClick(TItemSource::FoundList);
  form.reset();  // not closed: the catalog stays open in the session
  // The lists are reached by id and not through a window, so they can still be read after the form
  // is destroyed.
  for (const TItemListId id : {ilSearchResults, ilUserList, ilDuplicates}) EXPECT_EQ(ItemList(id).count(), 0) << id;
  OpenForm();
  CloseWithoutQuestions();  // frees the catalog's records while shutting down
  OpenForm();
  OpenShelf();
  TSearchForm* w = FindAll();
  // Asking for the picture makes the model use the record behind each row, as painting would.
  for (int row = 0; row < w->Model().rowCount(); ++row)
    EXPECT_TRUE(w->Model().index(row, 0).data(Qt::DecorationRole).isValid());
}
