#pragma once
// The archive directory reader: lists the members of an archive without unpacking
// anything, one callback per member that passes the member filter.
#include <functional>

#include "archives/TArchiveBase.h"

namespace archives {

class ArchiveReader : public TArchiveBase {
 public:
  // Per member: the reader (Member() holds the values), the header's 1-based position in
  // its volume, and the running member count.
  using TReadEvent = std::function<void(ArchiveReader& reader, qint64 headerPos, int count)>;
  using TNotifyEvent = std::function<void(ArchiveReader& reader)>;

  TReadEvent OnRead;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;

  // Lists the archive. False when any error occurred (it went to OnError).
  bool Activate();
};

}  // namespace archives
