#pragma once
// Internal: MOON with its intermediate values, for step-by-step checks.

#include "astro/Planets.h"

namespace astro::detail {

struct TMoonDetails {
  double DL0 = 0, DL = 0, DLS = 0, DF = 0, DD = 0, DGAM = 0;  // long-period corrections
  double L0 = 0, l = 0, lp = 0, F = 0, D = 0;                 // mean arguments, radians
  double DLAMSolar = 0, DLAM = 0, DS = 0, GAM1C = 0;          // arcsec
  double SINPI = 0;                                           // before scaling, arcsec
  double N = 0;                                               // arcsec
};

TSpherical MoonSeries(double t, TMoonDetails* details);

}  // namespace astro::detail
