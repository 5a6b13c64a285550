// The process around the window: one instance per user with the hand-over of a second
// start's arguments, and the registration of the catalog file type.
#include <sys/stat.h>

#include <QDir>
#include <QProcess>
#include <QSignalSpy>

#include "GuiFixture.h"
#include "app/FileTypeRegistration.h"
#include "app/SingleInstance.h"
#include "mainwindow/HelpManual.h"
#include "support/TestSupport.h"

namespace guitest {
namespace {

// Exercises what surrounds the window: which process becomes the single instance, how a later
// start's arguments reach it, and which files describe the catalog type to the desktop. Two tests
// run the built program as child processes, steering it through environment variables that point
// into temporary folders. Others use the fixture's form, session and tree, or call the hand-over,
// registration and manual functions directly. The child process tests share the socket path with
// the program, so the runtime folder must be the same on both sides.
class Startup : public MainWindowFixture {
 protected:
  // Resolved from the folder of the test binary, so the result does not depend on where the tests
  // are started. The tests that use it skip themselves when no executable is there.
  QString ProgramPath() const {
    return QDir(QCoreApplication::applicationDirPath()).filePath("../src/ondrak");
  }
};

// The test process itself plays the first instance: it listens on ondrak.instance in the temporary
// runtime folder, and the child finds that socket because its XDG_RUNTIME_DIR names the same
// folder.
TEST_F(Startup, ASecondStartHandsItsArgumentsToTheFirstInOrder) {
  if (!QFileInfo(ProgramPath()).isExecutable()) GTEST_SKIP() << "ondrak is not built";
  // The XDG rules require a runtime folder that only its owner can enter, hence the mode 0700 set
  // on it.
  QTemporaryDir runtime;
  ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
  app::TSingleInstance first(runtime.path() + "/ondrak.instance");
  ASSERT_TRUE(first.Listen());
  QSignalSpy received(&first, &app::TSingleInstance::Received);
  // Runs one second start to its end. QProcess changes its state as events are handled, and
  // `first` answers from this same process, so the wait has to keep events running.
  auto start = [&](const QStringList& args) {
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    // Relative arguments are resolved against the second start's folder: "one.ctf" arrives as the
    // runtime path plus "/one.ctf", while "/elsewhere/two.ctf" arrives unchanged.
    second.setWorkingDirectory(runtime.path());
    second.start(ProgramPath(), args);
    EXPECT_TRUE(WaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
  };
  start({"one.ctf", "/elsewhere/two.ctf"});
  ASSERT_TRUE(WaitFor([&] { return received.count() == 1; }));
  EXPECT_EQ(received[0][0].toStringList(),
            (QStringList{runtime.path() + "/one.ctf", "/elsewhere/two.ctf"}));
  // Without arguments the first instance is only brought to the front.
  start({});
  ASSERT_TRUE(WaitFor([&] { return received.count() == 2; }));
  EXPECT_TRUE(received[1][0].toStringList().isEmpty());
}

// The outcome depends on timing, so the race is run six times. Fresh folders in each round keep a
// socket or settings of the round before from deciding it.
TEST_F(Startup, OfStartsAtTheSameMomentExactlyOneStaysUp) {
  if (!QFileInfo(ProgramPath()).isExecutable()) GTEST_SKIP() << "ondrak is not built";
  constexpr int kStarts = 3;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    QTemporaryDir runtime, home;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int n = 0; n < kStarts; ++n) {
      starts.push_back(std::make_unique<QProcess>());
      starts.back()->setProcessEnvironment(env);
      starts.back()->start(ProgramPath(), {});
    }
    auto running = [&] {
      return std::count_if(starts.begin(), starts.end(),
                           [](const auto& p) { return p->state() != QProcess::NotRunning; });
    };
    // The wait also ends if all three have gone, so the exact count is checked separately after
    // the pause.
    EXPECT_TRUE(WaitFor([&] { return running() <= 1; }, 30000));
    QTest::qWait(1500);  // a second instance would be up by now
    EXPECT_EQ(running(), 1);
    // The losers must have exited with 0, since handing over is a normal end. The survivor is
    // killed and waited for, so that no QProcess is destroyed while its program still runs.
    for (const auto& p : starts) {
      if (p->state() == QProcess::NotRunning) {
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
        continue;
      }
      p->kill();
      p->waitForFinished();
    }
  }
}

// The catalog is built and closed first, which leaves Handed.ctf on disk and the tree empty;
// whatever is in the tree afterwards came from HandOver.
TEST_F(Startup, HandedOverCatalogsOpenInTheWindow) {
  OpenBuilt("Handed", [](testsupport::CatalogBuilder& b) { b.disk("D"); });
  session.CloseCatalog(tree.roots().back(), false);
  form->HandOver({home.filePath("Handed.ctf")});
  ASSERT_EQ(tree.roots().size(), 1u);
  EXPECT_EQ(form->SelectedNode(), tree.roots().front());
  // While a search runs the files wait, then open once it has ended.
  session.CloseCatalog(tree.roots().back(), false);
  session.SetSearchRunning(true);
  form->HandOver({home.filePath("Handed.ctf")});
  EXPECT_TRUE(tree.roots().empty());
  session.SetSearchRunning(false);
  form->RunIdle();
  EXPECT_EQ(tree.roots().size(), 1u);
}

// The window may go while shown, its list full and not yet laid out. Destroyed in the
// wrong order it read its freed icon cache; a memory checker (valgrind) shows that here.
TEST_F(Startup, AWindowDestroyedWhileShownWithAFullListGoesQuietly) {
  DBNode* cat = OpenBuilt("Full", [](testsupport::CatalogBuilder& b) {
    DBNode* d = b.disk("D");
    for (int i = 0; i < 2000; ++i) b.file(d, "file" + QByteArray::number(i) + ".txt", i);
  });
  // Each round fills the list with the catalog's single disk and then with the disk's 2000 files.
  // No events are handled in between, so the layout work is still pending when the form goes.
  for (int round = 0; round < 2; ++round) {
    form->FillList(cat);
    form->FillList(cat->children().front());
  }
  ASSERT_EQ(form->ListModel().rowCount(), 2000);
  form.reset();  // no close() first, and its list not yet laid out
  EXPECT_FALSE(form);
}

TEST(HandOver, MessagesAreCheckedAndCapped) {
  // A space, a line feed and a non-ASCII letter: none of them may act as a separator or get lost
  // in the encoding.
  const QStringList args{"/a b/c.ctf", QString::fromUtf8("/ü/\n.ctf")};
  const QByteArray message = app::EncodeHandOver(args);
  EXPECT_EQ(app::DecodeHandOver(message), args);
  // Three rejections: a message one byte short, one whose first seven bytes are overwritten at
  // unchanged length, and one whose single argument has as many characters as the whole message
  // may have bytes.
  EXPECT_FALSE(app::DecodeHandOver(message.left(message.size() - 1)));
  EXPECT_FALSE(app::DecodeHandOver("GARBAGE" + message.mid(7)));
  EXPECT_FALSE(app::DecodeHandOver(app::EncodeHandOver({QString(app::kMaxHandOverBytes, u'x')})));
}

// With nobody listening the hand-over reports false. Listen must then succeed although a file
// occupies the path, where binding a Unix socket would otherwise fail.
TEST(HandOver, NoFirstInstanceMeansThisOneRuns) {
  QTemporaryDir runtime;
  app::TSingleInstance alone(runtime.path() + "/ondrak.instance");
  EXPECT_FALSE(alone.HandOverToRunning({"x.ctf"}, 500));
  // A socket file left behind by an instance that died is taken over.
  testsupport::writeFile(runtime.path() + "/ondrak.instance", "");
  EXPECT_TRUE(alone.Listen());
}

TEST(FileType, DesktopEntryAndMimePackageUnderTheDataFolder) {
  QTemporaryDir data;
  // Each special character of this path needs its own treatment in the Exec line: the quote and
  // the dollar sign each get two backslashes in the file, one from quoting and one from string
  // escaping, and the percent sign is doubled. The space only needs the surrounding quotes.
  const QString exe = "/opt/My Apps/on\"drak$%";
  EXPECT_TRUE(app::RegisterCatalogFileType(exe, data.path()));
  const QByteArray entry = testsupport::readFile(data.filePath("applications/ondrak.desktop"));
  EXPECT_TRUE(entry.contains("\nExec=\"/opt/My Apps/on\\\\\"drak\\\\$%%\" %F\n")) << entry.data();
  EXPECT_TRUE(entry.contains("\nMimeType=application/x-ondrak-catalog;\n"));
  const QByteArray package =
      testsupport::readFile(data.filePath("mime/packages/ondrak-catalog.xml"));
  EXPECT_TRUE(package.contains("<glob pattern=\"*.ctf\"/>"));
  EXPECT_FALSE(
      testsupport::readFile(data.filePath("icons/hicolor/scalable/apps/ondrak.svg")).isEmpty());
  // An unwritable data folder is no obstacle to starting.
  EXPECT_FALSE(app::RegisterCatalogFileType(exe, "/proc/no-such-folder"));
}

// Quoting and string escaping multiply: the one backslash in the path comes out as four, and the
// backtick gets two in front. %F stays outside the quotes, as a field code must.
TEST(FileType, ExecQuotingFollowsTheDesktopEntryRules) {
  EXPECT_EQ(app::DesktopExecLine("/usr/bin/ondrak"), "\"/usr/bin/ondrak\" %F");
  EXPECT_EQ(app::DesktopExecLine("/a\\b`c"), "\"/a\\\\\\\\b\\\\`c\" %F");
}

TEST(Manual, EveryToolbarHelpContextHasItsPlace) {
  QTemporaryDir cache;
  // The manual's local copy goes below the cache folder, so pointing that at a temporary folder
  // keeps this call out of the user's own cache.
  qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
  const QUrl url = browse::ManualUrl(5010);
  qunsetenv("XDG_CACHE_HOME");
  ASSERT_TRUE(url.isLocalFile());
  EXPECT_TRUE(url.toLocalFile().startsWith(cache.path()));
  EXPECT_EQ(url.fragment(), "context-5010");
  const QByteArray page = testsupport::readFile(url.toLocalFile());
  for (int context : {5000, 5001, 5002, 5006, 5010, 5012, 5013, 5014, 5015, 5016, 5017,
                      5018, 5019, 5020, 5021, 5022, 5023, 5024, 5028, 5029, 5037, 5051})
    EXPECT_TRUE(page.contains("id=\"context-" + QByteArray::number(context) + "\"")) << context;
  EXPECT_FALSE(browse::ManualUrl(1).hasFragment());
}

}  // namespace
}  // namespace guitest
