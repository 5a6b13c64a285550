// The description assistant and the export dialog, alone and from the main window.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>

#include "adddisk/forms/WhenShown.h"
#include "catalogfile/CatalogReader.h"
#include "descriptions/forms/TDescAssistForm.h"
#include "descriptions/forms/TExportDescForm.h"
#include "gui/GuiFixture.h"
#include "settings/WindowPos.h"
#include "support/TestSupport.h"
#include "support/ZipMaker.h"

using descriptions::TDescAssistForm;
using descriptions::TExportDescForm;
using descriptions::TExportFormat;

namespace {

// Every test here starts from the catalog Shelf with one disk, CD, and a temporary folder that
// plays the disk's medium. The two are set up to match: README.TXT, Pack.zip and Docs exist on
// both sides, while setup.exe is in the catalog only.
class DescFormsTest : public guitest::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // README.TXT matches the first pattern and the FILE_ID.DIZ inside Pack.zip the second;
    // setup.exe matches neither, so a search yields two files.
    settings.DescList = {"*.TXT", "FILE_ID.DIZ"};
    settings.DescAlwaysCheck = true;
    settings.DescMaxLevels = 1;
    // Without a catalog both commands are off, from the start.
    EXPECT_FALSE(form->Action("MenuEditDesc")->isEnabled());
    EXPECT_FALSE(form->Action("MenuExportDesc")->isEnabled());
    cat = OpenBuilt("Shelf", [](testsupport::CatalogBuilder& b) {
      DBNode* d = b.disk("CD", 10);
      b.file(d, "README.TXT", 10, "Old text");
      b.file(d, "setup.exe", 10);
      DBNode* zip = b.archive(d, "Pack.zip", 100);
      b.file(zip, "FILE_ID.DIZ", 20);
      b.folder(d, "Docs", "Documents");
    });
    disk = cat->child(0);
    testsupport::writeFile(medium.filePath("README.TXT"), "Read me\r\nplease");
    testsupport::writeFile(medium.filePath("Pack.zip"),
                           testsupport::MakeZip({{"FILE_ID.DIZ", "\xDB\xDB From the zip"}}));
    QDir(medium.path()).mkdir("Docs");
    // The flag is recorded before the medium is looked at, so a lookup that fails is counted in
    // `asked` too. Assistant() hands this same function to the dialogs it builds, which puts their
    // lookups in the same list.
    form->FindDiskRoot = [this](DBNode*, bool interactive) -> std::optional<QString> {
      asked << interactive;
      if (!present) return std::nullopt;
      return medium.path();
    };
  }
  // Relies on README.TXT being the first file added to the disk: its record directly follows the
  // one EnsureFiles returns.
  TFileEntryRec* Readme() const { return EnsureFiles(disk)->Next; }
  // With a null entry the assistant describes the disk itself instead of one of its files.
  std::unique_ptr<TDescAssistForm> Assistant(TFileEntryRec* entry) {
    auto f = std::make_unique<TDescAssistForm>(settings, disk, entry);
    f->SetMediumFinder(form->FindDiskRoot);
    return f;
  }
  QStringList Files(const TDescAssistForm& f) const {
    QStringList out;
    for (int i = 0; i < f.FilesCombo->count(); ++i) out << f.FilesCombo->itemText(i);
    return out;
  }

  QTemporaryDir medium;
  // Read at every lookup, so a test can put the medium in halfway through.
  bool present = true;
  // One flag per lookup, in order: false for a silent one, true for one that may ask the user for
  // the disk.
  QList<bool> asked;
  DBNode* cat = nullptr;
  DBNode* disk = nullptr;
};

TEST_F(DescFormsTest, AssistantFindsFilesAndShowsThem) {
  auto f = Assistant(Readme());
  EXPECT_EQ(f->windowTitle(), "Description Assistant");
  EXPECT_EQ(f->NameLabel->text(), "README.TXT");
  EXPECT_EQ(f->DescMemo->toPlainText(), "Old text");
  // Until Start() runs the dialog holds the stored description alone, and the controls of the file
  // pane stay disabled.
  EXPECT_FALSE(f->DescriptionModified());
  EXPECT_FALSE(f->DescLabel->isEnabled());
  EXPECT_FALSE(f->FilesCombo->isEnabled());
  f->Start();
  EXPECT_EQ(asked, QList<bool>({false, true}));  // opening never asks; loading may
  // A file on the medium is listed by its bare name, one inside an archive by a path that goes
  // through the archive.
  EXPECT_EQ(Files(*f), QStringList({"README.TXT", ".\\Pack.zip\\FILE_ID.DIZ"}));
  EXPECT_FALSE(f->SearchBtn->isEnabled());
  EXPECT_TRUE(f->DescLabel->isEnabled());
  EXPECT_TRUE(f->FilesCombo->isEnabled());
  EXPECT_EQ(f->FileMemo->toPlainText(), "Read me\nplease");
  EXPECT_EQ(ui.callsOf("wait")[0].caption, "Searching for description files...");

  f->FilesCombo->setCurrentIndex(1);  // extracted from the archive
  EXPECT_EQ(f->FileMemo->toPlainText(), "## From the zip");
  // The click toggles the box. The two 0xDB bytes show as ## before it and as the character
  // U+00DB, in UTF-8 C3 9B, after it.
  f->ConvertCheck->click();
  EXPECT_EQ(f->FileMemo->toPlainText(), QString::fromUtf8("\xC3\x9B\xC3\x9B From the zip"));
  EXPECT_TRUE(f->FileMemo->isReadOnly());
}

TEST_F(DescFormsTest, WithoutTheMediumNothingIsSearchedUntilGetFiles) {
  present = false;
  // No file matches this pattern, so the empty result later in the test comes from the search and
  // not from the absent medium.
  settings.DescList = {"*.NONE"};
  auto f = Assistant(nullptr);
  EXPECT_EQ(f->NameLabel->text(), "CD");
  f->Start();
  // An empty combo means that no search has run. A search without a hit leaves one placeholder
  // entry instead, as the check after the click shows.
  EXPECT_EQ(f->FilesCombo->count(), 0);
  EXPECT_TRUE(f->SearchBtn->isEnabled());
  present = true;
  QTest::mouseClick(f->SearchBtn, Qt::LeftButton);
  // The false is the silent try made by Start(), which found no medium; the true comes from the
  // button, which may ask.
  EXPECT_EQ(asked, QList<bool>({false, true}));
  EXPECT_EQ(Files(*f), QStringList({"(no available description files found)"}));
  EXPECT_FALSE(f->FilesCombo->isEnabled());
  EXPECT_FALSE(f->SearchBtn->isEnabled());
  EXPECT_TRUE(f->FileMemo->toPlainText().isEmpty());
}

TEST_F(DescFormsTest, CancelAsksOnlyAfterTyping) {
  auto f = Assistant(Readme());
  f->show();
  QTest::mouseClick(f->CancelBtn, Qt::LeftButton);  // nothing typed: closes at once
  EXPECT_FALSE(f->isVisible());
  EXPECT_TRUE(ui.messages().empty());

  f->show();
  f->DescMemo->setFocus();
  QTest::keyClicks(f->DescMemo, " more");
  EXPECT_TRUE(f->DescriptionModified());
  // Answers are queued before the action that raises the question, because the question is
  // answered while the key or click is still being handled.
  ui.answer(ui::mbNo);
  QTest::keyClick(f->DescMemo, Qt::Key_Escape);  // ESC in a pane is Cancel
  EXPECT_TRUE(f->isVisible());
  // The count also covers the first Cancel, so exactly one message proves that closing without
  // typing asked nothing.
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "Close Form");
  EXPECT_EQ(ui.messages()[0].text, "Discard description changes?");
  ui.answer(ui::mbYes);
  QTest::mouseClick(f->CancelBtn, Qt::LeftButton);
  EXPECT_FALSE(f->isVisible());
}

TEST_F(DescFormsTest, AssistantKeepsItsPlaceAndTheFilePaneHeight) {
  // Declared outside the block because the first assistant must be gone before its saved position
  // is read, while the height is still needed for the comparison.
  int paneHeight = 0;
  {
    auto f = Assistant(Readme());
    f->resize(700, 520);
    f->show();
    // The splitter has its real sizes only after the window has been laid out and exposed; reading
    // them earlier could give other numbers.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    paneHeight = f->GrabBar->sizes()[1];
  }
  const std::optional<settings::TWindowPos> pos = settings::ReadWindowPos(store, "DescAssistWndPos");
  ASSERT_TRUE(pos);
  // The height of the lower pane travels in the `extra` value of the saved position, next to the
  // window's own width.
  EXPECT_EQ(pos->extra, paneHeight);
  EXPECT_EQ(pos->width, 700);
  auto f = Assistant(Readme());
  f->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
  EXPECT_EQ(f->GrabBar->sizes()[1], paneHeight);
}

TEST_F(DescFormsTest, EditDescriptionWritesBackOnOk) {
  form->SelectNode(disk);
  EXPECT_TRUE(form->Action("MenuEditDesc")->isEnabled());
  QAbstractItemView* list = form->ListWidget();
  list->setFocus();
  // The model is asked for the row, since the order of the list need not be that of the record
  // chain.
  const int row = form->ListModel().RowOf(Readme());
  list->setCurrentIndex(form->ListModel().index(row, 0));
  QObject context;
  // An ASSERT inside the callback leaves the callback only. This flag lets the test itself notice
  // that the dialog never came or was of another type.
  bool ran = false;
  // Must be armed before the command is triggered: trigger() does not return until the modal
  // dialog has closed.
  adddisktest::WhenShown(&context, [&] {
    auto* f = qobject_cast<TDescAssistForm*>(QApplication::activeModalWidget());
    ASSERT_TRUE(f);
    ran = true;
    EXPECT_EQ(f->FileMemo->toPlainText(), "Read me\nplease");
    // The indent and the blank line at the end are there to be cleaned up. The stored text loses
    // the leading and trailing spaces of both lines and the empty end, and its lines are joined by
    // CR LF: "Read me\r\nplease".
    f->DescMemo->setPlainText("  Read me\n  please  \n\n");
    QTest::mouseClick(f->OKBtn, Qt::LeftButton);
  });
  form->Action("MenuEditDesc")->trigger();
  ASSERT_TRUE(ran);
  EXPECT_EQ(PText(Readme()->Description), "Read me\r\nplease");
  EXPECT_TRUE(AsCatalog(cat->Data)->Modified);
  EXPECT_TRUE(form->Action("MenuSave")->isEnabled());
}

TEST_F(DescFormsTest, ExportDialogChoicesAndLimits) {
  TExportDescForm f("/media/cd/Docs", {});
  EXPECT_EQ(f.windowTitle(), "Exporting Descriptions");
  EXPECT_EQ(f.OKBtn->text(), "Export");
  EXPECT_TRUE(f.DescriptIonCheck->isChecked());
  EXPECT_TRUE(f.KeepDescCheck->isChecked());
  EXPECT_FALSE(f.SubfoldersCheck->isChecked());
  EXPECT_FALSE(f.PropertiesBtn->isEnabled());
  // Checked from code although the box is disabled. Options() must still report 0, no limit, as
  // long as DESCRIPT.ION is the chosen format.
  f.LimitLineLength->setChecked(true);
  EXPECT_FALSE(f.LimitLineLength->isEnabled());  // DESCRIPT.ION has no limits
  EXPECT_FALSE(f.MaxChars->isEnabled());
  EXPECT_EQ(f.Options().limits.maxChars, 0);
  f.FilesBbsCheck->setChecked(true);
  // The check mark set earlier has survived the change of format, so the number field beside it
  // opens at once. The limit on lines was never checked, so its field stays off and Options()
  // gives 0 for it.
  EXPECT_TRUE(f.LimitLineLength->isEnabled());
  EXPECT_TRUE(f.MaxChars->isEnabled());
  EXPECT_FALSE(f.MaxLines->isEnabled());
  f.MaxChars->setValue(30);
  const descriptions::TExportOptions o = f.Options();
  EXPECT_EQ(o.format, TExportFormat::FilesBbs);
  EXPECT_EQ(o.limits.maxChars, 30);
  EXPECT_EQ(o.limits.maxLines, 0);
  EXPECT_TRUE(o.keepExisting);
}

TEST_F(DescFormsTest, ExportCommandIsForDisksAndFoldersAndWritesTheFiles) {
  // Start from the catalog, which the command does not serve, so that its enabling for the disk is
  // a real change.
  form->SelectNode(cat);
  form->TreeView()->setFocus();
  form->RefreshCommands();
  EXPECT_FALSE(form->Action("MenuExportDesc")->isEnabled());  // a catalog
  form->SelectNode(disk);
  form->RefreshCommands();
  ASSERT_TRUE(form->Action("MenuExportDesc")->isEnabled());
  QObject context;
  adddisktest::WhenShown(&context, [&] {
    auto* f = qobject_cast<TExportDescForm*>(QApplication::activeModalWidget());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->NodeLabel->text(), medium.path());
    f->FilesBbsCheck->setChecked(true);
    f->SubfoldersCheck->setChecked(true);
    QTest::mouseClick(f->OKBtn, Qt::LeftButton);
  });
  form->Action("MenuExportDesc")->trigger();
  // The export goes on as a job after the dialog has closed; the file and the summary message are
  // complete only after this wait.
  WaitForJobs();
  // Names are padded to a column of 13: Docs with 9 spaces, README.TXT with 3. Entries without a
  // description, setup.exe and Pack.zip, get no line.
  EXPECT_EQ(testsupport::readFile(medium.filePath("Files.bbs")),
            "Docs         Documents\r\nREADME.TXT   Old text\r\n");
  // The export ends with its summary.
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_TRUE(ui.messages()[0].text.endsWith("written.")) << ui.messages()[0].text.toStdString();
}

}  // namespace
