/*
 * Converts between sexagesimal doubles and decimal hours or degrees, and splits or rebuilds their
 * integer parts. Each routine works on the magnitude, rounded to a whole number of ten-thousandths
 * with ties to even, and restores the sign at the end.
 */
#include "common/Sexagesimal.h"

#include <cmath>
#include <limits>

namespace common {
namespace {

// Round to the nearest whole number, ties to even (the default floating
// point rounding mode).
double RoundEven(double x) { return std::nearbyint(x); }

// Values whose whole part does not fit a 32-bit field cannot be split.
constexpr double kMaxWhole = 2147483647.0;

std::int32_t ClampToInt32(double v) {
  // NaN fails v == v and gives 0.
  if (!(v == v)) return 0;
  if (v > kMaxWhole) return std::numeric_limits<std::int32_t>::max();
  if (v < -kMaxWhole) return -std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

}  // namespace

double SexToDec(double x) {
  // Example: 12.3045 gives r = 123045, whole 12, rest 3045, minutes 30, seconds 45, value 45045 /
  // 3600 = 12.5125.
  const double r = RoundEven(x * 10000.0);
  const double a = std::fabs(r);
  const double whole = std::floor(a / 10000.0);
  const double rest = a - whole * 10000.0;  // MMSS, exact in double
  const double minutes = std::floor(rest / 100.0);
  const double seconds = rest - minutes * 100.0;
  // One division, so that exact sexagesimal inputs give the nearest double.
  const double value = (whole * 3600.0 + minutes * 60.0 + seconds) / 3600.0;
  return r < 0 ? -value : value;
}

double DecToSex(double x) {
  const double ax = std::fabs(x);
  if (!std::isfinite(ax)) return x;
  const double a = RoundEven(ax * 10000.0) / 10000.0;
  double whole = std::floor(a);
  double minutes = std::floor(RoundEven((a - whole) * 60.0 * 10000.0) / 10000.0);
  double seconds = RoundEven(ax * 3600.0 - whole * 3600.0 - minutes * 60.0);
  // Rounding ax to four decimals can put whole past ax, e.g. 0.999999 gives whole 1 and seconds
  // round(-0.0036), which is then set to 0.
  if (seconds < 0) seconds = 0;
  if (seconds >= 60) {
    seconds -= 60;
    minutes += 1;
  }
  if (minutes >= 60) {
    minutes -= 60;
    whole += 1;
  }
  const double value = (whole * 10000.0 + minutes * 100.0 + seconds) / 10000.0;
  return x < 0 ? -value : value;
}

SexParts SplitSexParts(double x) {
  SexParts p;
  if (!std::isfinite(x)) return p;
  const double r = RoundEven(std::fabs(x) * 10000.0);
  const double whole = std::floor(r / 10000.0);
  const double f = r - whole * 10000.0;  // 0..9999
  // A value that rounds to zero, such as -0.00001, is not marked negative.
  p.Negative = x < 0 && r > 0;
  p.Whole = ClampToInt32(whole);
  p.Minutes = static_cast<std::int32_t>(f / 100.0);
  p.Seconds = static_cast<std::int32_t>(f - p.Minutes * 100.0);
  return p;
}

void SplitSex(double x, std::int32_t& whole, std::int32_t& minutes, std::int32_t& seconds) {
  const SexParts p = SplitSexParts(x);
  whole = p.Negative ? -p.Whole : p.Whole;
  minutes = p.Minutes;
  seconds = p.Seconds;
}

double MakeSex(const SexParts& parts) {
  // fabs keeps a negative Whole from cancelling the minutes and seconds, and the sign comes only
  // from Negative.
  const double value = (std::fabs(static_cast<double>(parts.Whole)) * 10000.0 +
                        parts.Minutes * 100.0 + parts.Seconds) /
                       10000.0;
  return parts.Negative ? -value : value;
}

double MakeSex(std::int32_t whole, std::int32_t minutes, std::int32_t seconds) {
  SexParts p;
  // A zero whole gives a positive result, so -0.0730 cannot be rebuilt through this overload.
  p.Negative = whole < 0;
  p.Whole = whole;
  p.Minutes = minutes;
  p.Seconds = seconds;
  return MakeSex(p);
}

}  // namespace common
