// DESCRIPT.ION: reading lines, importing into a directory, writing entries.
#include "DescFixture.h"
#include "descfiles/DescText.h"
#include "descfiles/DescriptIon.h"

using namespace descfiles;

namespace {

// Follows DESCRIPT.ION text through three stages: splitting a line into name and description,
// importing a whole file into the entries and sub-folders of a catalog directory, and laying out
// one entry for writing. The import tests write or locate a file, build matching catalog nodes
// with cat, import, and read the result back through description(). Imports repeated within a test
// work on the descriptions the earlier import left, so their order and their overwrite argument
// matter.
struct LineCase {
  const char* line;
  bool entry;
  const char* name;
  const char* description;
};

}  // namespace

class DescriptIonTest : public DescFixture {};

TEST_F(DescriptIonTest, ReadsLines) {
  // An unquoted name ends at the first space and needs text after it; a quoted one ends at its
  // closing quote, so "a b"described splits without a space. With no closing quote the name comes
  // back empty and the rest is the text. The two characters \n in a description become CR LF, and
  // Ctrl-D ends the visible text.
  const LineCase cases[] = {
      {"\"My Letter.doc\" Letter to the bank", true, "My Letter.doc", "Letter to the bank"},
      {"README.TXT    Read me first", true, "README.TXT", "Read me first"},
      {"\"a b\"described", true, "a b", "described"},
      {"NAMEONLY", false, "", ""},
      {"NAME ", false, "", ""},
      {" README.TXT leading space", false, "", ""},
      {"NAME \tTab first", false, "", ""},
      {"pic.bmp \x04"
       "A3001000100433",
       false, "", ""},                                    // only hidden data
      {"\"\x04.bat\" Batch", true, "\x04.bat", "Batch"},  // Ctrl-D inside a quoted name
      {"x.txt Text\x04hidden", true, "x.txt", "Text"},
      {"LICENSE License\\n file\\n\x04\xC2", true, "LICENSE", "License\r\n file\r\n"},
      {"\"unclosed name", true, "", "unclosed name"},
  };
  // All cases share one file, so the loop also proves that each call takes exactly one line,
  // refused ones included. Reading too much or too little would shift every later case.
  QByteArray all;
  for (const LineCase& c : cases) all += QByteArray(c.line) + "\r\n";
  write("DESCRIPT.ION", all);
  TDescTextFile file;
  ASSERT_TRUE(file.Open(path("DESCRIPT.ION")));
  for (const LineCase& c : cases) {
    QString name, desc;
    ASSERT_FALSE(file.AtEnd());
    ASSERT_EQ(ReadDescriptIonLine(file, name, desc), c.entry) << c.line;
    if (!c.entry) continue;
    EXPECT_EQ(name, QString::fromLatin1(c.name)) << c.line;
    EXPECT_EQ(desc, QString::fromLatin1(c.description)) << c.line;
  }
  EXPECT_TRUE(file.AtEnd());
}

TEST_F(DescriptIonTest, ImportsIntoEntriesAndFolders) {
  TFileEntryRec* letter = cat.file(disk, "My Letter.doc", 10);
  TFileEntryRec* readme = cat.file(disk, "Readme.txt", 10, "kept");
  DBNode* docs = cat.folder(disk, "Docs");
  write("descript.ion",
        "\"my letter.DOC\" Letter to the bank\n"
        "README.TXT new text\n"
        "DOCS The documents\n"
        "nothing.here Not in the directory\n");
  // Names match without regard to case, so "my letter.DOC" finds "My Letter.doc". The last line
  // matches nothing and is passed over without failing the import.
  ASSERT_TRUE(ImportDescriptIon(disk->Data, disk, path("descript.ion"), false, 0));
  EXPECT_EQ(description(letter), "Letter to the bank");
  EXPECT_EQ(description(readme), "kept");  // no overwrite
  EXPECT_EQ(description(docs), "The documents");
  EXPECT_TRUE(disk->Data->Kind & ifDescribedFiles);

  ASSERT_TRUE(ImportDescriptIon(disk->Data, disk, path("descript.ion"), true, 0));
  EXPECT_EQ(description(readme), "new text");
}

TEST_F(DescriptIonTest, WrapsAndLimitsLongDescriptions) {
  TFileEntryRec* e = cat.file(disk, "LONG.TXT", 1);
  // Pieces of 11 characters are added up to 121, and left(120) then drops the final blank, so the
  // text ends with a full stop.
  QByteArray text;
  while (text.size() < 120) text += "abcd, efg. ";
  write("DESCRIPT.ION", "LONG.TXT " + text.left(120) + "\r\n");
  ImportDescriptIon(disk->Data, disk, path("DESCRIPT.ION"), true, 0);
  EXPECT_EQ(description(e).split('\n').size(), 3);
  // Overwrite has to be on here, because the first import already described the entry. The limit
  // of 2 keeps two of the three wrapped lines; 0 above means no limit.
  ImportDescriptIon(disk->Data, disk, path("DESCRIPT.ION"), true, 2);
  EXPECT_EQ(description(e).split('\n').size(), 2);
}

TEST_F(DescriptIonTest, RealFiles) {
  // Code page 437 with CR LF: "Gestión" once decoded.
  DBNode* d = cat.folder(disk, "DarkX");
  TFileEntryRec* excs = cat.file(d, "excs32.inc", 1);
  ASSERT_TRUE(ImportDescriptIon(
      d->Data, d, QFile::encodeName(testsupport::dataDir()) + "/descfiles/darkx/DESCRIPT.ION",
      false, 0));
  EXPECT_EQ(QString::fromUtf8(description(excs)),
            QString::fromUtf8("Gesti\xC3\xB3n de excepciones en PM"));

  // Quoted long names with spaces and parentheses, a quoted folder.
  DBNode* t = cat.folder(disk, "Cyrillic");
  TFileEntryRec* dkoi = cat.file(t, "DKOI8 (Mainframe).reg", 1);
  TFileEntryRec* mac = cat.file(t, "Macintosh Standard.reg", 1);
  DBNode* mail = cat.folder(t, "E-Mail Double Conversion");
  ImportDescriptIon(
      t->Data, t,
      QFile::encodeName(testsupport::dataDir()) + "/descfiles/far2-cyrillic/Descript.ion", false,
      0);
  EXPECT_EQ(description(dkoi), "Mainframe Russian character table");
  EXPECT_EQ(description(mac), "Apple Standard Cyrillic character table");
  EXPECT_EQ(description(mail), "Tables to read double converted e-mails");

  // A Total Commander multi-line description at the end of the file.
  DBNode* u = cat.folder(disk, "Underscore");
  TFileEntryRec* lic = cat.file(u, "LICENSE", 1);
  ImportDescriptIon(
      u->Data, u, QFile::encodeName(testsupport::dataDir()) + "/descfiles/underscore/DESCRIPT.ION",
      false, 0);
  EXPECT_EQ(description(lic), "License\r\nfile - GNU General Public License");
}

TEST(WriteDescriptIonEntry, Layout) {
  // A line is filled up to 40 characters and then one blank separates it from the next: "First"
  // has 5, so 35 blanks and the separator follow.
  EXPECT_EQ(WriteDescriptIonEntry("NAME.TXT", "First\r\nSecond"),
            "NAME.TXT First" + QString(35, ' ') + " Second");
  EXPECT_EQ(WriteDescriptIonEntry("My Letter.doc", "Text"), "\"My Letter.doc\" Text");
  // From the first line longer than 40 characters on, nothing is filled up; a line that
  // begins with a space gets no extra one.
  const QString longLine(45, 'x');
  EXPECT_EQ(WriteDescriptIonEntry("A", "one\r\n" + longLine + "\r\n two\r\nend"),
            "A one" + QString(37, ' ') + " " + longLine + " two end");
  const QString cut = WriteDescriptIonEntry("A", QString(600, 'y'));
  // "A " and 600 letters make 602 characters; the entry is cut to 508 and "..." is added, which
  // gives 511.
  EXPECT_EQ(cut.size(), 511);
  EXPECT_TRUE(cut.endsWith("y..."));
}
