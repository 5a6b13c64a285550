// Column layouts: defaults, the 56-byte value, a round trip of every layout through the
// settings store, and malformed values.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtEndian>

#include "lists/ColumnLayout.h"
#include "settings/SettingsStore.h"

using namespace lists;

// Checks column layouts, each an order and a visibility flag for eleven columns, and their stored
// form. Packed, a layout is eleven four-byte column numbers, eleven visibility bytes and one
// reserved byte: 44 + 11 + 1 = 56. Unpacking yields a layout only if the size is right and the
// order names each column once; loading from the store puts the default in place of a value that
// fails this.
TEST(ColumnLayout, Defaults) {
  const TColumnLayout files = DefaultLayout(liFiles);
  EXPECT_EQ(files.Order, (std::array<int32_t, 11>{0, 1, 2, 3, 4, 5, 7, 6, 8, 9, 10}));
  // The compare list: the medium's size and date beside the catalog's.
  EXPECT_EQ(DefaultLayout(liCompare).Order,
            (std::array<int32_t, 11>{0, 1, 2, 7, 3, 8, 4, 5, 6, 9, 10}));
  for (int i : {liDisks, liFound, liUser}) {
    const TColumnLayout l = DefaultLayout(i);
    for (int p = 0; p < kLayoutColumns; ++p) {
      EXPECT_EQ(l.Order[p], p);
      EXPECT_EQ(l.Visible[p], 1);
    }
  }
  EXPECT_EQ(LayoutValueName(4), "ListView4");
  EXPECT_EQ(LayoutTitle(liCompare), "Compare to Media Results List");
}

TEST(ColumnLayout, TheValueIs56BytesLittleEndian) {
  TColumnLayout l = DefaultLayout(liFound);
  // Swapping the two ends puts column 10 at offset 0 and column 0 at offset 40, the tenth position
  // times four bytes.
  l.Swap(0, 10);
  l.Visible[1] = 0;
  const QByteArray bytes = PackLayout(l);
  ASSERT_EQ(bytes.size(), 56);
  EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData()), 10);
  EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 40), 0);
  EXPECT_EQ(bytes[44], 1);  // visibility of position 0
  EXPECT_EQ(bytes[45], 0);
  EXPECT_EQ(bytes[55], 0);  // reserved
  EXPECT_EQ(UnpackLayout(bytes), l);
}

TEST(ColumnLayout, MalformedValuesFallBackToTheDefault) {
  const QByteArray good = PackLayout(DefaultLayout(liUser));
  QByteArray repeated = good;
  qToLittleEndian<qint32>(3, repeated.data() + 4);  // column 3 twice, column 1 missing
  QByteArray outside = good;
  // One past the last column, 10; the next value tries the other side of the range.
  qToLittleEndian<qint32>(11, outside.data());
  QByteArray negative = good;
  qToLittleEndian<qint32>(-1, negative.data() + 8);
  // Lengths of 55, 57 and 0 fail by size alone, while the last three have the right size and fail
  // by their order.
  for (const QByteArray& bad : {good.left(55), good + '\0', QByteArray(), repeated, outside, negative})
    EXPECT_FALSE(UnpackLayout(bad).has_value()) << bad.toHex().toStdString();

  QTemporaryDir dir;
  settings::SettingsStore store(dir.filePath("settings.store"));
  ASSERT_TRUE(store.WriteBinary("Columns", "ListView3", repeated));
  ASSERT_TRUE(store.WriteString("Columns", "ListView2", "not binary"));
  TColumnLayouts layouts;
  // Changed before Load, so that the default found afterwards proves Load resets the layout and
  // does not just skip the bad value.
  layouts[liUser].Visible[0] = 0;
  layouts.Load(store);
  EXPECT_EQ(layouts[liUser], DefaultLayout(liUser));
  EXPECT_EQ(layouts[liFound], DefaultLayout(liFound));
}

TEST(ColumnLayout, EveryLayoutSurvivesTheStore) {
  QTemporaryDir dir;
  settings::SettingsStore store(dir.filePath("settings.store"));
  TColumnLayouts saved;
  for (int i = 0; i < kLayoutCount; ++i) {
    // Each layout gets its own change, so values stored under the wrong name would show: layout 0
    // swaps positions 0 and 10 and hides 3, layout 1 swaps 1 and 9 and hides 4.
    saved[i].Swap(i, 10 - i);
    saved[i].Visible[(i + 3) % kLayoutColumns] = 0;
    ASSERT_TRUE(saved.Save(i, store));
    EXPECT_EQ(store.ReadBinary("Columns", LayoutValueName(i))->size(), 56);
  }
  TColumnLayouts loaded;
  loaded.Load(store);
  for (int i = 0; i < kLayoutCount; ++i) {
    EXPECT_EQ(loaded[i], saved[i]) << i;
    // Guards the comparison above, which would also hold if both sides were still defaults.
    EXPECT_NE(loaded[i], DefaultLayout(i)) << i;
  }
  // Moving beyond either end does nothing.
  TColumnLayout l = DefaultLayout(liFound);
  EXPECT_FALSE(l.Swap(0, -1));
  EXPECT_FALSE(l.Swap(10, 11));
  EXPECT_EQ(l, DefaultLayout(liFound));
}
