// Kind 1, motion: speed class, acceleration and direction (mode 0), or a
// station or a change of acceleration within the step after the moment
// (mode 1).

#include <cmath>

#include "common/Angles.h"
#include "natal/kinds/Kinds.h"

namespace natal {
namespace {

// One condition per object of V1, read in chart V0, in increasing code.
void Expand(const TEvRecord& e, TConditionRunner& run) {
  const auto& m = e.Motion;
  TEvCondition c = ConditionOf(e);
  c.Chart1 = m.V0;
  for (int j = FirstObject(m.V1); j >= 0; j = NextObject(m.V1, j)) {
    c.Object1 = j;
    run.Run(c);
  }
}

bool Available(const TEvCondition& c, const TEvalContext& ctx) {
  const int coord = c.Event->Motion.V5;
  return coord <= coRightAscension && ObjectAvailable(ctx, c.Chart1, c.Object1, coord);
}

bool Test(const TEvCondition& c, const TEvalContext& ctx, double&) {
  const auto& m = c.Event->Motion;
  const TSampleSeq seq = ctx.Seq(c.Chart1);
  const double step = seq.StepDays;
  // A zero step would divide by zero in the speeds below.
  if (step == 0) return false;
  double x[4];
  // All four samples s-1..s+2 must be computed, even in mode 0, which reads only three.
  for (int i = 0; i < 4; ++i) {
    x[i] = CoordValue(seq[i], c.Object1, m.V5);
    if (x[i] == NotComputed) return false;
  }
  // sp0 is the speed over the step ending at the moment, sp1 over the step after it, in units per
  // day.
  const double sp0 = common::AngleDiff(x[S0], x[SMinus]) / step;
  const double sp1 = common::AngleDiff(x[SPlus], x[S0]) / step;
  if (c.Mode == 0) {
    if (!m.V2.Empty()) {
      const int cls = SpeedClass(c.Object1, std::fabs(sp0));
      if (cls < 0 || !m.V2.Contains(cls)) return false;
    }
    // Zero acceleration counts as class 1; e.g. sp0 = 1.0, sp1 = 0.8, step 1 gives -0.2, class 1.
    const int accel = (sp1 - sp0) / step > 0 ? 0 : 1;
    if (!m.V3.Empty() && !m.V3.Contains(accel)) return false;
    // A speed of exactly zero counts as direction 1.
    const int direction = sp0 > 0 ? 0 : 1;
    return m.V4.Empty() || m.V4.Contains(direction);
  }
  const double sp2 = common::AngleDiff(x[SPlus2], x[SPlus]) / step;
  // A station is a sign change of speed between the two steps; V4 is matched against the new
  // direction.
  const bool station = sp0 * sp1 < 0 && m.V4.Contains(sp1 > 0 ? 0 : 1);
  const bool accelChange =
      (sp1 - sp0) * (sp2 - sp1) < 0 && sp2 != 0 && m.V3.Contains(sp1 - sp0 > 0 ? 1 : 0);
  return station || accelChange;
}

void Needs(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  NeedObjects(natal, transit, e.Motion.V0, e.Motion.V1);
}

}  // namespace

const TKindOps MotionOps = {Expand, Available, Test, Needs};

}  // namespace natal
