/*
 * Checks what CheckDatabase reports about a chosen database. A QuillboxWriter builds the four
 * files in a temporary directory, a case changes one thing, and CheckDatabase gets the path of the
 * disk list. The result is a state with two display texts, which the tests compare with what they
 * expect. Changes to the writer's data must come before write(), while removing or shortening a
 * file must come after it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "descriptions/QuillboxCheck.h"
#include "descriptions/QuillboxWriter.h"

using namespace quillboxtest;
using descriptions::CheckDatabase;
using descriptions::TDatabaseState;

namespace {

TEST(QuillboxCheckTest, NoSelection) {
  const auto c = CheckDatabase(QString());
  EXPECT_EQ(c.state, TDatabaseState::dsNoneSelected);
  EXPECT_EQ(c.nameText, "(no database selected)");
  EXPECT_TRUE(c.disksText.isEmpty());
}

// The three states and the disk count, from databases with one difference each.
TEST(QuillboxCheckTest, StatesOfTheSelectedDatabase) {
  struct Case {
    const char* what;
    std::function<void(QuillboxWriter&)> change;
    TDatabaseState state;
    QString name, disks;
    bool removeComments = false;
  };
  const QString notQb = "(not Quillbox database)";
  // A disk record takes 39 bytes, so 40 bytes hold one record and a stray byte. comment() puts six
  // characters before the text, so 250 more make a line of 256, which is refused, while 249 make
  // 255, which is still accepted.
  const std::vector<Case> cases = {
      {"sound", [](QuillboxWriter&) {}, TDatabaseState::dsValid, "Old  Base", "Disks in database: 2"},
      {"no comments file", [](QuillboxWriter&) {}, TDatabaseState::dsNoComments,
       "(invalid Quillbox database)", "", true},
      {"no header", [](QuillboxWriter& w) { w.header.clear(); }, TDatabaseState::dsNotQuillbox,
       notQb, ""},
      {"disk list of 40 bytes", [](QuillboxWriter&) {},
       TDatabaseState::dsNotQuillbox, notQb, ""},
      {"line without number", [](QuillboxWriter& w) { w.comments += "Hello, world\r\n"; },
       TDatabaseState::dsNotQuillbox, notQb, ""},
      {"line of 256 characters", [](QuillboxWriter& w) { w.comment(1, QByteArray(250, 'c')); },
       TDatabaseState::dsNotQuillbox, notQb, ""},
      {"line of 255 characters", [](QuillboxWriter& w) { w.comment(1, QByteArray(249, 'c')); },
       TDatabaseState::dsValid, "Old  Base", "Disks in database: 2"},
      {"fault past the first 1024 bytes",
       [](QuillboxWriter& w) {
         // Each of these lines takes 20 bytes: 6 for the number, 12 of text and CR LF. The bad
         // line therefore starts after more than 1200 bytes and goes unnoticed.
         for (int i = 0; i < 60; ++i) w.comment(2, "comment line");
         w.comments += "Hello, world\r\n";
       },
       TDatabaseState::dsValid, "Old  Base", "Disks in database: 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir tmp;
    QuillboxWriter w;
    // The outer spaces are dropped from the name shown, the inner pair is kept.
    w.header = "  Old  Base  ";
    w.disk(1, "ONE");
    w.disk(2, "TWO");
    w.comment(1, "first disk");
    c.change(w);
    const QString dsk = w.write(tmp.path());
    if (c.removeComments) QFile::remove(tmp.filePath("OLDBASE.CMT"));
    // Compares the text; == on two char pointers would compare addresses.
    if (c.what == std::string("disk list of 40 bytes")) {
      QByteArray bytes = w.dskBytes();
      bytes.truncate(40);
      QuillboxWriter::put(dsk, bytes);
    }
    const auto r = CheckDatabase(dsk);
    EXPECT_EQ(r.state, c.state);
    EXPECT_EQ(r.valid(), c.state == TDatabaseState::dsValid);
    EXPECT_EQ(r.nameText, c.name);
    EXPECT_EQ(r.disksText, c.disks);
  }
}

// Files copied from DOS to Linux often have lower-case names.
TEST(QuillboxCheckTest, LowerCaseFileNames) {
  QTemporaryDir tmp;
  QuillboxWriter w;
  w.disk(1, "ONE");
  const QString upper = w.write(tmp.path(), "base");
  for (const char* ext : {"DSK", "CMT", "FDS", "FIL"})
    QFile::rename(tmp.filePath(QString("base.") + ext), tmp.filePath(QString("base.") + QString(ext).toLower()));
  EXPECT_TRUE(CheckDatabase(tmp.filePath("base.dsk")).valid());
}

}  // namespace
