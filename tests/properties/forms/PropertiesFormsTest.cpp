// The properties dialog and Advanced Disk Info offscreen: the pages shown, their labels,
// category lists without categories, writing back on OK, and the pie's figures.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "categories/CategoryBits.h"
#include "mainwindow/TIconCache.h"
#include "properties/forms/TAdvDiskForm.h"
#include "properties/forms/TPropertiesForm.h"
#include "support/CatalogBuilder.h"
#include "support/FakeUi.h"

using properties::forms::TAdvDiskForm;
using properties::forms::TPropertiesForm;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Each test gets its own form, filled from a small catalog and never shown unless the test does
// so. The icon cache is passed to the form, so it is declared before it and destroyed after it.
class PropertiesForms : public ::testing::Test {
 protected:
  // Widgets need a QApplication, and the form is a member, so the application has to exist before
  // the first fixture is built. QApplication keeps references to argc and argv, which is why they
  // are static.
  static void SetUpTestSuite() {
    if (qApp) return;
    static int argc = 1;
    static char name[] = "test_properties_forms";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  QString LabelText(const QString& name) const {
    auto* l = form.findChild<QLabel*>(name);
    // A missing label yields a text with its name, so the comparison fails readably instead of
    // crashing on a null pointer.
    return l ? l->text() : QStringLiteral("(no label %1)").arg(name);
  }
  QStringList Tabs() const {
    QStringList t;
    for (int i = 0; i < form.PageControl->count(); ++i) t << form.PageControl->tabText(i);
    return t;
  }

  testsupport::FakeUi ui;
  DBTree tree;
  testsupport::CatalogBuilder b{tree, "Shelf"};
  browse::TIconCache icons;
  TPropertiesForm form{icons, QFont()};
};

TEST_F(PropertiesForms, FileInAFolder) {
  b.rec()->Categories = {{"Music", 4}};
  b.rec()->FlagNames[2] = "Lent";
  DBNode* d = b.disk("CD", 10);
  DBNode* music = b.folder(d, "Music", "Tunes");
  TFileEntryRec* e = b.file(music, "take5.mp3", 4000, "Brubeck");
  // Category 4 and the bit of flag 3 share one field; flag 3 is the one named at index 2.
  e->Category = 4 | categories::FlagBit(3);
  form.Fill({music, e});
  EXPECT_EQ(Tabs(), QStringList({"Properties", "Folder info", "Disk info"}));
  EXPECT_EQ(LabelText("NameLabel1"), "take5.mp3");
  // 4000 / 1024 = 3.906, cut to two decimals.
  EXPECT_EQ(LabelText("Label12"), "3.90 kB  (4,000 Bytes)");
  EXPECT_EQ(LabelText("Label16"), "CD (CD-ROM)");
  EXPECT_EQ(LabelText("Label21"), "Folder");
  EXPECT_EQ(LabelText("Label33"), "1234-ABCD");
  EXPECT_EQ(form.FileSheet.categoryList->currentText(), "Music");
  // Only flags with a name get an action in the menu.
  ASSERT_EQ(form.FileSheet.flagsMenu->actions().size(), 1);
  EXPECT_TRUE(form.FileSheet.flagsMenu->actions()[0]->isChecked());
  EXPECT_EQ(form.FileSheet.memo->toPlainText(), "Brubeck");
  EXPECT_EQ(form.DirectorySheet.memo->toPlainText(), "Tunes");
  EXPECT_TRUE(form.FileSheet.memo->hasFocus() || !form.isVisible());

  // OK: the flag unchecked, the category cleared, trailing blanks of the text dropped.
  form.FileSheet.flagsMenu->actions()[0]->trigger();
  // Index 0 is the entry for no category.
  form.FileSheet.categoryList->setCurrentIndex(0);
  form.FileSheet.memo->setPlainText("Dave Brubeck   \nQuartet  ");
  // Cleared here so that the mark seen below can only come from WriteBack.
  AsDisk(d->Data)->Modified = false;
  EXPECT_TRUE(form.WriteBack());
  EXPECT_EQ(+e->Category, 0);
  EXPECT_EQ(PText(e->Description), "Dave Brubeck\r\nQuartet");
  EXPECT_TRUE(AsDisk(d->Data)->Modified);
  // WriteBack covers the other pages too, and a text nobody edited must come through unchanged.
  EXPECT_EQ(PText(AsFolder(music->Data)->Description), "Tunes");
}

TEST_F(PropertiesForms, FolderInACatalogWithoutCategories) {
  DBNode* f = b.folder(b.disk("CD"), "Work");
  AsFolder(f->Data)->Category = 7;  // a number the catalog does not define
  form.Fill({f});
  EXPECT_EQ(Tabs(), QStringList({"Folder info", "Disk info"}));
  QComboBox* list = form.DirectorySheet.categoryList;
  EXPECT_FALSE(list->isEnabled());
  EXPECT_EQ(list->currentText(), "(no categories defined)");
  EXPECT_FALSE(form.DirectorySheet.flagsBtn->isEnabled());
  form.WriteBack();
  // The undefined number is replaced by 0 on writing back, although the list was disabled and
  // nothing was chosen.
  EXPECT_EQ(+AsFolder(f->Data)->Category, 0);
}

TEST_F(PropertiesForms, DiskCatalogAndMediumPages) {
  DBNode* d = b.disk("Photos", 5);
  AsDisk(d->Data)->Kind |= ifVirtualRoot;
  AsDisk(d->Data)->RootPath = "\\home\\ann\\Photos\\";
  form.Fill({d});
  EXPECT_EQ(Tabs(), QStringList({"Disk info"}));
  // The catalog keeps its backslashes; the page shows the path as the desktop writes it.
  EXPECT_EQ(LabelText("Label38"), "/home/ann/Photos/");
  EXPECT_TRUE(form.DiskSheet.memo->isEnabled());
  form.Fill({b.catalog()});
  EXPECT_EQ(Tabs(), QStringList({"Catalog info"}));
  // The disk is a virtual root, so its total is the used space.
  EXPECT_EQ(LabelText("Label49"), "1 (total 2.86 GB)");
  form.CatalogSheet.memo->setPlainText("My photos");
  form.WriteBack();
  EXPECT_EQ(b.rec()->Description, "My photos");

  TDiskRec medium;
  properties::TSubject s;
  s.medium = &medium;
  s.drive = "stick";
  form.Fill(s);
  EXPECT_EQ(LabelText("NameLabel3"), "Drive stick:");
  EXPECT_EQ(LabelText("Label36"), "(not in catalog yet)");
  // A medium outside any catalog has no record to keep a description, so its memo is disabled and
  // WriteBack reports no change.
  EXPECT_FALSE(form.DiskSheet.memo->isEnabled());
  EXPECT_FALSE(form.WriteBack());
}

TEST_F(PropertiesForms, AdvancedDiskInfoChart) {
  DBNode* d = b.disk("CD", 5);
  b.file(d, "root", 1000);
  TAdvDiskForm& adv = *form.AdvDiskForm;
  adv.Fill({d}, QPixmap());
  EXPECT_EQ(adv.Figure("Label1")->text(), "EXT4");
  EXPECT_EQ(adv.Figure("Label7")->text(), "4096 B");
  // The single file of 1000 bytes hardly matters against 3,072,000,000 used bytes, so the lost
  // space reads the same as the used space.
  EXPECT_EQ(adv.Figure("Label8")->text(), "2.86 GB");
  const QList<TAdvDiskForm::TSlice> slices = adv.Slices();
  // The free slice comes before the used one, and the checks below rely on that order.
  ASSERT_EQ(slices.size(), 2);
  EXPECT_EQ(slices[0].label, "Free: 976 MB");
  EXPECT_EQ(slices[0].value, 25);
  EXPECT_EQ(slices[0].color, QColor(0, 210, 0));
  EXPECT_EQ(slices[1].label, "Used: 2.86 GB");
  EXPECT_EQ(slices[1].value, 75);
  EXPECT_EQ(slices[1].color, QColor(Qt::red));
  EXPECT_EQ(adv.Footer(), "Total capacity: 3.81 GB");

  // A full disk has no free slice.
  AsDisk(d->Data)->FreeClusters = 0;
  adv.Fill({d}, QPixmap());
  // With the free slice gone, the used one moves to index 0.
  ASSERT_EQ(adv.Slices().size(), 1);
  EXPECT_EQ(adv.Slices()[0].value, 100);

  // A folder taken as a disk: its few megabytes against the free space of its volume,
  // a sliver of a percent that is still drawn and named.
  AsDisk(d->Data)->Kind |= ifVirtualRoot;
  AsDisk(d->Data)->TotalClusters = 100000000;
  AsDisk(d->Data)->FreeClusters = 99000000;
  AsDisk(d->Data)->OtherClusters = 999000;
  adv.Fill({d}, QPixmap());
  ASSERT_EQ(adv.Slices().size(), 2);
  EXPECT_TRUE(adv.Slices()[0].label.startsWith("Free: "));
  // 1000 clusters of 4096 bytes are 3.906 MB.
  EXPECT_EQ(adv.Slices()[1].label, "Used: 3.90 MB");
  // The share rounds to 0 %, but the slice gets a value of 1 so that it can still be seen.
  EXPECT_EQ(adv.Slices()[1].value, 1);
  EXPECT_TRUE(adv.Footer().startsWith("The folder and the free space of its volume: "));

  // The button that opens it is disabled while it shows.
  form.Fill({d});
  // The click below returns only once the other window has closed, so the check is queued first
  // and runs from the event loop while that window is open. It must also press OK, or the test
  // would never go on.
  QTimer::singleShot(0, [&] {
    EXPECT_FALSE(form.DiskAdvButton->isEnabled());
    adv.OKBtn->click();
  });
  form.DiskAdvButton->click();
  EXPECT_TRUE(form.DiskAdvButton->isEnabled());
}

}  // namespace
