#include "archives/ArcDates.h"

#include "util/DateTime.h"

namespace archives {

TArcDate TArcDate::FromDos(quint32 packed) {
  TArcDate d;
  // Checked field by field: a local date-time would cost a time-zone lookup per member.
  if (packed &&
      QDate::isValid(1980 + int(packed >> 25), int(packed >> 21) & 15, int(packed >> 16) & 31) &&
      QTime::isValid(int(packed >> 11) & 31, int(packed >> 5) & 63, int(packed & 31) * 2))
    d.value_ = packed;
  return d;
}

TArcDate TArcDate::FromDos(quint16 date, quint16 time) {
  return FromDos((quint32(date) << 16) | time);
}

TArcDate TArcDate::FromUnix(qint64 seconds) {
  TArcDate d;
  d.unix_ = true;
  d.value_ = seconds;
  return d;
}

TArcDate TArcDate::FromDateTime(const QDateTime& local) {
  return local.isValid() ? FromUnix(local.toSecsSinceEpoch()) : TArcDate();
}

QDateTime TArcDate::ToDateTime() const {
  return unix_ ? QDateTime::fromSecsSinceEpoch(value_) : util::UnpackDosDateTime(quint32(value_));
}

quint32 TArcDate::ToDos() const {
  if (unix_) return util::PackDosDateTime(ToDateTime());
  // A stored DOS year runs to 2107; the catalog's dates end with 2099.
  return quint32(value_) >> 25 > 2099 - 1980 ? 0 : quint32(value_);
}

QString TArcDate::ToText() const {
  if (unix_) return ToDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // Straight from the fields: no time-zone lookup for a date that is local already.
  quint32 p = quint32(value_);
  return QStringLiteral("%1-%2-%3 %4:%5:%6")
      .arg(1980 + (p >> 25))
      .arg((p >> 21) & 15, 2, 10, QChar(u'0'))
      .arg((p >> 16) & 31, 2, 10, QChar(u'0'))
      .arg((p >> 11) & 31, 2, 10, QChar(u'0'))
      .arg((p >> 5) & 63, 2, 10, QChar(u'0'))
      .arg((p & 31) * 2, 2, 10, QChar(u'0'));
}

}  // namespace archives
