/*
 * Turns UTC seconds into packed local DOS date-times, taking the local offset from a small cache
 * that localtime_r fills on a miss and doing the calendar arithmetic here.
 */
#include "scan/DosClock.h"

#include <ctime>

namespace scan {

namespace {

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t days, int& year, unsigned& month, unsigned& day) {
  // Counts from 0000-03-01, so that a leap day comes last in its year: day 0 becomes 719468, which
  // is era 4, year 369, day 306, and so 1970-01-01.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Rounds down, not towards zero: -1 over 900 gives -1, so times before 1970 get the right quarter
// and day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

DosDateTime TDosClock::Pack(int64_t seconds) {
  const int64_t quarter = FloorDiv(seconds, 900);
  TSlot& slot = slots_[static_cast<uint64_t>(quarter) % 64];
  // Quarters 64 apart share a slot, so a stored offset counts only if its quarter matches.
  if (slot.quarter != quarter) {
    const time_t t = static_cast<time_t>(seconds);
    struct tm local;
    if (!localtime_r(&t, &local)) return 0;
    slot = {quarter, local.tm_gmtoff};
  }
  const int64_t localSeconds = seconds + slot.offset;
  const int64_t days = FloorDiv(localSeconds, 86400);
  const int64_t inDay = localSeconds - days * 86400;
  int year;
  unsigned month, day;
  CivilFromDays(days, year, month, day);
  if (year < 1980 || year > 2099) return 0;
  const unsigned hour = static_cast<unsigned>(inDay / 3600);
  const unsigned minute = static_cast<unsigned>(inDay / 60 % 60);
  const unsigned second = static_cast<unsigned>(inDay % 60);
  // Odd seconds are lost: 59 is stored as 29.
  return (static_cast<uint32_t>(year - 1980) << 25) | (month << 21) | (day << 16) | (hour << 11) |
         (minute << 5) | (second / 2);
}

}  // namespace scan
