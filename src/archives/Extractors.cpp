/*
 * Creates a fresh extractor, owned by the caller, from either a detected type or an extension
 * code. Both switches answer null for what they don't list, so callers must test the result before
 * using it, as TDescMembers::Read does.
 */
#include "archives/Extractors.h"

#include "archives/ArchiveTypeCodes.h"
#include "archives/TUnARC.h"
#include "archives/TUnARJ.h"
#include "archives/TUnGZIP.h"
#include "archives/TUnLHA.h"
#include "archives/TUnRAR.h"
#include "archives/TUnTAR.h"
#include "archives/TUnZIP.h"
#include "archives/TUnZOO.h"

namespace archives {

// Switches on the format rather than the type, so types that share a directory format share an
// extractor.
std::unique_ptr<TUnBase> MakeExtractor(TArcType type) {
  switch (ArcFormatOf(type)) {
    case afZIP:
      return std::make_unique<TUnZIP>();
    case afARJ:
      return std::make_unique<TUnARJ>();
    case afARC:
      return std::make_unique<TUnARC>();
    case afLHA:
      return std::make_unique<TUnLHA>();
    case afZOO:
      return std::make_unique<TUnZOO>();
    case afTAR:
      return std::make_unique<TUnTAR>();
    case afGZip:
      return std::make_unique<TUnGZIP>();
    case afRAR:
      return std::make_unique<TUnRAR>();
    default:
      return nullptr;
  }
}

// The cases match the rows marked canExtract in the type code table; change both together, or
// ArchiveCanExtract will promise an extractor that is null here.
std::unique_ptr<TUnBase> MakeExtractorForCode(int code) {
  switch (code) {
    case acARC:
      return std::make_unique<TUnARC>();
    case acARJ:
      return std::make_unique<TUnARJ>();
    case acLHA:
    case acLZH:
      return std::make_unique<TUnLHA>();
    case acRAR:
      return std::make_unique<TUnRAR>();
    case acZIP:
      return std::make_unique<TUnZIP>();
    case acZOO:
      return std::make_unique<TUnZOO>();
    case acTAR:
      return std::make_unique<TUnTAR>();
    case acGZ:
      return std::make_unique<TUnGZIP>();
    default:
      return nullptr;
  }
}

}  // namespace archives
