/*
 * Floor, fraction and modulo helpers return 0 or saturate on input that is not finite. All circle
 * arithmetic is built on ModReal: IsAhead and ArcDistance reduce a difference into [0, 360),
 * AngleDiff and the angular interpolators use them to go the short way round, and SignNumber maps
 * a reduced longitude to 1..12.
 */
#include "common/Angles.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace common {

std::int64_t FloorInt(double x) {
  if (std::isnan(x)) return 0;
  const double f = std::floor(x);
  // 2^63 is the first double outside the range.
  if (f >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (f < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(f);
}

double FracPart(double x) {
  if (!std::isfinite(x)) return 0;
  const double f = x - std::floor(x);
  // For a tiny negative x, x - floor(x) can round to exactly 1 (-1e-20 gives 1 - 1e-20, which
  // rounds to 1.0), so 1 is folded to 0 to keep the result in [0, 1).
  return f >= 1.0 ? 0.0 : f;
}

double ModReal(double n, double x) {
  if (!(n > 0) || !std::isfinite(x) || !std::isfinite(n)) return 0;
  // Already in range: fmod would return x itself (and 0 for -0).
  if (x >= 0 && x < n) return x == 0 ? 0 : x;
  double r = std::fmod(x, n);
  if (r < 0) r += n;
  // A tiny negative remainder plus n can round up to n itself; -0 becomes 0.
  if (r >= n || r == 0) r = 0;
  return r;
}

bool IsAhead(double a, double b) { return ModReal(360, b - a) <= 180; }

double ArcDistance(double x) {
  const double m = ModReal(360, x);
  return m > 180 ? 360 - m : m;
}

double AngleDiff(double a, double b) {
  const double d = ArcDistance(a - b);
  // The sign comes from IsAhead(b, a). For AngleDiff(10, 350), a - b = -340 and ArcDistance gives
  // 20; ModReal(360, 10 - 350) = 20 <= 180, so the result is +20.
  return IsAhead(b, a) ? d : -d;
}

bool OnShorterArc(double a, double b, double c) {
  double s = a;
  double e = c;
  // The ends are ordered so that s..e runs forward along the shorter arc; b is on it when its
  // forward offset from s does not exceed the arc's length.
  if (IsAhead(c, a)) {
    s = c;
    e = a;
  }
  return ModReal(360, e - s) >= ModReal(360, b - s);
}

double Interpolate(double a, double b, double c, double d, double e) {
  if (b == c) return e;
  return e + (d - e) * (a - c) / (b - c);
}

double InterpolateAngle(double a, double b, double c, double d, double e) {
  if (b == c) return ModReal(360, e);
  return ModReal(360, e + AngleDiff(d, e) * (a - c) / (b - c));
}

double InterpolateAngleByAngle(double a, double b, double c, double d, double e) {
  const double span = AngleDiff(b, c);
  if (span == 0) return ModReal(360, e);
  return ModReal(360, e + AngleDiff(a, c) * AngleDiff(d, e) / span);
}

double FullAtan(double x, double y) {
  constexpr double pi = std::numbers::pi;
  // For x = 0 the result is fixed by the sign of y, so (0, 0) gives pi/2 where atan2 would give 0.
  if (x == 0) return y >= 0 ? pi / 2 : 3 * pi / 2;
  double r = std::atan2(y, x);
  if (r < 0) r += 2 * pi;
  // Adding 2 pi to a tiny negative angle can round to 2 pi itself, which is folded to 0.
  if (r >= 2 * pi) r = 0;
  return r;
}

int CyclicStep(int a, int n, int direction) {
  if (direction == -1) return a <= 1 ? n : a - 1;
  if (direction == 1) return a >= n ? 1 : a + 1;
  return a;
}

int SignNumber(double longitude) {
  if (!std::isfinite(longitude)) return 1;
  // The cast truncates: 29.99 gives sign 1, and ModReal(360, -30) = 330 gives 330 / 30 = 11, sign
  // 12.
  const int n = static_cast<int>(ModReal(360, longitude) / 30.0) + 1;
  return n < 1 ? 1 : (n > 12 ? 1 : n);
}

}  // namespace common
