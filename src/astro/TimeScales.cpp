// Delta T, sidereal time and the obliquity of the ecliptic.

#include "astro/TimeScales.h"

#include <cmath>

#include "astro/PlanetMath.h"
#include "common/Angles.h"

namespace astro {
namespace {

// Observed Delta T, seconds, single precision as it has always been stored.
struct TDeltaTRow {
  int Year;
  float Seconds;
};
// Rows run every 5 years to 1975, then 1977 and 1981.
constexpr TDeltaTRow DeltaTTable[] = {
    {1900, -4.22f}, {1905, 3.036f}, {1910, 10.174f}, {1915, 15.799f}, {1920, 19.756f},
    {1925, 22.0f},  {1930, 23.0f},  {1935, 23.0f},   {1940, 24.0f},   {1945, 26.0f},
    {1950, 29.0f},  {1955, 31.0f},  {1960, 33.0f},   {1965, 36.0f},   {1970, 40.0f},
    {1975, 46.0f},  {1977, 49.0f},  {1981, 52.0f},
};
constexpr int DeltaTRows = sizeof(DeltaTTable) / sizeof(DeltaTTable[0]);

double DeltaTSeconds(double T) {
  const double years = 100.0 * T;
  // The window is open, so the nearest years 1900 and 1981 themselves use the formula.
  const double y = std::floor(years + 0.5) + 1900.0;  // the nearest whole year
  if (y > 1900.0 && y < 1981.0) {
    for (int k = 0; k + 1 < DeltaTRows; ++k) {
      const TDeltaTRow& lo = DeltaTTable[k];
      const TDeltaTRow& hi = DeltaTTable[k + 1];
      // The fractional year, not the rounded y, interpolates. T = 0.803 gives y = 1980 in the
      // 1977–1981 row: 49 + 3.3 · 3 / 4 = 51.475 s.
      if (lo.Year <= y && y < hi.Year) {
        const double vk = lo.Seconds;
        const double vk1 = hi.Seconds;
        return vk + (years + 1900.0 - lo.Year) * (vk1 - vk) / (hi.Year - lo.Year);
      }
    }
  }
  // T = 0.81 (y = 1981) gives 60 · (0.41 + 0.976 + 0.3275) − 29 ≈ 73.8 s, the jump after the table
  // ends.
  return 60.0 * (0.41 + 1.2053 * T + 0.4992 * T * T) - 29.0;
}

}  // namespace

// Seconds are scaled to chart-time units, so the result adds directly to T.
double DeltaT(double T) { return DeltaTSeconds(T) * SecondInChartTime; }

double ToEphemerisTime(double T) { return T + DeltaT(T); }

double SiderealTime(double longitude, double T) {
  // T supplies the day's epoch terms and the UT hours of its date; longitude / 15 adds the local
  // offset before the sum is reduced into [0, 24) hours.
  const double hours = ChartTimeToDate(T).Hours;
  // 6.6460659 h: the constant as the engine has always used it (not 6.6460656).
  const double lst = 6.6460659 + 2400.051262 * T + 0.00002581 * T * T + hours + longitude / 15.0;
  return common::ModReal(24.0, lst);
}

double SiderealRevolutions(double T) { return 0.276919389 + 100.0021359 * T + 0.000001075 * T * T; }

double TrueObliquity(double T) {
  // The trailing cosine term adds (9.21 + 0.00091 T) arcseconds of nutation in obliquity, divided
  // by 3600 into degrees.
  return 23.452294 - 0.0130125 * T - 0.00000164 * T * T + 0.000000503 * T * T * T +
         (9.21 + 0.00091 * T) / 3600.0 *
             std::cos((259.1833 - 1934.142 * T + 0.002078 * T * T) * detail::Deg);
}

double MeanObliquity2000(double t) {
  return 23.43929111 - (46.8150 + (0.00059 - 0.001813 * t) * t) * t / 3600.0;
}

}  // namespace astro
