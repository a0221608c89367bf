// The Sun, the Moon and the planets against the Swiss Ephemeris (JPL-based
// files, 1800-2100) at the same ephemeris time. The bounds are those measured
// over 1800-2100 when the series were compared with these files, with a
// little room; a wrong coefficient, a dropped nutation or a wrong frame
// shows up as a multiple.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "astro/Planets.h"
#include "astro/TimeScales.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double ArcsecPerRad = 180.0 / Pi * 3600.0;
constexpr int Moments = 300;

// Chart times spread over 1801-2100 (the files begin in 1800), not on whole days.
double MomentT(int i) {
  const double jitter = std::fmod(i * 0.6180339887498949, 1.0);
  return -0.99 + 2.99 * (i + jitter) / Moments;
}

double ArcsecGap(double a, double b) { return std::remainder(a - b, 360.0) * 3600.0; }

// Angle between two directions given as ecliptic longitude and latitude, arcsec.
double Separation(double lon1, double lat1, double lon2, double lat2) {
  const double l1 = lon1 * Pi / 180, b1 = lat1 * Pi / 180, l2 = lon2 * Pi / 180,
               b2 = lat2 * Pi / 180;
  const double x = std::cos(b1) * std::cos(l1) - std::cos(b2) * std::cos(l2);
  const double y = std::cos(b1) * std::sin(l1) - std::cos(b2) * std::sin(l2);
  const double z = std::sin(b1) - std::sin(b2);
  return 2.0 * std::asin(std::sqrt(x * x + y * y + z * z) / 2.0) * ArcsecPerRad;
}

class SwissEphemeris : public testing::Test {
 protected:
  static void SetUpTestSuite() { swe_set_ephe_path(KESTROVA_SWE_EPHE); }
  static void TearDownTestSuite() { swe_close(); }

  // Lon, lat, dist (or RA, Decl, dist) of a body at the ephemeris chart time.
  static void Calc(double tEt, int body, int flags, double out[6]) {
    char err[AS_MAXCH] = {};
    const int iflag = SEFLG_SWIEPH | SEFLG_TRUEPOS | SEFLG_NOABERR | SEFLG_NOGDEFL | flags;
    const int ret = swe_calc(tEt * 36525.0 + 2415020.0, body, iflag, out, err);
    ASSERT_GE(ret, 0) << err;
    ASSERT_TRUE(ret & SEFLG_SWIEPH) << "ephemeris files missing: " << err;
  }
};

struct Worst {
  const char* Name;
  double Value = 0;
  void Add(double v) { Value = std::max(Value, std::fabs(v)); }
};

void Report(std::initializer_list<const Worst*> list) {
  for (const Worst* w : list) std::printf("  max |%s| = %.3g\n", w->Name, w->Value);
}

TEST_F(SwissEphemeris, SunAndMoonTrueOfDate) {
  Worst sunLon{"Sun Lon\""}, sunLat{"Sun Lat\""}, sunRA{"Sun RA\""}, sunDecl{"Sun Decl\""},
      sunR{"Sun R AU"};
  Worst moonLon{"Moon Lon\""}, moonLat{"Moon Lat\""}, moonRA{"Moon RA\""}, moonDecl{"Moon Decl\""},
      moonDist{"Moon Dist AU"};
  for (int i = 0; i < Moments; ++i) {
    const double T = MomentT(i);
    SCOPED_TRACE(testing::Message() << "T = " << T);
    const double tEt = astro::ToEphemerisTime(T);
    double ecl[6], equ[6];
    const astro::TSunPosition sun = astro::SunPosition(T);
    Calc(tEt, SE_SUN, 0, ecl);
    Calc(tEt, SE_SUN, SEFLG_EQUATORIAL, equ);
    sunLon.Add(ArcsecGap(sun.Lon, ecl[0]));
    sunLat.Add((sun.Lat - ecl[1]) * 3600);
    sunR.Add(sun.Dist - ecl[2]);
    sunRA.Add(ArcsecGap(sun.RA, equ[0]));
    sunDecl.Add((sun.Decl - equ[1]) * 3600);

    const astro::TMoonPosition moon = astro::MoonPosition(T);
    Calc(tEt, SE_MOON, 0, ecl);
    Calc(tEt, SE_MOON, SEFLG_EQUATORIAL, equ);
    moonLon.Add(ArcsecGap(moon.Lon, ecl[0]));
    moonLat.Add((moon.Lat - ecl[1]) * 3600);
    moonDist.Add(moon.Dist - ecl[2]);
    moonRA.Add(ArcsecGap(moon.RA, equ[0]));
    moonDecl.Add((moon.Decl - equ[1]) * 3600);
  }
  Report({&sunLon, &sunLat, &sunRA, &sunDecl, &sunR, &moonLon, &moonLat, &moonRA, &moonDecl,
          &moonDist});
  // ACCURACY-sun-moon.md, 1800-2100: Sun 2.63" / 0.92", RA 2.83", Decl 0.87";
  // Moon 11.12" / 1.97", RA 11.80", Decl 4.52".
  EXPECT_LT(sunLon.Value, 3.5);
  EXPECT_LT(sunLat.Value, 1.2);
  EXPECT_LT(sunRA.Value, 3.6);
  EXPECT_LT(sunDecl.Value, 1.2);
  EXPECT_LT(sunR.Value, 4e-6);
  EXPECT_LT(moonLon.Value, 13.0);
  EXPECT_LT(moonLat.Value, 2.5);
  EXPECT_LT(moonRA.Value, 13.5);
  EXPECT_LT(moonDecl.Value, 5.5);
  EXPECT_LT(moonDist.Value, 3e-7);  // 45 km
}

// Largest heliocentric differences of each series over 1800-2100
// (ACCURACY-planets.md; Pluto over 1890-2100, its own span), with ~20 % room.
struct PlanetBound {
  int Index;
  int SweBody;
  const char* Name;
  double LonArcsec, LatArcsec, DistAU;
  double FromT;
};
constexpr PlanetBound Bounds[] = {
    {2, SE_MERCURY, "Mercury", 3.6, 2.2, 2.8e-6, -1.0},
    {3, SE_VENUS, "Venus", 2.2, 1.8, 2.4e-6, -1.0},
    {4, SE_MARS, "Mars", 2.7, 0.8, 1.2e-5, -1.0},
    {5, SE_JUPITER, "Jupiter", 5.5, 1.8, 8.8e-5, -1.0},
    {6, SE_SATURN, "Saturn", 7.0, 2.8, 1.6e-4, -1.0},
    {7, SE_URANUS, "Uranus", 8.8, 1.6, 2.7e-4, -1.0},
    {8, SE_NEPTUNE, "Neptune", 23.0, 1.5, 8.0e-4, -1.0},
    {9, SE_PLUTO, "Pluto", 15.0, 2.0, 6.6e-4, -0.1},
};

TEST_F(SwissEphemeris, PlanetsHeliocentricAndGeocentric) {
  for (const PlanetBound& b : Bounds) {
    SCOPED_TRACE(b.Name);
    Worst hLon{"helio lon\""}, hLat{"helio lat\""}, hDist{"helio r AU"}, geo{"geo excess\""};
    int used = 0;
    for (int i = 0; i < Moments; ++i) {
      const double T = MomentT(i);
      if (T < b.FromT) continue;
      ++used;
      SCOPED_TRACE(testing::Message() << "T = " << T);
      const double tEt = astro::ToEphemerisTime(T);
      const astro::TSunPosition sun = astro::SunPosition(T);
      const astro::TPosition p = astro::PlanetPosition(b.Index, T, sun.Memory);
      double helio[6], g[6];
      Calc(tEt, b.SweBody, SEFLG_HELCTR | SEFLG_NONUT, helio);
      Calc(tEt, b.SweBody, 0, g);
      hLon.Add(ArcsecGap(p.HelioLon, helio[0]));
      hLat.Add((p.HelioLat - helio[1]) * 3600);
      hDist.Add(p.HelioDist - helio[2]);
      // Seen from the Earth the planet's and the Sun's position errors (AU)
      // turn into an angle over the geocentric distance; 0.5" for the short
      // nutation series.
      const double errorAU = (b.LonArcsec + b.LatArcsec) / ArcsecPerRad * p.HelioDist + b.DistAU +
                             (3.5 + 1.2) / ArcsecPerRad * sun.Dist + 2e-5;
      const double bound = errorAU / p.Dist * ArcsecPerRad + 0.5;
      const double sep = Separation(p.Lon, p.Lat, g[0], g[1]);
      EXPECT_LT(sep, bound);
      geo.Add(sep / bound);
    }
    std::printf("%s over %d moments:\n", b.Name, used);
    Report({&hLon, &hLat, &hDist});
    std::printf("  largest geocentric gap / its bound = %.2f\n", geo.Value);
    EXPECT_LT(hLon.Value, b.LonArcsec);
    EXPECT_LT(hLat.Value, b.LatArcsec);
    EXPECT_LT(hDist.Value, b.DistAU);
  }
}

// The parallax shift (topocentric minus geocentric) against the library's,
// for sites from the equator to 60 degrees. The library's Earth is an
// ellipsoid and its sidereal time follows its own Delta T: about 20".
TEST_F(SwissEphemeris, TopocentricMoonShift) {
  Worst gap{"shift gap\""};
  for (int i = 0; i < Moments; i += 3) {
    const double T = MomentT(i);
    const double siteLon = std::fmod(i * 47.0, 360.0) - 180.0;
    const double siteLat = std::fmod(i * 13.0, 120.0) - 60.0;
    SCOPED_TRACE(testing::Message() << "T = " << T << " site " << siteLon << ", " << siteLat);
    const astro::TMoonPosition m = astro::MoonPosition(T);
    const astro::TEcliptic topo = astro::TopocentricMoon(m.Lon, m.Lat, m.Dist, T, siteLon, siteLat);

    const double jdUt = T * 36525.0 + 2415020.0;
    const double tEtSwe = (jdUt + swe_deltat(jdUt) - 2415020.0) / 36525.0;
    double g[6], t[6];
    swe_set_topo(siteLon, siteLat, 0.0);
    Calc(tEtSwe, SE_MOON, 0, g);
    Calc(tEtSwe, SE_MOON, SEFLG_TOPOCTR, t);
    const double oursLon = ArcsecGap(topo.Lon, m.Lon) * std::cos(m.Lat * Pi / 180);
    const double oursLat = (topo.Lat - m.Lat) * 3600;
    const double theirsLon = ArcsecGap(t[0], g[0]) * std::cos(g[1] * Pi / 180);
    const double theirsLat = (t[1] - g[1]) * 3600;
    const double d = std::hypot(oursLon - theirsLon, oursLat - theirsLat);
    EXPECT_LT(d, 30.0);
    gap.Add(d);
  }
  Report({&gap});
}

}  // namespace
