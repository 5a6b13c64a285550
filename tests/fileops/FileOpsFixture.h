#pragma once
// A real folder tree standing for a medium, with a catalog built in memory that names
// what the tree holds; the copy finds the medium at the tree's folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include "fileops/CopyList.h"
#include "fileops/CopyRun.h"
#include "media/MediaInfo.h"
#include "media/MountTable.h"
#include "support/CatalogBuilder.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

class FileOpsFixture : public ::testing::Test {
 protected:
  FileOpsFixture() : cat(tree, "Cat") {
    // The folder proposed next time is remembered in the settings: never the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp.path() + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.path() + "/data"));  // where media were seen
    medium = tmp.path() + "/medium";
    dest = tmp.path() + "/dest";
    QDir().mkpath(medium);
    QDir().mkpath(dest);
    // As the medium lookup gives them (links resolved).
    medium = QFileInfo(medium).canonicalFilePath();
    dest = QFileInfo(dest).canonicalFilePath();
    disk = cat.disk("Disk");
  }

  // A file on the medium and its catalog entry (folders made on both sides as needed).
  TFileEntryRec* file(const QString& rel, const QByteArray& bytes, time_t mtime = 1000000000) {
    const QString path = medium + '/' + rel;
    QDir().mkpath(QFileInfo(path).path());
    testsupport::writeFile(path, bytes);
    const utimbuf times{mtime, mtime};
    ::utime(QFile::encodeName(path).constData(), &times);
    return cat.file(folderNode(QFileInfo(rel).path()), QFileInfo(rel).fileName().toUtf8(),
                    bytes.size());
  }
  // The catalog's folder node at `rel` ("a/b"), made when missing (on the medium too).
  DBNode* folderNode(const QString& rel) {
    DBNode* n = disk;
    QString onMedium = medium;
    for (const QString& part : rel.split('/', Qt::SkipEmptyParts)) {
      if (part == ".") continue;
      onMedium += '/' + part;
      QDir().mkpath(onMedium);
      DBNode* next = nullptr;
      for (DBNode* c : n->children())
        if (c->Text == part.toUtf8()) next = c;
      n = next ? next : cat.folder(n, part.toUtf8());
    }
    return n;
  }
  TItemHeader* folderRec(const QString& rel) { return folderNode(rel)->Data; }

  // Makes the disk a virtual root of the test tree on the volume that holds it, so that
  // FindMedia finds it as it finds any scanned folder.
  void catalogAsVirtualRoot() {
    const QString real = QFileInfo(medium).canonicalFilePath();
    std::optional<media::TDrive> drive;
    for (const media::TDrive& d : media::ListDrives())
      if ((real + '/').startsWith(d.mountPoint == "/" ? "/" : d.mountPoint + '/') &&
          (!drive || d.mountPoint.size() > drive->mountPoint.size()))
        drive = d;
    ASSERT_TRUE(drive) << "no drive holds " << real.toStdString();
    TDiskRec* d = AsDisk(disk->Data);
    TDiskRec scratch;
    media::ReadMediaInfo(*drive, scratch);
    d->SerialNumber = scratch.SerialNumber;
    d->VolumeLabel = scratch.VolumeLabel;
    d->MediaKind = scratch.MediaKind;
    d->Kind |= ifVirtualRoot;
    QString inside = real.mid(drive->mountPoint == "/" ? 0 : drive->mountPoint.size());
    d->RootPath = QFile::encodeName(inside.replace('/', '\\') + '\\');
  }

  // A copy run that finds the medium at the test tree and asks nothing by itself.
  fileops::TCopyRun& run(fileops::TCopyOptions options = {}) {
    run_ = std::make_unique<fileops::TCopyRun>(dest, options);
    run_->locateMedium = [this](DBNode*) { return std::optional<QString>(medium); };
    return *run_;
  }
  void copy(fileops::TCopyRun& r, const std::vector<TItemHeader*>& items, bool withSub = true) {
    r.Run(fileops::PrepareCopyList(items, withSub));
  }

  static QString text(const QString& path) { return QString::fromUtf8(testsupport::readFile(path)); }
  static time_t mtimeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtime;
  }
  // Everything below `root` (links too, unfollowed), relative and sorted, each file with its
  // content: what a run must leave as it was.
  static QStringList treeState(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString p = it.next();
      const QFileInfo info(p);
      out << QDir(root).relativeFilePath(p) + "=" +
                 (info.isSymLink() ? "->" + info.symLinkTarget() : info.isFile() ? text(p) : "");
    }
    out.sort();
    return out;
  }
  // Every file below `root`, relative, sorted.
  static QStringList filesBelow(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
  }

  QTemporaryDir tmp;
  QString medium, dest;
  DBTree tree;
  testsupport::CatalogBuilder cat;
  DBNode* disk;
  testsupport::FakeUi fakeUi;
  std::unique_ptr<fileops::TCopyRun> run_;
};
