#pragma once
// The search for planetary stations behind Phase.dat: moments where a
// planet's geocentric longitude turns retrograde or direct, found with our
// own chart computation (so Pluto outside the years of its series comes from
// the Swiss Ephemeris when the chart computation uses it).

#include <vector>

#include "natal/PhaseTable.h"

namespace phasetable {

struct TSearchOptions {
  double StepDays = 1;  // grid of the first pass; must be well below half a retrograde spell
  double ToleranceDays = 1.0 / 1440 / 4;  // bisection stops below 15 s, well inside a minute
};

// The usual grid step for a planet 2..9, in days.
double DefaultStepDays(int planet);

// Geocentric longitude of planet 2..9 at chart time T, degrees.
double PlanetLongitude(int planet, double T);

// The elongation of Phase.dat at chart time T: L - E0 for Mercury and Venus,
// E0 - L for the others, [0, 360).
double StationElongation(int planet, double T);

// Every station of the planet with from <= moment < to (chart times), in
// moment order.
std::vector<natal::TPhaseStation> FindStations(int planet, double from, double to,
                                               const TSearchOptions& options);

}  // namespace phasetable
