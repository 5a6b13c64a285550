#include "util/DateTime.h"

#include <cmath>

namespace util {

namespace {
const QDate kDayZero(1899, 12, 30);
}

uint32_t PackDosDateTime(const QDateTime& local) {
  if (!local.isValid()) return 0;
  QDate d = local.date();
  QTime t = local.time();
  if (d.year() < 1980 || d.year() > 2099) return 0;
  uint32_t date = ((d.year() - 1980) << 9) | (d.month() << 5) | d.day();
  uint32_t time = (t.hour() << 11) | (t.minute() << 5) | (t.second() / 2);
  return (date << 16) | time;
}

QDateTime UnpackDosDateTime(uint32_t packed) {
  if (packed == 0) return {};
  QDate d(1980 + (packed >> 25), (packed >> 21) & 15, (packed >> 16) & 31);
  QTime t((packed >> 11) & 31, (packed >> 5) & 63, (packed & 31) * 2);
  if (!d.isValid() || !t.isValid()) return {};
  return QDateTime(d, t);
}

double ToDayCount(const QDateTime& local) {
  double days = kDayZero.daysTo(local.date());
  return days + local.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime FromDayCount(double days) {
  double whole = std::floor(days);
  int ms = static_cast<int>(std::llround((days - whole) * 86400000.0));
  if (ms >= 86400000) ms = 86399999;
  return QDateTime(kDayZero.addDays(static_cast<qint64>(whole)),
                   QTime::fromMSecsSinceStartOfDay(ms));
}

double NowAsDayCount() { return ToDayCount(QDateTime::currentDateTime()); }

}  // namespace util

namespace util {

QString DosDateTimeText(uint32_t packed) {
  const QDateTime dt = UnpackDosDateTime(packed);
  return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

}  // namespace util
