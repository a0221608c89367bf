#include "PhaseStations.h"

#include <cmath>

#include "astro/AstroChart.h"
#include "astro/TimeScales.h"
#include "common/Angles.h"

namespace phasetable {
namespace {

// Any mode other than 0 and 1 computes at the stored T.
constexpr std::uint8_t AtStoredTime = 2;

astro::TAstroChart ChartOf(int planet, double T) {
  astro::TAstroChart chart;
  chart.T = T;
  chart.Selected[static_cast<std::size_t>(planet)] = 1;
  astro::ComputeChart(chart, AtStoredTime, astro::NotComputed);
  return chart;
}

// Rate of the geocentric longitude at T from a central difference over
// +- half an hour (exact for the quadratic course of the longitude near a
// station), degrees per day.
double Rate(int planet, double T) {
  const double h = astro::OneDay / 48;
  return common::AngleDiff(PlanetLongitude(planet, T + h), PlanetLongitude(planet, T - h)) *
         astro::OneDay / (2 * h);
}

}  // namespace

double DefaultStepDays(int planet) {
  switch (planet) {
    case 2:
      return 1;  // Mercury: retrograde about three weeks
    case 3:
      return 2;  // Venus: about six weeks
    case 4:
      return 2;  // Mars: about ten weeks
    default:
      return 4;  // Jupiter to Pluto: four months or more
  }
}

double PlanetLongitude(int planet, double T) {
  return ChartOf(planet, T).Lon[static_cast<std::size_t>(planet)];
}

double StationElongation(int planet, double T) {
  const auto chart = ChartOf(planet, T);
  const double L = chart.HelioLon[static_cast<std::size_t>(planet)];
  const double E0 = chart.HelioLon[0];  // object 0 holds the Earth's heliocentric longitude
  return planet <= 3 ? common::ModReal(360, L - E0) : common::ModReal(360, E0 - L);
}

std::vector<natal::TPhaseStation> FindStations(int planet, double from, double to,
                                               const TSearchOptions& options) {
  std::vector<natal::TPhaseStation> stations;
  const double step = options.StepDays * astro::OneDay;
  const double tolerance = options.ToleranceDays * astro::OneDay;
  // Grid of longitude differences: a change of sign between two consecutive
  // differences brackets a station within two steps.
  double t0 = from - step;
  double lon0 = PlanetLongitude(planet, t0);
  double lon1 = PlanetLongitude(planet, t0 + step);
  double prevDiff = common::AngleDiff(lon1, lon0);
  for (double t = t0 + step; t < to + step; t += step) {
    const double lon2 = PlanetLongitude(planet, t + step);
    const double diff = common::AngleDiff(lon2, lon1);
    if ((prevDiff > 0) != (diff > 0)) {
      double a = t - step, b = t + step;
      double ra = Rate(planet, a), rb = Rate(planet, b);
      for (int widen = 0; (ra > 0) == (rb > 0) && widen < 4; ++widen) {
        a -= step;
        b += step;
        ra = Rate(planet, a);
        rb = Rate(planet, b);
      }
      if ((ra > 0) != (rb > 0)) {
        while (b - a > tolerance) {
          const double m = (a + b) / 2;
          const double rm = Rate(planet, m);
          if ((rm > 0) == (ra > 0)) {
            a = m;
            ra = rm;
          } else {
            b = m;
          }
        }
        const double moment = (a + b) / 2;
        if (moment >= from && moment < to &&
            (stations.empty() || moment - stations.back().Moment > tolerance)) {
          stations.push_back(
              {static_cast<std::uint8_t>(planet), moment, StationElongation(planet, moment)});
        }
      }
    }
    prevDiff = diff;
    lon1 = lon2;
  }
  return stations;
}

}  // namespace phasetable
