#include "astro/MomentText.h"

#include <cmath>
#include <cstdio>

#include "astro/TimeScales.h"
#include "common/Clock.h"

namespace astro {

namespace {

// Chart times whose dates the calendar arithmetic can write (about
// +-10 million years).
bool Writable(double T) { return std::isfinite(T) && std::fabs(T) < 1e5; }

std::string MonthAbbreviation(int month) {
  return month >= 1 && month <= 12 ? std::string(MonthAbbreviations[month - 1]) : std::string();
}

}  // namespace

std::string MomentText(int mode, double localTime) {
  if (!Writable(localTime)) return {};
  char text[64];
  if (mode == MomentDateTime) {
    // To the nearest minute: half a minute on, then whole minutes.
    const TCalendarDate d = ChartTimeToDate(localTime + OneDay / 2880.0);
    const int minutes = static_cast<int>(std::floor(d.Hours * 60.0));
    bool pm = false;
    const int hour = static_cast<int>(common::To12Hour(minutes / 60, pm));
    std::snprintf(text, sizeof text, "%02d.%02d.%d  %02d:%02d %s", d.Month, d.Day, d.Year, hour,
                  minutes % 60, pm ? "PM" : "AM");
    return text;
  }
  if (mode == MomentDate) {
    const TCalendarDate d = ChartTimeToDate(localTime);
    return std::to_string(d.Day) + " " + MonthAbbreviation(d.Month) + " " + std::to_string(d.Year);
  }
  return {};
}

std::string LocalMomentText(int mode, double zoneHours, double T) {
  return MomentText(mode, T + zoneHours * OneDay / 24.0);
}

}  // namespace astro
