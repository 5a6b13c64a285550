// The copy progress dialog and the built-in viewer, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "../FileOpsFixture.h"
#include "fileops/forms/TCopyToForm.h"
#include "fileops/forms/TViewerForm.h"
#include "settings/TSettings.h"

namespace {

class FileForms : public FileOpsFixture {
 protected:
  static void SetUpTestSuite() {
    if (qApp) return;
    static int argc = 1;
    static char name[] = "test_fileops_forms";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  FileForms() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp.path() + "/config"));
  }
};

TEST_F(FileForms, CopyDialogCopiesOnceShownAndEndsWithTheReport) {
  TFileEntryRec* a = file("a.txt", "alpha");
  TFileEntryRec* gone = file("gone.txt", "g");
  QFile::remove(medium + "/gone.txt");
  fileops::TCopyOptions o;
  o.reportMissing = false;
  fileops::forms::TCopyToForm form(dest, o, fileops::PrepareCopyList({a, gone}, true));
  form.Run().locateMedium = [this](DBNode*) { return std::optional<QString>(medium); };
  bool checked = false;
  QTimer::singleShot(0, &form, [&] {
    if (!form.Finished()) QTest::qWait(50);
    checked = true;
    EXPECT_TRUE(form.Finished());
    EXPECT_EQ(form.Button->text(), "&OK");
    EXPECT_EQ(form.MessageLabel->text(), "Warning: 1 file or folder was skipped.");
    EXPECT_EQ(form.TotalsLabel->text(), "1 file (5 B)");
    EXPECT_EQ(form.StatusLabel->text(), "Finished.");
    form.Button->click();
  });
  form.exec();
  EXPECT_TRUE(checked);
  EXPECT_EQ(text(dest + "/a.txt"), "alpha");
}

TEST_F(FileForms, ViewerShowsABoundedPartOfAHugeFileAsTextOrHex) {
  const QString path = medium + "/huge.txt";
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Hello \xC4\xC4 world\n");
    ASSERT_TRUE(f.resize(qint64(2) << 30));
  }
  fileops::forms::TViewerForm viewer(path);
  EXPECT_TRUE(viewer.windowTitle().endsWith(path));
  EXPECT_TRUE(viewer.NoteLabel->text().startsWith("Only the first 16 MB of 2 GB"));
  EXPECT_TRUE(viewer.Text->toPlainText().startsWith("Hello "));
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

}  // namespace
