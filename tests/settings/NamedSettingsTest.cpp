/*
 * Puts the rows of the named settings table through their get and set functions, with SettingText
 * turning a value into the text that set reads back. The string set returns is its verdict: empty
 * for accepted, anything else for refused, in which case the values must stay as they were. The
 * tests work on local TSettingsValues objects, yet folder settings are also checked against the
 * disk, so their folders have to be made first.
 */
#include <QSet>

#include "SettingsFixture.h"
#include "settings/NamedSettings.h"

using namespace settings;

using NamedSettingsTest = SettingsHome;

TEST_F(NamedSettingsTest, EveryValueReadsBackFromItsText) {
  TSettingsValues v;
  // Both default folders must exist before the loop, because a folder setting refuses a path that
  // is missing, as "/no/such/folder" shows in the next test.
  QDir().mkpath(v.CatalogPathEdit);
  QDir().mkpath(v.ExtractDir);
  // The second path contains a comma and quotes, so the list's text has to quote it or it would be
  // split into the wrong items.
  v.AutoloadList = {"/a b.ctf", "/c,\"d\".ctf"};
  v.DescList = {"*.TXT", "FILE_ID.DIZ"};
  v.FontSlots[1] = {true, {"Noto Sans Mono", -14, fsBold | fsUnderline}};
  v.ImportDescList[0].checked = true;
  v.ToolbarDock = Toolbar3;
  v.TempRemoval = AlwaysLeaveTemp;
  QSet<QString> names;
  for (const TNamedSetting& s : NamedSettings()) {
    // Names are compared in lower case: two rows differing just in case would leave the set
    // smaller than the table and fail the size check.
    names.insert(s.name.toLower());
    TSettingsValues other;
    const QString text = SettingText(s.get(v));
    EXPECT_EQ(s.set(other, text), QString()) << s.name.toStdString() << " " << text.toStdString();
    EXPECT_EQ(s.get(other), s.get(v)) << s.name.toStdString();
  }
  EXPECT_EQ(names.size(), qsizetype(NamedSettings().size()));
  EXPECT_TRUE(names.contains("arcgzip"));
  EXPECT_TRUE(names.contains("font5"));
  EXPECT_EQ(SettingText(FindNamedSetting("importdesclist")->get(v)),
            "FILE_ID.DIZ:on,DESCRIPT.ION:off,FILES.BBS:off,Compressed:off");
}

TEST_F(NamedSettingsTest, BadValuesAreRefusedAndChangeNothing) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"CreateBakCheck", "maybe"},
      {"AutoSaveEdit", "241"},
      {"AutoSaveEdit", "1"},
      {"AutoSaveEdit", "15 minutes"},
      {"DescWaitBar", "21"},
      {"FileDoubleClickCombo", "6"},
      {"ButtonSizeBar", "-1"},
      {"DescTruncEdit", "0"},
      {"DescMaxLevels", "9"},
      {"ToolbarDock", "Toolbar5"},
      {"TempRemoval", "sometimes"},
      {"CatalogPathEdit", "/no/such/folder"},
      {"Font2", "custom,Courier New,-15"},
      {"Font2", "bold,Courier New,-15,0"},
      {"Font2", "custom,Courier New,-15,16"},
      {"ImportDescList", "FILE_ID.DIZ:on,FILES.BBS:on,DESCRIPT.ION:on"},
      {"ImportDescList", "FILE_ID.DIZ:on,FILE_ID.DIZ:on,DESCRIPT.ION:on,Compressed:on"},
      {"ImportDescList", "FILE_ID:on,FILES.BBS:on,DESCRIPT.ION:on,Compressed:on"},
      {"DescList", "*.TXT,\",\""},
      {"AutoloadList", "/a.ctf,/b/../a.ctf"},
      {"CustomToolbar", "ButtonNew,ButtonNope"},
  };
  for (const auto& c : cases) {
    const TNamedSetting* s = FindNamedSetting(c.name);
    ASSERT_TRUE(s) << c.name;
    TSettingsValues v;
    const TSettingsValues before = v;
    EXPECT_FALSE(s->set(v, c.text).isEmpty()) << c.name << " " << c.text;
    EXPECT_EQ(v, before) << c.name << " " << c.text;
  }
  TSettingsValues v;
  QStringList many;
  // The loop runs up to and including kMaxAutoload, giving one path more than the list may hold.
  // The paths all differ, so a duplicate cannot be the reason for the refusal.
  for (int i = 0; i <= kMaxAutoload; ++i) many << QString("/c%1.ctf").arg(i);
  EXPECT_FALSE(FindNamedSetting("AutoloadList")->set(v, many.join(',')).isEmpty());
}

TEST_F(NamedSettingsTest, TextIsTakenTheWayTheDialogTakesIt) {
  TSettingsValues v;
  // Masks are cleaned on the way in: "**?.txt" becomes "*.TXT" and "a/b" loses its slash to become
  // "AB".
  EXPECT_EQ(FindNamedSetting("DescList")->set(v, "**?.txt,a/b"), QString());
  EXPECT_EQ(v.DescList, (QStringList{"*.TXT", "AB"}));
  // A toolbar layout by button names, merged as a stored one: the missing buttons are shown.
  const TNamedSetting* toolbar = FindNamedSetting("CustomToolbar");
  EXPECT_EQ(toolbar->set(v, "buttonnew,|,ButtonSave"), QString());
  const QString layout = SettingText(toolbar->get(v));
  EXPECT_TRUE(layout.startsWith("ButtonNew,ButtonOpen,ButtonPrint,")) << layout.toStdString();
  EXPECT_TRUE(layout.endsWith(",|,ButtonSave")) << layout.toStdString();
  // Empty text is accepted and leaves the layout empty, instead of being merged into a full row of
  // buttons.
  EXPECT_EQ(toolbar->set(v, ""), QString());
  EXPECT_TRUE(v.CustomToolbar.isEmpty());
  QDir().mkpath(homePath() + "/cats");
  EXPECT_EQ(FindNamedSetting("CatalogPathEdit")->set(v, homePath() + "/cats"), QString());
  EXPECT_EQ(v.CatalogPathEdit, homePath() + "/cats/");
  EXPECT_EQ(FindNamedSetting("AutoloadList")->set(v, "/x/./y.ctf"), QString());
  EXPECT_EQ(v.AutoloadList, QStringList{"/x/y.ctf"});
}
