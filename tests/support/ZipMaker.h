#pragma once
// ZIP archives made in memory for tests and benchmarks: stored members with the names as
// given (no folders added), dated 2024-01-01 00:00, archive attribute set.
#include <QByteArray>
#include <QtGlobal>
#include <utility>
#include <vector>

namespace testsupport {

QByteArray MakeZip(const std::vector<std::pair<QByteArray, QByteArray>>& members);

// A member with the general purpose flags and the central directory's extra field given.
struct ZipMember {
  QByteArray name, data;
  quint16 flags = 0;
  QByteArray extra;
};
QByteArray MakeZipOf(const std::vector<ZipMember>& members);

}  // namespace testsupport
