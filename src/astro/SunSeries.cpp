// SUN200 (Montenbruck & Pfleger, Astronomy on the Personal Computer, ch. 6):
// the Sun's geocentric ecliptic coordinates, mean equinox and ecliptic of date.

#include "astro/SunSeries.h"

#include <cmath>
#include <iterator>

#include "astro/PlanetMath.h"
#include "astro/PlanetTerms.h"
#include "astro/tables/Sun200Table.h"

namespace astro {
namespace detail {
namespace {

using namespace tables;

// The enum names the indices of Sun200Arguments, and the static_assert keeps the table at its 8
// rows.
constexpr std::size_t ArgCount = std::size(Sun200Arguments);
enum { M2, M3, M4, M5, M6, ArgD, ArgA, ArgU };
static_assert(ArgCount == 8);

constexpr auto Ranges = MultipleRanges<ArgCount>(Sun200Terms, M3);

}  // namespace

TSpherical Sun200(double t, TSun200Details* details) {
  const TSunConstants& k = Sun200Constants;
  double ang[ArgCount];
  for (std::size_t n = 0; n < ArgCount; ++n) {
    // FracBook keeps the fractional revolution, and P2 turns it into radians.
    ang[n] =
        k.P2 * FracBook(Sun200Arguments[n].PhaseRev + Sun200Arguments[n].RateRevPerCentury * t);
  }
  TMultiples mult[ArgCount];
  // Only the five arguments that the planetary terms reference get multiple tables; ArgD, ArgA and
  // ArgU enter only through direct sin/cos below.
  for (int n : {M2, M3, M4, M5, M6}) FillMultiples(mult[n], ang[n], Ranges[n]);

  double dl = 0, dr = 0, db = 0, u = 0, v = 0;
  const TMultiples& own = mult[M3];
  for (const TPeriodicTerm& term : Sun200Terms) {
    // A K = 0 row forms cos and sin of I M3 + i M_arg by the angle-addition rule. A K > 0 row
    // scales the previous u, v by t, so a K = 1 row following its base gives t cos, and a K = 2
    // row after that gives t^2 cos.
    if (term.K == 0) {
      const TMultiples& per = mult[term.Arg];
      const double c1 = own.Cos(term.I), s1 = own.Sin(term.I);
      const double c2 = per.Cos(term.i), s2 = per.Sin(term.i);
      u = c1 * c2 - s1 * s2;
      v = s1 * c2 + c1 * s2;
    } else {
      u *= t;
      v *= t;
    }
    dl = dl + term.DlCos * u + term.DlSin * v;
    dr = dr + term.DrCos * u + term.DrSin * v;
    db = db + term.DbCos * u + term.DbSin * v;
  }
  // This snapshot holds the planetary sums only, before the Moon and long-period terms are added.
  if (details) {
    details->DLPlanets = dl;
    details->DRPlanets = dr;
    details->DBPlanets = db;
  }

  for (const TSunMoonTerm& term : Sun200MoonTerms) {
    const double x =
        term.nD * ang[ArgD] + term.nA * ang[ArgA] + term.nM3 * ang[M3] + term.nU * ang[ArgU];
    const double value = term.Coef * (term.IsSine ? std::sin(x) : std::cos(x));
    switch (term.Target) {
      case TAccumulator::DL:
        dl += value;
        break;
      case TAccumulator::DR:
        dr += value;
        break;
      case TAccumulator::DB:
        db += value;
        break;
    }
  }
  // Long-period terms affect longitude only.
  for (const TSineTerm& term : Sun200LongPeriod) {
    dl += term.Amplitude * std::sin(k.P2 * (term.PhaseRev + term.RateRevPerCentury * t));
  }
  if (details) {
    details->DL = dl;
    details->DR = dr;
    details->DB = db;
  }

  TSpherical out;
  // ang[M3] / P2 returns M3 to revolutions, and the arcsecond terms are divided by ArcsecPerRev,
  // so the sum is in revolutions before FracBook reduces it.
  out.Lon = 360.0 * FracBook(k.LPhase + ang[M3] / k.P2 +
                             ((k.LRate1 + k.LRate2 * t) * t + dl) / k.ArcsecPerRev);
  out.Dist = k.R0 + k.R1 * t + dr * k.DrUnit;
  out.Lat = db / k.BDiv;
  return out;
}

}  // namespace detail

// The public form keeps no intermediate sums.
TSpherical Sun200(double t) { return detail::Sun200(t, nullptr); }

}  // namespace astro
