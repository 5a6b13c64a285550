#pragma once
// A member's date as its format stores it: a packed DOS date and time (local time), or a
// Unix time. Kept as stored so that listing thousands of members costs no time-zone
// arithmetic; turned into a date-time or a DOS date only when asked.
#include <QDateTime>
#include <QString>

namespace archives {

class TArcDate {
 public:
  // The DOS epoch, 1980-01-01 00:00: what a stored value that is no real date gives.
  TArcDate() = default;
  static TArcDate FromDos(quint32 packed);  // date in the high word, time in the low word
  static TArcDate FromDos(quint16 date, quint16 time);
  static TArcDate FromUnix(qint64 seconds);
  static TArcDate FromDateTime(const QDateTime& local);

  QDateTime ToDateTime() const;
  // Packed DOS date and time in local time; 0 for a date before 1980 or after 2099.
  quint32 ToDos() const;
  // "yyyy-MM-dd HH:mm:ss" in local time.
  QString ToText() const;

  bool operator==(const TArcDate&) const = default;

 private:
  static constexpr quint32 kDosEpoch = (1u << 5 | 1u) << 16;  // 1980-01-01 00:00
  bool unix_ = false;
  qint64 value_ = kDosEpoch;
};

}  // namespace archives
