// Commands over a catalog whose files section of one folder is damaged: whatever reads
// that folder fails (exit 1) and says which part it could not read, instead of passing
// the rest off as the whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "catalogfile/CatalogReader.h"
#include "catalogfile/CatalogWriter.h"
#include "support/CatalogBuilder.h"
#include "support/TestSupport.h"

using testsupport::runCli;

namespace {

class PartialCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      DBTree tree;
      testsupport::CatalogBuilder b(tree, "Shelf");
      DBNode* disk = b.disk("Disk 1");
      for (int f = 0; f < 3; ++f) {
        DBNode* folder = b.folder(disk, "Folder" + QByteArray::number(f));
        for (int i = 0; i < 200; ++i)
          b.file(folder, "a_long_file_name_" + QByteArray::number(i), i, "described");
      }
      TWriteStream out(file());
      WriteCatalog(b.catalog(), out);
      out.close();
    }
    // The middle of Folder1's files section overwritten.
    int64_t from = 0, size = 0;
    {
      DBTree tree;
      DBNode* disk = ReadCatalogFile(tree, file())->child(0);
      auto* folder = AsFolder(disk->child(1)->Data);
      from = AsDisk(disk->Data)->FileOffset + folder->FilesOffset;
      size = folder->FilesSize;
    }
    QByteArray bytes = testsupport::readFile(file());
    for (qsizetype i = qsizetype(from + size / 3); i < qsizetype(from + size / 2); ++i) bytes[i] = char(0xFF);
    testsupport::writeFile(file(), bytes);
    for (int f = 0; f < 3; ++f) QDir(medium.path()).mkpath("Folder" + QString::number(f));
  }
  QString file() const { return dir.filePath("shelf.ctf"); }

  QTemporaryDir dir, home, medium;
};

// Each search of `searches` fails and names `damaged` and the incomplete search.
void ExpectIncompleteSearches(const std::vector<QStringList>& searches, const QString& home,
                              const char* damaged) {
  for (const QStringList& args : searches) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const auto r = runCli(args, home);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(damaged)) << r.err.constData();
    EXPECT_TRUE(r.err.contains(
        "The search could not read all of the catalog: items that match may be missing."))
        << r.err.constData();
  }
}

TEST_F(PartialCliTest, SearchesSayWhatTheyCouldNotReadAndFail) {
  ExpectIncompleteSearches({{"search", file(), "--name", "a_long"},
                            {"search", file(), "--name", "nothing_like_it"},
                            {"search", file(), "--desc", "described", "--json"},
                            {"duplicates", file(), "--by", "size"}},
                           home.path(), "Folder1");
}

TEST_F(PartialCliTest, AnExportOfDescriptionsFailsAndWritesNothingForTheDamagedFolder) {
  const auto r = runCli({"export-descriptions", file(), "Disk 1", "--format", "descript.ion",
                         "--medium", medium.path()},
                        home.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("Folder1")) << r.err.constData();
  EXPECT_FALSE(QFileInfo::exists(medium.path() + "/Folder1/Descript.ion"));
  EXPECT_TRUE(QDir(medium.path() + "/Folder1").entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The same damage deep in a subtree that the search looks at in the file without reading
// its levels: told and failed alike.
TEST(PartialCliDeep, ASearchLookingAtASubtreeSaysWhatItCouldNotReadAndFails) {
  QTemporaryDir dir, home;
  const QString file = dir.filePath("deep.ctf");
  testsupport::WriteDamagedDeepSection(file);
  ExpectIncompleteSearches({{"search", file, "--name", "entry"},
                            {"search", file, "--name", "nothing_like_it"}},
                           home.path(), "inner");
}

}  // namespace
