// Uranus and Neptune from mean orbital elements with periodic perturbations
// (Meeus, Astronomical Formulae for Calculators, ch. 18 and 19), used before
// 1600 where URA200 and NEP200 drift.

#include <cmath>

#include "astro/PlanetMath.h"
#include "astro/Planets.h"
#include "astro/tables/MeeusUranusNeptuneTable.h"
#include "common/BirthData.h"

namespace astro {
namespace {

using namespace tables;

// The factor 180/pi of Kepler's equation in degrees, as written.
constexpr double DegPerRad = 57.29577951308232;
constexpr int ElementCount = 7;
constexpr int QuantityCount = 7;

double Poly(const double (&c)[4], double x) { return c[0] + (c[1] + (c[2] + c[3] * x) * x) * x; }

double Factor(TMeeusFactor f, const int (&n)[4], const double (&pqsg)[4]) {
  if (f == TMeeusFactor::One) return 1.0;
  // Summed from 0 as Meeus' combinations are written (integer multiples).
  const double angle =
      (((0.0 + n[0] * pqsg[0]) + n[1] * pqsg[1]) + n[2] * pqsg[2]) + n[3] * pqsg[3];
  return f == TMeeusFactor::Sin ? std::sin(angle * detail::Deg) : std::cos(angle * detail::Deg);
}

}  // namespace

TSpherical ElementsHeliocentric(int planet, double T_ET) {
  if (planet != 6 && planet != 7)
    return {common::NotComputed, common::NotComputed, common::NotComputed};
  const TMeeusPlanet which = planet == 6 ? TMeeusPlanet::Uranus : TMeeusPlanet::Neptune;
  const double T = T_ET;

  double el[ElementCount] = {};
  for (const TMeeusElementRow& row : MeeusElements) {
    if (row.Planet == which) el[static_cast<int>(row.Element)] = Poly(row.C, T);
  }
  const TMeeusArguments& a = MeeusArguments;
  const double v = a.V0 + a.V1 * T;
  const double pqsg[4] = {a.P0 + a.P1 * T, a.Q0 + a.Q1 * T, a.S0 + a.S1 * T, a.G0 + a.G1 * T};
  double p[QuantityCount] = {};
  for (const TMeeusPerturbation& row : MeeusPerturbations) {
    if (row.Planet != which) continue;
    p[static_cast<int>(row.Quantity)] += (row.C[0] + (row.C[1] + row.C[2] * v) * v) *
                                         Factor(row.F1, row.N1, pqsg) *
                                         Factor(row.F2, row.N2, pqsg);
  }
  auto E = [&el](TMeeusElement e) { return el[static_cast<int>(e)]; };
  auto P = [&p](TMeeusQuantity q) { return p[static_cast<int>(q)]; };

  // Meeus' order: the perihelion term is divided by the unperturbed e.
  const double e0 = E(TMeeusElement::e);
  const double L = E(TMeeusElement::L) + P(TMeeusQuantity::dL);
  const double M = E(TMeeusElement::M) + P(TMeeusQuantity::dL) - P(TMeeusQuantity::dPeri) / e0;
  const double e = e0 + P(TMeeusQuantity::de);
  const double axis = E(TMeeusElement::a) + P(TMeeusQuantity::da);

  // Kepler's equation in degrees by fixed-point iteration from E = M; e < 0.05
  // converges in a handful of rounds (the bound only guards against NaN).
  const double eDeg = e * DegPerRad;
  double ecc = M;
  for (int round = 0; round < 100; ++round) {
    const double next = M + eDeg * std::sin(ecc * detail::Deg);
    const bool done = std::fabs(next - ecc) <= 0.00001;
    ecc = next;
    if (done) break;
  }
  const double half = ecc * detail::Deg / 2.0;
  const double nu = 2.0 *
                    std::atan2(std::sqrt((1.0 + e) / (1.0 - e)) * std::sin(half), std::cos(half)) *
                    detail::Rad;
  const double r = axis * (1.0 - e * std::cos(ecc * detail::Deg)) + P(TMeeusQuantity::dr);
  const double u = (L + nu - M - E(TMeeusElement::Omega)) * detail::Deg;
  const double inc = E(TMeeusElement::i) * detail::Deg;
  TSpherical out;
  out.Lon = std::atan2(std::sin(u) * std::cos(inc), std::cos(u)) * detail::Rad +
            E(TMeeusElement::Omega) + P(TMeeusQuantity::dl);
  out.Lat = std::asin(std::sin(u) * std::sin(inc)) * detail::Rad + P(TMeeusQuantity::db);
  out.Dist = r;
  return out;
}

double ElementsLongitude(int planet, double T_ET, double sunLon, double sunR) {
  const TSpherical h = ElementsHeliocentric(planet, T_ET);
  if (h.Lon == common::NotComputed) return common::NotComputed;
  const double d = (h.Lon - sunLon) * detail::Deg;
  const double rcb = h.Dist * std::cos(h.Lat * detail::Deg);
  return sunLon + std::atan2(rcb * std::sin(d), rcb * std::cos(d) + sunR) * detail::Rad;
}

double ElementsLongitude(int planet, double T_ET, const TSunMemory& sun) {
  return ElementsLongitude(planet, T_ET, sun.Lon, sun.R);
}

}  // namespace astro
