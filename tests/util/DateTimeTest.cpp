/*
 * Checks the text of packed DOS times against Qt's formatting, and that impossible ones give an
 * empty string.
 */
#include <gtest/gtest.h>

#include "util/DateTime.h"

TEST(DateTime, DosDateTimeTextMatchesTheUnpackedValue) {
  // Seconds are even because the DOS format stores them in steps of two.
  const QDateTime samples[] = {{QDate(1980, 1, 1), QTime(0, 0)},
                               {QDate(2000, 2, 29), QTime(23, 59, 58)},
                               {QDate(2099, 12, 31), QTime(12, 5, 6)}};
  for (const QDateTime& dt : samples) {
    const uint32_t packed = util::PackDosDateTime(dt);
    EXPECT_EQ(util::DosDateTimeText(packed), dt.toString("yyyy-MM-dd HH:mm:ss"));
  }
  // Unknown, and packed values that are no real date or time.
  const uint32_t invalid[] = {0, (20u << 25) | (2u << 21) | (30u << 16), (5u << 25) | (1u << 21) | (1u << 16) | (24u << 11)};
  // Years count from 1980, so the second value is 30 February 2000 and the third has hour 24.
  for (uint32_t v : invalid) EXPECT_EQ(util::DosDateTimeText(v), QString()) << v;
}
