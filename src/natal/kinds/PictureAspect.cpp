// Kind 8, picture aspect: the arc from a base object to an aspecting one
// (AN61 = 0), or the sum of both positions (AN61 = 1), equals AN5 within the
// orb AN6 (mode 0) or passes AN5 within the step after the moment (mode 1).

#include <cmath>

#include "common/Angles.h"
#include "natal/kinds/Kinds.h"

namespace natal {
namespace {

void Expand(const TEvRecord& e, TConditionRunner& run) {
  const auto& p = e.PictureAspect;
  TEvCondition c = ConditionOf(e);
  c.Chart1 = p.AN1;
  c.Chart2 = p.AN3;
  const bool sameChart = p.AN1 == p.AN3;
  for (int j = FirstObject(p.AN2); j >= 0; j = NextObject(p.AN2, j)) {
    for (int k = FirstObject(p.AN4); k >= 0; k = NextObject(p.AN4, k)) {
      if (sameChart) {
        if (j == k) continue;
        // A pair whose objects are both in both sets is taken once, k < j.
        if (j < k && p.AN2.Contains(k) && p.AN4.Contains(j)) continue;
      }
      c.Object1 = j;
      c.Object2 = k;
      run.Run(c);
    }
  }
}

// Positions are angles: longitude, right ascension or heliocentric
// longitude (the spherical angle reads the longitude).
bool Available(const TEvCondition& c, const TEvalContext& ctx) {
  const int coord = c.Event->PictureAspect.AN7;
  return coord <= coSphericalAngle && ObjectAvailable(ctx, c.Chart1, c.Object1, coord) &&
         ObjectAvailable(ctx, c.Chart2, c.Object2, coord);
}

bool Test(const TEvCondition& c, const TEvalContext& ctx, double& strength) {
  const auto& p = c.Event->PictureAspect;
  const TSampleSeq base = ctx.SeqBeside(c.Chart1, c.Chart2);
  const TSampleSeq other = ctx.SeqBeside(c.Chart2, c.Chart1);
  const double sigma = p.AN61 == 1 ? 1 : -1;
  auto w = [&](int i) {
    return common::ModReal(360, sigma * CoordValue(base[i], c.Object1, p.AN7) +
                                    CoordValue(other[i], c.Object2, p.AN7));
  };
  const double w0 = w(S0);
  if (c.Mode == 0) {
    const double wm = w(SMinus);
    const double dist0 = common::ArcDistance(w0 - p.AN5);
    if (!common::OnShorterArc(wm, p.AN5, w0) && !(dist0 <= p.AN6)) return false;
    strength = p.AN6 > 0 ? (p.AN6 - dist0) / p.AN6 : 1;
    if (!p.AN8.Empty()) {
      const int motion = common::ArcDistance(wm - p.AN5) > dist0 ? 0 : 1;  // 0 applying
      if (!p.AN8.Contains(motion)) return false;
    }
    return true;
  }
  const double w1 = w(SPlus);
  return common::OnShorterArc(w0, p.AN5, w1) &&
         SignChange(common::AngleDiff(p.AN5, w0), common::AngleDiff(p.AN5, w1));
}

void Needs(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  const auto& p = e.PictureAspect;
  NeedObjects(natal, transit, p.AN1, p.AN2);
  NeedObjects(natal, transit, p.AN3, p.AN4);
}

}  // namespace

const TKindOps PictureAspectOps = {Expand, Available, Test, Needs};

}  // namespace natal
