#pragma once
// A folder tree made in a temporary folder and scanned as a virtual root into a catalog
// built in memory, with a progress recorder that can cancel.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "scan/DiskScanner.h"
#include "support/CatalogBuilder.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

class TRecordingProgress : public scan::TScanProgress {
 public:
  void SetTopLine(const QString& t) override { tops << t; }
  void SetSecondLine(const QString& t) override { seconds << t; }
  void SetPathLine(const QString& p) override {
    paths << p;
    if (cancelAtPath >= 0 && paths.size() > cancelAtPath) cancel = true;
  }
  void ShowBar(bool shown) override { barShown = shown; }
  void SetProgress(int p, int64_t, int64_t) override { percents << p; }
  bool CancelRequested() const override { return cancel; }

  QStringList tops, seconds, paths;
  QList<int> percents;
  bool barShown = false, cancel = false;
  int cancelAtPath = -1;  // cancel once this many paths were shown
};

class ScanFixture : public ::testing::Test {
 protected:
  ScanFixture() : cat(tree, "Cat") {
    root = tmp.path() + "/medium";
    QDir().mkpath(root);
  }

  void mkdir(const QString& rel) const { ASSERT_TRUE(QDir().mkpath(root + '/' + rel)); }
  void file(const QString& rel, const QByteArray& bytes = {}) const {
    QDir().mkpath(QFileInfo(root + '/' + rel).path());
    testsupport::writeFile(root + '/' + rel, bytes);
  }

  // The request for the test tree with the settings of a fresh installation.
  scan::TScanRequest request() const {
    scan::TScanRequest r;
    r.drive = *scan::DriveOf(root);
    r.rootPath = scan::RootPathOf(r.drive.mountPoint, QFileInfo(root).canonicalFilePath());
    r.diskName = "Medium";
    r.catalog = cat.catalog();
    r.options.archiveTypes.fill(true);
    return r;
  }
  scan::TScanOutcome run(const scan::TScanRequest& r) {
    scan::TScanHooks none;
    return run(r, none);
  }
  scan::TScanOutcome run(const scan::TScanRequest& r, scan::TScanHooks& hooks) {
    scan::TDiskScanner scanner(progress, hooks);
    return scanner.ScanDisk(r);
  }
  // The request with archives listed and descriptions extracted below the test folder.
  scan::TScanRequest listing() const {
    scan::TScanRequest r = request();
    r.options.extractDir = tmp.path() + "/extract";
    return r;
  }
  scan::TScanOutcome run() { return run(request()); }

  // The node of the catalogued folder at `path` ("a/b") below `disk`, or nullptr.
  static DBNode* folderAt(DBNode* disk, const QString& path) {
    DBNode* n = disk;
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
      DBNode* next = nullptr;
      for (DBNode* c : n->children())
        if (c->Text == part.toUtf8()) next = c;
      if (!next) return nullptr;
      n = next;
    }
    return n;
  }
  static TFileEntryRec* fileIn(DBNode* holder, const QByteArray& name) {
    for (TFileEntryRec* e = holder->Data->Next; e; e = e->Next)
      if (e->name() == name) return e;
    return nullptr;
  }
  static QStringList fileNames(DBNode* holder) {
    QStringList names;
    for (TFileEntryRec* e = holder->Data->Next; e; e = e->Next)
      names << QString::fromUtf8(e->name());
    names.sort();
    return names;
  }
  static QStringList folderNames(DBNode* holder) {
    QStringList names;
    for (DBNode* c : holder->children()) names << QString::fromUtf8(c->Text);
    return names;
  }

  QTemporaryDir tmp;
  QString root;
  DBTree tree;
  testsupport::CatalogBuilder cat;
  testsupport::FakeUi fakeUi;
  TRecordingProgress progress;
};
