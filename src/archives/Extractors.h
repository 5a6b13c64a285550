#pragma once
// Picking the extractor kind for an archive.
#include <memory>

#include <QString>

#include "archives/ArcTypes.h"
#include "archives/TUnBase.h"

namespace archives {

// The kind that extracts archives of a detected type; none for types nothing extracts
// (CAB, HA, BH, PAK is extracted as ARC, compress files are no GZIP).
std::unique_ptr<TUnBase> MakeExtractor(TArcType type);
// The kind for an archive type code of a file extension (ArchiveTypeOf) of `archive`; none
// where the code's type cannot be extracted. The contents choose between the kinds that
// one extension stands for (a GZIP file, or a tar inside GZIP).
std::unique_ptr<TUnBase> MakeExtractorForCode(int code, const QString& archive);

}  // namespace archives
