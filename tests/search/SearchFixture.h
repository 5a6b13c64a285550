#pragma once
// A catalog file of a few disks, opened lazily as the program opens it, and a walk over
// it whose hits go into the normal result list.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "catalogfile/CatalogReader.h"
#include "catalogfile/CatalogWriter.h"
#include "search/FoundList.h"
#include "search/SearchInput.h"
#include "search/SearchWalk.h"
#include "support/CatalogBuilder.h"
#include "support/FakeUi.h"
#include "support/TreeNodes.h"

namespace searchtest {

class SearchTest : public ::testing::Test {
 protected:
  // Disk "Alpha": reports\ (q1.txt, q2.txt, notes.doc), photos\ (a.jpg described),
  // pack.zip (inner.txt, report.txt), root file report.txt. Disk "Beta": docs\ with
  // 30 files report00.txt ... report29.txt.
  SearchTest() {
    DBTree build;
    testsupport::CatalogBuilder b(build, "Shelf");
    DBNode* alpha = b.disk("Alpha");
    b.file(alpha, "report.txt", 100);
    DBNode* reports = b.folder(alpha, "reports");
    b.file(reports, "q1.txt", 1000);
    b.file(reports, "q2.txt", 2000);
    b.file(reports, "notes.doc", 3000);
    DBNode* photos = b.folder(alpha, "photos");
    b.file(photos, "a.jpg", 50, "holiday");
    DBNode* zip = b.archive(alpha, "pack.zip", 900);
    b.file(zip, "inner.txt", 10);
    b.file(zip, "report.txt", 20);
    DBNode* beta = b.disk("Beta");
    DBNode* docs = b.folder(beta, "docs");
    for (int i = 0; i < 30; ++i) b.file(docs, QString("report%1.txt").arg(i, 2, 10, QChar('0')).toUtf8(), i);
    TWriteStream out(dir.filePath("shelf.ctf"));
    WriteCatalog(b.catalog(), out);
    out.close();
    catalog = ReadCatalogFile(tree, dir.filePath("shelf.ctf"));
  }
  ~SearchTest() override { found.list.Clear(); }

  DBNode* Disk(const char* name) const {
    for (DBNode* d : catalog->children())
      if (d->Text == name) return d;
    return nullptr;
  }
  DBNode* Child(DBNode* parent, const char* name) const { return testsupport::ChildNamed(parent, name); }

  // Runs a walk on this thread; its hits are appended to the result list.
  int Search(const search::TSearchInput& in, std::function<void(search::TSearchWalk&)> onProgress = {}) {
    search::TDirectHost host;
    search::TSearchWalk walk(search::FreezeCriteria(in),
                             search::FreezeScope(tree, !in.limitScope),
                             search::ListedItems(found), host);
    host.OnHits = [&](std::vector<TItemHeader*> hits) { search::AppendHits(found, hits); };
    host.OnProgress = [&](int64_t, int64_t, int) {
      if (onProgress) onProgress(walk);
    };
    walk.Run();
    lastCancelled = walk.Cancelled();
    lastUnreadable = walk.Unreadable();
    return walk.FoundCount();
  }
  QStringList Names() const {
    QStringList names;
    for (TItemHeader* rec : found.list.items()) names << search::FoundCellText(rec, search::fcName);
    return names;
  }
  static search::TSearchInput Name(const QString& text) {
    search::TSearchInput in;
    in.byName = true;
    in.nameText = text;
    return in;
  }

  testsupport::FakeUi ui;
  QTemporaryDir dir;
  DBTree tree;
  DBNode* catalog = nullptr;
  search::TFoundListState found{ilSearchResults};
  bool lastCancelled = false;
  QStringList lastUnreadable;
};

}  // namespace searchtest
