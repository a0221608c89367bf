#pragma once
// Chart time, calendar, Delta T, sidereal time, obliquity, nutation, the
// coordinate rotations shared by the planetary theories, and the ayanamsa.
//
// Chart time T: Julian centuries of 36525 days from JD 2415020.0
// (1899 December 31, 12h), T = (JD - 2415020) / 36525, in Universal Time.
// Ephemeris time T_ET = T + DeltaT(T) in the same unit; the series of
// Montenbruck & Pfleger take t = T_ET - 1 (centuries from J2000.0).
//
// Every routine here is a pure function of its arguments: no state, no
// allocation, safe on any number of threads. Angles are degrees unless a
// comment says otherwise; geographic longitude is east positive, latitude
// north positive; zones are hours east of Greenwich (EST is -5).

#include <cstdint>

namespace common {
struct TBirthData;
}

namespace astro {

// One day in chart-time units (1/36525, stored with this value).
inline constexpr double OneDay = 2.737850787e-05;
// One second of time in chart-time units, as Delta T is scaled.
inline constexpr double SecondInChartTime = 3.16880878125e-10;

// A calendar date with its time of day. Years: positive AD; negative BC in
// historical numbering (-1 is 1 BC). See DateToChartTime / ChartTimeToDate
// for the year 0.
struct TCalendarDate {
  std::int32_t Year = 0;
  std::int32_t Month = 1;  // 1..12
  std::int32_t Day = 1;    // 1..31
  double Hours = 0;        // decimal hours of the day, [0, 24)
  double Time = 0;         // the same as sexagesimal hours (12.3045 = 12 h 30 min 45 s)
};

// Chart time of a calendar date and decimal hours (Meeus, Astronomical
// Formulae for Calculators, ch. 3). Dates after 1582 October 15.0 are
// Gregorian, earlier ones Julian (October 4 and October 15, 1582 are
// consecutive days). Year -1 is 1 BC; the year 0 is accepted too and also
// means 1 BC. Month, Day and Hours are not range-checked (Day 32 is the next
// month's first day, within the formula's own arithmetic).
double DateToChartTime(std::int32_t Year, std::int32_t Month, std::int32_t Day, double Hours);

// Calendar date of a chart time (Meeus, ch. 7), Julian before JD 2299161,
// Gregorian after. Year numbering on output: 1 BC comes back as 0, 2 BC as
// -2, 3 BC as -3 and so on. Time is DecToSex(Hours).
TCalendarDate ChartTimeToDate(double T);

// DateToChartTime of the local date and sexagesimal clock Time, minus the
// sexagesimal Zone (hours east of Greenwich).
double LocalToChartTime(std::int32_t Year, std::int32_t Month, std::int32_t Day, double Time,
                        double Zone);

// The local calendar date and clock time of T in the sexagesimal Zone.
TCalendarDate ChartTimeToLocal(double T, double Zone);

// Chart time (UT) of the birth: LocalToChartTime of the birth data's Year,
// Month, Day, Time and Zone.
double ChartUT(const common::TBirthData& birth);

// Sets the birth data's Year, Month, Day and Time to the local date and clock
// time of T in the birth data's own Zone; the other fields stay.
void TToLocalDate(common::TBirthData& birth, double T);

// Delta T = ET - UT at the Universal chart time T, in chart-time units.
// For 1900 < Y < 1981 (Y = nearest whole year of 100 T + 1900) a linear
// interpolation in a table of observed values (single precision, in
// seconds), otherwise 60 (0.41 + 1.2053 T + 0.4992 T^2) - 29 seconds. The
// value jumps from about 52 s to about 74 s in mid-1980, as the formula
// takes over from the table.
double DeltaT(double T);

// T + DeltaT(T): the ephemeris chart time the theories run on.
double ToEphemerisTime(double T);

// Local sidereal time in hours [0, 24) at the east geographic longitude
// (degrees) and Universal chart time T. The RAMC is 15 times this.
double SiderealTime(double longitude, double T);

// Greenwich sidereal time at 0h UT of the date, in revolutions (not reduced).
double SiderealRevolutions(double T);

// Obliquity of the ecliptic of date including nutation, degrees, for
// whatever time the caller passes (Universal or ephemeris chart time).
double TrueObliquity(double T);

// Mean obliquity of the ecliptic, degrees; t in Julian centuries from
// J2000.0 (Montenbruck & Pfleger).
double MeanObliquity2000(double t);

// A rectangular vector (any unit).
struct TVector3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

// Ecliptic rectangular coordinates of date to equatorial ones, turning about
// the x axis by MeanObliquity2000(t).
TVector3 RotateEclipticToEquator(const TVector3& v, double t);

// The angles of the short nutation series used by NutateEquatorial, radians:
// nutation in longitude and in obliquity, and the obliquity they apply to.
struct TNutation {
  double DeltaPsi = 0;
  double DeltaEps = 0;
  double Eps = 0;
};
TNutation NutationAngles(double t);

// Equatorial rectangular coordinates of the mean equator of date corrected
// to the true equator (first-order rotation by the five-term nutation of
// Montenbruck & Pfleger); t in centuries from J2000.0.
TVector3 NutateEquatorial(const TVector3& v, double t);

struct TEcliptic {
  double Lon = 0;  // [0, 360)
  double Lat = 0;  // [-90, 90]
};
struct TEquatorial {
  double RA = 0;    // [0, 360)
  double Decl = 0;  // [-90, 90]
};

// Right ascension and declination (degrees) to ecliptic longitude and
// latitude with TrueObliquity(T).
TEcliptic EquatorialToEcliptic(double ra, double decl, double T);

// Ecliptic longitude and latitude (degrees) to right ascension and
// declination with TrueObliquity(T).
TEquatorial EclipticToEquatorial(double lon, double lat, double T);

// The sidereal zodiac's offset from the tropical one at chart time T,
// degrees: linear interpolation in column 0 of AyanamsaTable (one row per
// 25 years from about -1499 to 3500); before the first row the first
// value, after the last the last.
double Ayanamsa(double T);

// The ayanamsa table: 201 rows, each a chart time and 18 variants (single
// precision, degrees). Only column 0 is read; the others are carried.
struct TAyanamsaRow {
  double T;
  float Value[18];
};
inline constexpr int AyanamsaRowCount = 201;
extern const TAyanamsaRow AyanamsaTable[AyanamsaRowCount];

}  // namespace astro
