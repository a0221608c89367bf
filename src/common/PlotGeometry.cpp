/*
 * Maps a value linearly onto a pixel span, computing in double, then rounding and clamping so the
 * result always fits an int.
 */
#include "common/PlotGeometry.h"

#include <algorithm>
#include <cmath>

namespace common {

int ScaleToPixels(double v, double lo, double hi, int p0, int p1) {
  if (hi == lo) return p0;
  const double offset = (v - lo) * (static_cast<double>(p1) - p0) / (hi - lo);
  if (std::isnan(offset)) return p0;
  constexpr double kLimit = 1e9;
  const double position = std::clamp(p0 + std::nearbyint(offset), -kLimit, kLimit);
  return static_cast<int>(position);
}

}  // namespace common
