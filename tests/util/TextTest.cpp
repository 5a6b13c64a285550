#include <gtest/gtest.h>

#include "util/Text.h"

TEST(Text, DisplayTextTakesUtf8OrWindows1252) {
  EXPECT_EQ(util::DisplayText(QByteArray("Caf\xC3\xA9")), QString::fromUtf8("Café"));
  EXPECT_EQ(util::DisplayText(QByteArray("Caf\xE9")), QString::fromUtf8("Café"));
  EXPECT_EQ(util::DisplayText(QByteArray("\x80 \x93x\x94")), QString::fromUtf8("€ “x”"));
  // An overlong encoding is not UTF-8.
  EXPECT_EQ(util::DisplayText(QByteArray("\xC0\xAF")), QString::fromUtf8("À¯"));
}

TEST(Text, CutUtf8KeepsWholeCharacters) {
  struct Case {
    QByteArray in;
    int max;
    QByteArray out;
  } cases[] = {
      {"abc", 5, "abc"},
      {"abcdef", 3, "abc"},
      {"ab\xC3\xA9", 3, "ab"},      // é would be split
      {"ab\xE2\x82\xAC", 4, "ab"},  // € would be split
      {"ab\xE2\x82\xAC"
       "d",
       5, "ab\xE2\x82\xAC"},
      {"ab\xF0\x9F\x98\x80", 5, "ab"},  // a four-byte character
      {"ab\xE9\xE9\xE9", 3, "ab\xE9"},  // Windows-1252 text is cut at the byte
  };
  for (const Case& c : cases)
    EXPECT_EQ(util::CutUtf8(c.in, c.max), c.out) << c.in.toHex().constData();
}
