#include "util/DateTime.h"

#include <cmath>
#include <cstdio>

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

QString DosDateTimeText(uint32_t packed) {
  if (packed == 0) return {};
  const int year = 1980 + int(packed >> 25), month = (packed >> 21) & 15, day = (packed >> 16) & 31;
  const int hour = (packed >> 11) & 31, minute = (packed >> 5) & 63, second = (packed & 31) * 2;
  if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second)) return {};
  char text[20];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                minute, second);
  return QString::fromLatin1(text, 19);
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
