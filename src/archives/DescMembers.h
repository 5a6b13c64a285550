#pragma once
// Description files inside an archive (FILE_ID.DIZ, FILES.BBS, DESCRIPT.ION) read while a
// disk is scanned: each is extracted quietly into a private folder below the extraction
// folder, handed to its reader only when the extraction succeeded, and removed at once.
// Members larger than any description file could usefully be are never extracted.
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "archives/ArcTypes.h"

namespace archives {

// The largest description member that is extracted.
constexpr qint64 kMaxDescMemberBytes = 1 << 20;

class TDescMembers {
 public:
  explicit TDescMembers(QString extractDir) : extractDir_(std::move(extractDir)) {}

  // Extracts the top-level member `name` (any case) of the archive of detected `type`
  // and gives the extracted file's path to `read`. False, with nothing read, when the
  // member is too large or could not be extracted.
  bool Read(const QString& archive, TArcType type, const QString& name, qint64 size,
            const std::function<void(const QString& path)>& read);

 private:
  QString extractDir_;
  std::unique_ptr<QTemporaryDir> dir_;  // made on first use, removed with this object
};

}  // namespace archives
