#include <gtest/gtest.h>

#include <QStringList>

#include "settings/ToolbarLayout.h"

using namespace settings;

namespace {

// A toolbar of four buttons: A B | C D (the separator carries tag 3).
constexpr TToolbarButtonDef kDesign[] = {
    {1, "A", "MenuA"}, {2, "B", "MenuB"}, {3, nullptr, nullptr}, {4, "C", "MenuC"}, {5, "D", "MenuD"},
};

// Layouts written as "1 2 - 4 | 5": tags, "-" a separator, "|" the divider.
QByteArray Bytes(const QString& text) {
  QByteArray bytes;
  for (const QString& word : text.split(' ', Qt::SkipEmptyParts))
    bytes.append(char(word == "-" ? kLayoutSeparator : word == "|" ? kLayoutDivider : word.toInt()));
  return bytes;
}

QString Text(const TToolbarLayout& layout) {
  QStringList words;
  for (int code : layout.Entries())
    words << (code == kLayoutSeparator ? "-" : code == kLayoutDivider ? "|" : QString::number(code));
  return words.join(' ');
}

TToolbarLayout Load(const QString& stored) { return TToolbarLayout::FromStored(Bytes(stored), kDesign); }

}  // namespace

TEST(ToolbarLayout, NothingStoredGivesTheDesignOrderWithNoUnusedButtons) {
  const TToolbarLayout small = TToolbarLayout::FromStored({}, kDesign);
  EXPECT_EQ(Text(small), "1 2 - 4 5 |");
  EXPECT_EQ(small.Shown(), QList<int>({1, 2, 0, 4, 5}));

  // The program's own toolbar: every button once, separators where it has them.
  const TToolbarLayout real = TToolbarLayout::FromStored({});
  EXPECT_EQ(real.Divider(), real.Count() - 1);
  ASSERT_EQ(real.Count(), int(ToolbarButtons().size()) + 1);
  for (size_t k = 0; k < ToolbarButtons().size(); ++k) {
    const TToolbarButtonDef& b = ToolbarButtons()[k];
    EXPECT_EQ(real.At(int(k)), b.Separator() ? kLayoutSeparator : b.tag) << k;
  }
}

TEST(ToolbarLayout, StoredLayoutsAreMergedWithTheToolbarsButtons) {
  const struct {
    const char* stored;
    const char* loaded;
  } cases[] = {
      {"1 2 - 4 5 |", "1 2 - 4 5 |"},
      {"5 - 1 | 2 4", "5 - 1 | 2 4"},
      // A button the layout lacks follows its nearest shown left neighbour of the design.
      {"1 2 - 4 |", "1 2 - 4 5 |"},
      {"4 1 | 2", "4 5 1 | 2"},
      {"1 - 5 | 2", "1 4 - 5 | 2"},  // C's left neighbour B is unused: after A
      {"2 4 5 |", "1 2 4 5 |"},      // no left neighbour: first
      {"| 1 2 4", "5 | 1 2 4"},      // no shown left neighbour: first
      {"4 5", "1 2 4 5 |"},          // no divider: all stored entries shown
      // Bytes of no button, a separator's design tag, repeated buttons and dividers go.
      {"1 99 2 | 254 4 5", "1 2 | 4 5"},
      {"1 3 2 2 | 1 4 | 5", "1 2 | 4 5"},
      // Separators never lead, meet, end the shown part or lie among the unused buttons.
      {"- 1 - - 2 - | - 4 5", "1 - 2 | 4 5"},
      {"- - |", "1 2 4 5 |"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(Load(c.stored)), c.loaded) << c.stored;
}

TEST(ToolbarLayout, StoringGivesOneByteAnEntryAndLoadsBackTheSame) {
  const TToolbarLayout layout = Load("4 - 1 | 2 5");
  EXPECT_EQ(layout.ToStored(), QByteArray("\x04\x00\x01\xff\x02\x05", 6));
  EXPECT_EQ(Text(TToolbarLayout::FromStored(layout.ToStored(), kDesign)), "4 - 1 | 2 5");
  // A value longer than the store holds is read up to its limit.
  QByteArray huge = Bytes("1 2 |");
  huge.insert(0, QByteArray(300, '\x01'));
  EXPECT_EQ(Text(TToolbarLayout::FromStored(huge, kDesign)), "1 2 4 5 |");
}

TEST(ToolbarLayout, WhichEntriesMayMoveAndTakeASeparator) {
  const TToolbarLayout layout = Load("1 - 2 4 | 5");  // divider at 4
  const struct {
    int i;
    bool up, down, separator, remove;
  } cases[] = {
      {0, false, true, false, true},   // first; a separator follows already
      {1, false, true, false, true},   // a separator at index 1 cannot lead
      {2, true, true, true, true},     //
      {3, true, false, false, true},   // last shown: no separator before the divider
      {4, false, false, false, false}, // the divider
      {5, false, false, false, false}, // unused: only placement
  };
  for (const auto& c : cases) {
    EXPECT_EQ(layout.CanMove(c.i, -1), c.up) << c.i;
    EXPECT_EQ(layout.CanMove(c.i, +1), c.down) << c.i;
    EXPECT_EQ(layout.CanAddSeparator(c.i), c.separator) << c.i;
    EXPECT_EQ(layout.CanRemove(c.i), c.remove) << c.i;
  }
  // A separator cannot move to just before the divider.
  EXPECT_FALSE(Load("1 - 2 | 4 5").CanMove(1, +1));
  EXPECT_TRUE(Load("1 - 2 4 | 5").CanMove(1, +1));
}

TEST(ToolbarLayout, EditsKeepTheOrderAndNoSeparatorsMeet) {
  TToolbarLayout layout = Load("1 2 - 4 5 |");
  EXPECT_EQ(layout.Move(0, +1), 1);
  EXPECT_EQ(Text(layout), "2 1 - 4 5 |");
  EXPECT_EQ(layout.Move(3, -1), 2);  // C up past the separator
  EXPECT_EQ(Text(layout), "2 1 4 - 5 |");
  EXPECT_EQ(layout.AddSeparator(0), 1);
  EXPECT_EQ(Text(layout), "2 - 1 4 - 5 |");
  EXPECT_EQ(layout.AddSeparator(2), 3);
  EXPECT_EQ(Text(layout), "2 - 1 - 4 - 5 |");
  EXPECT_EQ(layout.Remove(2), 2);  // A between two separators: one separator goes with it
  EXPECT_EQ(Text(layout), "2 - 4 - 5 | 1");
  EXPECT_EQ(layout.Remove(1), 1);  // a separator is deleted
  EXPECT_EQ(Text(layout), "2 4 - 5 | 1");
  EXPECT_EQ(layout.Remove(3), 3);  // the last shown button: its separator may not end the row
  EXPECT_EQ(Text(layout), "2 4 | 1 5");

  // A separator moved onto another: the moved one stays selected, the other goes.
  TToolbarLayout seps = Load("1 - 2 - 4 5 |");
  EXPECT_EQ(seps.Move(1, +1), 2);
  EXPECT_EQ(Text(seps), "1 2 - 4 5 |");
  // Moving the only button from between two separators.
  TToolbarLayout between = Load("1 - 2 - 4 | 5");
  EXPECT_EQ(between.Move(2, +1), 2);
  EXPECT_EQ(Text(between), "1 - 2 4 | 5");
}

TEST(ToolbarLayout, PlacingAnUnusedButton) {
  TToolbarLayout layout = Load("1 - 2 | 4 5");
  EXPECT_FALSE(layout.CanPlace(4, 5));  // only to a shown place
  EXPECT_FALSE(layout.CanPlace(1, 0));  // only unused buttons
  EXPECT_EQ(layout.Place(4, 0), 0);
  EXPECT_EQ(Text(layout), "4 1 - 2 | 5");
  EXPECT_EQ(layout.Place(5, 4), 4);  // onto the divider: the end of the shown ones
  EXPECT_EQ(Text(layout), "4 1 - 2 5 |");
}
