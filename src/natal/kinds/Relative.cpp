// Kinds that place objects relative to others along the zodiac: front or
// back (11), between (12), apply or separate (13), first before (17). All
// read geocentric longitudes.

#include <cmath>

#include "astro/Aspects.h"
#include "common/Angles.h"
#include "natal/kinds/Kinds.h"

namespace natal {
namespace {

constexpr std::size_t Idx(int i) { return static_cast<std::size_t>(i); }

double LonAt(const TSampleSeq& seq, int i, int obj) { return seq[i].Lon[Idx(obj)]; }

bool TwoAvailable(const TEvCondition& c, const TEvalContext& ctx) {
  return ObjectAvailable(ctx, c.Chart1, c.Object1) && ObjectAvailable(ctx, c.Chart2, c.Object2);
}

// Expands one condition per object of `objects` (chart `chart`) against the
// reference `ref` (chart `refChart`), leaving out `skip1` and `skip2` when
// both charts are the same.
void ExpandAgainst(const TEvRecord& e, TConditionRunner& run, int chart, const TEvSet& objects,
                   int refChart, int ref, int skip1, int skip2) {
  TEvCondition c = ConditionOf(e);
  c.Chart1 = static_cast<std::uint8_t>(chart);
  c.Chart2 = static_cast<std::uint8_t>(refChart);
  c.Object2 = ref;
  for (int j = FirstObject(objects); j >= 0; j = NextObject(objects, j)) {
    if (chart == refChart && (j == skip1 || j == skip2)) continue;
    c.Object1 = j;
    run.Run(c);
  }
}

// ---------------------------------------------------------------- 11 front or back

void ExpandFrontBack(const TEvRecord& e, TConditionRunner& run) {
  const auto& f = e.FrontBack;
  ExpandAgainst(e, run, f.LR1, f.LR2, f.LR3, f.LR4, f.LR4, f.LR4);
}

bool TestFrontBack(const TEvCondition& c, const TEvalContext& ctx, double&) {
  const auto& f = c.Event->FrontBack;
  const double d = common::AngleDiff(LonAt(ctx.SeqBeside(c.Chart2, c.Chart1), S0, c.Object2),
                                     LonAt(ctx.SeqBeside(c.Chart1, c.Chart2), S0, c.Object1));
  if (!(std::fabs(d) < f.LR6)) return false;
  return f.LR5 == 0 ? d <= 0 : d > 0;
}

void NeedsFrontBack(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  NeedObjects(natal, transit, e.FrontBack.LR1, e.FrontBack.LR2);
  NeedObject(natal, transit, e.FrontBack.LR3, e.FrontBack.LR4);
}

// ---------------------------------------------------------------- 12 between

void ExpandBetween(const TEvRecord& e, TConditionRunner& run) {
  const auto& b = e.Between;
  ExpandAgainst(e, run, b.BT1, b.BT2, b.BT3, b.BT4, b.BT4, b.BT5);
}

bool AvailableBetween(const TEvCondition& c, const TEvalContext& ctx) {
  return TwoAvailable(c, ctx) && ObjectAvailable(ctx, c.Chart2, c.Event->Between.BT5);
}

// x on the shorter arc between the bounds a and b, which are less than BT6
// apart. Strength: 1 in the middle of the arc, 0 at either end.
bool TestBetween(const TEvCondition& c, const TEvalContext& ctx, double& strength) {
  const auto& bt = c.Event->Between;
  const TSampleSeq bounds = ctx.SeqBeside(c.Chart2, c.Chart1);
  const double a = LonAt(bounds, S0, bt.BT4);
  const double b = LonAt(bounds, S0, bt.BT5);
  const double x = LonAt(ctx.SeqBeside(c.Chart1, c.Chart2), S0, c.Object1);
  const double span = common::ArcDistance(a - b);
  if (!(span < bt.BT6) || !common::OnShorterArc(a, x, b)) return false;
  strength =
      span > 0 ? (span - std::fabs(common::ArcDistance(x - a) - common::ArcDistance(b - x))) / span
               : 0;
  return true;
}

void NeedsBetween(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  const auto& b = e.Between;
  NeedObjects(natal, transit, b.BT1, b.BT2);
  NeedObject(natal, transit, b.BT3, b.BT4);
  NeedObject(natal, transit, b.BT3, b.BT5);
}

// ---------------------------------------------------------------- 13 apply or separate

void ExpandApplySeparate(const TEvRecord& e, TConditionRunner& run) {
  const auto& a = e.ApplySeparate;
  ExpandAgainst(e, run, a.CT1, a.CT2, a.CT3, a.CT4, a.CT4, a.CT4);
}

// The distance of the object from the nearer of ref + CT6 and ref - CT6
// shrinks (applies) or grows (separates) from s0 to s+1.
bool TestApplySeparate(const TEvCondition& c, const TEvalContext& ctx, double&) {
  const auto& a = c.Event->ApplySeparate;
  const TSampleSeq obj = ctx.SeqBeside(c.Chart1, c.Chart2);
  const TSampleSeq ref = ctx.SeqBeside(c.Chart2, c.Chart1);
  auto dist = [&](int i) {
    return std::fabs(
        astro::AnglePointSigned(a.CT6, LonAt(ref, i, c.Object2), LonAt(obj, i, c.Object1)));
  };
  const double d0 = dist(S0), d1 = dist(SPlus);
  return a.CT5 == 0 ? d1 < d0 : d1 > d0;
}

void NeedsApplySeparate(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  NeedObjects(natal, transit, e.ApplySeparate.CT1, e.ApplySeparate.CT2);
  NeedObject(natal, transit, e.ApplySeparate.CT3, e.ApplySeparate.CT4);
}

// ---------------------------------------------------------------- 17 first before

void ExpandFirstBefore(const TEvRecord& e, TConditionRunner& run) {
  TEvCondition c = ConditionOf(e);
  c.Chart1 = c.Chart2 = e.FirstBefore.FPB1;
  c.Object1 = e.FirstBefore.FPB3;
  c.Object2 = e.FirstBefore.FPB2;
  run.Run(c);
}

// Reads every planet: the object FPB2 and all of Sun..Pluto.
bool AvailableFirstBefore(const TEvCondition& c, const TEvalContext& ctx) {
  if (!ObjectAvailable(ctx, c.Chart1, c.Object2)) return false;
  for (int p = 0; p < astro::BodyCount; ++p)
    if (!ObjectAvailable(ctx, c.Chart1, p)) return false;
  return true;
}

// The next planet ahead of FPB2 going forward round the zodiac is FPB3.
bool TestFirstBefore(const TEvCondition& c, const TEvalContext& ctx, double&) {
  const TChartSample& s = ctx.Seq(c.Chart1)[S0];
  const double from = s.Lon[Idx(c.Object2)];
  int next = -1;
  double nearest = 360;
  for (int p = 0; p < astro::BodyCount; ++p) {
    if (p == c.Object2) continue;
    const double ahead = common::ModReal(360, s.Lon[Idx(p)] - from);
    if (ahead > 0 && ahead < nearest) {
      nearest = ahead;
      next = p;
    }
  }
  return next >= 0 && next == c.Object1;
}

void NeedsFirstBefore(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  NeedPlanets(natal, transit, e.FirstBefore.FPB1);
  NeedObject(natal, transit, e.FirstBefore.FPB1, e.FirstBefore.FPB2);
}

}  // namespace

const TKindOps FrontBackOps = {ExpandFrontBack, TwoAvailable, TestFrontBack, NeedsFrontBack};
const TKindOps BetweenOps = {ExpandBetween, AvailableBetween, TestBetween, NeedsBetween};
const TKindOps ApplySeparateOps = {ExpandApplySeparate, TwoAvailable, TestApplySeparate,
                                   NeedsApplySeparate};
const TKindOps FirstBeforeOps = {ExpandFirstBefore, AvailableFirstBefore, TestFirstBefore,
                                 NeedsFirstBefore};

}  // namespace natal
