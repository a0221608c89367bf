#pragma once
// Internal helpers of the astronomical engine: degree trigonometry and the
// fractional parts the theories use. Not part of the public interface.

#include <cmath>
#include <numbers>

namespace astro::detail {

inline constexpr double Deg = std::numbers::pi / 180.0;
inline constexpr double Rad = 180.0 / std::numbers::pi;

// The book's FRAC: x - trunc(x), plus 1 when negative; in [0, 1).
inline double FracBook(double x) {
  x -= std::trunc(x);
  return x < 0 ? x + 1.0 : x;
}

// x modulo 360 in [0, 360).
inline double Mod360(double x) {
  const double r = x - 360.0 * std::floor(x / 360.0);
  return r >= 360.0 ? 0.0 : r;
}

// Arc sine in degrees as atan(x / sqrt(1 - x^2)), exactly +-90 for |x| >= 1.
inline double AsinDeg(double x) {
  if (x >= 1.0) return 90.0;
  if (x <= -1.0) return -90.0;
  return std::atan(x / std::sqrt(1.0 - x * x)) * Rad;
}

}  // namespace astro::detail
