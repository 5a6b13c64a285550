/*
 * Builds a ZIP archive in memory from names and contents. One pass over the members grows two
 * buffers side by side, the local headers with their data and the central directory, which are
 * joined at the end and closed by the end record.
 */
#include "support/ZipMaker.h"

#include <zlib.h>

#include <QtEndian>

namespace testsupport {

namespace {

void Put16(QByteArray& b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void Put32(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }

}  // namespace

QByteArray MakeZip(const std::vector<std::pair<QByteArray, QByteArray>>& members) {
  std::vector<ZipMember> plain;
  for (const auto& [name, data] : members) plain.push_back({name, data});
  return MakeZipOf(plain);
}

QByteArray MakeZipOf(const std::vector<ZipMember>& members) {
  QByteArray zip, central;
  for (const auto& [name, data, flags, extra] : members) {
    const quint32 crc = quint32(
        crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    // Fields not set stay zero, among them the compression method, where 0 means stored; that is
    // why both size fields hold the same value.
    QByteArray local(30, '\0');
    Put32(local, 0, 0x04034B50);
    Put16(local, 4, 10);
    Put16(local, 6, flags);
    Put32(local, 10, 0x58210000);  // 2024-01-01 00:00
    Put32(local, 14, crc);
    Put32(local, 18, quint32(data.size()));
    Put32(local, 22, quint32(data.size()));
    Put16(local, 26, quint16(name.size()));
    QByteArray entry(46, '\0');
    Put32(entry, 0, 0x02014B50);
    Put16(entry, 4, 20);
    Put16(entry, 6, 10);
    Put16(entry, 8, flags);
    Put32(entry, 12, 0x58210000);
    Put32(entry, 16, crc);
    Put32(entry, 20, quint32(data.size()));
    Put32(entry, 24, quint32(data.size()));
    Put16(entry, 28, quint16(name.size()));
    // The extra field goes only into the central entry; the local header's extra length stays
    // zero.
    Put16(entry, 30, quint16(extra.size()));
    Put32(entry, 38, 0x20);
    // Must be taken before this member is appended, as it is the offset of its local header: 0 for
    // the first, then 38 after a 5-byte name with 3 bytes of data.
    Put32(entry, 42, quint32(zip.size()));
    central += entry + name + extra;
    zip += local + name + data;
  }
  QByteArray end(22, '\0');
  Put32(end, 0, 0x06054B50);
  Put16(end, 8, quint16(members.size()));
  Put16(end, 10, quint16(members.size()));
  Put32(end, 12, quint32(central.size()));
  Put32(end, 16, quint32(zip.size()));
  return zip + central + end;
}

}  // namespace testsupport
