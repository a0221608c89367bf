// The further event kinds (midpoint to stellium): for every kind a sky on
// which its condition plainly holds and one on which it plainly fails, and
// the range rule of kinds 4 to 6 at its bounds.

#include <gtest/gtest.h>

#include "SkyFixture.h"
#include "astro/TimeScales.h"

namespace natal {
namespace {

using testing::Count;
using testing::Event;
using testing::TSky;
using namespace astro;

// ---------------------------------------------------------------- 3 midpoint

TEvRecord MidpointEvent(int a, int b, TEvSet third, TEvSet aspects, double orb) {
  // Builds a midpoint event: the pair goes in M1 and M2, the candidate third objects in M5, the
  // allowed aspects in M3 and the orb in M6.
  TEvRecord e = Event(ekMidpoint);
  e.Midpoint.M1 = static_cast<std::uint8_t>(a);
  e.Midpoint.M2 = static_cast<std::uint8_t>(b);
  e.Midpoint.M5 = third;
  e.Midpoint.M3 = aspects;
  e.Midpoint.M6 = orb;
  return e;
}

// Sun 10 and Moon 50 put the midpoint at 30. Mars at 30.5 is 0.5 off, inside orb 1, while at 32 it
// is 2 off, outside it.
TEST(Midpoint, ThirdObjectOnTheMidpoint) {
  TSky on, off;
  on.At(ObjSun, 10).At(ObjMoon, 50).At(ObjMars, 30.5);  // midpoint 30
  off.At(ObjSun, 10).At(ObjMoon, 50).At(ObjMars, 32);
  const TEvRecord e = MidpointEvent(ObjSun, ObjMoon, {ObjMars}, {1, 5}, 1);
  EXPECT_EQ(Count(e, *on.Context()), 1);
  EXPECT_EQ(Count(e, *off.Context()), 0);
  // 210.5 lies 180.5 from the midpoint, 0.5 from exact, so having aspect 5 in the set lets it
  // count.
  off.At(ObjMars, 210.5);  // opposite the midpoint
  EXPECT_EQ(Count(e, *off.Context()), 1);
}

// All three candidates lie within orb 1 of the midpoint 10.3: Sun and Moon are 0.3 off and Mercury
// 0.1 off. Yet only one hit counts, so Sun and Moon are not taken as third objects of their own
// pair.
TEST(Midpoint, ConjunctionWithOneOfThePairDoesNotCount) {
  TSky sky;
  sky.At(ObjSun, 10).At(ObjMoon, 10.6).At(ObjMercury, 10.4);  // midpoint 10.3
  EXPECT_EQ(
      Count(MidpointEvent(ObjSun, ObjMoon, {ObjSun, ObjMoon, ObjMercury}, {1}, 1), *sky.Context()),
      1);
}

// CM set to 1 asks for the aspect to become exact soon. Mars moving 0.75 a day gains 0.0078125 in
// a quarter hour, which carries it from 29.995 past 30.
TEST(Midpoint, BecomesExactInMode1) {
  TSky sky;
  sky.At(ObjSun, 10).At(ObjMoon, 50).At(ObjMars, 29.995, 0.75);  // reaches 30 within 15 min
  TEvRecord e = MidpointEvent(ObjSun, ObjMoon, {ObjMars}, {1}, 1);
  e.CM = 1;
  EXPECT_EQ(Count(e, *sky.Context()), 1);
  // At 30.01 and still moving forward, Mars only draws away from 30. Mode 1 fails even though Mars
  // lies well inside orb 1.
  sky.At(ObjMars, 30.01, 0.75);
  EXPECT_EQ(Count(e, *sky.Context()), 0);
}

// ---------------------------------------------------------------- 4 coordinate

TEvRecord CoordinateEvent(int obj, int coord, TEvSet signs, double lo, double hi,
                          std::uint8_t mode = 0) {
  // Builds a coordinate event: the object in C1, the coordinate in C3, the signs in C2 and the
  // range C4 to C5 measured within the sign. The mode defaults to 0.
  TEvRecord e = Event(ekCoordinate, mode);
  e.Coordinate.C1 = TEvSet{obj};
  e.Coordinate.C3 = static_cast<std::uint8_t>(coord);
  e.Coordinate.C2 = signs;
  e.Coordinate.C4 = lo;
  e.Coordinate.C5 = hi;
  return e;
}

// Mars at 45 stands 15 degrees into sign 2, and the range holds when 15 is at least lo and below
// hi. So 15..20 passes, 10..15 and 15..15 fail, sign 1 fails, and a set of several signs passes if
// one of them matches.
TEST(Coordinate, RangeWithinTheSignLowerBoundIncludedUpperExcluded) {
  TSky sky;
  sky.At(ObjMars, 45);  // 15 deg Taurus
  const auto ctx = sky.Context();
  struct Case {
    TEvSet signs;
    double lo, hi;
    int expected;
  } cases[] = {
      {{2}, 10, 20, 1}, {{2}, 15, 20, 1},       {{2}, 10, 15, 0}, {{2}, 15, 15, 0},
      {{1}, 10, 20, 0}, {{1, 2, 3}, 10, 20, 1}, {{2}, 0, 30, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.lo) + ".." + ::testing::PrintToString(c.hi));
    EXPECT_EQ(Count(CoordinateEvent(ObjMars, coGeoLongitude, c.signs, c.lo, c.hi), *ctx),
              c.expected);
  }
}

TEST(Coordinate, LatitudeRangeAndEntryInMode1) {
  TSky sky;
  sky.At(ObjMoon, 100, 12).Lat(ObjMoon, 3.0, 3.0);  // +0.03125 deg in 15 min
  const auto ctx = sky.Context();
  // The latitude 3.0 lies in 3 to 4 but not in 2 to 3, because the upper bound is left out. An
  // empty sign set does not block the latitude test.
  EXPECT_EQ(Count(CoordinateEvent(ObjMoon, coGeoLatitude, {}, 3, 4), *ctx), 1);
  EXPECT_EQ(Count(CoordinateEvent(ObjMoon, coGeoLatitude, {}, 2, 3), *ctx), 0);
  // Mode 1 asks that the value enter the range within the step. 3.0 + 0.03125 reaches the lower
  // bound 3.03125 exactly, which counts because that bound is included; 3.1 is never reached.
  EXPECT_EQ(Count(CoordinateEvent(ObjMoon, coGeoLatitude, {}, 3.03125, 4, 1), *ctx), 1);
  EXPECT_EQ(Count(CoordinateEvent(ObjMoon, coGeoLatitude, {}, 3.1, 4, 1), *ctx), 0);
  EXPECT_EQ(Count(CoordinateEvent(ObjNorthNode, coGeoLatitude, {}, -90, 90), *ctx), 0)
      << "latitude exists only for the bodies";
}

// ---------------------------------------------------------------- 5 speed

TEvRecord SpeedEvent(int obj, double lo, double hi, std::uint8_t sense = 2) {
  // Builds a speed event: the object in V2, the range V4 to V5 and the sense V6. Sense 0 means
  // retrograde only, 1 direct only, and 2, the default, takes both.
  TEvRecord e = Event(ekSpeed);
  e.Speed.V2 = TEvSet{obj};
  e.Speed.V4 = lo;
  e.Speed.V5 = hi;
  e.Speed.V6 = sense;
  return e;
}

// Speeds are compared by their size. The Moon at 12 a day passes 12 to 13 but not 11 to 12 or the
// empty 12 to 12, and Mars at -0.75 passes 0.75 to 1.
TEST(Speed, AbsoluteSpeedInRangeWithTheSameBoundRule) {
  TSky sky;
  sky.At(ObjMoon, 100, 12).At(ObjMars, 100, -0.75);
  const auto ctx = sky.Context();
  EXPECT_EQ(Count(SpeedEvent(ObjMoon, 12, 13), *ctx), 1);
  EXPECT_EQ(Count(SpeedEvent(ObjMoon, 11, 12), *ctx), 0);
  EXPECT_EQ(Count(SpeedEvent(ObjMoon, 12, 12), *ctx), 0);
  EXPECT_EQ(Count(SpeedEvent(ObjMars, 0.75, 1), *ctx), 1)
      << "absolute speed of a retrograde planet";
  EXPECT_EQ(Count(SpeedEvent(ObjMars, 0.75, 1, 0), *ctx), 1) << "retrograde only";
  EXPECT_EQ(Count(SpeedEvent(ObjMars, 0.75, 1, 1), *ctx), 0) << "direct only";
  // The direct Moon fails the retrograde-only sense.
  EXPECT_EQ(Count(SpeedEvent(ObjMoon, 12, 13, 0), *ctx), 0);
}

// ---------------------------------------------------------------- 6 speed difference

TEST(SpeedDifference, RateOfTheSeparationAndItsSense) {
  // The range D5 to D6 is 11.25 to 12, so the rate of 11.25 sits on the included lower bound.
  TSky sky;
  sky.At(ObjSun, 10, 0.75).At(ObjMoon, 100, 12);  // Sun - Moon shrinks by 11.25 deg a day
  TEvRecord e = Event(ekSpeedDifference);
  e.SpeedDifference.D2 = ObjSun;
  e.SpeedDifference.D3 = TEvSet{ObjMoon};
  e.SpeedDifference.D5 = 11.25;
  e.SpeedDifference.D6 = 12;
  const auto ctx = sky.Context();
  EXPECT_EQ(Count(e, *ctx), 1);
  e.SpeedDifference.D7 = 0;  // the separation must grow
  EXPECT_EQ(Count(e, *ctx), 0);
  // D7 of 1 accepts the shrinking separation, so the count returns to 1.
  e.SpeedDifference.D7 = 1;
  EXPECT_EQ(Count(e, *ctx), 1);
  e.SpeedDifference.D5 = 10;
  e.SpeedDifference.D6 = 11.25;
  EXPECT_EQ(Count(e, *ctx), 0) << "upper bound excluded";
}

// ---------------------------------------------------------------- 8 picture aspect

TEST(PictureAspect, ArcFromBaseToAspectingObject) {
  // The arc from the base Sun at 10 forward to Mars at 100.5 is 90.5. With AN6 at 1 it passes for
  // AN5 90 and fails for 95, which is 4.5 away.
  TSky sky;
  sky.At(ObjSun, 10).At(ObjMars, 100.5);  // arc Sun -> Mars 90.5
  TEvRecord e = Event(ekPictureAspect);
  e.PictureAspect.AN2 = TEvSet{ObjSun};
  e.PictureAspect.AN4 = TEvSet{ObjMars};
  e.PictureAspect.AN5 = 90;
  e.PictureAspect.AN6 = 1;
  const auto ctx = sky.Context();
  EXPECT_EQ(Count(e, *ctx), 1);
  e.PictureAspect.AN5 = 95;
  EXPECT_EQ(Count(e, *ctx), 0);
  e.PictureAspect.AN61 = 1;  // sum of both: 110.5
  // With AN61 set, the sum 10 + 100.5 = 110.5 is compared instead, which is 0.5 from 110.
  e.PictureAspect.AN5 = 110;
  EXPECT_EQ(Count(e, *ctx), 1);
}

// ---------------------------------------------------------------- 9 orbit point

TEST(OrbitPoint, MarsAtPerihelionHoldsInMode0EvenForAMode1Event) {
  // At T = 0.5 (1950) Mars's perihelion lies at 335.13.
  TSky sky(0.5);
  // Mars's heliocentric longitude 335.5 is 0.37 from the perihelion 335.13, inside O4 of 1. The
  // event's mode 1 does not stop the count.
  sky.At(ObjMars, 300).Helio(ObjMars, 335.5);
  TEvRecord e = Event(ekOrbitPoint, 1);
  e.OrbitPoint.O2 = TEvSet{ObjMars};
  e.OrbitPoint.O3 = TEvSet{0};
  e.OrbitPoint.O4 = 1;
  EXPECT_EQ(Count(e, *sky.Context()), 1);
  // With O3 naming points 1 to 3 instead of 0, the perihelion is not tested and nothing counts.
  e.OrbitPoint.O3 = TEvSet{1, 2, 3};
  EXPECT_EQ(Count(e, *sky.Context()), 0);
  // At 340 Mars is 4.87 from the perihelion, outside O4.
  sky.Helio(ObjMars, 340);
  e.OrbitPoint.O3 = TEvSet{0};
  EXPECT_EQ(Count(e, *sky.Context()), 0);
  // A century later the perihelion has moved by 0.443 deg: 335.573.
  TSky later(1.5);
  // 336.4 is 0.827 from the moved perihelion 335.573, still inside O4 of 1.
  later.At(ObjMars, 300).Helio(ObjMars, 336.4);
  EXPECT_EQ(Count(e, *later.Context()), 1);
  e.OrbitPoint.O2 = TEvSet{ObjMoon};
  later.At(ObjMoon, 336.4);
  EXPECT_EQ(Count(e, *later.Context()), 0) << "the Moon has no orbit elements";
}

// ---------------------------------------------------------------- 10 pattern

TEST(Pattern, GrandTrineFromTheFirstObject) {
  // From the Sun at 10, the Moon stands 120.5 ahead and Mars 240 ahead, a trine each way within F6
  // of 2. The Moon is 0.5 from exact, and Strength must lie strictly between 0 and 1.
  TSky sky;
  sky.At(ObjSun, 10).At(ObjMoon, 130.5).At(ObjMars, 250);
  TEvRecord e = Event(ekPattern, 1);
  e.Pattern.F2 = TEvSet{ObjSun};
  e.Pattern.F4 = TEvSet{ObjSun, ObjMoon, ObjMars};
  e.Pattern.F5 = TEvSet{1};
  e.Pattern.F6 = 2;
  EXPECT_EQ(Count(e, *sky.Context()), 1);
  const TEventTally t = EvaluateEvent(e, *sky.Context());
  EXPECT_GT(t.Strength, 0.0);
  EXPECT_LT(t.Strength, 1.0);
  // Mars at 260 is 250 ahead of the Sun, 10 from a trine, and the pattern breaks.
  sky.At(ObjMars, 260);
  EXPECT_EQ(Count(e, *sky.Context()), 0);
}

TEST(Pattern, MirrorImageOnlyForPatternsSoughtBothWays) {
  // From the Sun at 10: others at 250 (-120) and 190 (-180).
  TSky sky;
  sky.At(ObjSun, 10).At(ObjMoon, 250).At(ObjMars, 190);
  TEvRecord e = Event(ekPattern);
  e.Pattern.F2 = TEvSet{ObjSun};
  e.Pattern.F4 = TEvSet{ObjMoon, ObjMars};
  e.Pattern.F6 = 1;
  e.Pattern.F5 = TEvSet{3};  // 120-60-180, both directions
  // Sun to Moon at -120 and Sun to Mars at -180 match pattern 3 read in the negative direction.
  EXPECT_EQ(Count(e, *sky.Context()), 1);
  sky.At(ObjMars, 70).At(ObjMoon, 130);  // +60 and +120 from the Sun
  e.Pattern.F5 = TEvSet{4};              // 60-60-120, one direction
  EXPECT_EQ(Count(e, *sky.Context()), 1);
  sky.At(ObjMars, 310).At(ObjMoon, 250);  // -60 and -120: the mirror image
  EXPECT_EQ(Count(e, *sky.Context()), 0);
}

// ---------------------------------------------------------------- 11 front or back

TEST(FrontBack, InFrontOfTheReferenceWithinTheLargestAngle) {
  // LR6 limits the angle from the reference Sun. With LR5 left at 0, Mars 10 ahead counts, and LR5
  // set to 1 drops it.
  TSky sky;
  sky.At(ObjSun, 10).At(ObjMars, 20);  // Mars 10 deg ahead of the Sun
  TEvRecord e = Event(ekFrontBack);
  e.FrontBack.LR2 = TEvSet{ObjSun, ObjMars};
  e.FrontBack.LR4 = ObjSun;
  e.FrontBack.LR6 = 170;
  EXPECT_EQ(Count(e, *sky.Context()), 1) << "the Sun itself is left out";
  e.FrontBack.LR5 = 1;
  EXPECT_EQ(Count(e, *sky.Context()), 0);
  e.FrontBack.LR5 = 0;
  e.FrontBack.LR6 = 10;
  EXPECT_EQ(Count(e, *sky.Context()), 0) << "the angle must stay below the limit";
}

// ---------------------------------------------------------------- 12 between

TEST(Between, OnTheShorterArcOfCloseBounds) {
  // Sun 350 and Mars 30 are 40 apart across 0, so the shorter arc runs from 350 to 30. Venus at 10
  // lies on it, exactly 20 from each bound, while Jupiter at 50 lies outside.
  TSky sky;
  sky.At(ObjSun, 350).At(ObjMars, 30).At(ObjVenus, 10).At(ObjJupiter, 50);
  TEvRecord e = Event(ekBetween);
  e.Between.BT2 = TEvSet{ObjVenus, ObjJupiter, ObjSun};
  e.Between.BT4 = ObjSun;
  e.Between.BT5 = ObjMars;
  // BT6 caps the distance between the bounds, and their 40 lies below 45.
  e.Between.BT6 = 45;
  const TEventTally t = EvaluateEvent(e, *sky.Context());
  EXPECT_EQ(t.Count, 1) << "Venus only; the bounds themselves are left out";
  EXPECT_NEAR(t.Strength, 1.0, 1e-12) << "Venus stands in the middle";
  e.Between.BT6 = 40;
  EXPECT_EQ(Count(e, *sky.Context()), 0) << "bounds 40 apart are not below 40";
}

// ---------------------------------------------------------------- 13 apply or separate

TEST(ApplySeparate, MoonApplyingToTheSquareOfTheSun) {
  // The square points of the Sun at 10 are 100 and 280. The Moon at 95, moving 12 a day, nears
  // 100, so it applies: CT5 0 accepts this and CT5 1 rejects it.
  TSky sky;
  sky.At(ObjSun, 10).At(ObjMoon, 95, 12);  // nearer point 100, distance shrinking
  TEvRecord e = Event(ekApplySeparate);
  e.ApplySeparate.CT2 = TEvSet{ObjMoon};
  e.ApplySeparate.CT4 = ObjSun;
  e.ApplySeparate.CT6 = 90;
  EXPECT_EQ(Count(e, *sky.Context()), 1);
  e.ApplySeparate.CT5 = 1;
  EXPECT_EQ(Count(e, *sky.Context()), 0);
  // At 105 the Moon has passed 100 and moves away, so it separates, and CT5 1 now counts.
  sky.At(ObjMoon, 105, 12);
  EXPECT_EQ(Count(e, *sky.Context()), 1);
}

// ---------------------------------------------------------------- 14 day

TEST(Day, WeekdayAndDayOfTheMonthOfTheEventMoment) {
  // 2000 January 1 at 12 UT, a Saturday; at longitude 0 the day began at sunrise.
  const double M = DateToChartTime(2000, 1, 1, 12);
  TSky sky(M);
  sky.At(ObjSun, 280);
  // Building the context with AsTransit and the moment M gives the evaluation an event moment,
  // which this kind needs to find its date.
  const auto ctx = sky.Context(sky.AsTransit(), M);
  TEvRecord e = Event(ekDay);
  // DAY1 1 tests the day of the month against DAY3, and the 1st is in {1, 15}.
  e.Day.DAY1 = 1;
  e.Day.DAY3 = TEvSet{1, 15};
  EXPECT_EQ(Count(e, *ctx), 1);
  e.Day.DAY3 = TEvSet{2};
  EXPECT_EQ(Count(e, *ctx), 0);
  // DAY1 0 tests the weekday against DAY2 instead; Saturday is 6 in this numbering.
  e.Day.DAY1 = 0;
  e.Day.DAY2 = TEvSet{6};
  EXPECT_EQ(Count(e, *ctx), 1);
  e.Day.DAY2 = TEvSet{1, 2, 3, 4, 5, 7};
  EXPECT_EQ(Count(e, *ctx), 0);
  e.Day.DAY2 = TEvSet{6};
  EXPECT_EQ(Count(e, *sky.Context()), 0) << "no event moment";
}

// ---------------------------------------------------------------- 15 void of course

TEST(VoidOfCourse, NoAspectLeftBeforeTheMoonLeavesItsSign) {
  // Transit Moon at 25 Aries, 13 deg a day; every other planet near 100:
  // their aspect points nearest ahead of the Moon lie at 40 (Taurus).
  TSky sky;
  sky.At(ObjMoon, 25, 13);
  // Every planet index except 1, the Moon, gets 100 plus 0.1 per index, giving nine distinct
  // longitudes between 100 and 100.9.
  for (int p : {0, 2, 3, 4, 5, 6, 7, 8, 9}) sky.At(p, 100 + 0.1 * p);
  TEvRecord e = Event(ekVoidOfCourse);
  EXPECT_EQ(Count(e, *sky.Context(sky.AsTransit(), 0.5)), 1);
  sky.At(ObjMars, 118);  // its square from behind lies at 28 Aries
  EXPECT_EQ(Count(e, *sky.Context(sky.AsTransit(), 0.5)), 0);
  e.VoidOfCourse.VC2 = TEvSet{1, 2, 4, 5};  // without the square
  EXPECT_EQ(Count(e, *sky.Context(sky.AsTransit(), 0.5)), 1);
  EXPECT_EQ(Count(e, *sky.Context()), 0) << "needs the event moment";
}

// ---------------------------------------------------------------- 16 planetary picture

TEST(Picture, SunPlusMoonMinusMercuryOnMars) {
  TSky sky;
  sky.At(ObjSun, 10).At(ObjMoon, 50).At(ObjMercury, 20).At(ObjMars, 40.5);  // point 40
  TEvRecord e = Event(ekPicture);
  // The picture point is PT1 + PT2 - PT3 = 10 + 50 - 20 = 40, with PT6 1 choosing the minus. Mars
  // at 40.5 is 0.5 off and counts within PT10 1; at 42 it is 2 off.
  e.Picture.PT1 = ObjSun;
  e.Picture.PT2 = ObjMoon;
  e.Picture.PT3 = ObjMercury;
  e.Picture.PT6 = 1;  // minus Mercury
  e.Picture.PT7 = TEvSet{1};
  e.Picture.PT8 = ObjMars;
  e.Picture.PT9 = 3;  // all natal
  e.Picture.PT10 = 1;
  EXPECT_EQ(Count(e, *sky.Context()), 1);
  sky.At(ObjMars, 42);
  EXPECT_EQ(Count(e, *sky.Context()), 0);
  e.Picture.PT9 = 1;  // Mars from the transit tables: none without an event moment
  sky.At(ObjMars, 40.5);
  EXPECT_EQ(Count(e, *sky.Context()), 0);
  // With an event moment, the transit Mars at 40.5 is found and counts again.
  EXPECT_EQ(Count(e, *sky.Context(sky.AsTransit(), 0.5)), 1);
}

// ---------------------------------------------------------------- 17 first before

TEST(FirstBefore, NextPlanetAheadInTheZodiac) {
  TSky sky;
  const double lon[10] = {10, 200, 150, 160, 20, 220, 240, 260, 280, 300};
  // From the Sun at 10 the next longitude ahead is 20; every other lies at 150 or beyond.
  for (int p = 0; p < 10; ++p) sky.At(p, lon[p]);
  TEvRecord e = Event(ekFirstBefore);
  e.FirstBefore.FPB2 = ObjSun;
  e.FirstBefore.FPB3 = ObjMars;  // Mars FIRST BEFORE Sun
  EXPECT_EQ(Count(e, *sky.Context()), 1);
  sky.At(ObjVenus, 15);  // now Venus lies between the Sun and Mars
  EXPECT_EQ(Count(e, *sky.Context()), 0);
  // The next planet may be more than half a circle ahead.
  TSky far;
  const double far_lon[10] = {10, 5, 350, 340, 200, 330, 320, 310, 300, 290};
  // The only longitude above 10 is 200, so the first planet ahead lies 190 degrees away. The
  // others sit behind the Sun, from 290 to 350 and at 5.
  for (int p = 0; p < 10; ++p) far.At(p, far_lon[p]);
  EXPECT_EQ(Count(e, *far.Context()), 1);
}

// ---------------------------------------------------------------- 18 intercepted

TEST(Intercepted, ObjectInASignWithoutACuspOfItsHouse) {
  // House 1 runs from 0 Aries to 10 Gemini: Taurus is intercepted in it.
  TSky sky;
  // Cusps of houses 1 and 2 at 0 and 70 make house 1 span 70 degrees, holding all of sign 2 from
  // 30 to 60 with no cusp in it. Mars at 45 lies there, while Venus at 15 lies in sign 1, which
  // holds the cusp at 0.
  sky.Cusps({0, 70, 100, 130, 160, 170, 180, 250, 280, 310, 340, 350});
  sky.At(ObjMars, 45).At(ObjVenus, 15);
  TEvRecord e = Event(ekIntercepted);
  e.Intercepted.IPL2 = ObjMars;
  EXPECT_EQ(Count(e, *sky.Context()), 1);
  e.Intercepted.IPL2 = ObjVenus;
  EXPECT_EQ(Count(e, *sky.Context()), 0);
}

// ---------------------------------------------------------------- 19, 20, 21 rulers

TEST(SignReception, EachInTheOthersSign) {
  TSky sky;
  // Mars in Libra and Venus in Aries each stand in a sign the other rules. Moving Venus to 45,
  // Taurus, breaks the exchange.
  sky.At(ObjMars, 195).At(ObjVenus, 15);  // Mars in Libra, Venus in Aries
  TEvRecord e = Event(ekSignReception);
  e.SignReception.ZR2 = ObjMars;
  e.SignReception.ZR3 = ObjVenus;
  EXPECT_EQ(Count(e, *sky.Context()), 1);
  sky.At(ObjVenus, 45);
  EXPECT_EQ(Count(e, *sky.Context()), 0);
}

// With EqualHouses(0), Mars at 195 lies in house 7 and Venus at 10 in house 1, or at 40 in house
// 2. The second At gives Mars a negative speed, making it retrograde.
TSky RulerSky(double venus) {
  // Aries rising, equal houses: Mars in the 7th, Venus as given.
  TSky sky;
  sky.EqualHouses(0);
  const double lon[10] = {100, 130, 250, 0, 195, 280, 300, 320, 340, 230};
  // The index ObjVenus takes the given longitude in place of its table entry.
  for (int p = 0; p < 10; ++p) sky.At(p, p == ObjVenus ? venus : lon[p]);
  sky.At(ObjMars, 195, -0.3);
  return sky;
}

TEST(HouseReception, RulersInEachOthersHouses) {
  // The ruler of house 1 sits in house 7 and the ruler of house 7 in house 1 only while Venus is
  // at 10.
  TEvRecord e = Event(ekHouseReception);
  e.HouseReception.HR2 = 1;
  e.HouseReception.HR3 = 7;
  EXPECT_EQ(Count(e, *RulerSky(10).Context()), 1) << "Venus in the 1st";
  EXPECT_EQ(Count(e, *RulerSky(40).Context()), 0) << "Venus in the 2nd";
}

TEST(RulerOf, TheFourTestsOnTheRulerOfTheAscendant) {
  const auto ctx =
      RulerSky(10).Context();  // house 1: Aries, ruled by Mars in Libra, 7th, retrograde
  TEvRecord e = Event(ekRulerOf);
  e.RulerOf.RS2 = 1;
  // RS3 selects the test: 0 checks the ruler's sign against RS4, 1 its house against RS5, 2 its
  // retrograde state against RS6, and 3, further on, an aspect to the ruler of house RS7.
  struct Case {
    const char* what;
    std::uint8_t test;
    TEvSet signs, houses;
    std::uint8_t retro;
    int expected;
  } cases[] = {
      {"in Libra", 0, {7}, {}, 0, 1},   {"in Scorpio", 0, {8}, {}, 0, 0},
      {"in the 7th", 1, {}, {7}, 0, 1}, {"in the 8th", 1, {}, {8}, 0, 0},
      {"retrograde", 2, {}, {}, 1, 1},  {"direct", 2, {}, {}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e.RulerOf.RS3 = c.test;
    e.RulerOf.RS4 = c.signs;
    e.RulerOf.RS5 = c.houses;
    e.RulerOf.RS6 = c.retro;
    EXPECT_EQ(Count(e, *ctx), c.expected);
  }
  // Ruler of the 1st (Mars 195) in opposition to the ruler of the 7th (Venus 10).
  e.RulerOf.RS3 = 3;
  e.RulerOf.RS7 = 7;
  e.RulerOf.RS8 = TEvSet{5};
  // Mars 195 and Venus 10 are 185 apart, 5 from the opposition in RS8. RS9 of 6 admits it and 4
  // does not.
  e.RulerOf.RS9 = 6;
  EXPECT_EQ(Count(e, *ctx), 1);
  e.RulerOf.RS9 = 4;
  EXPECT_EQ(Count(e, *ctx), 0);
  e.RulerOf.RS9 = 6;
  e.RulerOf.RS7 = 1;
  EXPECT_EQ(Count(e, *ctx), 0) << "the other house must differ";
}

// ---------------------------------------------------------------- 22 term, 23 stellium

TEST(Term, NeverHolds) {
  // Kind ekTerm gives no count in mode 0 or mode 1, even with all ten planets placed.
  TSky sky;
  for (int p = 0; p < 10; ++p) sky.At(p, 10 * p);
  EXPECT_EQ(Count(Event(ekTerm), *sky.Context()), 0);
  EXPECT_EQ(Count(Event(ekTerm, 1), *sky.Context()), 0);
}

// Builds a stellium over four objects that needs IS4 of them, 3, within IS5, 10 degrees. IS6 fixes
// the centre, and NotComputed leaves it free.
TEvRecord StelliumEvent(double centre = NotComputed) {
  TEvRecord e = Event(ekStellium);
  e.Stellium.IS3 = TEvSet{ObjSun, ObjMercury, ObjVenus, ObjMars};
  e.Stellium.IS4 = 3;
  e.Stellium.IS5 = 10;
  e.Stellium.IS6 = centre;
  return e;
}

TEST(Stellium, ThreeWithinTenDegreesAroundAWholeDegree) {
  TSky sky;
  // Sun 10, Mercury 12 and Venus 16 span 6 degrees. A centre must lie less than 5 from each: 13
  // does, while 20 is 10 from the Sun and does not.
  sky.At(ObjSun, 10).At(ObjMercury, 12).At(ObjVenus, 16).At(ObjMars, 200);
  EXPECT_EQ(Count(StelliumEvent(), *sky.Context()), 1);
  EXPECT_EQ(Count(StelliumEvent(13), *sky.Context()), 1);
  EXPECT_EQ(Count(StelliumEvent(20), *sky.Context()), 0);
  sky.At(ObjVenus, 20);  // no whole degree is less than 5 from both 10 and 20
  EXPECT_EQ(Count(StelliumEvent(), *sky.Context()), 0);
  // Every object of the set must be available.
  TSky missing;
  // Mars is never placed here, so although three of the set stand within 10 degrees, nothing
  // counts.
  missing.At(ObjSun, 10).At(ObjMercury, 12).At(ObjVenus, 16);
  EXPECT_EQ(Count(StelliumEvent(), *missing.Context()), 0);
}

TEST(NeededObjects, FurtherKindsNameTheirCharts) {
  // NeededObjects fills the natal and transit sets with the objects an event reads.
  TEvSet natal, transit;
  TEvRecord v = Event(ekVoidOfCourse);
  NeededObjects(v, natal, transit);
  EXPECT_TRUE(natal.Empty());
  EXPECT_EQ(transit, (TEvSet{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  natal = transit = {};
  TEvRecord r = Event(ekRulerOf);
  NeededObjects(r, natal, transit);
  // The ruler test reads the natal planets 0 to 9 and the house objects 18 to 29.
  EXPECT_EQ(natal, TEvSet::Range(0, 9) | TEvSet::Range(18, 29));
  natal = transit = {};
  TEvRecord p = Event(ekPicture);
  p.Picture.PT1 = 0;
  p.Picture.PT2 = 1;
  p.Picture.PT3 = 2;
  p.Picture.PT8 = 4;
  // PT9 of 0 takes PT1 to PT3 from the transit chart and PT8 from the natal chart.
  p.Picture.PT9 = 0;
  NeededObjects(p, natal, transit);
  EXPECT_EQ(transit, (TEvSet{0, 1, 2}));
  EXPECT_EQ(natal, (TEvSet{4}));
}

}  // namespace
}  // namespace natal
