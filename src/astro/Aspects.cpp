/*
 * Tests whether two positions stand in an aspect and locates aspect points, signed orbs, midpoints
 * and separations; every function is pure and shares no state. AspectWithin is the core test, and
 * AnyAspect and FirstAspect run it for each number of an AspectSet through AspectTable.
 * AspectPoint picks between the two candidate points with Nearer, and AspectOrbSigned and
 * AnglePointSigned measure from that point with SignedDistance. ConjunctionWithin and
 * OppositionWithin first require both ends of an interval to be within the orb, then sample 50
 * interpolated positions through Separation.
 */
#include "astro/Aspects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/Angles.h"

namespace astro {

namespace {

constexpr double Rad = std::numbers::pi / 180.0;
constexpr double Deg = 180.0 / std::numbers::pi;

double Reduced(double x) { return common::ModReal(360.0, x); }

// Special codes are at 1000 and above; angles below 500 are plain angles.
constexpr double SpecialCodeFrom = 500;

// Of two candidate points, the one nearer to c (the second on a tie).
double Nearer(double first, double second, double c) {
  // The comparison is strict, so a tie goes to the second point: first 10 and second 350 are both
  // 10 from c = 0, so 350 is returned.
  return common::ArcDistance(first - c) < common::ArcDistance(second - c) ? first : second;
}

// Distance of `from` to `point`, positive when the point lies ahead of `from`.
double SignedDistance(double point, double from) {
  const double d = common::ArcDistance(point - from);
  // Example: point 10 from 350 reduces to 20, so +20. Point 350 from 10 reduces to 340, which is
  // past 180, so -20. Exactly 180 counts as ahead.
  return Reduced(point - from) <= 180.0 ? d : -d;
}

}  // namespace

bool AspectWithin(double a, double b, double orb, double angle) {
  if (a == NotComputed || b == NotComputed) return false;
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(orb)) return false;
  if (angle < SpecialCodeFrom) {
    // g is b - a reduced. It is compared with both angle and 360 - angle so either direction
    // counts: a = 10, b = 250, angle 120 gives g = 240, which matches 360 - 120.
    const double g = Reduced(b - a);
    return std::min(std::fabs(g - angle), std::fabs(g - (360.0 - angle))) < orb;
  }
  // The caller's orb is ignored here: b is mirrored and then a conjunction within 1 degree is
  // tested, so a = 10, b = 170 holds.
  if (angle == AspectAntiscion) return AspectWithin(a, Reduced(180.0 - b), 1.0, 0.0);
  if (angle == AspectContraAntiscion) return AspectWithin(a, Reduced(-b), 1.0, 0.0);
  // Both parallels take raw declinations, not reduced, and the fixed ParallelOrb rather than orb.
  if (angle == AspectParallel) return std::fabs(b - a) < ParallelOrb;
  if (angle == AspectContraParallel) return std::fabs(a + b) < ParallelOrb;
  // Codes of 500 and above that are none of the four are never an aspect.
  return false;
}

bool AnyAspect(const AspectSet& aspects, double a, double b, double orb) {
  // Bit n is aspect n, so bit 0 is never consulted.
  for (int n = 1; n <= AspectCount; ++n)
    if (aspects.test(static_cast<std::size_t>(n)) &&
        AspectWithin(a, b, orb, AspectTable[n - 1].Angle))
      return true;
  return false;
}

int FirstAspect(const AspectSet& aspects, double a, double b, double orb) {
  for (int n = 1; n <= AspectCount; ++n) {
    if (n == 22 || n == 23) continue;  // parallels take declinations, not these longitudes
    if (aspects.test(static_cast<std::size_t>(n)) &&
        AspectWithin(a, b, orb, AspectTable[n - 1].Angle))
      return n;
  }
  return 0;
}

double AspectPoint(int n, double d, double c) {
  // The conjunction, opposition and both antiscia are placed directly; these placements do not
  // depend on c.
  switch (n) {
    case 1:
      return d;
    case 5:
      return Reduced(d + 180.0);
    case 19:
      return Reduced(180.0 - d);
    case 20:
      return Reduced(-d);
    default:
      break;
  }
  const TAspect* aspect = AspectByNumber(n);
  // Unknown numbers and the declination aspects (22, 23) have no point on
  // the ecliptic: the conjunction's.
  if (!aspect || aspect->Angle >= SpecialCodeFrom) return Reduced(d);
  // Example: aspect 3 (90 degrees), d = 10, c = 100 gives candidates 100 and 280; 100 is nearer to
  // c.
  return Nearer(Reduced(d + aspect->Angle), Reduced(d - aspect->Angle), c);
}

double AspectOrbSigned(int n, double a, double b) {
  // Parallels return the declination difference or sum unreduced, not a distance on the circle.
  if (n == 22) return b - a;
  if (n == 23) return a + b;
  // Example: n = 5, a = 10, b = 195 puts the point at 190; measured from 195 that is -5, so the
  // point lies behind b.
  return SignedDistance(AspectPoint(n, a, b), b);
}

double AnglePoint(double alpha, double b, double c) {
  // At 0 and 180 both candidates are one point, so no choice is made.
  if (alpha == 0) return b;
  if (alpha == 180) return Reduced(b + 180.0);
  return Nearer(Reduced(b + alpha), Reduced(b - alpha), c);
}

double AnglePointSigned(double alpha, double b, double c) {
  return SignedDistance(AnglePoint(alpha, b, c), c);
}

double Midpoint(double a, double b) {
  const double m = (a + b) / 2.0;
  // The plain mean lies on the longer arc when it is more than 90 from b: a = 350, b = 10 gives
  // 180, which is turned to 0.
  return common::ArcDistance(m - b) > 90.0 ? Reduced(m + 180.0) : m;
}

double Separation(double d1, double d2) {
  // Rounding can push the product just past 1 or -1, where acos would give NaN; the clamp prevents
  // that.
  const double c = std::clamp(std::cos(d1 * Rad) * std::cos(d2 * Rad), -1.0, 1.0);
  return std::acos(c) * Deg;
}

bool ConjunctionWithin(double orb, double limit, double T1, double d1, double e1, double T0,
                       double d0, double e0, double* best) {
  (void)T1;  // the samples are spaced evenly; the moments only name the interval
  (void)T0;
  if (Separation(d0, e0) > orb || Separation(d1, e1) > orb) return false;
  double smallest = orb;
  for (int i = 1; i <= 50; ++i) {
    // f runs from 0 to 1 in 49 steps, so both ends are sampled. smallest starts at orb, so *best
    // never exceeds the orb.
    const double f = (i - 1) / 49.0;
    smallest = std::min(smallest, Separation(d0 + (d1 - d0) * f, e0 + (e1 - e0) * f));
  }
  if (best) *best = smallest;
  return smallest < limit;
}

namespace {
double OppositionSeparation(const OppositionAngles& p) {
  // AngleDiff takes the differences, so a pair such as 359 and 1 counts as 2 degrees apart, not
  // 358.
  return Separation(common::AngleDiff(p.Lat1, p.Lat2), common::AngleDiff(p.Lon1, p.Lon2));
}
}  // namespace

bool OppositionWithin(double orb, double limit, double T1, const OppositionAngles& at1, double T0,
                      const OppositionAngles& at0, double* best) {
  (void)T1;
  (void)T0;
  // Both ends must be at least 180 - orb apart, otherwise the search is skipped.
  if (180.0 - orb > std::fabs(OppositionSeparation(at0)) ||
      180.0 - orb > std::fabs(OppositionSeparation(at1)))
    return false;
  double smallest = orb;
  for (int i = 1; i <= 50; ++i) {
    const double f = (i - 1) / 49.0;
    auto lerp = [f](double x0, double x1) { return x0 + (x1 - x0) * f; };
    // Longitudes move the short way: 359 -> 1 passes 0, not 180.
    auto lerpAngle = [f](double x0, double x1) { return x0 + common::AngleDiff(x1, x0) * f; };
    const OppositionAngles p{lerp(at0.Lat1, at1.Lat1), lerp(at0.Lat2, at1.Lat2),
                             lerpAngle(at0.Lon1, at1.Lon1), lerpAngle(at0.Lon2, at1.Lon2)};
    // The distance from exact opposition is kept; it starts from the orb, as for the conjunction.
    smallest = std::min(smallest, 180.0 - OppositionSeparation(p));
  }
  if (best) *best = smallest;
  return smallest < limit;
}

}  // namespace astro
