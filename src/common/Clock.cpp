/*
 * Converts birth times to local mean time and between the 12- and 24-hour clocks.
 */
#include "common/Clock.h"

#include "common/Angles.h"
#include "common/Sexagesimal.h"

namespace common {
double LocalMeanTime(const TBirthData& birth) {
  // Time 1, zone 3 and longitude 0 give -2, which ModReal wraps to 22.
  return ModReal(24,
                 SexToDec(birth.Time) - SexToDec(birth.Zone) + SexToDec(birth.Longitude) / 15.0);
}

double To12Hour(double x, bool& pm) {
  pm = x >= 12;
  if (pm) x -= 12;
  if (x < 1) x += 12;
  return x;
}

double From12Hour(bool pm, double x) {
  if (x >= 12) x -= 12;
  if (pm) x += 12;
  return x;
}

}  // namespace common
