// Kinds 4 to 6: a coordinate, a speed, or the rate of change of the
// separation of two objects within a range. One rule for every range: the
// lower bound belongs to it, the upper one does not (InRange). Mode 0 tests
// the value at the moment, mode 1 its entry into the range within the step
// after the moment.

#include <cmath>

#include "common/Angles.h"
#include "natal/kinds/Kinds.h"

namespace natal {
namespace {

// Mode 0: `now` in range; mode 1: `now` outside and `next` inside.
template <class In>
bool RangeTest(int mode, double now, double next, In in) {
  if (now == NotComputed) return false;
  if (mode == 0) return in(now);
  return next != NotComputed && !in(now) && in(next);
}

// ---------------------------------------------------------------- 4 coordinate

bool PerSign(int coord) { return coord <= coHelioLongitude || coord == coPhase; }

void ExpandCoordinate(const TEvRecord& e, TConditionRunner& run) {
  const auto& r = e.Coordinate;
  TEvCondition c = ConditionOf(e);
  c.Chart1 = r.C0;
  const bool perSign = PerSign(r.C3);
  // The spherical angle (3) relates two bodies and has no value of its own.
  if (!perSign && (r.C3 < coGeoLatitude || r.C3 > coHelioLatitude)) return;
  for (int j = FirstObject(r.C1); j >= 0; j = NextObject(r.C1, j)) {
    c.Object1 = j;
    if (!perSign) {
      c.Number = 0;
      run.Run(c);
      continue;
    }
    for (int n = NextMember(r.C2, 1, 12); n >= 0; n = NextMember(r.C2, n + 1, 12)) {
      c.Number = n;
      run.Run(c);
    }
  }
}

bool AvailableCoordinate(const TEvCondition& c, const TEvalContext& ctx) {
  const int coord = c.Event->Coordinate.C3;
  if (!ObjectAvailable(ctx, c.Chart1, c.Object1, coord)) return false;
  return coord != coPhase || ObjectAvailable(ctx, c.Chart1, astro::ObjSun);
}

bool TestCoordinate(const TEvCondition& c, const TEvalContext& ctx, double&) {
  const auto& r = c.Event->Coordinate;
  const TSampleSeq seq = ctx.Seq(c.Chart1);
  auto value = [&](int i) {
    return r.C3 == coPhase ? PhaseAngle(ctx, seq[i], c.Object1, seq.Moment[i])
                           : CoordValue(seq[i], c.Object1, r.C3);
  };
  if (PerSign(r.C3)) {
    const double base = 30.0 * (c.Number - 1);
    return RangeTest(c.Mode, value(S0), c.Mode == 0 ? 0 : value(SPlus),
                     [&](double v) { return InAngularRange(v, base + r.C4, base + r.C5); });
  }
  return RangeTest(c.Mode, value(S0), c.Mode == 0 ? 0 : value(SPlus),
                   [&](double v) { return InRange(v, r.C4, r.C5); });
}

void NeedsCoordinate(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  const auto& r = e.Coordinate;
  NeedObjects(natal, transit, r.C0, r.C1);
  if (r.C3 == coPhase) NeedObject(natal, transit, r.C0, astro::ObjSun);
}

// ---------------------------------------------------------------- 5 speed

void ExpandSpeed(const TEvRecord& e, TConditionRunner& run) {
  const auto& s = e.Speed;
  TEvCondition c = ConditionOf(e);
  c.Chart1 = s.V1;
  for (int j = FirstObject(s.V2); j >= 0; j = NextObject(s.V2, j)) {
    c.Object1 = j;
    run.Run(c);
  }
}

bool AvailableSpeed(const TEvCondition& c, const TEvalContext& ctx) {
  const int coord = c.Event->Speed.V3;
  return coord != coSphericalAngle && coord != coPhase &&
         ObjectAvailable(ctx, c.Chart1, c.Object1, coord);
}

// The speed at the moment is sp0 = (v(s0) - v(s-1)) / step, as for the
// motion kind; mode 1 looks for the absolute speed entering the range from
// sp0 to sp1. The sense (V6) is that of sp1.
bool TestSpeed(const TEvCondition& c, const TEvalContext& ctx, double&) {
  const auto& s = c.Event->Speed;
  const TSampleSeq seq = ctx.Seq(c.Chart1);
  const bool angular = AngularCoordinate(s.V3);
  double v[3];
  for (int i = 0; i < 3; ++i) {
    v[i] = CoordValue(seq[i], c.Object1, s.V3);
    if (v[i] == NotComputed || seq.StepDays == 0) return false;
  }
  const double sp0 = SampleDiff(v[S0], v[SMinus], angular) / seq.StepDays;
  const double sp1 = SampleDiff(v[SPlus], v[S0], angular) / seq.StepDays;
  if (s.V6 == 0 && !(sp1 < 0)) return false;
  if (s.V6 == 1 && !(sp1 >= 0)) return false;
  return RangeTest(c.Mode, std::fabs(sp0), std::fabs(sp1),
                   [&](double x) { return InRange(x, s.V4, s.V5); });
}

void NeedsSpeed(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  NeedObjects(natal, transit, e.Speed.V1, e.Speed.V2);
}

// ---------------------------------------------------------------- 6 speed difference

void ExpandSpeedDifference(const TEvRecord& e, TConditionRunner& run) {
  const auto& d = e.SpeedDifference;
  TEvCondition c = ConditionOf(e);
  c.Chart1 = d.D1;
  c.Object1 = d.D2;
  for (int k = FirstObject(d.D3); k >= 0; k = NextObject(d.D3, k)) {
    c.Object2 = k;
    run.Run(c);
  }
}

bool AvailableSpeedDifference(const TEvCondition& c, const TEvalContext& ctx) {
  const int coord = c.Event->SpeedDifference.D4;
  return coord != coSphericalAngle && coord != coPhase &&
         ObjectAvailable(ctx, c.Chart1, c.Object1, coord) &&
         ObjectAvailable(ctx, c.Chart1, c.Object2, coord);
}

bool TestSpeedDifference(const TEvCondition& c, const TEvalContext& ctx, double&) {
  const auto& d = c.Event->SpeedDifference;
  const TSampleSeq seq = ctx.Seq(c.Chart1);
  const bool angular = AngularCoordinate(d.D4);
  double e[3];
  for (int i = 0; i < 3; ++i) {
    const double a = CoordValue(seq[i], c.Object1, d.D4);
    const double b = CoordValue(seq[i], c.Object2, d.D4);
    if (a == NotComputed || b == NotComputed || seq.StepDays == 0) return false;
    e[i] = angular ? common::ModReal(360, a - b) : a - b;
  }
  const double change = SampleDiff(e[SPlus], e[S0], angular);
  if (d.D7 == 0 && !(change > 0)) return false;
  if (d.D7 == 1 && !(change <= 0)) return false;
  double r0 = SampleDiff(e[S0], e[SMinus], angular) / seq.StepDays;
  double r1 = change / seq.StepDays;
  if (d.D5 != 0 || d.D6 != 0) {
    r0 = std::fabs(r0);
    r1 = std::fabs(r1);
  }
  return RangeTest(c.Mode, r0, r1, [&](double x) { return InRange(x, d.D5, d.D6); });
}

void NeedsSpeedDifference(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  const auto& d = e.SpeedDifference;
  NeedObject(natal, transit, d.D1, d.D2);
  NeedObjects(natal, transit, d.D1, d.D3);
}

}  // namespace

const TKindOps CoordinateOps = {ExpandCoordinate, AvailableCoordinate, TestCoordinate,
                                NeedsCoordinate};
const TKindOps SpeedOps = {ExpandSpeed, AvailableSpeed, TestSpeed, NeedsSpeed};
const TKindOps SpeedDifferenceOps = {ExpandSpeedDifference, AvailableSpeedDifference,
                                     TestSpeedDifference, NeedsSpeedDifference};

}  // namespace natal
