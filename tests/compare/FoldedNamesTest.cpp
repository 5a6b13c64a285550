// Names told apart by their case-folded form: ASCII folded in place must agree with the
// full folding of the text, in matching and in order.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "compare/FoldedNames.h"
#include "compare/NewFiles.h"

namespace {

const QList<QByteArray> kNames = {
    "readme.txt", "README.TXT", "Readme.Txt", "read_me.txt", "[a].txt", "a", "A", "Z", "z", "_",
    "@x", "`x", "\xC3\x84rger.txt",         // Ärger.txt
    "\xC3\xA4RGER.TXT",                      // äRGER.TXT
    "\xE2\x84\xAA.txt",                      // Kelvin sign: folds to "k"
    "k.txt", "K.TXT", "\xC5\xBF.txt",       // long s: folds to "s"
    "S.txt", "\xC4\x2Etxt",                  // not UTF-8: read as Windows-1252 (Ä.txt)
    "\xE4.TXT",                              // not UTF-8: ä.TXT
    "\xF0\x9F\x98\x80.txt", "\xEF\xBC\xA1.txt",  // beyond U+FFFF sorts before U+FF21 in UTF-16
    "", "name with spaces", "NAME WITH SPACES"};

TEST(FoldedNamesTest, MatchesAndOrdersNamesAsTheirFoldedTextsDo) {
  compare::TFoldedNames names;
  std::vector<int> ids;
  for (const QByteArray& n : kNames) ids.push_back(names.Add(n));
  for (int a = 0; a < kNames.size(); ++a) {
    const QString foldedA = compare::FoldedName(kNames[a]);
    EXPECT_EQ(names.Find(kNames[a]), ids[a]) << kNames[a].toHex().constData();
    for (int b = 0; b < kNames.size(); ++b) {
      const QString foldedB = compare::FoldedName(kNames[b]);
      EXPECT_EQ(ids[a] == ids[b], foldedA == foldedB)
          << kNames[a].toHex().constData() << " " << kNames[b].toHex().constData();
      EXPECT_EQ(names.Rank(ids[a]) < names.Rank(ids[b]), foldedA < foldedB)
          << kNames[a].toHex().constData() << " " << kNames[b].toHex().constData();
    }
  }
  EXPECT_EQ(names.Find("never added"), -1);
  EXPECT_EQ(names.Find("\xC3\xA9t\xC3\xA9"), -1);
}

TEST(FoldedNamesTest, ManyNamesKeepTheirNumbersAsTheTableGrows) {
  compare::TFoldedNames names;
  for (int i = 0; i < 5000; ++i) EXPECT_EQ(names.Add("File" + QByteArray::number(i)), i);
  for (int i = 0; i < 5000; ++i) {
    EXPECT_EQ(names.Find("FILE" + QByteArray::number(i)), i);
    EXPECT_EQ(names.Add("file" + QByteArray::number(i)), i);
  }
  EXPECT_EQ(names.Count(), 5000u);
  EXPECT_EQ(names.Find("file5000"), -1);
  EXPECT_LT(names.Rank(10), names.Rank(9));  // "file10" before "file9"
}

TEST(FoldedNamesTest, ANameAddedAfterTheOrderWasWorkedOutTakesItsPlace) {
  compare::TFoldedNames names;
  const int b = names.Add("b"), d = names.Add("D");
  EXPECT_LT(names.Rank(b), names.Rank(d));
  const int c = names.Add("C");
  EXPECT_LT(names.Rank(b), names.Rank(c));
  EXPECT_LT(names.Rank(c), names.Rank(d));
}

}  // namespace
