// Kind 3, midpoint: an aspect of a third object to the midpoint of a pair
// (within the orb at s-1 and s0 in mode 0; becoming exact after the moment
// in mode 1).

#include "astro/Aspects.h"
#include "natal/kinds/Kinds.h"

namespace natal {
namespace {

void Expand(const TEvRecord& e, TConditionRunner& run) {
  const auto& m = e.Midpoint;
  TEvCondition c = ConditionOf(e);
  c.Chart1 = m.M4;  // the third object
  c.Chart2 = m.M0;  // the pair
  for (int k = FirstObject(m.M5); k >= 0; k = NextObject(m.M5, k)) {
    c.Object1 = k;
    run.Run(c);
  }
}

bool Available(const TEvCondition& c, const TEvalContext& ctx) {
  const auto& m = c.Event->Midpoint;
  return m.M7 <= coHelioLongitude && ObjectAvailable(ctx, c.Chart2, m.M1, m.M7) &&
         ObjectAvailable(ctx, c.Chart2, m.M2, m.M7) &&
         ObjectAvailable(ctx, c.Chart1, c.Object1, m.M7);
}

bool Test(const TEvCondition& c, const TEvalContext& ctx, double& strength) {
  const auto& m = c.Event->Midpoint;
  const TSampleSeq pair = ctx.SeqBeside(c.Chart2, c.Chart1);
  const TSampleSeq third = ctx.SeqBeside(c.Chart1, c.Chart2);
  auto mid = [&](int i) {
    return astro::Midpoint(ApplyHarmonic(CoordValue(pair[i], m.M1, m.M7), m.M8, true),
                           ApplyHarmonic(CoordValue(pair[i], m.M2, m.M7), m.M8, true));
  };
  auto pos = [&](int i) {
    return ApplyHarmonic(CoordValue(third[i], c.Object1, m.M7), m.M8, true);
  };
  // A conjunction of the midpoint with one of its own two objects says nothing.
  const bool ownObject = c.Chart1 == c.Chart2 && (c.Object1 == m.M1 || c.Object1 == m.M2);
  if (c.Mode == 0) {
    double dm, d0;
    const int am = FindAspect(m.M3, mid(SMinus), pos(SMinus), m.M6, dm);
    const int a0 = FindAspect(m.M3, mid(S0), pos(S0), m.M6, d0);
    if (a0 == 0 || a0 != am || (a0 == 1 && ownObject)) return false;
    strength = DeviationStrength(d0, m.M6);
    return true;
  }
  if (FirstAspectOf(m.M3, mid(S0), pos(S0), ExactSearchOrb(m.M8)) == 1 && ownObject) return false;
  return ExactBetween(m.M3, mid(S0), pos(S0), mid(SPlus), pos(SPlus), m.M8, m.M6, strength);
}

void Needs(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  const auto& m = e.Midpoint;
  NeedObject(natal, transit, m.M0, m.M1);
  NeedObject(natal, transit, m.M0, m.M2);
  NeedObjects(natal, transit, m.M4, m.M5);
}

}  // namespace

const TKindOps MidpointOps = {Expand, Available, Test, Needs};

}  // namespace natal
