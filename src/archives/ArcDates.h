#pragma once
// Member dates as the formats store them, turned into local date-times. A stored value
// that is no real date gives the DOS epoch 1980-01-01 00:00.
#include <QDateTime>

namespace archives {

QDateTime DosEpoch();
// Packed DOS date (high word) and time (low word), local time.
QDateTime FromDosDateTime(quint32 packed);
QDateTime FromDosDateTime(quint16 date, quint16 time);
// Seconds since 1970-01-01 UTC, shown in local time.
QDateTime FromUnixTime(qint64 seconds);

}  // namespace archives
