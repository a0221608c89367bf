// Kind 0, position: an object in a sign or a house (mode 0), or its ingress
// into one within the step after the moment (mode 1).

#include "common/Angles.h"
#include "natal/kinds/Kinds.h"

namespace natal {
namespace {

void Expand(const TEvRecord& e, TConditionRunner& run) {
  const auto& p = e.Position;
  TEvCondition c = ConditionOf(e);
  c.Chart1 = p.P0;
  c.Chart2 = p.P5;
  for (int j = FirstObject(p.P1); j >= 0; j = NextObject(p.P1, j)) {
    c.Object1 = j;
    run.Run(c);
  }
}

bool Available(const TEvCondition& c, const TEvalContext& ctx) {
  const auto& p = c.Event->Position;
  if (p.P4 > coHelioLongitude) return false;
  if (!ObjectAvailable(ctx, c.Chart1, c.Object1, p.P4)) return false;
  return p.P2.Empty() || CuspsAvailable(ctx, c.Chart2);
}

// A change from number `from` to `to` (signs or houses) is forward when the
// new one follows the old one going forward round the circle of twelve.
bool Forward(int from, int to) { return common::AngleDiff(to * 30.0, from * 30.0) >= 0; }

bool DirectionAllowed(int direction, int from, int to) {
  if (direction == 1) return Forward(from, to);
  if (direction == 2) return !Forward(from, to);
  return true;
}

// Sign and house tests combine to either when both sets are given, to the
// one given, and to true when neither is.
bool Combine(const TEvPosition& p, bool signTest, bool houseTest) {
  const bool signs = !p.P3.Empty(), houses = !p.P2.Empty();
  if (signs && houses) return signTest || houseTest;
  if (signs) return signTest;
  if (houses) return houseTest;
  return true;
}

bool Test(const TEvCondition& c, const TEvalContext& ctx, double&) {
  const auto& p = c.Event->Position;
  const double x0 = CoordValue(ctx.AtMoment(c.Chart1), c.Object1, p.P4);
  if (x0 == NotComputed) return false;
  if (c.Mode == 0) {
    const int house = p.P2.Empty() ? 0 : ctx.HouseAtMoment(c.Chart1, c.Chart2, c.Object1, p.P4, x0);
    return Combine(p, p.P3.Contains(common::SignNumber(x0)), house != 0 && p.P2.Contains(house));
  }
  const TSampleSeq obj = ctx.SeqBeside(c.Chart1, c.Chart2);
  const TSampleSeq cusps = ctx.SeqBeside(c.Chart2, c.Chart1);
  // Ingress: the sign (house) at s+1 differs from that at s0 and is wanted.
  // Houses are read at each sample with that sample's cusps.
  const double x1 = CoordValue(obj[SPlus], c.Object1, p.P4);
  if (x1 == NotComputed) return false;
  const int sign0 = common::SignNumber(x0), sign1 = common::SignNumber(x1);
  const bool signIngress =
      sign1 != sign0 && p.P3.Contains(sign1) && DirectionAllowed(p.P6, sign0, sign1);
  bool houseIngress = false;
  if (!p.P2.Empty()) {
    const int h0 = HouseOf(cusps[S0], x0), h1 = HouseOf(cusps[SPlus], x1);
    houseIngress =
        h0 != 0 && h1 != 0 && h1 != h0 && p.P2.Contains(h1) && DirectionAllowed(p.P6, h0, h1);
  }
  return Combine(p, signIngress, houseIngress);
}

void Needs(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  const auto& p = e.Position;
  NeedObjects(natal, transit, p.P0, p.P1);
  if (!p.P2.Empty()) NeedCusps(natal, transit, p.P5);
}

}  // namespace

const TKindOps PositionOps = {Expand, Available, Test, Needs};

}  // namespace natal
