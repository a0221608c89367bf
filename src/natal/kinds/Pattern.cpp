// Kind 10, pattern: a figure of three objects (grand trine, grand square,
// 120-60-180, 60-60-120) with a first object at its corner. Its strength is
// the summed strength of every figure found. Always a state at the moment.

#include <cmath>
#include <numbers>

#include "common/Angles.h"
#include "natal/kinds/Kinds.h"

namespace natal {
namespace {

struct TPatternShape {
  double Angle1, Angle2;  // where the other two members stand from the first
  bool BothDirections;    // also seek the mirror image
};
constexpr TPatternShape Patterns[4] = {
    {120, 240, false},  // 1 "GRAND TRINE"
    {90, 270, false},   // 2 "GRAND SQUARE"
    {120, 180, true},   // 3 "120-60-180"
    {60, 120, false},   // 4 "60-60-120"
};

void Expand(const TEvRecord& e, TConditionRunner& run) {
  const auto& f = e.Pattern;
  TEvCondition c = ConditionOf(e);
  c.Mode = 0;
  c.Chart1 = f.F1;
  c.Chart2 = f.F3;
  for (int n = NextMember(f.F5, 1, 4); n >= 0; n = NextMember(f.F5, n + 1, 4)) {
    c.Number = n;
    for (int j = FirstObject(f.F2); j >= 0; j = NextObject(f.F2, j)) {
      c.Object1 = j;
      run.Run(c);
    }
  }
}

// In the same chart the first object is not one of the others.
bool IsOther(const TEvCondition& c, int i) {
  return c.Event->Pattern.F4.Contains(i) && !(c.Chart1 == c.Chart2 && i == c.Object1);
}

bool Available(const TEvCondition& c, const TEvalContext& ctx) {
  if (!ObjectAvailable(ctx, c.Chart1, c.Object1)) return false;
  for (int i = 0; i < astro::ObjectCount; ++i)
    if (IsOther(c, i) && !ObjectAvailable(ctx, c.Chart2, i)) return false;
  return true;
}

// Sum of the strengths of the figures with corners x + a1 and x + a2.
double Figures(const TEvCondition& c, const TChartSample& others, double x, double a1, double a2) {
  const double orb = c.Event->Pattern.F6;
  const double side = std::fabs(a2 - a1);
  double sum = 0;
  for (int i = 0; i < astro::ObjectCount; ++i) {
    if (!IsOther(c, i)) continue;
    const double li = others.Lon[static_cast<std::size_t>(i)];
    if (!(common::ArcDistance(li - (x + a1)) < orb)) continue;
    for (int k = 0; k < astro::ObjectCount; ++k) {
      if (k == i || !IsOther(c, k)) continue;
      const double lk = others.Lon[static_cast<std::size_t>(k)];
      if (!(common::ArcDistance(lk - (x + a2)) < orb)) continue;
      const double off = std::fabs(common::ArcDistance(li - lk) - side);
      if (off > orb) continue;
      if (orb > 0) {
        const double cc = (orb - off) / orb;
        sum += (1 + std::cos(std::numbers::pi * (1 - cc))) / 2;
      } else {
        sum += 1;
      }
    }
  }
  return sum;
}

bool Test(const TEvCondition& c, const TEvalContext& ctx, double& strength) {
  const TPatternShape& shape = Patterns[c.Number - 1];
  const TChartSample& first = ctx.Seq(c.Chart1)[S0];
  const TChartSample& others = ctx.Seq(c.Chart2)[S0];
  const double x = first.Lon[static_cast<std::size_t>(c.Object1)];
  double sum = Figures(c, others, x, shape.Angle1, shape.Angle2);
  if (shape.BothDirections) sum += Figures(c, others, x, -shape.Angle1, -shape.Angle2);
  strength = sum;
  return sum > 0;
}

void Needs(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  const auto& f = e.Pattern;
  NeedObjects(natal, transit, f.F1, f.F2);
  NeedObjects(natal, transit, f.F3, f.F4);
}

}  // namespace

const TKindOps PatternOps = {Expand, Available, Test, Needs};

}  // namespace natal
