// Chart time, calendar, Delta T, sidereal time, obliquity, rotations and the
// ayanamsa table.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "astro/TimeScales.h"
#include "common/BirthData.h"

namespace {

// Converts degrees to radians in the obliquity and rotation checks below.
constexpr double Pi = std::numbers::pi;

// Inverts the chart-time scale: T counts centuries of 36525 days from JD 2415020, so T = 0 gives
// 2415020 and T = 1 gives 36525 + 2415020 = 2451545, the two epochs asserted at the start of the
// first calendar test.
double JulianDay(double T) { return T * 36525.0 + 2415020.0; }

// Julian Days of Meeus (Astronomical Algorithms, ch. 7, table and examples),
// in historical year numbering (-1 = 1 BC, so Meeus' year -1000 is -1001).
struct DateCase {
  int Year, Month, Day;
  double Hours;
  // Expected Julian Day; a fractional hour shifts it from the .0 or .5 of noon and midnight, e.g.
  // 837-04-10 at 7.2 h is midnight (.5) plus 7.2 / 24 = 0.3 day, giving 2026871.8.
  double JD;
};
constexpr DateCase MeeusDates[] = {
    {2000, 1, 1, 12.0, 2451545.0},  {1999, 1, 1, 0.0, 2451179.5},
    {1987, 1, 27, 0.0, 2446822.5},  {1987, 6, 19, 12.0, 2446966.0},
    {1988, 1, 27, 0.0, 2447187.5},  {1988, 6, 19, 12.0, 2447332.0},
    {1900, 1, 1, 0.0, 2415020.5},   {1600, 1, 1, 0.0, 2305447.5},
    {1600, 12, 31, 0.0, 2305812.5}, {837, 4, 10, 7.2, 2026871.8},
    {-124, 12, 31, 0.0, 1676496.5}, {-1001, 7, 12, 12.0, 1356001.0},
    {-1001, 2, 29, 0.0, 1355866.5}, {-1002, 8, 17, 21.6, 1355671.4},
    {-4713, 1, 1, 12.0, 0.0},       {1957, 10, 4, 19.44, 2436116.31},
    {333, 1, 27, 12.0, 1842713.0},
};

// The epochs are compared exactly; the table is compared in days through JulianDay with a
// tolerance of 1e-6 day, about 0.09 s.
TEST(Calendar, JulianDaysOfMeeusAndTheEpochs) {
  EXPECT_EQ(astro::DateToChartTime(1899, 12, 31, 12.0), 0.0);
  EXPECT_EQ(astro::DateToChartTime(2000, 1, 1, 12.0), 1.0);
  for (const DateCase& c : MeeusDates) {
    SCOPED_TRACE(testing::Message()
                 << c.Year << "-" << c.Month << "-" << c.Day << " " << c.Hours << "h");
    EXPECT_NEAR(JulianDay(astro::DateToChartTime(c.Year, c.Month, c.Day, c.Hours)), c.JD, 1e-6);
  }
}

TEST(Calendar, JulianAndGregorianMeetIn1582) {
  // The Julian calendar runs through 1582-10-04 and the next day is 1582-10-15 in the Gregorian
  // one, so the two noons are consecutive Julian Days.
  EXPECT_NEAR(JulianDay(astro::DateToChartTime(1582, 10, 4, 12.0)), 2299160.0, 1e-6);
  EXPECT_NEAR(JulianDay(astro::DateToChartTime(1582, 10, 15, 12.0)), 2299161.0, 1e-6);
  EXPECT_NEAR(JulianDay(astro::DateToChartTime(1582, 10, 15, 0.0)), 2299160.5, 1e-6);
  // Goes the other way: T is recovered from each Julian Day as (JD - 2415020) / 36525, and the
  // date must land on the right side of the switch.
  const astro::TCalendarDate before = astro::ChartTimeToDate((2299160.0 - 2415020.0) / 36525.0);
  const astro::TCalendarDate after = astro::ChartTimeToDate((2299161.0 - 2415020.0) / 36525.0);
  EXPECT_EQ(before.Year, 1582);
  EXPECT_EQ(before.Month, 10);
  EXPECT_EQ(before.Day, 4);
  EXPECT_EQ(after.Month, 10);
  EXPECT_EQ(after.Day, 15);
  EXPECT_NEAR(after.Hours, 12.0, 1e-6);
}

// On input year 0 and year -1 both mean 1 BC; on output 1 BC is written as 0, while -2 and -3 come
// back unchanged.
TEST(Calendar, YearZeroIsOneBCOnInputAndOutput) {
  EXPECT_EQ(astro::DateToChartTime(0, 6, 1, 6.0), astro::DateToChartTime(-1, 6, 1, 6.0));
  EXPECT_EQ(astro::ChartTimeToDate(astro::DateToChartTime(-1, 6, 1, 6.0)).Year, 0);
  EXPECT_EQ(astro::ChartTimeToDate(astro::DateToChartTime(-2, 6, 1, 6.0)).Year, -2);
  EXPECT_EQ(astro::ChartTimeToDate(astro::DateToChartTime(-3, 6, 1, 6.0)).Year, -3);
  EXPECT_EQ(astro::ChartTimeToDate(astro::DateToChartTime(1, 1, 1, 0.0)).Year, 1);
  // 1 BC and AD 1 are one (leap) year apart.
  EXPECT_NEAR(
      (astro::DateToChartTime(1, 1, 1, 0) - astro::DateToChartTime(0, 1, 1, 0)) / astro::OneDay,
      366.0, 1e-6);
}

TEST(Calendar, DatesRoundTripThroughChartTime) {
  struct Case {
    int Year, Month, Day;
    double Hours;
  };
  // Cases cover a leap day, 1700 around the end of February, both sides of the 1582 switch, AD 1,
  // negative years and a far-future date.
  constexpr Case cases[] = {{2024, 2, 29, 18.75}, {1700, 2, 28, 23.5}, {1700, 3, 1, 0.25},
                            {1582, 10, 4, 23.0},  {1582, 10, 15, 0.5}, {1, 1, 1, 3.0},
                            {-44, 3, 15, 11.0},   {-1500, 1, 1, 0.0},  {3500, 12, 31, 22.0},
                            {1980, 9, 1, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Year << "-" << c.Month << "-" << c.Day);
    const astro::TCalendarDate d =
        astro::ChartTimeToDate(astro::DateToChartTime(c.Year, c.Month, c.Day, c.Hours));
    EXPECT_EQ(d.Year, c.Year == -1 ? 0 : c.Year);
    EXPECT_EQ(d.Month, c.Month);
    EXPECT_EQ(d.Day, c.Day);
    EXPECT_NEAR(d.Hours, c.Hours, 1e-6);
  }
  const astro::TCalendarDate d =
      astro::ChartTimeToDate(astro::DateToChartTime(1969, 7, 20, 20.0 + 17.0 / 60));
  EXPECT_NEAR(d.Time, 20.17, 1e-9);  // sexagesimal 20 h 17 min
}

// A chart time of 1e10 centuries saturates Year at the largest int rather than overflowing, and a
// NaN chart time yields Day 0.
TEST(Calendar, ChartTimesFarOutsideTheCalendarDoNotOverflow) {
  const astro::TCalendarDate far = astro::ChartTimeToDate(1e10);
  EXPECT_EQ(far.Year, 2147483647);
  const astro::TCalendarDate nan = astro::ChartTimeToDate(std::nan(""));
  EXPECT_EQ(nan.Day, 0);
}

TEST(Calendar, LocalClockAndZone) {
  // 1950 January 1, 5:30 local time at zone +5:30 is 0h UT, T = 0.5.
  EXPECT_NEAR(astro::LocalToChartTime(1950, 1, 1, 5.30, 5.30), 0.5, 1e-12);
  // Eastern Standard Time (-5): 1999 December 31, 19:00 local is 2000 January 1, 0h UT.
  EXPECT_NEAR(astro::LocalToChartTime(1999, 12, 31, 19.0, -5.0),
              astro::DateToChartTime(2000, 1, 1, 0.0), 1e-12);
  // Zone and clock use h.mm: T = 0.5 is 1950-01-01 0h UT, and zone -3 h 30 min puts the local
  // clock at 20:30 on the previous day.
  const astro::TCalendarDate local = astro::ChartTimeToLocal(0.5, -3.30);
  EXPECT_EQ(local.Year, 1949);
  EXPECT_EQ(local.Month, 12);
  EXPECT_EQ(local.Day, 31);
  EXPECT_NEAR(local.Time, 20.30, 1e-9);
}

TEST(Calendar, BirthDataFormsRoundTrip) {
  common::TBirthData birth;
  birth.Year = 1962;
  birth.Month = 10;
  birth.Day = 27;
  // Time and Zone are in h.mm, so UT is 14:35 - 3:00 = 11:35, which is the decimal 11 + 35/60
  // checked next.
  birth.Time = 14.3500;  // 14 h 35 min
  birth.Zone = 3.0;
  birth.Latitude = 55.45;
  const double T = astro::ChartUT(birth);
  EXPECT_NEAR(T, astro::DateToChartTime(1962, 10, 27, 11.0 + 35.0 / 60), 1e-12);

  common::TBirthData moved = birth;
  // Rewrites date and time of the copy in its own zone: 27 Oct 14:35 plus 7 days is 3 Nov 14:35,
  // plus 12 hours is 4 Nov 02:35, hence Time 2.35; zone and latitude must stay untouched.
  astro::TToLocalDate(moved,
                      T + 7 * astro::OneDay + astro::OneDay / 2);  // a week and 12 hours later
  EXPECT_EQ(moved.Year, 1962);
  EXPECT_EQ(moved.Month, 11);
  EXPECT_EQ(moved.Day, 4);
  EXPECT_NEAR(moved.Time, 2.35, 1e-9);
  EXPECT_EQ(moved.Zone, 3.0);
  EXPECT_EQ(moved.Latitude, 55.45);
  EXPECT_NEAR(astro::ChartUT(moved) - T, 7.5 * astro::OneDay, 1e-12);
}

// Delta T in seconds from chart-time units.
double DeltaTSeconds(double T) { return astro::DeltaT(T) / astro::SecondInChartTime; }

TEST(DeltaT, FormulaTableAndTheJumpOf1981) {
  // Formula case: 60 x (0.41 + 1.2053 x 0 + 0.4992 x 0) - 29 = 24.6 - 29 = -4.4 s.
  EXPECT_NEAR(DeltaTSeconds(0.0), -4.4, 1e-9);   // 1900.0 is outside the open interval: formula
  EXPECT_NEAR(DeltaTSeconds(0.5), 29.0, 1e-9);   // the 1950 row
  EXPECT_NEAR(DeltaTSeconds(1.0), 97.87, 1e-9);  // 60 x 2.1145 - 29
  // Inside the table the fractional year interpolates: 1902.5, half of the first interval.
  EXPECT_NEAR(DeltaTSeconds(0.025), -4.22 + 0.5 * (3.036 + 4.22), 1e-5);
  // Linear interpolation between the 1975 row (46 s) and the 1977 row (49 s): 1976 is halfway, so
  // 46 + 1.5.
  EXPECT_NEAR(DeltaTSeconds(0.76), 46.0 + 1.0 * 3.0 / 2.0, 1e-5);  // 1976, between 1975 and 1977
  // Mid-1980 the nearest year becomes 1981 and the formula takes over.
  const double before = DeltaTSeconds(0.8049);
  const double after = DeltaTSeconds(0.8051);
  EXPECT_NEAR(before, 49.0 + (1980.49 - 1977.0) * 3.0 / 4.0, 1e-5);
  EXPECT_NEAR(after, 60.0 * (0.41 + 1.2053 * 0.8051 + 0.4992 * 0.8051 * 0.8051) - 29.0, 1e-9);
  EXPECT_GT(after - before, 21.0);
  // Ephemeris time is UT chart time plus Delta T, here the 29 s of the 1950 row converted to
  // chart-time units.
  EXPECT_EQ(astro::ToEphemerisTime(0.5), 0.5 + 29.0 * astro::SecondInChartTime);
}

TEST(SiderealTime, ConstantsAndReduction) {
  // SiderealTime takes an east longitude in degrees and returns hours in [0, 24): 15 degrees adds
  // 1 h, 90 adds 6 h and wraps 24.646 to 0.646, and -180 subtracts 12 h.
  EXPECT_NEAR(astro::SiderealTime(0, 0), 18.6460659, 1e-12);
  EXPECT_NEAR(astro::SiderealTime(15, 0), 19.6460659, 1e-12);
  EXPECT_NEAR(astro::SiderealTime(90, 0), 0.6460659, 1e-12);
  EXPECT_NEAR(astro::SiderealTime(-180, 0), 6.6460659, 1e-12);
  // 0.276919389 x 24 = 6.6460653 h, 12 h less than the SiderealTime at T = 0, which is noon; the
  // loop below compares the two only at 0h UT, where they are asserted to agree.
  EXPECT_NEAR(astro::SiderealRevolutions(0), 0.276919389, 1e-15);
  // At 0h UT both give the Greenwich sidereal time; a slip in one of the
  // rates shows up as a drift over the centuries.
  for (const int year : {1600, 1800, 1900, 1950, 2000, 2100, 2200}) {
    SCOPED_TRACE(year);
    const double T = astro::DateToChartTime(year, 3, 21, 0.0);
    const double gmst = std::fmod(astro::SiderealRevolutions(T) * 24.0, 24.0);
    // remainder folds the difference into [-12, 12] so a wrap through 24 h is not counted as an
    // error; 2e-5 h is 0.072 s.
    EXPECT_NEAR(std::remainder(astro::SiderealTime(0, T) - gmst, 24.0), 0.0, 2e-5);
  }
  // One solar day later the sidereal clock is 3 min 56.6 s ahead.
  const double T = astro::DateToChartTime(1990, 5, 5, 7.0);
  // The hour difference is folded the same way, then turned into seconds by the factor 3600.
  EXPECT_NEAR(std::remainder(
                  astro::SiderealTime(30, T + astro::OneDay) - astro::SiderealTime(30, T), 24.0) *
                  3600,
              236.555, 0.01);
}

TEST(Obliquity, ValuesAtTheEpochs) {
  EXPECT_NEAR(astro::MeanObliquity2000(0), 23.43929111, 1e-12);
  // Meeus (ch. 21): 23 26' 21.448" at J2000 for the IAU polynomial; this one agrees to 0.01".
  EXPECT_NEAR(astro::MeanObliquity2000(0), 23.0 + 26.0 / 60 + 21.448 / 3600, 0.01 / 3600);
  // 1900 and a century later: the mean part drops 46.8" and the nutation term
  // 9.21" cos(node) rides on it.
  const double node = (259.1833 - 1934.142 * 1.0 + 0.002078) * Pi / 180;
  // The expected value is the 1900 mean obliquity stepped one century, plus the nutation term
  // scaled from arcseconds to degrees by 1/3600 and multiplied by cos(node).
  EXPECT_NEAR(
      astro::TrueObliquity(1.0),
      23.452294 - 0.0130125 - 0.00000164 + 0.000000503 + (9.21 + 0.00091) / 3600 * std::cos(node),
      1e-12);
  // T = 1.0 is the J2000 epoch on the 1900-based scale, so the true obliquity there stays within
  // 10 arcseconds of the mean value at J2000.
  EXPECT_LT(std::fabs(astro::TrueObliquity(1.0) - astro::MeanObliquity2000(0)), 10.0 / 3600);
}

TEST(Rotations, EclipticPoleAndEquinoxes) {
  const double eps = astro::MeanObliquity2000(0.3) * Pi / 180;
  // The ecliptic pole rotated about the x axis by the obliquity must land at (0, -sin eps, cos
  // eps).
  const astro::TVector3 pole = astro::RotateEclipticToEquator({0, 0, 1}, 0.3);
  EXPECT_NEAR(pole.x, 0, 1e-15);
  EXPECT_NEAR(pole.y, -std::sin(eps), 1e-15);
  EXPECT_NEAR(pole.z, std::cos(eps), 1e-15);

  const double T = 0.75;
  const double trueEps = astro::TrueObliquity(T);
  struct Case {
    double Lon, Lat, RA, Decl;
  };
  // Equinox points stay on the equator, the solstice points reach declination plus or minus the
  // true obliquity, and the ecliptic pole sits at RA 270 and declination 90 - eps.
  const Case cases[] = {{0, 0, 0, 0},
                        {90, 0, 90, trueEps},
                        {180, 0, 180, 0},
                        {270, 0, 270, -trueEps},
                        {0, 90, 270, 90 - trueEps}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lon " << c.Lon << " lat " << c.Lat);
    const astro::TEquatorial q = astro::EclipticToEquatorial(c.Lon, c.Lat, T);
    EXPECT_NEAR(std::remainder(q.RA - c.RA, 360.0), 0, 1e-9);
    EXPECT_NEAR(q.Decl, c.Decl, 1e-9);
  }
  // Round trips over the sphere; results in [0, 360).
  for (double lon = -30; lon < 400; lon += 37) {
    for (double lat = -80; lat <= 80; lat += 40) {
      const astro::TEquatorial q = astro::EclipticToEquatorial(lon, lat, T);
      EXPECT_GE(q.RA, 0);
      EXPECT_LT(q.RA, 360);
      const astro::TEcliptic e = astro::EquatorialToEcliptic(q.RA, q.Decl, T);
      EXPECT_GE(e.Lon, 0);
      EXPECT_LT(e.Lon, 360);
      EXPECT_NEAR(std::remainder(e.Lon - lon, 360.0), 0, 1e-9);
      EXPECT_NEAR(e.Lat, lat, 1e-9);
    }
  }
}

TEST(Rotations, NutationIsASmallNearRotation) {
  for (double t = -4; t <= 2; t += 0.37) {
    const astro::TNutation n = astro::NutationAngles(t);
    // 206264.8 converts radians to arcseconds; nutation stays below 19.5 arcseconds in longitude
    // and 10.5 in obliquity.
    EXPECT_LT(std::fabs(n.DeltaPsi) * 206264.8, 19.5);
    EXPECT_LT(std::fabs(n.DeltaEps) * 206264.8, 10.5);
    const astro::TVector3 v = astro::NutateEquatorial({0.3, -0.8, 0.52}, t);
    const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // NutateEquatorial must keep the vector length to 1e-8, as a pure rotation would.
    EXPECT_NEAR(len, std::sqrt(0.3 * 0.3 + 0.8 * 0.8 + 0.52 * 0.52), 1e-8);
  }
}

// The anchor values of column 0 (and of column 1 at 1900 and 1950).
TEST(Ayanamsa, TableAnchorsAndShape) {
  const astro::TAyanamsaRow* rows = astro::AyanamsaTable;
  // Row 0 and row 200 are the first and last rows, about 50 centuries apart, matching 200 steps of
  // about 0.25.
  EXPECT_EQ(rows[0].T, -33.9896372);
  EXPECT_EQ(rows[200].T, 15.9996851);
  struct Anchor {
    int Row;
    double Value;
  };
  constexpr Anchor anchors[] = {{0, -23.7827},  {100, 10.8026}, {136, 23.3438}, {138, 24.0420},
                                {140, 24.7404}, {144, 26.1377}, {200, 45.762}};
  for (const Anchor& a : anchors) {
    SCOPED_TRACE(a.Row);
    EXPECT_NEAR(rows[a.Row].Value[0], a.Value, 1e-4);
    EXPECT_NEAR(astro::Ayanamsa(rows[a.Row].T), a.Value, 1e-4);
  }
  EXPECT_NEAR(rows[136].Value[1], 22.4605, 1e-4);
  EXPECT_NEAR(rows[138].Value[1], 23.1587, 1e-4);
  // T = 0.5 (1950) reproduces the value of row 138, and 1900-01-01 that of row 136.
  EXPECT_NEAR(astro::Ayanamsa(0.5), 24.042, 1e-4);
  EXPECT_NEAR(astro::Ayanamsa(astro::DateToChartTime(1900, 1, 1, 0)), 23.3438, 1e-4);

  // Rows ascend about 25 years apart; column 0 grows smoothly at the rate of
  // precession, and every other column keeps its offset.
  for (int i = 1; i < astro::AyanamsaRowCount; ++i) {
    SCOPED_TRACE(i);
    const double dT = rows[i].T - rows[i - 1].T;
    // Steps of 0.25 century with tolerance 0.011, about a year either way.
    EXPECT_NEAR(dT, 0.25, 0.011);
    const double rate = (rows[i].Value[0] - rows[i - 1].Value[0]) / dT;
    // Column 0 must rise between 1.37 and 1.42 degrees per century.
    EXPECT_GT(rate, 1.37);
    EXPECT_LT(rate, 1.42);
    // Each column c from 1 to 17 must differ from column 0 by the same offset in every row, to
    // 2e-5 degree.
    for (int c = 1; c < 18; ++c) {
      EXPECT_NEAR(rows[i].Value[c] - rows[i].Value[0], rows[0].Value[c] - rows[0].Value[0], 2e-5);
    }
  }
}

TEST(Ayanamsa, InterpolatesAndHoldsTheEnds) {
  const astro::TAyanamsaRow* rows = astro::AyanamsaTable;
  // Halfway between two rows the result is the mean of their values, as linear interpolation
  // gives.
  const double mid = (rows[50].T + rows[51].T) / 2;
  EXPECT_NEAR(astro::Ayanamsa(mid), (double(rows[50].Value[0]) + rows[51].Value[0]) / 2, 1e-9);
  // Times before the first row, after the last row, and NaN are clamped to an end row rather than
  // extrapolated.
  EXPECT_EQ(astro::Ayanamsa(-40.0), double(rows[0].Value[0]));
  EXPECT_EQ(astro::Ayanamsa(-1e10), double(rows[0].Value[0]));
  EXPECT_EQ(astro::Ayanamsa(16.5), double(rows[200].Value[0]));
  EXPECT_EQ(astro::Ayanamsa(1e10), double(rows[200].Value[0]));
  EXPECT_EQ(astro::Ayanamsa(std::nan("")), double(rows[0].Value[0]));
  // At every 17th row time, the table value is returned exactly.
  for (int i = 0; i < astro::AyanamsaRowCount; i += 17)
    EXPECT_EQ(astro::Ayanamsa(rows[i].T), double(rows[i].Value[0]));
}

}  // namespace
