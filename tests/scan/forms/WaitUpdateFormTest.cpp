// The scan progress window: its Cancel question, the shared place of the bar and the
// found line, and paths shortened from the left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "scan/forms/TWaitUpdateForm.h"
#include "support/FakeUi.h"

using namespace scan::forms;

namespace {

class WaitUpdateForm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Qt allows one QApplication in a process, so one that exists already is used.
    if (qApp) return;
    // QApplication refers to argc and argv for as long as it lives, so they are static and outlast
    // this function.
    static int argc = 1;
    static char name[] = "test_scan_forms";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  testsupport::FakeUi fakeUi;
};

TEST_F(WaitUpdateForm, CancelAsksFirst) {
  TWaitUpdateForm form;
  form.Start();
  // The scan runs apart: the program's other windows stay usable.
  EXPECT_EQ(form.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_EQ(form.windowModality(), Qt::NonModal);
  fakeUi.answer(ui::mbNo);
  form.CancelBtn->click();
  EXPECT_FALSE(form.CancelRequested());
  fakeUi.answer(ui::mbYes);
  form.CancelBtn->click();
  EXPECT_TRUE(form.CancelRequested());
  const auto messages = fakeUi.messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].caption, "Abort Disk Scan");
  EXPECT_EQ(messages[0].text, "Do you really want to abort disk scan?");
  EXPECT_EQ(messages[0].buttons, ui::mbYes | ui::mbNo);
  form.Finish();
  EXPECT_FALSE(form.isVisible());
}

TEST_F(WaitUpdateForm, BarAndFoundLineShareTheirPlace) {
  TWaitUpdateForm form;
  form.Start();
  EXPECT_FALSE(form.Progress->isVisible());  // hidden until the walk starts
  form.SetFoundLine("( Descriptions found so far: 12 )");
  EXPECT_TRUE(form.FoundLabel->isVisible());
  form.ShowBar(true);
  form.SetProgress(140, 0, 0);
  EXPECT_TRUE(form.Progress->isVisible());
  // The found line was visible a moment ago; showing the bar takes its place.
  EXPECT_FALSE(form.FoundLabel->isVisible());
  // A value of 140 is held at the end of the bar.
  EXPECT_EQ(form.Progress->value(), 100);
  // The bar spans the window as the path line above it does.
  QApplication::processEvents();
  // The widths are compared after the events were processed, when the layout has settled.
  EXPECT_EQ(form.Progress->width(), form.PathLabel->width());
  form.SetTopLine("Scanning disk, please wait...");
  EXPECT_EQ(form.TopLabel->text(), "Scanning disk, please wait...");
  EXPECT_TRUE(form.TopLabel->font().bold());
}

TEST_F(WaitUpdateForm, PathsAreShortenedFromTheLeft) {
  const QFontMetrics metrics(QApplication::font());
  const QString path = "/media/ann/PHOTOS/1999/Summer holidays/Day one/";
  EXPECT_EQ(ShortenPathFromLeft(path, metrics, 10000), path);
  const QString tail = ".../Summer holidays/Day one/";
  // The space is exactly as wide as the expected text, so one more folder would not fit. Folders
  // are dropped whole, and "..." stands for them.
  EXPECT_EQ(ShortenPathFromLeft(path, metrics, metrics.horizontalAdvance(tail)), tail);
  // Without a folder to drop the name comes back whole, even for a width of 1.
  EXPECT_EQ(ShortenPathFromLeft("nofolders", metrics, 1), "nofolders");
}

}  // namespace
