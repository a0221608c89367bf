#pragma once
// Local mean time and the 12-hour clock.

#include <cstdint>

#include "common/BirthData.h"

namespace common {

// Local mean time of a birth, decimal hours in [0, 24): the local clock time
// less the zone plus the longitude at 15 degrees per hour.
double LocalMeanTime(const TBirthData& birth);

// Hours on the 12-hour clock: for x >= 12, pm is set and 12 is taken off;
// then a value below 1 gets 12 added (0:30 shows as 12:30 am, 12:30 as
// 12:30 pm). Works the same on sexagesimal and decimal hours.
double To12Hour(double x, bool& pm);

// Back from the 12-hour clock: a value of 12 or more first loses 12, then
// pm adds 12 (12:30 am is 0:30, 12:30 pm is 12:30).
double From12Hour(bool pm, double x);

// The clocks a time can be shown in: 0 for the 12-hour clock ("0..12"), 1 for
// the 24-hour clock ("0..24"). Whoever shows times holds its own choice.
enum : std::uint8_t { Clock12Hour = 0, Clock24Hour = 1 };

}  // namespace common
