// Sizes, descriptions, item texts, status texts, unique disk names and the sort order of
// the lists.
#include <gtest/gtest.h>

#include <QLocale>

#include "browse/ItemCompare.h"
#include "browse/ItemTexts.h"
#include "browse/LocaleMemo.h"
#include "browse/SizeText.h"
#include "browse/StatusTexts.h"
#include "model/DiskNames.h"
#include "support/CatalogBuilder.h"
#include "util/DateTime.h"

using namespace browse;

namespace {

// The expected texts below hold decimal points, thousands commas and US dates, so the default
// locale is fixed before the first test and doesn't depend on the machine's.
struct CLocale : ::testing::Environment {
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};
// The variable exists only to make the registration run during static initialization, before the
// tests start. GoogleTest takes ownership of the environment and deletes it.
const auto* const kLocale = ::testing::AddGlobalTestEnvironment(new CLocale);

TEST(SizeText, FormatSizeKeepsThreeSignificantDigits) {
  // Digits past the third are cut off, not rounded: 10540 / 1024 is 10.293 and gives 10.2, and
  // 5e12 bytes are 4.547 TB and give 4.54. Trailing zeros are dropped, and plain bytes keep all
  // their digits, as 1023 B does.
  const struct {
    double bytes;
    const char* text;
  } kCases[] = {{0, "0 B"},          {512, "512 B"},     {1023, "1023 B"},   {1024, "1 kB"},
                {1536, "1.5 kB"},    {10540, "10.2 kB"}, {125952, "123 kB"}, {1048576, "1 MB"},
                {1572864, "1.5 MB"}, {5e12, "4.54 TB"},  {1.2e18, "1.04 EB"}};
  for (const auto& c : kCases) EXPECT_EQ(FormatSize(c.bytes), c.text) << c.bytes;
}

TEST(SizeText, TextsFollowTheLocaleBetweenScopesAndKeepItWithinOne) {
  const DosDateTime stamp = util::PackDosDateTime(QDateTime(QDate(2024, 3, 9), QTime(12, 0)));
  // Holds the default locale of this moment, to be put back once the test has switched to German.
  const QLocale before;
  {
    const TLocaleScope scope;
    EXPECT_EQ(DateText(stamp), "3/9/24");
    EXPECT_EQ(FormatSize(1536), "1.5 kB");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(DateText(stamp), "3/9/24");  // a scope's texts are made in one go
  }
  EXPECT_EQ(DateText(stamp), "09.03.24");
  {
    // A new scope takes up the locale in force when it opens, now German, hence the decimal comma.
    const TLocaleScope scope;
    EXPECT_EQ(FormatSize(1536), "1,5 kB");
  }
  // The default locale is shared by the whole process; left German, it would break the texts the
  // later tests expect.
  QLocale::setDefault(before);
  // A stamp whose time half is no time of day, or whose date half is none, shows no date.
  EXPECT_EQ(DateText((stamp & 0xFFFF0000u) | (31u << 11)), "");
  // Only the time half, 12:00, is left here; a date half of zero has month 0 and day 0.
  EXPECT_EQ(DateText(stamp & 0xFFFFu), "");
  EXPECT_EQ(DateText(0), "");
}

TEST(SizeText, DescriptionLineShowsTheFirstLine) {
  const QString hundred(100, u'x');
  // A line of up to 70 units is shown whole; a longer one is cut to 69 and marked. Line breaks
  // before the first text are skipped without a mark, and blanks around the line are trimmed. In
  // the surrogate cases the pair after 68 units would straddle the cut at 69 and goes, while the
  // pair after 67 ends exactly there and stays.
  const struct {
    QString in, out;
  } kCases[] = {
      {"One line", "One line"},
      {"First line\r\nSecond line", "First line (more...)"},
      {"\r\n\r\nAfter breaks", "After breaks"},
      {"  padded  \nnext", "padded (more...)"},
      {QString(70, u'y'), QString(70, u'y')},
      {hundred, QString(69, u'x') + " (more...)"},
      // A character of two UTF-16 units (CJK Extension B) across the cut is left out
      // whole, never shown as a half, a box.
      {QString(68, u'x') + QString::fromUtf8("\xf0\xa0\xae\xb7") + hundred, QString(68, u'x') + " (more...)"},
      {QString(67, u'x') + QString::fromUtf8("\xf0\xa0\xae\xb7") + hundred,
       QString(67, u'x') + QString::fromUtf8("\xf0\xa0\xae\xb7") + " (more...)"},
      {{}, {}},
  };
  for (const auto& c : kCases) EXPECT_EQ(DescriptionLine(c.in), c.out) << c.in.toStdString();
}

TEST(SizeText, WrapTextBreaksAtBlanksAndCutsAtTheLineLimit) {
  // Starts as true, so the check after the first call proves that WrapText resets it when nothing
  // is cut.
  bool cut = true;
  EXPECT_EQ(WrapText("short", 10, 0, &cut), "short");
  EXPECT_FALSE(cut);
  // The break falls before the blank, which is kept and opens the next line. The line limit of 0
  // means no limit.
  EXPECT_EQ(WrapText("aaaa bbbb cccc", 10, 0, &cut), "aaaa bbbb\r\n cccc");
  EXPECT_EQ(WrapText("abcdefghijkl", 5, 0), "abcde\r\nfghij\r\nkl");
  // A lone carriage return counts as a line break and is kept as it is. The third line exceeds the
  // limit of 2, which sets cut; the call after this one passes no pointer, so the check further
  // down still sees this result.
  EXPECT_EQ(WrapText("one\rtwo\rthree", 10, 2, &cut), "one\rtwo");
  const QString yoshi = QString::fromUtf8("\xf0\xa0\xae\xb7");  // two UTF-16 units
  // Two characters take four of the five units, and a third would be split, so each full line
  // holds two.
  EXPECT_EQ(WrapText(yoshi.repeated(5), 5, 0), yoshi.repeated(2) + "\r\n" + yoshi.repeated(2) + "\r\n" + yoshi);
  EXPECT_TRUE(cut);
  const QString tip = DescriptionTipText(QString(30 * 80, u'z'));
  EXPECT_TRUE(tip.endsWith("\r\n(more...)"));
  // Fourteen breaks between the fifteen lines of text, and one before the mark.
  EXPECT_EQ(tip.count("\r\n"), 15);
}

class CatalogFixture : public ::testing::Test {
 protected:
  // Must stay declared before the builder, which is constructed on it and has to be destroyed
  // first.
  DBTree tree;
  testsupport::CatalogBuilder b{tree, "Cat"};
};

TEST_F(CatalogFixture, UniqueDiskNameAddsTheFirstFreeNumber) {
  DBNode* backup = b.disk("Backup");
  b.disk("Backup (3)");
  DBNode* other = b.disk("Other");
  // The last argument is the disk being named, whose own name doesn't count as taken, so "Other"
  // stays. A free name is returned unchanged, even "Backup (1)". For a taken one a trailing number
  // is dropped and counting starts at 2: "Backup (3)" becomes "Backup (2)".
  const struct {
    const char* requested;
    const char* result;
  } kCases[] = {{"Backup", "Backup (2)"},
                {"Fresh", "Fresh"},
                {"Backup (3)", "Backup (2)"},
                {"Backup (1)", "Backup (1)"},
                {"Other", "Other"}};
  for (const auto& c : kCases)
    EXPECT_EQ(UniqueDiskName(c.requested, b.catalog(), other), c.result) << c.requested;
  // Its own name is no clash; with Backup (2) taken as well the next number follows.
  EXPECT_EQ(UniqueDiskName("Backup", b.catalog(), backup), "Backup");
  b.disk("Backup (2)");
  // With 2 and 3 both taken, the count goes on to 4.
  EXPECT_EQ(UniqueDiskName("Backup (3)", b.catalog(), other), "Backup (4)");
}

TEST_F(CatalogFixture, ItemTextsOfEachKind) {
  DBNode* disk = b.disk("Disk one", 10);
  AsDisk(disk->Data)->Description = "Disk text\r\nmore";
  DBNode* folder = b.folder(disk, "Docs", "Folder text");
  TFileEntryRec* file = b.file(folder, "readme.TXT", 1536, "About");
  // The DOS bits for read-only, hidden and archive, shown as "rha".
  file->Attributes = 1 | 2 | 32;
  b.rec()->Categories.push_back({"Letters", 3});
  // The category is found by its number 3 even with the bit 0x20 set beside it.
  file->Category = 3 | 0x20;

  EXPECT_EQ(ItemText(file, cpName), "readme.TXT");
  EXPECT_EQ(ItemText(file, cpExt), "TXT");
  EXPECT_EQ(ItemText(file, cpSize), "1.5 kB");
  // With both options off the size is the exact byte count, grouped by the locale.
  EXPECT_EQ(ItemText(file, cpSize, {false, false}), "1,536");
  EXPECT_EQ(ItemText(file, cpAttr), "rha");
  EXPECT_EQ(ItemText(file, cpCategory), "Letters");
  EXPECT_EQ(ItemText(file, cpDiskName), "Disk one");
  EXPECT_EQ(ItemText(file, cpMediaType), "CD-ROM");
  EXPECT_EQ(ItemText(file, cpPath), "\\Docs");  // the folder holding it
  EXPECT_EQ(ItemText(folder->Data, cpAttr), "d");
  EXPECT_EQ(ItemText(folder->Data, cpPath), "\\");
  // A disk fills the file columns with facts of its own: its media type under the extension, its
  // label under the size and a capacity under the date. Its disk name column names the catalog,
  // and a catalog's own shows its number of disks.
  EXPECT_EQ(ItemText(disk->Data, cpExt), "CD-ROM");
  EXPECT_EQ(ItemText(disk->Data, cpSize), "LABEL");
  EXPECT_EQ(ItemText(disk->Data, cpDate), "3.81 GB");
  EXPECT_EQ(ItemText(disk->Data, cpDescription), "Disk text (more...)");
  EXPECT_EQ(ItemText(disk->Data, cpDiskName), "Cat");
  EXPECT_EQ(ItemText(b.rec(), cpDiskName), "1");
  EXPECT_EQ(ItemText(UpItem(), cpSize), "");
  EXPECT_EQ(CatalogedOnText(0), "");
}

TEST_F(CatalogFixture, StatusTexts) {
  DBNode* disk = b.disk("D");
  DBNode* folder = b.folder(disk, "F");
  b.folder(folder, "Sub");
  b.archive(folder, "pack.zip", 2048);
  TFileEntryRec* file = b.file(folder, "a.txt", 1024);
  EXPECT_EQ(CatalogStateText(nullptr), "Empty");
  EXPECT_EQ(CatalogStateText(disk), "Loaded");
  MarkDiskModified(disk, true);
  // The mark was set on the disk, yet the state is asked of a folder within it.
  EXPECT_EQ(CatalogStateText(folder), "Modified");
  // The archive counts as a file, not as a subfolder: 2048 + 1024 bytes make 3 kB in 2 files.
  EXPECT_EQ(ItemStatusText(folder->Data), "F (folder), 3 kB in 1 subfolder, 2 files");
  EXPECT_EQ(ItemStatusText(UpItem()), "Previous folder...");
  EXPECT_TRUE(ItemStatusText(file).startsWith("a.txt, 1 kB, "));
  EXPECT_EQ(ItemStatusText(b.rec()), "Cat (no filename), total disks: 1");
  EXPECT_EQ(TotalsText({file}, false), "Total: 1 item, 1 kB");
  // The up item is counted among the items but adds nothing to the size.
  EXPECT_EQ(TotalsText({UpItem(), file}, true), "Selected: 2 items, 1 kB");
}

class SortFixture : public CatalogFixture {
 protected:
  void SetUp() override {
    disk = b.disk("D");
    folder = b.folder(disk, "F");
  }
  // Takes the items by value, so the caller's list keeps its order and every call sorts from the
  // same start.
  std::vector<QString> Sorted(std::vector<TItemHeader*> items, TSortSpec spec) {
    TItemComparer(spec).Sort(items);
    std::vector<QString> names;
    for (TItemHeader* r : items) names.push_back(ItemName(r));
    return names;
  }
  DBNode* disk = nullptr;
  DBNode* folder = nullptr;
};

TEST_F(SortFixture, ExtensionThenNameAndEqualItemsKeepTheirOrder) {
  std::vector<TItemHeader*> items{b.file(folder, "b.zip", 1), b.file(folder, "readme.txt", 7),
                                  b.file(folder, "A.txt", 7)};
  EXPECT_EQ(Sorted(items, {1, false, false}),
            (std::vector<QString>{"A.txt", "readme.txt", "b.zip"}));
  // By size there is no second key: both 7-byte files stay as given, readme.txt before A.txt,
  // although the names would order them the other way.
  EXPECT_EQ(Sorted(items, {2, false, false}),
            (std::vector<QString>{"b.zip", "readme.txt", "A.txt"}));
}

// Names and extensions sort without regard to case in every locale, the C locale of
// LANG=C.UTF-8 too (its collator compares code points).
TEST_F(SortFixture, NamesAndExtensionsIgnoreCaseInEveryLocale) {
  std::vector<TItemHeader*> items{b.file(folder, "banana.TXT", 1), b.file(folder, "Cherry.doc", 1),
                                  b.file(folder, "apple.txt", 1), b.file(folder, "Date.Doc", 1)};
  const QLocale before;
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                QLocale(QLocale::German, QLocale::Germany)}) {
    // Set before Sorted builds its comparer, so each round sorts wholly under its own locale.
    QLocale::setDefault(locale);
    EXPECT_EQ(Sorted(items, {0, false, false}),
              (std::vector<QString>{"apple.txt", "banana.TXT", "Cherry.doc", "Date.Doc"}))
        << locale.name().toStdString();
    // TXT and txt count as equal, so the name decides and apple.txt comes before banana.TXT, which
    // was given first.
    EXPECT_EQ(Sorted(items, {1, false, false}),
              (std::vector<QString>{"Cherry.doc", "Date.Doc", "apple.txt", "banana.TXT"}))
        << locale.name().toStdString();
  }
  QLocale::setDefault(before);
}

TEST_F(SortFixture, UpItemFirstAndReverseFlipsKinds) {
  std::vector<TItemHeader*> items{b.file(folder, "x.txt", 1), b.folder(folder, "Sub")->Data,
                                  UpItem(), b.file(folder, "a.txt", 1)};
  EXPECT_EQ(Sorted(items, {0, false, false}),
            (std::vector<QString>{"..", "Sub", "a.txt", "x.txt"}));
  // Reversing puts files before folders and turns the names around, but the up item stays on top.
  EXPECT_EQ(Sorted(items, {0, true, false}), (std::vector<QString>{"..", "x.txt", "a.txt", "Sub"}));
}

TEST_F(SortFixture, ArchivesSortAmongFilesWhenAsked) {
  std::vector<TItemHeader*> items{b.file(folder, "c.txt", 1), b.archive(folder, "b.zip", 5)->Data,
                                  b.file(folder, "a.txt", 1), b.folder(folder, "z")->Data};
  // The third flag decides where archives belong: set, b.zip sorts by name among the files; clear,
  // it ranks with the folders and comes before z.
  EXPECT_EQ(Sorted(items, {0, false, true}),
            (std::vector<QString>{"z", "a.txt", "b.zip", "c.txt"}));
  EXPECT_EQ(Sorted(items, {0, false, false}),
            (std::vector<QString>{"b.zip", "z", "a.txt", "c.txt"}));
}

TEST_F(SortFixture, HaltLeavesEveryItem) {
  std::vector<TItemHeader*> items;
  for (int i = 0; i < 50; ++i) items.push_back(b.file(folder, QByteArray::number(99 - i), 1));
  int asked = 0;
  // The callback asks for a halt on its fifth call, and Sort reports the unfinished run by
  // returning false.
  EXPECT_FALSE(TItemComparer({0, false, false}).Sort(items, [&] { return ++asked == 5; }));
  std::vector<TItemHeader*> copy = items;
  // Sorting by address brings equal pointers together, so std::unique would find any item that a
  // halted merge or swap had left twice in place of another.
  std::sort(copy.begin(), copy.end());
  EXPECT_EQ(std::unique(copy.begin(), copy.end()), copy.end());
  EXPECT_EQ(copy.size(), 50u);
}

}  // namespace
