// Houses and angles: the topocentric cusps against an independent
// implementation (the Swiss Ephemeris's topocentric system given the same
// RAMC and obliquity), the polar fallback, the East Point and the Vertex,
// and the house of a longitude.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "astro/Houses.h"
#include "astro/TimeScales.h"
#include "common/Angles.h"
#include "common/Random.h"
#include "common/Sexagesimal.h"

namespace {

using astro::HouseCusps;
using common::AngleDiff;
using common::ModReal;

constexpr double kRad = std::numbers::pi / 180;
constexpr double kDeg = 180 / std::numbers::pi;

common::TBirthData Birth(int y, int m, int d, double time, double zone, double latSex,
                         double lonSex) {
  common::TBirthData b;
  b.Year = y;
  b.Month = m;
  b.Day = d;
  b.Time = time;
  b.Zone = zone;
  b.Latitude = latSex;
  b.Longitude = lonSex;
  return b;
}

// The reference: swe_houses_armc with 'T' (Polich/Page) for the same RAMC,
// latitude and obliquity. cusps[1..12], ascmc[3] = Vertex, ascmc[4] = the
// equatorial ascendant (East Point).
struct SweHouses {
  double cusps[13];
  double ascmc[10];
};
SweHouses SweTopocentric(double ramc, double lat, double eps) {
  SweHouses h{};
  swe_houses_armc(ModReal(360.0, ramc), lat, eps, 'T', h.cusps, h.ascmc);
  return h;
}

// Both sides evaluate the same geometry (Polich/Page pole heights
// tan(phi_n) = tan(phi) * {1, 2/3, 1/3}), ours by vectors, the reference by
// its spherical-trigonometry formula, so they may differ only by the
// rounding of a few trigonometric calls. Measured on this sample: at most
// 1.5e-11 degree. The bound, 1e-9 degree (3.6 micro-arcseconds), is far
// below any real fault (a wrong pole height or intersection moves a cusp
// by degrees) while leaving room for rounding on other machines.
constexpr double CuspAgreement = 1e-9;

TEST(Houses, TopocentricCuspsMatchTheReferenceBelowSixtyDegrees) {
  common::TRandom rng(20240611);
  double worst = 0;
  for (int i = 0; i < 400; ++i) {
    // Moments 1800..2200, any place with |latitude| < 60.
    const double T = -1.0 + 3.0 * rng.Uniform();
    const double lon = -180.0 + 360.0 * rng.Uniform();
    const double lat = i % 50 == 0 ? 0.0 : -59.9 + 119.8 * rng.Uniform();
    const common::TBirthData birth =
        Birth(2000, 1, 1, 0, 0, common::DecToSex(lat), common::DecToSex(lon));
    const HouseCusps ours = astro::ComputeHouses(birth, T, lon, lat);
    const SweHouses ref = SweTopocentric(astro::Ramc(T, lon), lat, astro::TrueObliquity(T));
    for (int k = 1; k <= 12; ++k) {
      const double d = std::fabs(AngleDiff(ours[k - 1], ref.cusps[k]));
      worst = std::max(worst, d);
      ASSERT_LT(d, CuspAgreement) << "T " << T << " lon " << lon << " lat " << lat << " cusp " << k;
    }
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.3e", worst);
  RecordProperty("worst_cusp_difference_deg", text);
}

TEST(Houses, EastPointAndVertexMatchTheReference) {
  common::TRandom rng(77);
  int flipped = 0;
  for (int i = 0; i < 300; ++i) {
    const double T = -1.0 + 3.0 * rng.Uniform();
    const double lon = -180.0 + 360.0 * rng.Uniform();
    double lat = -65.0 + 130.0 * rng.Uniform();
    if (std::fabs(lat) < 0.1) lat = 0.5;
    const double eps = astro::TrueObliquity(T);
    const double ramc = 15.0 * astro::SiderealTime(lon, T);
    const SweHouses ref = SweTopocentric(ramc, lat, eps);
    SCOPED_TRACE(::testing::Message() << "T " << T << " lon " << lon << " lat " << lat);
    EXPECT_LT(std::fabs(AngleDiff(astro::EastPoint(T, lon), ref.ascmc[4])), 1e-9);
    // Ours is the closed formula: the intersection of the ecliptic and the
    // prime vertical on the side the formula gives. The reference keeps the
    // Vertex west of the meridian inside the tropics, where the closed
    // formula can give the eastern intersection, 180 degrees away.
    const double d = std::fabs(AngleDiff(astro::Vertex(T, lon, lat), ref.ascmc[3]));
    if (std::fabs(lat) > eps) {
      EXPECT_LT(d, 1e-9);
    } else {
      EXPECT_TRUE(d < 1e-9 || std::fabs(d - 180.0) < 1e-9) << d;
      flipped += d > 90;
    }
  }
  EXPECT_GT(flipped, 0);  // the sample does reach the tropical case
}

TEST(Houses, VertexOnTheEquatorUsesThePoleFreeFormula) {
  // Within 0.1 degree of the equator cot(lat) would explode; the Vertex
  // then is the point of the ecliptic 90 degrees west of the East Point's
  // right ascension plus 180, i.e. the ecliptic point with RA = RAMC - 90.
  const double T = 0.87, lon = 37.5;
  for (double lat : {0.0, 0.05, -0.099}) {
    SCOPED_TRACE(lat);
    const double vx = astro::Vertex(T, lon, lat);
    ASSERT_TRUE(std::isfinite(vx));
    const double eps = astro::TrueObliquity(T) * kRad;
    const double ra = std::atan2(std::sin(vx * kRad) * std::cos(eps), std::cos(vx * kRad)) * kDeg;
    EXPECT_NEAR(AngleDiff(ra, 15.0 * astro::SiderealTime(lon, T) - 90.0), 0.0, 1e-9);
  }
}

TEST(Houses, OnTheEquatorEveryHouseCircleIsAnHourCircle) {
  // q = 0 for every n: each cusp is the ecliptic point whose right ascension
  // is RAMC + 90 + 30 (n - 1).
  const double T = 0.3, lon = 12.25;
  const HouseCusps c = astro::ComputeHouses(Birth(1930, 1, 1, 0, 0, 0, 12.15), T, lon, 0.0);
  const double ramc = astro::Ramc(T, lon);
  const double eps = astro::TrueObliquity(T) * kRad;
  for (int n = 1; n <= 12; ++n) {
    const double x = c[n - 1] * kRad;
    const double ra = std::atan2(std::sin(x) * std::cos(eps), std::cos(x)) * kDeg;
    EXPECT_NEAR(AngleDiff(ra, ramc + 90.0 + 30.0 * (n - 1)), 0.0, 1e-9) << "cusp " << n;
  }
}

TEST(Houses, OppositeCuspsAndAscendantEastOfTheMeridian) {
  common::TRandom rng(5);
  for (int i = 0; i < 300; ++i) {
    const double T = -2.0 + 4.0 * rng.Uniform();
    const double lon = -180.0 + 360.0 * rng.Uniform();
    const double lat = -66.0 + 132.0 * rng.Uniform();
    const HouseCusps c =
        astro::ComputeHouses(Birth(2000, 1, 1, 0, 0, common::DecToSex(lat), 0), T, lon, lat);
    SCOPED_TRACE(::testing::Message() << "T " << T << " lon " << lon << " lat " << lat);
    EXPECT_NEAR(common::ArcDistance(c[3] - c[9]), 180.0, 1e-9);  // IC opposite MC
    EXPECT_NEAR(common::ArcDistance(c[6] - c[0]), 180.0, 1e-9);  // DSC opposite Asc
    // The MC is the culminating point: its right ascension is the RAMC.
    const double eps = astro::TrueObliquity(T) * kRad;
    const double mc = c[9] * kRad;
    const double raMc = std::atan2(std::sin(mc) * std::cos(eps), std::cos(mc)) * kDeg;
    EXPECT_NEAR(AngleDiff(raMc, astro::Ramc(T, lon)), 0.0, 1e-8);
    // The Ascendant rises in the east: it lies 0..180 degrees ahead of the MC.
    const double ascFromMc = ModReal(360.0, c[0] - c[9]);
    EXPECT_GT(ascFromMc, 0.0);
    EXPECT_LT(ascFromMc, 180.0);
  }
}

// The textbook closed formula of the topocentric cusp n (1..6).
double ClosedFormulaCusp(int n, double ramc, double eps, double lat) {
  const double a = (ramc + 90.0 + 30.0 * (n - 1)) * kRad;
  const double q = std::tan(lat * kRad) * (1.0 - (n - 1) / 3.0);
  return std::atan2(std::sin(a), std::cos(a) * std::cos(eps * kRad) - q * std::sin(eps * kRad)) *
         kDeg;
}

TEST(Houses, VectorRuleAgreesWithTheClosedFormulaBelowSixtyFiveDegrees) {
  // Below 65 degrees both pick the same intersection; between 65 and 66 the
  // closed formula can take the point 180 degrees away (above the horizon
  // for cusps 2..6), which the vector rule does not.
  common::TRandom rng(66);
  int opposite = 0;
  for (int i = 0; i < 2000; ++i) {
    const double ramc = 360.0 * rng.Uniform();
    const double eps = 23.0 + rng.Uniform();
    const bool high = i % 2 == 1;
    const double lat = (i % 4 < 2 ? 1 : -1) * (high ? 65.0 + rng.Uniform() : 65.0 * rng.Uniform());
    const HouseCusps c = astro::TopocentricCusps(ramc, eps, lat);
    for (int n = 1; n <= 6; ++n) {
      const double d = std::fabs(AngleDiff(c[n - 1], ClosedFormulaCusp(n, ramc, eps, lat)));
      if (!high) {
        ASSERT_LT(d, 1e-9) << "ramc " << ramc << " lat " << lat << " cusp " << n;
      } else {
        ASSERT_TRUE(d < 1e-9 || std::fabs(d - 180.0) < 1e-9) << d;
        opposite += d > 90;
      }
    }
  }
  EXPECT_GT(opposite, 0);
}

TEST(Houses, PolarFallbackStartsAboveSixtySixDegreesSharp) {
  const double T = astro::LocalToChartTime(1975, 6, 21, 10.3, 3.0);
  const double lon = 33.0;
  struct Row {
    double latSex;
    astro::HouseSystem expected;
  } rows[] = {
      {66.0, astro::HouseSystem::Topocentric},
      {-66.0, astro::HouseSystem::Topocentric},
      {65.5959, astro::HouseSystem::Topocentric},
      {66.0001, astro::HouseSystem::TwelveEastPoints},  // 66 deg 00' 01"
      {-66.0001, astro::HouseSystem::TwelveEastPoints},
      {78.1328, astro::HouseSystem::TwelveEastPoints},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.latSex);
    EXPECT_EQ(astro::HouseSystemFor(r.latSex), r.expected);
    const common::TBirthData b = Birth(1975, 6, 21, 10.3, 3.0, r.latSex, 33.0);
    const double lat = common::SexToDec(r.latSex);
    const HouseCusps c = astro::ComputeHouses(b, T, lon, lat);
    if (r.expected == astro::HouseSystem::Topocentric) {
      const HouseCusps topo =
          astro::TopocentricCusps(astro::Ramc(T, lon), astro::TrueObliquity(T), lat);
      for (int k = 0; k < 12; ++k) EXPECT_EQ(c[k], topo[k]);
    } else {
      // Twelve East Points over one sidereal day: 30 degrees of RA apart,
      // so consecutive ecliptic longitudes differ by roughly 30 (26..34).
      EXPECT_NEAR(c[0], astro::EastPoint(astro::ChartUT(b), lon), 1e-9);
      for (int k = 0; k < 12; ++k) {
        const double step = ModReal(360.0, c[(k + 1) % 12] - c[k]);
        EXPECT_GT(step, 25.0) << k;
        EXPECT_LT(step, 35.0) << k;
      }
    }
  }
}

TEST(Houses, WithoutTheFallbackPolarChartsStayTopocentric) {
  constexpr auto topocentric = astro::PolarHouses::Topocentric;
  const common::TBirthData b = Birth(1990, 12, 1, 12.0, 1.0, 69.3900, 18.5700);
  EXPECT_EQ(astro::HouseSystemFor(b.Latitude, topocentric), astro::HouseSystem::Topocentric);
  EXPECT_TRUE(astro::PolarFallback(b));
  const double T = astro::ChartUT(b);
  const double lon = common::SexToDec(b.Longitude), lat = common::SexToDec(b.Latitude);
  const HouseCusps c = astro::ComputeHouses(b, T, lon, lat, topocentric);
  for (double x : c) EXPECT_TRUE(std::isfinite(x));
  EXPECT_NEAR(common::ArcDistance(c[3] - c[9]), 180.0, 1e-9);
  // The choice travels with the call: the default of the same chart is
  // still the twelve East Points.
  EXPECT_LT(common::ArcDistance(astro::ComputeHouses(b, T, lon, lat)[0] - astro::EastPoint(T, lon)),
            1e-9);
  EXPECT_GT(common::ArcDistance(c[0] - astro::EastPoint(T, lon)), 1.0);
  // The pole itself has no house circles and falls back whatever the choice.
  const HouseCusps pole =
      astro::ComputeHouses(Birth(1990, 12, 1, 12, 1, 90, 0), T, 0, 90.0, topocentric);
  for (double x : pole) EXPECT_TRUE(std::isfinite(x));
}

// A chart with hand-made cusps, for the house of a longitude.
astro::TAstroChart ChartWithCusps(const double (&cusps)[12]) {
  astro::TAstroChart c;
  c.Lon.fill(astro::NotComputed);
  for (int k = 1; k <= 12; ++k) c.Lon[astro::CuspObject(k)] = cusps[k - 1];
  return c;
}

TEST(Houses, HousePositionIncludesBothEndsAndTriesHouseOneFirst) {
  // Unequal houses crossing 0 Aries in house 12.
  const double cusps[12] = {10, 35, 65, 100, 135, 165, 190, 215, 245, 280, 315, 345};
  const astro::TAstroChart c = ChartWithCusps(cusps);
  struct Row {
    double lon;
    int house;
  } rows[] = {
      {10, 1},   {20, 1}, {35, 1},  // on cusp 2: still house 1
      {36, 2},   {65, 2}, {99.9, 3}, {100, 3},   {190, 6}, {344, 11}, {345, 11},
      {350, 12}, {0, 12}, {360, 12}, {9.99, 12}, {-5, 12}, {370, 1},  {725, 12},
  };
  for (const Row& r : rows) EXPECT_EQ(astro::HousePosition(c, r.lon), r.house) << r.lon;
  // Every cusp k = 2..12 belongs to the house before it.
  for (int k = 2; k <= 12; ++k) EXPECT_EQ(astro::HousePosition(c, cusps[k - 1]), k - 1) << k;
}

TEST(Houses, HousePositionNeedsAllTwelveCusps) {
  const double cusps[12] = {10, 35, 65, 100, 135, 165, 190, 215, 245, 280, 315, 345};
  for (int missing = 1; missing <= 12; ++missing) {
    astro::TAstroChart c = ChartWithCusps(cusps);
    c.Lon[astro::CuspObject(missing)] = astro::NotComputed;
    EXPECT_EQ(astro::HousePosition(c, 20), 0) << missing;
  }
}

TEST(Houses, DayChartMeansTheSunAboveTheHorizon) {
  const double cusps[12] = {10, 35, 65, 100, 135, 165, 190, 215, 245, 280, 315, 345};
  astro::TAstroChart c = ChartWithCusps(cusps);
  struct Row {
    double sun;
    bool day;
  } rows[] = {{189.9, false}, {190, false} /* cusp 7 is the end of house 6 */,
              {191, true},    {300, true},
              {9, true},      {10, false},
              {100, false}};
  for (const Row& r : rows) {
    c.Lon[astro::ObjSun] = r.sun;
    EXPECT_EQ(astro::IsDayChart(c), r.day) << r.sun;
  }
  c.Lon[astro::ObjAsc] = astro::NotComputed;
  c.Lon[astro::ObjSun] = 300;
  EXPECT_FALSE(astro::IsDayChart(c));
}

}  // namespace
