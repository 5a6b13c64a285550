#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/TestSupport.h"

using testsupport::runCli;

// The drives of the machine the tests run on: whatever they are, both forms list the same
// drives in mount point order with consistent figures.
TEST(DriveCli, ListsTheMountedDrives) {
  // Other tests running beside this one mount and unmount scratch volumes, so the two
  // listings are taken again when the mount table changed between them.
  QJsonArray drives;
  QList<QByteArray> lines;
  for (int attempt = 0; attempt < 5; ++attempt) {
    const auto json = runCli({"drives", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err.constData();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.constData();
    ASSERT_TRUE(doc.isArray());
    drives = doc.array();

    const auto table = runCli({"drives"});
    ASSERT_EQ(table.exitCode, 0) << table.err.constData();
    lines = table.out.split('\n');
    ASSERT_EQ(lines.takeLast(), "");
    if (lines.size() == drives.size() + 1) break;
  }
  ASSERT_EQ(lines.size(), drives.size() + 1);
  EXPECT_TRUE(lines[0].startsWith("mount_point\tdevice\tfile_system\tmedia_kind\t"));

  QString previous;
  for (int i = 0; i < drives.size(); ++i) {
    const QJsonObject d = drives[i].toObject();
    const QString mountPoint = d["mount_point"].toString();
    EXPECT_LT(previous, mountPoint);
    previous = mountPoint;
    EXPECT_TRUE(lines[i + 1].startsWith((mountPoint + '\t').toUtf8())) << lines[i + 1].constData();
    EXPECT_EQ(lines[i + 1].split('\t').size(), 14);
    EXPECT_FALSE(mountPoint.startsWith("/proc") || mountPoint.startsWith("/sys"));
    EXPECT_TRUE(
        d["serial_number"].toString().contains(QRegularExpression("^[0-9A-F]{4}-[0-9A-F]{4}$")));
    const qint64 clusterBytes =
        qint64(d["bytes_per_sector"].toDouble()) * qint64(d["sectors_per_cluster"].toDouble());
    const qint64 capacity = qint64(d["capacity"].toDouble());
    ASSERT_GT(clusterBytes, 0);
    EXPECT_LE(qAbs(qint64(d["total_clusters"].toDouble()) * clusterBytes - capacity), clusterBytes);
    EXPECT_LE(d["free_bytes"].toDouble(), capacity);
    for (const char* key : {"device", "fs_type", "file_system", "media_kind_name", "label"})
      EXPECT_TRUE(d[key].isString()) << key;
  }
}

TEST(DriveCli, Usage) {
  EXPECT_EQ(runCli({"drives", "extra"}).exitCode, 2);
  EXPECT_EQ(runCli({"drives", "--bogus"}).exitCode, 2);
}
