#pragma once
// The signature tests of the formats read through libarchive (rows of ArcFormats).
#include <string_view>

#include "archives/ArcTypes.h"

namespace archives {

class TArcStream;

// The file starts with `magic`.
bool StartsWith(TArcStream& file, std::string_view magic);
// `kind` (a tar inside a compression) when the file starts with the compression's `magic`
// and holds a tar; atUnknown otherwise. A compressed stream is an archive only when it
// holds a tar: its first entry is read to know.
TArcType TarInside(TArcStream& file, std::string_view magic, TArcType kind);

}  // namespace archives
