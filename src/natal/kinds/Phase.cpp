// Kind 7, phase: the Moon in one of the eight 45-degree sectors of its
// elongation from the Sun, or a planet in one of the eight sectors that its
// stations cut from its heliocentric elongation (Phase.dat). Each phase has
// three parts of 15 degrees of phase angle.

#include <algorithm>
#include <cmath>

#include "natal/kinds/Kinds.h"

namespace natal {
namespace {

void Expand(const TEvRecord& e, TConditionRunner& run) {
  const auto& f = e.Phase;
  TEvCondition c = ConditionOf(e);
  c.Chart1 = f.F1;
  c.Object1 = f.F0;
  for (int p = NextMember(f.F2, 1, 8); p >= 0; p = NextMember(f.F2, p + 1, 8)) {
    c.Object2 = p;
    run.Run(c);
  }
}

bool Available(const TEvCondition& c, const TEvalContext& ctx) {
  // Planet 0 and codes above 9 never hold; nothing to read for them.
  if (c.Object1 < 1 || c.Object1 > 9) return false;
  return ObjectAvailable(ctx, c.Chart1, astro::ObjSun) &&
         ObjectAvailable(ctx, c.Chart1, astro::ObjMoon) &&
         ObjectAvailable(ctx, c.Chart1, c.Object1, coPhase);
}

bool Test(const TEvCondition& c, const TEvalContext& ctx, double&) {
  const TSampleSeq seq = ctx.Seq(c.Chart1);
  const double angle = PhaseAngle(ctx, seq[S0], c.Object1, seq.Moment[S0]);
  if (angle == NotComputed) return false;
  const int phase = std::min(8, static_cast<int>(std::floor(angle / 45)) + 1);
  const int part = 1 + static_cast<int>(std::floor(angle / 15)) % 3;
  return phase == c.Object2 && c.Event->Phase.F3.Contains(part);
}

void Needs(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  const auto& f = e.Phase;
  NeedObject(natal, transit, f.F1, astro::ObjSun);
  NeedObject(natal, transit, f.F1, astro::ObjMoon);
  NeedObject(natal, transit, f.F1, f.F0);
}

}  // namespace

const TKindOps PhaseOps = {Expand, Available, Test, Needs};

}  // namespace natal
