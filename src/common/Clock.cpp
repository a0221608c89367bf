#include "common/Clock.h"

#include "common/Angles.h"
#include "common/Sexagesimal.h"

namespace common {
namespace {
std::atomic<std::uint8_t> g_clockSetting{Clock12Hour};
}

double LocalMeanTime(const TBirthData& birth) {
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

std::uint8_t ClockSetting() { return g_clockSetting.load(std::memory_order_relaxed); }
void SetClockSetting(std::uint8_t value) { g_clockSetting.store(value, std::memory_order_relaxed); }

}  // namespace common
