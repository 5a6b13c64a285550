// The matching rule of every criterion, fed through the same input record the search
// window and the cli fill.
#include <gtest/gtest.h>

#include <limits>

#include "model/Records.h"
#include "search/SearchInput.h"
#include "search/SearchMatch.h"
#include "util/DateTime.h"

using namespace search;

namespace {

// Judges single items against frozen search criteria, with no catalog file and no walk involved.
// Small helpers build a packed stamp, a plain file item and name criteria, and tables of cases
// then go row by row through ItemMatches or one of the lower rules such as MaskMatches and
// CategoryMatches. Conditions normally start as a TSearchInput and pass through FreezeCriteria.
// The category and size tests also fill a TSearchCriteria by hand, and there DeriveFlags has to
// follow the last field and precede the match.
DosDateTime Stamp(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return util::PackDosDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s)));
}

// A file with just the archive attribute (0x20) set. Fields not assigned here keep the defaults of
// TItemValues, so a test sets the one value its condition looks at and leaves the rest.
TItemValues File(QByteArrayView name) {
  TItemValues v;
  v.kind = ikFile;
  v.name = name;
  v.attributes = 0x20;
  return v;
}

// Switches on the name condition alone, so the result of ItemMatches depends on nothing but the
// name rule under test.
TSearchCriteria NameCriteria(int mode, const QString& text, bool caseSensitive = false) {
  TSearchInput in;
  in.byName = true;
  in.nameMode = mode;
  in.nameText = text;
  in.nameCase = caseSensitive;
  return FreezeCriteria(in);
}

}  // namespace

TEST(MatchTest, NameModesAndCase) {
  struct Case {
    int mode;
    // The search text is UTF-8 and becomes a QString before freezing, while the name below goes in
    // as raw bytes. A name may therefore be UTF-8 or, like the one with the lone byte E9, not
    // valid UTF-8 at all.
    const char* text;
    bool cs;
    const char* name;
    bool match;
  } cases[] = {
      {nmPart, "port", false, "Report.TXT", true},
      {nmPart, "PORT", true, "Report.TXT", false},
      {nmPart, "port", true, "Report.TXT", true},
      {nmPart, "zz", false, "Report.TXT", false},
      {nmPart, "äpfel", false, "ÄPFEL.doc", true},    // beyond ASCII, upper-cased alike
      {nmPart, "é", false, "caf\xe9.txt", true},      // a Windows-1252 name
      {nmPart, "cafe", false, "xcAfE\xe9", true},      // found before the first non-ASCII byte
      {nmPart, "fé", false, "CAF\xc3\xa9", true},      // a match that runs on beyond ASCII
      {nmPart, "dis", false, "d\xc4\xb1s.txt", true},  // dotless i upper-cases to an ASCII I
      {nmPart, "report", false, "rep", false},          // name shorter than the pattern
      // Unicode's full case folding: the Kelvin sign and k, ß and ss, the long s and s.
      {nmPart, "kelvin", false, "\u212Aelvin.txt", true},
      {nmPart, "\u212A", false, "Ok.txt", true},
      {nmExact, "strasse", false, "Stra\u00DFe", true},
      {nmPart, "\u00DF", false, "GROSS.TXT", true},
      {nmMask, "*sun*", false, "\u017Fun.txt", true},
      {nmExtension, "\u212A", false, "a.k", true},
      {nmExact, "readme", false, "README", true},
      {nmExact, "readme", true, "README", false},
      {nmExact, "read", false, "README", false},
      {nmExtension, "txt", false, "a.TXT", true},
      {nmExtension, "txt", false, "a.txta", false},
      {nmExtension, "txt", false, "txt", false},      // no extension at all
      {nmExtension, "txt,doc", false, "letter.Doc", true},
      {nmExtension, "txt", false, "a.b.txt", true},   // the last full stop counts
      {nmExtension, "tar", false, "a.tar.gz", false},
  };
  for (const Case& c : cases) {
    // Names the failing row, since the expectation below is one line shared by the whole table.
    SCOPED_TRACE(std::string(c.text) + " / " + c.name);
    EXPECT_EQ(ItemMatches(NameCriteria(c.mode, QString::fromUtf8(c.text), c.cs), File(c.name)),
              c.match);
  }
}

TEST(MatchTest, MasksAreNormalisedAndMatchAsInFileManagers) {
  // A run of wildcards that holds a star shrinks to a single star, and question marks in the run
  // go with it: "**?a" becomes "*a", which no longer demands a character before the a.
  EXPECT_EQ(NormalizeMask("**?a"), "*a");
  EXPECT_EQ(NormalizeMask("*?*.txt"), "*.txt");
  // Commas and both kinds of slash are dropped from a mask, so one made of nothing else ends up
  // empty.
  EXPECT_EQ(NormalizeMask(","), "");
  EXPECT_EQ(NormalizeMask("a\\b/c,d"), "abcd");
  // These rows go to MaskMatches directly, so mask and name are already in upper case. "*.*" also
  // takes a name without a full stop, and "*." takes just such names. A question mark stands for
  // exactly one character, which is why "A?C" refuses "AC".
  struct Case {
    const char* mask;
    const char* name;
    bool match;
  } cases[] = {
      {"*.TXT", "A.B.TXT", true}, {"*.*", "README", true},   {"*.", "README", true},
      {"*.", "A.TXT", false},     {"*.TXT", "A.TXTX", false}, {"A?C", "ABC", true},
      {"A?C", "AC", false},       {"*", "", true},            {"A*B*C", "AXXBYYBC", true},
      {"?", "\xc3\x84", true},    // one character of two bytes
      {"*X", "ABC", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " / " + c.name);
    EXPECT_EQ(MaskMatches(c.mask, c.name), c.match);
  }
  // Typed in lower case: masks never respect case.
  EXPECT_TRUE(ItemMatches(NameCriteria(nmMask, "*.txt", true), File("notes.TXT")));
}

TEST(MatchTest, FileTypeAndExtensionPatterns) {
  // Each extension is upper-cased, given its full stop and closed by the byte 01. The closing byte
  // marks where an extension ends, so a shorter one can be told from a longer one that starts
  // alike.
  EXPECT_EQ(ExtensionPattern("txt,doc"), QByteArray(".TXT\x01.DOC\x01"));
  // Stars, full stops and blanks around the entries go, but the case stays as typed; upper-casing
  // is left to ExtensionPattern.
  EXPECT_EQ(TidyExtensionList("*.txt, .Doc"), "txt,Doc");
  TSearchInput in;
  in.byName = true;
  in.nameMode = nmFileType;
  // The pattern is given in lower case and the name below ends in upper case, so the match has to
  // ignore case on this path too. "photo.jp" must fail although ".jp" begins both entries.
  in.fileTypePattern = ".jpg\x01.jpeg\x01";
  const TSearchCriteria c = FreezeCriteria(in);
  EXPECT_TRUE(ItemMatches(c, File("Photo.JPEG")));
  EXPECT_FALSE(ItemMatches(c, File("photo.jp")));
}

// Read-only (0x01) must be set and hidden (0x02) must be clear, while the other attributes are
// left open. So 0x21 passes with its archive bit, 0x03 fails for being hidden and 0x00 for not
// being read-only.
TEST(MatchTest, AttributesEachAddACondition) {
  TSearchInput in;
  in.byName = true;
  in.nameText = "a";
  in.attrReadOnly = tsSet;
  in.attrHidden = tsClear;
  const TSearchCriteria all = FreezeCriteria(in);
  struct Case {
    uint8_t attrs;
    bool match;
  } cases[] = {{0x01, true}, {0x21, true}, {0x03, false}, {0x00, false}};
  for (const Case& c : cases) {
    TItemValues v = File("a");
    v.attributes = c.attrs;
    // The cast prints the attribute as a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(ItemMatches(all, v), c.match) << int(c.attrs);
  }
  // Disks have no attributes: they never meet a condition on them, whatever is stored.
  TItemValues disk = File("a");
  disk.kind = ikDisk;
  // 0x01 would satisfy both conditions on a file, so its failure here comes from the item being a
  // disk.
  for (uint8_t attrs : {0x00, 0x01}) {
    disk.attributes = attrs;
    EXPECT_FALSE(ItemMatches(all, disk)) << int(attrs);
  }
}

// With dmText, punctuation and spacing need not agree: "Hello, World." finds both "hello world"
// and "HelloWorld". An empty description never meets a text, whereas dmAny asks for any
// description and dmNone for none, both with no text given.
TEST(MatchTest, DescriptionModes) {
  struct Case {
    int mode;
    const char* text;
    bool cs;
    const char* desc;
    bool match;
  } cases[] = {
      {dmText, "Hello, World.", false, "hello world", true},
      {dmText, "Hello, World.", false, "HelloWorld", true},
      {dmText, "Hello", true, "hello world", false},
      {dmText, "Hello", false, "", false},
      {dmText, "line", false, "first\r\nline two", true},
      {dmAny, "", false, "x", true},
      {dmAny, "", false, "", false},
      {dmNone, "", false, "", true},
      {dmNone, "", false, "x", false},
  };
  for (const Case& c : cases) {
    TSearchInput in;
    in.byDesc = true;
    in.descMode = c.mode;
    in.descText = c.text;
    in.descCase = c.cs;
    TItemValues v = File("f");
    v.description = c.desc;
    EXPECT_EQ(ItemMatches(FreezeCriteria(in), v), c.match) << c.text << " / " << c.desc;
  }
}

TEST(MatchTest, CategoriesAndFlags) {
  TCatalogRec cat;
  TCategoryFilter f;
  f.noneTicked = true;
  // Marks are kyed by the catalog's address. The first value has one bit per category number, so
  // category 3 is 1 << 3 = 8; the second holds the ticked flags as they stand in the category
  // byte.
  f.marks.insert(&cat, {1u << 3, 0x40});  // category 3 and flag 2 ticked
  struct Case {
    // One byte carries both parts: the category number in the low bits and flags from 0x20
    // upwards. 0x44 is thus category 4 with flag 0x40, and one ticked part is enough for a match.
    uint8_t category;
    bool match;
  } cases[] = {
      {0, true},            // no category and no flags: "(Items without category)"
      {3, true},            // ticked category
      {4, false},           // unticked category
      {0x20, false},        // flag 1 only, unticked: not "without category"
      {0x40, true},         // flag 2
      {0x44, true},         // unticked category, ticked flag
      {0x20 | 4, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CategoryMatches(f, &cat, c.category), c.match) << int(c.category);
  TCatalogRec other;  // a catalog without ticks
  // Category 3 is ticked for the first catalog, but ticks do not carry over to another one, where
  // the same number may mean something else.
  EXPECT_FALSE(CategoryMatches(f, &other, 3));

  TSearchCriteria c;
  c.ByCategory = true;
  c.Categories = f;
  // Called after the fields are set, because these criteria did not come from FreezeCriteria.
  c.DeriveFlags();
  TItemValues disk = File("d");
  disk.kind = ikDisk;
  disk.catalog = &cat;
  EXPECT_FALSE(ItemMatches(c, disk));  // never true for a disk
}

TEST(MatchTest, SizeValuesAndUnits) {
  bool ok = false;
  // A fraction is removed by moving to the next smaller unit: 1.5 MB is 1.5 * 1024 = 1536 KB, a
  // whole number.
  TSizeValue v = NormalizeSizeValue({"1.5", suMB}, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(v.text, "1536");
  EXPECT_EQ(v.unit, suKB);
  EXPECT_EQ(SizeBytes({"1.5", suMB}), 1536 * 1024);
  // Below a byte there is no smaller unit, so the fraction is cut off rather than rounded: 2.7
  // gives 2, not 3.
  EXPECT_EQ(SizeBytes({"2.7", suBytes}), 2);
  EXPECT_EQ(SizeBytes({"5", suGB}), 5LL << 30);  // beyond 32 bits
  // The product, about 1.1e21 bytes, does not fit into 64 bits and is held at the largest value
  // instead of wrapping to a small or negative size.
  EXPECT_EQ(SizeBytes({"999999999", suTB}), std::numeric_limits<int64_t>::max());
  NormalizeSizeValue({"abc", suKB}, &ok);
  EXPECT_FALSE(ok);
}

// The tolerance widens what matches. Equal to 100 with 5 takes 95 to 105; smaller than 100 with 10
// means below 110, so 109 passes; larger means above 90, so 91 passes. Between includes both of
// its ends.
TEST(MatchTest, SizeModesWithTolerance) {
  struct Case {
    int mode;
    int64_t v1, v2, tol, size;
    bool match;
  } cases[] = {
      {smEqual, 100, 0, 0, 100, true},     {smEqual, 100, 0, 0, 101, false},
      {smEqual, 100, 0, 5, 105, true},     {smEqual, 100, 0, 5, 94, false},
      {smSmaller, 100, 0, 0, 99, true},    {smSmaller, 100, 0, 0, 100, false},
      {smSmaller, 100, 0, 10, 109, true},  {smLarger, 100, 0, 0, 101, true},
      {smLarger, 100, 0, 0, 100, false},   {smLarger, 100, 0, 10, 91, true},
      {smBetween, 10, 20, 0, 20, true},    {smBetween, 10, 20, 0, 21, false},
      {smNotBetween, 10, 20, 0, 21, true}, {smNotBetween, 10, 20, 0, 15, false},
      {smBetween, 20, 10, 0, 15, false},   // searched as typed: nothing matches
      {smLarger, 4LL << 30, 0, 0, 5LL << 30, true},  // 64-bit sizes
  };
  for (const Case& c : cases) {
    TSearchCriteria k;
    k.BySize = true;
    // Takes bounds in bytes, past the text and unit of the input record, so exact limits can be
    // tested.
    SetSizeBounds(k, c.mode, c.v1, c.v2, c.tol);
    k.DeriveFlags();
    TItemValues v = File("f");
    v.size = c.size;
    EXPECT_EQ(ItemMatches(k, v), c.match) << c.mode << " " << c.size;
  }
}

TEST(MatchTest, DateModesWithCalendarTolerance) {
  const QDate d(2023, 1, 31);
  struct Case {
    int mode;
    QDate d1, d2;
    int tol;
    // Zero stands for an unknown date. It would lie outside the range of rmNotBetween and before
    // the day of rmBefore, so both rows check that it is refused before any comparison.
    DosDateTime stamp;
    bool match;
  } cases[] = {
      {rmOn, d, d, 0, Stamp(2023, 1, 31, 0, 0), true},
      {rmOn, d, d, 0, Stamp(2023, 1, 31, 23, 59, 58), true},  // the whole day
      {rmOn, d, d, 0, Stamp(2023, 2, 1), false},
      {rmOn, d, d, 1, Stamp(2023, 2, 1, 12), true},           // across the month end
      {rmOn, d, d, 1, Stamp(2023, 2, 2), false},
      {rmOn, QDate(2022, 12, 31), {}, 1, Stamp(2023, 1, 1, 8), true},  // across the year end
      {rmOn, QDate(2023, 3, 1), {}, 1, Stamp(2023, 2, 28, 9), true},   // no 30 February
      {rmBefore, d, d, 0, Stamp(2023, 1, 30, 23), true},
      {rmBefore, d, d, 0, Stamp(2023, 1, 31), false},          // excludes the day
      {rmAfter, d, d, 0, Stamp(2023, 1, 31), true},            // includes the day
      {rmAfter, d, d, 0, Stamp(2023, 1, 30, 23), false},
      {rmBetween, QDate(2023, 1, 1), d, 0, Stamp(2023, 1, 31, 18), true},  // whole second day
      {rmBetween, QDate(2023, 1, 1), d, 0, Stamp(2023, 2, 1), false},
      {rmNotBetween, QDate(2023, 1, 1), d, 0, Stamp(2023, 2, 1), true},
      {rmNotBetween, QDate(2023, 1, 1), d, 0, Stamp(2023, 1, 15), false},
      {rmOn, d, d, 0, 0, false},        // an unknown date never matches
      {rmNotBetween, d, d, 0, 0, false},
      {rmBefore, d, d, 0, 0, false},
  };
  for (const Case& c : cases) {
    TSearchInput in;
    in.byDate = true;
    in.dateField = dfModified;
    in.dateMode = c.mode;
    in.date1 = c.d1;
    // Rows with one date leave d2 invalid; the first date then fills both fields, so no invalid
    // date reaches FreezeCriteria.
    in.date2 = c.d2.isValid() ? c.d2 : c.d1;
    in.dateTolerance = c.tol > 0;
    in.dateToleranceDays = c.tol;
    TItemValues v = File("f");
    // Slot 1 is the stamp dfModified looks at; dfCreated uses slot 0.
    v.stamps[1] = c.stamp;
    EXPECT_EQ(ItemMatches(FreezeCriteria(in), v), c.match)
        << c.mode << " " << util::UnpackDosDateTime(c.stamp).toString().toStdString();
  }
}

TEST(MatchTest, TimeModesWithTolerance) {
  struct Case {
    int mode;
    // The times compare without regard to the stamp's day. With rmOn, 10:00 covers stamps up to
    // 10:00:58, yet rmAfter starts right behind 10:00:00, so 10:00:30 meets both. This differs
    // from rmAfter on dates, which takes in the named day.
    QTime t1, t2;
    int tol;
    // A zero stamp would read as midnight and so lie before 10:00; the last row makes sure it
    // counts as unknown instead.
    DosDateTime stamp;
    bool match;
  } cases[] = {
      {rmOn, QTime(10, 0), {}, 0, Stamp(2020, 5, 5, 10, 0), true},
      // A minute named is the whole minute, a second named its two-second stamp.
      {rmOn, QTime(10, 0), {}, 0, Stamp(2020, 5, 5, 10, 0, 30), true},
      {rmOn, QTime(10, 0), {}, 0, Stamp(2020, 5, 5, 10, 0, 58), true},
      {rmOn, QTime(10, 0), {}, 0, Stamp(2020, 5, 5, 10, 1), false},
      {rmOn, QTime(10, 0, 30), {}, 0, Stamp(2020, 5, 5, 10, 0, 30), true},
      {rmOn, QTime(10, 0, 30), {}, 0, Stamp(2020, 5, 5, 10, 0, 32), false},
      {rmBetween, QTime(9, 0), QTime(10, 0), 0, Stamp(2020, 5, 5, 10, 0, 58), true},
      {rmNotBetween, QTime(9, 0), QTime(10, 0), 0, Stamp(2020, 5, 5, 10, 0, 30), false},
      {rmBefore, QTime(10, 0), {}, 0, Stamp(2020, 5, 5, 10, 0), false},
      {rmAfter, QTime(10, 0), {}, 0, Stamp(2020, 5, 5, 10, 0, 30), true},
      {rmOn, QTime(10, 0), {}, 5, Stamp(2020, 5, 5, 10, 5), true},
      {rmBefore, QTime(10, 0), {}, 0, Stamp(2020, 5, 5, 9, 59, 58), true},
      {rmAfter, QTime(10, 0), {}, 0, Stamp(2020, 5, 5, 10, 0), false},
      {rmBetween, QTime(9, 0), QTime(17, 0), 0, Stamp(2020, 5, 5, 12), true},
      {rmNotBetween, QTime(9, 0), QTime(17, 0), 0, Stamp(2020, 5, 5, 18), true},
      {rmBefore, QTime(10, 0), {}, 0, 0, false},
  };
  for (const Case& c : cases) {
    TSearchInput in;
    // The time condition has no switch of its own and is turned on together with the date.
    in.byDate = true;
    in.timeField = dfModified;
    in.timeMode = c.mode;
    in.time1 = c.t1;
    in.time2 = c.t2.isValid() ? c.t2 : c.t1;
    in.timeTolerance = c.tol > 0;
    in.timeToleranceMinutes = c.tol;
    TItemValues v = File("f");
    v.stamps[1] = c.stamp;
    EXPECT_EQ(ItemMatches(FreezeCriteria(in), v), c.match) << c.mode;
  }
}

TEST(MatchTest, AllVersusAnyAndArchiveMembers) {
  TSearchInput in;
  in.byName = true;
  in.nameText = "rep";
  in.bySize = true;
  in.sizeMode = smLarger;
  in.size1 = {"100", suBytes};
  TItemValues small = File("report");
  small.size = 10;
  // The name meets "rep" but 10 bytes are not more than 100. All conditions must hold here, while
  // matchAny below is content with the name.
  EXPECT_FALSE(ItemMatches(FreezeCriteria(in), small));
  in.matchAny = true;
  EXPECT_TRUE(ItemMatches(FreezeCriteria(in), small));

  // An archive member with a "Created" date alone adds no condition: never found.
  TSearchInput created;
  created.byDate = true;
  created.dateField = dfCreated;
  created.dateMode = rmAfter;
  created.date1 = QDate(1990, 1, 1);
  // With matchAny a condition that is left out must not count as met, or the member would be
  // found.
  created.matchAny = true;
  TItemValues member = File("m");
  member.kind = ikFile | ifArchive;
  member.stamps[0] = Stamp(2000, 1, 1);
  EXPECT_FALSE(ItemMatches(FreezeCriteria(created), member));
  // The same stamp on a plain file matches, which shows that the archive flag alone made the
  // difference above.
  member.kind = ikFile;
  EXPECT_TRUE(ItemMatches(FreezeCriteria(created), member));
  // A disk whose capacity came from its files (the same bit) still has its stamp.
  TItemValues disk = File("d");
  // Kind has to be looked at before this bit, since on a disk it does not mean an archive member.
  disk.kind = ikDisk | ifCompressed;
  disk.stamps[0] = Stamp(2000, 1, 1);
  EXPECT_TRUE(ItemMatches(FreezeCriteria(created), disk));
}
