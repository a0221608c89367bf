// Sky events: one object's place, rising and setting, planetary hours and
// the ruler of the day.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>

#include "astro/Houses.h"
#include "astro/Planets.h"
#include "astro/SkyEvents.h"
#include "astro/TimeScales.h"
#include "common/Angles.h"
#include "common/Random.h"
#include "common/Sexagesimal.h"

namespace {

using astro::NotComputed;
using astro::OneDay;

double At(int y, int m, int d, double hours) { return astro::DateToChartTime(y, m, d, hours); }

TEST(SingleObjectPosition, BodiesPointsAndWhatHasNoLatitude) {
  const double T = At(1988, 8, 8, 8.8);
  const astro::TObjectPosition sun = astro::SingleObjectPosition(astro::ObjSun, 50.0, 30.5, T);
  const astro::TSunPosition ref = astro::SunPosition(T);
  EXPECT_EQ(sun.Lon, ref.Lon);
  EXPECT_EQ(sun.Lat, ref.Lat);
  const astro::TObjectPosition mars = astro::SingleObjectPosition(astro::ObjMars, 50.0, 30.5, T);
  EXPECT_EQ(mars.Lon, astro::PlanetPosition(astro::ObjMars, T).Lon);

  // The site goes through the sexagesimal birth fields (whole seconds of arc).
  const astro::TObjectPosition asc = astro::SingleObjectPosition(astro::ObjAsc, 50.0, 30.5, T);
  common::TBirthData b;
  b.Latitude = 50.0;
  b.Longitude = 30.3;
  const astro::HouseCusps cusps = astro::ComputeHouses(b, T, 30.5, 50.0);
  EXPECT_NEAR(asc.Lon, common::ModReal(360.0, cusps[0]), 1e-9);
  EXPECT_EQ(asc.Lat, NotComputed);

  for (int bad : {-1, 40, static_cast<int>(astro::ObjChiron)}) {
    const astro::TObjectPosition p = astro::SingleObjectPosition(bad, 50.0, 30.5, T);
    EXPECT_EQ(p.Lon, NotComputed) << bad;
    EXPECT_EQ(p.Lat, NotComputed) << bad;
  }
}

// The reference: the library's rise and set of the disc centre on the
// mathematical horizon, geocentric, ecliptic latitude ignored.
double SweEvent(double jdStart, double lon, double lat, int which) {
  double geopos[3] = {lon, lat, 0};
  double t = 0;
  char err[256] = {};
  if (swe_rise_trans(jdStart, SE_SUN, nullptr, SEFLG_SWIEPH, which | SE_BIT_HINDU_RISING, geopos, 0,
                     0, &t, err) != 0)
    return NotComputed;
  return t;
}

TEST(RiseSet, TheSunAgainstTheLibraryWithinTwoMinutes) {
  // Two passes on the Sun's place, with the hour angle turned into time at
  // the solar rate: measured worst on this sample 1.15 minutes of time, the
  // bound is 2 (a wrong hour-angle sign or day would be hours off).
  swe_set_ephe_path(const_cast<char*>("/usr/share/libswe/ephe/"));
  common::TRandom rng(2024);
  double worstMinutes = 0;
  for (int i = 0; i < 120; ++i) {
    const double T = -0.5 + 2.0 * rng.Uniform();  // 1850 .. 2050
    const double lon = -180 + 360 * rng.Uniform();
    const double lat = -58 + 116 * rng.Uniform();
    const astro::TRiseSet rs = astro::RiseSet(astro::ObjSun, lon, lat, T);
    SCOPED_TRACE(::testing::Message() << "T " << T << " lon " << lon << " lat " << lat);
    ASSERT_TRUE(rs.Defined);
    EXPECT_LE(rs.Rise, T + 1e-12);  // the rise that opened the day of T or the day before
    EXPECT_GT(rs.Rise, T - 2 * OneDay);
    EXPECT_GT(rs.Set, rs.Rise);
    EXPECT_LT(rs.Set, rs.Rise + OneDay);
    const double jdRise = 36525 * rs.Rise + 2415020, jdSet = 36525 * rs.Set + 2415020;
    const double refRise = SweEvent(jdRise - 0.5, lon, lat, SE_CALC_RISE);
    const double refSet = SweEvent(jdSet - 0.5, lon, lat, SE_CALC_SET);
    const double dRise = std::fabs(refRise - jdRise) * 1440,
                 dSet = std::fabs(refSet - jdSet) * 1440;
    worstMinutes = std::max({worstMinutes, dRise, dSet});
    EXPECT_LT(dRise, 2.0);
    EXPECT_LT(dSet, 2.0);
  }
  RecordProperty("worst_minutes", std::to_string(worstMinutes));
}

TEST(RiseSet, NoRiseOrSetIsReportedNotComputed) {
  struct Row {
    double T, lat;
  } rows[] = {
      {At(2000, 6, 21, 12), 80.0},   // midnight sun
      {At(2000, 12, 21, 12), 80.0},  // polar night
      {At(2000, 6, 21, 12), -75.0}, {At(2000, 6, 21, 12), 90.0}, {At(2000, 6, 21, 12), -90.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lat);
    const astro::TRiseSet rs = astro::RiseSet(astro::ObjSun, 20.0, r.lat, r.T);
    EXPECT_FALSE(rs.Defined);
    EXPECT_EQ(rs.Rise, NotComputed);
    EXPECT_EQ(rs.Set, NotComputed);
    const astro::TPlanetaryHours h = astro::PlanetaryHours(20.0, r.lat, r.T);
    EXPECT_FALSE(h.Defined);
    EXPECT_EQ(h.Current, 0);
    EXPECT_EQ(h.Hours[0].Start, NotComputed);
    EXPECT_EQ(astro::DayOfWeekRuler(20.0, r.lat, r.T), 0);
  }
  EXPECT_FALSE(astro::RiseSet(astro::ObjSun, 0, 0, std::nan("")).Defined);
  // 70 degrees north at an equinox: a normal day.
  EXPECT_TRUE(astro::RiseSet(astro::ObjSun, 20.0, 70.0, At(2000, 3, 20, 12)).Defined);
}

TEST(PlanetaryHours, TwelveDayAndTwelveNightHoursInChaldeanOrder) {
  // Wednesday 2024 January 3, noon at Greenwich: the day of Mercury.
  const double T = At(2024, 1, 3, 12);
  const astro::TPlanetaryHours h = astro::PlanetaryHours(0.0, 51.48, T);
  ASSERT_TRUE(h.Defined);
  EXPECT_EQ(h.Hours[0].Ruler, astro::ObjMercury);
  const int chaldean[7] = {astro::ObjSaturn, astro::ObjJupiter, astro::ObjMars, astro::ObjSun,
                           astro::ObjVenus,  astro::ObjMercury, astro::ObjMoon};
  for (int i = 1; i < 24; ++i) {
    EXPECT_GT(h.Hours[i].Start, h.Hours[i - 1].Start) << i;
    int prev = 0;
    while (chaldean[prev] != h.Hours[i - 1].Ruler) ++prev;
    EXPECT_EQ(h.Hours[i].Ruler, chaldean[(prev + 1) % 7]) << i;
  }
  // Winter in London: day hours are short, night hours long.
  EXPECT_LT(h.Hours[1].Start - h.Hours[0].Start, h.Hours[13].Start - h.Hours[12].Start);
  EXPECT_GE(h.Current, 1);
  EXPECT_LE(h.Current, 12);
  EXPECT_LE(h.Hours[h.Current - 1].Start, T);
  EXPECT_GT(h.Current < 24 ? h.Hours[h.Current].Start : 1e9, T);
  // The centre of the Sun on the mathematical horizon: 08:12 GMT (the
  // almanac's 08:06 counts the upper limb and refraction).
  EXPECT_NEAR((h.Hours[0].Start - At(2024, 1, 3, 0)) / OneDay * 24, 8.2, 0.05);
}

TEST(PlanetaryHours, BeforeSunriseTheNightOfThePreviousDayHolds) {
  const double T = At(2024, 1, 3, 2.0);  // 02:00 on Wednesday, before sunrise
  const astro::TPlanetaryHours h = astro::PlanetaryHours(0.0, 51.48, T);
  ASSERT_TRUE(h.Defined);
  EXPECT_GE(h.Current, 13);
  EXPECT_LE(h.Current, 24);
  EXPECT_LT(h.Hours[0].Start, At(2024, 1, 2, 12));  // Tuesday's sunrise
  EXPECT_EQ(h.Hours[0].Ruler, astro::ObjMars);      // Tuesday: Mars
  EXPECT_EQ(astro::DayOfWeekRuler(0.0, 51.48, T), 2);
}

TEST(DayOfWeekRuler, WeekdaysEastWestAndLongAgo) {
  struct Row {
    const char* what;
    double T, lon, lat;
    int weekday;
  } rows[] = {
      {"Wednesday noon, Greenwich", At(2024, 1, 3, 12), 0.0, 51.48, 3},
      {"Wednesday noon, New York", At(2024, 1, 3, 17), -74.0, 40.7, 3},
      {"Wednesday noon, Tokyo", At(2024, 1, 3, 3), 139.7, 35.7, 3},
      {"Wednesday noon, Honolulu", At(2024, 1, 3, 22), -157.9, 21.3, 3},
      {"Sunday noon, Auckland", At(2024, 1, 6, 23), 174.8, -36.8, 7},
      {"Monday 1900-01-01, Paris", At(1900, 1, 1, 12), 2.35, 48.85, 1},
      {"Saturday 1066-10-14 (Julian), Hastings", At(1066, 10, 14, 12), 0.5, 50.9, 6},
      {"Friday 1960-01-01, Rio", At(1960, 1, 1, 15), -43.2, -22.9, 5},
      {"Thursday 1582-10-04 (last Julian day), Rome", At(1582, 10, 4, 11), 12.5, 41.9, 4},
      {"Saturday 1582-10-16 (second Gregorian day), Rome", At(1582, 10, 16, 11), 12.5, 41.9, 6},
  };
  for (const Row& r : rows)
    EXPECT_EQ(astro::DayOfWeekRuler(r.lon, r.lat, r.T), r.weekday) << r.what;
}

}  // namespace
