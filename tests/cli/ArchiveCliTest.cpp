/*
 * Runs the program's archive commands on sample archives and checks exit code, output and
 * extracted files. Listing is tested as JSON and as text, extraction for whole archives and for
 * named members. The exit code is 0 on success, 1 when the work itself fails and 2 when the
 * command line is wrong. No state is shared, since each extracting test writes to temporary
 * folders of its own.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "support/TestSupport.h"

using testsupport::runCli;

namespace {
QString Data(const QString& name) { return testsupport::dataDir() + "/archives/" + name; }
}  // namespace

TEST(ArchiveCli, ListAsJson) {
  testsupport::CliResult r = runCli({"archive", "list", "--json", Data("made_zip_comments.zip")});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  QJsonObject o = QJsonDocument::fromJson(r.out).object();
  EXPECT_EQ(o["type"].toInt(), 22);
  EXPECT_EQ(o["type_name"].toString(), "ZIP");
  EXPECT_EQ(o["data_start"].toInt(), 1);
  EXPECT_EQ(o["comment"].toString(), "Archive comment line 1\r\nArchive comment line 2 (zip -z)");
  QJsonArray members = o["members"].toArray();
  // The members are read by index below, so the count is asserted first.
  ASSERT_EQ(members.size(), 9);
  QJsonObject old = members[5].toObject();
  EXPECT_EQ(old["name"].toString(), "OLDDATE.TXT");
  // The member is stored without compression, so packed and unpacked size are both 23.
  EXPECT_EQ(old["packed"].toInt(), 23);
  EXPECT_EQ(old["unpacked"].toInt(), 23);
  // This CRC is above the largest signed 32-bit value, so it is read with toInteger, which returns
  // 64 bits.
  EXPECT_EQ(old["crc"].toInteger(), 0xBD034FB5);
  EXPECT_EQ(old["date"].toString(), "1999-12-31 23:59:58");
  EXPECT_EQ(old["method_name"].toString(), "Stored");
  EXPECT_EQ(old["comment"].toString(), "Y2K eve member comment (OLDDATE.TXT)");
  // A member without a comment has null here, as has the error of an archive that was read to its
  // end.
  EXPECT_TRUE(members[0].toObject()["comment"].isNull());
  EXPECT_TRUE(o["error"].isNull());
}

TEST(ArchiveCli, ListAsTextAndErrors) {
  testsupport::CliResult r = runCli({"archive", "list", Data("rarfile_rar15-comment.rar")});
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.out.contains("Type: 19 RAR\n"));
  EXPECT_TRUE(r.out.contains("Comment: (packed, not readable)\n"));
  EXPECT_TRUE(r.out.contains(
      "FILE1.TXT\t7\t7\tE27F07A9\t2010-11-03 19:49:32\t20\tNormal\tfile1comment -----\n"));
  // A text file serves as input that is no archive.
  testsupport::CliResult bad = runCli({"archive", "list", Data("SOURCES.md")});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_TRUE(bad.err.contains("Unknown file type")) << bad.err.constData();
  EXPECT_TRUE(bad.err.contains("(25202)"));
  EXPECT_EQ(runCli({"archive", "list"}).exitCode, 2);
  EXPECT_EQ(runCli({"archive", "unpack", "x"}).exitCode, 2);
}

TEST(ArchiveCli, ExtractAllOrNamedMembers) {
  QTemporaryDir dest;
  testsupport::CliResult all =
      runCli({"archive", "extract", Data("made_jlha_h1.lzh"), dest.path()});
  ASSERT_EQ(all.exitCode, 0) << all.err.constData();
  // One line is printed for each of the nine members.
  EXPECT_EQ(all.out.count('\n'), 9);
  EXPECT_EQ(testsupport::readFile(dest.filePath("SUBDIR/NESTED.TXT")).size(), 480);

  QTemporaryDir named;
  testsupport::CliResult some = runCli({"archive", "extract", Data("made_zip_basic.zip"),
                                        named.path(), "README.TXT", "missing.txt"});
  // One missing name makes the exit code 1, but README.TXT is extracted all the same.
  EXPECT_EQ(some.exitCode, 1);
  EXPECT_TRUE(QFile::exists(named.filePath("README.TXT")));
  EXPECT_TRUE(some.err.contains("File not found")) << some.err.constData();
  EXPECT_TRUE(some.err.contains("missing.txt"));

  testsupport::CliResult cab =
      runCli({"archive", "extract", Data("made_gcab_mszip.cab"), named.path()});
  // This archive is refused with its own error number, checked in the text because the exit code
  // is just 1.
  EXPECT_EQ(cab.exitCode, 1);
  EXPECT_TRUE(cab.err.contains("(25138)")) << cab.err.constData();
}
