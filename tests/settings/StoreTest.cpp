/*
 * Tests the settings store in two layers: StoreTree, the tree of keys and values with its text
 * format, and SettingsStore, which keeps such a tree in a file. The tree tests go through
 * Serialize and Parse in memory, while the Store tests write real files in the fixture's temporary
 * home. In both layers the path "" means the program key, and sub keys are joined with
 * backslashes. Update hands the tree to a callback and fails, leaving the file alone, when the
 * file cannot be read.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "SettingsFixture.h"
#include "settings/StoreTree.h"
#include "support/TestSupport.h"

using namespace settings;

namespace {

// Gives each byte value once, zero and line breaks included, so a value that is cut short or
// altered on its way through the text shows up.
QByteArray AllBytes() {
  QByteArray b;
  for (int i = 0; i < 256; ++i) b += char(i);
  return b;
}

}  // namespace

TEST(StoreTree, EveryValueComesBackExactly) {
  StoreTree tree;
  tree.SetValue("", "Settings", StoreValue::Binary(AllBytes()));
  tree.SetValue("", "Empty", StoreValue::Binary({}));
  // Full of characters that the format uses itself. "%41" must come back as these three characters
  // and not be unescaped into "A".
  tree.SetValue("", "Text", StoreValue::String("a=b [c] %41 \"q\"\r\n\ttab é€ \\x"));
  tree.SetValue("", "", StoreValue::String("default value"));
  // The number does not fit in 32 bits, and the name holds the "=", brackets and "%" that would
  // confuse a line if left unescaped.
  tree.SetValue("", "odd=name[1]%", StoreValue::Integer(-9000000000LL));
  // The length is given because the data contains a zero byte, where a plain literal would end.
  tree.SetValue("Columns\\Found List", "Order", StoreValue::Binary(QByteArray("\x02\x00\x01", 3)));
  tree.CreateKey("ReportGen");

  std::optional<StoreTree> back = StoreTree::Parse(tree.Serialize());
  ASSERT_TRUE(back);
  // Comparing the whole text covers the order of keys and values as well; the loop after it names
  // the value that differs.
  EXPECT_EQ(back->Serialize(), tree.Serialize());
  for (const QString& name : tree.ValueNames(""))
    EXPECT_EQ(*back->Value("", name), *tree.Value("", name)) << name.toStdString();
  EXPECT_EQ(back->Value("columns\\FOUND LIST", "order")->binary, QByteArray("\x02\x00\x01", 3));
  EXPECT_TRUE(back->HasKey("ReportGen"));
  EXPECT_EQ(back->SubKeys(""), (QStringList{"Columns", "ReportGen"}));
  EXPECT_EQ(back->SubKeys("Columns"), QStringList{"Found List"});
}

TEST(StoreTree, NamesIgnoreCaseAndKeepTheirSpelling) {
  StoreTree tree;
  tree.SetValue("MRUList", "File1", StoreValue::String("a"));
  // Writes to the value made above: it takes the new text "b" but keeps its first spelling,
  // "File1".
  tree.SetValue("mrulist", "FILE1", StoreValue::String("b"));
  EXPECT_EQ(tree.ValueNames("MRUList"), QStringList{"File1"});
  EXPECT_EQ(tree.Value("MRULIST", "file1")->text, "b");
  tree.DeleteValue("MRUList", "file1");
  EXPECT_TRUE(tree.ValueNames("MRUList").isEmpty());
  // A key outlives its last value.
  EXPECT_TRUE(tree.HasKey("MRUList"));
}

TEST(StoreTree, DeletingAKeyTakesItsSubKeysOnly) {
  StoreTree tree;
  tree.SetValue("Columns\\A", "x", StoreValue::Integer(1));
  // "ColumnsB" starts with the same letters but is no sub key of "Columns", so a deletion that
  // matched the bare prefix would wrongly take it.
  tree.SetValue("ColumnsB", "x", StoreValue::Integer(2));
  tree.SetValue("", "Settings", StoreValue::Integer(3));
  tree.DeleteKey("Columns");
  EXPECT_FALSE(tree.HasKey("Columns\\A"));
  EXPECT_TRUE(tree.HasKey("ColumnsB"));
  tree.DeleteKey("");
  EXPECT_FALSE(tree.HasKey(""));
  EXPECT_FALSE(tree.HasKey("ColumnsB"));
}

TEST(StoreTree, ParseRefusesWhatTheWriterNeverWrites) {
  const char* bad[] = {
      "",                                                          // no header
      "ondrak-store 2\n",                                          // another format
      "ondrak-store 1\nSettings=b:00\n",                           // value outside a key
      "ondrak-store 1\n[Software\\Other]\n",                       // not the program key
      "ondrak-store 1\n[Software\\Pellwick\\Ondrak]\nX=b:0\n",     // odd hex
      "ondrak-store 1\n[Software\\Pellwick\\Ondrak]\nX=b:zz\n",    // not hex
      "ondrak-store 1\n[Software\\Pellwick\\Ondrak]\nX=q:1\n",     // unknown type
      "ondrak-store 1\n[Software\\Pellwick\\Ondrak]\nX=i:1x\n",    // not a number
      "ondrak-store 1\n[Software\\Pellwick\\Ondrak]\nX=s:%4\n",    // broken escape
      "ondrak-store 1\n[Software\\Pellwick\\Ondrak]\nno value\n",  // no "="
  };
  // Parsing is all or nothing: one bad line refuses the whole text, rather than giving a tree with
  // values missing.
  for (const char* text : bad) EXPECT_FALSE(StoreTree::Parse(text)) << text;
  // The header alone is a valid, empty store, unlike the empty text above.
  EXPECT_TRUE(StoreTree::Parse("ondrak-store 1\n"));
}

using Store = SettingsHome;

TEST_F(Store, LivesUnderXdgConfigHome) {
  EXPECT_EQ(storeFile(), homePath() + "/.config/ondrak/settings.store");
  StoreTree tree;
  EXPECT_EQ(store.Read(tree), SettingsStore::ReadState::Missing);
  ASSERT_TRUE(store.WriteBinary("", "Settings", AllBytes()));
  EXPECT_EQ(store.Read(tree), SettingsStore::ReadState::Ok);
  EXPECT_EQ(store.ReadBinary("", "settings"), AllBytes());
  EXPECT_FALSE(store.ReadString("", "Settings"));  // a binary value is no text
}

TEST_F(Store, WritersKeepEachOthersValues) {
  // Two stores on the same file act as two running programs. Each write has to start from the file
  // as it is now: if desktop wrote back what it knew from its first write, Count would be lost.
  SettingsStore desktop, cli;
  ASSERT_TRUE(desktop.WriteString("MRUList", "File1", "/a.ctf"));
  ASSERT_TRUE(cli.WriteInteger("", "Count", 7));
  ASSERT_TRUE(desktop.WriteBinary("", "WindowPos", "xy"));
  EXPECT_EQ(cli.ReadString("MRUList", "File1"), "/a.ctf");
  EXPECT_EQ(desktop.ReadInteger("", "Count"), 7);
  EXPECT_EQ(cli.SubKeys(""), QStringList{"MRUList"});
  EXPECT_TRUE(cli.DeleteKey("MRUList"));
  EXPECT_FALSE(desktop.KeyExists("MRUList"));
  EXPECT_TRUE(desktop.KeyExists(""));
}

TEST_F(Store, AFileItCannotReadIsNeverWrittenOver) {
  QDir().mkpath(QFileInfo(storeFile()).path());
  const QByteArray foreign = "something else entirely\n";
  testsupport::writeFile(storeFile(), foreign);
  StoreTree tree;
  EXPECT_EQ(store.Read(tree), SettingsStore::ReadState::Unreadable);
  QString error;
  // The callback would empty the tree, so a changed file would show that the failed update had
  // written after all.
  EXPECT_FALSE(store.Update([](StoreTree& t) { t.DeleteKey(""); }, &error));
  EXPECT_TRUE(error.contains("cannot be read")) << error.toStdString();
  EXPECT_EQ(testsupport::readFile(storeFile()), foreign);
}

TEST_F(Store, AStoreWhoseFolderCannotBeMadeFailsToWrite) {
  // A plain file stands where the folder should be, so making the folder fails whatever rights the
  // test runs with.
  testsupport::writeFile(homePath() + "/file", "x");
  SettingsStore blocked(homePath() + "/file/settings.store");
  QString error;
  EXPECT_FALSE(blocked.Update([](StoreTree& t) { t.CreateKey("a"); }, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(testsupport::readFile(homePath() + "/file"), "x");
}
