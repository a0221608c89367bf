// The Sun, the Moon and the planets at a Universal chart time: the series,
// GEOCEN (geometric) and the common equatorial tail of Montenbruck & Pfleger
// (rotation to the equator, nutation, back to the true ecliptic of date).

#include "astro/Planets.h"

#include <cmath>

#include "astro/PlanetMath.h"
#include "common/BirthData.h"

namespace astro {
namespace {

using detail::Deg;
using detail::Rad;

TVector3 Rectangular(double lon, double lat, double r) {
  const double l = lon * Deg;
  const double b = lat * Deg;
  return {r * std::cos(b) * std::cos(l), r * std::cos(b) * std::sin(l), r * std::sin(b)};
}

// The ecliptic vector of date to equatorial coordinates (rotation with the
// mean obliquity, then nutation) and back to the true ecliptic with
// TrueObliquity(T_ET). Dist becomes the length of the nutated vector; the
// Sun and the Moon overwrite it with their series' distance.
void EquatorialTail(const TVector3& ecliptic, double t, double T_ET, TPosition& out) {
  const TVector3 v = NutateEquatorial(RotateEclipticToEquator(ecliptic, t), t);
  out.Dist = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  out.RA = detail::Mod360(std::atan2(v.y, v.x) * Rad);
  out.Decl = std::atan2(v.z, std::sqrt(v.x * v.x + v.y * v.y)) * Rad;
  const TEcliptic ecl = EquatorialToEcliptic(out.RA, out.Decl, T_ET);
  out.Lon = ecl.Lon;
  out.Lat = ecl.Lat;
}

double Length(const TVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Chart object index 2..9 to planet number (Mercury 1 ... Pluto 9, Earth 3 skipped).
constexpr int PlanetNumberOfObject[10] = {-1, -1, 1, 2, 4, 5, 6, 7, 8, 9};

TPosition AllNotComputed() {
  constexpr double nc = common::NotComputed;
  return {nc, nc, nc, nc, nc, nc, nc, nc};
}

}  // namespace

TGeocentricVectors GeocentricVector(int planetNumber, double L, double B, double R, double l,
                                    double b, double r) {
  TGeocentricVectors out;
  out.Sun = Rectangular(L, B, R);
  if (planetNumber != 0) out.Helio = Rectangular(l, b, r);
  if (planetNumber != 3) {
    out.Geo = {out.Helio.x + out.Sun.x, out.Helio.y + out.Sun.y, out.Helio.z + out.Sun.z};
  }
  return out;
}

TSunPosition SunPosition(double T) {
  const double tEt = ToEphemerisTime(T);
  const double t = tEt - 1.0;
  const TSpherical sun = Sun200(t);
  TSunPosition out;
  EquatorialTail(GeocentricVector(0, sun.Lon, sun.Lat, sun.Dist, 0, 0, 0).Geo, t, tEt, out);
  out.Dist = sun.Dist;
  out.HelioLon = sun.Lon;
  out.HelioLat = -sun.Lat;
  out.HelioDist = sun.Dist;
  out.Memory = {sun.Lon, sun.Lat, sun.Dist, out.Lon};
  return out;
}

TMoonPosition MoonPosition(double T) {
  const double te = ToEphemerisTime(T);
  const double te2 = te * te;
  const double te3 = te2 * te;
  // Mean node, elongation and argument of latitude (Meeus, ch. 30), degrees.
  const double omega = 259.183275 - 1934.142 * te + 0.002078 * te2 + 0.0000022 * te3;
  const double d = 350.737486 + 445267.1142 * te - 0.001436 * te2 + 0.0000019 * te3;
  const double f = 11.250889 + 483202.0251 * te - 0.003211 * te2 - 0.0000003 * te3;

  const double t = te - 1.0;
  const TSpherical moon = MoonSeries(t);
  TMoonPosition out;
  out.NorthNode = detail::Mod360(omega - 1.6 * std::sin((2.0 * d - 2.0 * f) * Deg));
  out.BlackMoon = detail::Mod360(334.329555 + 4069.03503 * te + 180.0);
  const double dist = moon.Dist * EarthRadiusAU;
  EquatorialTail(Rectangular(moon.Lon, moon.Lat, dist), t, te, out);
  out.Dist = dist;
  out.HelioLon = out.HelioLat = out.HelioDist = common::NotComputed;
  return out;
}

TPosition PlanetPosition(int objectIndex, double T, const TSunMemory& sun) {
  if (objectIndex < 2 || objectIndex > 9) return AllNotComputed();
  const int planet = PlanetNumberOfObject[objectIndex];
  const double tEt = ToEphemerisTime(T);
  const double t = tEt - 1.0;
  const TSpherical helio = PlanetSeries(planet, t);
  const TGeocentricVectors vec =
      GeocentricVector(planet, sun.L, sun.B, sun.R, helio.Lon, helio.Lat, helio.Dist);

  TPosition out;
  out.HelioLon = detail::Mod360(std::atan2(vec.Helio.y, vec.Helio.x) * Rad);
  out.HelioLat =
      std::atan2(vec.Helio.z, std::sqrt(vec.Helio.x * vec.Helio.x + vec.Helio.y * vec.Helio.y)) *
      Rad;
  out.HelioDist = Length(vec.Helio);
  EquatorialTail(vec.Geo, t, tEt, out);
  // Before 1600 URA200 and NEP200 drift: their longitude comes from Meeus'
  // elements (planet 6 Uranus, 7 Neptune there).
  if ((objectIndex == 7 || objectIndex == 8) && tEt < -3.0) {
    out.Lon = detail::Mod360(ElementsLongitude(objectIndex - 1, tEt, sun));
  }
  return out;
}

TPosition PlanetPosition(int objectIndex, double T) {
  if (objectIndex < 2 || objectIndex > 9) return AllNotComputed();
  return PlanetPosition(objectIndex, T, SunPosition(T).Memory);
}

double ProserpinePosition(double T) {
  const TCalendarDate date = ChartTimeToDate(T);
  const double day = date.Day;
  const double year = date.Year;
  const double month = date.Month;
  const double m = day / 30.5 + 12.0 * (year - 1900.0) + (month - 1.0);
  const double a = day / 30.5 + (month - 1.0) + 3.23 - (year - 2009.0) / 65.0;
  return 180.0 - 8.64 + 0.0384 * m + 0.35 * std::sin(0.523 * a);
}

}  // namespace astro
