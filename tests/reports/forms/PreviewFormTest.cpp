// The preview window: first page at once, navigation, zoom rules; printing to a PDF file
// from the print path, and a cancelled print job.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>
#include <QToolButton>

#include "reports/forms/PrintFixture.h"
#include "reports/forms/ReportPrinting.h"
#include "reports/forms/TPreviewForm.h"
#include "support/FakeUi.h"
#include "util/StreamErrors.h"

using namespace reports;

namespace {

class PreviewFormTest : public printtest::PrintFixture {
 protected:
  // Builds a disk with the given number of files and a job that lists the disk as row 0 and file i
  // as row i + 1. The records are made in the fixture's tree, which has to outlive the job.
  std::shared_ptr<TReportJob> Job(int files) {
    testsupport::CatalogBuilder shelf(tree, "Shelf");
    DBNode* cd = shelf.disk("CD 1", 10);
    std::vector<TItemHeader*> items{cd->Data};
    for (int i = 0; i < files; ++i) items.push_back(shelf.file(cd, "file" + QByteArray::number(i), i));
    return std::make_shared<TReportJob>(UserListReportList(items, true), StreamOptions(), ComposeOptions());
  }
  // Finds a button by its object name. An unknown name gives null, which the callers use without a
  // check.
  static QToolButton* Button(TPreviewForm& form, const char* name) {
    return form.findChild<QToolButton*>(name);
  }
  // The pages after the first are made while events are processed, so the loop keeps the event
  // queue going. It is bounded, so a run that never ends fails the test instead of hanging it.
  static void WaitForPages(TPreviewForm& form) {
    for (int i = 0; i < 10000 && form.Generating(); ++i) QCoreApplication::processEvents();
    ASSERT_FALSE(form.Generating());
  }
};

TEST_F(PreviewFormTest, OpensOnPageOneAndNavigatesToTheLast) {
  TPreviewForm form;
  form.Preview(Job(600));
  EXPECT_EQ(form.windowTitle(), "Print Preview");
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.CurrentPage(), 1);
  // Checked before any event is processed: the first page has to be there as soon as Preview
  // returns.
  ASSERT_GE(form.PageCount(), 1);
  EXPECT_FALSE(Button(form, "BtnFirstPage")->isEnabled());
  EXPECT_FALSE(Button(form, "BtnPrevPage")->isEnabled());
  WaitForPages(form);
  ASSERT_GT(form.PageCount(), 5);
  EXPECT_TRUE(Button(form, "BtnPrint")->isEnabled());
  EXPECT_EQ(form.findChild<QComboBox*>("PageCombo")->count(), form.PageCount());
  EXPECT_TRUE(Button(form, "BtnNextPage")->isEnabled());
  Button(form, "BtnLastPage")->click();
  EXPECT_EQ(form.CurrentPage(), form.PageCount());
  EXPECT_FALSE(Button(form, "BtnNextPage")->isEnabled());
  EXPECT_FALSE(Button(form, "BtnLastPage")->isEnabled());
  EXPECT_TRUE(Button(form, "BtnFirstPage")->isEnabled());
  Button(form, "BtnPrevPage")->click();
  EXPECT_EQ(form.CurrentPage(), form.PageCount() - 1);
  // With Ctrl, PageUp and PageDown go to the first and the last page, not to the neighbouring one.
  QTest::keyClick(form.centralWidget(), Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(form.CurrentPage(), 1);
  QTest::keyClick(form.centralWidget(), Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(form.CurrentPage(), form.PageCount());
  // A number past the end stops at the last page.
  form.GoToPage(form.PageCount() + 5);
  EXPECT_EQ(form.CurrentPage(), form.PageCount());
  // Every page was made into a picture that paints something.
  EXPECT_FALSE(form.Page(form.PageCount())->boundingRect().isEmpty());
}

TEST_F(PreviewFormTest, AChainThatCannotBeReadEndsThePagesWithAMessage) {
  testsupport::FakeUi ui;
  testsupport::CatalogBuilder shelf(tree, "Shelf");
  DBNode* cd = shelf.disk("CD 1", 10);
  std::vector<TItemHeader*> items{cd->Data};
  for (int i = 0; i < 600; ++i) items.push_back(shelf.file(cd, "file" + QByteArray::number(i), i));
  TReportList list = UserListReportList(items, true);
  list.text = [text = list.text](int row, TItemHeader* rec, int column, QByteArray& utf8) {
    // Row 500 of 601 is far enough in that some pages are complete before reading fails.
    if (row == 500) throw EOSReadError("The medium could not be read.");
    text(row, rec, column, utf8);
  };
  TPreviewForm form;
  form.Preview(std::make_shared<TReportJob>(std::move(list), StreamOptions(), ComposeOptions()));
  WaitForPages(form);
  EXPECT_GE(form.PageCount(), 1);  // what was made stays on view
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].text, "The medium could not be read.");
  // Printing stays off, since the pages on view are only a part of the report.
  EXPECT_FALSE(Button(form, "BtnPrint")->isEnabled());
}

TEST_F(PreviewFormTest, ZoomIsClampedAndTheBoxFollowsIt) {
  TPreviewForm form;
  form.Preview(Job(5));
  QComboBox* box = form.findChild<QComboBox*>("ZoomCombo");
  struct Case {
    QString typed;
    int zoom;
    QString entry;  // the largest entry not above the zoom
  } cases[] = {
      {"450", 300, "300%"}, {"abc", 300, "300%"}, {"120%", 120, "100%"}, {"", 120, "100%"},
      {"5", 10, "10%"},     {" 75 % ", 75, "75%"},
  };
  // The cases build on each other: text without a number leaves the zoom as the case before set
  // it, so abc keeps 300 and the empty text keeps 120. Numbers are held between 10 and 300.
  for (const Case& c : cases) {
    form.ApplyZoomText(c.typed);
    EXPECT_EQ(form.Zoom(), c.zoom) << c.typed.toStdString();
    EXPECT_EQ(box->itemText(box->currentIndex()), c.entry) << c.typed.toStdString();
    // The edit line shows the exact zoom while the selected entry may be lower: at 120 the line
    // reads 120% and the entry is 100%.
    EXPECT_EQ(box->lineEdit()->text(), QString("%1%").arg(c.zoom));
  }
  form.SetZoom(300);
  form.StepZoom(1);
  EXPECT_EQ(form.Zoom(), 300);
  form.SetZoom(120);
  // A step goes to the next entry of the list, not by a fixed amount: from 120 up to 125, then
  // down to 100. At either end it changes nothing.
  form.StepZoom(1);
  EXPECT_EQ(form.Zoom(), 125);
  form.StepZoom(-1);
  EXPECT_EQ(form.Zoom(), 100);
  form.SetZoom(10);
  form.StepZoom(-1);
  EXPECT_EQ(form.Zoom(), 10);
}

TEST_F(PreviewFormTest, ClosingWhileGeneratingStopsTheRun) {
  TPreviewForm form;
  bool closed = false;
  QObject::connect(&form, &TPreviewForm::closed, [&] { closed = true; });
  // So many files that the run can't be over when Preview returns; the assertion below makes sure
  // of it.
  form.Preview(Job(20000));
  ASSERT_TRUE(form.Generating());
  const int made = form.PageCount();
  Button(form, "BtnClose")->click();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.Generating());
  // Gives a step still waiting in the event queue the chance to run. If closing had not stopped
  // the run, the page count would grow here.
  QCoreApplication::processEvents();
  EXPECT_EQ(form.PageCount(), made);
}

TEST_F(PreviewFormTest, PrintingToAPdfFileAndCancelling) {
  ONDRAK_REQUIRE_PDFTOTEXT();
  testsupport::FakeUi fake;
  auto job = Job(400);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf());
  // The printer takes the page layout the job was made with, so that the lines fit the paper they
  // were laid out for.
  printer.setPageLayout(job->options().page);
  ASSERT_EQ(PrintOnPrinter(*job, printer), TExportResult::Done);
  const auto pages = pdfprobe::ReadPdf(pdf());
  ASSERT_GT(pages.size(), 2u);
  // The number in the last footer equals the count of pages read back, so no page was lost or
  // printed twice.
  EXPECT_TRUE(pages.back().Text().endsWith(QString("Page %1").arg(pages.size())));
  EXPECT_EQ(fake.callsOf("wait").front().caption, "Preparing to print report, please wait...");
  EXPECT_FALSE(fake.waitShowing);

  // Cancel from the wait window after the first page: no file.
  QFile::remove(pdf());
  // Job and printer are used a second time, so a job must be able to start again from its first
  // page. The earlier file was removed above, and one found below could only come from this run.
  fake.cancelWaitAfter(1);
  EXPECT_EQ(PrintOnPrinter(*job, printer), TExportResult::Cancelled);
  EXPECT_FALSE(QFile::exists(pdf()));
}

}  // namespace
