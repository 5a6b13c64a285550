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

namespace {
bool DosParts(uint32_t packed, QDate& d, QTime& t) {
  if (packed == 0) return false;
  d = QDate(1980 + (packed >> 25), (packed >> 21) & 15, (packed >> 16) & 31);
  t = QTime((packed >> 11) & 31, (packed >> 5) & 63, (packed & 31) * 2);
  return d.isValid() && t.isValid();
}
}  // namespace

QDateTime UnpackDosDateTime(uint32_t packed) {
  QDate d;
  QTime t;
  return DosParts(packed, d, t) ? QDateTime(d, t) : QDateTime();
}

QDate DosDate(uint32_t packed) {
  QDate d;
  QTime t;
  return DosParts(packed, d, t) ? d : QDate();
}

QTime DosTime(uint32_t packed) {
  QDate d;
  QTime t;
  return DosParts(packed, d, t) ? t : QTime();
}

QString DosDateTimeText(uint32_t packed) {
  QDate d;
  QTime t;
  if (!DosParts(packed, d, t)) return {};
  char text[20];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
                t.hour(), t.minute(), t.second());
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
