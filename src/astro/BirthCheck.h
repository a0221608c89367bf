#pragma once
// Whether the birth data of a chart can be a real moment and place. Every
// reader of charts (chart files and the other programs' formats) refuses a
// record that fails this, so that an impossible field never turns into a
// computed chart.

#include <cstdint>
#include <string>

#include "common/BirthData.h"

namespace astro {

// True when the calendar date exists: it comes back unchanged from its
// chart time, so 1962-02-30 and the skipped days of October 1582 are
// refused. Years -99999..99999 (-1 and 0 are both 1 BC).
bool DateExists(std::int32_t year, std::int32_t month, std::int32_t day);

// Minutes and seconds of a sexagesimal value (55.4512 is 55° 45' 12") both
// below 60, what rounding in binary leaves of 59.99... seconds included.
bool SexagesimalPartsValid(double value);

// The years a chart may have: the range of every chart-file format.
inline constexpr std::int32_t MinChartYear = -9999;
inline constexpr std::int32_t MaxChartYear = 9999;
// The first year whose every date the calendar conversion carries there and
// back (the start of the Julian day count); before it a date may not come
// back as itself and is then refused with this year named.
inline constexpr std::int32_t FirstCalendarYear = -4713;

// Empty when every field is possible; otherwise what is wrong, for a
// message ("month 13 is outside 1..12"). Checked: the year within
// MinChartYear..MaxChartYear, an existing date, the clock time in
// [0, 24) hours, the zone within ±14 hours, the latitude within ±90°, the
// longitude within ±180°, each sexagesimal value with minutes and seconds
// below 60, and no value that is not a finite number.
std::string BirthDataProblem(const common::TBirthData& birth);

}  // namespace astro
