// New moons, the prenatal lunation, the Moon at the nearest solar eclipses
// (Meeus, Astronomical Formulae for Calculators, ch. 32) and the topocentric
// Moon (ch. 39).

#include <cmath>

#include "astro/PlanetMath.h"
#include "astro/Planets.h"
#include "common/Angles.h"
#include "common/BirthData.h"

namespace astro {
namespace {

using detail::Deg;
using detail::Rad;

// One hour in chart-time units; ExactNewMoon brackets each estimate by it, then by a fifth of it
// (12 minutes).
constexpr double OneHour = OneDay / 24.0;
constexpr double TwoHours = 2.2815423225e-6;
// 696000 km and 1738 km times 180/pi: semi-diameters in degrees at 1 km.
constexpr double SunRadiusKmDeg = 39877862.54110529533;
constexpr double MoonRadiusKmDeg = 99580.064793737073686;
// EclipsePoints tries at most this many lunations in each direction, about two years of new moons.
constexpr int EclipseSearch = 25;

// The Moon's elongation from the Sun, [-180, 180].
double Elongation(double t) { return common::AngleDiff(MoonPosition(t).Lon, SunPosition(t).Lon); }

// The zero of the elongation by one secant step between ta and tb.
double SecantZero(double ta, double tb) {
  const double da = Elongation(ta);
  const double db = Elongation(tb);
  // Equal elongations would divide by zero, so the left end ta is returned unrefined.
  if (db == da) return ta;
  return ta + (0.0 - da) * (tb - ta) / (db - da);
}

}  // namespace

double NewMoonTime(int n, double T) {
  // Chart time divided by a year in chart units, times lunations per year, gives the fractional
  // lunation count c since the epoch.
  const double c = T / (OneDay * 365.2558) * 12.3685;
  // Negative counts step one further down, so c = -2.3 gives k0 = -3; n = 0 then means lunation k0
  // + 1.
  const double k0 = c >= 0 ? std::trunc(c) : std::trunc(c - 1.0);
  const double k = k0 + n + 1.0;
  const double tau = k / 1236.85;
  const double tau2 = tau * tau, tau3 = tau2 * tau;
  // In this file Deg turns degrees into radians, so m, mp and f enter std::sin in radians.
  const double m = (359.2242 + 29.10535608 * k - 0.0000333 * tau2 - 0.00000347 * tau3) * Deg;
  const double mp = (306.0253 + 385.81691806 * k + 0.0107306 * tau2 + 0.00001236 * tau3) * Deg;
  const double f = (21.2964 + 390.67050646 * k - 0.0016528 * tau2 - 0.00000239 * tau3) * Deg;
  const double delta =
      (0.1734 - 0.000393 * tau) * std::sin(m) + 0.0021 * std::sin(2 * m) - 0.4068 * std::sin(mp) +
      0.0161 * std::sin(2 * mp) - 0.0004 * std::sin(3 * mp) + 0.0104 * std::sin(2 * f) -
      0.0051 * std::sin(m + mp) - 0.0074 * std::sin(m - mp) + 0.0004 * std::sin(2 * f + m) -
      0.0004 * std::sin(2 * f - m) - 0.0006 * std::sin(2 * f + mp) + 0.0010 * std::sin(2 * f - mp) +
      0.0005 * std::sin(m + 2 * mp);
  // The secular and the 166.56 deg terms take the chart time itself, not tau.
  const double jd = 2415020.75933 + 29.53058868 * k + 0.0001178 * T * T - 0.000000155 * T * T * T +
                    0.00033 * std::sin((166.56 + 132.87 * T - 0.009173 * T * T) * Deg) + delta;
  // Julian day minus the epoch, over 36525, gives the chart time in Julian centuries.
  return (jd - 2415020.0) / 36525.0;
}

// Two secant steps on the elongation, the second over a bracket five times narrower around the
// first result.
double ExactNewMoon(double t0) {
  const double t1 = SecantZero(t0 - OneHour, t0 + OneHour);
  return SecantZero(t1 - OneHour / 5.0, t1 + OneHour / 5.0);
}

bool IsSolarEclipse(double t) {
  const TSunPosition sun = SunPosition(t);
  const TMoonPosition moon = MoonPosition(t);
  // The product of the longitude and latitude cosines approximates the cosine of the arc between
  // the centres.
  const double c =
      std::cos(std::fabs(moon.Lon - sun.Lon) * Deg) * std::cos(std::fabs(moon.Lat - sun.Lat) * Deg);
  // The arc between the two centres in [0, 180] (c, not |c|: a full moon is
  // 180 degrees away, not 0).
  const double separation = std::atan2(std::sqrt(std::fmax(0.0, 1.0 - c * c)), c) * Rad;
  // Each constant is a radius times 180/pi, so dividing it by the distance in km gives a
  // small-angle semi-diameter in degrees.
  const double sunSemi = SunRadiusKmDeg / (sun.Dist * EclipseKmPerAU);
  const double moonSemi = MoonRadiusKmDeg / (moon.Dist * EclipseKmPerAU);
  // The added degree widens the test beyond the touching discs, so near misses also count as
  // eclipses.
  return sunSemi + moonSemi + 1.0 > separation;
}

double PrenatalLunation(double T) {
  double c[4];
  // The four new moons around T, lunations k0 - 1 to k0 + 2, refined to the exact times.
  for (int n = -2; n <= 1; ++n) c[n + 2] = ExactNewMoon(NewMoonTime(n, T));
  double chosen = T;
  bool found = false;
  for (double candidate : c) {
    // A new moon within two hours of T wins outright, even when it falls after T.
    if (std::fabs(candidate - T) <= TwoHours) {
      chosen = candidate;
      found = true;
      break;
    }
  }
  // Otherwise the last new moon at or before T is taken; if T lies outside all four, the Moon at T
  // itself is used.
  for (int i = 0; !found && i < 3; ++i) {
    if (c[i] <= T && T < c[i + 1]) {
      chosen = c[i];
      found = true;
    }
  }
  return MoonPosition(chosen).Lon;
}

TEclipsePoints EclipsePoints(double T) {
  TEclipsePoints out{common::NotComputed, common::NotComputed};
  // Lunations are tested at their mean times, but the longitude is taken at the exact new moon; a
  // longitude stays NotComputed if no eclipse is found within the search.
  for (int n = 0; n >= -EclipseSearch; --n) {
    const double t = NewMoonTime(n, T);
    if (IsSolarEclipse(t)) {
      out.Back = MoonPosition(ExactNewMoon(t)).Lon;
      break;
    }
  }
  for (int n = 1; n <= EclipseSearch; ++n) {
    const double t = NewMoonTime(n, T);
    if (IsSolarEclipse(t)) {
      out.Forw = MoonPosition(ExactNewMoon(t)).Lon;
      break;
    }
  }
  return out;
}

TEcliptic TopocentricMoon(double lon, double lat, double dist, double T, double siteLongitude,
                          double siteLatitude) {
  const double theta = 15.0 * SiderealTime(siteLongitude, T) * Deg;
  const double eps = TrueObliquity(T) * Deg;
  // The parallax is the constant over the distance; `sp` then scales the site's shift in every
  // term below.
  const double par = 0.00244277 / dist * Deg;  // horizontal parallax
  const double l = lon * Deg, b = lat * Deg, phi = siteLatitude * Deg;
  const double sp = std::sin(par);
  const double n = std::cos(b) * std::cos(l) - std::cos(phi) * sp * std::cos(theta);
  TEcliptic out;
  const double lt = std::atan2(
      std::cos(b) * std::sin(l) -
          sp * (std::sin(phi) * std::sin(eps) + std::cos(phi) * std::cos(eps) * std::sin(theta)),
      n);
  out.Lon = detail::Mod360(lt * Rad);
  // Latitude uses cos(lt)/n so that the corrected longitude's projection carries into the latitude
  // quotient.
  out.Lat = std::atan(std::cos(lt) *
                      (std::sin(b) - sp * (std::sin(phi) * std::cos(eps) -
                                           std::cos(phi) * std::sin(eps) * std::sin(theta))) /
                      n) *
            Rad;
  return out;
}

}  // namespace astro
