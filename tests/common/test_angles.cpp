// Arithmetic on the circle, interpolation, local mean time and the 12-hour clock.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "common/Angles.h"
#include "common/Clock.h"

namespace common {
namespace {

// ModReal(n, x) must land in [0, n) and never be -0.0. For example, -30 mod 360 is 330, n = 0
// gives 0, and NaN gives 0.
TEST(Angles, ModReal) {
  struct Case {
    double n, x, out;
  };
  const Case cases[] = {
      {360, -30, 330},
      {360, -360, 0},
      {360, 725, 5},
      {360, 360, 0},
      {360, 0, 0},
      {24, 25.5, 1.5},
      {24, -0.5, 23.5},
      {30, 45.5, 15.5},
      {360, -1e-20, 0},  // 360 - 1e-20 rounds
                         // to 360 itself:
                         // stays below n
      {0, 5, 0},         // no modulus
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "ModReal(" << c.n << ", " << c.x << ")");
    const double r = ModReal(c.n, c.x);
    EXPECT_DOUBLE_EQ(r, c.out);
    EXPECT_FALSE(std::signbit(r));
    if (c.n > 0) {
      EXPECT_LT(r, c.n);
    }
  }
  EXPECT_EQ(ModReal(360, std::nan("")), 0);
}

TEST(Angles, FloorAndFraction) {
  EXPECT_EQ(FloorInt(2.7), 2);
  EXPECT_EQ(FloorInt(-2.2), -3);
  EXPECT_EQ(FloorInt(-3.0), -3);
  // FracPart is x minus its floor: -2.25 has floor -3, so its fraction is 0.75. The fraction must
  // stay below 1 even for -1e-20.
  EXPECT_DOUBLE_EQ(FracPart(-2.25), 0.75);
  EXPECT_DOUBLE_EQ(FracPart(2.25), 0.25);
  EXPECT_LT(FracPart(-1e-20), 1.0);
}

// AngleDiff(a, b) gives how far a lies ahead of b, within (-180, 180]. For example, 10 - 350 is
// -340, which wraps to +20. ArcDistance must equal its absolute value.
TEST(Angles, DifferencesOnTheCircle) {
  struct Case {
    double a, b, diff;
  };
  const Case cases[] = {
      {10, 350, 20}, {350, 10, -20}, {100, 40, 60}, {40, 100, -60},
      {0, 180, 180}, {180, 0, 180},  // half a circle counts as ahead both ways
      {725, 5, 0},   {-90, 90, 180}, {0, 181, 179}, {0, 179, -179},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "AngleDiff(" << c.a << ", " << c.b << ")");
    EXPECT_DOUBLE_EQ(AngleDiff(c.a, c.b), c.diff);
    EXPECT_DOUBLE_EQ(ArcDistance(c.a - c.b), std::fabs(c.diff));
  }
  EXPECT_DOUBLE_EQ(ArcDistance(190), 170);
  EXPECT_DOUBLE_EQ(ArcDistance(-190), 170);
  EXPECT_DOUBLE_EQ(ArcDistance(540), 180);
  // IsAhead counts exactly half a circle as ahead, which matches AngleDiff(0, 180) = 180.
  EXPECT_TRUE(IsAhead(0, 180));
  EXPECT_FALSE(IsAhead(0, 181));
  EXPECT_TRUE(IsAhead(350, 10));
  EXPECT_FALSE(IsAhead(10, 350));
}

TEST(Angles, OnShorterArc) {
  struct Case {
    double a, b, c;
    bool on;
  };
  // OnShorterArc(a, b, c) is true when b lies on the shorter arc between a and c, in either order,
  // with the ends included.
  const Case cases[] = {
      {350, 5, 20, true},   {350, 180, 20, false}, {20, 5, 350, true},  // across 0, both orders
      {350, 350, 20, true}, {350, 20, 20, true},                        // ends included
      {10, 40, 70, true},   {70, 40, 10, true},    {10, 80, 70, false}, {10, 0, 70, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "OnShorterArc(" << c.a << ", " << c.b << ", " << c.c << ")");
    EXPECT_EQ(OnShorterArc(c.a, c.b, c.c), c.on);
  }
}

TEST(Angles, Interpolation) {
  // Interpolate maps x from the span c..b onto e..d. Here 1.5 is halfway from 1 to 2, so the
  // result is halfway from 10 to 20.
  EXPECT_DOUBLE_EQ(Interpolate(1.5, 2, 1, 20, 10), 15);
  EXPECT_DOUBLE_EQ(Interpolate(3, 2, 1, 20, 10), 30) << "extrapolates";
  EXPECT_DOUBLE_EQ(Interpolate(7, 1, 1, 20, 10), 10) << "b = c gives e";
  // 350 -> 10 goes forward through 0, not back through 180.
  EXPECT_DOUBLE_EQ(InterpolateAngle(0.25, 1, 0, 10, 350), 355);
  EXPECT_DOUBLE_EQ(InterpolateAngle(0.75, 1, 0, 10, 350), 5);
  EXPECT_DOUBLE_EQ(InterpolateAngle(0.5, 0, 0, 10, 370), 10);
  // The parameter itself an angle: 5 lies 15 of the 20 degrees from 350 to 10.
  EXPECT_DOUBLE_EQ(InterpolateAngleByAngle(5, 10, 350, 100, 0), 75);
  EXPECT_DOUBLE_EQ(InterpolateAngleByAngle(5, 350, 350, 100, 0), 0);
}

TEST(Angles, FullAtan) {
  constexpr double pi = std::numbers::pi;
  struct Case {
    double x, y, out;
  };
  // FullAtan(x, y) returns the angle of the point (x, y) in [0, 2pi), and the origin gives pi/2.
  const Case cases[] = {{1, 0, 0},   {0, 1, pi / 2},      {0, 0, pi / 2},      {0, -1, 3 * pi / 2},
                        {-1, 0, pi}, {1, -1, 7 * pi / 4}, {-1, -1, 5 * pi / 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "FullAtan(" << c.x << ", " << c.y << ")");
    EXPECT_NEAR(FullAtan(c.x, c.y), c.out, 1e-15);
  }
}

TEST(Angles, CyclicStepAndSignNumber) {
  // CyclicStep moves by -1 or +1 within 1..12 and wraps at the ends. Steps of 0 and 2 leave the
  // position unchanged.
  EXPECT_EQ(CyclicStep(1, 12, -1), 12);
  EXPECT_EQ(CyclicStep(12, 12, 1), 1);
  EXPECT_EQ(CyclicStep(5, 12, 1), 6);
  EXPECT_EQ(CyclicStep(5, 12, -1), 4);
  EXPECT_EQ(CyclicStep(5, 12, 0), 5);
  EXPECT_EQ(CyclicStep(5, 12, 2), 5);

  struct Case {
    double lon;
    int sign;
  };
  // Signs are thirty degrees each, numbered from 1 after the longitude is put onto the circle. For
  // example, -10 becomes 350 (sign 12) and 725 becomes 5 (sign 1).
  const Case cases[] = {{0, 1},   {29.999, 1}, {30, 2},  {45.5, 2}, {359.99, 12},
                        {360, 1}, {-10, 12},   {725, 1}, {330, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lon);
    EXPECT_EQ(SignNumber(c.lon), c.sign);
  }
  // A NaN longitude falls into sign 1.
  EXPECT_EQ(SignNumber(std::nan("")), 1);
}

TEST(Clock, LocalMeanTime) {
  struct Case {
    double time, zone, longitude, lmt;
    const char* why;
  };
  // LMT is time minus zone plus longitude over 15, with each read as hours (or degrees) and
  // minutes, so 37.37 means 37 degrees 37 minutes. The result is wrapped into 0..24, so 1 - 3 = -2
  // becomes 22.
  const Case cases[] = {
      {12.0, 3.0, 37.3700, 12 - 3 + (37 + 37.0 / 60) / 15, "east, sexagesimal longitude"},
      {22.0, -5.0, -75.0, 22.0, "west: zone and longitude cancel"},
      {1.0, 3.0, 0.0, 22.0, "wraps below 0"},
      {23.0, -2.0, 30.0, 3.0, "wraps past 24"},
      {9.3000, 0.3000, 0.0, 9.0, "sexagesimal time and zone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    TBirthData birth;
    birth.Time = c.time;
    birth.Zone = c.zone;
    birth.Longitude = c.longitude;
    EXPECT_NEAR(LocalMeanTime(birth), c.lmt, 1e-12);
  }
}

TEST(Clock, TwelveHourClock) {
  struct Case {
    double in, out;
    bool pm;
  };
  // Times are written as h.mm. So 0.30 is half past midnight, shown as 12.30 am, and 13.05 is
  // shown as 1.05 pm.
  const Case to12[] = {{0.30, 12.30, false},  {12.30, 12.30, true}, {13.05, 1.05, true},
                       {11.59, 11.59, false}, {0, 12, false},       {23.5, 11.5, true}};
  for (const auto& c : to12) {
    SCOPED_TRACE(c.in);
    // pm starts at the opposite of the expected value, so the check proves that To12Hour sets it.
    bool pm = !c.pm;
    EXPECT_NEAR(To12Hour(c.in, pm), c.out, 1e-12);
    EXPECT_EQ(pm, c.pm);
  }
  EXPECT_NEAR(From12Hour(true, 12.30), 12.30, 1e-12);
  EXPECT_NEAR(From12Hour(false, 12.30), 0.30, 1e-12);
  EXPECT_NEAR(From12Hour(true, 1.05), 13.05, 1e-12);
  EXPECT_NEAR(From12Hour(false, 11.0), 11.0, 1e-12);
  for (int minutes = 0; minutes < 24 * 60; minutes += 7) {
    // Builds an h.mm time from whole minutes; for example, 97 minutes gives 1.37. Every seventh
    // minute of the day must show between 1 and 13 and survive the round trip back.
    const double hours = minutes / 60 + (minutes % 60) / 100.0;
    bool pm = false;
    const double shown = To12Hour(hours, pm);
    EXPECT_GE(shown, 1.0);
    EXPECT_LT(shown, 13.0);
    EXPECT_NEAR(From12Hour(pm, shown), hours, 1e-12) << hours;
  }
}

}  // namespace
}  // namespace common
