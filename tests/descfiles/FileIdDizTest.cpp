// FILE_ID.DIZ reading and writing, and the order in which the sources of a directory
// describe it.
#include "DescFixture.h"
#include "descfiles/DescSources.h"
#include "descfiles/FileIdDiz.h"

using namespace descfiles;
using namespace settings;

// Exercises the reader and writer of FILE_ID.DIZ on real files in a temporary folder, then the
// import that picks between several description sources. The plain tests write bytes, read them
// back and compare. The ordering tests import a sub-folder before its parent, because the flag
// that the first import sets is handed to the second as its own. The last test checks how the
// settings list turns into the order and switches that such an import uses.
class FileIdDizTest : public DescFixture {};

TEST_F(FileIdDizTest, ReadsAndCleans) {
  // The box-drawing bytes come back as '+', '-' and '|'. The two blanks after the second bar go,
  // and so do the final line break and the closing 0x1A.
  write("FILE_ID.DIZ", "\xC9\xCD\xCD\xBB\r\n\xBA Hi \xBA  \r\n\xC8\xCD\xCD\xBC\r\n\x1A");
  EXPECT_EQ(ReadFileIdDiz(path("FILE_ID.DIZ")), "+--+\r\n| Hi |\r\n+--+");
  // The length is given because a plain C string would end at the zero byte: 6 + 1 + 5 = 12. The
  // reader must stop at that byte itself.
  write("nul.diz", QByteArray("before\0after", 12));
  EXPECT_EQ(ReadFileIdDiz(path("nul.diz")), "before");
  write("big.diz", QByteArray(5000, 'a'));
  EXPECT_EQ(ReadFileIdDiz(path("big.diz")).size(), 4095);
  // UTF-8 cut by the limit stays UTF-8 (the cut character goes).
  write("utf8.diz", QByteArray(4094, 'a') + "\xC3\xA9\xC3\xA9");
  // The first two-byte character would fill bytes 4095 and 4096, so the 4095-byte limit splits it.
  // The half that is left is dropped, which leaves 4094 bytes.
  EXPECT_EQ(ReadFileIdDiz(path("utf8.diz")), QByteArray(4094, 'a'));
  EXPECT_EQ(ReadFileIdDiz(path("missing.diz")), "");
  // Only regular files are read, and links are not followed.
  ASSERT_TRUE(QFile::link(tmp.path() + "/FILE_ID.DIZ", tmp.path() + "/link.diz"));
  // The link's target was read successfully above, so the empty result comes from the link itself.
  EXPECT_EQ(ReadFileIdDiz(path("link.diz")), "");
}

TEST_F(FileIdDizTest, RealFiles) {
  const QByteArray dir = QFile::encodeName(testsupport::dataDir()) + "/descfiles/";
  const QByteArray sync = ReadFileIdDiz(dir + "syncwx/FILE_ID.DIZ");
  EXPECT_TRUE(sync.startsWith("--=#@~ syncWXremix 1.04"));
  EXPECT_TRUE(sync.endsWith("------------------------------------------"));
  // Leading empty lines stay, block art becomes '#', tabs and trailing blanks go.
  const QString rel = QString::fromUtf8(ReadFileIdDiz(dir + "relativity/FILE_ID.DIZ"));
  EXPECT_TRUE(rel.startsWith("\r\n\r\n"));
  EXPECT_TRUE(rel.contains("RELATIVITY"));
  EXPECT_TRUE(rel.endsWith("\r\nUse Punkzip REV98-07.ZIP -D"));
  EXPECT_FALSE(rel.contains(QChar(0x2588)));
}

TEST_F(FileIdDizTest, Writes) {
  using enum TWriteResult;
  EXPECT_EQ(WriteFileIdDiz(dirFd(), "", false, {}), Unchanged);
  EXPECT_FALSE(QFile::exists(tmp.path() + "/File_id.diz"));  // no empty file
  EXPECT_EQ(WriteFileIdDiz(dirFd(), "one line\r\ntwo", false, {}), Written);
  EXPECT_EQ(testsupport::readFile(tmp.path() + "/File_id.diz"), "one line\r\ntwo\r\n");
  EXPECT_EQ(WriteFileIdDiz(dirFd(), "other", true, {}), Unchanged);  // kept
  EXPECT_EQ(testsupport::readFile(tmp.path() + "/File_id.diz"), "one line\r\ntwo\r\n");
  // The limits are 4 characters per line and 1 line. The first line is cut to "a lo" rather than
  // wrapped, and "second" is dropped.
  EXPECT_EQ(WriteFileIdDiz(dirFd(), "a long line\r\nsecond", false, {4, 1}), Written);
  EXPECT_EQ(testsupport::readFile(tmp.path() + "/File_id.diz"), "a lo\r\n");
  // An empty description never erases the one the medium has.
  EXPECT_EQ(WriteFileIdDiz(dirFd(), "", false, {}), Unchanged);
  EXPECT_EQ(testsupport::readFile(tmp.path() + "/File_id.diz"), "a lo\r\n");
}

// A folder Sub with its own FILE_ID.DIZ that its parent's DESCRIPT.ION also describes.
class DescOrderTest : public DescFixture {
 protected:
  // File.txt starts with a text of its own, so a test can tell whether the import replaced it or
  // left it alone. The folder Sub must exist on disk before its DIZ is written.
  DescOrderTest() {
    sub = cat.folder(disk, "Sub");
    file = cat.file(disk, "File.txt", 1, "carried over");
    QDir(tmp.path()).mkdir("Sub");
    write("Sub/FILE_ID.DIZ", "From the DIZ");
    write("DESCRIPT.ION", "Sub From DESCRIPT.ION\r\nFile.txt From DESCRIPT.ION\r\n");
  }
  // Imports Sub, then the root, with the sources in `order`, all of them checked.
  void scan(std::array<int, kDescSources> order) {
    TDescImport import;
    import.order = order;
    import.enabled.fill(true);
    bool rootFlag = false, subFlag = false, nobody = false;
    TListedDescFiles subFiles, rootFiles;
    subFiles.Note("FILE_ID.DIZ");
    rootFiles.Note("descript.ion");
    rootFiles.Note("DESCRIPT.ION");  // the first name the listing gave counts
    // Sub's import sets rootFlag through its last argument, and the root's import below receives
    // the same variable as its own flag. Swapping the two calls would lose that link.
    ImportFolderDescriptions(sub->Data, sub, dirPath() + "/Sub", subFiles, import, subFlag,
                             rootFlag);
    EXPECT_TRUE(rootFlag);
    // The two spellings are separate files with different texts on a case-sensitive file system,
    // so the result shows which one was read.
    write("descript.ion", "Sub From descript.ion\r\nFile.txt From descript.ion\r\n");
    ImportFolderDescriptions(disk->Data, disk, dirPath(), rootFiles, import, rootFlag, nobody);
  }
  DBNode* sub;
  TFileEntryRec* file;
};

// With the DIZ ahead of DESCRIPT.ION, the root's file replaces neither text: Sub keeps what its
// DIZ gave and File.txt keeps its earlier description.
TEST_F(DescOrderTest, DizFirstKeepsTheFolderText) {
  scan({dsFileIdDiz, dsDescriptIon, dsFilesBbs, dsArchiveComment});
  EXPECT_EQ(description(sub), "From the DIZ");
  EXPECT_EQ(description(file), "carried over");
}

// The files are the same as in the test before and just the order differs, yet now both Sub and
// File.txt take the text of descript.ion.
TEST_F(DescOrderTest, DescriptIonFirstReplacesWhatTheDizGave) {
  scan({dsDescriptIon, dsFileIdDiz, dsFilesBbs, dsArchiveComment});
  EXPECT_EQ(description(sub), "From descript.ion");
  EXPECT_EQ(description(file), "From descript.ion");
}

TEST_F(DescOrderTest, RootDizDescribesTheDisk) {
  write("File_Id.Diz", "The whole disk");
  TDescImport import;
  import.order = {dsFileIdDiz, kNoDescSource, kNoDescSource, kNoDescSource};
  import.enabled[dsFileIdDiz] = true;
  TListedDescFiles listed;
  listed.Note("File_Id.Diz");
  bool own = false, parent = false;
  ImportFolderDescriptions(disk->Data, disk, dirPath(), listed, import, own, parent);
  // The root folder has no folder entry of its own here, so its DIZ text lands in the disk's
  // record.
  EXPECT_EQ(AsDisk(disk->Data)->Description, "The whole disk");
  // Switched off, nothing is read.
  AsDisk(disk->Data)->Description.clear();
  import.enabled[dsFileIdDiz] = false;
  ImportFolderDescriptions(disk->Data, disk, dirPath(), listed, import, own, parent);
  EXPECT_TRUE(AsDisk(disk->Data)->Description.isEmpty());
}

TEST(DescImportFromSettings, OrderChecksAndLimit) {
  TSettingsValues v;
  v.ImportDescList = {TDescSourceItem{DescSourceText(dsDescriptIon), true},
                      TDescSourceItem{"junk", true},
                      TDescSourceItem{DescSourceText(dsFileIdDiz), false},
                      TDescSourceItem{DescSourceText(dsFilesBbs), true}};
  v.DescTruncCheck = true;
  v.DescTruncEdit = 4;
  const TDescImport import = DescImportFromSettings(v);
  // An unknown name leaves kNoDescSource in its slot instead of moving the later ones up. An
  // unchecked source keeps its place in the order, but Imports() answers false for it, as it does
  // for a source that is not listed.
  EXPECT_EQ(import.order,
            (std::array<int, 4>{dsDescriptIon, kNoDescSource, dsFileIdDiz, dsFilesBbs}));
  EXPECT_TRUE(import.Imports(dsDescriptIon));
  EXPECT_FALSE(import.Imports(dsFileIdDiz));
  EXPECT_FALSE(import.Imports(dsArchiveComment));
  EXPECT_EQ(import.lineLimit, 4);
}
