// The small rules of the scanner: names, local DOS times, clusters, disk names.
#include <gtest/gtest.h>

#include <QDateTime>

#include "media/Drive.h"
#include "scan/Clusters.h"
#include "scan/DosClock.h"
#include "scan/ScanOptions.h"
#include "scan/TidyName.h"
#include "support/CatalogBuilder.h"
#include "util/DateTime.h"

using namespace scan;

TEST(TidyName, Rule) {
  const char* cases[][2] = {
      {"README.TXT", "Readme.txt"}, {"DOCS\\INDEX.HTM", "Docs\\Index.htm"},
      {"ReadMe.TXT", "ReadMe.TXT"}, {"X", "X"},
      {"123_ABC", "123_abc"},       {"\xC3\x89T\xC3\x89.TXT", "\xC3\x89t\xC3\xa9.txt"},  // ÉTÉ.TXT
      {"\xC9T\xC9", "\xC9T\xC9"},  // not UTF-8: as it is
  };
  for (auto& c : cases) EXPECT_EQ(TidyName(c[0]), QByteArray(c[1])) << c[0];
}

TEST(TidyName, OnlyWhereLookupsIgnoreCase) {
  // Mounted discs whose device cannot be read keep their names as Linux shows them.
  const struct {
    const char* fsType;
    QStringList options;
    bool ignores;
  } cases[] = {
      {"vfat", {}, true},
      {"exfat", {}, true},
      {"ext4", {}, false},
      {"ntfs3", {}, false},
      {"iso9660", {}, false},
      {"iso9660", {"norock"}, false},
      {"iso9660", {"ro", "norock", "nojoliet"}, true},
  };
  for (const auto& c : cases) {
    media::TDrive drive;
    drive.fsType = c.fsType;
    drive.device = "/nonexistent/disc";
    drive.options = c.options;
    EXPECT_EQ(NamesIgnoreCase(drive), c.ignores) << c.fsType << " " << c.options.join(',').toStdString();
  }
}

TEST(TDosClock, MatchesTheCalendarInLocalTime) {
  ::setenv("TZ", "Europe/Prague", 1);
  ::tzset();
  TDosClock clock;
  // Around the spring and autumn changes, across years, and the limits of the range.
  const int64_t starts[] = {1711846800 - 3600, 1729990800 - 3600, 315532800 - 7200,
                            4102444800 - 7200, 946684799,         0};
  for (int64_t start : starts)
    for (int64_t t = start; t < start + 3 * 3600; t += 317) {
      const QDateTime local = QDateTime::fromSecsSinceEpoch(t).toLocalTime();
      EXPECT_EQ(clock.Pack(t), util::PackDosDateTime(local)) << t;
    }
  ::unsetenv("TZ");
  ::tzset();
}

TEST(Clusters, CountingAndReconciling) {
  EXPECT_EQ(ClustersOf(0, 4096), 0);
  EXPECT_EQ(ClustersOf(1, 4096), 1);
  EXPECT_EQ(ClustersOf(4096, 4096), 1);
  EXPECT_EQ(ClustersOf(4097, 4096), 2);
  EXPECT_EQ(ClustersOf(5LL << 30, 4096), 1310720);

  TDiskRec d;
  d.TotalClusters = 1000;
  d.FreeClusters = 400;
  ReconcileClusters(d, 500);
  EXPECT_EQ(d.OtherClusters, 100);
  ReconcileClusters(d, 700);  // files sharing or compressing clusters
  EXPECT_EQ(d.OtherClusters, -100);
  EXPECT_FALSE(d.Kind & ifCompressed);
  ReconcileClusters(d, 1500);  // more than the volume holds
  EXPECT_EQ(d.TotalClusters, 1500);
  EXPECT_EQ(d.FreeClusters, 0);
  EXPECT_EQ(d.OtherClusters, 0);
  EXPECT_TRUE(d.Kind & ifCompressed);

  TClusterMeter meter(200);
  EXPECT_EQ(meter.Add(1), 1);  // 0.5 % rounds up
  EXPECT_EQ(meter.Add(99), 50);
  EXPECT_EQ(TClusterMeter(0).Add(5), 0);
}

TEST(RootPathOf, Forms) {
  EXPECT_EQ(RootPathOf("/media/usb", "/media/usb"), "");
  EXPECT_EQ(RootPathOf("/media/usb", "/media/usb/PHOTOS/1999"), "\\PHOTOS\\1999\\");
  EXPECT_EQ(RootPathOf("/", "/home/ann"), "\\home\\ann\\");
}

TEST(RootPathOf, TheFolderShownIsTheFolderChosen) {
  // A virtual root is shown as the Linux folder it names, never in the catalog's form.
  for (const auto& [mountPoint, folder] :
       {std::pair<QString, QString>{"/", "/tmp/a"}, {"/media/usb", "/media/usb/PHOTOS/1999"},
        {"/media/usb/", "/media/usb/x"}}) {
    SCOPED_TRACE(folder.toStdString());
    EXPECT_EQ(media::RootFolder(mountPoint, RootPathOf(mountPoint, folder)), folder);
  }
  EXPECT_EQ(media::RootFolder("/media/usb", {}), "/media/usb");
}
