/*
 * Works out when a chart object rises and sets, the planetary hours and the ruler of the day.
 * SingleObjectPosition runs ComputeChart with only one object selected. RiseSet turns that
 * object's ecliptic longitude into right ascension and declination, then solves the hour angle
 * against sidereal time, in two passes. PlanetaryHours calls RiseSet for the Sun at T and again
 * later to get the next sunrise. It splits day and night into twelve parts each and assigns rulers
 * in Chaldean order, starting from the weekday ruler. DayOfWeekRuler maps the first hour's ruler
 * to 1..7.
 */
#include "astro/SkyEvents.h"

#include <cmath>
#include <numbers>

#include "astro/TimeScales.h"
#include "common/Angles.h"
#include "common/Sexagesimal.h"

namespace astro {

namespace {

// Unlike detail::Deg and detail::Rad, here Rad converts degrees to radians and Deg converts
// radians to degrees.
constexpr double Rad = std::numbers::pi / 180.0;
constexpr double Deg = 180.0 / std::numbers::pi;

// The Chaldean order of the weekday rulers from the weekday of 1960 January 3
// (a Sunday), and the order in which planets rule successive hours.
constexpr int DayRulers[7] = {ObjSun,     ObjMoon,  ObjMars,  ObjMercury,
                              ObjJupiter, ObjVenus, ObjSaturn};
// After 24 hours the ruler moves three places (24 mod 7), e.g. from Sun to Moon, giving the next
// day's ruler in DayRulers.
constexpr int HourRulers[7] = {ObjSun,    ObjVenus,   ObjMercury, ObjMoon,
                               ObjSaturn, ObjJupiter, ObjMars};

// Remainder in [0, n) even for negative a, e.g. PositiveMod(-1, 7) = 6, so dates before 1960 index
// correctly.
int PositiveMod(long long a, int n) { return static_cast<int>(((a % n) + n) % n); }

}  // namespace

// An out-of-range id or a non-finite T returns the default result; Lat is filled only for ids
// below BodyCount.
TObjectPosition SingleObjectPosition(int id, double siteLat, double siteLon, double T) {
  TObjectPosition r;
  if (id < 0 || id >= ObjectCount || !std::isfinite(T)) return r;
  TAstroChart chart;
  chart.Selected.fill(0);
  chart.Selected[id] = 1;
  chart.T = T;
  chart.Birth.Longitude = common::DecToSex(siteLon);
  chart.Birth.Latitude = common::DecToSex(siteLat);
  chart.Birth.Zone = 0;
  ComputeChart(chart, ModeFromTime, T);
  r.Lon = chart.Lon[id];
  if (id < BodyCount) r.Lat = chart.Lat[id];
  return r;
}

TRiseSet RiseSet(int id, double siteLon, double siteLat, double T) {
  TRiseSet r;
  if (!std::isfinite(T) || std::fabs(T) > 1e5 || !std::isfinite(siteLon) || !std::isfinite(siteLat))
    return r;
  const TCalendarDate date = ChartTimeToDate(T);
  const double t0 = DateToChartTime(date.Year, date.Month, date.Day, 0);
  const double h = date.Hours;
  double rise = T, set = T;
  // The second pass re-reads the longitude at the first pass's rise time, so the object's motion
  // over the day enters the result.
  for (int pass = 0; pass < 2; ++pass) {
    // The site is ignored here and only the longitude is used, as a point with zero ecliptic
    // latitude.
    const double lon = SingleObjectPosition(id, 0, 0, rise).Lon;
    if (lon == NotComputed) return r;
    const double eps = TrueObliquity(rise) * Rad;
    const double ra = std::atan2(std::sin(lon * Rad) * std::cos(eps), std::cos(lon * Rad)) * Deg;
    const double decl = std::asin(std::sin(lon * Rad) * std::sin(eps));
    const double cosH = -std::tan(siteLat * Rad) * std::tan(decl);
    // No crossing of the horizon that day (or no number at all).
    if (!(std::fabs(cosH) <= 1.0)) return r;
    const double hAngle = std::acos(cosH) * Deg;
    // acos gives 0..180; rising takes the negative hour angle.
    const double hRise = hAngle > 0 && hAngle < 180 ? -hAngle : hAngle;

    double theta = SiderealRevolutions(rise);
    const double u =
        common::ModReal(24.0, ra / 15.0 - 24.0 * theta - siteLon / 15.0 + hRise / 15.0);
    // A rise hour later than T's hour of day is put on the previous date, e.g. T at 03:00 and u =
    // 6.2 dates the rise 6.2 h on the day before.
    const bool dayBefore = u > h;
    rise = t0 + u * OneDay / 24.0 - (dayBefore ? OneDay : 0.0);
    theta = SiderealRevolutions(rise);
    const double v =
        common::ModReal(24.0, ra / 15.0 - 24.0 * theta - siteLon / 15.0 - hRise / 15.0);
    set = t0 + v * OneDay / 24.0 - (dayBefore ? OneDay : 0.0);
    if (rise > set) set += OneDay;
  }
  r.Rise = rise;
  r.Set = set;
  r.Defined = true;
  return r;
}

TPlanetaryHours PlanetaryHours(double siteLon, double siteLat, double T) {
  TPlanetaryHours p;
  const TRiseSet day = RiseSet(ObjSun, siteLon, siteLat, T);
  if (!day.Defined) return p;
  // Asked 1.3 days after the first sunrise so as to reach the following sunrise r2, which closes
  // the night.
  const TRiseSet next = RiseSet(ObjSun, siteLon, siteLat, day.Rise + 1.3 * OneDay);
  if (!next.Defined) return p;
  const double r1 = day.Rise, s1 = day.Set, r2 = next.Rise;

  // The weekday of the sunrise's local (mean time) date, counted from Sunday
  // 1960 January 3. The day count is taken at local midnight: a count from
  // local noon, as in an older form of this rule, truncates every sunrise
  // (which comes before noon) into the previous day.
  const double sunday = DateToChartTime(1960, 1, 3, 0);
  // siteLon / 15 hours moves the sunrise to local mean time; e.g. localDays = 2.3 gives n = 2 and
  // Mars.
  const double localDays = (r1 + siteLon / 15.0 * OneDay / 24.0 - sunday) / OneDay;
  const long long n = static_cast<long long>(std::floor(localDays));
  const int dayRuler = DayRulers[PositiveMod(n, 7)];
  // k is the 1-based place of the day ruler in HourRulers, so hour 1 is ruled by the day ruler.
  int k = 1;
  while (HourRulers[k - 1] != dayRuler) ++k;

  for (int i = 1; i <= 24; ++i) {
    TPlanetaryHour& hour = p.Hours[i - 1];
    hour.Ruler = HourRulers[PositiveMod(k + i - 2, 7)];
    // Hours 1-12 split sunrise to sunset and hours 13-24 split sunset to the next sunrise, each
    // into twelve equal parts; day and night hours therefore differ in length.
    hour.Start = i <= 12 ? r1 + (s1 - r1) * (i - 1) / 12.0 : s1 + (r2 - s1) * (i - 13) / 12.0;
  }
  for (int i = 1; i <= 24; ++i) {
    const double end = i < 24 ? p.Hours[i].Start : r2;
    // Current keeps its default when T lies outside [r1, r2).
    if (p.Hours[i - 1].Start <= T && T < end) {
      p.Current = i;
      break;
    }
  }
  p.Defined = true;
  return p;
}

int DayOfWeekRuler(double siteLon, double siteLat, double T) {
  const TPlanetaryHours p = PlanetaryHours(siteLon, siteLat, T);
  if (!p.Defined) return 0;
  // Moon 1 through Sun 7; 0 when no planetary hours could be computed.
  switch (p.Hours[0].Ruler) {
    case ObjMoon:
      return 1;
    case ObjMars:
      return 2;
    case ObjMercury:
      return 3;
    case ObjJupiter:
      return 4;
    case ObjVenus:
      return 5;
    case ObjSaturn:
      return 6;
    case ObjSun:
      return 7;
    default:
      return 0;
  }
}

}  // namespace astro
