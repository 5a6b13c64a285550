// The JSON dump gives back every text and number of the catalog, whatever its bytes: JSON
// escapes, texts that are not UTF-8, the extremes of the numbers, a date that is no number,
// and output beyond one buffer.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>

#include "catalogfile/CatalogDump.h"
#include "support/CatalogBuilder.h"

namespace {

QJsonObject Dump(DBNode* catalog) {
  QByteArray json;
  DumpCatalogJson(catalog, [&](const char* p, size_t n) { json.append(p, qsizetype(n)); });
  EXPECT_TRUE(json.endsWith("}\n"));
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  return doc.object();
}

}  // namespace

TEST(CatalogDump, TextsAndNumbersComeBackWhole) {
  QByteArray longText;
  for (int i = 0; i < 700; ++i) longText += "\"\\\x01\xC3\xA9 ";  // 6 bytes, escaped 14
  const struct {
    QByteArray stored;
    QString shown;
  } texts[] = {
      {"quote\"d", "quote\"d"},
      {"back\\slash", "back\\slash"},
      {"tab\tline\nend\r\b\f", "tab\tline\nend\r\b\f"},
      {"\x01\x1f\x7f", "\x01\x1f\x7f"},
      {"\xC3\xBC"
       "ber",
       QString::fromUtf8("\xC3\xBC"
                         "ber")},
      {"caf\xE9", QString::fromUtf8("caf\xC3\xA9")},  // not UTF-8: read as Windows-1252
      {longText, QString::fromUtf8(longText)},
  };
  DBTree tree;
  testsupport::CatalogBuilder b(tree, "Dumped");
  DBNode* disk = b.disk("Disk");
  AsDisk(disk->Data)->CatalogedOn = std::numeric_limits<double>::quiet_NaN();
  for (const auto& t : texts) b.file(disk, t.stored.left(255), 1, t.stored);
  TFileEntryRec* big = b.file(disk, "big", std::numeric_limits<int64_t>::max());
  big->WriteTime = std::numeric_limits<uint32_t>::max();
  DBNode* folder = b.folder(disk, "many");
  for (int i = 0; i < 5000; ++i) b.file(folder, "file" + QByteArray::number(i), -i);

  const QJsonObject doc = Dump(b.catalog());
  const QJsonObject d = doc["disks"].toArray()[0].toObject();
  EXPECT_TRUE(d["cataloged_on"].isNull());
  const QJsonArray files = d["files"].toArray();
  ASSERT_EQ(files.size(), int(std::size(texts)) + 1);
  for (size_t i = 0; i < std::size(texts); ++i) {
    EXPECT_EQ(files[int(i)].toObject()["description"].toString(), texts[i].shown) << i;
    EXPECT_TRUE(texts[i].shown.startsWith(files[int(i)].toObject()["name"].toString())) << i;
  }
  // Beyond a double's 53 bits the parser rounds: the text must still be the whole number.
  EXPECT_EQ(files.last().toObject()["size"].toDouble(), double(std::numeric_limits<int64_t>::max()));
  EXPECT_EQ(files.last().toObject()["write_time"].toDouble(), double(std::numeric_limits<uint32_t>::max()));
  const QJsonArray many = d["folders"].toArray()[0].toObject()["files"].toArray();
  ASSERT_EQ(many.size(), 5000);
  EXPECT_EQ(many[4999].toObject()["name"].toString(), "file4999");
  EXPECT_EQ(many[4999].toObject()["size"].toInt(), -4999);
}
