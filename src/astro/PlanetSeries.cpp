// MER200 ... PLU200 (Montenbruck & Pfleger, Astronomy on the Personal
// Computer, ch. 6): heliocentric ecliptic coordinates of the planets, mean
// equinox and ecliptic of date. One evaluator, one table set per planet.

#include <cmath>

#include "astro/PlanetMath.h"
#include "astro/PlanetTerms.h"
#include "astro/Planets.h"
#include "astro/tables/Jup200Table.h"
#include "astro/tables/Mar200Table.h"
#include "astro/tables/Mer200Table.h"
#include "astro/tables/Nep200Table.h"
#include "astro/tables/Plu200Table.h"
#include "astro/tables/Sat200Table.h"
#include "astro/tables/Ura200Table.h"
#include "astro/tables/Ven200Table.h"
#include "common/BirthData.h"

namespace astro {
namespace {

using namespace tables;
using detail::TMultiples;
using detail::TRange;

// Sizes the stack arrays in Evaluate; Ranges checks each argument table against it at compile
// time.
constexpr int MaxArgs = 8;

// One planet's tables with their lengths (null and 0 where the planet lacks that kind of table).
// Ranges holds, per argument, the span of multiples that FillMultiples must build.
struct TTheory {
  const TArgument* Args;
  int ArgCount;
  const TPeriodicTerm* Terms;
  int TermCount;
  const TMixedTerm* Mixed;
  int MixedCount;
  const TSineTerm* LongPeriod;
  int LongPeriodCount;
  const TSeriesConstants* Const;
  const TRange* Ranges;
};

// Only the length NArgs is taken from the first array. A row where a planet perturbs itself, or a
// multiple beyond MaxMultiple, makes MultipleRanges throw, and in these constexpr initialisers
// that fails the build.
template <std::size_t NArgs, std::size_t NTerms>
constexpr std::array<TRange, NArgs> Ranges(const TArgument (&)[NArgs],
                                           const TPeriodicTerm (&terms)[NTerms],
                                           const TSeriesConstants& k) {
  static_assert(NArgs <= MaxArgs);
  return detail::MultipleRanges<NArgs>(terms, k.OwnArg);
}

// Kept in static storage so that Theories can hold .data() pointers to them.
constexpr auto MerRanges = Ranges(Mer200Arguments, Mer200Terms, Mer200Constants);
constexpr auto VenRanges = Ranges(Ven200Arguments, Ven200Terms, Ven200Constants);
constexpr auto MarRanges = Ranges(Mar200Arguments, Mar200Terms, Mar200Constants);
constexpr auto JupRanges = Ranges(Jup200Arguments, Jup200Terms, Jup200Constants);
constexpr auto SatRanges = Ranges(Sat200Arguments, Sat200Terms, Sat200Constants);
constexpr auto UraRanges = Ranges(Ura200Arguments, Ura200Terms, Ura200Constants);
constexpr auto NepRanges = Ranges(Nep200Arguments, Nep200Terms, Nep200Constants);
constexpr auto PluRanges = Ranges(Plu200Arguments, Plu200Terms, Plu200Constants);

template <typename T, std::size_t N>
constexpr int Count(const T (&)[N]) {
  return static_cast<int>(N);
}

// Indexed by planet number 1..9 (3, the Earth, has no series here).
constexpr TTheory Theories[10] = {
    {},
    {Mer200Arguments, Count(Mer200Arguments), Mer200Terms, Count(Mer200Terms), nullptr, 0, nullptr,
     0, &Mer200Constants, MerRanges.data()},
    {Ven200Arguments, Count(Ven200Arguments), Ven200Terms, Count(Ven200Terms), nullptr, 0,
     Ven200LongPeriod, Count(Ven200LongPeriod), &Ven200Constants, VenRanges.data()},
    {},
    {Mar200Arguments, Count(Mar200Arguments), Mar200Terms, Count(Mar200Terms), nullptr, 0,
     Mar200LongPeriod, Count(Mar200LongPeriod), &Mar200Constants, MarRanges.data()},
    {Jup200Arguments, Count(Jup200Arguments), Jup200Terms, Count(Jup200Terms), Jup200MixedTerms,
     Count(Jup200MixedTerms), nullptr, 0, &Jup200Constants, JupRanges.data()},
    {Sat200Arguments, Count(Sat200Arguments), Sat200Terms, Count(Sat200Terms), Sat200MixedTerms,
     Count(Sat200MixedTerms), nullptr, 0, &Sat200Constants, SatRanges.data()},
    {Ura200Arguments, Count(Ura200Arguments), Ura200Terms, Count(Ura200Terms), Ura200MixedTerms,
     Count(Ura200MixedTerms), nullptr, 0, &Ura200Constants, UraRanges.data()},
    {Nep200Arguments, Count(Nep200Arguments), Nep200Terms, Count(Nep200Terms), nullptr, 0, nullptr,
     0, &Nep200Constants, NepRanges.data()},
    {Plu200Arguments, Count(Plu200Arguments), Plu200Terms, Count(Plu200Terms), Plu200MixedTerms,
     Count(Plu200MixedTerms), nullptr, 0, &Plu200Constants, PluRanges.data()},
};

// The book's rotation of Pluto's B1950 ecliptic coordinates to the ecliptic
// and equinox of date (PLU200); r is unchanged.
void PrecessB1950ToDate(const TSeriesConstants& k, double t, double& l, double& b) {
  const double d = t + k.PrecEpoch;
  const double lr = l / k.PrecDeg;
  const double br = b / k.PrecDeg;
  const double ppi = k.PrecPPi;
  // The node angle incl grows linearly and p quadratically in d, the time counted from the shifted
  // epoch.
  const double incl = k.PrecPi1 * d;
  const double p = (k.PrecP1 + k.PrecP2 * d) * d;
  const double c1 = std::cos(incl), c2 = std::cos(br), c3 = std::cos(ppi - lr);
  const double s1 = std::sin(incl), s2 = std::sin(br), s3 = std::sin(ppi - lr);
  const double x = c2 * c3;
  const double y = c1 * c2 * s3 - s1 * s2;
  const double z = s1 * c2 * s3 + c1 * s2;
  // Arc sine of z, written as atan with (1 - z)(1 + z) under the root.
  b = k.PrecDeg * std::atan(z / std::sqrt((1.0 - z) * (1.0 + z)));
  // atan covers only half a turn, so half a revolution is added when x <= 0 before FracBook
  // reduces the result to [0, 1) of a revolution.
  const double turn = (ppi + p - std::atan(y / x)) / k.P2;
  l = 360.0 * detail::FracBook(x > 0 ? turn : turn + 0.5);
}

TSpherical Evaluate(const TTheory& th, double t) {
  const TSeriesConstants& k = *th.Const;
  double m[MaxArgs];
  TMultiples mult[MaxArgs];
  for (int n = 0; n < th.ArgCount; ++n) {
    // FracBook keeps each mean anomaly in [0, 1) of a revolution before scaling by P2;
    // FillMultiples then caches cos and sin of the multiples the tables need.
    m[n] = k.P2 * detail::FracBook(th.Args[n].PhaseRev + th.Args[n].RateRevPerCentury * t);
    detail::FillMultiples(mult[n], m[n], th.Ranges[n]);
  }
  const TMultiples& own = mult[k.OwnArg];

  double dl = 0, dr = 0, db = 0, u = 0, v = 0;
  for (int n = 0; n < th.TermCount; ++n) {
    const TPeriodicTerm& term = th.Terms[n];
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
    dl += term.DlCos * u + term.DlSin * v;
    dr += term.DrCos * u + term.DrSin * v;
    db += term.DbCos * u + term.DbSin * v;
  }
  for (int n = 0; n < th.MixedCount; ++n) {
    const TMixedTerm& term = th.Mixed[n];
    if (term.K == 0) {
      // The angle combines three mean anomalies directly, without the cached multiples; u and v
      // follow the same K convention as above.
      const double angle =
          term.N[0] * m[term.Arg[0]] + term.N[1] * m[term.Arg[1]] + term.N[2] * m[term.Arg[2]];
      u = std::cos(angle);
      v = std::sin(angle);
    } else {
      u *= t;
      v *= t;
    }
    dl += term.DlCos * u + term.DlSin * v;
    dr += term.DrCos * u + term.DrSin * v;
    db += term.DbCos * u + term.DbSin * v;
  }
  for (int n = 0; n < th.LongPeriodCount; ++n) {
    const TSineTerm& term = th.LongPeriod[n];
    // Long-period terms change only the longitude, each the sine of its own phase in revolutions.
    dl += term.Amplitude * std::sin(k.P2 * (term.PhaseRev + term.RateRevPerCentury * t));
  }
  dl += k.DL0 + (k.DL1 + k.DL2 * t) * t;

  TSpherical out;
  // Phase, own anomaly and the polynomial plus dl (divided by ArcsecPerRev) are summed in
  // revolutions; FracBook times 360 gives [0, 360).
  out.Lon = 360.0 * detail::FracBook(k.LPhase + m[k.OwnArg] / k.P2 +
                                     ((k.LRate1 + k.LRate2 * t) * t + dl) / k.ArcsecPerRev);
  out.Dist = k.R0 + (k.R1 + k.R2 * t) * t + dr * k.DrUnit;
  out.Lat = k.B0Deg + (k.B0 + (k.B1 + k.B2 * t) * t + db) / k.BDiv;
  // Only theories flagged Precess are turned, in place, to the ecliptic of date.
  if (k.Precess) PrecessB1950ToDate(k, t, out.Lon, out.Lat);
  return out;
}

}  // namespace

TSpherical PlanetSeries(int planetNumber, double t) {
  // Entries 0 and 3 of Theories are empty, and Evaluate would dereference their null Const, so
  // this check must precede the lookup.
  if (planetNumber < 1 || planetNumber > 9 || planetNumber == 3) {
    return {common::NotComputed, common::NotComputed, common::NotComputed};
  }
  return Evaluate(Theories[planetNumber], t);
}

}  // namespace astro
