#pragma once
// Tells an archive's format from the file's contents: a signature at the start, an
// archive attached to an executable (self-extracting), or a TAR header checksum.
#include <QDateTime>
#include <QString>

#include "archives/ArcTypes.h"

namespace archives {

struct TArcDetection {
  TArcType type = atNA;
  qint64 fileSize = 0;
  QDateTime fileDate;
  qint64 dataStart = 0;     // 1-based position of the archive in the file, 0 without a file
  qint64 sfxZipStart = -1;  // ZIP inside an executable found through its string resources
};

// The detection ladder of ArcFormats' rows, behind an executable stub where the file is
// one.
TArcDetection DetectArchiveType(const QString& path);

}  // namespace archives
