#include "archives/Extractors.h"

#include "archives/ArchiveTypeCodes.h"
#include "archives/TUnARC.h"
#include "archives/TUnARJ.h"
#include "archives/TUnGZIP.h"
#include "archives/TUnLibArchive.h"
#include "archives/TUnLHA.h"
#include "archives/TUnRAR.h"
#include "archives/TUnTAR.h"
#include "archives/TUnZIP.h"
#include "archives/TUnZOO.h"

namespace archives {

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
    case afLibArchive:
      return std::make_unique<TUnLibArchive>();
    default:
      return nullptr;
  }
}

std::unique_ptr<TUnBase> MakeExtractorForCode(int code, const QString& archive) {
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
      // A GZIP file holding a tar is listed as the tar's members.
      if (ArcFormatOf(DetectArchiveType(archive).type) == afLibArchive)
        return std::make_unique<TUnLibArchive>();
      return std::make_unique<TUnGZIP>();
    case ac7Z:
    case acBZ2:
    case acXZ:
    case acZST:
    case acLZ4:
    case acLZ:
    case acCPIO:
    case acDEB:
    case acRPM:
    case acXAR:
      return std::make_unique<TUnLibArchive>();
    default:
      return nullptr;
  }
}

}  // namespace archives
