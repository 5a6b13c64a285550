#pragma once
// Helpers of the archive reader and extractor tests: fixtures, listing a file into a
// plain list, and executables built in memory for the self-extracting cases.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "archives/ArcTypes.h"
#include "archives/TArcMember.h"

namespace archivetest {

// A file of tests/data/archives.
QString Fixture(const QString& name);

struct Listing {
  archives::TArcType type = archives::atNA;
  qint64 dataStart = 0;
  bool ok = false;
  std::vector<archives::TArcMember> members;
  archives::TArcComment comment;
  std::vector<int> errors;  // every code the error event got, notices included
};

Listing ListFile(const QString& path, const QString& mask = QStringLiteral("*.*"));

// A minimal Windows executable (PE32) whose string table holds `strings` as the ids 1, 2,
// ... and nothing else; `payload` is appended at `payloadOffset` (zero-filled before it).
QByteArray MakeExecutable(const QStringList& strings, const QByteArray& payload = {},
                          qint64 payloadOffset = 0);

// Writes `bytes` to `name` inside `dir` and gives the path.
QString WriteTemp(const QString& dir, const QString& name, const QByteArray& bytes);

}  // namespace archivetest
