#include "archives/ArcDates.h"

#include "util/DateTime.h"

namespace archives {

QDateTime DosEpoch() { return QDateTime(QDate(1980, 1, 1), QTime(0, 0)); }

QDateTime FromDosDateTime(quint32 packed) {
  QDateTime t = util::UnpackDosDateTime(packed);
  return t.isValid() ? t : DosEpoch();
}

QDateTime FromDosDateTime(quint16 date, quint16 time) {
  return FromDosDateTime((quint32(date) << 16) | time);
}

QDateTime FromUnixTime(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds); }

}  // namespace archives
