// Chart time and the civil calendar (Meeus, Astronomical Formulae for
// Calculators, ch. 3 and 7).

#include <cmath>

#include "astro/TimeScales.h"
#include "common/BirthData.h"
#include "common/Sexagesimal.h"

namespace astro {
namespace {

// Whole numbers of the date algorithm to 32-bit fields; chart times far
// outside any calendar (or NaN) saturate instead of overflowing.
std::int32_t ToInt32(double x) {
  if (!(x == x)) return 0;
  if (x >= 2147483647.0) return 2147483647;
  if (x <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(x);
}

}  // namespace

double DateToChartTime(std::int32_t Year, std::int32_t Month, std::int32_t Day, double Hours) {
  // Historical years: -1 is 1 BC, the astronomical year 0; 0 is read as 1 BC too.
  const double ya = Year < 0 ? Year + 1.0 : static_cast<double>(Year);
  double y = ya;
  double m = Month;
  if (Month < 3) {
    y = ya - 1.0;
    m = Month + 12.0;
  }
  const double a = y >= 0 ? std::trunc(365.25 * y) : std::trunc(365.25 * y - 0.75);
  const double b = std::trunc(30.6001 * (m + 1.0));
  double jd = a + b + Day + Hours / 24.0 + 1720994.5;
  // The Gregorian calendar starts on 1582 October 15 at 0 h. Compared as whole
  // numbers: the decimal key Y.MMDD > 1582.1015 left that midnight Julian.
  const bool gregorian = Year != 1582 ? Year > 1582 : (Month != 10 ? Month > 10 : Day >= 15);
  if (gregorian) {
    const double c = std::trunc(y / 100.0);
    jd = jd + 2.0 - c + std::trunc(c / 4.0);
  }
  return (jd - 2415020.0) / 36525.0;
}

TCalendarDate ChartTimeToDate(double T) {
  const double j = 36525.0 * T + 2415020.0 + 0.5;
  const double z = std::trunc(j);
  const double f = j - z;
  double a = z;
  if (z >= 2299161.0) {
    const double alpha = std::trunc((z - 1867216.25) / 36524.25);
    a = z + 1.0 + alpha - std::trunc(alpha / 4.0);
  }
  const double b = a + 1524.0;
  const double c = std::trunc((b - 122.1) / 365.25);
  const double d = std::trunc(365.25 * c);
  const double e = std::trunc((b - d) / 30.6001);
  const double dayWithFraction = b - d - std::trunc(30.6001 * e) + f;

  TCalendarDate date;
  date.Day = ToInt32(std::trunc(dayWithFraction));
  date.Hours = (dayWithFraction - std::trunc(dayWithFraction)) * 24.0;
  date.Time = common::DecToSex(date.Hours);
  date.Month = ToInt32(e < 13.5 ? e - 1.0 : e - 13.0);
  date.Year = ToInt32(date.Month > 2.5 ? c - 4716.0 : c - 4715.0);
  // Astronomical years below 0 back to historical numbering; 1 BC stays 0.
  if (date.Year < 0 && date.Year > -2147483647 - 1) date.Year -= 1;
  return date;
}

double LocalToChartTime(std::int32_t Year, std::int32_t Month, std::int32_t Day, double Time,
                        double Zone) {
  return DateToChartTime(Year, Month, Day, common::SexToDec(Time)) -
         common::SexToDec(Zone) * OneDay / 24.0;
}

TCalendarDate ChartTimeToLocal(double T, double Zone) {
  return ChartTimeToDate(T + common::SexToDec(Zone) * OneDay / 24.0);
}

double ChartUT(const common::TBirthData& birth) {
  return LocalToChartTime(birth.Year, birth.Month, birth.Day, birth.Time, birth.Zone);
}

void TToLocalDate(common::TBirthData& birth, double T) {
  const TCalendarDate local = ChartTimeToLocal(T, birth.Zone);
  birth.Year = local.Year;
  birth.Month = local.Month;
  birth.Day = local.Day;
  birth.Time = local.Time;
}

}  // namespace astro
