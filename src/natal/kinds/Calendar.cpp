// Kinds of the event moment: the day of the week or of the month (14) and
// the void-of-course Moon (15). Both need the person's event moment.

#include <cmath>

#include "astro/Aspects.h"
#include "astro/SkyEvents.h"
#include "astro/TimeScales.h"
#include "common/Angles.h"
#include "natal/kinds/Kinds.h"

namespace natal {
namespace {

constexpr std::size_t Idx(int i) { return static_cast<std::size_t>(i); }

bool HasEventMoment(const TEvalContext& ctx) {
  return !ctx.NoTransit && ctx.Transit != nullptr && ctx.M != NotComputed;
}

// ---------------------------------------------------------------- 14 day

// Number 0: Object2 is a weekday 1 (Monday) .. 7; number 1: a day of the month.
void ExpandDay(const TEvRecord& e, TConditionRunner& run) {
  const auto& d = e.Day;
  TEvCondition c = ConditionOf(e);
  c.Chart1 = c.Chart2 = TransitChart;
  if (d.DAY1 == 0) {
    c.Number = 0;
    for (int w = NextMember(d.DAY2, 1, 7); w >= 0; w = NextMember(d.DAY2, w + 1, 7)) {
      c.Object2 = w;
      run.Run(c);
    }
  } else if (d.DAY1 == 1) {
    c.Number = 1;
    for (int n = NextMember(d.DAY3, 1, 31); n >= 0; n = NextMember(d.DAY3, n + 1, 31)) {
      c.Object2 = n;
      run.Run(c);
    }
  }
}

bool AvailableDay(const TEvCondition&, const TEvalContext& ctx) { return HasEventMoment(ctx); }

// The weekday is that of the astrological day (sunrise to sunrise) at
// longitude 0 and latitude 0, where the Sun always rises.
bool TestDay(const TEvCondition& c, const TEvalContext& ctx, double&) {
  if (c.Number == 0) return astro::DayOfWeekRuler(0, 0, ctx.M) == c.Object2;
  return astro::ChartTimeToDate(ctx.M).Day == c.Object2;
}

void NeedsNothing(const TEvRecord&, TEvSet&, TEvSet&) {}

// ---------------------------------------------------------------- 15 void of course

void ExpandVoid(const TEvRecord& e, TConditionRunner& run) {
  TEvCondition c = ConditionOf(e);
  c.Chart1 = c.Chart2 = TransitChart;
  c.Object1 = astro::ObjMoon;
  run.Run(c);
}

bool AvailableVoid(const TEvCondition& c, const TEvalContext& ctx) {
  if (!HasEventMoment(ctx) || !ObjectAvailable(ctx, TransitChart, astro::ObjMoon)) return false;
  const TEvSet& targets = c.Event->VoidOfCourse.VC1;
  for (int i = FirstObject(targets); i >= 0; i = NextObject(targets, i))
    if (i != astro::ObjMoon && !ObjectAvailable(ctx, TransitChart, i)) return false;
  return true;
}

struct TMoonPath {
  double Lon0;  // at M
  double Move;  // signed motion from M to M + 1 day
  int Sign;     // its present sign
};

// Whether the Moon reaches the aspect point (target0 at M, target1 at M + 1
// day) before it leaves its sign: the point is at most 30 degrees ahead, the
// two distances close in, and where their linear interpolation reaches 0 the
// Moon is still in its present sign.
bool Reaches(const TMoonPath& moon, double target0, double target1) {
  const double d0 = common::AngleDiff(target0, moon.Lon0);
  const double d1 = common::AngleDiff(target1, moon.Lon0 + moon.Move);
  if (std::fabs(d0) > 30 || !(d0 - d1 > 0) || d0 < 0) return false;
  const double tau = d0 / (d0 - d1);
  return common::SignNumber(common::ModReal(360, moon.Lon0 + tau * moon.Move)) == moon.Sign;
}

bool TestVoid(const TEvCondition& c, const TEvalContext& ctx, double&) {
  const auto& v = c.Event->VoidOfCourse;
  const TChartSample& now = (*ctx.Transit)[S0];
  const TChartSample& next = (*ctx.Transit)[SPlus];
  if (next.Lon[1] == NotComputed) return false;
  TMoonPath moon{now.Lon[1], common::AngleDiff(next.Lon[1], now.Lon[1]), 0};
  moon.Sign = common::SignNumber(moon.Lon0);
  for (int i = FirstObject(v.VC1); i >= 0; i = NextObject(v.VC1, i)) {
    if (i == astro::ObjMoon) continue;
    const double t0 = now.Lon[Idx(i)], t1 = next.Lon[Idx(i)];
    if (t1 == NotComputed) continue;
    for (int n = NextMember(v.VC2, 1, astro::AspectCount); n >= 0;
         n = NextMember(v.VC2, n + 1, astro::AspectCount)) {
      if (n == 5 || n == 19 || n == 20 || n == 22 || n == 23) continue;
      const double angle = astro::AspectTable[Idx(n - 1)].Angle;
      if (Reaches(moon, t0 + angle, t1 + angle) || Reaches(moon, t0 - angle, t1 - angle))
        return false;
    }
    if (v.VC2.Contains(5) && Reaches(moon, t0 + 180, t1 + 180)) return false;
  }
  return true;
}

void NeedsVoid(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  NeedObject(natal, transit, TransitChart, astro::ObjMoon);
  NeedObjects(natal, transit, TransitChart, e.VoidOfCourse.VC1);
}

}  // namespace

const TKindOps DayOps = {ExpandDay, AvailableDay, TestDay, NeedsNothing};
const TKindOps VoidOfCourseOps = {ExpandVoid, AvailableVoid, TestVoid, NeedsVoid};

}  // namespace natal
