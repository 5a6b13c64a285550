#pragma once
// A folder on disk beside a catalogued directory: description files are written into the
// folder and imported into the directory's records.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "model/Model.h"
#include "support/CatalogBuilder.h"
#include "support/TestSupport.h"
#include "util/BelowFolder.h"

class DescFixture : public ::testing::Test {
 protected:
  DescFixture() : cat(tree, "Cat") { disk = cat.disk("Disk"); }

  QByteArray dirPath() const { return QFile::encodeName(tmp.path()); }
  // The folder held open, as the writers take it.
  int dirFd() {
    if (!folder) folder = util::OpenFolder(tmp.path(), false);
    return folder.get();
  }
  QByteArray path(const char* name) const { return dirPath() + '/' + name; }
  void write(const char* name, const QByteArray& bytes) const {
    testsupport::writeFile(tmp.path() + '/' + name, bytes);
  }
  QByteArray description(TFileEntryRec* e) const { return PText(e->Description).toByteArray(); }
  QByteArray description(DBNode* folder) const {
    return PText(AsFolder(folder->Data)->Description).toByteArray();
  }

  QTemporaryDir tmp;
  util::TFd folder;
  DBTree tree;
  testsupport::CatalogBuilder cat;
  DBNode* disk;
};
