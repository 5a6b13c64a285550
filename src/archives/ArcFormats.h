#pragma once
// The archive formats, one row each: how the detection ladder knows a file of it, the
// walk of its directory, the extractor that unpacks it, and the few ways it differs from
// the others. The rows stand in the ladder's order (the first test that knows a file
// decides). A new format is its walk, in a file of its own, and one row; every part of
// the program that treats formats apart reads the row.
#include <array>
#include <memory>
#include <span>

#include "archives/ArcTypes.h"

struct archive;

namespace archives {

class TArcStream;
class TUnBase;
class TWalk;

struct TArcTypeName {
  TArcType type = atNA;
  const char* name = nullptr;  // as the archive lists show it ("ZIP SFX")
};

// What a format read through libarchive asks of the reader.
struct TLibArchiveKind {
  void (*support)(archive* a);  // the reader's formats and filters
  bool packsMembers = false;    // members keep no size of their packed bytes (7-Zip, xar)
  bool numberedVolumes = false;  // NAME.001, .002, ... are one archive
  bool dataMember = false;       // a package whose files are those of its data.tar member
};

struct TArcFormatRow {
  TArcFormat layout = afNone;
  // The types the row tells, with their names; unused places hold atNA.
  std::array<TArcTypeName, 4> types{};
  // The test of the first four bytes of an archive, in a plain file or behind an
  // executable stub (insideExe); atUnknown when they are not this format's. Sets
  // `dataStart` (1-based) only for a format found at a fixed place.
  TArcType (*signature)(const uchar b[4], bool insideExe, qint64& dataStart) = nullptr;
  // Instead of `signature`: a test of a plain file's contents (formats never found behind
  // an executable stub). Sets `dataStart` only where the archive does not start the file.
  TArcType (*contents)(TArcStream& file, qint64& dataStart) = nullptr;
  void (*walk)(TWalk& walk) = nullptr;
  // None for formats that are listed but not extracted.
  std::unique_ptr<TUnBase> (*extractor)() = nullptr;
  // The type codes of file names (ArchiveTypeOf) whose files this row extracts.
  std::array<int, 2> extractCodes{};
  // Member names are kept as stored (Unix formats); the others are tidied as DOS names.
  bool keepsNameCase = false;
  // A member spanning two volumes is listed again at the start of the next one.
  bool repeatsSpanningMembers = false;
  const TLibArchiveKind* libarchive = nullptr;
};

// Every row, in the ladder's order.
std::span<const TArcFormatRow> ArcFormatRows();
// The row that tells `type`; nullptr for the types of no format (atNA, atUnknown, ...).
const TArcFormatRow* FormatRowOf(TArcType type);
// The row of an extractor's type code (ArchiveTypeOf) of `archive`: where one code stands
// for several formats (GZ: a GZIP file, or a tar inside GZIP), the contents choose, and
// failing them the plain format.
const TArcFormatRow* ExtractRowOf(int code, const QString& archive);

}  // namespace archives
