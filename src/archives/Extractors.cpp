/*
 * Creates the extractor for a detected type or an extension code through its format row's factory,
 * or returns null without one.
 */
#include "archives/Extractors.h"

#include "archives/ArcFormats.h"

namespace archives {

std::unique_ptr<TUnBase> MakeExtractor(TArcType type) {
  const TArcFormatRow* row = FormatRowOf(type);
  return row && row->extractor ? row->extractor() : nullptr;
}

std::unique_ptr<TUnBase> MakeExtractorForCode(int code, const QString& archive) {
  const TArcFormatRow* row = ExtractRowOf(code, archive);
  return row ? row->extractor() : nullptr;
}

}  // namespace archives
