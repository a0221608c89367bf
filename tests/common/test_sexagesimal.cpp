// Sexagesimal numbers: the conversions to and from decimal units and the
// split into whole, minutes and seconds.

#include <gtest/gtest.h>

#include "common/Sexagesimal.h"

namespace common {
namespace {

struct Conversion {
  double in;
  double out;
  const char* why;
};

TEST(Sexagesimal, SexToDec) {
  const Conversion cases[] = {
      {12.3045, 12.5125, "12 h 30 min 45 s"},
      {-0.3, -0.5, "the sign belongs to the whole value"},
      {55.4530, 55.0 + 45.0 / 60 + 30.0 / 3600, "55 deg 45' 30\""},
      {-37.3700, -(37.0 + 37.0 / 60), "west longitude"},
      {0.0, 0.0, "zero"},
      {0.0060, 60.0 / 3600, "60 seconds are not rejected, they add"},
      {0.6, 1.0, "60 minutes add up to a whole unit"},
      // 0.00625 * 10000 = 62.5 exactly: ties go to the even 62 seconds.
      {0.00625, 62.0 / 3600, "tie rounds to even (down)"},
      {0.01875, (60.0 + 88.0) / 3600, "tie rounds to even (up): 1 min 88 s"},
      {12.30449, 12.5125, "rounded to whole seconds first"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_DOUBLE_EQ(SexToDec(c.in), c.out) << c.in;
  }
}

TEST(Sexagesimal, DecToSex) {
  const Conversion cases[] = {
      {12.5125, 12.3045, "12 h 30 min 45 s"},
      {-0.5, -0.3, "negative below one"},
      {55.0 + 45.0 / 60 + 30.0 / 3600, 55.4530, "degrees"},
      {1.2, 1.12, "a fifth of an hour is 12 minutes"},
      {1.0 / 60, 0.01, "one minute"},
      {0.999999, 1.0, "rounded to four decimals first"},
      // 10 h 59 min 59.6 s: the seconds round to 60 and carry twice.
      {10.0 + 59.0 / 60 + 59.6 / 3600, 11.0, "60 seconds carry into the hour"},
      {5.0 + 10.0 / 60 + 59.6 / 3600, 5.11, "60 seconds carry into the minutes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_DOUBLE_EQ(DecToSex(c.in), c.out) << c.in;
  }
}

// Every well-formed sexagesimal value survives the trip to decimal and back
// unchanged, bit for bit.
TEST(Sexagesimal, RoundTripIsExact) {
  for (int whole : {0, 1, 12, 23, 89, 179, 359}) {
    for (int minutes = 0; minutes < 60; ++minutes) {
      for (int seconds = 0; seconds < 60; ++seconds) {
        for (int sign : {1, -1}) {
          const double sex = sign * (whole * 10000 + minutes * 100 + seconds) / 10000.0;
          ASSERT_EQ(DecToSex(SexToDec(sex)), sex) << sex;
        }
      }
    }
  }
}

TEST(Sexagesimal, SplitAndMake) {
  struct Case {
    double x;
    int whole, minutes, seconds;
  };
  const Case cases[] = {
      {12.3045, 12, 30, 45}, {-12.3045, -12, 30, 45},
      {0.0, 0, 0, 0},        {1.99999, 2, 0, 0},  // four decimals after rounding
      {37.37004, 37, 37, 0},                      // a rounding error drops out
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    std::int32_t w = -1, m = -1, s = -1;
    SplitSex(c.x, w, m, s);
    EXPECT_EQ(w, c.whole);
    EXPECT_EQ(m, c.minutes);
    EXPECT_EQ(s, c.seconds);
  }
  EXPECT_EQ(MakeSex(12, 30, 45), 12.3045);
  EXPECT_EQ(MakeSex(-5, 7, 3), -5.0703);
  EXPECT_EQ(MakeSex(0, 30, 0), 0.3);
}

// Between -1 and 0 the whole part is 0 and cannot carry the sign; the parts
// form keeps it (longitude 0 deg 7' 30" west).
TEST(Sexagesimal, PartsKeepTheSignBelowOne) {
  const SexParts p = SplitSexParts(-0.0730);
  EXPECT_TRUE(p.Negative);
  EXPECT_EQ(p.Whole, 0);
  EXPECT_EQ(p.Minutes, 7);
  EXPECT_EQ(p.Seconds, 30);
  EXPECT_EQ(MakeSex(p), -0.0730);
  EXPECT_FALSE(SplitSexParts(-0.00001).Negative) << "rounds to zero: no sign";
}

}  // namespace
}  // namespace common
