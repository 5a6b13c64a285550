#pragma once
// ZIP archives made in memory for tests and benchmarks: stored members with the names as
// given (no folders added), dated 2024-01-01 00:00, archive attribute set.
#include <QByteArray>
#include <utility>
#include <vector>

namespace testsupport {

QByteArray MakeZip(const std::vector<std::pair<QByteArray, QByteArray>>& members);

}  // namespace testsupport
