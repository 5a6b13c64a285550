// Clean-up of imported description text: line breaks and blanks, wrapping, DOS characters.
#include <gtest/gtest.h>

#include <QStringList>

#include "descfiles/DescText.h"
#include "descfiles/DosText.h"

using namespace descfiles;

struct NormalizeCase {
  const char* in;
  const char* out;
};

TEST(NormalizeDescription, LineBreaksAndBlanks) {
  const NormalizeCase cases[] = {
      {"", ""},
      {"one", "one"},
      {"  one \t", "one"},
      {"a\rb\nc\r\nd\n\re", "a\r\nb\r\nc\r\nd\r\ne"},
      {"a\n\nb", "a\r\n\r\nb"},             // an empty line stays empty
      {"a\n   \nb", "a\r\n \r\nb"},         // a line of blanks keeps its last one
      {"a\n\t \x1A\nb", "a\r\n\x1A\r\nb"},  // ... whichever it is
      {"text\r\n\r\n  \r\n\x1A", "text"},   // trailing blanks and breaks go
      {"\n\nlead", "\r\n\r\nlead"},         // leading empty lines stay
      {"x\xC2\xA0", "x"},                   // the DOS blank once decoded (no-break space)
      {"x\xFF", "x"},                       // ... and as the byte in single-byte text
  };
  for (const NormalizeCase& c : cases)
    EXPECT_EQ(NormalizeDescription(QByteArray(c.in)), QByteArray(c.out)) << c.in;
}

TEST(WrapDescription, BreaksBeforeSpacesAndPunctuation) {
  // 120 characters without breaks: three lines, each break before a space.
  QString text;
  while (text.size() < 120) text += "word ";
  text.truncate(119);
  text += "x";
  QString wrapped = text;
  EXPECT_FALSE(WrapDescription(wrapped, 50, 0));
  const QStringList lines = NormalizeDescription(wrapped).split("\r\n");
  ASSERT_EQ(lines.size(), 3);
  for (const QString& l : lines) EXPECT_LE(l.size(), 51);
  EXPECT_EQ(lines.join(' '), text);

  QString limited = text;
  EXPECT_TRUE(WrapDescription(limited, 50, 2));
  EXPECT_EQ(NormalizeDescription(limited).split("\r\n").size(), 2);
}

TEST(WrapDescription, RulesOfTheBreak) {
  // Without a break character the line is cut hard after width + 1 characters.
  QString hard(60, 'a');
  WrapDescription(hard, 50, 0);
  EXPECT_EQ(hard, QString(50, 'a') + "\r\n" + QString(10, 'a'));
  // The punctuation mark starts the next line.
  QString comma = QString(45, 'a') + "," + QString(20, 'b');
  WrapDescription(comma, 50, 0);
  EXPECT_EQ(comma, QString(45, 'a') + "\r\n," + QString(20, 'b'));
  // A line up to width + 2 characters stays whole.
  QString fits(52, 'a');
  WrapDescription(fits, 50, 0);
  EXPECT_EQ(fits, QString(52, 'a'));
  // An existing break inside the width starts the next line.
  QString broken = "short\r\n" + QString(60, 'c');
  WrapDescription(broken, 50, 0);
  EXPECT_EQ(broken, "short\r\n" + QString(50, 'c') + "\r\n" + QString(10, 'c'));
}

TEST(WrapDescription, CountsCharactersNotBytes) {
  QByteArray text = QString(60, QChar(0x00E9)).toUtf8();  // é, two bytes each
  WrapDescription(text, 50, 0);
  EXPECT_EQ(QString::fromUtf8(text),
            QString(50, QChar(0x00E9)) + "\r\n" + QString(10, QChar(0x00E9)));
}

TEST(ConvertDosChars, LineDrawingAndCodePage437) {
  struct Case {
    const char* in;
    const char* out;  // UTF-8
  } cases[] = {
      {"\xC9\xCD\xBB", "+-+"},
      {"\xBA x \xB3", "| x |"},
      {"\xDB\xB0\xB1\xB2\xDC\xDF", "######"},
      {"\xFA", "\xC2\xB7"},                                      // middle dot
      {"\xF9\xF8\xFE", "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"},  // bullets
      {"Gesti\xA2n", "Gesti\xC3\xB3n"},                          // other bytes in code page 437
      {"\x82t\x82", "\xC3\xA9t\xC3\xA9"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},  // valid UTF-8 stays as it is
      {"\x1A\x04", "\x1A\x04"},        // control characters stay
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConvertDosChars(QByteArray(c.in)), QByteArray(c.out)) << c.in;
}
