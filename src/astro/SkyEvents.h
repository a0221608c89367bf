#pragma once
// Events in the sky around a chart: one object's position at any moment,
// rising and setting, the planetary hours and the ruler of the day.
// Angles in degrees; site longitude east positive, latitude north positive,
// decimal degrees; times are Universal chart times.

#include <array>

#include "astro/AstroChart.h"

namespace astro {

// Lon (and for the bodies 0..9 Lat, else NotComputed) of one chart object at
// T for the site, computed in a scratch chart with only that object selected
// (mode 1, zone 0, sidereal reference T: SidLon is sidereal there).
struct TObjectPosition {
  double Lon = NotComputed;
  double Lat = NotComputed;
};
TObjectPosition SingleObjectPosition(int id, double siteLat, double siteLon, double T);

// Rising and setting of the object's centre on the mathematical horizon (its
// ecliptic latitude taken as 0), on the day of T: two iterations on the
// object's place. Rise is on the day of T or, when the rise of that day
// comes after the hour of T, the day before; Set follows Rise.
// Defined is false where the object neither rises nor sets that day
// (|tan(lat) tan(decl)| > 1, e.g. the polar day and night); Rise and Set are
// then NotComputed.
struct TRiseSet {
  double Rise = NotComputed;
  double Set = NotComputed;
  bool Defined = false;
};
TRiseSet RiseSet(int id, double siteLon, double siteLat, double T);

// One planetary hour: its ruler (object code 0..6) and start time.
struct TPlanetaryHour {
  int Ruler = 0;
  double Start = NotComputed;
};
// The 24 unequal hours from the sunrise at or before T (12 of the day, 12 of
// the night until the next sunrise) and the number (1..24) of the hour that
// holds T (0 when none does). Defined is false, the hours hold NotComputed starts and ruler 0
// and Current is 0, where the Sun does not rise or set.
struct TPlanetaryHours {
  std::array<TPlanetaryHour, 24> Hours{};
  int Current = 0;
  bool Defined = false;
};
TPlanetaryHours PlanetaryHours(double siteLon, double siteLat, double T);

// The weekday of the astrological day (sunrise to sunrise) that holds T:
// 1 Monday (Moon) .. 7 Sunday (Sun), from the ruler of its first hour;
// 0 where the Sun does not rise or set.
int DayOfWeekRuler(double siteLon, double siteLat, double T);

}  // namespace astro
