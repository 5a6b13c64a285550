#pragma once
// Tells an archive's format from the file's contents: a signature at the start, an
// archive attached to an executable (self-extracting), or a TAR header checksum.
#include <QDateTime>
#include <QString>

#include "archives/ArcTypes.h"

namespace archives {

class TArcStream;

struct TArcDetection {
  TArcType type = atNA;
  qint64 fileSize = 0;
  QDateTime fileDate;
  qint64 dataStart = 0;     // 1-based position of the archive in the file, 0 without a file
  qint64 sfxZipStart = -1;  // ZIP inside an executable found through its string resources
};

TArcDetection DetectArchiveType(const QString& path);

// The signature test on the first four bytes of an archive, plain or inside an
// executable. Sets `dataStart` (1-based) only for the types with a fixed position.
TArcType SignatureType(const uchar b[4], bool insideExe, qint64& dataStart);

// The formats read through libarchive, for a plain file whose signature test gave `found`
// (atUnknown, or atGZip for a gzip stream that may hold a tar); `found` when none is.
TArcType LibArchiveType(TArcStream& file, TArcType found);

}  // namespace archives
