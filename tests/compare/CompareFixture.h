#pragma once
// A folder tree scanned into a catalog as a virtual root, then changed and compared again.
#include <utime.h>

#include <QFile>

#include "compare/CatalogItems.h"
#include "compare/MediaCompare.h"
#include "scan/ArchiveListing.h"
#include "scan/ScanFixture.h"

class CompareFixture : public ScanFixture {
 protected:
  // Scans the tree as it is now into a disk; the catalog is marked saved.
  DBNode* scanDisk() {
    scan::TArchiveListing archives;
    scan::TDiskScanner scanner(progress, archives);
    const scan::TScanOutcome o = scanner.ScanDisk(request());
    EXPECT_TRUE(o.succeeded);
    MarkCatalogModified(cat.catalog(), false);
    AsDisk(o.disk->Data)->Modified = false;
    return o.disk;
  }
  // The rules the fixture's scan used.
  static scan::TMediumRules rules(bool ignoreHidden = true) {
    scan::TScanOptions o;
    o.ignoreHiddenFiles = o.ignoreHiddenFolders = o.ignoreRecycled = ignoreHidden;
    media::TDrive ext4;
    ext4.fsType = QStringLiteral("ext4");
    return scan::MediumRulesOf(ext4, o);
  }
  compare::TCompareResult compareWith(DBNode* node, const QString& folder,
                                      const scan::TMediumRules& r = rules()) {
    compare::TCompareProgress quiet;
    return compare::CompareWithMedium(node, QFile::encodeName(folder), r, quiet);
  }
  compare::TCompareResult compareDisk(DBNode* disk) { return compareWith(disk, root); }

  // Sets a file's modification time `seconds` later than it is.
  void shiftTime(const QString& rel, int seconds) const {
    const QByteArray path = QFile::encodeName(root + '/' + rel);
    struct stat st;
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    struct utimbuf times{st.st_atime, st.st_mtime + seconds};
    ASSERT_EQ(::utime(path.constData(), &times), 0);
  }

  static QStringList names(const std::vector<TItemHeader*>& recs) {
    QStringList out;
    for (TItemHeader* r : recs) out << QString::fromUtf8(compare::PathInDisk(r));
    return out;
  }
  static QStringList names(const std::vector<compare::TMatch>& matches) {
    QStringList out;
    for (const compare::TMatch& m : matches) out << QString::fromUtf8(compare::PathInDisk(m.rec));
    return out;
  }
  static QStringList names(const compare::TNewFiles& files) {
    QStringList out;
    for (int i = 0; i < files.count(); ++i) out << files.RelativePath(i);
    return out;
  }
};
