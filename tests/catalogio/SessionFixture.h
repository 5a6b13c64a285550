#pragma once
// A session in a private home: the settings store, the documents folder and the system's
// temporary folder all lie in a temporary folder; message boxes go to the scripted fake.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>
#include <tuple>
#include <vector>

#include "catalogfile/CatalogDump.h"
#include "catalogfile/CatalogWriter.h"
#include "catalogio/CatalogSession.h"
#include "catalogio/FileSteps.h"
#include "settings/TSettings.h"
#include "support/CatalogBuilder.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

namespace catalogiotest {

// Saves every environment variable it changes and puts it back.
class ScopedEnv {
 public:
  void set(const char* name, const QString& value) {
    saved_.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
    qputenv(name, value.toUtf8());
  }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (std::get<2>(*it))
        qputenv(std::get<0>(*it), std::get<1>(*it));
      else
        qunsetenv(std::get<0>(*it));
    }
  }

 private:
  std::vector<std::tuple<const char*, QByteArray, bool>> saved_;
};

// The JSON dump of a catalog: its whole content, read lazily where it is not in memory.
inline std::string Dump(DBNode* cat) {
  std::string json;
  DumpCatalogJson(cat, [&](const char* p, size_t n) { json.append(p, n); });
  return json;
}

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() : store(home.filePath("settings.store")), settings(store), session(tree, settings) {
    env.set("HOME", home.path());
    env.set("XDG_CONFIG_HOME", home.filePath(".config"));
    env.set("TMPDIR", tempFolder());
    QDir().mkpath(tempFolder());
    QDir().mkpath(catalogs());
    settings.CatalogPathEdit = catalogs() + "/";
  }
  ~SessionTest() override { catalogio::SetFileStepFault({}); }

  QString tempFolder() const { return home.filePath("tmp"); }
  QString catalogs() const { return home.filePath("catalogs"); }
  QString path(const QString& name) const { return catalogs() + "/" + name; }

  // Writes a catalog file with `disks` disks of a few folders and files each.
  static void MakeCatalogFile(const QString& file, const QByteArray& name, int disks = 2,
                              int filesPerFolder = 5) {
    DBTree scratch;
    testsupport::CatalogBuilder b(scratch, name);
    for (int d = 0; d < disks; ++d) {
      DBNode* disk = b.disk("Disk " + QByteArray::number(d + 1));
      b.file(disk, "root.txt", 100 + d, "root file");
      for (int f = 0; f < 3; ++f) {
        DBNode* folder = b.folder(disk, "Folder" + QByteArray::number(f));
        DBNode* sub = b.folder(folder, "Sub");
        for (int i = 0; i < filesPerFolder; ++i) {
          b.file(folder, "file" + QByteArray::number(i) + ".dat", 1000 * i + f);
          b.file(sub, "deep" + QByteArray::number(i), 7 * i, i % 2 ? "odd one" : "");
        }
      }
    }
    TWriteStream out(file);
    WriteCatalog(b.catalog(), out);
    out.close();
  }

  // Opens a file silently; the new catalog node.
  DBNode* Open(const QString& file) {
    const size_t before = tree.roots().size();
    QStringList files{file};
    session.OpenCatalogFiles(&files, catalogio::TOpenMode::Silent);
    EXPECT_EQ(tree.roots().size(), before + 1) << "not opened: " << file.toStdString();
    return tree.roots().size() > before ? tree.roots().back() : nullptr;
  }

  // A change that leaves one disk's block to be copied and rewrites another in full.
  static void Modify(DBNode* cat) {
    DBNode* disk = cat->children().back();
    TFolderRec* f = NewFolderRec(disk);
    SetFolderDescription(f, "added description");
    DBNode* added = AddFolderNode(disk, "Added", f);
    ++AsDisk(disk->Data)->FolderCount;
    TFileEntryRec* e = NewFileEntry("new.txt");
    e->Size = 12345;
    AppendFileEntry(added, e);
    MarkDiskModified(added, true);
  }

  QTemporaryDir home;
  ScopedEnv env;
  settings::SettingsStore store;
  settings::TSettings settings;
  testsupport::FakeUi ui;
  DBTree tree;
  catalogio::TCatalogSession session;
};

}  // namespace catalogiotest
