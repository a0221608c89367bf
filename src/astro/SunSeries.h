#pragma once
// Internal: SUN200 with its intermediate sums, for step-by-step checks.

#include "astro/Planets.h"

namespace astro::detail {

struct TSun200Details {
  double DLPlanets = 0, DRPlanets = 0, DBPlanets = 0;  // after the planetary table
  double DL = 0, DR = 0, DB = 0;                       // before the assembly
};

TSpherical Sun200(double t, TSun200Details* details);

}  // namespace astro::detail
