/*
 * Runs the settings command in a temporary home folder and checks what it prints, accepts and
 * stores. Each test starts without a store, and one run passes its state to the next through the
 * settings.store file under that home. The tests go from the initial values through accepted and
 * refused changes to a store of another revision and two commands writing at once. Most of them
 * read a value back with a further run of the command, which shows that it was really saved.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "support/TestSupport.h"

using testsupport::runCli;

namespace {

class SettingsCli : public ::testing::Test {
 protected:
  // Must match the place where the command keeps its store under the given home; the tests read
  // this file directly and one writes it beforehand.
  QString storeFile() const { return home.path() + "/.config/ondrak/settings.store"; }
  // Finds the value printed after a name and a tab. With the tab in the prefix, a name that merely
  // begins with the wanted one does not match. The text "(missing)" tells an absent setting from
  // one with an empty value.
  QString line(const QByteArray& out, const QString& name) {
    for (const QByteArray& l : out.split('\n'))
      if (l.startsWith(name.toUtf8() + '\t')) return QString::fromUtf8(l.mid(name.size() + 1));
    return "(missing)";
  }
  QTemporaryDir home;
};

}  // namespace

TEST_F(SettingsCli, AFreshInstallationShowsTheInitialSettings) {
  testsupport::CliResult r = runCli({"settings"}, home.path());
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  EXPECT_EQ(line(r.out, "AutoSaveEdit"), "15");
  EXPECT_EQ(line(r.out, "FileDoubleClickCombo"), "-1");
  EXPECT_EQ(line(r.out, "ImportDescList"),
            "FILE_ID.DIZ:off,DESCRIPT.ION:off,FILES.BBS:off,Compressed:off");
  EXPECT_EQ(line(r.out, "Font2"), "custom,\"Courier New\",-15,0");
  EXPECT_FALSE(QFile::exists(storeFile()));  // looking writes nothing

  r = runCli({"settings", "--json"}, home.path());
  ASSERT_EQ(r.exitCode, 0);
  const QJsonObject json = QJsonDocument::fromJson(r.out).object();
  EXPECT_TRUE(json["CreateBakCheck"].toBool());
  EXPECT_EQ(json["DescMaxLevels"].toInt(), 2);
  EXPECT_TRUE(json["AutoloadList"].isArray());
  EXPECT_EQ(json["Font5"].toObject()["name"].toString(), "Courier New");
  EXPECT_EQ(json["ImportDescList"].toArray().size(), 4);
  // The source number is not the position counted from 0: the second entry, DESCRIPT.ION, carries
  // 2.
  EXPECT_EQ(json["ImportDescList"].toArray()[1].toObject()["source"].toInt(), 2);
  EXPECT_EQ(json["ToolbarDock"].toString(), "Toolbar1");
}

TEST_F(SettingsCli, SetChecksStoresAndSaves) {
  // shown differs from value where the command normalises: "**?.txt" becomes "*.TXT". The import
  // list keeps the order in which it was typed.
  const struct {
    QString name, value, shown;
  } cases[] = {
      {"AutoSaveEdit", "240", "240"},
      {"createbakcheck", "off", "off"},
      {"DescWaitBar", "20", "20"},
      {"AutoloadList", "\"/cats/a b.ctf\",/cats/c.ctf", "\"/cats/a b.ctf\",/cats/c.ctf"},
      {"DescList", "**?.txt,file_id.diz", "*.TXT,FILE_ID.DIZ"},
      {"TempRemoval", "AlwaysLeaveTemp", "AlwaysLeaveTemp"},
      {"ImportDescList", "Compressed:on,FILES.BBS:on,FILE_ID.DIZ:off,DESCRIPT.ION:on",
       "Compressed:on,FILES.BBS:on,FILE_ID.DIZ:off,DESCRIPT.ION:on"},
  };
  // All values are set before any is read, so a set that dropped earlier ones would show up below.
  for (const auto& c : cases) {
    testsupport::CliResult r = runCli({"settings", "set", c.name, c.value}, home.path());
    EXPECT_EQ(r.exitCode, 0) << c.name.toStdString() << ": " << r.err.constData();
  }
  const testsupport::CliResult r = runCli({"settings"}, home.path());
  for (const auto& c : cases) {
    // A name is accepted in any case but printed in its own spelling.
    const QString name = c.name == "createbakcheck" ? "CreateBakCheck" : c.name;
    EXPECT_EQ(line(r.out, name), c.shown) << name.toStdString();
  }
}

TEST_F(SettingsCli, AnUnknownNameOrABadValueWritesNothing) {
  // A valid change first, so that there is a store to compare with.
  ASSERT_EQ(runCli({"settings", "set", "AutoSaveEdit", "30"}, home.path()).exitCode, 0);
  const QByteArray before = testsupport::readFile(storeFile());
  // 241 is just past the 240 accepted above.
  const QStringList bad[] = {{"NoSuchSetting", "1"},
                             {"AutoSaveEdit", "241"},
                             {"ToolbarVisible", "perhaps"},
                             {"ExtractDir", "/no/such/folder"},
                             {"Font0", "custom,Sans"}};
  for (const QStringList& args : bad) {
    const testsupport::CliResult r = runCli(QStringList{"settings", "set"} + args, home.path());
    EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(args[0].toUtf8())) << r.err.constData();
  }
  EXPECT_EQ(testsupport::readFile(storeFile()), before);
  // A missing value or a surplus word is a usage error, 2, unlike a refused name or value, 1.
  EXPECT_EQ(runCli({"settings", "set", "AutoSaveEdit"}, home.path()).exitCode, 2);
  EXPECT_EQ(runCli({"settings", "extra"}, home.path()).exitCode, 2);
}

TEST_F(SettingsCli, AStoreOfAnotherRevisionCountsAsEmpty) {
  // No command has run yet, so the folder for the store has to be made here.
  QDir().mkpath(home.path() + "/.config/ondrak");
  testsupport::writeFile(storeFile(),
                         "ondrak-store 1\n[Software\\Pellwick\\Ondrak]\nRevisionMarker=b:01\n"
                         "AdvSettings=b:00000000\n[Software\\Pellwick\\Ondrak\\Columns]\nX=b:01\n");
  testsupport::CliResult r = runCli({"settings"}, home.path());
  EXPECT_EQ(line(r.out, "CreateBakCheck"), "on");  // the initial value, not the stored bit
  r = runCli({"settings", "set", "TipsCheck", "off"}, home.path());
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  // The first set replaces the old store as a whole: its Columns section is gone and the marker is
  // now 02.
  const QByteArray store = testsupport::readFile(storeFile());
  EXPECT_FALSE(store.contains("Columns"));
  EXPECT_TRUE(store.contains("RevisionMarker=b:02"));
}

namespace {

// Two settings set at the same moment, from no store at all and then on a complete one:
// both values are in the store afterwards.
TEST_F(SettingsCli, TwoSetsAtOnceKeepBothValues) {
  for (int pair = 0; pair < 30; ++pair) {
    // Minutes run from 10 to 39, levels from 1 to 8 and round again (pair 7 gives 8, pair 8 gives
    // 1). Both differ from the pair before, so a lost change shows as the older value.
    const QString minutes = QString::number(10 + pair), levels = QString::number(1 + pair % 8);
    auto p = testsupport::startCli({"settings", "set", "AutoSaveEdit", minutes}, home.path());
    // Started before the first is waited for, so that the two can overlap.
    auto q = testsupport::startCli({"settings", "set", "DescMaxLevels", levels}, home.path());
    const auto rp = testsupport::finishCli(*p), rq = testsupport::finishCli(*q);
    ASSERT_EQ(rp.exitCode, 0) << rp.err.constData();
    ASSERT_EQ(rq.exitCode, 0) << rq.err.constData();
    const testsupport::CliResult r = runCli({"settings"}, home.path());
    ASSERT_EQ(line(r.out, "AutoSaveEdit"), minutes) << "pair " << pair;
    ASSERT_EQ(line(r.out, "DescMaxLevels"), levels) << "pair " << pair;
  }
}

}  // namespace
