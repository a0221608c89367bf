// Rotations between the ecliptic and the equator and the short nutation
// series of Montenbruck & Pfleger (Astronomy on the Personal Computer, ch. 2).

#include <cmath>
#include <numbers>

#include "astro/PlanetMath.h"
#include "astro/TimeScales.h"

namespace astro {
namespace {

// Divisor that turns the arcsecond amplitudes of the nutation series into radians.
constexpr double ArcsecPerRadian = 206264.8062;

// FRAC as the nutation arguments take it: x - trunc(x), may be negative
// (only sines and cosines of it are used).
double FracTrunc(double x) { return x - std::trunc(x); }

}  // namespace

// Rotates about the x axis, the equinox direction, by the mean obliquity of MeanObliquity2000(t),
// which is in degrees here; x and the vector's length are unchanged.
TVector3 RotateEclipticToEquator(const TVector3& v, double t) {
  const double e = MeanObliquity2000(t) * detail::Deg;
  const double ce = std::cos(e);
  const double se = std::sin(e);
  return {v.x, v.y * ce - v.z * se, v.y * se + v.z * ce};
}

TNutation NutationAngles(double t) {
  constexpr double twoPi = 2.0 * std::numbers::pi;
  // Each argument is a fraction of a revolution from a linear phase in t, scaled to radians.
  const double ls = twoPi * FracTrunc(0.993133 + 99.997306 * t);
  const double d = twoPi * FracTrunc(0.827362 + 1236.853087 * t);
  const double f = twoPi * FracTrunc(0.259089 + 1342.227826 * t);
  const double n = twoPi * FracTrunc(0.347346 - 5.372447 * t);
  TNutation nut;
  // The leading term alone reaches 17.200 / 206264.8062, about 8.34e-5 rad.
  nut.DeltaPsi =
      (-17.200 * std::sin(n) - 1.319 * std::sin(2.0 * (f - d + n)) -
       0.227 * std::sin(2.0 * (f + n)) + 0.206 * std::sin(2.0 * n) + 0.143 * std::sin(ls)) /
      ArcsecPerRadian;
  nut.DeltaEps = (9.203 * std::cos(n) + 0.574 * std::cos(2.0 * (f - d + n)) +
                  0.098 * std::cos(2.0 * (f + n)) - 0.090 * std::cos(2.0 * n)) /
                 ArcsecPerRadian;
  // Mean obliquity in radians, linear in t; NutateEquatorial builds its rotation from it.
  nut.Eps = 0.4090928 - 0.00022696 * t;
  return nut;
}

// First-order rotation: the matrix is the identity plus an antisymmetric part built from DeltaPsi
// and DeltaEps, so the length of v changes only to second order in those angles.
TVector3 NutateEquatorial(const TVector3& v, double t) {
  const TNutation nut = NutationAngles(t);
  const double ce = std::cos(nut.Eps);
  const double se = std::sin(nut.Eps);
  return {v.x - (v.y * ce + v.z * se) * nut.DeltaPsi,
          v.y + v.x * ce * nut.DeltaPsi - v.z * nut.DeltaEps,
          v.z + v.x * se * nut.DeltaPsi + v.y * nut.DeltaEps};
}

// Example: ra = 90, decl = 0 gives sin(Lat) = -sin(e), so Lat = -e and Lon = atan2(cos e, 0) = 90.
TEcliptic EquatorialToEcliptic(double ra, double decl, double T) {
  const double e = TrueObliquity(T) * detail::Deg;
  const double a = ra * detail::Deg;
  const double d = decl * detail::Deg;
  const double ce = std::cos(e), se = std::sin(e);
  const double ca = std::cos(a), sa = std::sin(a);
  const double cd = std::cos(d), sd = std::sin(d);
  TEcliptic out;
  out.Lat = detail::AsinDeg(sd * ce - cd * se * sa);
  out.Lon = detail::Mod360(std::atan2(cd * sa * ce + sd * se, cd * ca) * detail::Rad);
  return out;
}

// The inverse of EquatorialToEcliptic; lon = 90, lat = 0 gives Decl = +e and RA = 90.
TEquatorial EclipticToEquatorial(double lon, double lat, double T) {
  const double e = TrueObliquity(T) * detail::Deg;
  const double l = lon * detail::Deg;
  const double b = lat * detail::Deg;
  const double ce = std::cos(e), se = std::sin(e);
  const double cl = std::cos(l), sl = std::sin(l);
  const double cb = std::cos(b), sb = std::sin(b);
  TEquatorial out;
  out.Decl = detail::AsinDeg(sb * ce + cb * se * sl);
  out.RA = detail::Mod360(std::atan2(cb * sl * ce - sb * se, cb * cl) * detail::Rad);
  return out;
}

}  // namespace astro
