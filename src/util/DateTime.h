#pragma once
// The two date forms of catalogs: packed FAT date-times (local time, 2-second steps,
// 0 = unknown) and day counts since 1899-12-30 with the time as the fraction.
#include <QDateTime>
#include <cstdint>

namespace util {

// 0 for an invalid time or one outside 1980-2099.
uint32_t PackDosDateTime(const QDateTime& local);
// An invalid QDateTime for 0 or a packed value that is not a real date.
QDateTime UnpackDosDateTime(uint32_t packed);
// The date and the time of a packed value, both invalid as UnpackDosDateTime's would be.
// No QDateTime is made, so no time-zone lookup happens: for texts of many items.
QDate DosDate(uint32_t packed);
QTime DosTime(uint32_t packed);
// Whether the time half of a packed value is a time of day: with a valid date half, the
// value is a valid stamp (a date text can then be looked up by the date half alone).
bool DosTimeValid(uint32_t packed);
// "YYYY-MM-DD HH:MM:SS", or an empty string for 0 or a value that is not a real date.
// Made from the packed fields alone: no time-zone lookup per call.
QString DosDateTimeText(uint32_t packed);
// The same text into `text` (NUL-terminated); false, and nothing written, for no date.
constexpr int kDateTimeChars = 19;
bool DosDateTimeChars(uint32_t packed, char (&text)[kDateTimeChars + 1]);

double ToDayCount(const QDateTime& local);
QDateTime FromDayCount(double days);
double NowAsDayCount();

}  // namespace util
