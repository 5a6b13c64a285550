// Every window has its page in the manual, and F1 there opens it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "lists/forms/TColumnsForm.h"
#include "mainwindow/TAboutForm.h"
#include "mainwindow/TIconCache.h"
#include "mainwindow/WindowHelpKey.h"
#include "support/TestSupport.h"

namespace {

// Ties the program's windows to the pages of its manual. One test reads the class declarations out
// of the source headers and requires a manual page for each window found, then follows the
// registered pages into the built-in manual and looks for their files and anchors. The other
// presses F1 in real dialogs and records the file URLs that would otherwise go to a browser.
class TUrlRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  // Called by its name through QDesktopServices, so it has to remain a slot of a class with
  // Q_OBJECT.
  void Open(const QUrl& url) { opened << url; }
};

// The resources must be registered before a ":/manual/" path can be opened. A missing file gives
// an empty array, which callers take as not found.
QByteArray ManualFile(const QString& name) {
  browse::TIconCache::EnsureResources();
  QFile f(":/manual/" + name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Headers are scanned as text when the test runs, so a newly declared dialog without a page fails
// here without being added to any list.
TEST(WindowHelpKey, EveryWindowOfTheSourcesHasAPageAndEveryPageItsAnchor) {
  // The windows and dialogs of the sources, by their class declarations.
  const QRegularExpression declaration(QStringLiteral("class (T\\w+) : public Q(Dialog|MainWindow|Widget)\\b"));
  // The main window's F1 is its Help Index; the splash and the wait window are gone before
  // a key could be pressed; the toolbar dock is a part of other windows.
  const QStringList noPage = {"TMainForm", "TSplashForm", "TWaitForm", "TToolbarDock"};
  QStringList windows;
  QDirIterator it(QStringLiteral(ONDRAK_SOURCE_DIR "/src"), {"*.h"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (!path.contains("/forms/") && !path.contains("/mainwindow/") && !path.contains("/app/")) continue;
    for (const QRegularExpressionMatch& m : declaration.globalMatch(QString::fromUtf8(testsupport::readFile(path))))
      windows << m.captured(1);
  }
  // Guards against an empty scan: with no windows found, the loop below would pass without
  // checking anything.
  ASSERT_GT(windows.size(), 20);
  for (const QString& w : windows)
    if (!noPage.contains(w)) EXPECT_FALSE(browse::ManualPageOf(w).isEmpty()) << w.toStdString() << " has no manual page";

  for (const QString& w : browse::WindowsWithManualPages()) {
    const QString page = browse::ManualPageOf(w);
    // A page is a file name with an optional "#anchor". For "columns.html" the second part is
    // empty and only the file is checked.
    const QString file = page.section(u'#', 0, 0);
    const QString anchor = page.section(u'#', 1);
    const QByteArray html = ManualFile(file);
    ASSERT_FALSE(html.isEmpty()) << file.toStdString() << " (of " << w.toStdString() << ") is not in the manual";
    if (!anchor.isEmpty()) EXPECT_TRUE(html.contains(("id=\"" + anchor + "\"").toUtf8())) << page.toStdString();
    if (file != "index.html")
      EXPECT_TRUE(ManualFile("index.html").contains(file.toUtf8())) << file.toStdString() << " is not in the contents";
  }
}

TEST(WindowHelpKey, F1InADialogOpensItsPageAndLeavesOtherKeysAlone) {
  // QApplication keeps references to argc and argv for as long as it lives, so they are static. It
  // is created only if no other test has done so.
  static int argc = 1;
  static char name[] = "test_gui";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
  QTemporaryDir cache;
  qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
  TUrlRecorder recorder;
  // From here on file URLs go to the recorder, a local object, so the handler is removed again
  // before the test ends.
  QDesktopServices::setUrlHandler("file", &recorder, "Open");
  browse::InstallWindowHelpKey();

  lists::forms::TColumnsForm columns;
  columns.show();
  QTest::keyClick(&columns, Qt::Key_F2);
  EXPECT_TRUE(recorder.opened.isEmpty());
  // A real key press reaches the focused widget first, so F1 is sent there and has to work from
  // inside the dialog's controls.
  QTest::keyClick(columns.focusWidget() ? columns.focusWidget() : &columns, Qt::Key_F1);
  ASSERT_EQ(recorder.opened.size(), 1);
  EXPECT_TRUE(recorder.opened[0].path().endsWith("/columns.html")) << recorder.opened[0].toString().toStdString();
  EXPECT_TRUE(QFile::exists(recorder.opened[0].toLocalFile()));

  // The about box belongs to the contents page, which shows that the page depends on the window in
  // which F1 was pressed.
  browse::TAboutForm about;
  about.show();
  QTest::keyClick(&about, Qt::Key_F1);
  ASSERT_EQ(recorder.opened.size(), 2);
  EXPECT_TRUE(recorder.opened[1].path().endsWith("/index.html"));

  QDesktopServices::unsetUrlHandler("file");
  qunsetenv("XDG_CACHE_HOME");
}

}  // namespace

#include "WindowHelpKeyTest.moc"
