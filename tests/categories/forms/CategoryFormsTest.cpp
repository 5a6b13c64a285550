// Categories Setup and Set Categories and Flags offscreen: the limit of 31, Cancel across
// catalogs, the radio list, mixed entries and the untouched list; and the main window's
// commands with their enabling.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "catalogfile/CatalogReader.h"
#include "categories/CategoryBits.h"
#include "categories/forms/TCategoriesForm.h"
#include "categories/forms/TSetCatForm.h"
#include "gui/GuiFixture.h"

using categories::forms::TCategoriesForm;
using categories::forms::TSetCatForm;
using categories::forms::TSetCatResult;

namespace {

// Runs `body` once the modal dialog shows, then closes whatever modal dialog is left.
void WhileShown(const std::function<void()>& body) {
  // The zero timer only queues the work: it fires inside the event loop that Execute starts for
  // the dialog, so WhileShown has to be called before Execute. The lambda keeps its own copy of
  // `body`, because the parameter is gone by then; what `body` itself captures by reference are
  // the test's locals, which outlive Execute.
  QTimer::singleShot(0, [body] {
    body();
    // An ASSERT that fails in `body` returns from `body` alone and leaves the dialog open.
    // Rejecting it here lets Execute return, so the test fails instead of hanging.
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
  });
}

// Each test gets two fresh catalogs, One and Two, in a single tree, and a fake ui that answers
// questions from a queue. Answers are queued before the click that raises the question, since the
// question is asked within that click.
class CategoryForms : public ::testing::Test {
 protected:
  // Widgets need a QApplication, and a process may hold just one, hence the test for qApp. argc
  // and argv are static because QApplication keeps referring to them as long as it lives.
  static void SetUpTestSuite() {
    if (qApp) return;
    static int argc = 1;
    static char name[] = "test_categories_forms";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  // An answer still queued means that a question the test counted on was never asked, so it fails
  // the test.
  void TearDown() override { EXPECT_FALSE(ui.answersLeft()); }

  testsupport::FakeUi ui;
  // Declared ahead of the two builders, which take it in their initializers: members are
  // constructed in the order of declaration.
  DBTree tree;
  testsupport::CatalogBuilder one{tree, "One"}, two{tree, "Two"};
};

TEST_F(CategoryForms, LimitOfThirtyOneCategories) {
  // Numbers 1 to 30 are taken, which leaves room for exactly one more below the limit of 31.
  for (int i = 1; i <= 30; ++i) one.rec()->Categories.append({"C" + QByteArray::number(i), uint8_t(i)});
  TCategoriesForm form;
  WhileShown([&] {
    EXPECT_TRUE(form.CategoryEdit->isEnabled());
    EXPECT_FALSE(form.AddBtn->isEnabled());
    form.CategoryEdit->setText("Last");
    EXPECT_TRUE(form.AddBtn->isEnabled());
    form.AddBtn->click();
    // With the 31st entry the edit turns into a disabled notice. Deleting any entry has to bring
    // it back empty, or the notice could be added as a name.
    EXPECT_FALSE(form.CategoryEdit->isEnabled());
    EXPECT_EQ(form.CategoryEdit->text(), "(max. number of categories reached)");
    EXPECT_FALSE(form.AddBtn->isEnabled());
    ui.answer(ui::mbYes);  // C1 existed: deleting it asks
    form.CategoryList->setCurrentRow(0);
    form.DeleteBtn->click();
    EXPECT_TRUE(form.CategoryEdit->isEnabled());
    EXPECT_TRUE(form.CategoryEdit->text().isEmpty());
    form.OKBtn->click();
  });
  EXPECT_TRUE(form.Execute(tree, one.catalog()));
  // 30 at the start, plus "Last", minus C1.
  EXPECT_EQ(one.rec()->Categories.size(), 30);
}

TEST_F(CategoryForms, CancelAfterSwitchingCatalogsRestoresBoth) {
  one.rec()->FlagNames[0] = "Done";
  // The two catalogs start with opposite Modified values, so Cancel passes only if it puts back
  // each catalog's own value; setting both alike would fail.
  one.rec()->Modified = false;
  two.rec()->Modified = true;
  TCategoriesForm form;
  WhileShown([&] {
    EXPECT_EQ(form.CatalogCombo->currentText(), "Two");
    EXPECT_TRUE(form.CopyBtn->isEnabled());
    EXPECT_FALSE(form.RemoveFlags[0]->isEnabled());  // Two has no flag 1
    form.CategoryEdit->setText("Films");
    form.AddBtn->click();
    form.CatalogCombo->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // test emits it to stand for that choice.
    emit form.CatalogCombo->activated(0);
    EXPECT_EQ(two.rec()->Categories.size(), 1);  // written back on the switch
    EXPECT_EQ(form.FlagEdit[0]->text(), "Done");
    EXPECT_TRUE(form.RemoveFlags[0]->isEnabled());
    ui.answer(ui::mbYes);
    form.RemoveFlags[0]->click();
    EXPECT_TRUE(form.RemoveFlags[0]->isChecked());
    ui.answer(ui::mbYes);  // "Do you really want to discard all changes?"
    form.CancelBtn->click();
  });
  EXPECT_FALSE(form.Execute(tree, two.catalog()));
  EXPECT_EQ(ui.messages().back().caption, "Discard Changes?");
  // "Films" was already written into Two by the switch, so Cancel has to take it out again and not
  // merely drop the dialog's own lists.
  EXPECT_TRUE(two.rec()->Categories.isEmpty());
  EXPECT_TRUE(two.rec()->Modified);
  EXPECT_FALSE(one.rec()->Modified);
}

// Turns a list into plain strings so that texts and check marks are compared in one go: [x] is
// checked, [-] is partially checked, and no mark is unchecked.
QStringList Captions(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) {
    const QListWidgetItem* item = list->item(i);
    const Qt::CheckState s = item->checkState();
    out << item->text() + (s == Qt::Checked ? " [x]" : s == Qt::PartiallyChecked ? " [-]" : "");
  }
  return out;
}

TEST_F(CategoryForms, SetCategoriesForItemsOfTwoCatalogs) {
  // "A" has number 1 in One and 3 in Two, so entries of the two catalogs can be matched by name
  // only. "Docs" exists in One alone and is listed with a star.
  one.rec()->Categories = {{"A", 1}, {"Docs", 2}};
  two.rec()->Categories = {{"A", 3}};
  one.rec()->FlagNames[0] = "Done";
  two.rec()->FlagNames[0] = "Done";
  TFileEntryRec* x = one.file(one.disk("D1"), "x", 1);
  TFileEntryRec* y = one.file(one.disk("D2"), "y", 1);
  TFileEntryRec* z = two.file(two.disk("D3"), "z", 1);
  // Category holds the category number and the flag bits in one value: x has A and Done, y has A
  // alone, z has nothing.
  x->Category = 1 | categories::FlagBit(1);
  y->Category = 1;
  TSetCatForm form;
  WhileShown([&] {
    EXPECT_EQ(form.HeadLabel->text(), "Changing categories and flags for 3 selected items");
    // A, A and none: nothing checked; Done differs: mixed.
    EXPECT_EQ(Captions(form.CategoryList),
              QStringList({"(Clear categories for all items )", "A", "* Docs"}));
    EXPECT_EQ(Captions(form.FlagsList), QStringList({"Done [-]"}));
    EXPECT_TRUE(form.WarningLabel->isVisibleTo(&form));
    // Opening the form changes nothing, so there is nothing to apply until an entry is checked.
    EXPECT_FALSE(form.OkBtn->isEnabled());
    // A radio list: checking one entry unchecks the other.
    form.CategoryList->item(1)->setCheckState(Qt::Checked);
    form.CategoryList->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(Captions(form.CategoryList),
              QStringList({"(Clear categories for all items )", "A", "* Docs [x]"}));
    ASSERT_TRUE(form.OkBtn->isEnabled());
    ui.answer(ui::mbYes);
    form.OkBtn->click();
  });
  EXPECT_EQ(form.Execute({x, y, z}), TSetCatResult::Applied);
  EXPECT_EQ(ui.messages().back().caption, "Apply Changes");
  // The number is replaced and the flag bits are kept: x goes from 1 with flag 1 to 2 with flag 1,
  // y from 1 to 2. The unary plus hands EXPECT_EQ a plain value instead of a reference to the
  // field.
  EXPECT_EQ(+x->Category, 2 | categories::FlagBit(1));  // the mixed flag stays as it was
  EXPECT_EQ(+y->Category, 2);
  EXPECT_EQ(+z->Category, 0);  // Two has no "Docs"
}

TEST_F(CategoryForms, NothingDefinedOffersTheSetup) {
  TFileEntryRec* x = one.file(one.disk("D1"), "x", 1);
  TSetCatForm form;
  // No WhileShown here: with neither categories nor flags the question comes in place of the
  // dialog, and Yes makes Execute return at once.
  ui.answer(ui::mbYes);
  EXPECT_EQ(form.Execute({x}), TSetCatResult::SetupRequested);
  EXPECT_EQ(ui.messages().back().caption, "No Data Defined");
}

TEST_F(CategoryForms, SetupButtonSavesFirstWhenAsked) {
  // FlagNames counts from 0 and FlagBit from 1, so "Lent" in slot 1 is FlagBit(2) below.
  one.rec()->FlagNames[1] = "Lent";
  TFileEntryRec* x = one.file(one.disk("D1"), "x", 1);
  TSetCatForm form;
  WhileShown([&] {
    EXPECT_FALSE(form.CategoryList->isEnabled());
    EXPECT_EQ(form.CategoryList->item(0)->text(), "(No categories are defined)");
    // Checking the flag leaves an unsaved change, which is what makes the setup button ask first.
    // After Yes the result is SetupRequested, not Applied, although x has received the flag.
    form.FlagsList->item(0)->setCheckState(Qt::Checked);
    ui.answer(ui::mbYes);
    form.SetupCatBtn->click();
  });
  EXPECT_EQ(form.Execute({x}), TSetCatResult::SetupRequested);
  EXPECT_EQ(ui.messages().back().caption, "Save changes");
  EXPECT_EQ(+x->Category, categories::FlagBit(2));
}

// --- the main window's commands

class ItemCommands : public guitest::MainWindowFixture {};

TEST_F(ItemCommands, EnabledOnceACatalogIsOpen) {
  for (const char* name : {"MenuProperties", "MenuEditDesc", "MenuCategories", "MenuCatalogInfo",
                           "MenuSetCat"})
    EXPECT_FALSE(form->Action(name)->isEnabled()) << name;
  DBNode* cat = OpenBuilt("Shelf", [](testsupport::CatalogBuilder& b) {
    b.folder(b.disk("CD"), "Music");
  });
  // Selection, focus and RefreshCommands come before the enabling is read, here for the catalog
  // and again below for the folder.
  form->SelectNode(cat);
  form->TreeView()->setFocus();
  form->RefreshCommands();
  for (const char* name : {"MenuProperties", "MenuEditDesc", "MenuCategories", "MenuCatalogInfo"})
    EXPECT_TRUE(form->Action(name)->isEnabled()) << name;
  EXPECT_FALSE(form->Action("MenuSetCat")->isEnabled());  // a catalog carries no category
  DBNode* disk = cat->child(0);
  // Comes before child(0) is taken, so that the disk has its folder node "Music" to select.
  EnsureSubfolders(disk, false, false);
  form->SelectNode(disk->child(0));
  form->TreeView()->setFocus();
  form->RefreshCommands();
  EXPECT_TRUE(form->Action("MenuSetCat")->isEnabled());

  // Set Category on a folder of a catalog without categories or flags offers the setup;
  // No ends it.
  ui.answer(ui::mbNo);
  form->Action("MenuSetCat")->trigger();
  EXPECT_EQ(ui.messages().back().caption, "No Data Defined");
}

}  // namespace
