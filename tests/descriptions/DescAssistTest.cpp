// The description assistant's core: finding candidate files in the catalog, reading the
// chosen one from the medium (or from inside an archive), and storing the description.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "descriptions/DescFileView.h"
#include "descriptions/DescFinder.h"
#include "descriptions/DescWriteBack.h"
#include "descfiles/DosText.h"
#include "model/Model.h"
#include "support/CatalogBuilder.h"
#include "support/TestSupport.h"
#include "support/ZipMaker.h"

using namespace descriptions;

namespace {

// Takes the description assistant through its three steps: finding candidates in the catalog,
// loading one as display text and storing the edited result. The constructor builds one catalog
// tree that the tests share, with nested folders, a ZIP and a CAB. Finding and storing work on
// those records alone, while the viewing tests add a temporary folder that plays the medium. Tests
// reach records by position, so the order in which the constructor adds items matters.
class DescAssistTest : public ::testing::Test {
 protected:
  DescAssistTest() : cat(tree, "Cat") {
    disk = cat.disk("Disk");
    cat.file(disk, "FILE_ID.DIZ", 10);
    cat.file(disk, "README.TXT", 10);
    cat.file(disk, "about.txt", 10);
    cat.file(disk, "program.exe", 10);
    DBNode* a = cat.folder(disk, "A");
    cat.file(a, "NOTES.TXT", 10);
    DBNode* b = cat.folder(a, "B");
    cat.file(b, "FILE_ID.DIZ", 10);
    cat.file(cat.folder(b, "C"), "DEEP.TXT", 10);
    DBNode* zip = cat.archive(disk, "Pack.zip", 100);
    cat.file(zip, "FILE_ID.DIZ", 20);
    DBNode* cab = cat.archive(disk, "Setup.cab", 100);
    cat.file(cab, "README.TXT", 20);
  }
  QStringList find(DBNode* node, bool subfolders, int levels,
                   QStringList masks = {"*.TXT", "FILE_ID.DIZ"}) {
    QStringList out;
    for (const TDescCandidate& c : FindDescriptionFiles(node, {masks, subfolders, levels}))
      out << c.text;
    return out;
  }

  DBTree tree;
  testsupport::CatalogBuilder cat;
  DBNode* disk;
};

TEST_F(DescAssistTest, FinderOrdersByMaskThenPathAndGoesAsDeepAsAsked) {
  // Mask priority beats name order; names compare without regard to case.
  EXPECT_EQ(find(disk, false, 2), QStringList({"about.txt", "README.TXT", "FILE_ID.DIZ"}));
  // One level down takes in A and the ZIP, but not B. All matches of the first mask come before
  // those of the second, and within a mask the relative path decides, so ".\A\NOTES.TXT" precedes
  // "about.txt".
  EXPECT_EQ(find(disk, true, 1),
            QStringList({".\\A\\NOTES.TXT", "about.txt", "README.TXT",
                         ".\\Pack.zip\\FILE_ID.DIZ", "FILE_ID.DIZ"}));  // the CAB cannot be extracted
  EXPECT_EQ(find(disk, true, 2),
            QStringList({".\\A\\NOTES.TXT", "about.txt", "README.TXT", ".\\A\\B\\FILE_ID.DIZ",
                         ".\\Pack.zip\\FILE_ID.DIZ", "FILE_ID.DIZ"}));
  // Six matches at two levels, plus the one in C.
  EXPECT_EQ(find(disk, true, 3).size(), 7);  // now C\DEEP.TXT too
  EXPECT_TRUE(find(disk, true, 3).contains(".\\A\\B\\C\\DEEP.TXT"));
  // The masks in the other order.
  EXPECT_EQ(find(disk, false, 2, {"FILE_ID.DIZ", "*.TXT"}),
            QStringList({"FILE_ID.DIZ", "about.txt", "README.TXT"}));
  EXPECT_TRUE(find(cat.catalog(), true, 8).isEmpty());  // a catalog has none
  // No masks means no matches, rather than every file.
  EXPECT_TRUE(find(disk, true, 2, {}).isEmpty());
}

// A folder standing in for the medium, with the disk's files on it.
class DescViewTest : public DescAssistTest {
 protected:
  // The extraction folder is kept apart from the medium, so a test can check that nothing is left
  // in it.
  DescViewTest() {
    source.diskRoot = medium.path();
    source.extractDir = extract.path();
  }
  // Walks the holder's linked list, starting after its own record. Returns null if no entry has
  // that name.
  TFileEntryRec* entry(DBNode* holder, const char* name) {
    for (TFileEntryRec* e = holder->Data->Next; e; e = e->Next)
      if (e->name() == name) return e;
    return nullptr;
  }
  // Creates the parent folders first, as the write needs them to exist.
  void put(const QString& rel, const QByteArray& bytes) {
    QDir(medium.path()).mkpath(QFileInfo(rel).path());
    testsupport::writeFile(medium.path() + '/' + rel, bytes);
  }
  QTemporaryDir medium, extract;
  TViewSource source;
};

TEST_F(DescViewTest, ReadsFilesFromTheMediumAndFromInsideAnArchive) {
  put("README.TXT", "Line one\r\nLine two\r\n");
  EXPECT_EQ(LoadDescriptionFile(source, entry(disk, "README.TXT")), "Line one\nLine two\n");
  put("A/B/FILE_ID.DIZ", "Deep\r\n");
  // Child 0 of the disk is A, and its child 0 is B.
  DBNode* b = disk->child(0)->child(0);
  EXPECT_EQ(LoadDescriptionFile(source, entry(b, "FILE_ID.DIZ")), "Deep\n");

  DBNode* zip = disk->child(1);
  // The archive is a real ZIP stored under the name the catalog has for it. The loader has to find
  // it on the medium, extract the member and then decode its DOS bytes.
  put("Pack.zip", testsupport::MakeZip({{"FILE_ID.DIZ", "\xC9\xCD\xBB Zipped\r\n"}}));
  EXPECT_EQ(LoadDescriptionFile(source, entry(zip, "FILE_ID.DIZ")), "+-+ Zipped\n");
  source.convertDos = false;
  EXPECT_EQ(LoadDescriptionFile(source, entry(zip, "FILE_ID.DIZ")),
            QString::fromUtf8("\xC3\x89\xC3\x8D\xC2\xBB Zipped\n"));  // as Windows-1252
  // Each extracted copy must be gone once its text has been loaded.
  EXPECT_TRUE(QDir(extract.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());

  // Failures are told in the viewer.
  put("Pack.zip", testsupport::MakeZip({{"OTHER.TXT", "x"}}));
  // The archive opens, but the member that the catalog lists is not in it.
  EXPECT_EQ(LoadDescriptionFile(source, entry(zip, "FILE_ID.DIZ")),
            "***  Description Assistant: UNABLE TO EXTRACT FILE  ***");
  // This file is in the catalog but was never put on the medium.
  EXPECT_EQ(LoadDescriptionFile(source, entry(disk, "about.txt")),
            "***  Description Assistant: FILE READ ERROR  ***");
}

TEST_F(DescViewTest, LongFilesAreCutAndNulBytesShowAsByte255) {
  const QString truncated = "***  Description Assistant: File Too Long - TRUNCATED  ***";
  struct Case {
    qsizetype size;
    // A file of exactly kViewBytes already counts as cut, although all of its bytes are shown. One
    // byte less gets no notice.
    bool cut;
  } cases[] = {{kViewBytes - 1, false}, {kViewBytes, true}, {kViewBytes + 5000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    put("README.TXT", QByteArray(c.size, 'x'));
    const QString text = LoadDescriptionFile(source, entry(disk, "README.TXT"));
    EXPECT_EQ(text.endsWith("\n" + truncated), c.cut);
    // The notice contains no lower-case 'x', so the count covers just the file's own bytes.
    EXPECT_EQ(text.count('x'), std::min(c.size, kViewBytes));
  }
  // The explicit length carries the zero byte into the array. The expected literal is split before
  // "B" because B is a hex digit and would otherwise be read as part of the escape.
  EXPECT_EQ(ViewText(QByteArray("A\0B", 3), false), QString::fromUtf8("A\xC3\xBF" "B"));
  // With DOS conversion on, the zero byte is shown as whatever byte 255 decodes to, and 0xB3
  // becomes '|'. With it off, 0xB3 is the superscript three.
  EXPECT_EQ(ViewText(QByteArray("A\0B\xB3", 4), true),
            "A" + descfiles::DecodeDosText("\xFF") + "B|");
  EXPECT_EQ(ViewText(QByteArray("A\0B\xB3", 4), false), QString::fromUtf8("A\xC3\xBF" "B\xC2\xB3"));
}

TEST_F(DescAssistTest, WritingBackCleansUpAndKeepsTheMarksRight) {
  // The second file that the constructor added, README.TXT.
  TFileEntryRec* readme = disk->Data->Next->Next;
  // Cleared first, so the check below shows that a call which changes nothing leaves the mark
  // alone.
  AsDisk(disk->Data)->Modified = false;
  EXPECT_FALSE(WriteBackDescription(disk, readme, ""));  // unchanged
  EXPECT_EQ(AsDisk(disk->Data)->Modified, 0);

  ASSERT_TRUE(WriteBackDescription(disk, readme, "  Read me  \r\n\r\n"));
  EXPECT_EQ(PText(readme->Description), "Read me");
  EXPECT_TRUE(ItemIs(disk->Data, ifDescribedFiles));  // a file of the disk's root
  EXPECT_EQ(AsDisk(disk->Data)->Modified, 1);
  // An empty text removes the description, leaving a null pointer. No other file in the root has a
  // description, so the disk's flag is cleared as well.
  ASSERT_TRUE(WriteBackDescription(disk, readme, ""));
  EXPECT_EQ(+(readme->Description), nullptr);
  EXPECT_FALSE(ItemIs(disk->Data, ifDescribedFiles));

  // Without a file entry the text goes to the node itself, here the disk, and is cut to
  // kMaxDescriptionChars.
  ASSERT_TRUE(WriteBackDescription(disk, nullptr, QString(5000, 'd')));
  EXPECT_EQ(AsDisk(disk->Data)->Description, QByteArray(kMaxDescriptionChars, 'd'));
  // The catalog has its own Modified mark, which is reset here and must be set by the write.
  AsCatalog(cat.catalog()->Data)->Modified = false;
  ASSERT_TRUE(WriteBackDescription(cat.catalog(), nullptr, "My shelf"));
  EXPECT_EQ(ItemDescription(cat.catalog(), nullptr), "My shelf");
  EXPECT_EQ(AsCatalog(cat.catalog()->Data)->Modified, 1);
}

}  // namespace
