/*
 * Checks how settings travel between a TSettings object and the store: the exact bytes a save
 * writes, what a load makes of missing, malformed or out-of-range values, and what happens when
 * the store cannot be written or read. Tests either save through TSettings and read the raw values
 * back, or plant raw values with WriteKey and load them. Two sets of defaults are kept apart: the
 * initial values of TSettingsValues apply when there is no usable store, the fallback words when
 * the program key exists but a value in it does not. After a load, SettingsModified tells whether
 * a complete save is wanted.
 */
#include <QtEndian>

#include "SettingsFixture.h"
#include "settings/Revision.h"
#include "settings/SettingsBits.h"
#include "settings/TSettings.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

using namespace settings;

namespace {

// Builds the stored form of a packed word: four bytes, lowest first, whatever the byte order of
// the machine. Word(0x24) gives 24 00 00 00.
QByteArray Word(quint32 w) {
  QByteArray b(4, '\0');
  qToLittleEndian<quint32>(w, b.data());
  return b;
}

// A missing value or one of another size fails the test but does not end it; the caller then goes
// on with 0.
quint32 StoredWord(const SettingsStore& store, const QString& name) {
  std::optional<QByteArray> b = store.ReadBinary("", name);
  EXPECT_TRUE(b && b->size() == 4) << name.toStdString();
  return b && b->size() == 4 ? qFromLittleEndian<quint32>(b->constData()) : 0;
}

// Every setting away from its initial state, so a round trip shows each bit.
void ChangeEverything(TSettingsValues& v) {
  v.ShowPrevCheck = false;
  v.ViewStatusCheck = false;
  v.ArchivesSortCheck = false;
  v.TipsCheck = false;
  v.FormattedSizesCheck = false;
  v.DisableSmoothCheck = false;
  v.ShowShortcutsCheck = false;
  // Index 5 is 1 + 4, so it needs the third index bit, which is stored apart from the lower two
  // (bits 18-19 and bit 31 of AdvSettings).
  v.FileDoubleClickCombo = 5;
  v.DescAsTipsCheck = false;
  v.DescWaitBar = 18;
  v.AutohideCheck = true;
  v.DescHideBar = 15;
  v.CatalogPathEdit = "/srv/catalogs/";
  v.CreateBakCheck = false;
  v.AutoSaveCheck = false;
  v.AutoSaveEdit = 239;
  v.ExternalViewerCheck = true;
  v.ViewerEdit = "/usr/bin/my viewer";
  v.ShortFilenamesCheck = true;
  v.ShellEdit = "/usr/bin/thunar";
  v.ToolbarDock = Toolbar4;
  v.ToolbarVisible = false;
  v.ToolbarFloating = true;
  v.ButtonSizeBar = 7;
  v.OldButtonsCheck = true;
  // The length is passed because the second byte is zero; without it the array would end after one
  // byte.
  v.CustomToolbar = QByteArray("\x01\x00\x05\xff\x03", 5);
  // The custom flag is inverted rather than set, because slots 2 and 5 are custom from the start
  // and a plain true would leave them unchanged. The name has 12 characters but takes 14 bytes in
  // UTF-8.
  for (TFontSlot& s : v.FontSlots) s = {!s.custom, {QString::fromUtf8("Ünïcode Mono"), -21, 0x0F}};
  // The archive comment moves from last place to first and three of the four sources are ticked;
  // initially none is. Order and ticks therefore both differ from the initial list.
  v.ImportDescList = {{{DescSourceText(dsArchiveComment), true},
                       {DescSourceText(dsFilesBbs), false},
                       {DescSourceText(dsFileIdDiz), true},
                       {DescSourceText(dsDescriptIon), true}}};
  v.DescTruncCheck = true;
  v.DescTruncEdit = 15;
  v.DescKeepCurrentCheck = false;
  v.UpdateNameCheck = false;
  v.EjectMediaCheck = false;
  v.IgnoreFoldersCheck = false;
  v.IgnoreFilesCheck = false;
  v.IgnoreRecycleCheck = false;
  v.SetSerialCheck = false;
  v.SerialAskCheck = false;
  v.InsertedMediaCheck = false;
  v.InsideZipCheck = false;
  // Archive codes count from 1 and the boxes from 0, hence code - 1.
  for (int code : {1, 7, 14}) v.ArcBoxes[code - 1] = false;
  v.ArchiveDescOnly = true;
  v.ArchiveQuickScan = true;
  v.ExtractDir = "/tmp/x y/";
  v.RestoreDirCheck = true;
  v.TempRemoval = AlwaysLeaveTemp;
  v.DescList = {"FILE_ID.DIZ", "*.TXT"};
  v.DescAlwaysCheck = true;
  v.DescMaxLevels = 8;
  v.AutoloadCheck = true;
  // Spaces, commas and quotes inside the names matter here: the list is stored as one
  // comma-separated text, so such entries survive only if they are quoted and unquoted correctly.
  v.AutoloadList = {"/home/u/a b.ctf", "/home/u/c,\"d\".ctf", "/x.ctf"};
}

}  // namespace

// Adds a fake user interface to the private home, so that a test can count the messages of a
// failed save and compare their text.
class LoadSave : public SettingsHome {
 protected:
  // Edits the stored values directly, past TSettings. ASSERT_TRUE needs a void function and leaves
  // only this helper: after a failed update the calling test still runs on.
  void WriteKey(const std::function<void(StoreTree&)>& edit) { ASSERT_TRUE(store.Update(edit)); }
  testsupport::FakeUi ui;
};

// With no store file the load keeps the initial values and sets SettingsModified. They are not the
// fallback values: the auto-save period is 15 here but 17 in the next test, and the double-click
// choice is -1 here but 1 there.
TEST_F(LoadSave, AFreshStartKeepsTheInitialSettings) {
  TSettings s(store);
  s.LoadSettings();
  EXPECT_TRUE(s.SettingsModified);
  EXPECT_EQ(static_cast<TSettingsValues&>(s), TSettingsValues());
  for (int code = 0; code < kDescSources; ++code) EXPECT_FALSE(s.DescSourceChecked(code));
  EXPECT_TRUE(s.DescList.isEmpty());
  EXPECT_TRUE(s.AutoloadList.isEmpty());
  EXPECT_EQ(s.FileDoubleClickCombo, -1);
  EXPECT_EQ(s.AutoSaveEdit, 15);
  EXPECT_EQ(s.CatalogPathEdit, homePath() + "/Documents/Ondrak/");
  EXPECT_EQ(s.ExtractDir, homePath() + "/.cache/ondrak/extracted/");
}

TEST_F(LoadSave, MissingValuesTakeTheFallbackWords) {
  // The marker alone makes the program key exist, so the load treats the store as present and
  // fills in each missing value.
  WriteKey([](StoreTree& t) { t.SetValue("", "RevisionMarker", StoreValue::Binary("\x02")); });
  TSettings s(store);
  s.LoadSettings();
  EXPECT_TRUE(s.SettingsModified);
  // Flags, numbers and enum values are all held as int, so one loop can compare them and name the
  // row that differs.
  const struct {
    const char* name;
    int actual, expected;
  } cases[] = {
      {"ShowPrevCheck", s.ShowPrevCheck, 1},
      {"ViewStatusCheck", s.ViewStatusCheck, 1},
      {"ArchivesSortCheck", s.ArchivesSortCheck, 0},
      {"TipsCheck", s.TipsCheck, 1},
      {"FormattedSizesCheck", s.FormattedSizesCheck, 0},
      {"DisableSmoothCheck", s.DisableSmoothCheck, 0},
      {"ShowShortcutsCheck", s.ShowShortcutsCheck, 1},
      {"FileDoubleClickCombo", s.FileDoubleClickCombo, 1},
      {"DescAsTipsCheck", s.DescAsTipsCheck, 1},
      {"DescWaitBar", s.DescWaitBar, 12},
      {"AutohideCheck", s.AutohideCheck, 1},
      {"DescHideBar", s.DescHideBar, 5},
      {"CreateBakCheck", s.CreateBakCheck, 0},
      {"AutoSaveCheck", s.AutoSaveCheck, 0},
      {"AutoSaveEdit", s.AutoSaveEdit, 17},
      {"ExternalViewerCheck", s.ExternalViewerCheck, 0},
      {"ShortFilenamesCheck", s.ShortFilenamesCheck, 0},
      {"ToolbarDock", s.ToolbarDock, Toolbar1},
      {"ToolbarVisible", s.ToolbarVisible, 1},
      {"ToolbarFloating", s.ToolbarFloating, 0},
      {"ButtonSizeBar", s.ButtonSizeBar, 2},
      {"OldButtonsCheck", s.OldButtonsCheck, 0},
      {"DescTruncCheck", s.DescTruncCheck, 0},
      {"DescTruncEdit", s.DescTruncEdit, 3},
      {"DescKeepCurrentCheck", s.DescKeepCurrentCheck, 1},
      {"UpdateNameCheck", s.UpdateNameCheck, 1},
      {"EjectMediaCheck", s.EjectMediaCheck, 0},
      {"IgnoreFoldersCheck", s.IgnoreFoldersCheck, 0},
      {"IgnoreFilesCheck", s.IgnoreFilesCheck, 0},
      {"IgnoreRecycleCheck", s.IgnoreRecycleCheck, 0},
      {"SetSerialCheck", s.SetSerialCheck, 1},
      {"SerialAskCheck", s.SerialAskCheck, 1},
      {"InsertedMediaCheck", s.InsertedMediaCheck, 1},
      {"InsideZipCheck", s.InsideZipCheck, 0},
      {"ArchiveDescOnly", s.ArchiveDescOnly, 0},
      {"ArchiveQuickScan", s.ArchiveQuickScan, 1},
      {"RestoreDirCheck", s.RestoreDirCheck, 1},
      {"TempRemoval", s.TempRemoval, AskRemoveTemp},
      {"DescAlwaysCheck", s.DescAlwaysCheck, 0},
      {"DescMaxLevels", s.DescMaxLevels, 2},
      {"AutoloadCheck", s.AutoloadCheck, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
  // The fallback ticks all four sources, while a fresh start ticks none. That is why the loop
  // below compares the texts only and not whole list entries.
  for (int code = 0; code < kDescSources; ++code) EXPECT_TRUE(s.DescSourceChecked(code)) << code;
  for (int p = 0; p < kDescSources; ++p)
    EXPECT_EQ(s.ImportDescList[p].text, TSettingsValues::InitialDescSources()[p].text);
  for (int code = 1; code <= kArchiveTypes; ++code) EXPECT_TRUE(s.ArcBoxes[code - 1]);
  EXPECT_TRUE(s.DescList.isEmpty());
  EXPECT_TRUE(s.AutoloadList.isEmpty());
}

// Covers both directions: everything changed, then everything back. A field that is left out of
// the save or the load keeps a wrong value in one of the two comparisons.
TEST_F(LoadSave, EverySettingSurvivesSaveAndLoad) {
  TSettings saved(store);
  ChangeEverything(saved);
  ASSERT_TRUE(saved.SaveSettings());
  EXPECT_FALSE(saved.SettingsModified);

  TSettings loaded(store);
  loaded.LoadSettings();
  EXPECT_FALSE(loaded.SettingsModified);
  // The casts limit the comparison to the plain values; SettingsModified is a matter of the object
  // and is checked separately.
  EXPECT_EQ(static_cast<TSettingsValues&>(loaded), static_cast<TSettingsValues&>(saved));

  // And back to the initial state, which takes other bits and no long description delay.
  TSettings initial(store);
  initial.FileDoubleClickCombo = -1;
  // This object has never loaded, so its save writes its own values over the changed ones instead
  // of keeping those.
  ASSERT_TRUE(initial.SaveSettings());
  // The value must be absent after this save, even if the save before it wrote one.
  EXPECT_FALSE(store.ReadValue("", "DescWaitLong"));
  // The same object loads again while it still holds the changed values, so the load has to
  // overwrite fields and cannot count on finding them in their initial state.
  loaded.LoadSettings();
  EXPECT_EQ(static_cast<TSettingsValues&>(loaded), static_cast<TSettingsValues&>(initial));
}

// The period sits in bits 7 to 14 of AdvSettings, reduced by 2: 240 minutes are stored as 238,
// which fits the eight bits, and the load adds the 2 again.
TEST_F(LoadSave, AutoSavePeriodOf240MinutesRoundTrips) {
  TSettings s(store);
  s.AutoSaveEdit = 240;
  ASSERT_TRUE(s.SaveSettings());
  EXPECT_EQ((StoredWord(store, "AdvSettings") >> 7) & 0xFF, 238u);
  TSettings back(store);
  back.LoadSettings();
  EXPECT_EQ(back.AutoSaveEdit, 240);
}

// Pins the bytes themselves. A round trip alone would still pass if save and load changed their
// format together, and settings stored earlier would then be misread.
TEST_F(LoadSave, SaveWritesTheStoredFormat) {
  TSettings s(store);
  s.AutoloadList = {"/a b.ctf", "/c.ctf"};
  ASSERT_TRUE(s.SaveSettings());
  EXPECT_EQ(store.ReadBinary("", "UseFontData"), Word(0x24));  // slots 2 and 5
  // The layout is height as a little-endian 32-bit number (F1 FF FF FF is -15), a style byte, a
  // length byte (0B is 11), the name and a closing zero: 4 + 1 + 1 + 11 + 1 = 18 bytes. The
  // literal is split before the name because C is a hex digit and would otherwise be taken into
  // the \x0B escape.
  EXPECT_EQ(store.ReadBinary("", "Font2"), QByteArray("\xF1\xFF\xFF\xFF\x00\x0B"
                                                      "Courier New\x00",
                                                      18));
  // One byte for each source, together a permutation of 0 to 3. The leading zero byte makes the
  // explicit length necessary.
  EXPECT_EQ(store.ReadBinary("", "ImportDescOrder"), QByteArray("\x00\x02\x01\x03", 4));
  EXPECT_EQ(StoredWord(store, "ArchiveSupport"), 0xFFFFFFFFu);
  EXPECT_EQ(store.ReadBinary("", "RevisionMarker"), QByteArray("\x02"));
  // Only the entry with a space gets quotes; the comma separates the entries.
  EXPECT_EQ(store.ReadString("", "Autoload"), "\"/a b.ctf\",/c.ctf");
  // An empty list is written as an empty text, not left out.
  EXPECT_EQ(store.ReadString("", "DescFiles"), "");
  EXPECT_EQ(StoredWord(store, "Settings2"), 0x0Du);  // shortcuts, no smoothing, no autohide
  // The folders a fresh installation starts with are made by the first save.
  EXPECT_TRUE(FolderExists(s.CatalogPathEdit));
  EXPECT_TRUE(FolderExists(s.ExtractDir));
  // Group and others may neither list nor enter the extraction folder, while the owner must be
  // able to write to it.
  const QFile::Permissions perms = QFile::permissions(s.ExtractDir);
  EXPECT_TRUE(perms.testFlag(QFile::WriteOwner));
  EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
}

// Each case damages one value in a completely saved store. The setting concerned must take its
// default, and SettingsModified must be set although the other values are in order.
TEST_F(LoadSave, MalformedValuesFallBackAndAskForACompleteSave) {
  TSettings reference(store);
  ASSERT_TRUE(reference.SaveSettings());
  // The first 9 bytes are a whole font value with the name Abc. The 253 bytes after them bring it
  // to 262, so it is the total length that gets the value refused, not an unreadable name.
  QByteArray longFont = QByteArray(
                            "\xF1\xFF\xFF\xFF\x00\x03"
                            "Abc",
                            9) +
                        QByteArray(253, 'x');
  // The check runs after the load and sees only its result. In the case of the font name cut
  // short, the length byte announces 9 bytes but only 3 follow.
  struct Case {
    const char* what;
    QString name;
    StoreValue value;
    std::function<void(const TSettings&)> check;
  } cases[] = {
      {"order not a permutation", "ImportDescOrder",
       StoreValue::Binary(QByteArray("\x00\x00\x01\x02", 4)),
       [](const TSettings& s) {
         // Zero occurs twice and 3 is missing. The whole list returns to its initial order; the
         // usable bytes are not kept. The same goes for the next case, where 7 is no valid source
         // number.
         EXPECT_EQ(s.ImportDescList, TSettingsValues::InitialDescSources());
       }},
      {"order out of range", "ImportDescOrder",
       StoreValue::Binary(QByteArray("\x00\x01\x02\x07", 4)),
       [](const TSettings& s) { EXPECT_EQ(s.DescSourceAt(3), dsArchiveComment); }},
      {"font name cut short", "Font2",
       StoreValue::Binary(QByteArray("\xF1\xFF\xFF\xFF\x00\x09"
                                     "Abc",
                                     9)),
       [](const TSettings& s) { EXPECT_EQ(s.FontSlots[2].font.name, "Courier New"); }},
      {"font value too long", "Font2", StoreValue::Binary(longFont),
       [](const TSettings& s) { EXPECT_EQ(s.FontSlots[2].font.name, "Courier New"); }},
      {"settings of 3 bytes", "Settings", StoreValue::Binary(QByteArray("\x00\x00\x00", 3)),
       [](const TSettings& s) { EXPECT_EQ(s.DescWaitBar, 12); }},
      {"settings as text", "AdvSettings", StoreValue::String("0"),
       [](const TSettings& s) { EXPECT_EQ(s.AutoSaveEdit, 17); }},
      {"description files not text", "DescFiles", StoreValue::Binary("x"),
       [](const TSettings& s) {
         // A value of the wrong type brings in this list of four, whereas a missing value leaves
         // the list empty.
         EXPECT_EQ(s.DescList, (QStringList{"FILE_ID.DIZ", "DESCRIPT.ION", "*.NFO", "*.TXT"}));
       }},
      {"toolbar longer than 256", "CustomToolbar", StoreValue::Binary(QByteArray(257, '\x01')),
       [](const TSettings& s) { EXPECT_TRUE(s.CustomToolbar.isEmpty()); }},
  };
  for (const Case& c : cases) {
    WriteKey([&](StoreTree& t) { t.SetValue("", c.name, c.value); });
    // A new object for each case, so nothing loaded for the case before can hide a field that the
    // load failed to set.
    TSettings s(store);
    s.LoadSettings();
    EXPECT_TRUE(s.SettingsModified) << c.what;
    c.check(s);
    ASSERT_TRUE(reference.SaveSettings());
  }
}

// Words of the right size whose fields hold impossible numbers are corrected quietly, unlike
// malformed values: SettingsModified stays false.
TEST_F(LoadSave, OutOfRangeFieldsAreClampedOrLeaveNoSelection) {
  TSettings s(store);
  ASSERT_TRUE(s.SaveSettings());
  // DescTruncEdit 0; double-click index 6 (bits 18-19 = 2, bit 31 = 1).
  const quint32 settingsWord = PackSettings(s) & ~(0xFu << 28);
  // The double-click index is spread over the word: bits 18-19 give 2 and bit 31 adds 4, which
  // makes 6. The old two bits are cleared first, as a plain OR could leave a 3 there.
  const quint32 adv = (PackAdvSettings(s) & ~(3u << 18)) | (2u << 18) | (1u << 31);
  WriteKey([&](StoreTree& t) {
    t.SetValue("", "Settings", StoreValue::Binary(Word(settingsWord)));
    t.SetValue("", "AdvSettings", StoreValue::Binary(Word(adv)));
  });
  s.LoadSettings();
  // The top four bits of Settings were cleared, so the load reads 0 and raises it to the minimum
  // of 1.
  EXPECT_EQ(s.DescTruncEdit, 1);
  EXPECT_EQ(s.FileDoubleClickCombo, -1);
  EXPECT_FALSE(s.SettingsModified);
}

// Ten bytes: height -12 (F4 FF FF FF), style 1 for bold, length 4 and the four letters, without
// the closing zero that a save writes. The load accepts this form and does not ask for a new save.
TEST_F(LoadSave, AFontValueWithoutItsTrailingByteIsRead) {
  TSettings s(store);
  ASSERT_TRUE(s.SaveSettings());
  WriteKey([](StoreTree& t) {
    t.SetValue("", "Font0",
               StoreValue::Binary(QByteArray("\xF4\xFF\xFF\xFF\x01\x04"
                                             "Mono",
                                             10)));
  });
  s.LoadSettings();
  EXPECT_EQ(s.FontSlots[0].font, (TFontData{"Mono", -12, fsBold}));
  EXPECT_FALSE(s.SettingsModified);
}

TEST_F(LoadSave, AFailedSaveSaysSoAndLosesNothing) {
  // The configuration folder cannot be made: a file stands where it should be.
  testsupport::writeFile(homePath() + "/cfg", "not a folder");
  // The variable changes after the store object was built, so the save fails only because the
  // store looks up its path when it is used. The fixture restores the variable afterwards.
  qputenv("XDG_CONFIG_HOME", (homePath() + "/cfg").toUtf8());
  TSettings s(store);
  ChangeEverything(s);
  // Set by hand so that the check below can show that a failed save does not clear it.
  s.SettingsModified = true;
  // Copies the plain values only, to show that the failed save altered none of them in memory.
  const TSettingsValues before = s;
  EXPECT_FALSE(s.SaveSettings());
  // ASSERT, not EXPECT, because the lines below index the first message.
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "Error saving config");
  EXPECT_EQ(ui.messages()[0].text,
            "An error has occurred while writing the settings file!\r\nPlease check your "
            "settings folder, there may be a more serious problem involved.");
  EXPECT_EQ(ui.messages()[0].icon, ui::MsgIcon::Error);
  EXPECT_TRUE(s.SettingsModified);
  EXPECT_EQ(static_cast<TSettingsValues&>(s), before);
  EXPECT_EQ(testsupport::readFile(homePath() + "/cfg"), "not a folder");
}

// One value that cannot be parsed makes the whole store unreadable. The load then uses the initial
// values, not the fallback words, and a save is refused with a message, so the file keeps its
// bytes and can still be repaired by hand.
TEST_F(LoadSave, AnUnreadableStoreRunsOnDefaultsAndIsLeftAlone) {
  QDir().mkpath(QFileInfo(storeFile()).path());
  const QByteArray damaged = "ondrak-store 1\n[Software\\Pellwick\\Ondrak]\nSettings=b:zz\n";
  testsupport::writeFile(storeFile(), damaged);
  // Unlike a stale marker, this result must not lead to the key being deleted; the last line of
  // the test compares the file.
  EXPECT_EQ(CheckRevisionMarker(store), TRevisionCheck::rcUnreadable);
  TSettings s(store);
  s.LoadSettings();
  EXPECT_TRUE(s.SettingsModified);
  EXPECT_EQ(static_cast<TSettingsValues&>(s), TSettingsValues());
  EXPECT_FALSE(s.SaveSettings());
  EXPECT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(testsupport::readFile(storeFile()), damaged);
}

namespace {

// Two programs that loaded the same store and each changed other settings: the second save
// keeps the first one's values, also where both live in one packed word.
TEST_F(LoadSave, SavesKeepTheValuesAnotherProgramChangedMeanwhile) {
  // The change called theirs is made and saved first, by the object one; mine follows from the
  // object two, which loaded before that save.
  struct Change {
    const char* what;
    std::function<void(TSettingsValues&)> mine, theirs;
    std::function<bool(const TSettingsValues&)> bothKept;
  };
  const Change cases[] = {
      {"two bits of one word", [](TSettingsValues& v) { v.TipsCheck = false; },
       [](TSettingsValues& v) { v.ShowPrevCheck = false; },
       [](const TSettingsValues& v) { return !v.TipsCheck && !v.ShowPrevCheck; }},
      {"a number and a list", [](TSettingsValues& v) { v.AutoSaveEdit = 77; },
       [](TSettingsValues& v) { v.AutoloadList = {"/a.ctf"}; },
       [](const TSettingsValues& v) {
         return v.AutoSaveEdit == 77 && v.AutoloadList == QStringList{"/a.ctf"};
       }},
      {"a font and a folder", [](TSettingsValues& v) { v.FontSlots[1].font.height = 31; },
       [](TSettingsValues& v) { v.ViewerEdit = "viewer --here"; },
       [](const TSettingsValues& v) {
         return v.FontSlots[1].font.height == 31 && v.ViewerEdit == "viewer --here";
       }},
  };
  for (const Change& c : cases) {
    SCOPED_TRACE(c.what);
    // This object has not loaded, so it writes all its values and wipes out what the case before
    // left in the store.
    ASSERT_TRUE(TSettings(store).SaveSettings());  // the initial settings, complete
    TSettings one(store), two(store);
    one.LoadSettings();
    // Both load before either saves. From the save of one onwards, two holds an outdated copy of
    // the setting that one changed, and writing its values blindly would undo that change.
    two.LoadSettings();
    c.theirs(one);
    ASSERT_TRUE(one.SaveSettings());
    c.mine(two);
    ASSERT_TRUE(two.SaveSettings());
    // The save also brings the other program's value into memory, not just into the file.
    EXPECT_TRUE(c.bothKept(two)) << "the saving program holds both now";
    TSettings back(store);
    back.LoadSettings();
    EXPECT_TRUE(c.bothKept(back));
    // A later save of the first program does not take the second one's value back.
    one.SettingsModified = true;
    // By now one holds the outdated copy, of the setting that two changed, and has no new change
    // of its own. Its save must leave the stored value alone.
    ASSERT_TRUE(one.SaveSettings());
    back.LoadSettings();
    EXPECT_TRUE(c.bothKept(back));
  }
}

}  // namespace
