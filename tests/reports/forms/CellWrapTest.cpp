// How a cell's text breaks into lines, in a monospaced face where a width is a number of
// characters.
#include <QFont>
#include <QFontInfo>

#include "reports/forms/PrintFixture.h"
#include "reports/print/CellWrap.h"

using namespace reports;

namespace {

TEST(CellWrap, BreaksAtBlanksElseBetweenCharactersNeverAfterAHyphen) {
  printtest::EnsureApplication();
  QFont font("DejaVu Sans Mono");
  font.setPixelSize(12);
  ASSERT_EQ(QFontInfo(font).family(), "DejaVu Sans Mono");
  const QFontMetricsF metrics(font);
  const double letter = metrics.horizontalAdvance(u'x');
  struct Case {
    const char* text;
    int width;  // characters
    QStringList lines;
  } cases[] = {
      {"fits", 4, {"fits"}},
      {"two words", 6, {"two", "words"}},
      {"one two three", 8, {"one two", "three"}},
      {"blanks   between", 10, {"blanks", "between"}},
      {"file_12345_59.iso", 8, {"file_123", "45_59.is", "o"}},
      // The break would fall after a hyphen: it is taken one character earlier.
      {"adwaita-icon-theme", 8, {"adwaita", "-icon-th", "eme"}},
      {"a-b", 2, {"a", "-b"}},
      {"-x", 1, {"-", "x"}},
      {"long_word then", 6, {"long_w", "ord", "then"}},
      {"lines\n\nkept", 10, {"lines", "", "kept"}},
      {"", 3, {""}},
      // A character with its combining accent stays together.
      {"e\xcc\x81t\xc3\xa9", 1, {"e\xcc\x81", "t", "\xc3\xa9"}},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(WrapCell(text, c.width * letter + 0.5, metrics), c.lines) << c.text;
  }
}

}  // namespace
