// Questions of ondrak-cli: one that an option answers is neither asked nor printed; one
// asked without a terminal prints the safe answer it took.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "descriptions/QuillboxWriter.h"
#include "support/TestSupport.h"

namespace {

class QuestionsCliTest : public ::testing::Test {
 protected:
  QuestionsCliTest() {
    QDir().mkpath(path("medium"));
    QDir().mkpath(path("qb"));
    testsupport::writeFile(path("medium/a.txt"), "a");
    db.header = "Floppies";
    db.disk(3, "GAMES");
    db.file(3, "DOOM.EXE", 700000);
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  testsupport::CliResult run(const QStringList& args) const {
    return testsupport::runCli(args, path("home"));
  }
  QTemporaryDir dir;
  quillboxtest::QuillboxWriter db;
};

TEST_F(QuestionsCliTest, AQuestionAnsweredByAnOptionIsNotPrinted) {
  ASSERT_EQ(run({"new", "Shelf", path("shelf.ctf")}).exitCode, 0);
  ASSERT_EQ(run({"scan", path("shelf.ctf"), path("medium"), "--name", "M"}).exitCode, 0);
  testsupport::writeFile(path("taken.ctf"), "taken");
  const QString base = db.write(path("qb"));
  const struct {
    const char* what;
    QStringList args;
  } cases[] = {
      {"new over a file", {"new", "--yes", "Other", path("taken.ctf")}},
      {"resave over a file", {"resave", "--yes", path("shelf.ctf"), path("taken.ctf")}},
      {"import over a file", {"import-quillbox", "--yes", base, path("taken.ctf")}},
      // The medium is the catalogued disk M: added as new, or updated, as the option says.
      {"recognised, added", {"scan", path("shelf.ctf"), path("medium"), "--if-catalogued", "add"}},
      {"recognised, updated",
       {"scan", path("shelf.ctf"), path("medium"), "--if-catalogued", "update"}},
      {"update dropping descriptions",
       {"scan", path("shelf.ctf"), path("medium"), "--update", "M", "--carry", "none", "--yes"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = run(c.args);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains('?')) << r.err.toStdString();
  }
  EXPECT_TRUE(run({"info", path("shelf.ctf")}).out.contains("Disks: 2\n"));

  // Without the option and without a terminal: the question, and the safe answer taken.
  const auto r = run({"resave", path("shelf.ctf"), path("taken.ctf")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("already exists.\nDo you want to replace it?\n"
                             "(no terminal to ask: answered no)"))
      << r.err.toStdString();
}

}  // namespace
