// Moments as text: month first, 12-hour clock, nearest minute.

#include <gtest/gtest.h>

#include <cmath>

#include "astro/MomentText.h"
#include "astro/TimeScales.h"

namespace {

// Minutes and seconds are folded into a fractional hour before the conversion to chart time.
double At(int y, int m, int d, int hour, int minute, double second = 0) {
  return astro::DateToChartTime(y, m, d, hour + minute / 60.0 + second / 3600.0);
}

TEST(MomentText, BothModesOfTheReferenceMoment) {
  const double t = At(1962, 3, 7, 21, 5);
  EXPECT_EQ(astro::MomentText(astro::MomentDateTime, t), "03.07.1962  09:05 PM");
  EXPECT_EQ(astro::MomentText(astro::MomentDate, t), "7 Mar. 1962");
  // Only MomentDateTime and MomentDate produce text here; the modes 0 and 2 give an empty string.
  EXPECT_EQ(astro::MomentText(0, t), "");
  EXPECT_EQ(astro::MomentText(2, t), "");
}

// Hour 0 prints as 12 AM and hour 12 as 12 PM. Seconds round to the nearest minute: 21:05:29 gives
// 09:05 and 21:05:31 gives 09:06. 23:59:45 rounds up to midnight and carries the date into 2000.
TEST(MomentText, TwelveHourClockAndRoundingToTheMinute) {
  struct Row {
    double t;
    const char* text;
  } rows[] = {
      {At(2001, 1, 2, 0, 30), "01.02.2001  12:30 AM"},
      {At(2001, 1, 2, 12, 0), "01.02.2001  12:00 PM"},
      {At(2001, 1, 2, 12, 59), "01.02.2001  12:59 PM"},
      {At(2001, 1, 2, 13, 5), "01.02.2001  01:05 PM"},
      {At(2001, 1, 2, 11, 59), "01.02.2001  11:59 AM"},
      {At(2001, 1, 2, 0, 0), "01.02.2001  12:00 AM"},
      {At(2001, 1, 2, 21, 5, 29), "01.02.2001  09:05 PM"},
      {At(2001, 1, 2, 21, 5, 31), "01.02.2001  09:06 PM"},
      {At(1999, 12, 31, 23, 59, 45),
       "01.01.2000  12:00 AM"},                          // rounding carries into the next year
      {At(1582, 10, 4, 18, 0), "10.04.1582  06:00 PM"},  // last Julian day
  };
  for (const Row& r : rows) EXPECT_EQ(astro::MomentText(astro::MomentDateTime, r.t), r.text);
}

TEST(MomentText, DateModeWritesDayAndYearWithoutZeros) {
  // The day and the year have no leading zeros (9, 812), and February is written "Febr.".
  EXPECT_EQ(astro::MomentText(astro::MomentDate, At(2010, 2, 1, 10, 0)), "1 Febr. 2010");
  EXPECT_EQ(astro::MomentText(astro::MomentDate, At(812, 5, 9, 10, 0)), "9 May 812");
  EXPECT_EQ(astro::MomentText(astro::MomentDate, At(1999, 12, 31, 23, 59)), "31 Dec. 1999");
}

TEST(MomentText, LocalMomentAddsTheZoneInHours) {
  const double ut = At(1962, 3, 7, 18, 5);
  // The zone is added in hours: 18:05 + 3 = 21:05 and 18:05 − 5.5 = 12:35. With +6 the time is
  // 00:05, so the date becomes 8 Mar.
  EXPECT_EQ(astro::LocalMomentText(astro::MomentDateTime, 3.0, ut), "03.07.1962  09:05 PM");
  EXPECT_EQ(astro::LocalMomentText(astro::MomentDateTime, -5.5, ut), "03.07.1962  12:35 PM");
  EXPECT_EQ(astro::LocalMomentText(astro::MomentDate, 6.0, ut), "8 Mar. 1962");
}

TEST(MomentText, NumbersThatAreNoMomentGiveNoText) {
  // A value of 1e10 and NaN both give an empty string instead of a date.
  EXPECT_EQ(astro::MomentText(astro::MomentDateTime, 1e10), "");
  EXPECT_EQ(astro::MomentText(astro::MomentDate, std::nan("")), "");
}

}  // namespace
