/*
 * Checks the list handling behind the settings: turning string lists into one line of text and
 * back, cleaning typed masks, moving selected entries, and adding to the autoload and mask lists.
 * The first three are plain functions run over tables of input and expected result. The adding
 * goes through TSettings, where a refusal shows in the return value, the list and the messages the
 * fake user interface collected.
 */
#include "SettingsFixture.h"
#include "settings/CommaText.h"
#include "settings/ListEditing.h"
#include "settings/TSettings.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

using namespace settings;

// Both directions are checked on the same pairs. An empty item between commas needs no quotes, and
// a quote inside an item is doubled.
TEST(CommaText, QuotesOnlyWhatNeedsIt) {
  const struct {
    QStringList items;
    QString text;
  } cases[] = {
      {{}, ""},
      {{"a", "b"}, "a,b"},
      {{"a b"}, "\"a b\""},
      {{"a,b"}, "\"a,b\""},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{"tab\there"}, "\"tab\there\""},
      {{"/x/é.ctf", "", "z"}, "/x/é.ctf,,z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToCommaText(c.items), c.text);
    EXPECT_EQ(FromCommaText(c.text), c.items) << c.text.toStdString();
  }
}

// A closing quote ends the item even without a comma, so "x"y gives two items, and an open quote
// runs to the end. An empty last item counts only when quoted: a, gives one item.
TEST(CommaText, ReadingSplitsAtBlanksOutsideQuotes) {
  const struct {
    QString text;
    QStringList items;
  } cases[] = {
      {"a b", {"a", "b"}},    {"  a ,  b  ", {"a", "b"}}, {"a,", {"a"}},
      {"\"x\"y", {"x", "y"}}, {"\"open", {"open"}},       {"\"\"", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(FromCommaText(c.text), c.items) << c.text.toStdString();
}

// Wildcards directly after a star are dropped before separators are taken out. So **? becomes one
// star, but the stars in *,*.nfo are still apart at that point and both stay.
TEST(ListEditing, DescriptionMasksAreCleaned) {
  const struct {
    QString typed, stored;
  } cases[] = {
      {"**?.txt", "*.TXT"},  {"a,b/c", "ABC"}, {",", ""},       {"*?X", "*X"},
      {"*,*.nfo", "**.NFO"}, {"x\\y*", "XY*"}, {"?*?a", "?*A"}, {"file_id.diz", "FILE_ID.DIZ"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanDescMask(c.typed), c.stored) << c.typed.toStdString();
}

// The result lists old indexes by new place: {1, 2, 0, 3} puts old entries 1 and 2 first and old
// entry 0 third.
TEST(ListEditing, SelectedEntriesMoveOnePlace) {
  const struct {
    QList<bool> selected;
    bool up;
    QList<int> order;
  } cases[] = {
      {{false, true, false}, true, {1, 0, 2}},
      {{true, false, false}, true, {0, 1, 2}},           // already first
      {{true, true, false, true}, true, {0, 1, 3, 2}},   // a block at the top stays
      {{false, true, true, false}, true, {1, 2, 0, 3}},  // a block moves together
      {{false, true, false}, false, {0, 2, 1}},
      {{false, true, true}, false, {0, 1, 2}},  // a block at the bottom stays
      {{true, false, true, false}, false, {1, 0, 3, 2}},
      {{}, true, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(MoveSelectedOrder(c.selected, c.up), c.order);
}

class Autoload : public SettingsHome {
 protected:
  testsupport::FakeUi ui;
};

TEST_F(Autoload, TheSameCatalogIsListedOnce) {
  TSettings s(store);
  const QString file = homePath() + "/a.ctf";
  testsupport::writeFile(file, "x");
  EXPECT_TRUE(s.AddAutoloadCatalog(file));
  EXPECT_TRUE(s.SettingsModified);
  // The same file by a roundabout path: paths are compared after the dot parts are resolved.
  EXPECT_FALSE(s.AddAutoloadCatalog(homePath() + "/./sub/../a.ctf"));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "Notice");
  EXPECT_EQ(ui.messages()[0].text, "Selected catalog is already listed for autoloading.");
  EXPECT_EQ(ui.messages()[0].icon, ui::MsgIcon::Information);
  EXPECT_TRUE(s.AddAutoloadCatalog(homePath() + "/A.ctf"));  // another file here
  EXPECT_EQ(s.AutoloadList.size(), 2);
}

TEST_F(Autoload, The100thCatalogIsRefused) {
  TSettings s(store);
  // None of these files exists, so adding does not ask for an existing file.
  for (int i = 0; i < kMaxAutoload; ++i)
    ASSERT_TRUE(s.AddAutoloadCatalog(QString("/c%1.ctf").arg(i)));
  // This name is new as long as kMaxAutoload is at most 99, so the refusal comes from the limit.
  // Unlike a duplicate, it brings no message.
  EXPECT_FALSE(s.AddAutoloadCatalog("/c99.ctf"));
  EXPECT_EQ(s.AutoloadList.size(), kMaxAutoload);
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(Autoload, DescriptionMasksAreAddedCleaned) {
  TSettings s(store);
  EXPECT_TRUE(s.AddDescMask("**?.txt"));
  // Nothing is left of this mask after cleaning, and an empty mask is not stored.
  EXPECT_FALSE(s.AddDescMask(","));
  EXPECT_EQ(s.DescList, QStringList{"*.TXT"});
}
