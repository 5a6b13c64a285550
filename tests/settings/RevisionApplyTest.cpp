/*
 * Covers the two steps around loading: the revision marker, which decides whether the stored
 * settings may be used at all, and ApplySettings, which puts edited values into effect.
 * CheckRevisionMarker has to run before LoadSettings, because it deletes a program key with a
 * wrong or missing marker and the load then starts from the initial values. ApplySettings checks
 * changed folders, updates the values the rest of the program asks for and emits Applied with the
 * settings as they were before.
 */
#include "SettingsFixture.h"
#include "settings/Revision.h"
#include "settings/TSettings.h"
#include "support/FakeUi.h"

using namespace settings;

// The fake user interface collects the folder warnings, so a test can also show that there were
// none.
class RevisionApply : public SettingsHome {
 protected:
  testsupport::FakeUi ui;
};

// The marker must be exactly one binary byte with the value 2. Two bytes that begin with 2 count
// as stale, and so does the text 2.
TEST_F(RevisionApply, OnlyTheCurrentMarkerKeepsTheProgramKey) {
  struct Case {
    const char* what;
    std::optional<StoreValue> marker;
    TRevisionCheck expected;
    bool keyKept;
  } cases[] = {
      {"revision 2", StoreValue::Binary("\x02"), TRevisionCheck::rcCurrent, true},
      {"revision 1", StoreValue::Binary("\x01"), TRevisionCheck::rcStale, false},
      {"two bytes", StoreValue::Binary("\x02\x02"), TRevisionCheck::rcStale, false},
      {"as text", StoreValue::String("2"), TRevisionCheck::rcStale, false},
      {"no marker", std::nullopt, TRevisionCheck::rcAbsent, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(store.Update([&](StoreTree& t) {
      // The empty name stands for the program key itself. Deleting it first keeps the marker of
      // the previous case from reaching the case without one.
      t.DeleteKey("");
      t.SetValue("", "Settings", StoreValue::Binary(QByteArray(4, '\0')));
      // A value in a sub-key shows that the deletion takes the keys below along.
      t.SetValue("Columns", "List", StoreValue::Binary("x"));
      if (c.marker) t.SetValue("", "RevisionMarker", *c.marker);
    }));
    // The check does the deleting, so it has to come before the two questions about the keys.
    EXPECT_EQ(CheckRevisionMarker(store), c.expected) << c.what;
    EXPECT_EQ(store.KeyExists(""), c.keyKept) << c.what;
    EXPECT_EQ(store.KeyExists("Columns"), c.keyKept) << c.what;
  }
  // No store at all: the setup wizard's case; nothing is written.
  QFile::remove(storeFile());
  // The result is the same as for a key without a marker, but here no store file may be created.
  EXPECT_EQ(CheckRevisionMarker(store), TRevisionCheck::rcAbsent);
  EXPECT_FALSE(QFile::exists(storeFile()));
}

TEST_F(RevisionApply, AStaleMarkerMeansEverySettingStartsAfresh) {
  TSettings old(store);
  old.CreateBakCheck = false;
  old.AutoloadList = {"/a.ctf"};
  ASSERT_TRUE(old.SaveSettings());
  ASSERT_TRUE(store.WriteBinary("", "RevisionMarker", "\x01"));
  // Peeking gives the same answer as the check but leaves the key in place; only the check on the
  // line after next deletes it.
  EXPECT_EQ(PeekRevisionMarker(store), TRevisionCheck::rcStale);
  EXPECT_TRUE(store.KeyExists(""));  // peeking changes nothing
  EXPECT_EQ(CheckRevisionMarker(store), TRevisionCheck::rcStale);
  TSettings s(store);
  s.LoadSettings();
  EXPECT_TRUE(s.SettingsModified);
  // True is the initial value, while the fallback for a missing value is false. The load therefore
  // found no program key, rather than a key with gaps.
  EXPECT_TRUE(s.CreateBakCheck);
  EXPECT_TRUE(s.AutoloadList.isEmpty());
}

// A folder that has not changed since the load is not reverted, even if it is missing, as with a
// drive that is not mounted. Only the closing slash is added to the catalog path.
TEST_F(RevisionApply, AStoredFolderThatIsMissingNowKeepsItsText) {
  TSettings s(store);
  s.CatalogPathEdit = "/media/usb/catalogs";
  s.ExtractDir = "/mnt/share/tmp/";
  ASSERT_TRUE(s.SaveSettings());
  TSettings back(store);
  back.LoadSettings();
  back.ApplySettings();
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(back.CatalogPathEdit, "/media/usb/catalogs/");
  EXPECT_EQ(back.ExtractDir, "/mnt/share/tmp/");
}

TEST_F(RevisionApply, AChangedFolderThatDoesNotExistIsRevertedWithAMessage) {
  TSettings s(store);
  s.LoadSettings();
  const QString catalogs = homePath() + "/cats";
  QDir().mkpath(catalogs);
  // This path exists but lacks the closing slash, so it is accepted and completed, while the
  // extraction folder below is refused. Exactly one message is expected for the pair.
  s.CatalogPathEdit = catalogs;
  s.ExtractDir = homePath() + "/nowhere";
  s.ApplySettings();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "Invalid folder");
  EXPECT_EQ(ui.messages()[0].text, "Folder \"" + homePath() +
                                       "/nowhere\", set as temporary folder for extracting files "
                                       "does not exist!\rReverting to the default temporary "
                                       "folder.");
  EXPECT_EQ(ui.messages()[0].icon, ui::MsgIcon::Warning);
  EXPECT_EQ(s.ExtractDir, DefaultExtractDir());
  // The default folder has to exist after the revert, or the setting would again name a missing
  // folder.
  EXPECT_TRUE(FolderExists(s.ExtractDir));
  EXPECT_EQ(s.CatalogPathEdit, catalogs + "/");

  ui.clear();
  // An empty path counts as a folder that does not exist and goes back to the default.
  s.CatalogPathEdit = "";
  s.ApplySettings();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].text,
            "Folder \"\", set as default folder for catalog storage does not exist!\rReverting to "
            "program folder.");
  EXPECT_EQ(s.CatalogPathEdit, DefaultCatalogDir());
}

TEST_F(RevisionApply, ApplyUpdatesTheProgramWideValuesAndTellsTheWindows) {
  TSettings s(store);
  std::vector<TSettingsValues> applied;
  // The lambda runs directly inside ApplySettings, so the list is up to date when that call
  // returns. It stores copies of the previous values.
  QObject::connect(&s, &TSettings::Applied,
                   [&](const TSettingsValues& previous) { applied.push_back(previous); });
  const struct {
    TTempRemoval removal;
    int mode;
  } modes[] = {{AskRemoveTemp, 0}, {AlwaysRemoveTemp, 1}, {AlwaysLeaveTemp, -1}};
  for (const auto& m : modes) {
    s.TempRemoval = m.removal;
    s.ApplySettings();
    EXPECT_EQ(s.TempCleanupMode(), m.mode);
  }
  s.ArcBoxes[8 - 1] = false;  // RAR
  s.ArchivesSortCheck = false;
  // Editing a box has no effect by itself; ArchiveTypeEnabled keeps answering from the last apply.
  EXPECT_TRUE(s.ArchiveTypeEnabled(8));  // not before apply
  s.ApplySettings();
  EXPECT_FALSE(s.ArchiveTypeEnabled(8));
  EXPECT_TRUE(s.ArchiveTypeEnabled(9));
  // Codes run from 1 to kArchiveTypes; the numbers just outside that range answer false.
  EXPECT_FALSE(s.ArchiveTypeEnabled(0));
  EXPECT_TRUE(s.ArchiveTypeEnabled(kArchiveTypes));
  EXPECT_FALSE(s.ArchiveTypeEnabled(kArchiveTypes + 1));
  // Three applies in the loop and one after it.
  ASSERT_EQ(applied.size(), 4u);
  EXPECT_TRUE(applied.back().ArchivesSortCheck);  // as at the apply before
  // The third apply set AlwaysLeaveTemp, and the fourth one reports that as the previous value.
  EXPECT_FALSE(applied.back().TempRemoval != AlwaysLeaveTemp);
  EXPECT_TRUE(ui.messages().empty());
}
