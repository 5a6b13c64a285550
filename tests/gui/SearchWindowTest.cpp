// The search window in the main window: the command's enabling, a search with its hits,
// "No hits", the questions of Find, the refusals while a search runs, the result list's
// commands and its purge when a catalog closes.
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "GuiFixture.h"
#include "browse/ItemTexts.h"
#include "util/DateTime.h"
#include "search/forms/TFoundListModel.h"
#include "search/forms/TSearchForm.h"

namespace {

using search::forms::TSearchForm;

// Stands in for the browser: keeps the topic of each manual page opened.
class TUrlCatcher : public QObject {
  Q_OBJECT
 public:
  QStringList topics;
  Q_INVOKABLE void Open(const QUrl& url) { topics << url.fragment(); }
};

class SearchWindowTest : public guitest::MainWindowFixture {
 protected:
  DBNode* OpenShelf() {
    DBNode* cat = OpenBuilt("Shelf", [](testsupport::CatalogBuilder& b) {
      DBNode* alpha = b.disk("Alpha");
      for (int f = 0; f < 20; ++f) {
        DBNode* folder = b.folder(alpha, "folder" + QByteArray::number(f));
        for (int i = 0; i < 100; ++i)
          b.file(folder, (i % 10 == 0 ? "report" : "other") + QByteArray::number(f * 100 + i) + ".txt",
                 i);
      }
    });
    form->RefreshCommands();
    return cat;
  }
  TSearchForm* Window() {
    form->Action("MenuSearch")->trigger();
    return form->SearchForm();
  }
  template <typename T>
  T* Control(const char* name) {
    return form->SearchForm()->findChild<T*>(name);
  }
  // Starts a name search; the window is searching afterwards (nothing ran yet).
  void StartSearch(const QString& text) {
    TSearchForm* w = Window();
    Control<QCheckBox>("ByNameCheck")->setChecked(true);
    Control<QLineEdit>("NameEdit")->setText(text);
    w->Find();
  }
  bool Finished() { return guitest::WaitFor([&] { return !form->SearchForm()->Searching(); }, 10000); }
};

}  // namespace

TEST_F(SearchWindowTest, TheCommandFollowsTheOpenCatalogs) {
  EXPECT_FALSE(form->Action("MenuSearch")->isEnabled());
  DBNode* cat = OpenShelf();
  form->RefreshCommands();
  EXPECT_TRUE(form->Action("MenuSearch")->isEnabled());
  TSearchForm* w = Window();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "Search");
  EXPECT_FALSE(Control<QPushButton>("FindBtn")->isEnabled());  // no group checked yet
  session.CloseCatalog(cat, false);
  form->RefreshCommands();
  EXPECT_FALSE(form->Action("MenuSearch")->isEnabled());
  EXPECT_FALSE(w->isVisible());
}

TEST_F(SearchWindowTest, HitsAndNoHits) {
  OpenShelf();
  StartSearch("report");
  EXPECT_TRUE(session.SearchRunning());
  ASSERT_TRUE(Finished());
  EXPECT_FALSE(session.SearchRunning());
  TSearchForm* w = form->SearchForm();
  EXPECT_EQ(w->Current().count(), 200);
  EXPECT_EQ(w->Model().rowCount(), 200);
  EXPECT_EQ(w->StatusPanelText(0), "Items in list: 200");
  EXPECT_TRUE(ui.messages().empty());
  // Without clearing, a second search appends only new items.
  Control<QCheckBox>("ClearResultsCheck")->setChecked(false);
  StartSearch("report1");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(w->Current().count(), 200);
  ASSERT_EQ(ui.messages().size(), 1u);  // nothing new: "No hits"
  EXPECT_EQ(ui.messages()[0].caption, "No hits");
  EXPECT_EQ(ui.messages()[0].text, "Sorry, no items were found to match your criteria.");
}

TEST_F(SearchWindowTest, FindAsksAboutGroupsWithoutValues) {
  OpenShelf();
  ui.answer(ui::mbNo);
  StartSearch("");
  EXPECT_FALSE(form->SearchForm()->Searching());
  EXPECT_TRUE(Control<QCheckBox>("ByNameCheck")->isChecked());
  ui.answer(ui::mbYes);
  form->SearchForm()->Find();
  EXPECT_FALSE(form->SearchForm()->Searching());
  const auto m = ui.messages();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].caption, "Invalid item name field");
  EXPECT_EQ(m[2].caption, "No criteria defined");
  EXPECT_EQ(m[2].text, "There is no criteria left to search by.");
  EXPECT_FALSE(Control<QCheckBox>("ByNameCheck")->isChecked());
}

TEST_F(SearchWindowTest, CommandsThatChangeCatalogsAreRefusedWhileSearching) {
  DBNode* cat = OpenShelf();
  StartSearch("report");
  ASSERT_TRUE(form->SearchForm()->Searching());
  // Nothing ran on the main thread yet, so the walk is still waiting for it.
  form->Action("MenuClose")->trigger();
  form->Action("MenuAddDisk")->trigger();
  form->DeleteDiskFromTree(cat->child(0));
  session.SaveCatalog(cat, true);
  QStringList files{home.filePath("Shelf.ctf")};
  session.OpenCatalogFiles(&files, catalogio::TOpenMode::Interactive);
  QStringList captions;
  for (const auto& m : ui.messages()) captions << m.caption;
  EXPECT_EQ(captions, QStringList({"Can't close catalog", "Can't Update Data", "Can't remove disk",
                                   "Can't Save Catalog", "Can't Open Catalog"}));
  // Sorting the results waits for the search to end.
  form->SearchForm()->SortByColumn(search::fcSize);
  EXPECT_EQ(form->SearchForm()->Current().SortColumn, search::kUnsorted);
  form->SearchForm()->CancelSearch();
  ASSERT_TRUE(Finished());
  EXPECT_EQ(ui.messages().size(), 5u);  // a cancelled search shows no "No hits"
  EXPECT_EQ(cat->childCount(), 1);
}

TEST_F(SearchWindowTest, ResultListCommandsAndPurge) {
  DBNode* cat = OpenShelf();
  StartSearch("report1990");
  ASSERT_TRUE(Finished());
  TSearchForm* w = form->SearchForm();
  ASSERT_EQ(w->Current().count(), 1);
  w->FoundView()->setCurrentIndex(w->Model().index(0, 0));
  w->LocateFocused();
  EXPECT_EQ(form->ListedNode()->Text, "folder19");
  ASSERT_NE(form->FocusedRecord(), nullptr);
  EXPECT_EQ(form->FocusedRecord(), w->Current().at(0));
  EXPECT_EQ(form->CommandItems(TItemSource::FoundList).focused, w->Current().at(0));

  Control<QCheckBox>("ClearResultsCheck")->setChecked(false);
  StartSearch("report");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(w->Current().count(), 200);
  w->SortByColumn(search::fcSize);
  w->SortByColumn(search::fcSize);  // largest first
  EXPECT_TRUE(w->Current().Descending);
  w->FoundView()->selectionModel()->setCurrentIndex(
      w->Model().index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ui.answer(ui::mbYes);
  w->RemoveSelected();
  EXPECT_EQ(w->Current().count(), 199);
  EXPECT_EQ(ui.messages().back().caption, "Delete items");
  EXPECT_EQ(ui.messages().back().text, "Remove selected item(s) from the found list?");

  // Closing the catalog frees its records: the list lets them go.
  session.CloseCatalog(cat, false);
  EXPECT_EQ(w->Current().count(), 0);
  EXPECT_EQ(w->Model().rowCount(), 0);
  // Shift+Delete on the empty list still asks.
  ui.answer(ui::mbYes);
  w->RemoveAll();
  EXPECT_EQ(ui.messages().back().caption, "Delete all items");
}

// Paths and archive members' names show "/" between their parts in the windows; the
// catalog's texts keep "\\".
TEST_F(SearchWindowTest, WindowsShowPathsWithSlashes) {
  DBNode* cat = OpenBuilt("Shelf", [](testsupport::CatalogBuilder& b) {
    DBNode* docs = b.folder(b.folder(b.disk("Alpha"), "docs"), "bash");
    DBNode* zip = b.archive(docs, "doc.zip", 100);
    b.file(zip, "bash\\README", 10);
  });
  form->RefreshCommands();
  StartSearch("README");
  ASSERT_TRUE(Finished());
  TSearchForm* w = form->SearchForm();
  ASSERT_EQ(w->Current().count(), 1);
  auto cell = [w](int column) { return w->Model().index(0, column).data().toString(); };
  EXPECT_EQ(search::FoundCellText(w->Current().at(0), search::fcName), "bash\\README");
  EXPECT_EQ(cell(search::fcName), "bash/README");
  EXPECT_EQ(search::FoundCellText(w->Current().at(0), search::fcLocation), "\\docs\\bash\\doc.zip");
  EXPECT_EQ(cell(search::fcLocation), "/docs/bash/doc.zip");
  EXPECT_EQ(cell(search::fcMediaName), "Alpha");
  EXPECT_TRUE(w->StatusPanelText(1).startsWith("bash/README (compressed file), ")) << w->StatusPanelText(1).toStdString();

  w->LocateFocused();
  QStringList names = ListNames();
  EXPECT_TRUE(names.contains("bash/README")) << names.join(", ").toStdString();
  session.CloseCatalog(cat, false);
}

// The date column is wide enough for any date and a disk's date and time, even when no
// line on screen holds a long one.
TEST_F(SearchWindowTest, DateColumnFitsLongDates) {
  OpenShelf();
  StartSearch("report1");
  ASSERT_TRUE(Finished());
  QTreeView* view = form->SearchForm()->FoundView();
  const QDateTime late(QDate(2000, 12, 28), QTime(23, 59, 59));
  for (const QString& text : {browse::DateText(util::PackDosDateTime(late)),
                              browse::CatalogedOnText(util::ToDayCount(late))})
    EXPECT_GT(view->header()->sectionSize(search::fcDate), view->fontMetrics().horizontalAdvance(text))
        << text.toStdString();
}

// Every button of the result list's toolbar shows a picture and tells its command.
TEST_F(SearchWindowTest, ToolbarButtonsHavePicturesAndHints) {
  OpenShelf();
  auto* bar = Window()->findChild<QToolBar*>("FoundListToolbar");
  ASSERT_TRUE(bar);
  int buttons = 0;
  for (QAction* a : bar->actions()) {
    auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a));
    if (!b) continue;
    ++buttons;
    const QIcon icon = b->icon().isNull() ? a->icon() : b->icon();
    EXPECT_FALSE(icon.isNull()) << b->objectName().toStdString();
    EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << b->objectName().toStdString();
    EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
  }
  EXPECT_EQ(buttons, 19);
}

// The headers show the sort column's arrow and its way; a new search is unsorted, and a
// click refused while a search runs leaves the arrow as it was.
TEST_F(SearchWindowTest, HeadersShowTheSortArrow) {
  OpenShelf();
  StartSearch("report1");
  ASSERT_TRUE(Finished());
  TSearchForm* w = form->SearchForm();
  QHeaderView* header = w->FoundView()->header();
  EXPECT_FALSE(header->isSortIndicatorShown());
  auto click = [header](int column) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
  };
  click(search::fcSize);
  EXPECT_TRUE(header->isSortIndicatorShown());
  EXPECT_EQ(header->sortIndicatorSection(), search::fcSize);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
  click(search::fcSize);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_TRUE(w->Current().Descending);
  StartSearch("report1");
  EXPECT_FALSE(header->isSortIndicatorShown());
  ASSERT_TRUE(Finished());
}

// "Maximize Found List" hides the criteria and their buttons but keeps Help and Close;
// released, everything is back in place.
TEST_F(SearchWindowTest, MaximizedListKeepsClose) {
  OpenShelf();
  StartSearch("report1");
  ASSERT_TRUE(Finished());
  TSearchForm* w = form->SearchForm();
  auto* maximize = Control<QToolButton>("BtnMaximize");
  auto* close = Control<QPushButton>("CloseBtn");
  maximize->click();
  EXPECT_TRUE(w->Current().Maximized);
  EXPECT_FALSE(Control<QWidget>("Pages")->isVisible());
  EXPECT_FALSE(Control<QPushButton>("FindBtn")->isVisible());
  EXPECT_FALSE(Control<QPushButton>("NewSearchBtn")->isVisible());
  EXPECT_TRUE(close->isVisible());
  EXPECT_TRUE(Control<QPushButton>("HelpBtn")->isVisible());
  // The toolbar keeps room for all its buttons, the toggle itself included.
  auto* bar = Control<QToolBar>("FoundListToolbar");
  EXPECT_GE(bar->width(), bar->sizeHint().width());
  EXPECT_TRUE(maximize->isVisible());
  maximize->click();
  EXPECT_TRUE(Control<QWidget>("Pages")->isVisible());
  EXPECT_TRUE(close->isVisible());
  EXPECT_TRUE(Control<QPushButton>("NewSearchBtn")->isVisible());
  EXPECT_EQ(close->parentWidget(), Control<QPushButton>("FindBtn")->parentWidget());
  EXPECT_GT(close->y(), Control<QPushButton>("NewSearchBtn")->y());
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
}

// "What is this?" in both windows: the click after it opens the manual at the topic of
// what was clicked; Escape leaves the mode with nothing opened.
TEST_F(SearchWindowTest, HelpOpensTheManualAtTheTopicOfTheControlClicked) {
  TUrlCatcher catcher;
  QDesktopServices::setUrlHandler("file", &catcher, "Open");
  OpenShelf();
  TSearchForm* w = Window();
  QTest::mouseClick(Control<QPushButton>("HelpBtn"), Qt::LeftButton);
  QTest::mouseClick(Control<QLineEdit>("NameEdit"), Qt::LeftButton);
  auto* searchButton = qobject_cast<QToolButton*>(
      form->findChild<QToolBar*>()->widgetForAction(form->Action("MenuSearch")));
  ASSERT_TRUE(searchButton);
  form->Action("MenuWhatIsHelp")->trigger();
  QTest::keyClick(w, Qt::Key_Escape);
  form->Action("MenuWhatIsHelp")->trigger();
  QTest::mouseClick(searchButton, Qt::LeftButton);
  form->Action("MenuWhatIsHelp")->trigger();
  QTest::mouseClick(form->findChild<QTreeView*>(), Qt::LeftButton);
  QDesktopServices::unsetUrlHandler("file");
  EXPECT_EQ(catcher.topics, QStringList({"context-5010", "context-5010", ""}));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

#include "SearchWindowTest.moc"
