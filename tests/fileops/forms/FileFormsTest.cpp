// The copy progress dialog and the built-in viewer, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "../FileOpsFixture.h"
#include "fileops/forms/TCopyToForm.h"
#include "fileops/forms/TOverwriteAskForm.h"
#include "fileops/forms/TViewerForm.h"
#include "settings/TSettings.h"

namespace {

class FileForms : public FileOpsFixture {
 protected:
  // Qt allows one application object per process, so the suite shares it, never deletes it and
  // uses one that is already there. QApplication keeps references to argc and argv, so these
  // variables are static and outlive this function.
  static void SetUpTestSuite() {
    if (qApp) return;
    static int argc = 1;
    static char name[] = "test_fileops_forms";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  // Runs anew for each test, since googletest builds a fresh fixture object every time. The base
  // has made tmp by then, so the config location lies in this test's own folder before any form is
  // built.
  FileForms() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp.path() + "/config"));
  }
};

TEST_F(FileForms, CopyDialogCopiesOnceShownAndEndsWithTheReport) {
  TFileEntryRec* a = file("a.txt", "alpha");
  TFileEntryRec* gone = file("gone.txt", "g");
  // The record stays in the copy list while its file is gone: this is the one skipped item that
  // the message below counts.
  QFile::remove(medium + "/gone.txt");
  fileops::TCopyOptions o;
  o.reportMissing = false;
  fileops::forms::TCopyToForm form(dest, o, fileops::PrepareCopyList({a, gone}, true));
  form.Run().locateMedium = [this](DBNode*) { return std::optional<QString>(medium); };
  bool checked = false;
  // Queued before exec(), which blocks until the dialog closes. The checks run inside its event
  // loop, and qWaitFor keeps events flowing there while the copy works.
  QTimer::singleShot(0, &form, [&] {
    QTest::qWaitFor([&] { return form.Finished(); }, 10000);  // the copy runs apart
    checked = true;
    EXPECT_TRUE(form.Finished());
    EXPECT_EQ(form.Button->text(), "&OK");
    EXPECT_EQ(form.MessageLabel->text(), "Warning: 1 file or folder was skipped.");
    // Only a.txt counts, with the 5 bytes of "alpha"; the skipped file adds nothing.
    EXPECT_EQ(form.TotalsLabel->text(), "1 file (5 B)");
    EXPECT_EQ(form.StatusLabel->text(), "Finished.");
    // Done is a full bar, whatever the catalogued sizes said.
    EXPECT_EQ(form.ProgressBar->value(), form.ProgressBar->maximum());
    form.Button->click();
  });
  form.exec();
  // A dialog that closed early would skip the queued checks silently; this shows that they ran.
  EXPECT_TRUE(checked);
  EXPECT_EQ(text(dest + "/a.txt"), "alpha");
}

TEST_F(FileForms, ViewerShowsABoundedPartOfAHugeFileAsTextOrHex) {
  const QString path = medium + "/huge.txt";
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // In the DOS character set byte C4 is a horizontal line, which the viewer shows as "-" once
    // DosCharsItem is checked.
    f.write("Hello \xC4\xC4 world\n");
    // A huge log: lines of text well past what the viewer loads, then sparse space.
    f.write(QByteArray("a line of the log file\n").repeated(150000));
    // The lines above make 150000 * 23 = 3,450,000 bytes, more than the 2 MB shown as text. The
    // cast comes before the shift because 2 << 30 = 2147483648 does not fit a 32-bit int.
    ASSERT_TRUE(f.resize(qint64(2) << 30));
  }
  fileops::forms::TViewerForm viewer(path);
  EXPECT_TRUE(viewer.windowTitle().endsWith(path));
  // What the file stands for (an archive member) names the window, not its temporary copy.
  EXPECT_EQ(fileops::forms::TViewerForm(path, nullptr, "Disk/pack.zip: Doc/a.txt").windowTitle(),
            "ASCII Viewer - Disk/pack.zip: Doc/a.txt");
  EXPECT_TRUE(viewer.NoteLabel->text().startsWith("Only the first 2 MB of 2 GB"));
  EXPECT_TRUE(viewer.Text->toPlainText().startsWith("Hello "));
  // QTextDocument counts a closing paragraph separator beyond the text itself, hence the + 1.
  EXPECT_LE(viewer.Text->document()->characterCount(), fileops::kViewLimit + 1);
  viewer.DosCharsItem->setChecked(true);
  EXPECT_TRUE(viewer.Text->toPlainText().startsWith("Hello -- world"));
  viewer.HexItem->setChecked(true);
  EXPECT_TRUE(viewer.Text->toPlainText().startsWith("00000000  48 65 6C 6C 6F"));
  EXPECT_TRUE(viewer.NoteLabel->text().startsWith("Only the first 1 MB of 2 GB"));
  EXPECT_EQ(viewer.Text->lineWrapMode(), QPlainTextEdit::NoWrap);
  viewer.WordWrapItem->setChecked(true);
  EXPECT_EQ(viewer.Text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_TRUE(viewer.Text->isReadOnly());
}

TEST_F(FileForms, OverwriteQuestionGivesEachAnswerAndKeepsItWhenAsked) {
  file("a.txt", "new");
  testsupport::writeFile(dest + "/a.txt", "old");
  // "same" is the state of the check box before the click, "kept" what the reply must say about
  // it: ticked with Cancel, it still comes back false.
  const struct {
    const char* button;
    bool same;
    fileops::TOverwriteAnswer answer;
    bool kept;
  } cases[] = {
      {"yes", false, fileops::TOverwriteAnswer::Yes, false},
      {"no", true, fileops::TOverwriteAnswer::No, true},
      {"cancel", true, fileops::TOverwriteAnswer::Cancel, false},  // nothing to keep
  };
  for (const auto& c : cases) {
    fileops::forms::TOverwriteAskForm form(dest + "/a.txt", medium + "/a.txt", fileops::ItemDetails(medium + "/a.txt"));
    EXPECT_EQ(form.windowTitle(), "Replace Item?");
    QTimer::singleShot(0, &form, [&] {
      form.SameAnswerCheck->setChecked(c.same);
      QPushButton* b = QString(c.button) == "yes" ? form.YesBtn
                       : QString(c.button) == "no" ? form.NoBtn
                                                   : form.CancelBtn;
      b->click();
    });
    const fileops::TOverwriteReply reply = form.Ask();
    EXPECT_EQ(reply.answer, c.answer) << c.button;
    EXPECT_EQ(reply.sameNextTime, c.kept) << c.button;
  }
}

TEST_F(FileForms, OverwriteQuestionAnswersItsAccessKeysWithoutAlt) {
  // The keys go to the form without a modifier. In the last row D has to come before N: it ticks
  // the check box, and N then gives the answer.
  const struct {
    std::vector<Qt::Key> keys;
    fileops::TOverwriteAnswer answer;
    bool same;
  } cases[] = {
      {{Qt::Key_Y}, fileops::TOverwriteAnswer::Yes, false},
      {{Qt::Key_N}, fileops::TOverwriteAnswer::No, false},
      {{Qt::Key_C}, fileops::TOverwriteAnswer::Cancel, false},
      {{Qt::Key_D, Qt::Key_N}, fileops::TOverwriteAnswer::No, true},
  };
  for (const auto& c : cases) {
    fileops::forms::TOverwriteAskForm form(dest + "/a.txt", medium + "/a.txt", fileops::ItemDetails(medium + "/a.txt"));
    QTimer::singleShot(0, &form, [&] {
      for (Qt::Key k : c.keys) QTest::keyClick(&form, k);
    });
    const fileops::TOverwriteReply reply = form.Ask();
    EXPECT_EQ(reply.answer, c.answer) << int(c.keys.back());
    EXPECT_EQ(reply.sameNextTime, c.same) << int(c.keys.back());
  }
}

}  // namespace
