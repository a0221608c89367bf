// MOON (Montenbruck & Pfleger, Astronomy on the Personal Computer, ch. 7), a
// condensed form of Brown's lunar theory: the Moon's geocentric ecliptic
// coordinates, mean equinox and ecliptic of date, distance in Earth radii.

#include "astro/MoonSeries.h"

#include <cmath>
#include <iterator>

#include "astro/PlanetMath.h"
#include "astro/tables/MoonTable.h"

namespace astro {
namespace detail {
namespace {

using namespace tables;

constexpr int MaxMoonMultiple = 6;
constexpr int MoonTables = 5;  // index 0 unused (L0 takes no multiples)

// co/si[k][j + MaxMoonMultiple]: fac^|j| cos and sin of j times argument k.
struct TMoonMultiples {
  double Co[MoonTables][2 * MaxMoonMultiple + 1];
  double Si[MoonTables][2 * MaxMoonMultiple + 1];
};

// The arguments come in the order L0, l, l', F, D, each its own table index.
constexpr bool ArgumentsFit() {
  int n = 0;
  for (const TMoonArgument& a : MoonArguments) {
    if (a.TableIndex != n++ || a.MaxMultiple > MaxMoonMultiple) return false;
  }
  for (const TMoonSolarTerm& s : MoonSolarTerms) {
    if (s.p < -4 || s.p > 4 || s.q < -3 || s.q > 3 || s.r < -4 || s.r > 4 || s.s < -6 || s.s > 6)
      return false;
  }
  return std::size(MoonArguments) == 5;
}
static_assert(ArgumentsFit());

// (x, y) = scaled cos and sin of p l + q l' + r F + s D.
inline void Term(const TMoonMultiples& m, int p, int q, int r, int s, double& x, double& y) {
  const int idx[4] = {p, q, r, s};
  bool first = true;
  for (int k = 0; k < 4; ++k) {
    if (idx[k] == 0) continue;
    const double c = m.Co[k + 1][idx[k] + MaxMoonMultiple];
    const double si = m.Si[k + 1][idx[k] + MaxMoonMultiple];
    if (first) {
      x = c;
      y = si;
      first = false;
    } else {
      const double nx = x * c - y * si;
      y = y * c + x * si;
      x = nx;
    }
  }
  if (first) {
    x = 1.0;
    y = 0.0;
  }
}

}  // namespace

TSpherical MoonSeries(double t, TMoonDetails* details) {
  const TMoonConstants& k = MoonConstants;
  auto sine = [&k](double rev) { return std::sin(k.PI2 * FracBook(rev)); };

  double corr[6] = {};  // indexed by TMoonCorrection
  for (const TMoonLongPeriodTerm& term : MoonLongPeriod) {
    corr[static_cast<int>(term.Target)] +=
        term.Amplitude * sine(term.PhaseRev + term.RateRevPerCentury * t);
  }
  corr[static_cast<int>(TMoonCorrection::DD)] =
      corr[static_cast<int>(TMoonCorrection::DL0)] - corr[static_cast<int>(TMoonCorrection::DLS)];
  const double dgam = corr[static_cast<int>(TMoonCorrection::DGAM)];

  const double t2 = t * t;
  double arg[5];
  TMoonMultiples m;
  for (int n = 0; n < 5; ++n) {
    const TMoonArgument& a = MoonArguments[n];
    const double angle =
        k.PI2 * FracBook(a.C0 + a.C1 * t + a.C2 * t2) + corr[static_cast<int>(a.Corr)] / k.ARC;
    arg[n] = angle;
    const int tab = a.TableIndex;
    if (tab == 0) continue;
    const double fac = a.Fac0 + a.FacT * t + a.FacDgam * dgam;
    double* co = m.Co[tab] + MaxMoonMultiple;
    double* si = m.Si[tab] + MaxMoonMultiple;
    co[0] = 1.0;
    si[0] = 0.0;
    co[1] = std::cos(angle) * fac;
    si[1] = std::sin(angle) * fac;
    for (int j = 2; j <= a.MaxMultiple; ++j) {
      co[j] = co[j - 1] * co[1] - si[j - 1] * si[1];
      si[j] = si[j - 1] * co[1] + co[j - 1] * si[1];
    }
    for (int j = 1; j <= a.MaxMultiple; ++j) {
      co[-j] = co[j];
      si[-j] = -si[j];
    }
  }

  double dlam = k.DLAM0, ds = k.DS0, gam1c = k.GAM1C0, sinpi = k.SINPI0;
  double x = 0, y = 0;
  for (const TMoonSolarTerm& term : MoonSolarTerms) {
    Term(m, term.p, term.q, term.r, term.s, x, y);
    dlam += term.Dlam * y;
    ds += term.Ds * y;
    gam1c += term.Gam1c * x;
    sinpi += term.Sinpi * x;
  }
  double n = 0;
  for (const TMoonNTerm& term : MoonNTerms) {
    Term(m, term.p, term.q, term.r, term.s, x, y);
    n += term.N * y;
  }
  const double dlamSolar = dlam;
  for (const TSineTerm& term : MoonPlanetaryTerms) {
    dlam = dlam + term.Amplitude * sine(term.PhaseRev + term.RateRevPerCentury * t);
  }

  // Argument order in the table: L0, l, l', F, D.
  const double s = arg[3] + ds / k.ARC;
  const double fac = k.BetaFac0 + k.BetaFacDgam * dgam;
  TSpherical out;
  out.Lon = 360.0 * FracBook((arg[0] + dlam / k.ARC) / k.PI2);
  out.Lat = (fac * (k.GammaA + k.GammaB + gam1c) * std::sin(s) + k.Sin3S * std::sin(3.0 * s) + n) /
            k.LatDiv;
  out.Dist = k.ARC / (sinpi * k.SinpiScale);
  if (details) {
    details->DL0 = corr[static_cast<int>(TMoonCorrection::DL0)];
    details->DL = corr[static_cast<int>(TMoonCorrection::DL)];
    details->DLS = corr[static_cast<int>(TMoonCorrection::DLS)];
    details->DF = corr[static_cast<int>(TMoonCorrection::DF)];
    details->DD = corr[static_cast<int>(TMoonCorrection::DD)];
    details->DGAM = dgam;
    details->L0 = arg[0];
    details->l = arg[1];
    details->lp = arg[2];
    details->F = arg[3];
    details->D = arg[4];
    details->DLAMSolar = dlamSolar;
    details->DLAM = dlam;
    details->DS = ds;
    details->GAM1C = gam1c;
    details->SINPI = sinpi;
    details->N = n;
  }
  return out;
}

}  // namespace detail

TSpherical MoonSeries(double t) { return detail::MoonSeries(t, nullptr); }

}  // namespace astro
