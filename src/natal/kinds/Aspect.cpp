// Kind 2, aspect: an aspect of the set between a first and a second object
// within the orb (mode 0), or becoming exact within the step after the
// moment (mode 1). Also the aspect finder the other kinds share.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "astro/Aspects.h"
#include "common/Angles.h"
#include "natal/kinds/Kinds.h"

namespace natal {

int FirstAspectOf(const TEvSet& aspects, double a, double b, double orb) {
  for (int n = NextMember(aspects, 1, astro::AspectCount); n >= 0;
       n = NextMember(aspects, n + 1, astro::AspectCount)) {
    if (n == 22 || n == 23) continue;
    if (astro::AspectWithin(a, b, orb, astro::AspectTable[static_cast<std::size_t>(n - 1)].Angle))
      return n;
  }
  return 0;
}

int FindAspect(const TEvSet& aspects, double a, double b, double orb, double& deviation) {
  const int n = FirstAspectOf(aspects, a, b, orb);
  deviation = n != 0 ? astro::AspectOrbSigned(n, a, b) : 0;
  return n;
}

bool ExactBetween(const TEvSet& aspects, double a0, double b0, double a1, double b1, int harmonic,
                  double orb, double& strength) {
  const double search = ExactSearchOrb(harmonic);
  double d0, d1;
  const int m0 = FindAspect(aspects, a0, b0, search, d0);
  const int m1 = FindAspect(aspects, a1, b1, search, d1);
  if (m0 == 0 || m0 != m1 || !SignChange(d0, d1)) return false;
  strength = (orb - std::fabs(d1)) / search;
  return true;
}

namespace {

// The positions of both objects at one sample: in the event's coordinate
// after the harmonic, and the bare longitude and latitude for the
// spherical angle.
struct TPair {
  double P1, P2;
  double Lon1, Lat1, Lon2, Lat2;
};

// Great-circle angle between two bodies from their ecliptic longitudes and
// latitudes (haversine form, well-conditioned near 0 and 180 degrees).
double GreatCircle(double lon1, double lat1, double lon2, double lat2) {
  constexpr double r = std::numbers::pi / 180;
  const double s1 = std::sin((lat2 - lat1) * r / 2);
  const double s2 = std::sin((lon2 - lon1) * r / 2);
  const double h = s1 * s1 + std::cos(lat1 * r) * std::cos(lat2 * r) * s2 * s2;
  return 2 * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0))) / r;
}

// Spherical angle (coordinate 3). The conjunction and the opposition are
// judged on the great-circle angle between the two bodies: its distance
// from 0 (from 180) is the deviation, and it takes the sign of the
// longitude deviation, so that "exact" means the bodies pass each other (the
// point of closest approach). The harmonic does not apply to these two. Every
// other aspect of the set is judged on the longitudes after the harmonic.
int FindSpherical(const TEvSet& aspects, const TPair& p, double orb, double& deviation) {
  for (int n = NextMember(aspects, 1, astro::AspectCount); n >= 0;
       n = NextMember(aspects, n + 1, astro::AspectCount)) {
    if (n == 22 || n == 23) continue;
    if (n == 1 || n == 5) {
      const double gamma = GreatCircle(p.Lon1, p.Lat1, p.Lon2, p.Lat2);
      const double off = n == 1 ? gamma : 180 - gamma;
      if (off < orb) {
        deviation = std::copysign(off, astro::AspectOrbSigned(n, p.Lon1, p.Lon2));
        return n;
      }
      continue;
    }
    if (astro::AspectWithin(p.P1, p.P2, orb,
                            astro::AspectTable[static_cast<std::size_t>(n - 1)].Angle)) {
      deviation = astro::AspectOrbSigned(n, p.P1, p.P2);
      return n;
    }
  }
  deviation = 0;
  return 0;
}

int Find(const TEvAspect& a, const TPair& p, double orb, double& deviation) {
  return a.V7 == coSphericalAngle ? FindSpherical(a.A2, p, orb, deviation)
                                  : FindAspect(a.A2, p.P1, p.P2, orb, deviation);
}

void Expand(const TEvRecord& e, TConditionRunner& run) {
  const auto& a = e.Aspect;
  TEvCondition c = ConditionOf(e);
  c.Chart1 = a.A0;
  c.Chart2 = a.A3;
  const bool sameChart = a.A0 == a.A3;
  for (int j = FirstObject(a.A1); j >= 0; j = NextObject(a.A1, j)) {
    for (int k = FirstObject(a.A4); k >= 0; k = NextObject(a.A4, k)) {
      if (sameChart) {
        if (j == k) continue;
        // A pair whose objects are both in both sets is taken once, j < k.
        if (j > k && a.A1.Contains(k) && a.A4.Contains(j)) continue;
      }
      c.Object1 = j;
      c.Object2 = k;
      run.Run(c);
    }
  }
}

bool Available(const TEvCondition& c, const TEvalContext& ctx) {
  const int coord = c.Event->Aspect.V7;
  return coord <= coHelioLatitude && ObjectAvailable(ctx, c.Chart1, c.Object1, coord) &&
         ObjectAvailable(ctx, c.Chart2, c.Object2, coord);
}

bool FrontBackHolds(const TEvAspect& a, const TPair& p0) {
  if (a.A8 == 0 || a.A2.Contains(1) || a.A2.Contains(5)) return true;
  const double d = common::AngleDiff(p0.P2, p0.P1);
  return a.A8 == 1 ? d <= 0 : a.A8 == 2 ? d > 0 : true;
}

// Applying when the deviation shrinks from s-1 to s0; A5 holds the allowed
// motions (0 applying, 1 separating); empty allows both.
bool MotionAllowed(const TEvAspect& a, double devBefore, double devNow) {
  if (a.A5.Empty()) return true;
  const int motion = std::fabs(devBefore) > std::fabs(devNow) ? 0 : 1;
  return a.A5.Contains(motion);
}

bool TestWithinOrb(const TEvAspect& a, const TPair& pm, const TPair& p0, double& strength) {
  const double search = std::max(a.A6, 5.0);
  double dm, d0;
  const int mm = Find(a, pm, search, dm);
  const int m0 = Find(a, p0, search, d0);
  if (mm == 0 || mm != m0 || !MotionAllowed(a, dm, d0)) return false;
  if (a.A6 < 5) {
    if (SignChange(dm, d0)) {
      strength = 1;  // exact between s-1 and s0
      return true;
    }
    const int nm = Find(a, pm, a.A6, dm);
    const int n0 = Find(a, p0, a.A6, d0);
    if (nm == 0 || nm != n0 || !MotionAllowed(a, dm, d0)) return false;
  }
  strength = DeviationStrength(d0, a.A6);
  return true;
}

bool TestExact(const TEvAspect& a, const TPair& p0, const TPair& p1, double& strength) {
  const double search = ExactSearchOrb(a.A9);
  double d0, d1;
  const int m0 = Find(a, p0, search, d0);
  const int m1 = Find(a, p1, search, d1);
  if (m0 == 0 || m0 != m1 || !SignChange(d0, d1)) return false;
  strength = (a.A6 - std::fabs(d1)) / search;
  return true;
}

bool Test(const TEvCondition& c, const TEvalContext& ctx, double& strength) {
  const auto& a = c.Event->Aspect;
  if (!QualifierHolds(a.A11, ctx, c.Chart1, c.Object1) ||
      !QualifierHolds(a.A44, ctx, c.Chart2, c.Object2))
    return false;
  const TSampleSeq s1 = ctx.SeqBeside(c.Chart1, c.Chart2);
  const TSampleSeq s2 = ctx.SeqBeside(c.Chart2, c.Chart1);
  const bool angular = AngularCoordinate(a.V7);
  auto pair = [&](int i) {
    TPair p;
    p.P1 = ApplyHarmonic(CoordValue(s1[i], c.Object1, a.V7), a.A9, angular);
    p.P2 = ApplyHarmonic(CoordValue(s2[i], c.Object2, a.V7), a.A9, angular);
    p.Lon1 = s1[i].Lon[static_cast<std::size_t>(c.Object1)];
    p.Lon2 = s2[i].Lon[static_cast<std::size_t>(c.Object2)];
    p.Lat1 = c.Object1 < astro::BodyCount ? s1[i].Lat[static_cast<std::size_t>(c.Object1)] : 0;
    p.Lat2 = c.Object2 < astro::BodyCount ? s2[i].Lat[static_cast<std::size_t>(c.Object2)] : 0;
    return p;
  };
  const TPair p0 = pair(S0);
  if (p0.P1 == NotComputed || p0.P2 == NotComputed) return false;
  bool holds;
  if (c.Mode == 0) {
    holds = TestWithinOrb(a, pair(SMinus), p0, strength);
  } else {
    holds = TestExact(a, p0, pair(SPlus), strength);
  }
  return holds && FrontBackHolds(a, p0);
}

void NeedQualifier(const TEvQualifier& q, TEvSet& natal, TEvSet& transit) {
  constexpr std::uint16_t Twelve = 0x1FFE;
  if (q.Houses & Twelve) NeedCusps(natal, transit, q.HouseChart);
  if (q.RuledHouses & Twelve) NeedCusps(natal, transit, q.RuledChart);
}

void Needs(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  const auto& a = e.Aspect;
  NeedObjects(natal, transit, a.A0, a.A1);
  NeedObjects(natal, transit, a.A3, a.A4);
  NeedQualifier(a.A11, natal, transit);
  NeedQualifier(a.A44, natal, transit);
}

}  // namespace

const TKindOps AspectOps = {Expand, Available, Test, Needs};

}  // namespace natal
