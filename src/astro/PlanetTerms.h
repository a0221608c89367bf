#pragma once
// Internal: the machinery shared by SUN200 and MER200 ... PLU200 — cosines
// and sines of the multiples of a mean anomaly by the addition theorem, and
// the ranges of multiples a term table needs, found at compile time.

#include <array>
#include <cmath>
#include <cstddef>

#include "astro/tables/TableTypes.h"

namespace astro::detail {

inline constexpr int MaxMultiple = 16;

// cos and sin of j * angle for j in [Lo, Hi] (|j| <= MaxMultiple), built
// upwards from j = 1 and downwards from j = -1 by the addition theorem, as
// the book does.
struct TMultiples {
  double C[2 * MaxMultiple + 1];
  double S[2 * MaxMultiple + 1];
  double Cos(int j) const { return C[j + MaxMultiple]; }
  double Sin(int j) const { return S[j + MaxMultiple]; }
};

struct TRange {
  int Lo = 0;
  int Hi = 0;
};

inline void FillMultiples(TMultiples& m, double angle, TRange range) {
  const double cm = std::cos(angle);
  const double sm = std::sin(angle);
  double* c = m.C + MaxMultiple;
  double* s = m.S + MaxMultiple;
  c[0] = 1.0;
  s[0] = 0.0;
  if (range.Hi >= 1) {
    c[1] = cm;
    s[1] = sm;
    for (int j = 2; j <= range.Hi; ++j) {
      c[j] = c[j - 1] * cm - s[j - 1] * sm;
      s[j] = s[j - 1] * cm + c[j - 1] * sm;
    }
  }
  if (range.Lo <= -1) {
    c[-1] = cm;
    s[-1] = -sm;
    for (int j = -2; j >= range.Lo; --j) {
      c[j] = c[j + 1] * cm + s[j + 1] * sm;
      s[j] = s[j + 1] * cm - c[j + 1] * sm;
    }
  }
}

// The multiples each argument needs: the own anomaly from its I column
// (at least 0..1), every perturber from its i column (including 0).
template <std::size_t NArgs, std::size_t NTerms>
constexpr std::array<TRange, NArgs> MultipleRanges(const tables::TPeriodicTerm (&terms)[NTerms],
                                                   int ownArg) {
  std::array<TRange, NArgs> r{};
  r[ownArg].Hi = 1;
  for (const auto& term : terms) {
    if (term.Arg == ownArg) throw "a planet does not perturb itself";
    TRange& own = r[ownArg];
    if (term.I < own.Lo) own.Lo = term.I;
    if (term.I > own.Hi) own.Hi = term.I;
    TRange& per = r[term.Arg];
    if (term.i < per.Lo) per.Lo = term.i;
    if (term.i > per.Hi) per.Hi = term.i;
  }
  for (const TRange& x : r) {
    if (x.Lo < -MaxMultiple || x.Hi > MaxMultiple) throw "multiple out of range";
  }
  return r;
}

}  // namespace astro::detail
