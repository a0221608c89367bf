// The chart computation: what is computed for which selection, the derived
// points, the modes, motion, the sidereal and node-relative longitudes, and
// computing on several threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "astro/AstroChart.h"
#include "astro/Houses.h"
#include "astro/Planets.h"
#include "astro/TimeScales.h"
#include "common/Angles.h"
#include "common/Random.h"
#include "common/Sexagesimal.h"

namespace {

using astro::NotComputed;
using astro::TAstroChart;
using common::AngleDiff;
using common::ArcDistance;

// 1962 March 7, 21:05 in Moscow (zone +3, 55 45' N, 37 37' E).
TAstroChart Moscow1962() {
  // The birth fields use hours.minutes and degrees.minutes, so 21.05 means 21:05 and 55.45 means
  // 55 degrees 45 minutes.
  TAstroChart c;
  c.Birth.Year = 1962;
  c.Birth.Month = 3;
  c.Birth.Day = 7;
  c.Birth.Time = 21.05;
  c.Birth.Zone = 3;
  c.Birth.Latitude = 55.45;
  c.Birth.Longitude = 37.37;
  return c;
}

// Selects the default object set as natal, with an empty other set.
void SelectDefault(TAstroChart& c) { astro::SelectObjects(c, astro::DefaultObjectSet(), {}); }

// Marks exactly the given codes with 1 and clears every other selection.
void SelectOnly(TAstroChart& c, std::initializer_list<int> codes) {
  c.Selected.fill(0);
  for (int k : codes) c.Selected[k] = 1;
}

// True only for a longitude reduced into [0, 360).
bool InCircle(double x) { return x >= 0.0 && x < 360.0; }

TEST(ChartObjects, NamesAndTheDefaultSet) {
  EXPECT_EQ(astro::ObjectName(0), "Sun");
  EXPECT_EQ(astro::ObjectName(19), "2-H");
  EXPECT_EQ(astro::ObjectName(20), "3- H");
  EXPECT_EQ(astro::ObjectName(35), "Prs Fortune");
  EXPECT_EQ(astro::ObjectName(39), "Vx");
  // ObjectName gives an empty string outside 0 to 39.
  EXPECT_EQ(astro::ObjectName(40), "");
  EXPECT_EQ(astro::ObjectName(-1), "");
  for (auto n : astro::ObjectNames) EXPECT_LE(n.size(), astro::ObjectNameCapacity);
  EXPECT_EQ(astro::BodyNames[9], "Pluto");
  const astro::ElementSet def = astro::DefaultObjectSet();
  // The default set holds 35 objects; 10 to 14 are among those left out.
  EXPECT_EQ(def.count(), 35u);
  for (int k = 10; k <= 14; ++k) EXPECT_FALSE(def.test(k)) << k;
}

TEST(SelectObjects, NatalOneOtherNineOutsideTheDefaultSetNothing) {
  astro::ElementSet natal, other;
  natal.set(0).set(12).set(18).set(45);
  other.set(0).set(1).set(13).set(39);
  TAstroChart c;
  c.Selected.fill(5);
  // Every entry is rewritten, including those filled with 5. Natal objects get 1 and other objects
  // get 9, but only within the default set, so 12, 13 and 45 get 0. Object 0 is in both sets and
  // gets 1.
  astro::SelectObjects(c, natal, other);
  for (int k = 0; k < astro::ObjectCount; ++k) {
    const int expected = k == 0 || k == 18 ? 1 : k == 1 || k == 39 ? 9 : 0;
    EXPECT_EQ(c.Selected[k], expected) << k;
  }
}

TEST(ComputeChart, NothingSelectedStillGivesSunMoonNodesAndLilith) {
  TAstroChart c = Moscow1962();
  c.Selected.fill(0);
  // Even with nothing selected, the Sun, Moon, North Node and Black Moon are computed. With the
  // sidereal argument NotComputed, SidLon equals Lon.
  astro::ComputeChart(c, astro::ModeFromBirth, NotComputed);
  for (int k : {astro::ObjSun, astro::ObjMoon, astro::ObjNorthNode, astro::ObjBlackMoon}) {
    EXPECT_TRUE(InCircle(c.Lon[k])) << k;
    EXPECT_NE(c.NodeLon[k], NotComputed) << k;
    EXPECT_EQ(c.SidLon[k], c.Lon[k]) << k;
  }
  EXPECT_NEAR(c.Lon[astro::ObjSouthNode] - c.Lon[astro::ObjNorthNode], 180.0, 1e-12);
  EXPECT_NEAR(c.Lon[astro::ObjWhiteMoon] - c.Lon[astro::ObjBlackMoon], 180.0, 1e-12);
  for (int k = 0; k < 2; ++k) {
    EXPECT_NE(c.Lat[k], NotComputed);
    EXPECT_NE(c.RA[k], NotComputed);
    EXPECT_NE(c.Decl[k], NotComputed);
    EXPECT_NE(c.Dist[k], NotComputed);
  }
  // Everything else stays NotComputed, as do all speeds and "next" values, which only
  // ComputeChartWithMotion fills.
  for (int k = 2; k < 30; ++k) EXPECT_EQ(c.Lon[k], NotComputed) << k;
  for (int k = 34; k < 40; ++k) EXPECT_EQ(c.Lon[k], NotComputed) << k;
  for (int k = 0; k < 10; ++k) EXPECT_EQ(c.Speed[k], NotComputed) << k;
  for (int k = 2; k < 10; ++k) EXPECT_EQ(c.Lat[k], NotComputed) << k;
  EXPECT_EQ(c.TopoMoonLon, NotComputed);
  EXPECT_EQ(c.TopoMoonLat, NotComputed);
  for (double x : c.LonNext) EXPECT_EQ(x, NotComputed);
  EXPECT_TRUE(std::all_of(c.Selected.begin(), c.Selected.end(), [](auto s) { return s == 0; }));
}

TEST(ComputeChart, TheDefaultSetWithEveryInvariant) {
  common::TRandom rng(1962);
  // Sixty random charts from the fixed seed 1962, so every run sees the same charts; days up to 28
  // keep every date valid.
  for (int i = 0; i < 60; ++i) {
    TAstroChart c;
    c.Birth.Year = 1900 + static_cast<int>(rng.Below(150));
    c.Birth.Month = 1 + static_cast<int>(rng.Below(12));
    c.Birth.Day = 1 + static_cast<int>(rng.Below(28));
    c.Birth.Time = common::DecToSex(24 * rng.Uniform());
    c.Birth.Zone = static_cast<double>(rng.Below(25)) - 12;
    c.Birth.Latitude = common::DecToSex(-65 + 130 * rng.Uniform());
    c.Birth.Longitude = common::DecToSex(-180 + 360 * rng.Uniform());
    SelectDefault(c);
    const auto selected = c.Selected;
    astro::ComputeChart(c, astro::ModeFromBirth, NotComputed);
    SCOPED_TRACE(::testing::Message() << "chart " << i << " T " << c.T);
    // Computing leaves Selected as it was and derives T from the birth fields.
    EXPECT_EQ(c.Selected, selected);
    EXPECT_EQ(c.T, astro::ChartUT(c.Birth));
    for (int k = 0; k < astro::ObjectCount; ++k) {
      if (!astro::InDefaultSet(k)) {
        EXPECT_EQ(c.Lon[k], NotComputed) << k;
        continue;
      }
      EXPECT_TRUE(InCircle(c.Lon[k])) << k << " " << c.Lon[k];
      EXPECT_TRUE(InCircle(c.NodeLon[k])) << k;
      EXPECT_EQ(c.SidLon[k], c.Lon[k]) << k;
    }
    EXPECT_EQ(c.NodeLon[astro::ObjNorthNode], 0.0);
    EXPECT_NEAR(c.NodeLon[astro::ObjSouthNode], 180.0, 1e-9);
    // The twelve cusp objects hold 30 * (k - 1) in HelioLon, from 0 for cusp 1 to 330 for cusp 12.
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(c.HelioLon[astro::CuspObject(k)], 30.0 * (k - 1));
    EXPECT_NEAR(ArcDistance(c.Lon[astro::ObjIC] - c.Lon[astro::ObjMC]), 180.0, 1e-9);
    EXPECT_NEAR(ArcDistance(c.Lon[astro::ObjDSC] - c.Lon[astro::ObjAsc]), 180.0, 1e-9);
    // The Earth's heliocentric longitude is opposite the Sun.
    EXPECT_NEAR(ArcDistance(c.HelioLon[0] - c.Lon[0]), 180.0, 0.01);
    // A tolerance of 0 requires the Sun's geocentric distance to equal the Earth's heliocentric
    // distance exactly.
    EXPECT_NEAR(c.Dist[0], c.HelioDist[0], 0);
    EXPECT_LT(ArcDistance(c.TopoMoonLon - c.Lon[1]), 1.1);  // parallax at most ~1 degree
    EXPECT_GE(astro::HousePosition(c, c.Lon[0]), 1);
  }
}

TEST(ComputeChart, ArabicPartsAndPictureFollowTheirFormulas) {
  TAstroChart c = Moscow1962();
  SelectDefault(c);
  astro::ComputeChart(c, astro::ModeFromBirth, NotComputed);
  const double asc = c.Lon[astro::ObjAsc], sun = c.Lon[0], moon = c.Lon[1];
  const double mars = c.Lon[4], saturn = c.Lon[6];
  const bool day = astro::IsDayChart(c);
  // 21:05 in March: the Sun is below the horizon.
  EXPECT_FALSE(day);
  // At night the Part of Fortune is Asc - Moon + Sun and the Saturn part is Asc - Mars + Saturn;
  // the noon chart below checks the reversed day formulas. The Picture is Sun + Moon - Mercury.
  EXPECT_NEAR(ArcDistance(c.Lon[astro::ObjPrsFortune] - (asc - moon + sun)), 0, 1e-9);
  EXPECT_NEAR(ArcDistance(c.Lon[astro::ObjPrsSaturn] - (asc - mars + saturn)), 0, 1e-9);
  EXPECT_NEAR(ArcDistance(c.Lon[astro::ObjPicture] - (sun + moon - c.Lon[2])), 0, 1e-9);
  EXPECT_NEAR(
      ArcDistance(c.Lon[astro::ObjEp] - astro::EastPoint(c.T, common::SexToDec(c.Birth.Longitude))),
      0, 1e-9);

  // The same moment at noon is a day chart and the formulas turn round.
  TAstroChart noon = Moscow1962();
  noon.Birth.Time = 12.0;
  SelectDefault(noon);
  astro::ComputeChart(noon, astro::ModeFromBirth, NotComputed);
  ASSERT_TRUE(astro::IsDayChart(noon));
  EXPECT_NEAR(
      ArcDistance(noon.Lon[astro::ObjPrsFortune] - (noon.Lon[18] + noon.Lon[1] - noon.Lon[0])), 0,
      1e-9);
  EXPECT_NEAR(
      ArcDistance(noon.Lon[astro::ObjPrsSaturn] - (noon.Lon[18] + noon.Lon[4] - noon.Lon[6])), 0,
      1e-9);
}

TEST(ComputeChart, DependenciesAreSelectedForTheCallOnly) {
  struct Row {
    int object;
    std::vector<int> needs;
  } rows[] = {
      {astro::ObjPrsFortune, {astro::ObjAsc, astro::ObjMoon}},
      {astro::ObjPrsSaturn, {astro::ObjMars, astro::ObjSaturn, astro::ObjAsc}},
      {astro::ObjPicture, {astro::ObjSun, astro::ObjMoon, astro::ObjMercury}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.object);
    TAstroChart c = Moscow1962();
    SelectOnly(c, {r.object});
    // Selection value 9 shows that the caller's selections come back exactly. The dependencies are
    // selected only during the call and read 0 afterwards, while their longitudes stay computed.
    c.Selected[r.object] = 9;
    astro::ComputeChart(c, astro::ModeFromBirth, NotComputed);
    EXPECT_TRUE(InCircle(c.Lon[r.object]));
    for (int k = 0; k < astro::ObjectCount; ++k)
      EXPECT_EQ(c.Selected[k], k == r.object ? 9 : 0) << k;
    for (int k : r.needs) EXPECT_TRUE(InCircle(c.Lon[k])) << k;  // computed and kept
    // Nothing beyond the formula: Jupiter stays out.
    EXPECT_EQ(c.Lon[astro::ObjJupiter], NotComputed);
  }
  // The houses came with Prs Fortune, and no planet beyond its formula.
  TAstroChart c = Moscow1962();
  SelectOnly(c, {astro::ObjPrsFortune});
  astro::ComputeChart(c, astro::ModeFromBirth, NotComputed);
  // The MC shows that the houses came along with the Part of Fortune; Mercury, needed only by the
  // Picture, was not computed.
  EXPECT_TRUE(InCircle(c.Lon[astro::ObjMC]));
  EXPECT_EQ(c.Lon[astro::ObjMercury], NotComputed);
}

TEST(ComputeChart, SouthNodeAndWhiteMoonAreReducedOnlyWhenSelected) {
  // Find a moment whose North Node and Black Moon both lie beyond 180.
  TAstroChart c = Moscow1962();
  c.Selected.fill(0);
  bool found = false;
  // The loop scans 1950 to 1969 on the same date and stops at the first year where both points
  // exceed 180, leaving c at that moment.
  for (int year = 1950; year < 1970 && !found; ++year) {
    c.Birth.Year = year;
    astro::ComputeChart(c, astro::ModeFromBirth, NotComputed);
    found = c.Lon[astro::ObjNorthNode] > 180 && c.Lon[astro::ObjBlackMoon] > 180;
  }
  ASSERT_TRUE(found);
  // Unselected, the South Node and White Moon are left at their partner plus 180 without
  // reduction, so here they are at least 360. Once selected, they are reduced into [0, 360). The
  // node-relative value is 180 in both cases.
  EXPECT_GE(c.Lon[astro::ObjSouthNode], 360.0);
  EXPECT_GE(c.Lon[astro::ObjWhiteMoon], 360.0);
  EXPECT_NEAR(c.NodeLon[astro::ObjSouthNode], 180.0, 1e-9);
  SelectOnly(c, {astro::ObjSouthNode, astro::ObjWhiteMoon});
  astro::ComputeChart(c, astro::ModeFromBirth, NotComputed);
  EXPECT_TRUE(InCircle(c.Lon[astro::ObjSouthNode]));
  EXPECT_TRUE(InCircle(c.Lon[astro::ObjWhiteMoon]));
  EXPECT_NEAR(c.NodeLon[astro::ObjSouthNode], 180.0, 1e-9);
}

TEST(ComputeChart, NodeLongitudesCountFromTheNorthNode) {
  TAstroChart c = Moscow1962();
  SelectDefault(c);
  astro::ComputeChart(c, astro::ModeFromBirth, NotComputed);
  EXPECT_EQ(c.NodeLon[astro::ObjNorthNode], 0.0);
  EXPECT_NEAR(c.NodeLon[astro::ObjSouthNode], 180.0, 1e-9);
  for (int k = 0; k < astro::ObjectCount; ++k) {
    if (c.Lon[k] == NotComputed) {
      EXPECT_EQ(c.NodeLon[k], NotComputed) << k;
      continue;
    }
    // NodeLon is Lon minus the North Node; comparing through ArcDistance ignores the wrap.
    EXPECT_NEAR(ArcDistance(c.NodeLon[k] - (c.Lon[k] - c.Lon[astro::ObjNorthNode])), 0, 1e-9) << k;
  }
}

TEST(ComputeChart, SiderealReferenceSubtractsTheAyanamsaWithoutReduction) {
  TAstroChart c = Moscow1962();
  c.Birth.Day = 25;  // the Sun at about 4 degrees Aries, less than the ayanamsa
  SelectDefault(c);
  // A non-NotComputed last argument turns on sidereal longitudes. SidLon is Lon minus the ayanamsa
  // with no reduction, so the Sun at about 4 degrees gives a negative value.
  astro::ComputeChart(c, astro::ModeFromBirth, 1.0);
  const double ayanamsa = astro::Ayanamsa(c.T);
  EXPECT_GT(ayanamsa, 23);
  EXPECT_LT(c.SidLon[0], 0.0);
  for (int k = 0; k < astro::ObjectCount; ++k) {
    if (c.Lon[k] == NotComputed)
      EXPECT_EQ(c.SidLon[k], NotComputed) << k;
    else
      EXPECT_DOUBLE_EQ(c.SidLon[k], c.Lon[k] - ayanamsa) << k;
  }
}

TEST(ComputeChart, ModesDecideBetweenBirthFieldsAndChartTime) {
  // Mode 0: T from the birth fields.
  TAstroChart c = Moscow1962();
  c.Selected.fill(0);
  // ModeFromBirth overwrites this T of 123 from the birth fields.
  c.T = 123;
  astro::ComputeChart(c, astro::ModeFromBirth, NotComputed);
  EXPECT_DOUBLE_EQ(c.T, astro::LocalToChartTime(1962, 3, 7, 21.05, 3));

  // Mode 1: the birth date and time are rewritten from T in the chart's zone.
  TAstroChart m = Moscow1962();
  m.Selected.fill(0);
  // In ModeFromTime, 22:30 UT on 31 December at zone +3 becomes 01:30 on 1 January, stored as
  // 1.30. T and the zone are kept.
  m.T = astro::DateToChartTime(1999, 12, 31, 22.5);  // 01:30 on 1 January 2000 at +3
  astro::ComputeChart(m, astro::ModeFromTime, NotComputed);
  EXPECT_EQ(m.Birth.Year, 2000);
  EXPECT_EQ(m.Birth.Month, 1);
  EXPECT_EQ(m.Birth.Day, 1);
  EXPECT_NEAR(m.Birth.Time, 1.30, 1e-9);
  EXPECT_EQ(m.Birth.Zone, 3);
  EXPECT_EQ(m.T, astro::DateToChartTime(1999, 12, 31, 22.5));

  // Any other mode: computed at the stored T, fields untouched.
  TAstroChart o = Moscow1962();
  o.Selected.fill(0);
  o.T = m.T;
  // Mode 7 is neither named mode, so the stored T is used; with the same T as m, the Sun's
  // longitude matches.
  astro::ComputeChart(o, 7, NotComputed);
  EXPECT_EQ(o.Birth.Year, 1962);
  EXPECT_EQ(o.T, m.T);
  EXPECT_EQ(o.Lon[0], m.Lon[0]);
}

TEST(ComputeChartWithMotion, SpeedsFromAFortySecondStep) {
  // 2023 April 21, 08:35 UT: Mercury turns retrograde; a week later it is
  // clearly retrograde.
  struct Row {
    int y, m, d;
    double hours;
  } moments[] = {{2023, 4, 21, 8.35}, {2023, 4, 28, 12.0}};
  TAstroChart c;
  c.Birth.Zone = 0;
  c.Birth.Latitude = 51.3;
  c.Birth.Longitude = 0;
  std::array<double, 2> mercury{};
  for (int i = 0; i < 2; ++i) {
    c.Birth.Year = moments[i].y;
    c.Birth.Month = moments[i].m;
    c.Birth.Day = moments[i].d;
    c.Birth.Time = moments[i].hours;
    // Only the Sun, Moon, Mercury and Saturn are selected, so only their speeds are computed.
    SelectOnly(c, {0, 1, 2, 5});
    astro::ComputeChartWithMotion(c, astro::ModeFromBirth, 1, NotComputed);
    mercury[i] = c.Speed[2];
    EXPECT_NEAR(c.Speed[0], 0.97, 0.03);  // the Sun in April
    EXPECT_GT(c.Speed[1], 11.5);
    EXPECT_LT(c.Speed[1], 15.5);
    EXPECT_GT(std::fabs(c.Speed[5]), 0.0);
    for (int k : {3, 4, 6, 7, 8, 9}) EXPECT_EQ(c.Speed[k], NotComputed) << k;
    for (int k : {0, 1, 2, 5}) {
      // The factor 2160 is 86400 / 40, so the forty-second change in longitude scaled by it gives
      // Speed in degrees per day.
      EXPECT_NEAR(AngleDiff(c.LonNext[k], c.Lon[k]) * 2160.0, c.Speed[k], 1e-9) << k;
      EXPECT_NE(c.DeclNext[k], NotComputed);
      // Node-relative motion: the body's motion less the node's.
      const double nodeMotion =
          AngleDiff(c.LonNext[astro::ObjNorthNode], c.Lon[astro::ObjNorthNode]);
      EXPECT_NEAR(AngleDiff(c.NodeLonNext[k], c.NodeLon[k]),
                  AngleDiff(c.LonNext[k], c.Lon[k]) - nodeMotion, 1e-9);
    }
    EXPECT_EQ(c.T, astro::ChartUT(c.Birth));
  }
  // Near its station Mercury moves under 0.05 degree a day; a week later its speed is below -0.3.
  EXPECT_LT(std::fabs(mercury[0]), 0.05);  // stationary
  EXPECT_LT(mercury[1], -0.3);             // retrograde
}

TEST(ComputeChartWithMotion, ModeOneKeepsTheMomentAndItsFields) {
  TAstroChart c = Moscow1962();
  SelectDefault(c);
  c.T = astro::DateToChartTime(1980, 5, 17, 6.25);
  astro::ComputeChartWithMotion(c, astro::ModeFromTime, 1, NotComputed);
  EXPECT_EQ(c.T, astro::DateToChartTime(1980, 5, 17, 6.25));
  EXPECT_EQ(c.Birth.Day, 17);
  // In ModeFromTime with motion, T is kept and the fields are rewritten in zone +3: 06:15 UT
  // becomes 09:15, stored as 9.15.
  EXPECT_NEAR(c.Birth.Time, 9.15, 1e-9);  // 06:15 UT at +3
  TAstroChart still = c;
  astro::ComputeChart(still, astro::ModeFromTime, NotComputed);
  // Recomputing without motion gives identical longitudes, so the later moment used for motion is
  // not left in the chart.
  EXPECT_EQ(still.Lon, c.Lon);  // the later moment left nothing behind
  // Without motion the "next" values are cleared again.
  for (double x : still.LonNext) EXPECT_EQ(x, NotComputed);
  for (double x : still.Speed) EXPECT_EQ(x, NotComputed);
}

TEST(ComputeChart, ResultsDoNotDependOnThePreviousContents) {
  TAstroChart fresh = Moscow1962();
  SelectOnly(fresh, {0, 3, 18});
  astro::ComputeChart(fresh, astro::ModeFromBirth, NotComputed);

  TAstroChart reused = Moscow1962();
  SelectDefault(reused);
  astro::ComputeChartWithMotion(reused, astro::ModeFromBirth, 1, 1.0);
  SelectOnly(reused, {0, 3, 18});
  // The reused chart was last computed with motion, sidereal longitudes and the default set.
  // Matching the fresh chart requires each call to rewrite every array, and no computation may
  // still be marked busy afterwards.
  astro::ComputeChart(reused, astro::ModeFromBirth, NotComputed);
  EXPECT_EQ(fresh.Lon, reused.Lon);
  EXPECT_EQ(fresh.SidLon, reused.SidLon);
  EXPECT_EQ(fresh.NodeLon, reused.NodeLon);
  EXPECT_EQ(fresh.HelioLon, reused.HelioLon);
  EXPECT_EQ(fresh.Speed, reused.Speed);
  EXPECT_EQ(fresh.Lat, reused.Lat);
  EXPECT_FALSE(astro::ChartBusy());
}

TEST(ComputeChart, BirthDataThatIsNoMomentOrPlaceComputesNothing) {
  struct Row {
    const char* what;
    double time, latitude;
    int year;
  } rows[] = {
      {"time NaN", std::nan(""), 55.45, 1962},
      {"latitude NaN", 21.05, std::nan(""), 1962},
      {"latitude infinite", 21.05, INFINITY, 1962},
      {"year two billion", 21.05, 55.45, 2000000000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TAstroChart c = Moscow1962();
    c.Birth.Time = r.time;
    c.Birth.Latitude = r.latitude;
    c.Birth.Year = r.year;
    SelectDefault(c);
    const auto selected = c.Selected;
    // A NaN time, a NaN or infinite latitude, or a year of two billion leaves every output
    // NotComputed and the selection unchanged.
    astro::ComputeChartWithMotion(c, astro::ModeFromBirth, 1, NotComputed);
    for (int k = 0; k < astro::ObjectCount; ++k) {
      EXPECT_EQ(c.Lon[k], NotComputed) << k;
      EXPECT_EQ(c.NodeLon[k], NotComputed) << k;
    }
    for (double x : c.Speed) EXPECT_EQ(x, NotComputed);
    EXPECT_EQ(c.TopoMoonLon, NotComputed);
    EXPECT_EQ(c.Selected, selected);
  }
  // Mode 1 with an impossible chart time leaves the birth fields alone.
  TAstroChart m = Moscow1962();
  m.T = std::nan("");
  // With a NaN T, ModeFromTime computes nothing and does not rewrite the birth fields.
  astro::ComputeChart(m, astro::ModeFromTime, NotComputed);
  EXPECT_EQ(m.Birth.Year, 1962);
  EXPECT_EQ(m.Lon[0], NotComputed);
}

// Everything a computation writes, compared bit for bit.
bool SameBits(const TAstroChart& a, const TAstroChart& b) {
  auto same = [](const auto& x, const auto& y) {
    // memcmp compares raw bytes, so NaN matches NaN of the same bits while -0.0 and 0.0 differ;
    // sizeof x covers the whole array.
    return std::memcmp(x.data(), y.data(), sizeof x) == 0;
  };
  return a.T == b.T && same(a.Lon, b.Lon) && same(a.LonNext, b.LonNext) &&
         same(a.HelioLon, b.HelioLon) && same(a.SidLon, b.SidLon) &&
         same(a.SidLonNext, b.SidLonNext) && same(a.NodeLon, b.NodeLon) &&
         same(a.NodeLonNext, b.NodeLonNext) && same(a.Lat, b.Lat) && same(a.RA, b.RA) &&
         same(a.Decl, b.Decl) && same(a.DeclNext, b.DeclNext) && same(a.Dist, b.Dist) &&
         same(a.HelioLat, b.HelioLat) && same(a.HelioDist, b.HelioDist) && same(a.Speed, b.Speed) &&
         std::memcmp(&a.TopoMoonLon, &b.TopoMoonLon, sizeof(double)) == 0 &&
         std::memcmp(&a.TopoMoonLat, &b.TopoMoonLat, sizeof(double)) == 0 &&
         a.Selected == b.Selected;
}

std::vector<TAstroChart> ThousandCharts() {
  common::TRandom rng(42);
  std::vector<TAstroChart> charts(1000);
  for (TAstroChart& c : charts) {
    // Years run from 1850 to 2079 from the fixed seed 42.
    c.Birth.Year =
        1850 + static_cast<int>(rng.Below(230));  // some before 1897: Pluto from the library
    c.Birth.Month = 1 + static_cast<int>(rng.Below(12));
    c.Birth.Day = 1 + static_cast<int>(rng.Below(28));
    c.Birth.Time = common::DecToSex(24 * rng.Uniform());
    c.Birth.Zone = static_cast<double>(rng.Below(25)) - 12;
    c.Birth.Latitude = common::DecToSex(-70 + 140 * rng.Uniform());
    c.Birth.Longitude = common::DecToSex(-180 + 360 * rng.Uniform());
    SelectDefault(c);
    // Lunation and eclipses are the slow objects; keep a few.
    if (rng.Below(10) != 0) c.Selected[15] = c.Selected[16] = c.Selected[17] = 0;
  }
  return charts;
}

TEST(ComputeChart, TwoThreadsGiveTheSameBitsAsOne) {
  const std::vector<TAstroChart> input = ThousandCharts();
  auto compute = [](TAstroChart& c) {
    astro::ComputeChartWithMotion(c, astro::ModeFromBirth, 1, NotComputed);
  };

  std::vector<TAstroChart> serial = input;
  for (TAstroChart& c : serial) compute(c);

  std::vector<TAstroChart> parallel = input;
  // Interleaved, so that both threads work at the same time on nearby charts.
  auto worker = [&parallel, &compute](std::size_t first) {
    // The thread started with 0 takes the even indices and the other takes the odd ones, so each
    // chart is written by one thread only.
    for (std::size_t i = first; i < parallel.size(); i += 2) compute(parallel[i]);
  };
  std::thread a(worker, 0), b(worker, 1);
  a.join();
  b.join();

  int differing = 0;
  // A single chart whose bits differ from the serial result fails the test.
  for (std::size_t i = 0; i < input.size(); ++i) differing += !SameBits(serial[i], parallel[i]);
  EXPECT_EQ(differing, 0);
}

}  // namespace
