#include "astro/Houses.h"

#include <cmath>
#include <numbers>

#include "astro/TimeScales.h"
#include "common/Angles.h"

namespace astro {

namespace {

constexpr double Rad = std::numbers::pi / 180.0;
constexpr double Deg = 180.0 / std::numbers::pi;

// Latitudes above this (sexagesimal 66.0000 = 66 degrees 00') take the
// twelve East Points; exactly 66 degrees 00' is still topocentric.
constexpr double PolarLatitude = 66.0;

struct Vec {
  double x, y, z;
};
constexpr double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec Cross(const Vec& a, const Vec& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The ecliptic point of right ascension r + 90 degrees (the ascendant of the
// equator): atan2(cos r, -sin r cos eps).
double EquatorAscendant(double rDeg, double eps) {
  return std::atan2(std::cos(rDeg * Rad), -std::sin(rDeg * Rad) * std::cos(eps * Rad)) * Deg;
}

}  // namespace

std::string PolarChartsText(int count) {
  return std::to_string(count) + (count == 1 ? " chart" : " charts") +
         " above 66 degrees of latitude: " + (count == 1 ? "its" : "their") +
         " houses are twelve East Points, and " + (count == 1 ? "its" : "their") +
         " \"Asc\" is the East Point";
}

HouseSystem HouseSystemFor(double sexagesimalLatitude, PolarHouses polar) {
  if (std::fabs(sexagesimalLatitude) > PolarLatitude && polar == PolarHouses::TwelveEastPoints)
    return HouseSystem::TwelveEastPoints;
  return HouseSystem::Topocentric;
}

double Ramc(double T, double siteLon) {
  const double hours = ChartTimeToDate(T).Hours;
  return 15.0 * (6.6460659 + 2400.051262 * T + 0.00002581 * T * T + hours) + siteLon;
}

HouseCusps TopocentricCusps(double ramc, double eps, double lat) {
  // Frame: e1 = equator at RA RAMC + 90, e2 = equator at RAMC + 180, e3 = north pole.
  const double sr = std::sin(ramc * Rad), cr = std::cos(ramc * Rad);
  const double se = std::sin(eps * Rad), ce = std::cos(eps * Rad);
  const double tanLat = std::tan(lat * Rad);
  const Vec eclipticPole{-se * cr, se * sr, ce};
  const Vec zenith{0.0, -std::cos(lat * Rad), std::sin(lat * Rad)};
  const Vec equinox{-sr, -cr, 0.0};           // longitude 0
  const Vec solstice{ce * cr, -ce * sr, se};  // longitude 90

  HouseCusps cusps{};
  for (int n = 1; n <= 6; ++n) {
    const double theta = 30.0 * (n - 1) * Rad;
    const double q = tanLat * (1.0 - (n - 1) / 3.0);
    // The house circle's pole (RA RAMC + theta, declination atan q); its
    // length does not matter for the direction of v.
    const Vec pole{std::sin(theta), -std::cos(theta), q};
    Vec v = Cross(eclipticPole, pole);
    const bool flip = n == 1 ? v.x < 0.0 : Dot(v, zenith) > 0.0;
    if (flip) v = {-v.x, -v.y, -v.z};
    const double cusp = std::atan2(Dot(v, solstice), Dot(v, equinox)) * Deg;
    cusps[n - 1] = cusp;
    cusps[n + 5] = cusp + 180.0;
  }
  return cusps;
}

HouseCusps TwelveEastPointCusps(const common::TBirthData& birth, double siteLon, double eps) {
  const double t0 = ChartUT(birth);
  // Twelve steps over one sidereal day (a solar day less 1/365.2422).
  const double siderealDay = (1.0 - 1.0 / 365.2422) * OneDay;
  HouseCusps cusps{};
  for (int k = 1; k <= 12; ++k) {
    const double tk = t0 + siderealDay * (k - 1) / 12.0;
    const double r = 15.0 * SiderealTime(siteLon, tk);
    cusps[k - 1] = common::ModReal(360.0, EquatorAscendant(r, eps));
  }
  return cusps;
}

HouseCusps ComputeHouses(const common::TBirthData& birth, double T, double siteLon, double siteLat,
                         PolarHouses polar) {
  const double eps = TrueObliquity(T);
  HouseSystem system = HouseSystemFor(birth.Latitude, polar);
  // With the fallback switched off the topocentric circles still need a
  // finite tan(latitude): the poles themselves take the East Points.
  if (system == HouseSystem::Topocentric && std::fabs(siteLat) >= 89.9999)
    system = HouseSystem::TwelveEastPoints;
  if (system == HouseSystem::TwelveEastPoints) return TwelveEastPointCusps(birth, siteLon, eps);
  return TopocentricCusps(Ramc(T, siteLon), eps, siteLat);
}

double EastPoint(double T, double siteLon) {
  return EquatorAscendant(15.0 * SiderealTime(siteLon, T), TrueObliquity(T));
}

double Vertex(double T, double siteLon, double siteLat) {
  const double r = 15.0 * SiderealTime(siteLon, T) * Rad;
  const double eps = TrueObliquity(T) * Rad;
  double x = std::sin(r) * std::cos(eps);
  if (std::fabs(siteLat) >= 0.1)
    x -= std::sin(eps) * std::cos(siteLat * Rad) / std::sin(siteLat * Rad);
  return std::atan2(-std::cos(r), x) * Deg;
}

int HousePosition(const TAstroChart& chart, double lon) {
  for (int k = FirstCuspObject; k <= LastCuspObject; ++k)
    if (chart.Lon[k] == NotComputed) return 0;
  const double x = common::ModReal(360.0, lon);
  for (int house = 1; house <= 12; ++house) {
    const double c = chart.Lon[CuspObject(house)];
    const double d = chart.Lon[CuspObject(house % 12 + 1)];
    if (common::OnShorterArc(d, x, c)) return house;
  }
  return 0;
}

bool IsDayChart(const TAstroChart& chart) { return HousePosition(chart, chart.Lon[ObjSun]) >= 7; }

}  // namespace astro
