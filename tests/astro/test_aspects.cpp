// The aspect table and the angle tests.

#include <gtest/gtest.h>

#include <cmath>

#include "astro/Aspects.h"
#include "common/Angles.h"

namespace {

using astro::NotComputed;

// Returns an AspectSet with the bit of each given aspect number set; an empty list gives an empty
// set.
astro::AspectSet Aspects(std::initializer_list<int> numbers) {
  astro::AspectSet s;
  for (int n : numbers) s.set(static_cast<std::size_t>(n));
  return s;
}

TEST(AspectTable, TwentyFourAspectsWithTheirNamesAnglesClassesAndFactors) {
  // Aspect numbers run from 1 to 24, and AspectByNumber returns null for 0 and 25, just outside
  // that range.
  ASSERT_EQ(astro::AspectTable.size(), 24u);
  const astro::TAspect& first = *astro::AspectByNumber(1);
  EXPECT_EQ(first.Name, "  0\xB0");
  EXPECT_EQ(first.Angle, 0);
  EXPECT_EQ(first.Class, 1);
  EXPECT_EQ(first.Factor, 1.0);
  const astro::TAspect& sept = *astro::AspectByNumber(14);
  EXPECT_EQ(sept.Name, " 51\xB0");
  // The test compares against the literal 51.428571 within a few ulps, so the table holds that
  // rounded value rather than 360/7, which differs by about 4e-7.
  EXPECT_DOUBLE_EQ(sept.Angle, 51.428571);
  EXPECT_EQ(sept.Factor, 0.1);
  const astro::TAspect& last = *astro::AspectByNumber(24);
  EXPECT_EQ(last.Name, "22.5\xB0");
  EXPECT_EQ(last.Angle, 22.5);
  EXPECT_EQ(last.Class, 3);
  EXPECT_EQ(last.Factor, 0.3);
  EXPECT_EQ(astro::AspectByNumber(19)->Name, "Antis");
  // The angle 4000 is a code, not degrees; the 777 row below shows that AspectWithin rejects
  // unknown codes.
  EXPECT_EQ(astro::AspectByNumber(23)->Angle, 4000);
  EXPECT_EQ(astro::AspectByNumber(0), nullptr);
  EXPECT_EQ(astro::AspectByNumber(25), nullptr);
  // Every aspect name fits in ten characters.
  for (const auto& a : astro::AspectTable) EXPECT_LE(a.Name.size(), 10u) << a.Name;
}

TEST(AspectWithin, OrbIsStrictAndMeasuredBothWays) {
  struct Row {
    double a, b, orb, angle;
    bool within;
  } rows[] = {
      {10, 70, 1, 60, true},
      {10, 71, 1, 60, false},  // exactly on the orb: outside
      {10, 70.999, 1, 60, true},
      {10, 310, 1, 60, true},  // 60 degrees the other way round
      {350, 50, 1, 60, true},  // across 0 Aries
      {10, 10, 0.5, 0, true},
      {359.8, 0.1, 0.5, 0, true},
      {0, 180.9, 1, 180, true},
      {0, 181, 1, 180, false},
      {0, 51.43, 0.01, 51.428571, true},
      {NotComputed, 70, 1, 60, false},
      {10, NotComputed, 1, 60, false},
      {10, NAN, 1, 60, false},
      {10, 70, 1, 777, false},  // neither an angle nor a known code
  };
  // The orb is strict: at separation 60 with orb 1, 70.999 passes and 71 fails. Distance is
  // measured both ways round the circle and across 0. NotComputed or NaN on either side is never
  // within.
  for (const Row& r : rows)
    EXPECT_EQ(astro::AspectWithin(r.a, r.b, r.orb, r.angle), r.within)
        << r.a << " " << r.b << " orb " << r.orb << " angle " << r.angle;
}

TEST(AspectWithin, AntiscionsUseAFixedOrbOfOneDegree) {
  // The antiscion of 10 is 170, the contra-antiscion 350; the caller's orb
  // does not matter.
  EXPECT_TRUE(astro::AspectWithin(170.5, 10, 0, astro::AspectAntiscion));
  // The caller passes orb 30, yet 169.1 passes and 171 fails, because the fixed one-degree orb
  // replaces the caller's.
  EXPECT_TRUE(astro::AspectWithin(169.1, 10, 30, astro::AspectAntiscion));
  EXPECT_FALSE(astro::AspectWithin(171, 10, 30, astro::AspectAntiscion));
  EXPECT_TRUE(astro::AspectWithin(350.5, 10, 0, astro::AspectContraAntiscion));
  EXPECT_TRUE(astro::AspectWithin(0.2, 359.5, 0, astro::AspectContraAntiscion));
  // The contra-antiscion of 10 is 350, so 10 itself misses even with orb 5.
  EXPECT_FALSE(astro::AspectWithin(10, 10, 5, astro::AspectContraAntiscion));
}

TEST(AspectWithin, ParallelsCompareDeclinationsWithinTenMinutes) {
  // Ten arc-minutes is about 0.1667 degree, so a difference of 0.16 passes and 0.17 fails; the orb
  // of 5 plays no part. A parallel needs declinations of the same sign and a contra-parallel needs
  // opposite signs.
  EXPECT_TRUE(astro::AspectWithin(12.0, 12.16, 5, astro::AspectParallel));
  EXPECT_FALSE(astro::AspectWithin(12.0, 12.17, 5, astro::AspectParallel));
  EXPECT_FALSE(astro::AspectWithin(12.0, -12.0, 5, astro::AspectParallel));
  EXPECT_TRUE(astro::AspectWithin(12.0, -12.1, 5, astro::AspectContraParallel));
  EXPECT_FALSE(astro::AspectWithin(12.0, 12.0, 5, astro::AspectContraParallel));
}

TEST(AspectSets, AnyAspectAndFirstAspectScanInOrderAndFirstSkipsParallels) {
  // 60 degrees apart: sextile (2); also within 12 of 72 (10) with a wide orb.
  EXPECT_TRUE(astro::AnyAspect(Aspects({3, 2}), 10, 70, 1));
  EXPECT_FALSE(astro::AnyAspect(Aspects({3, 4}), 10, 70, 1));
  // FirstAspect scans the set in increasing number and returns the first match. With orb 13 both 2
  // and 10 match, so 2 is returned; an empty set gives 0.
  EXPECT_EQ(astro::FirstAspect(Aspects({10, 2}), 10, 70, 13), 2);
  EXPECT_EQ(astro::FirstAspect(Aspects({10}), 10, 70, 13), 10);
  EXPECT_EQ(astro::FirstAspect(Aspects({}), 10, 70, 13), 0);
  // Equal "declinations" are parallel, but FirstAspect never reports 22 or 23.
  EXPECT_TRUE(astro::AnyAspect(Aspects({22}), 5, 5, 1));
  EXPECT_EQ(astro::FirstAspect(Aspects({22, 23}), 5, 5, 1), 0);
  EXPECT_EQ(astro::FirstAspect(Aspects({22, 23, 1}), 5, 5, 1), 1);
  // A NotComputed longitude makes every aspect in the set fail.
  EXPECT_FALSE(astro::AnyAspect(Aspects({1, 2, 3}), NotComputed, 5, 1));
}

TEST(AspectPoints, TheCandidateNearerToTheReference) {
  struct Row {
    int n;
    double d, c, point;
  } rows[] = {
      {1, 10, 200, 10},      {5, 270, 0, 90},   {19, 10, 0, 170},  // antiscion
      {20, 10, 0, 350},                                            // contra-antiscion
      {2, 10, 60, 70},       {2, 10, 300, 310}, {3, 350, 70, 80},  // reduced across 0
      {3, 0, 90, 90},        {3, 0, 180, 270},  // equally near: the second (d - angle)
      {24, 100, 120, 122.5},
  };
  // AspectPoint returns whichever of d + angle and d - angle lies nearer to c, reflecting d
  // instead for 19 and 20. On a tie it returns d - angle: aspect 3 from 0 with c at 180 gives 270.
  for (const Row& r : rows)
    EXPECT_DOUBLE_EQ(astro::AspectPoint(r.n, r.d, r.c), r.point) << "aspect " << r.n;
}

TEST(AspectPoints, SignedOrbIsPositiveWhenThePointLiesAhead) {
  // The aspect-2 point from 10 is 70, and c at 69 lies 1 behind it, so the result is +1.
  EXPECT_NEAR(astro::AspectOrbSigned(2, 10, 69), 1.0, 1e-12);  // point 70 ahead of 69
  EXPECT_NEAR(astro::AspectOrbSigned(2, 10, 71), -1.0, 1e-12);
  EXPECT_NEAR(astro::AspectOrbSigned(2, 10, 311), -1.0, 1e-12);  // point 310
  // The conjunction point 359 lies 2 behind c at 1 across 0, so the result is -2.
  EXPECT_NEAR(astro::AspectOrbSigned(1, 359, 1), -2.0, 1e-12);
  EXPECT_NEAR(astro::AspectOrbSigned(22, 10, 12), 2.0, 1e-12);
  EXPECT_NEAR(astro::AspectOrbSigned(23, 10, -12), -2.0, 1e-12);
}

TEST(AnglePoints, NearerSideAndSignedDistance) {
  // An angle of 0 returns b unchanged, without reducing it into the circle, so 400 comes back.
  EXPECT_EQ(astro::AnglePoint(0, 400, 0), 400);  // zero angle: b as given
  EXPECT_DOUBLE_EQ(astro::AnglePoint(180, 270, 0), 90);
  EXPECT_DOUBLE_EQ(astro::AnglePoint(45, 10, 60), 55);
  EXPECT_DOUBLE_EQ(astro::AnglePoint(45, 10, 330), 325);
  EXPECT_DOUBLE_EQ(astro::AnglePoint(90, 0, 180), 270);  // tie: b - alpha
  EXPECT_NEAR(astro::AnglePointSigned(45, 10, 54), 1.0, 1e-12);
  EXPECT_NEAR(astro::AnglePointSigned(45, 10, 56), -1.0, 1e-12);
}

TEST(Midpoints, OnTheShorterArc) {
  struct Row {
    double a, b, m;
  } rows[] = {{350, 10, 0}, {10, 350, 0},   {10, 50, 30},
              {0, 180, 90}, {100, 300, 20}, {300, 100, 20}};
  // Comparing through ArcDistance treats 0 and 360 as equal. The shorter arc between 100 and 300
  // passes through 0, so either order gives 20.
  for (const Row& r : rows)
    EXPECT_NEAR(common::ArcDistance(astro::Midpoint(r.a, r.b) - r.m), 0.0, 1e-12)
        << r.a << " " << r.b;
  // The exact check shows that 350 and 10 give 0.0, not 360.
  EXPECT_DOUBLE_EQ(astro::Midpoint(350, 10), 0.0);
}

TEST(Separation, GreatCircleDistanceFromTwoDifferences) {
  EXPECT_NEAR(astro::Separation(0, 30), 30, 1e-12);
  // For small differences the result is close to the plane value of 5.
  EXPECT_NEAR(astro::Separation(3, 4), 4.9977, 1e-3);  // about sqrt(3^2 + 4^2) near the ecliptic
  EXPECT_NEAR(astro::Separation(0, 180), 180, 1e-12);
  EXPECT_NEAR(astro::Separation(0, 0), 0, 1e-12);
}

TEST(ConjunctionWithin, FindsTheClosestApproachInsideTheInterval) {
  double best = -1;
  // Longitude difference runs from -4 to +4, latitude difference 0.5: the
  // bodies pass 0.5 degree apart in the middle of the interval.
  EXPECT_TRUE(astro::ConjunctionWithin(5, 0.6, 1.0, 0.5, 4, 0.0, 0.5, -4, &best));
  // The closest approach found is about 0.5, which lies within orb 0.6; with orb 0.4 the call
  // fails.
  EXPECT_NEAR(best, 0.5, 0.1);
  EXPECT_FALSE(astro::ConjunctionWithin(5, 0.4, 1.0, 0.5, 4, 0.0, 0.5, -4, &best));
  // An end outside the orb: no event, best untouched.
  best = -1;
  EXPECT_FALSE(astro::ConjunctionWithin(3, 0.6, 1.0, 0.5, 4, 0.0, 0.5, -4, &best));
  EXPECT_EQ(best, -1);
}

TEST(OppositionWithin, FindsTheClosestApproachToOneEightyAcrossZeroAries) {
  double best = -1;
  // Body 1 moves 358 -> 2 (across 0 Aries), body 2 stands at 180.5.
  const astro::OppositionAngles at0{0, 0, 358, 180.5}, at1{0, 0, 2, 180.5};
  EXPECT_TRUE(astro::OppositionWithin(5, 0.1, 1.0, at1, 0.0, at0, &best));
  EXPECT_LT(best, 0.1);
  // Too far from 180 at one end.
  const astro::OppositionAngles far{0, 0, 10, 180.5};
  EXPECT_FALSE(astro::OppositionWithin(5, 0.1, 1.0, far, 0.0, at0, &best));
  // Latitudes keep the bodies at least 1 degree from an exact opposition.
  const astro::OppositionAngles l0{1, 0, 358, 180}, l1{1, 0, 2, 180};
  // Unlike the failing ConjunctionWithin call above, this failure still writes best, here the
  // closest separation of about 1.
  EXPECT_FALSE(astro::OppositionWithin(5, 0.9, 1.0, l1, 0.0, l0, &best));
  EXPECT_NEAR(best, 1.0, 0.01);
}

}  // namespace
