#pragma once
#include "util/StreamErrors.h"

// The file is not a catalog or its content is damaged.
class EInvalidCatalog : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

namespace catalogmsg {
inline const QString kNotACatalog = QStringLiteral("This is not a valid catalog file!");
inline const QString kStringTooLong = QStringLiteral("String data too long!");
inline const QString kStructureError = QStringLiteral("Internal catalog structure error detected.");
}  // namespace catalogmsg

[[noreturn]] inline void ThrowStructureError() {
  throw EInvalidCatalog(catalogmsg::kStructureError);
}
