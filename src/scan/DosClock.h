#pragma once
// File times as catalogs keep them: local DOS date-times. The walk converts three times
// per entry, so the local offset is cached per quarter of an hour (time zones change their
// offset only at such instants).
#include <cstdint>

#include "model/Types.h"

namespace scan {

class TDosClock {
 public:
  // Seconds since 1970 (UTC) as a local DOS date-time; 0 outside 1980-2099.
  DosDateTime Pack(int64_t seconds);

 private:
  struct TSlot {
    int64_t quarter = INT64_MIN;
    int64_t offset = 0;
  };
  TSlot slots_[64];
};

}  // namespace scan
