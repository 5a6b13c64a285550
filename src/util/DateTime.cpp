/*
 * Converts local date-times to and from a packed 32-bit value, with the date in the upper half and
 * the time in the lower, and a day count held in a double. The packed readers that return dates,
 * times or texts share DosValid, so they agree on which values are real; the others come back
 * invalid or empty.
 */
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
  // For 2024-03-15 14:30:45 the date half is 44*512 + 3*32 + 15 = 22639 and the time half 14*2048
  // + 30*32 + 22 = 29654. The odd second is lost: it reads back as 44.
  uint32_t date = ((d.year() - 1980) << 9) | (d.month() << 5) | d.day();
  uint32_t time = (t.hour() << 11) | (t.minute() << 5) | (t.second() / 2);
  return (date << 16) | time;
}

namespace {
// Seven bits reach 2107, so reading accepts years that packing refuses.
int DosYear(uint32_t packed) { return 1980 + int(packed >> 25); }
int DosMonth(uint32_t packed) { return (packed >> 21) & 15; }
int DosDay(uint32_t packed) { return (packed >> 16) & 31; }
int DosHour(uint32_t packed) { return (packed >> 11) & 31; }
int DosMinute(uint32_t packed) { return (packed >> 5) & 63; }
// Five bits can give 60 or 62, which DosTimeValid rejects.
int DosSecond(uint32_t packed) { return (packed & 31) * 2; }

// Checked field by field: a date object per item would cost more than most texts of it.
bool DosValid(uint32_t packed) {
  return packed != 0 && QDate::isValid(DosYear(packed), DosMonth(packed), DosDay(packed)) &&
         DosTimeValid(packed);
}

bool DosParts(uint32_t packed, QDate& d, QTime& t) {
  if (!DosValid(packed)) return false;
  d = QDate(DosYear(packed), DosMonth(packed), DosDay(packed));
  t = QTime(DosHour(packed), DosMinute(packed), DosSecond(packed));
  return true;
}
}  // namespace

bool DosTimeValid(uint32_t packed) {
  return QTime::isValid(DosHour(packed), DosMinute(packed), DosSecond(packed));
}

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

bool DosDateTimeChars(uint32_t packed, char (&text)[kDateTimeChars + 1]) {
  if (!DosValid(packed)) return false;
  auto two = [&](int at, int v) {
    text[at] = char('0' + v / 10);
    text[at + 1] = char('0' + v % 10);
  };
  two(0, DosYear(packed) / 100);
  two(2, DosYear(packed) % 100);
  text[4] = text[7] = '-';
  text[10] = ' ';
  text[13] = text[16] = ':';
  two(5, DosMonth(packed));
  two(8, DosDay(packed));
  two(11, DosHour(packed));
  two(14, DosMinute(packed));
  two(17, DosSecond(packed));
  text[kDateTimeChars] = 0;
  return true;
}

QString DosDateTimeText(uint32_t packed) {
  char text[kDateTimeChars + 1];
  return DosDateTimeChars(packed, text) ? QString::fromLatin1(text, kDateTimeChars) : QString();
}

double ToDayCount(const QDateTime& local) {
  double days = kDayZero.daysTo(local.date());
  return days + local.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime FromDayCount(double days) {
  // Rounding down keeps the time part positive before day zero: -0.25 becomes day -1 and 0.75,
  // that is 1899-12-29 18:00.
  double whole = std::floor(days);
  int ms = static_cast<int>(std::llround((days - whole) * 86400000.0));
  // Rounding can reach a full day, which is no valid time, so it stays at the day's last
  // millisecond.
  if (ms >= 86400000) ms = 86399999;
  return QDateTime(kDayZero.addDays(static_cast<qint64>(whole)),
                   QTime::fromMSecsSinceStartOfDay(ms));
}

double NowAsDayCount() { return ToDayCount(QDateTime::currentDateTime()); }

}  // namespace util
