/*
 * Checks birth data field by field and returns a message for the first impossible one. Dates are
 * tested by a round trip through chart time. Clock time, zone, latitude and longitude go through
 * one shared range check. That check also refuses non-finite values and sexagesimal minutes or
 * seconds of 60 or more.
 */
#include "astro/BirthCheck.h"

#include <cmath>

#include "astro/TimeScales.h"
#include "common/NumberText.h"

namespace astro {

bool SexagesimalPartsValid(double value) {
  const double magnitude = std::fabs(value);
  // The fraction is the part after the point times 100, so 55.4512 gives 45.12, which is 45
  // minutes and 12 seconds. The 1e-9 lets a fraction stored as 44.9999... still count as 45
  // minutes.
  const double fraction = (magnitude - std::floor(magnitude)) * 100;
  const double minutes = std::floor(fraction + 1e-9);
  const double seconds = (fraction - minutes) * 100;
  return minutes < 60 && seconds < 60 - 1e-6;
}

namespace {

std::string Number(double x) { return common::General(x, 6); }

std::string Check(const char* what, double value, double limit, bool below) {
  if (!std::isfinite(value)) return std::string(what) + " is not a number";
  // With below set the range is [0, limit), which is used for the clock time. Otherwise it is
  // symmetric and closed, so a latitude of exactly -90 passes.
  const bool inRange = below ? value >= 0 && value < limit : std::fabs(value) <= limit;
  if (!inRange)
    return std::string(what) + " " + Number(value) + " is outside " +
           (below ? "0.." + Number(limit) + " (excluded)" : Number(-limit) + ".." + Number(limit));
  if (!SexagesimalPartsValid(value))
    return std::string(what) + " " + Number(value) + " has minutes or seconds of 60 or more";
  return {};
}

}  // namespace

bool DateExists(std::int32_t year, std::int32_t month, std::int32_t day) {
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < -99999 || year > 99999) return false;
  const TCalendarDate back = ChartTimeToDate(DateToChartTime(year, month, day, 12.0));
  const std::int32_t expectedYear = year == -1 ? 0 : year;  // 1 BC is written 0 on the way back
  return back.Year == expectedYear && back.Month == month && back.Day == day;
}

std::string BirthDataProblem(const common::TBirthData& b) {
  if (b.Year < MinChartYear || b.Year > MaxChartYear)
    return "year " + std::to_string(b.Year) + " is outside " + std::to_string(MinChartYear) + ".." +
           std::to_string(MaxChartYear);
  if (b.Month < 1 || b.Month > 12) return "month " + std::to_string(b.Month) + " is outside 1..12";
  // The longest each month can be; before the first year a day within it
  // is refused for the year, not as a day that does not exist.
  static constexpr int kLongest[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // kLongest is only indexed after the month has passed 1..12 above. February counts 29 here, so a
  // February 29 in any year before FirstCalendarYear gets the year message rather than the
  // missing-day one.
  if (!DateExists(b.Year, b.Month, b.Day) && b.Year < FirstCalendarYear && b.Day >= 1 &&
      b.Day <= kLongest[b.Month - 1])
    return "the date " + std::to_string(b.Year) + "-" + std::to_string(b.Month) + "-" +
           std::to_string(b.Day) + " is before " + std::to_string(FirstCalendarYear) +
           ", the first year the calendar computations cover";
  if (!DateExists(b.Year, b.Month, b.Day))
    return "day " + std::to_string(b.Day) + " does not exist in month " + std::to_string(b.Month) +
           " of " + std::to_string(b.Year);
  // The checks stop at the first problem, so when several fields are wrong only the earliest in
  // this order is reported.
  if (std::string p = Check("time", b.Time, 24, true); !p.empty()) return p;
  if (std::string p = Check("zone", b.Zone, 14, false); !p.empty()) return p;
  if (std::string p = Check("latitude", b.Latitude, 90, false); !p.empty()) return p;
  if (std::string p = Check("longitude", b.Longitude, 180, false); !p.empty()) return p;
  return {};
}

}  // namespace astro
