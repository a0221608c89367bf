// Positions of the Sun, the Moon and the planets: tables, derived points,
// lunations and eclipses, the topocentric Moon, the pre-1600 switch of
// Uranus and Neptune, and independence from any hidden state.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "astro/Planets.h"
#include "astro/TimeScales.h"
#include "astro/tables/Jup200Table.h"
#include "astro/tables/Mar200Table.h"
#include "astro/tables/MeeusUranusNeptuneTable.h"
#include "astro/tables/Mer200Table.h"
#include "astro/tables/MoonTable.h"
#include "astro/tables/Nep200Table.h"
#include "astro/tables/Plu200Table.h"
#include "astro/tables/Sat200Table.h"
#include "astro/tables/Sun200Table.h"
#include "astro/tables/Ura200Table.h"
#include "astro/tables/Ven200Table.h"
#include "common/Angles.h"
#include "common/BirthData.h"

namespace {

using namespace astro::tables;
using common::AngleDiff;
using common::NotComputed;

// Rows match only when every field is exactly equal, with no tolerance; the expected rows are
// literals with the same digits as the table, so any change to a stored coefficient shows up.
bool Same(const TPeriodicTerm& a, const TPeriodicTerm& b) {
  return a.Arg == b.Arg && a.I == b.I && a.i == b.i && a.K == b.K && a.DlCos == b.DlCos &&
         a.DlSin == b.DlSin && a.DrCos == b.DrCos && a.DrSin == b.DrSin && a.DbCos == b.DbCos &&
         a.DbSin == b.DbSin;
}
// A mixed term has three argument indices and three multipliers; the loop compares those arrays
// element by element and returns false at the first mismatch, before the scalar fields are
// checked.
bool Same(const TMixedTerm& a, const TMixedTerm& b) {
  for (int k = 0; k < 3; ++k) {
    if (a.Arg[k] != b.Arg[k] || a.N[k] != b.N[k]) return false;
  }
  return a.K == b.K && a.DlCos == b.DlCos && a.DlSin == b.DlSin && a.DrCos == b.DrCos &&
         a.DrSin == b.DrSin && a.DbCos == b.DbCos && a.DbSin == b.DbSin;
}
// Three-field rows, such as the long-period and planetary Moon tables passed below with three
// numbers each, match when amplitude, phase and rate are exactly equal.
bool Same(const TSineTerm& a, const TSineTerm& b) {
  return a.Amplitude == b.Amplitude && a.PhaseRev == b.PhaseRev &&
         a.RateRevPerCentury == b.RateRevPerCentury;
}

// N is deduced from the array's declared length, so the count check compares the compiled table
// size with the expected row count rather than trusting a separate size constant.
template <typename Row, std::size_t N>
void ExpectTable(const char* name, const Row (&table)[N], std::size_t count, const Row& first,
                 const Row& last) {
  // One test checks many tables, so each failure is labelled with the table it came from.
  SCOPED_TRACE(name);
  // A row added or dropped anywhere changes N, and this catches it even when both end rows still
  // match.
  EXPECT_EQ(N, count);
  EXPECT_TRUE(Same(table[0], first));
  // Standard arrays cannot have zero length, so N - 1 is always a valid index here.
  EXPECT_TRUE(Same(table[N - 1], last));
}

// Row counts, first and last rows as in reference/astro/*.csv.
TEST(CoefficientTables, RowCountsAndEndRows) {
  // Each call gives the name, the table, the expected row count, then the first and last rows as
  // brace lists that initialise the row type in its member order.
  ExpectTable("SUN200", Sun200Terms, 52, {0, 1, 0, 0, -0.22, 6892.76, -16707.37, -0.54, 0.00, 0.00},
              {4, 2, -2, 0, 0.04, 0.10, -0.35, 0.13, 0.00, 0.00});
  ExpectTable("SUN200 long period", Sun200LongPeriod, 4, {6.40, 0.6983, 0.0561},
              {0.20, 0.3581, 2.4814});
  // Tables without a Same overload are checked by their size and a few chosen fields instead.
  EXPECT_EQ(std::size(Sun200MoonTerms), 11u);
  EXPECT_EQ(Sun200MoonTerms[0].Coef, 6.45);
  EXPECT_EQ(Sun200MoonTerms[10].Coef, 0.576);
  EXPECT_EQ(Sun200MoonTerms[10].Target, TAccumulator::DB);
  // EXPECT_EQ on doubles is exact, so these constants must hold exactly the digits written here.
  EXPECT_EQ(Sun200Constants.P2, 6.283185307);

  ExpectTable("MER200", Mer200Terms, 54,
              {1, 1, 0, 0, 259.74, 84547.39, -78342.34, 0.01, 11683.22, 21203.79},
              {4, 1, -2, 0, -0.19, 0.33, 0.00, 0.00, 0.00, 0.00});
  ExpectTable("VEN200", Ven200Terms, 42, {0, 1, -1, 0, 0.00, 0.00, 0.06, -0.09, 0.01, 0.00},
              {5, 1, -1, 0, -0.11, -0.14, 0.24, -0.20, 0.01, 0.00});
  ExpectTable("MAR200", Mar200Terms, 106, {0, 0, -1, 0, -0.01, -0.03, 0.10, -0.04, 0.00, 0.00},
              {4, 3, -2, 0, 0.07, -0.05, 0.16, 0.22, 0.01, 0.01});
  ExpectTable("JUP200", Jup200Terms, 50, {1, -1, -1, 0, -0.2, 1.4, 2.0, 0.6, 0.1, -0.2},
              {2, 1, -2, 0, 0.4, 0.4, -0.4, 0.3, 0.0, 0.0});
  ExpectTable("SAT200", Sat200Terms, 71, {0, 0, -1, 0, 12.0, -1.4, -13.9, 6.4, 1.2, -1.8},
              {3, 2, -2, 0, 1.1, -0.1, 0.2, 3.3, 0.0, 0.0});
  ExpectTable("URA200", Ura200Terms, 61, {0, -1, -1, 0, 0.0, 0.0, -0.1, 1.7, -0.1, 0.0},
              {3, 7, -8, 0, 0.1, 0.0, 0.4, 0.9, 0.0, 0.0});
  ExpectTable("NEP200", Nep200Terms, 35, {0, 0, -1, 0, 0.1, 0.1, -3.0, 1.8, -0.3, -0.3},
              {2, 6, -6, 0, -0.1, 0.1, 1.4, 0.7, 0.0, 0.0});
  ExpectTable("PLU200", Plu200Terms, 26,
              {0, 1, 0, 0, 0.06, 100924.08, -960396.0, 15965.1, 51987.68, -24288.76},
              {1, 0, -2, 0, 4.25, 2.48, -5.9, -3.3, 0.58, 0.02});
  // Mixed rows start with the three argument indices and three multipliers as nested braces,
  // matching the arrays compared in Same.
  ExpectTable("JUP200 mixed", Jup200MixedTerms, 2,
              {{0, 1, 2}, {2, -6, 3}, 0, -0.8, 8.5, -0.1, 0.0, 0.0, 0.0},
              {{0, 1, 2}, {3, -6, 3}, 0, 0.4, 0.5, -0.7, 0.5, -0.1, 0.0});
  ExpectTable("SAT200 mixed", Sat200MixedTerms, 4,
              {{1, 0, 2}, {5, -2, -3}, 0, -0.8, -0.1, -0.2, 1.8, 0.3, 0.5},
              {{1, 0, 2}, {7, -2, -3}, 0, 0.1, 1.6, -3.6, 0.3, -0.2, 0.6});
  ExpectTable("URA200 mixed", Ura200MixedTerms, 9,
              {{2, 1, 0}, {-2, -4, 2}, 0, -0.7, 0.4, -1.5, -2.5, 0.0, 0.0},
              {{2, 1, 0}, {4, -6, 2}, 0, 0.0, 1.3, -6.0, -0.1, 0.0, 0.0});
  ExpectTable("PLU200 mixed", Plu200MixedTerms, 2,
              {{2, 0, 1}, {0, 1, -1}, 0, -9.11, 0.12, -3.4, -3.3, 0.81, 0.78},
              {{2, 0, 1}, {1, 1, -1}, 0, 5.92, 0.25, 2.3, -3.8, -0.67, -0.51});
  ExpectTable("VEN200 long period", Ven200LongPeriod, 2, {2.74, 0.0764, 0.4174},
              {0.27, 0.9201, 0.3307});
  ExpectTable("MAR200 long period", Mar200LongPeriod, 4, {52.49, 0.1868, 0.0549},
              {0.28, 0.9467, 0.1133});
  EXPECT_EQ(Mer200Arguments[0].PhaseRev, 0.4855407);
  EXPECT_EQ(Mer200Constants.OwnArg, 0);
  EXPECT_EQ(Plu200Constants.OwnArg, 2);
  EXPECT_EQ(Plu200Constants.PrecDeg, 57.2957795);

  ExpectTable("MOON planetary", MoonPlanetaryTerms, 11, {0.82, 0.7736, -62.5512},
              {0.33, 0.3132, 6.3368});
  // ASSERT rather than EXPECT: if the table is shorter, the test stops before element 103 is read
  // past the end; the same guard precedes each indexed table below.
  ASSERT_EQ(std::size(MoonSolarTerms), 104u);
  EXPECT_EQ(MoonSolarTerms[0].Dlam, 13.902);
  EXPECT_EQ(MoonSolarTerms[0].Sinpi, 0.2607);
  EXPECT_EQ(MoonSolarTerms[0].s, 4);
  EXPECT_EQ(MoonSolarTerms[103].Dlam, -0.330);
  EXPECT_EQ(MoonSolarTerms[103].p, 3);
  EXPECT_EQ(MoonSolarTerms[103].r, 2);
  ASSERT_EQ(std::size(MoonNTerms), 10u);
  EXPECT_EQ(MoonNTerms[0].N, -526.069);
  EXPECT_EQ(MoonNTerms[9].N, 10.985);  // the term one public port lacks
  ASSERT_EQ(std::size(MoonLongPeriod), 24u);
  EXPECT_EQ(MoonLongPeriod[0].Amplitude, 0.84);
  EXPECT_EQ(MoonLongPeriod[23].Target, TMoonCorrection::DGAM);
  EXPECT_EQ(MoonLongPeriod[23].Amplitude, -64e-9);
  ASSERT_EQ(std::size(MoonArguments), 5u);
  EXPECT_EQ(MoonArguments[0].C1, 1336.85522467);
  EXPECT_EQ(MoonArguments[4].MaxMultiple, 6);
  EXPECT_EQ(MoonConstants.PI2, 6.283185308);
  EXPECT_EQ(MoonConstants.ARC, 206264.81);

  ASSERT_EQ(std::size(MeeusElements), 14u);
  EXPECT_EQ(MeeusElements[0].C[0], 244.197470);
  EXPECT_EQ(MeeusElements[13].C[2], -0.000070);
  ASSERT_EQ(std::size(MeeusPerturbations), 69u);
  EXPECT_EQ(MeeusPerturbations[0].C[0], 0.864319);
  EXPECT_EQ(MeeusPerturbations[0].C[1], -0.001583);
  EXPECT_EQ(MeeusPerturbations[0].F1, TMeeusFactor::Sin);
  EXPECT_EQ(MeeusPerturbations[68].Planet, TMeeusPlanet::Neptune);
  EXPECT_EQ(MeeusPerturbations[68].Quantity, TMeeusQuantity::dr);
  EXPECT_EQ(MeeusPerturbations[68].C[0], 0.001051);
  EXPECT_EQ(MeeusPerturbations[68].N1[2], -2);
  EXPECT_EQ(MeeusArguments.P1, 3034.9061);
}

// Indices outside 2..9 are rejected, including 0 and 1, which have their own SunPosition and
// MoonPosition routines.
TEST(Planets, OutOfRangeNumbersAreNotComputed) {
  for (int index : {-1, 0, 1, 10, 39}) {
    const astro::TPosition p = astro::PlanetPosition(index, 0.9);
    EXPECT_EQ(p.Lon, NotComputed);
    EXPECT_EQ(p.HelioDist, NotComputed);
  }
  // Series number 3 is rejected; the index-to-series mapping in PositionsCarryTheSeriesAndTheSun
  // never produces 3.
  EXPECT_EQ(astro::PlanetSeries(3, 0.0).Lon, NotComputed);
  EXPECT_EQ(astro::PlanetSeries(0, 0.0).Dist, NotComputed);
  // These element calls reject planet numbers 5 and 8 in the same way.
  EXPECT_EQ(astro::ElementsHeliocentric(5, 0.0).Lon, NotComputed);
  EXPECT_EQ(astro::ElementsLongitude(8, 0.0, 100.0, 1.0), NotComputed);
}

TEST(Planets, GeocentricVectorOfSunEarthAndAPlanet) {
  // Arguments are index, Sun longitude, latitude and distance as seen from the Earth, then the
  // body's heliocentric longitude, latitude and distance. For the Sun, the heliocentric vector is
  // zero whatever is passed (10, 1, 5 here), so Geo equals the Sun vector.
  const astro::TGeocentricVectors sun = astro::GeocentricVector(0, 90.0, 0.0, 1.0, 10, 1, 5);
  EXPECT_NEAR(sun.Geo.y, 1.0, 1e-15);
  EXPECT_EQ(sun.Helio.x, 0.0);
  EXPECT_EQ(sun.Geo.x, sun.Sun.x);
  // The Earth's geocentric vector comes out as exact zeros, while the Sun case needs a 1e-15
  // tolerance; the two opposite vectors are not left to cancel in rounding.
  const astro::TGeocentricVectors earth = astro::GeocentricVector(3, 90.0, 0.0, 1.0, 270, 0, 1);
  EXPECT_EQ(earth.Geo.x, 0.0);
  EXPECT_EQ(earth.Geo.y, 0.0);
  // Mars at heliocentric 0 deg, 1.5 AU, with the Sun at 180 deg, 1 AU from the Earth: 0.5 AU away
  // at 0 deg.
  const astro::TGeocentricVectors mars = astro::GeocentricVector(4, 180.0, 0.0, 1.0, 0.0, 0.0, 1.5);
  // Sun at 180 deg and 1 AU gives the vector (-1, 0, 0); adding Mars' heliocentric (1.5, 0, 0)
  // gives (0.5, 0, 0).
  EXPECT_NEAR(mars.Geo.x, 0.5, 1e-15);
  EXPECT_NEAR(mars.Geo.y, 0.0, 1e-15);
}

// The heliocentric results are the series' own l, b, r; the geocentric ones
// the planet seen from the Earth.
TEST(Planets, PositionsCarryTheSeriesAndTheSun) {
  // Chart time counts Julian centuries from JD 2415020, as the new-moon test shows, so subtracting
  // 1 from ephemeris time puts the origin at JD 2451545, the time argument the series take.
  const double T = astro::DateToChartTime(1986, 1, 1, 0.0);
  const astro::TSunPosition sun = astro::SunPosition(T);
  const double t = astro::ToEphemerisTime(T) - 1.0;
  // Maps planet index to series number; entries 0 and 1 are never read because the loop starts at
  // 2, and the series numbering passes over 3.
  const int numbers[10] = {0, 0, 1, 2, 4, 5, 6, 7, 8, 9};
  for (int index = 2; index <= 9; ++index) {
    SCOPED_TRACE(index);
    // The same index is computed again at the end of the loop without sun.Memory, and the results
    // must be bit-identical either way.
    const astro::TPosition p = astro::PlanetPosition(index, T, sun.Memory);
    const astro::TSpherical s = astro::PlanetSeries(numbers[index], t);
    // AngleDiff absorbs the 0/360 wrap, so a longitude just below 360 still matches one just above
    // 0.
    EXPECT_NEAR(AngleDiff(p.HelioLon, s.Lon), 0.0, 1e-9);
    EXPECT_NEAR(p.HelioLat, s.Lat, 1e-9);
    EXPECT_NEAR(p.HelioDist, s.Dist, 1e-12);
    EXPECT_GE(p.Lon, 0.0);
    EXPECT_LT(p.Lon, 360.0);
    EXPECT_GE(p.RA, 0.0);
    EXPECT_LT(p.RA, 360.0);
    // Triangle Sun-Earth-planet: the distances fit the elongation.
    const double elong = std::acos(std::cos(p.Lat * std::numbers::pi / 180) *
                                   std::cos((p.Lon - sun.Lon) * std::numbers::pi / 180));
    // Law of cosines on the triangle: r² = Δ² + R² − 2ΔR cos E. The heliocentric distance r must
    // match within 0.02 % of itself.
    const double r2 =
        p.Dist * p.Dist + sun.Dist * sun.Dist - 2 * p.Dist * sun.Dist * std::cos(elong);
    EXPECT_NEAR(std::sqrt(r2), p.HelioDist, 2e-4 * p.HelioDist);
    const astro::TPosition again = astro::PlanetPosition(index, T);
    EXPECT_EQ(again.Lon, p.Lon);
    EXPECT_EQ(again.Dist, p.Dist);
  }
}

// Before 1600 (T_ET < -3) Uranus and Neptune take their longitude from
// Meeus' elements; from 1600 on from the series alone.
TEST(Planets, UranusAndNeptuneSwitchToElementsBefore1600) {
  // UT = ET − ΔT, with ΔT taken at −3 rather than at the result. T_ET = −3 is JD 2415020 − 3 ×
  // 36525 = 2305445, the year 1600.
  const double switchT = -3.0 - astro::DeltaT(-3.0);  // T_ET = -3 within a nanosecond
  for (int index : {7, 8}) {
    SCOPED_TRACE(index);
    // 1e-6 century is 0.0365 day, about 53 minutes, so the first point lies just before the
    // switch; −4.5 and −8.0 lie far earlier.
    for (double T : {switchT - 1e-6, -4.5, -8.0}) {
      const astro::TSunPosition sun = astro::SunPosition(T);
      const double tEt = astro::ToEphemerisTime(T);
      ASSERT_LT(tEt, -3.0);
      const astro::TPosition p = astro::PlanetPosition(index, T, sun.Memory);
      // ElementsLongitude takes the planet index minus one: 6 for index 7 and 7 for index 8.
      EXPECT_NEAR(AngleDiff(p.Lon, astro::ElementsLongitude(index - 1, tEt, sun.Memory)), 0.0,
                  1e-12);
      EXPECT_GE(p.Lon, 0.0);
      EXPECT_LT(p.Lon, 360.0);
      // Latitude and distances stay those of the series.
      EXPECT_NEAR(p.HelioDist, astro::PlanetSeries(index, tEt - 1.0).Dist, 1e-12);
    }
    // Just after the switch, the ecliptic longitude must agree with RA and Decl converted back,
    // showing that both outputs come from one consistent path.
    const double T = switchT + 1e-6;
    const astro::TSunPosition sun = astro::SunPosition(T);
    ASSERT_GE(astro::ToEphemerisTime(T), -3.0);
    const astro::TPosition p = astro::PlanetPosition(index, T, sun.Memory);
    const astro::TEcliptic fromEquator =
        astro::EquatorialToEcliptic(p.RA, p.Decl, astro::ToEphemerisTime(T));
    EXPECT_NEAR(AngleDiff(p.Lon, fromEquator.Lon), 0.0, 1e-9);
    // Both methods agree to a few arcminutes at the switch.
    const double elements =
        astro::ElementsLongitude(index - 1, astro::ToEphemerisTime(T), sun.Memory);
    // 0.1 degree is 6 arcminutes, the bound on the jump a chart sees when crossing 1600.
    EXPECT_LT(std::fabs(AngleDiff(p.Lon, elements)), 0.1);
  }
}

TEST(Planets, ProserpineOfTwoDates) {
  // Hours do not count: the date alone sets m and a.
  EXPECT_NEAR(astro::ProserpinePosition(astro::DateToChartTime(1900, 1, 1, 0.0)), 171.5466, 1e-4);
  // 0.3 hour later on the same date gives a position identical to 1e-12.
  EXPECT_NEAR(astro::ProserpinePosition(astro::DateToChartTime(1900, 1, 1, 0.0)),
              astro::ProserpinePosition(astro::DateToChartTime(1900, 1, 1, 0.3)), 1e-12);
  EXPECT_NEAR(astro::ProserpinePosition(astro::DateToChartTime(2000, 6, 15, 0.0)), 217.3020, 1e-4);
}

TEST(Moon, NodeWithinOnePointSixDegreesOfTheMeanNodeAndBlackMoonOppositeApogee) {
  double largest = 0;
  // Step 0.00731 century is about 267 days, so roughly 821 samples spread over 600 years without
  // following the node's period.
  for (double T = -3.0; T <= 3.0; T += 0.00731) {
    const astro::TMoonPosition m = astro::MoonPosition(T);
    const double te = astro::ToEphemerisTime(T);
    // Mean node as a cubic in ephemeris centuries; the true node must stay within 1.6 degrees of
    // it.
    const double meanNode =
        259.183275 - 1934.142 * te + 0.002078 * te * te + 0.0000022 * te * te * te;
    const double d = std::fabs(AngleDiff(m.NorthNode, meanNode));
    EXPECT_LE(d, 1.6 + 1e-12);
    largest = std::max(largest, d);
    EXPECT_GE(m.NorthNode, 0.0);
    EXPECT_LT(m.NorthNode, 360.0);
    EXPECT_GE(m.BlackMoon, 0.0);
    EXPECT_LT(m.BlackMoon, 360.0);
    // Bounds of 55.5 and 64 Earth radii bracket every perigee and apogee in the span; a wrong
    // distance scale would leave this band.
    EXPECT_GT(m.Dist, 55.5 * astro::EarthRadiusAU);  // perigee and apogee
    EXPECT_LT(m.Dist, 64.0 * astro::EarthRadiusAU);
  }
  EXPECT_GT(largest, 1.55);  // the periodic term is there
}

// Meeus (Astronomical Algorithms, ex. 49.a): the new moon of 1977 February 18,
// 3h 37m 42s TD (JDE 2443192.65118).
TEST(Lunations, NewMoonTimeAndItsRefinement) {
  const double T = astro::DateToChartTime(1977, 2, 1, 0.0);
  const double nm = astro::NewMoonTime(0, T);
  // Chart time times 36525 plus 2415020 gives the Julian day. A tolerance of 0.01 day is 14.4
  // minutes for the mean estimate.
  EXPECT_NEAR(nm * 36525 + 2415020, 2443192.65118, 0.01);
  // Neighbouring counts k = ±1 must be one synodic month, about 29.53 days, away.
  EXPECT_NEAR((astro::NewMoonTime(1, T) - nm) / astro::OneDay, 29.53, 0.3);
  EXPECT_NEAR((nm - astro::NewMoonTime(-1, T)) / astro::OneDay, 29.53, 0.3);
  // For a negative T the count rounds down too.
  const double earlyT = astro::DateToChartTime(1700, 1, 1, 0.0);
  const double early = astro::NewMoonTime(0, earlyT);
  // The new moon for count 0 lies at most 2 days before and 31 days after the given time.
  EXPECT_GT(early, earlyT - 2 * astro::OneDay);
  EXPECT_LT(early, earlyT + 31 * astro::OneDay);

  // Refinement moves the mean time by less than an hour and reaches conjunction to 1e-4 degree of
  // elongation.
  for (double t0 : {nm, early}) {
    const double exact = astro::ExactNewMoon(t0);
    EXPECT_LT(std::fabs(exact - t0), astro::OneDay / 24);
    const double elongation =
        AngleDiff(astro::MoonPosition(exact).Lon, astro::SunPosition(exact).Lon);
    EXPECT_LT(std::fabs(elongation), 1e-4);
  }
}

TEST(Lunations, PrenatalLunation) {
  const double newMoon =
      astro::ExactNewMoon(astro::NewMoonTime(0, astro::DateToChartTime(1977, 2, 1, 0.0)));
  const double atNewMoon = astro::MoonPosition(newMoon).Lon;
  const double hour = astro::OneDay / 24;
  // Born within two hours before a new moon: that new moon, after the birth.
  EXPECT_NEAR(AngleDiff(astro::PrenatalLunation(newMoon - 1.5 * hour), atNewMoon), 0.0, 1e-6);
  // Born days after: the same new moon, before the birth.
  EXPECT_NEAR(AngleDiff(astro::PrenatalLunation(newMoon + 5 * astro::OneDay), atNewMoon), 0.0,
              1e-6);
  EXPECT_NEAR(AngleDiff(astro::PrenatalLunation(newMoon + 29 * astro::OneDay), atNewMoon), 0.0,
              1e-6);
  // Born five days before: the previous new moon, about 29 degrees back.
  const double before = astro::PrenatalLunation(newMoon - 5 * astro::OneDay);
  EXPECT_NEAR(AngleDiff(atNewMoon, before), 29.5, 1.5);
  // The point reported for a birth five days before must be exactly the Moon's longitude at the
  // refined previous new moon.
  const double previous =
      astro::ExactNewMoon(astro::NewMoonTime(-1, astro::DateToChartTime(1977, 2, 1, 0.0)));
  EXPECT_NEAR(AngleDiff(before, astro::MoonPosition(previous).Lon), 0.0, 1e-6);
}

// Hours is UT in decimal hours; for example 11.13 is 11 h 7.8 min.
struct EclipseCase {
  int Year, Month, Day;
  double Hours;
  bool Eclipse;
};
// New moons (UT, to the minute) and whether the Sun was eclipsed somewhere on Earth.
constexpr EclipseCase NewMoons[] = {
    {1999, 8, 11, 11.13, true},  {1999, 2, 16, 6.65, true}, {2017, 8, 21, 18.5, true},
    {2024, 4, 8, 18.35, true},   {2000, 2, 5, 13.05, true}, {1999, 7, 13, 2.4, false},
    {2024, 1, 11, 11.95, false}, {2017, 9, 20, 5.5, false}, {1999, 3, 17, 18.8, false},
};

TEST(Lunations, SolarEclipsesAtKnownNewMoons) {
  for (const EclipseCase& c : NewMoons) {
    SCOPED_TRACE(testing::Message() << c.Year << "-" << c.Month << "-" << c.Day);
    const double T = astro::DateToChartTime(c.Year, c.Month, c.Day, c.Hours);
    // Listed non-eclipse new moons check that conjunction alone does not report an eclipse.
    EXPECT_EQ(astro::IsSolarEclipse(T), c.Eclipse);
  }
  // The full moon of 2024 March 25 (a lunar eclipse): the Moon is 180 degrees
  // from the Sun, nowhere near a solar eclipse.
  EXPECT_FALSE(astro::IsSolarEclipse(astro::DateToChartTime(2024, 3, 25, 7.0)));
}

TEST(Lunations, EclipsePointsBeforeAndAfter) {
  auto sunAt = [](int y, int m, int d, double h) {
    return astro::SunPosition(astro::DateToChartTime(y, m, d, h)).Lon;
  };
  // 1999 July 1: the eclipses of 1999 February 16 and August 11.
  astro::TEclipsePoints p = astro::EclipsePoints(astro::DateToChartTime(1999, 7, 1, 0.0));
  // 0.05 degree is about 1.2 hours of the Sun's motion, so the reported point must be the eclipse
  // itself, not a neighbouring new moon.
  EXPECT_NEAR(AngleDiff(p.Back, sunAt(1999, 2, 16, 6.65)), 0.0, 0.05);
  EXPECT_NEAR(AngleDiff(p.Forw, sunAt(1999, 8, 11, 11.13)), 0.0, 0.05);
  // 1999 August 1: the first new moon after the date is the eclipse of
  // August 11, reported as the one "before"; the next is 2000 February 5.
  p = astro::EclipsePoints(astro::DateToChartTime(1999, 8, 1, 0.0));
  EXPECT_NEAR(AngleDiff(p.Back, sunAt(1999, 8, 11, 11.13)), 0.0, 0.05);
  EXPECT_NEAR(AngleDiff(p.Forw, sunAt(2000, 2, 5, 13.05)), 0.0, 0.05);
}

TEST(Moon, TopocentricParallax) {
  const double T = astro::DateToChartTime(1991, 7, 11, 19.0);
  const astro::TMoonPosition m = astro::MoonPosition(T);
  const double parallax = 0.00244277 / m.Dist;
  // A site with the Moon in its zenith (spherical Earth): no displacement.
  const double zenithLongitude = m.RA - 15 * astro::SiderealTime(0, T);
  astro::TEcliptic topo = astro::TopocentricMoon(m.Lon, m.Lat, m.Dist, T, zenithLongitude, m.Decl);
  EXPECT_LT(std::hypot(AngleDiff(topo.Lon, m.Lon), topo.Lat - m.Lat), 2e-4);
  // The Moon on the horizon (site 90 degrees of hour angle away): the whole parallax.
  topo = astro::TopocentricMoon(m.Lon, m.Lat, m.Dist, T, zenithLongitude + 90, 0.0);
  // Scaling the longitude gap by cos(latitude) turns it into an arc on the sky before adding it to
  // the latitude gap; the shift must be within 2 % of the parallax.
  const double shift = std::hypot(
      AngleDiff(topo.Lon, m.Lon) * std::cos(m.Lat * std::numbers::pi / 180), topo.Lat - m.Lat);
  EXPECT_NEAR(shift, parallax, 0.02 * parallax);
  EXPECT_GE(topo.Lon, 0.0);
  EXPECT_LT(topo.Lon, 360.0);
}

// Everything a chart needs, at one chart time.
struct Sky {
  // 40 slots; ComputeSky fills only 0..13 and the rest stay zero from Sky s{}.
  double Values[40];
};
Sky ComputeSky(double T) {
  Sky s{};
  // The Sun is computed first because its Memory feeds every PlanetPosition call.
  const astro::TSunPosition sun = astro::SunPosition(T);
  const astro::TMoonPosition moon = astro::MoonPosition(T);
  s.Values[0] = sun.Lon;
  s.Values[1] = moon.Lon;
  for (int i = 2; i <= 9; ++i) s.Values[i] = astro::PlanetPosition(i, T, sun.Memory).Lon;
  s.Values[10] = moon.NorthNode;
  s.Values[11] = astro::PrenatalLunation(T);
  s.Values[12] = astro::ProserpinePosition(T);
  s.Values[13] = astro::Ayanamsa(T);
  return s;
}

// No hidden state: two threads computing different charts, interleaved at
// will, get exactly what one thread gets.
TEST(Planets, TwoThreadsComputeTwoChartsAtOnce) {
  // The 1595 chart falls before the 1600 switch, so one thread takes the elements branch for
  // Uranus and Neptune while the other takes the series branch.
  const double times[2] = {astro::DateToChartTime(1955, 3, 3, 4.5),
                           astro::DateToChartTime(1595, 12, 1, 21.0)};
  // Reference values are computed on one thread before any other thread starts.
  Sky expected[2] = {ComputeSky(times[0]), ComputeSky(times[1])};
  // Each thread writes only its own element, and the main thread reads them only after join.
  bool same[2] = {true, true};
  std::vector<std::thread> threads;
  for (int k = 0; k < 2; ++k) {
    // Everything is captured by reference except k, copied so each thread keeps its own index.
    threads.emplace_back([&, k] {
      for (int round = 0; round < 30; ++round) {
        const Sky s = ComputeSky(times[k]);
        // Exact comparison over 30 rounds: any influence from the other thread shows up as a
        // changed bit in one of the 14 values.
        for (int i = 0; i < 14; ++i) same[k] = same[k] && s.Values[i] == expected[k].Values[i];
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_TRUE(same[0]);
  EXPECT_TRUE(same[1]);
}

}  // namespace
