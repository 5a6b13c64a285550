/*
 * Checks how fonts, description sources, window positions and display measures are derived from
 * stored settings. Font and window records are encoded and read back, with records of a wrong
 * length refused. The other tests compute a result from values in memory: the font a slot really
 * uses, the place of a source in the list, whether a window lies on a screen, and tip times and
 * button sizes from slider positions. The system fonts are shared by the whole process, so the
 * test that sets them puts them back.
 */
#include "SettingsFixture.h"
#include "settings/SettingsMeasures.h"
#include "settings/TSettings.h"
#include "settings/WindowPos.h"

using namespace settings;

TEST(Fonts, RecordsAndDescriptions) {
  const TFontData courier{"Courier New", -15, 0};
  EXPECT_EQ(DecodeFontValue(EncodeFontValue(courier)), courier);
  // The name length is stored in one byte; 300 characters are cut to 254 on the way through.
  const QByteArray longName(300, 'n');
  // The longest name a reader takes back.
  EXPECT_EQ(DecodeFontValue(EncodeFontValue({longName, -9, 0})).value_or(TFontData()).name.size(),
            254);
  // Four bytes of height and one of style, but no name length: too short to be a font.
  EXPECT_FALSE(DecodeFontValue(QByteArray(5, '\0')));

  // Points are the height times 72 divided by the resolution: 15 * 72 / 96 = 11.25, shown as 11.
  // The sign does not matter: 20 at 120 dpi gives 12.
  EXPECT_EQ(FontDescription(courier, 96), "Courier New, 11 pt");
  EXPECT_EQ(FontDescription({"Sans", -16, fsBold | fsItalic | fsUnderline | fsStrikeOut}, 96),
            "Sans, 12 pt, Bold, Italic, Underline, Strike-out");
  EXPECT_EQ(FontDescription({"Sans", 20, fsItalic}, 120), "Sans, 12 pt, Italic");
}

TEST(Fonts, ASlotWithoutItsOwnFontUsesTheSystemOne) {
  SettingsStore store("/nonexistent/store");
  TSettings s(store);
  TSystemFonts fonts;
  fonts.listFont = {"List Font", -12, fsBold};
  fonts.defaultFont = {"Default Font", -11, 0};
  SetSystemFonts(fonts);
  s.FontSlots[3].custom = false;
  // The stored font stays in the slot while custom is off and is merely passed over, so turning
  // custom on below brings it back.
  s.FontSlots[0].font = {"Stored", -20, 0};
  EXPECT_EQ(s.FontOfSlot(0), fonts.listFont);
  EXPECT_EQ(s.FontOfSlot(1), fonts.listFont);
  EXPECT_EQ(s.FontOfSlot(3), fonts.defaultFont);
  EXPECT_EQ(s.FontOfSlot(2), (TFontData{"Courier New", -15, 0}));
  s.FontSlots[0].custom = true;
  EXPECT_EQ(s.FontOfSlot(0).name, "Stored");
  // Without this, tests run later in the same process would see the fonts set here.
  SetSystemFonts(TSystemFonts());
}

TEST(DescSources, PositionsFollowTheListOrder) {
  TSettingsValues v;
  EXPECT_EQ(v.DescSourcePosition(dsFileIdDiz), 0);
  EXPECT_EQ(v.DescSourcePosition(dsDescriptIon), 1);
  EXPECT_EQ(v.DescSourcePosition(dsFilesBbs), 2);
  EXPECT_EQ(v.DescSourceAt(3), dsArchiveComment);
  EXPECT_EQ(v.DescSourcePosition(7), -1);
  // Sources are recognised by their text. Entry 2 still names the same source at this point, and
  // the first match wins.
  v.ImportDescList[0].text = "files.bbs in lower case";  // matched ignoring case
  EXPECT_EQ(v.DescSourcePosition(dsFilesBbs), 0);
  v.ImportDescList[2].text = "something else";
  EXPECT_EQ(v.DescSourceAt(2), kNoDescSource);
  // Its text was at place 0 and has been overwritten above, so the source is no longer in the
  // list.
  EXPECT_EQ(v.DescSourcePosition(dsFileIdDiz), -1);
}

using WindowRecord = SettingsHome;

TEST_F(WindowRecord, OnlyAWholeRecordIsRead) {
  const TWindowPos pos{-4, 10, 640, 480, 77};
  ASSERT_TRUE(WriteWindowPos(store, "SearchWndPos", pos));
  // Five fields of four bytes each.
  EXPECT_EQ(store.ReadBinary("", "SearchWndPos")->size(), 20);
  EXPECT_EQ(ReadWindowPos(store, "SearchWndPos"), pos);
  // 19 and 21 are one byte off the right size on either side.
  for (int size : {0, 1, 19, 21}) {
    ASSERT_TRUE(store.WriteBinary("", "UserListWndPos", QByteArray(size, '\1')));
    EXPECT_FALSE(ReadWindowPos(store, "UserListWndPos")) << size;
  }
  EXPECT_FALSE(ReadWindowPos(store, "CompareWndPos"));
}

TEST(WindowPosition, LandsOnAPresentScreen) {
  const std::vector<TScreenRect> screens{{0, 0, 1024, 768}, {1024, 0, 1280, 1024}};
  EXPECT_TRUE(WindowPosOnScreen({100, 100, 300, 200, 0}, screens));
  EXPECT_TRUE(WindowPosOnScreen({2000, 900, 300, 200, 0}, screens));   // second screen
  // The second screen ends at 1024 + 1280 = 2304.
  EXPECT_FALSE(WindowPosOnScreen({2400, 100, 300, 200, 0}, screens));  // right of both
  EXPECT_FALSE(WindowPosOnScreen({-500, 100, 300, 200, 0}, screens));
  EXPECT_FALSE(WindowPosOnScreen({100, 1100, 300, 200, 0}, screens));
  EXPECT_FALSE(WindowPosOnScreen({100, 100, 300, 200, 0}, {}));
}

TEST(WindowPosition, AMaximisedWindowIsStoredAtTheScreensSize) {
  // A window of the full maximised size overhangs the screen by 4 on each side: 1032 - 8 = 1024
  // and 776 - 8 = 768. The last field is passed through.
  EXPECT_EQ(UnmaximizedPos({-4, -4, 1032, 776, 5}, 1032, 776), (TWindowPos{0, 0, 1024, 768, 5}));
  EXPECT_EQ(UnmaximizedPos({10, 20, 500, 400, 0}, 1032, 776), (TWindowPos{10, 20, 500, 400, 0}));
}

TEST(Measures, TipTimingFollowsTheDescriptionSettings) {
  TSettingsValues v;
  // The wait is in tenths of a second and the hide time in seconds, both turned into milliseconds.
  // The reshow pause is 67 percent of the wait: 1200 gives 804. A hide pause of -1 means the tip
  // stays.
  const struct {
    int wait;
    bool autohide;
    int hide;
    TTipTiming expected;
  } cases[] = {
      {12, false, 5, {1200, 804, -1}},
      {12, true, 5, {1200, 804, 5000}},
      {0, true, 0, {0, 0, -1}},  // a hide pause of 0 means no limit
      {15, true, 15, {1500, 1005, 15000}},
      {20, true, 1, {2000, 1340, 1000}},
  };
  for (const auto& c : cases) {
    v.DescWaitBar = c.wait;
    v.AutohideCheck = c.autohide;
    v.DescHideBar = c.hide;
    const TTipTiming t = DescriptionTipTiming(v);
    EXPECT_EQ(t.initialPause, c.expected.initialPause);
    EXPECT_EQ(t.reshowPause, c.expected.reshowPause) << c.wait;
    EXPECT_EQ(t.hidePause, c.expected.hidePause);
  }
  v.ButtonSizeBar = 0;
  // Seven slider steps add 14 to the edge, two for each step.
  EXPECT_EQ(ToolbarButtonEdge(v), 21);
  v.ButtonSizeBar = 7;
  EXPECT_EQ(ToolbarButtonEdge(v), 35);
}
