// The stored report generator values and report settings.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "reports/ReportGenValues.h"
#include "reports/UserListColumns.h"
#include "settings/SettingsStore.h"

using namespace reports;

// Each test has a store in a folder of its own. The folder must be declared before the store,
// because members are initialised in that order and the store's path is taken from it.
class ReportGenValuesTest : public ::testing::Test {
 protected:
  // Puts raw bytes past the save functions, so the loaders meet values that saving would not
  // produce. A failed assertion leaves only this helper, not the test.
  void SetBinary(const QString& name, const QByteArray& bytes) {
    ASSERT_TRUE(store.WriteBinary(kReportGenKey, name, bytes));
  }
  QTemporaryDir dir;
  settings::SettingsStore store{dir.filePath("settings.store")};
};

TEST_F(ReportGenValuesTest, GeneratorValuesRoundTrip) {
  EXPECT_EQ(LoadReportGenValues(store), TReportGenValues{});  // nothing stored
  TReportGenValues v;
  // A row may name a column only once, so 3 and 1 are set together. The minus sign marks a column
  // that is listed but not printed.
  v.columns[2][0] = -3;
  v.columns[2][2] = 1;
  v.print = false;
  v.replaceDelimiter = false;
  v.asciiSep = asComma;
  v.sortItems = true;
  v.catalogHeader = false;
  v.diskHeader = false;
  v.folderHeader = true;
  v.delimiter = "<|>";
  ASSERT_TRUE(SaveReportGenValues(store, v));
  EXPECT_EQ(LoadReportGenValues(store), v);
  // A round trip alone would pass with any encoding; the literal bytes fix the stored form. The
  // length is given because the text contains zero bytes.
  EXPECT_EQ(store.ReadBinary(kReportGenKey, "MainSettings"), QByteArray("\xF0\x01\x00\x00", 4));
  // Six rows of 15 bytes.
  EXPECT_EQ(store.ReadBinary(kReportGenKey, "Columns")->size(), 90);
}

TEST_F(ReportGenValuesTest, MalformedGeneratorValuesFallBack) {
  QByteArray columns(90, 0);
  // Fills each row with 1 to 15, a valid order, before single bytes are spoilt. Row r starts at
  // byte 15 * r.
  for (int i = 0; i < 90; ++i) columns[i] = char(i % 15 + 1);
  columns[15] = 2;  // row 1 names column 2 twice
  columns[30] = char(-16);  // row 2 names a column that does not exist
  columns[45] = char(-3);   // row 3 begins with column 3, unmarked
  // Completes the swap of 1 and 3, so row 3 stays valid and is kept while its neighbours fall back
  // one by one.
  columns[47] = 1;
  SetBinary("Columns", columns);
  SetBinary("MainSettings", QByteArray("\x0C\0\0\0", 4));  // two delimiter bits
  ASSERT_TRUE(store.WriteBinary(kReportGenKey, "ReplaceDelimiter", "not text"));
  const TReportGenValues v = LoadReportGenValues(store);
  const TColumnTable defaults = DefaultColumnTable();
  EXPECT_EQ(v.columns[0], defaults[0]);
  EXPECT_EQ(v.columns[1], defaults[1]);
  EXPECT_EQ(v.columns[2], defaults[2]);
  EXPECT_EQ(v.columns[3][0], -3);
  EXPECT_EQ(v.print, true);
  EXPECT_EQ(v.asciiSep, asSpaces);
  EXPECT_EQ(v.delimiter, "_");

  // -3 first: column 3 is listed first and not printed.
  const TReportList list = UserListReportList({}, true);
  // Stored numbers count from 1 and printed columns from 0: the row -3, 2, 1, 4 gives 1, 0 and 3.
  const auto printed = PrintedColumns(v.columns[3], list);
  ASSERT_EQ(printed.size(), 8u);
  EXPECT_EQ(printed[0].column, 1);
  EXPECT_EQ(printed[1].column, 0);
  EXPECT_EQ(printed[2].column, 3);
  EXPECT_EQ(printed[2].caption, "Item Date");

  // One byte short, and the whole table is dropped rather than read in part.
  SetBinary("Columns", QByteArray(89, 1));
  EXPECT_EQ(LoadReportGenValues(store).columns, defaults);
}

TEST_F(ReportGenValuesTest, ReportSettingsRoundTrip) {
  EXPECT_EQ(LoadReportSettings(store), TReportSettings{});
  TReportSettings s;
  s.pageHeader = false;
  s.sectionSummary = false;
  s.folderHeading = false;
  s.columnHeadings = false;
  s.portrait = true;
  s.units = ruInches;
  s.icons = false;
  s.printer = "Office laser";
  s.topMargin = 0.75;
  s.leftMargin = 25.4;
  s.paperSize = 67;
  s.fonts[rsReportDetails] = {0x0000FF, 11, 3, "DejaVu Sans"};
  s.colors[rsPageFooter] = 0x123456;
  ASSERT_TRUE(SaveReportSettings(store, s));
  EXPECT_EQ(LoadReportSettings(store), s);
  EXPECT_EQ(store.ReadBinary(kReportGenKey, "Settings"), QByteArray("\xCA\x0B\x00\x00", 4));
  // The font name takes 11 bytes, and 11 more go with it.
  EXPECT_EQ(store.ReadBinary(kReportGenKey, "ReportFont4")->size(), 11 + 11);
  EXPECT_EQ(store.ReadBinary(kReportGenKey, "SectionColors")->size(), 36);
}

// Each value is broken in its own way, and comparing the whole struct shows that every one falls
// back to its default.
TEST_F(ReportGenValuesTest, MalformedReportSettingsFallBack) {
  SetBinary("Settings", QByteArray("\x00\x06\x00\x00", 4));  // units 3
  SetBinary("TopMargin", QByteArray(9, 0));
  SetBinary("LeftMargin", QByteArray("\0\0\0\0\0\0\0\0\xFF\x7F", 10));  // not a number
  // One past 67, the highest code that has a paper.
  SetBinary("PaperSize", QByteArray(1, char(68)));
  // The length byte promises 5 characters and only 3 follow.
  SetBinary("ReportFont1", QByteArray("\0\0\0\0\x09\0\0\0\0\x05" "Ari", 13));  // name cut short
  SetBinary("SectionColors", QByteArray(35, 0));
  EXPECT_EQ(LoadReportSettings(store), TReportSettings{});
}

TEST(ReportGenValues, ExtendedFloats) {
  // 10 is 1.25 * 2^3: the exponent is 16383 + 3 = 0x4002 and the top mantissa byte 0xA0, stored
  // lowest byte first.
  EXPECT_EQ(EncodeExtended(10), QByteArray("\0\0\0\0\0\0\0\xA0\x02\x40", 10));
  for (double v : {10.0, 0.0, 0.5, 25.4, -3.25, 1e-3, 123456.789})
    EXPECT_EQ(DecodeExtended(EncodeExtended(v)), v) << v;
  EXPECT_FALSE(DecodeExtended(QByteArray(11, 0)));
}

TEST(ReportGenValues, PaperNumbers) {
  // The pairs stand at the edges of the mapping: up to 47 a code is its own number, 48 and 66 give
  // two more, 67 gives 256, and 68 is out of range and gives 0.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {47, 47}, {48, 50}, {66, 68}, {67, 256}, {68, 0}};
  for (auto [code, number] : cases) EXPECT_EQ(ReportPaperNumber(uint8_t(code)), number) << code;
}
