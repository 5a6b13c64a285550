// The report generator dialog: sources, columns, enabling, exports, and its command in the
// main window.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "gui/GuiFixture.h"
#include "mainwindow/TIconCache.h"
#include "reports/ReportGenValues.h"
#include "reports/forms/PdfProbe.h"
#include "reports/forms/TPreviewForm.h"
#include "reports/forms/TRepSettingsForm.h"
#include "reports/forms/TReportGenForm.h"
#include "support/TestSupport.h"

using reports::forms::TReportGenForm;

namespace {

// Drives the report generator dialog as a user would: each test builds one over a small catalog,
// finds its widgets by object name, changes them and reads back widget states, exported files or
// stored settings. The dialog shares the fixture's session, store and tree, so closing a catalog
// or marking a search as running reaches it from outside. A folder's FilesInMemory shows whether
// its chain of files is loaded, which is how the tests tell who still holds it. Helpers cover the
// two waits a test needs: for the preview to finish its pages, and for a modal print dialog to
// open.
class ReportGenFormTest : public guitest::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // The two-line description tests quoting in the CSV export; the docs folder is the one whose
    // chain the tests watch being loaded and released.
    catalog = OpenBuilt("Shelf", [](testsupport::CatalogBuilder& b) {
      DBNode* d = b.disk("CD 1");
      b.file(d, "readme.txt", 1234, "Read me\r\nfirst");
      DBNode* docs = b.folder(d, "docs");
      b.file(docs, "letter.txt", 2048);
    });
    // The selected disk gives the catalog report its title, "CD 1".
    form->SelectNode(Child(catalog, "CD 1"));
  }
  std::unique_ptr<TReportGenForm> Generator(reports::TReportSource button = reports::rsCatalog) {
    // A test holds the result in a local variable, so the dialog is gone before the fixture's
    // icons and catalogs are. The home path is the folder in which exports are proposed.
    return std::make_unique<TReportGenForm>(
        reports::forms::TReportGenContext{tree, icons, store, true, home.path(), &session}, button, form.get());
  }
  template <typename T>
  static T* Find(QWidget* w, const char* name) {
    // findChild matches both the object name and the type T. The check is EXPECT because ASSERT
    // cannot be used in a function that returns a value; callers use the result at once, so the
    // name must exist.
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  static void MarkAll(QWidget* w, bool on) { Find<QPushButton>(w, on ? "BtnSelectAll" : "BtnSelectNone")->click(); }
  // A custom report of every file of the catalog at `root` of the generator's tree copy.
  static void SelectWholeCatalog(TReportGenForm& g, size_t root) {
    // The source comes first, then the heading box, then the files. Roots follow the order in
    // which catalogs were opened: 0 is Shelf from SetUp, 1 is a catalog the test opened after it.
    g.SetSource(reports::rsCustom);
    Find<QCheckBox>(&g, "CustomFolderHeader")->setChecked(true);
    g.CustomTree().SetFilesIncluded(g.CustomTree().roots()[root].get(), 0, true);  // a macro
  }
  static void WaitForPages(reports::TPreviewForm& preview) {
    // Pages are made from the event loop, so the loop has to be turned for generation to advance.
    // The limit on turns makes a report that never ends a failed test instead of a hang.
    for (int i = 0; i < 10000 && preview.Generating(); ++i) QCoreApplication::processEvents();
    ASSERT_FALSE(preview.Generating());
  }
  // The print dialog that opens next prints to `file` as PDF.
  static void AcceptPrintDialog(const QString& file) {
    // Call this before the click that prints: the dialog is modal and blocks the caller, so only a
    // timer running inside its event loop can answer it.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, file] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      // No print dialog is up yet; the timer keeps ticking and looks again.
      if (!dialog) return;
      timer->deleteLater();
      // The printer must be set before done(), which lets the blocked caller go on and print with
      // it.
      dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
      dialog->printer()->setOutputFileName(file);
      dialog->done(QDialog::Accepted);
    });
    timer->start(5);
  }
  DBNode* docsFolder() { return Child(Child(catalog, "CD 1"), "docs"); }

  browse::TIconCache icons;
  DBNode* catalog = nullptr;
};

}  // namespace

TEST_F(ReportGenFormTest, SourcesTitlesAndEnabling) {
  auto g = Generator(reports::rsSearch);  // no search results: the file list is reported
  EXPECT_EQ(g->Source(), reports::rsCatalog);
  EXPECT_FALSE(Find<QRadioButton>(g.get(), "SourceSearch")->isEnabled());
  EXPECT_FALSE(Find<QRadioButton>(g.get(), "SourceUser")->isEnabled());
  EXPECT_TRUE(Find<QRadioButton>(g.get(), "ReportCustomCheck")->isEnabled());
  EXPECT_EQ(Find<QLineEdit>(g.get(), "TitleEdit")->text(), "CD 1");
  EXPECT_FALSE(Find<QRadioButton>(g.get(), "SortItemsCheck")->isEnabled());  // the file list is as is

  auto* print = Find<QPushButton>(g.get(), "BtnPrint");
  auto* preview = Find<QPushButton>(g.get(), "BtnPreview");
  // Without a marked column there is nothing to report, so both buttons go off together.
  MarkAll(g.get(), false);
  EXPECT_FALSE(print->isEnabled());
  EXPECT_FALSE(preview->isEnabled());
  MarkAll(g.get(), true);
  EXPECT_TRUE(print->isEnabled());
  EXPECT_TRUE(preview->isEnabled());
  // The same button serves printing and exporting and changes its text. Preview is off for an
  // export even though all columns are marked.
  Find<QRadioButton>(g.get(), "ExportCheck")->setChecked(true);
  EXPECT_EQ(print->text(), "Export");
  EXPECT_FALSE(preview->isEnabled());
  auto* replace = Find<QCheckBox>(g.get(), "ReplaceDelimiterCheck");
  auto* delimiter = Find<QLineEdit>(g.get(), "DelimiterEdit");
  // The enabling is a chain: the separator decides whether replacing is offered, and the replace
  // box decides whether its text can be edited.
  Find<QComboBox>(g.get(), "AsciiSepCombo")->setCurrentIndex(reports::asSpaces);
  EXPECT_FALSE(replace->isEnabled());
  Find<QComboBox>(g.get(), "AsciiSepCombo")->setCurrentIndex(reports::asTab);
  EXPECT_TRUE(replace->isEnabled());
  replace->setChecked(false);
  EXPECT_FALSE(delimiter->isEnabled());
  EXPECT_EQ(delimiter->maxLength(), 5);

  g->SetSource(reports::rsCustom);
  EXPECT_EQ(Find<QLineEdit>(g.get(), "TitleEdit")->text(), "Custom Report");
  EXPECT_FALSE(Find<QRadioButton>(g.get(), "ReportListCheck")->isChecked());
  // The header boxes of both groups mirror each other.
  Find<QCheckBox>(g.get(), "CustomFolderHeader")->setChecked(true);
  g->CustomTree().SetFilesIncluded(g->CustomTree().roots()[0].get(), 0, true);  // a macro
  EXPECT_TRUE(Find<QCheckBox>(g.get(), "FolderHeaderCheck")->isChecked());
  Find<QCheckBox>(g.get(), "CatalogHeaderCheck")->setChecked(false);
  EXPECT_FALSE(Find<QCheckBox>(g.get(), "CustomCatalogHeader")->isChecked());
}

TEST_F(ReportGenFormTest, ColumnMarksAreKeptPerSourceAndStoredOnClose) {
  auto g = Generator();
  auto* list = Find<QListWidget>(g.get(), "ColumnsCheckList");
  ASSERT_GT(list->count(), 3);
  // The first column is unmarked and the third moves up to second place, so both a mark and an
  // order have to survive the switch of source.
  list->item(0)->setCheckState(Qt::Unchecked);
  list->setCurrentRow(2);
  Find<QPushButton>(g.get(), "UpBtn")->click();  // the third column moves up, keeping its mark
  const QString moved = list->item(1)->text();
  g->SetSource(reports::rsCustom);
  EXPECT_EQ(list->item(0)->text(), "File, Folder or Disk");
  g->SetSource(reports::rsCatalog);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(list->item(1)->text(), moved);
  // Rejecting the dialog stores the columns too; there is no need to accept it.
  g->reject();
  const reports::TReportGenValues stored = reports::LoadReportGenValues(store);
  // Columns are stored counted from one, with a minus for an unmarked one, so the first column can
  // carry a sign too: here -1 for the unmarked first, then 3 for the third column now in second
  // place.
  EXPECT_EQ(stored.columns[reports::rsCatalog][0], -1);
  EXPECT_EQ(stored.columns[reports::rsCatalog][1], 3);
}

TEST_F(ReportGenFormTest, ExportsTheFileListAndACustomReport) {
  auto g = Generator();
  Find<QRadioButton>(g.get(), "ExportCheck")->setChecked(true);
  const QString csv = home.filePath("list.csv");
  // The answer has to be in place before PrintOrExport, which asks for the path while it runs.
  ui.answerPath(csv);
  g->PrintOrExport();
  const QByteArray table = testsupport::readFile(csv);
  EXPECT_TRUE(table.startsWith("Filename,Ext,Size,")) << table.constData();
  // The description holds a line break, so it is quoted and the break stays inside the field.
  EXPECT_TRUE(table.contains("\"Read me\r\nfirst\""));  // the whole description

  g->SetSource(reports::rsCustom);
  Find<QCheckBox>(g.get(), "CustomFolderHeader")->setChecked(true);
  g->CustomTree().SetFilesIncluded(g->CustomTree().roots()[0].get(), 0, true);  // a macro
  const QString text = home.filePath("custom.txt");
  ui.answerPath(text);
  g->PrintOrExport();
  // The title as the file name, proposed in the catalogs' folder.
  const ui::FileDialogOptions asked = ui.callsOf("save").back().dialog;
  EXPECT_EQ(asked.fileName, "Custom Report.txt");
  EXPECT_EQ(asked.initialDir, home.path());
  const QByteArray report = testsupport::readFile(text);
  EXPECT_TRUE(report.contains("Folder: \\docs\n")) << report.constData();
  EXPECT_TRUE(report.contains("letter.txt"));
  EXPECT_TRUE(report.contains("E N D   O F   R E P O R T"));
  EXPECT_TRUE(ui.messages().empty());
  // The export read the chain as it reached it and let it go.
  ASSERT_NE(docsFolder(), nullptr);
  // The unary plus passes the check a plain integer value instead of a reference to the member.
  EXPECT_EQ(+AsFolder(docsFolder()->Data)->FilesInMemory, 0);
}

TEST_F(ReportGenFormTest, MainWindowCommandFollowsOpenCatalogs) {
  EXPECT_TRUE(form->Action("MenuReportGen")->isEnabled());
  session.CloseCatalog(catalog, false);
  form->RefreshCommands();
  EXPECT_FALSE(form->Action("MenuReportGen")->isEnabled());
}

TEST_F(ReportGenFormTest, PreviewOfACustomSelectionHoldsItsChainsUntilItCloses) {
  auto g = Generator();
  SelectWholeCatalog(*g, 0);
  Find<QPushButton>(g.get(), "BtnPreview")->click();
  reports::TPreviewForm* preview = g->PreviewForm();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->CurrentPage(), 1);
  ASSERT_GE(preview->PageCount(), 1);
  EXPECT_FALSE(preview->Page(1)->boundingRect().isEmpty());
  // The chain the gathering read stays while the preview shows it, and goes with it.
  ASSERT_NE(docsFolder(), nullptr);
  EXPECT_NE(+AsFolder(docsFolder()->Data)->FilesInMemory, 0);
  WaitForPages(*preview);
  // Finishing the pages does not release the chain; only closing the preview does.
  EXPECT_NE(+AsFolder(docsFolder()->Data)->FilesInMemory, 0);
  preview->findChild<QToolButton*>("BtnClose")->click();
  EXPECT_FALSE(preview->isVisible());
  EXPECT_EQ(+AsFolder(docsFolder()->Data)->FilesInMemory, 0);
  EXPECT_TRUE(ui.messages().empty());

  // A second preview gathers again.
  g->Preview();
  // This goes through the pointer from the first preview: closing hides the form, and the
  // generator shows the same one again.
  EXPECT_TRUE(preview->isVisible());
  EXPECT_NE(+AsFolder(docsFolder()->Data)->FilesInMemory, 0);
  // The preview pointer must not be used after this; the folder is reached through the catalog,
  // which is still open.
  g.reset();  // closing the generator closes its preview
  EXPECT_EQ(+AsFolder(docsFolder()->Data)->FilesInMemory, 0);
}

TEST_F(ReportGenFormTest, PreviewComesInFrontOfTheGeneratorEachTime) {
  auto g = Generator();
  g->show();
  // Activation arrives through events, so it is awaited for up to 20 turns and the result says
  // whether it came.
  const auto activate = [](QWidget* w) {
    w->activateWindow();
    for (int i = 0; i < 20 && QApplication::activeWindow() != w; ++i) QCoreApplication::processEvents();
    return QApplication::activeWindow() == w;
  };
  ASSERT_TRUE(activate(g.get()));
  // First shown, then asked again while it is still open behind the generator.
  for (int run = 0; run < 2; ++run) {
    // In the second run the preview is already visible, with the generator activated over it at
    // the end of the first.
    g->Preview();
    reports::TPreviewForm* preview = g->PreviewForm();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->parentWidget(), g.get());  // a window of the generator's, above it
    for (int i = 0; i < 20 && QApplication::activeWindow() != preview; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), preview) << run;
    WaitForPages(*preview);
    ASSERT_TRUE(activate(g.get()));
  }
}

TEST_F(ReportGenFormTest, ClosingTheCatalogStopsAnOpenPreviewFirst) {
  // So many files that generation is still going when Preview() returns; with a short list there
  // would be nothing to stop.
  DBNode* big = OpenBuilt("Archive", [](testsupport::CatalogBuilder& b) {
    DBNode* data = b.folder(b.disk("Big"), "data");
    for (int i = 0; i < 20000; ++i) b.file(data, "file" + QByteArray::number(i) + ".dat", i);
  });
  auto g = Generator();
  SelectWholeCatalog(*g, 1);
  g->Preview();
  reports::TPreviewForm* preview = g->PreviewForm();
  ASSERT_TRUE(preview->Generating());
  const int made = preview->PageCount();
  // The catalog's nodes go with it, so `big` is not used from here on and the preview must no
  // longer read them.
  session.CloseCatalog(big, false);
  EXPECT_FALSE(preview->isVisible());
  EXPECT_FALSE(preview->Generating());
  // A generation step still waiting in the event queue would run here and raise the page count.
  QCoreApplication::processEvents();
  EXPECT_EQ(preview->PageCount(), made);
  EXPECT_FALSE(preview->findChild<QToolButton*>("BtnPrint")->isEnabled());
}

TEST_F(ReportGenFormTest, PrintsToAPdfFileFromTheGeneratorAndFromThePreview) {
  ONDRAK_REQUIRE_PDFTOTEXT();
  // Returns nothing, as ASSERT_EQ requires; the page count is checked before the first page is
  // read.
  const auto expectReport = [](const QString& file) {
    const auto pages = pdfprobe::ReadPdf(file);
    ASSERT_EQ(pages.size(), 1u) << file.toStdString();
    const QString text = pages[0].Text();
    for (const char* word : {"Custom Report", "Folder: \\docs", "letter.txt", "readme.txt", "Page 1"})
      EXPECT_TRUE(text.contains(word)) << word << " in " << text.toStdString();
  };
  auto g = Generator();
  SelectWholeCatalog(*g, 0);
  Find<QRadioButton>(g.get(), "PrintCheck")->setChecked(true);
  AcceptPrintDialog(home.filePath("direct.pdf"));
  Find<QPushButton>(g.get(), "BtnPrint")->click();
  expectReport(home.filePath("direct.pdf"));

  g->Preview();
  reports::TPreviewForm* preview = g->PreviewForm();
  WaitForPages(*preview);
  AcceptPrintDialog(home.filePath("preview.pdf"));
  preview->findChild<QToolButton*>("BtnPrint")->click();
  expectReport(home.filePath("preview.pdf"));
  EXPECT_TRUE(preview->isVisible());  // printing leaves the preview as it was
  EXPECT_EQ(preview->CurrentPage(), 1);
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ReportGenFormTest, ReportSettingsKeepAPrinterThatIsNotInstalled) {
  reports::TReportSettings stored;
  stored.printer = "Gone Printer";
  reports::SaveReportSettings(store, stored);
  reports::forms::TRepSettingsForm settings(store);
  // Execute() blocks in its own event loop, so the check and the accept are queued to run inside
  // it.
  QTimer::singleShot(0, &settings, [&settings] {
    EXPECT_EQ(Find<QComboBox>(&settings, "PrinterCombo")->currentText(), "Gone Printer (not installed)");
    settings.accept();
  });
  ASSERT_TRUE(settings.Execute());
  // The "(not installed)" suffix belongs to the display only; the bare name is kept and stored.
  EXPECT_EQ(settings.Settings().printer, "Gone Printer");
  EXPECT_EQ(reports::LoadReportSettings(store).printer, "Gone Printer");
  // The generator names the printer reports really go to.
  auto g = Generator();
  EXPECT_FALSE(Find<QLabel>(g.get(), "PrinterData")->text().contains("Gone Printer"));
}

TEST_F(ReportGenFormTest, CustomReportIsRefusedWhileASearchRuns) {
  // The search unloads the chains it read, which a custom report would be reading.
  auto g = Generator();
  SelectWholeCatalog(*g, 0);
  // Only the flag is set, no search runs, so the refusal depends on the session's state alone.
  session.SetSearchRunning(true);
  g->Preview();
  EXPECT_EQ(g->PreviewForm(), nullptr);
  Find<QRadioButton>(g.get(), "ExportCheck")->setChecked(true);
  // A path is ready although none should be asked for: an export that went ahead would write this
  // file, and its absence shows the refusal.
  ui.answerPath(home.filePath("custom.txt"));
  g->PrintOrExport();
  session.SetSearchRunning(false);
  EXPECT_FALSE(QFile::exists(home.filePath("custom.txt")));
  // One message for the preview and one for the export.
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].caption, "Can't Make Report");
  // The lists in the windows keep their chains themselves: they are reported as ever.
  g->SetSource(reports::rsCatalog);
  session.SetSearchRunning(true);
  // Called directly, because the export choice made above still keeps the Preview button off.
  g->Preview();
  session.SetSearchRunning(false);
  ASSERT_NE(g->PreviewForm(), nullptr);
  EXPECT_TRUE(g->PreviewForm()->isVisible());
}
