// The Swiss Ephemeris bridge: found at run time, handing the library the
// Julian Day of the chart time, and Pluto outside the built-in series.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <string>

#include "astro/AstroChart.h"
#include "astro/Planets.h"
#include "astro/SwissBridge.h"
#include "astro/TimeScales.h"
#include "common/Angles.h"

namespace {

using astro::NotComputed;

TEST(SwissBridge, FindsTheInstalledLibrary) {
  // The test machine has Debian's libswe2.0 (the tests link it too).
  ASSERT_TRUE(astro::SweAvailable());
  EXPECT_NE(std::string(astro::SweLibraryPath()).find("libswe.so"), std::string::npos);
}

TEST(SwissBridge, PlutoIsTheLibrarysGeometricPositionAtTheChartTimesJulianDay) {
  ASSERT_TRUE(astro::SweAvailable());
  swe_set_ephe_path(const_cast<char*>(astro::SweEphemerisFolder));
  // Chart times from 600 BC to 2300, across the Julian/Gregorian switch and
  // year 0: the library must get JD = 36525 T + 2415020 every time.
  for (double T : {-25.0, -19.02, -3.21, -0.5, 0.25, 1.99, 4.0}) {
    SCOPED_TRACE(T);
    astro::TSwePosition p;
    ASSERT_TRUE(astro::SweCalcPlanet(9, T, p));
    const double jd = 36525.0 * T + 2415020.0;
    double geo[6] = {}, helio[6] = {};
    char err[256] = {};
    ASSERT_NE(swe_calc(jd, SE_PLUTO, SEFLG_TRUEPOS, geo, err), -1) << err;
    ASSERT_NE(swe_calc(jd, SE_PLUTO, SEFLG_TRUEPOS | SEFLG_HELCTR, helio, err), -1) << err;
    // Pluto moves at most 0.04 degree a day: 1e-7 degree is ~2e-6 day.
    EXPECT_NEAR(p.Lon, geo[0], 1e-7);
    EXPECT_NEAR(p.Lat, geo[1], 1e-7);
    EXPECT_NEAR(p.Dist, geo[2], 1e-8);
    EXPECT_NEAR(p.HelioLon, helio[0], 1e-7);
    EXPECT_NEAR(p.HelioLat, helio[1], 1e-7);
    EXPECT_NEAR(p.HelioDist, helio[2], 1e-8);
    const astro::TEquatorial eq = astro::EclipticToEquatorial(p.Lon, p.Lat, T);
    EXPECT_EQ(p.RA, eq.RA);
    EXPECT_EQ(p.Decl, eq.Decl);
  }
}

TEST(SwissBridge, ImpossibleMomentsFailWithEverythingNotComputed) {
  for (double T : {std::nan(""), 1e10, -1e300}) {
    astro::TSwePosition p{};
    EXPECT_FALSE(astro::SweCalcPlanet(9, T, p));
    EXPECT_EQ(p.Lon, NotComputed);
    EXPECT_EQ(p.HelioDist, NotComputed);
  }
}

TEST(SwissBridge, ChartTakesPlutoFromTheLibraryOutside1897To2050) {
  ASSERT_TRUE(astro::SweAvailable());
  struct Row {
    int year;
    bool library;
  } rows[] = {{1600, true},  {1896, true}, {1897, false}, {1950, false},
              {2049, false}, {2050, true}, {2120, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.year);
    astro::TAstroChart c;
    c.Birth.Year = r.year;
    c.Birth.Month = r.year == 2050 ? 1 : 6;
    c.Birth.Day = r.year == 2050 ? 2 : 15;
    c.Birth.Time = 12;
    c.Selected.fill(0);
    c.Selected[astro::ObjPluto] = 1;
    astro::ComputeChart(c, astro::ModeFromBirth, NotComputed);
    astro::TSwePosition s;
    ASSERT_TRUE(astro::SweCalcPlanet(9, c.T, s));
    const astro::TPosition series = astro::PlanetPosition(astro::ObjPluto, c.T);
    if (r.library) {
      EXPECT_EQ(c.Lon[9], common::ModReal(360.0, s.Lon));
      EXPECT_EQ(c.HelioDist[9], s.HelioDist);
      EXPECT_EQ(c.RA[9], s.RA);
    } else {
      EXPECT_EQ(c.Lon[9], series.Lon);
      EXPECT_EQ(c.HelioDist[9], series.HelioDist);
    }
  }
}

}  // namespace
