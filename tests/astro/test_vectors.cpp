// Every reference vector of reference/astro (made by the Python reference
// implementation from the same tables) reproduced to 1e-9 degree, 1e-12 AU
// and 1e-9 Earth radii.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "astro/MoonSeries.h"
#include "astro/Planets.h"
#include "astro/SunSeries.h"
#include "astro/TimeScales.h"
#include "test_vectors_csv.h"

namespace {

using astro_test::AngleGap;
using astro_test::CsvRow;
using astro_test::ReadReferenceCsv;

// Tolerances per unit: degrees for angles, AU for distances, Earth radii for the Moon's series
// distance.
constexpr double DegTol = 1e-9;
constexpr double AuTol = 1e-12;
constexpr double EarthRadiiTol = 1e-9;

// Compares angles through AngleGap so values on opposite sides of 0/360 count as equal; the column
// name is streamed on failure.
#define EXPECT_ANGLE(actual, row, column) \
  EXPECT_NEAR(AngleGap((actual), (row).Num(column)), 0.0, DegTol) << column

TEST(ReferenceVectors, SunAndMoonFromCalendarToChartPositions) {
  const auto rows = ReadReferenceCsv("vectors-sun-moon.csv");
  // Exact row counts make a truncated or swapped reference file fail at once.
  ASSERT_EQ(rows.size(), 24u);
  for (const CsvRow& row : rows) {
    SCOPED_TRACE(row.Text("label") + " (line " + std::to_string(row.Line) + ")");
    const double T = astro::DateToChartTime(static_cast<int>(row.Num("year")),
                                            static_cast<int>(row.Num("month")),
                                            static_cast<int>(row.Num("day")), row.Num("hours_ut"));
    EXPECT_NEAR(T, row.Num("T"), 1e-15);
    EXPECT_NEAR(astro::DeltaT(T) / astro::SecondInChartTime, row.Num("deltaT_s"), 1e-9);
    EXPECT_NEAR(astro::ToEphemerisTime(T), row.Num("T_ET"), 1e-15);

    // The series take their own t column; the steps test below treats t + 1 as the 1900-based
    // time, so t counts centuries from J2000.
    const double t = row.Num("t");
    const astro::TSpherical sun = astro::Sun200(t);
    EXPECT_ANGLE(sun.Lon, row, "sun_L");
    EXPECT_NEAR(sun.Lat, row.Num("sun_B"), DegTol);
    EXPECT_NEAR(sun.Dist, row.Num("sun_R"), AuTol);
    const astro::TSpherical moon = astro::MoonSeries(t);
    EXPECT_ANGLE(moon.Lon, row, "moon_lambda");
    EXPECT_NEAR(moon.Lat, row.Num("moon_beta"), DegTol);
    EXPECT_NEAR(moon.Dist, row.Num("moon_dist_er"), EarthRadiiTol);

    const astro::TSunPosition s = astro::SunPosition(T);
    EXPECT_ANGLE(s.Lon, row, "sun_Lon");
    EXPECT_NEAR(s.Lat, row.Num("sun_Lat"), DegTol);
    EXPECT_ANGLE(s.RA, row, "sun_RA");
    EXPECT_NEAR(s.Decl, row.Num("sun_Decl"), DegTol);
    EXPECT_ANGLE(s.HelioLon, row, "sun_HelioLon");
    EXPECT_NEAR(s.HelioLat, row.Num("sun_HelioLat"), DegTol);
    EXPECT_NEAR(s.HelioDist, row.Num("sun_HelioDist"), AuTol);
    // The Sun's geocentric distance must equal its heliocentric one, and Memory must keep the raw
    // series L and R and the final longitude.
    EXPECT_EQ(s.Dist, s.HelioDist);
    EXPECT_EQ(s.Memory.L, sun.Lon);
    EXPECT_EQ(s.Memory.R, sun.Dist);
    EXPECT_EQ(s.Memory.Lon, s.Lon);

    const astro::TMoonPosition m = astro::MoonPosition(T);
    EXPECT_ANGLE(m.Lon, row, "moon_Lon");
    EXPECT_NEAR(m.Lat, row.Num("moon_Lat"), DegTol);
    EXPECT_NEAR(m.Dist, row.Num("moon_Dist_au"), AuTol);
    EXPECT_ANGLE(m.RA, row, "moon_RA");
    EXPECT_NEAR(m.Decl, row.Num("moon_Decl"), DegTol);
    EXPECT_ANGLE(m.NorthNode, row, "moon_NorthNode");
    EXPECT_ANGLE(m.BlackMoon, row, "moon_BlackMoon");
    // The Moon has no heliocentric position; the field holds 1e10 instead.
    EXPECT_EQ(m.HelioLon, 1e10);  // no heliocentric Moon
  }
}

// The intermediate values, so that a mismatch above can be pinned to a step.
TEST(ReferenceVectors, SunAndMoonIntermediateSteps) {
  const auto rows = ReadReferenceCsv("vectors-sun-moon-steps.csv");
  ASSERT_EQ(rows.size(), 5u);
  for (const CsvRow& row : rows) {
    SCOPED_TRACE(row.Text("label"));
    const double t = row.Num("t");
    const double tEt = t + 1.0;
    EXPECT_NEAR(astro::MeanObliquity2000(t), row.Num("mean_obliquity_2000_deg"), 1e-12);
    EXPECT_NEAR(astro::TrueObliquity(tEt), row.Num("true_obliquity_TET_deg"), 1e-12);
    const astro::TNutation nut = astro::NutationAngles(t);
    EXPECT_NEAR(nut.DeltaPsi * 206264.8062, row.Num("nut_dpsi_arcsec"), 1e-9);
    EXPECT_NEAR(nut.DeltaEps * 206264.8062, row.Num("nut_deps_arcsec"), 1e-9);
    EXPECT_NEAR(nut.Eps, row.Num("nut_eps_rad"), 1e-15);

    astro::detail::TSun200Details sd;
    // The detail overloads fill a struct with the intermediate terms of the same computation.
    const astro::TSpherical sun = astro::detail::Sun200(t, &sd);
    EXPECT_NEAR(sd.DLPlanets, row.Num("sun_DL_planets"), 1e-8);
    EXPECT_NEAR(sd.DRPlanets, row.Num("sun_DR_planets"), 1e-7);
    EXPECT_NEAR(sd.DBPlanets, row.Num("sun_DB_planets"), 1e-8);
    EXPECT_NEAR(sd.DL, row.Num("sun_DL"), 1e-8);
    EXPECT_NEAR(sd.DR, row.Num("sun_DR"), 1e-7);
    EXPECT_NEAR(sd.DB, row.Num("sun_DB"), 1e-8);

    astro::detail::TMoonDetails md;
    const astro::TSpherical moon = astro::detail::MoonSeries(t, &md);
    const std::pair<double, const char*> moonSteps[] = {{md.DL0, "moon_DL0"},
                                                        {md.DL, "moon_DL"},
                                                        {md.DLS, "moon_DLS"},
                                                        {md.DF, "moon_DF"},
                                                        {md.DD, "moon_DD"},
                                                        {md.L0, "moon_L0"},
                                                        {md.l, "moon_l"},
                                                        {md.lp, "moon_lp"},
                                                        {md.F, "moon_F"},
                                                        {md.D, "moon_D"},
                                                        {md.DLAMSolar, "moon_DLAM_solar"},
                                                        {md.DLAM, "moon_DLAM"},
                                                        {md.DS, "moon_DS"},
                                                        {md.GAM1C, "moon_GAM1C"},
                                                        {md.SINPI, "moon_SINPI"},
                                                        {md.N, "moon_N"}};
    for (const auto& [value, column] : moonSteps)
      EXPECT_NEAR(value, row.Num(column), 1e-8) << column;
    // DGAM is checked separately at the tighter tolerance of 1e-15.
    EXPECT_NEAR(md.DGAM, row.Num("moon_DGAM"), 1e-15);

    // Both bodies through the rectangular steps of the tail.
    struct Body {
      const char* Prefix;
      astro::TVector3 Ecliptic;
    };
    const astro::TGeocentricVectors sv =
        astro::GeocentricVector(0, sun.Lon, sun.Lat, sun.Dist, 0, 0, 0);
    // The Moon's series distance is in Earth radii, scaled to AU before the
    // spherical-to-rectangular conversion.
    const double moonAu = moon.Dist * astro::EarthRadiusAU;
    const astro::TVector3 moonEcl{moonAu * std::cos(moon.Lat * std::numbers::pi / 180) *
                                      std::cos(moon.Lon * std::numbers::pi / 180),
                                  moonAu * std::cos(moon.Lat * std::numbers::pi / 180) *
                                      std::sin(moon.Lon * std::numbers::pi / 180),
                                  moonAu * std::sin(moon.Lat * std::numbers::pi / 180)};
    for (const Body& body : {Body{"sun", sv.Geo}, Body{"moon", moonEcl}}) {
      const std::string p = body.Prefix;
      const astro::TVector3 equ = astro::RotateEclipticToEquator(body.Ecliptic, t);
      const astro::TVector3 nutated = astro::NutateEquatorial(equ, t);
      // Each body goes ecliptic, then equatorial, then nutated; column names join prefix, step and
      // axis, e.g. moon_nut_z.
      const std::pair<astro::TVector3, std::string> steps[] = {
          {body.Ecliptic, p + "_ecl_"}, {equ, p + "_equ_"}, {nutated, p + "_nut_"}};
      for (const auto& [v, name] : steps) {
        EXPECT_NEAR(v.x, row.Num(name + "x"), AuTol) << name;
        EXPECT_NEAR(v.y, row.Num(name + "y"), AuTol) << name;
        EXPECT_NEAR(v.z, row.Num(name + "z"), AuTol) << name;
      }
    }
  }
}

TEST(ReferenceVectors, PlanetSeriesAndMeeusElements) {
  const auto rows = ReadReferenceCsv("vectors-planets.csv");
  ASSERT_EQ(rows.size(), 156u);
  // Maps each theory name in the file to the planet number PlanetSeries expects.
  const std::pair<const char*, int> theories[] = {{"mer200", 1}, {"ven200", 2}, {"mar200", 4},
                                                  {"jup200", 5}, {"sat200", 6}, {"ura200", 7},
                                                  {"nep200", 8}, {"plu200", 9}};
  int series = 0, elements = 0;
  for (const CsvRow& row : rows) {
    const std::string theory = row.Text("theory");
    SCOPED_TRACE(theory + " line " + std::to_string(row.Line));
    if (row.Text("kind") == "series") {
      int planet = -1;
      for (const auto& [name, number] : theories) {
        if (theory == name) planet = number;
      }
      ASSERT_GT(planet, 0);
      const astro::TSpherical p = astro::PlanetSeries(planet, row.Num("t_j2000"));
      EXPECT_ANGLE(p.Lon, row, "l_deg");
      EXPECT_NEAR(p.Lat, row.Num("b_deg"), DegTol);
      EXPECT_NEAR(p.Dist, row.Num("r_au"), AuTol);
      ++series;
    } else {
      ASSERT_EQ(row.Text("kind"), "elements");
      const int planet = theory == "uranus-meeus" ? 6 : 7;
      // Element rows use the 1900-based T, series rows the J2000-based t.
      const double T = row.Num("T_1900");
      const astro::TSpherical h = astro::ElementsHeliocentric(planet, T);
      EXPECT_ANGLE(h.Lon, row, "l_deg");
      EXPECT_NEAR(h.Lat, row.Num("b_deg"), DegTol);
      EXPECT_NEAR(h.Dist, row.Num("r_au"), AuTol);
      const double geo =
          astro::ElementsLongitude(planet, T, row.Num("sun_lon_deg"), row.Num("sun_r_au"));
      EXPECT_ANGLE(geo, row, "geo_lon_deg");
      ++elements;
    }
  }
  // 8 theories with 18 rows each, plus 12 element rows, make the 156 rows asserted at the top.
  EXPECT_EQ(series, 8 * 18);
  EXPECT_EQ(elements, 12);
}

}  // namespace
