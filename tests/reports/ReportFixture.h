#pragma once
// A small catalog set for the report tests: a catalog with a CD (root files, a folder, an
// archive) and an empty disk, and a second catalog whose name is longer than a page line.
#include <gtest/gtest.h>

#include <QLocale>

#include "reports/LineStream.h"
#include "reports/UserListColumns.h"
#include "support/CatalogBuilder.h"

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace reporttest {

inline const QByteArray kLongCatalogName =
    "The catalog of every backup disk kept in the cellar since the year two thousand and one";

class ReportFixture : public ::testing::Test {
 protected:
  // The locale is the process's: given back for the tests that follow.
  void TearDown() override { QLocale::setDefault(localeBefore); }
  void SetUp() override {
    QLocale::setDefault(QLocale::c());
    testsupport::CatalogBuilder shelf(tree, "Shelf");
    cd = shelf.disk("CD 1", 10);
    readme = shelf.file(cd, "readme.txt", 1234, "Read me\r\nfirst");
    docs = shelf.folder(cd, "docs");
    tabbed = shelf.file(docs, "a\tb.txt", 10);
    notes = shelf.file(docs, "notes.txt", 2048);
    old = shelf.folder(docs, "old");
    pack = shelf.archive(cd, "pack.zip", 900);
    inner = shelf.file(pack, "inner.txt", 10);
    spare = shelf.disk("Spare", 5);
    testsupport::CatalogBuilder cellar(tree, kLongCatalogName);
    backup = cellar.disk("Backup", 5);
    backupFile = cellar.file(backup, "x.dat", 5);
  }

  // Items as a custom report of everything gathers them (pre-order, files after their
  // holder).
  const QLocale localeBefore;

  std::vector<TItemHeader*> AllItems() const {
    return {cd->Data, readme, pack->Data, docs->Data, tabbed, notes,     old->Data,
            spare->Data, backup->Data, backupFile};
  }

  // Name, extension (centred), size (right) and description of the user list.
  static std::vector<reports::TPrintedColumn> Columns() {
    return {{0, "File, Folder or Disk", reports::caLeft},
            {1, "Ext", reports::caCenter},
            {2, "Item Size", reports::caRight},
            {8, "Description", reports::caLeft}};
  }

  reports::TReportList List(std::vector<TItemHeader*> items) const {
    return reports::UserListReportList(std::move(items), true);
  }

  DBTree tree;
  DBNode *cd, *docs, *old, *pack, *spare, *backup;
  TFileEntryRec *readme, *tabbed, *notes, *inner, *backupFile;
};

}  // namespace reporttest
