#pragma once
// Sexagesimal numbers: a double whose whole part is hours or degrees, whose
// first two decimals are minutes and next two seconds (12.3045 = 12 h 30 min
// 45 s). The sign belongs to the whole value. Every time, zone and coordinate
// of a chart record is stored in this form.

#include <cstdint>

namespace common {

// Decimal hours or degrees of a sexagesimal value. The value is first rounded
// to whole seconds (x * 10000, ties to even); minutes or seconds of 60 and
// more are not rejected, they simply add (0.0060 = 0.0100).
double SexToDec(double x);

// Sexagesimal form of decimal hours or degrees, to the nearest whole second.
// A rounding that reaches 60 seconds (or 60 minutes) carries into the next
// unit, so the result never holds a 60.
double DecToSex(double x);

// The three integer parts of a sexagesimal value, |x| rounded to whole
// seconds. `whole` carries the sign of x; when the whole part is 0 the sign
// is lost (use SplitSexParts where that matters, e.g. longitude -0.0730).
void SplitSex(double x, std::int32_t& whole, std::int32_t& minutes, std::int32_t& seconds);

// The sexagesimal value sign * (|whole| + minutes / 100 + seconds / 10000),
// the sign being that of `whole` (positive for 0).
double MakeSex(std::int32_t whole, std::int32_t minutes, std::int32_t seconds);

// The parts of a sexagesimal value with its sign kept apart, so that values
// between -1 and 0 keep their sign through a split and a rebuild.
struct SexParts {
  bool Negative = false;
  std::int32_t Whole = 0;    // >= 0
  std::int32_t Minutes = 0;  // 0..99 as stored (normally 0..59)
  std::int32_t Seconds = 0;  // 0..99 as stored (normally 0..59)
};
SexParts SplitSexParts(double x);
double MakeSex(const SexParts& parts);

}  // namespace common
