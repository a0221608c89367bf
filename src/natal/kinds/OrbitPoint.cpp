// Kind 9, orbit point: a planet's heliocentric longitude near its
// perihelion, aphelion or one of its nodes. Always tested as a state at the
// moment, whatever the event's mode.

#include "common/Angles.h"
#include "natal/kinds/Kinds.h"

namespace natal {
namespace {

// Longitudes of perihelion and ascending node, degrees, as a + b W with W
// in Julian centuries from 1950 (W = T - 0.5); planets 2 Mercury .. 9 Pluto.
struct TOrbitElements {
  double Perihelion, PerihelionRate, Node, NodeRate;
};
constexpr TOrbitElements Elements[8] = {
    {76.67, 0.1597694444, 47.74, -0.1255916667},    // Mercury
    {130.86, 0.0081805556, 76.23, -0.2782194444},   // Venus
    {335.13, 0.4429861111, 49.16, -0.2950277778},   // Mars
    {13.3, -0.0080416667, 99.78, 0.0018361111},     // Jupiter
    {91.53, 0.0261916667, 113.48, 0.0017222222},    // Saturn
    {172.06, -0.0992305556, 73.7, 0.0368388889},    // Uranus
    {38.31, -10.3815472222, 131.23, 0.0025594444},  // Neptune (perihelion normalised)
    {222.91, -1.0469638889, 109.63, 0.0005888889},  // Pluto
};

// Orbit points: 0 perigee (perihelion), 1 aphelion, 2 ascending node,
// 3 descending node.
double OrbitPointLongitude(int planet, int point, double T) {
  const auto& el = Elements[planet - 2];
  const double W = T - 0.5;
  const double perihelion = common::ModReal(360, el.Perihelion + el.PerihelionRate * W);
  const double node = el.Node + el.NodeRate * W;
  switch (point) {
    case 0:
      return perihelion;
    case 1:
      return perihelion + 180;
    case 2:
      return node;
    default:
      return node + 180;
  }
}

void Expand(const TEvRecord& e, TConditionRunner& run) {
  const auto& o = e.OrbitPoint;
  TEvCondition c = ConditionOf(e);
  c.Mode = 0;
  c.Chart1 = o.O1;
  for (int point = NextMember(o.O3, 0, 3); point >= 0; point = NextMember(o.O3, point + 1, 3)) {
    c.Object2 = point;
    for (int j = FirstObject(o.O2); j >= 0; j = NextObject(o.O2, j)) {
      c.Object1 = j;
      run.Run(c);
    }
  }
}

bool Available(const TEvCondition& c, const TEvalContext& ctx) {
  return c.Object1 >= 2 && c.Object1 <= 9 &&
         ObjectAvailable(ctx, c.Chart1, c.Object1, coHelioLongitude);
}

bool Test(const TEvCondition& c, const TEvalContext& ctx, double&) {
  const TSampleSeq seq = ctx.Seq(c.Chart1);
  const double L = seq[S0].HelioLon[static_cast<std::size_t>(c.Object1)];
  if (L == NotComputed) return false;
  const double point = OrbitPointLongitude(c.Object1, c.Object2, seq.Moment[S0]);
  return common::ArcDistance(L - point) < c.Event->OrbitPoint.O4;
}

void Needs(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  NeedObjects(natal, transit, e.OrbitPoint.O1, e.OrbitPoint.O2);
}

}  // namespace

const TKindOps OrbitPointOps = {Expand, Available, Test, Needs};

}  // namespace natal
