// Kinds of signs, houses and their rulers: intercepted (18), sign reception
// (19), house reception (20), ruler of a house (21).

#include "common/Angles.h"
#include "natal/kinds/Kinds.h"

namespace natal {
namespace {

constexpr std::size_t Idx(int i) { return static_cast<std::size_t>(i); }

// Reads the longitude of the cusp object for `house`. Callers pass a house from 1 to 12, either
// checked by ValidHouse or a nonzero HouseOf result.
int SignOfCusp(const TChartSample& s, int house) {
  return common::SignNumber(s.Lon[Idx(astro::CuspObject(house))]);
}

// House numbers taken from the event record are checked here before they reach SignOfCusp; 0 and
// 13 fail.
bool ValidHouse(int h) { return h >= 1 && h <= 12; }

// Conditions of one per event, in one chart.
void ExpandOne(const TEvRecord& e, TConditionRunner& run, int chart, int obj1, int obj2) {
  // Both charts are set to the same chart, so the tests of kinds 19 to 21 read only Chart1. Kinds
  // 20 and 21 pass -1 objects and take their houses from the event record instead.
  TEvCondition c = ConditionOf(e);
  c.Chart1 = c.Chart2 = static_cast<std::uint8_t>(chart);
  c.Object1 = obj1;
  c.Object2 = obj2;
  run.Run(c);
}

// Sun..Pluto and the cusps.
bool PlanetsAndCuspsAvailable(const TEvalContext& ctx, int chart) {
  // Every body from 0 to BodyCount-1 is required, because a ruler test may look up the ruler of
  // any sign.
  for (int p = 0; p < astro::BodyCount; ++p)
    if (!ObjectAvailable(ctx, chart, p)) return false;
  return CuspsAvailable(ctx, chart);
}

void NeedPlanetsAndCusps(TEvSet& natal, TEvSet& transit, int chart) {
  // The mirror of PlanetsAndCuspsAvailable, so what is requested matches what availability checks.
  NeedPlanets(natal, transit, chart);
  NeedCusps(natal, transit, chart);
}

// ---------------------------------------------------------------- 18 intercepted

void ExpandIntercepted(const TEvRecord& e, TConditionRunner& run) {
  // The object is read from chart IPL1 and the houses from chart IPL3; Object2 stays as
  // ConditionOf left it.
  TEvCondition c = ConditionOf(e);
  c.Chart1 = e.Intercepted.IPL1;
  c.Chart2 = e.Intercepted.IPL3;
  c.Object1 = e.Intercepted.IPL2;
  run.Run(c);
}

bool AvailableIntercepted(const TEvCondition& c, const TEvalContext& ctx) {
  return ObjectAvailable(ctx, c.Chart1, c.Object1) && CuspsAvailable(ctx, c.Chart2);
}

// The object stands in a sign that holds neither cusp of its house.
bool TestIntercepted(const TEvCondition& c, const TEvalContext& ctx, double&) {
  const double x = ctx.SeqBeside(c.Chart1, c.Chart2)[S0].Lon[Idx(c.Object1)];
  const TChartSample& houses = ctx.SeqBeside(c.Chart2, c.Chart1)[S0];
  // HouseOf gives 0 when the longitude falls in no house, and the test then fails.
  const int h = HouseOf(houses, x);
  if (h == 0) return false;
  const int sign = common::SignNumber(x);
  // The next cusp wraps from 12 to 1. Example: an object in sign 7 in house 5, with cusp 5 in sign
  // 6 and cusp 6 in sign 8, counts as intercepted.
  return sign != SignOfCusp(houses, h) && sign != SignOfCusp(houses, h == 12 ? 1 : h + 1);
}

void NeedsIntercepted(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  NeedObject(natal, transit, e.Intercepted.IPL1, e.Intercepted.IPL2);
  NeedCusps(natal, transit, e.Intercepted.IPL3);
}

// ---------------------------------------------------------------- 19 sign reception

void ExpandSignReception(const TEvRecord& e, TConditionRunner& run) {
  // Mutual reception between objects ZR2 and ZR3, both in chart ZR1.
  ExpandOne(e, run, e.SignReception.ZR1, e.SignReception.ZR2, e.SignReception.ZR3);
}

bool AvailableTwo(const TEvCondition& c, const TEvalContext& ctx) {
  return ObjectAvailable(ctx, c.Chart1, c.Object1) && ObjectAvailable(ctx, c.Chart1, c.Object2);
}

bool TestSignReception(const TEvCondition& c, const TEvalContext& ctx, double&) {
  const TChartSample& s = ctx.Seq(c.Chart1)[S0];
  const int sign1 = common::SignNumber(s.Lon[Idx(c.Object1)]);
  const int sign2 = common::SignNumber(s.Lon[Idx(c.Object2)]);
  // Contains allows signs with two rulers. Both directions must hold, so one object being a ruler
  // of the other's sign alone is not enough.
  return SignRulers(sign1).Contains(c.Object2) && SignRulers(sign2).Contains(c.Object1);
}

void NeedsSignReception(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  NeedObject(natal, transit, e.SignReception.ZR1, e.SignReception.ZR2);
  NeedObject(natal, transit, e.SignReception.ZR1, e.SignReception.ZR3);
}

// ---------------------------------------------------------------- 20 house reception

void ExpandHouseReception(const TEvRecord& e, TConditionRunner& run) {
  // No objects are used; the two houses come from HR2 and HR3 when the test runs.
  ExpandOne(e, run, e.HouseReception.HR1, -1, -1);
}

bool AvailablePlanetsAndCusps(const TEvCondition& c, const TEvalContext& ctx) {
  return PlanetsAndCuspsAvailable(ctx, c.Chart1);
}

// Some ruler of the sign on cusp `from` stands in house `in`.
bool RulerIn(const TChartSample& s, int from, int in) {
  // A negative First or Second means no ruler. A HouseOf result of 0 never equals a valid `in`.
  const TRulers r = SignRulers(SignOfCusp(s, from));
  for (int p : {r.First, r.Second})
    if (p >= 0 && HouseOf(s, s.Lon[Idx(p)]) == in) return true;
  return false;
}

bool TestHouseReception(const TEvCondition& c, const TEvalContext& ctx, double&) {
  const auto& h = c.Event->HouseReception;
  // Both houses are checked before SignOfCusp indexes their cusp objects.
  if (!ValidHouse(h.HR2) || !ValidHouse(h.HR3)) return false;
  const TChartSample& s = ctx.Seq(c.Chart1)[S0];
  // Example: HR2 = 1 and HR3 = 7 hold when a ruler of the sign on cusp 1 stands in house 7 and a
  // ruler of the sign on cusp 7 stands in house 1.
  return RulerIn(s, h.HR2, h.HR3) && RulerIn(s, h.HR3, h.HR2);
}

void NeedsHouseReception(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  NeedPlanetsAndCusps(natal, transit, e.HouseReception.HR1);
}

// ---------------------------------------------------------------- 21 ruler of

void ExpandRulerOf(const TEvRecord& e, TConditionRunner& run) {
  ExpandOne(e, run, e.RulerOf.RS1, -1, -1);
}

// Each ruler of the sign on cusp RS2 is tried in turn, and the first one passing the test chosen
// by RS3 makes it hold. Case 0 checks its sign against RS4, case 1 its house against RS5, case 2
// its motion, and case 3 an aspect to a ruler of house RS7.
bool TestRulerOf(const TEvCondition& c, const TEvalContext& ctx, double&) {
  const auto& r = c.Event->RulerOf;
  if (!ValidHouse(r.RS2)) return false;
  // The whole sequence is kept because case 2 also reads the SPlus sample.
  const TSampleSeq seq = ctx.Seq(c.Chart1);
  const TChartSample& s = seq[S0];
  const TRulers rulers = SignRulers(SignOfCusp(s, r.RS2));
  for (int p : {rulers.First, rulers.Second}) {
    if (p < 0) continue;
    const double lon = s.Lon[Idx(p)];
    switch (r.RS3) {
      case 0:
        if (r.RS4.Contains(common::SignNumber(lon))) return true;
        break;
      case 1: {
        const int house = HouseOf(s, lon);
        if (house != 0 && r.RS5.Contains(house)) return true;
        break;
      }
      case 2: {
        // Objects ordered before astro::ObjMercury are skipped, so case 2 never holds for them.
        if (p < astro::ObjMercury) break;
        const double d = common::AngleDiff(seq[SPlus].Lon[Idx(p)], lon);
        // RS6 == 1 asks for a negative difference from S0 to SPlus, and any other value for a
        // positive one; zero passes neither.
        if (r.RS6 == 1 ? d < 0 : d > 0) return true;
        break;
      }
      case 3: {
        // An invalid RS7, or RS7 equal to RS2, fails the whole test rather than just this ruler.
        if (!ValidHouse(r.RS7) || r.RS7 == r.RS2) return false;
        const TRulers others = SignRulers(SignOfCusp(s, r.RS7));
        // q != p keeps a planet that rules both houses from being paired with itself. Any nonzero
        // FirstAspectOf result counts as an aspect.
        for (int q : {others.First, others.Second})
          if (q >= 0 && q != p && FirstAspectOf(r.RS8, lon, s.Lon[Idx(q)], r.RS9) != 0) return true;
        break;
      }
      // An unknown RS3 fails at the first ruler tried.
      default:
        return false;
    }
  }
  return false;
}

void NeedsRulerOf(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  NeedPlanetsAndCusps(natal, transit, e.RulerOf.RS1);
}

}  // namespace

// Each table gives expansion, availability, test and needs in that order, for kinds 18 to 21.
const TKindOps InterceptedOps = {ExpandIntercepted, AvailableIntercepted, TestIntercepted,
                                 NeedsIntercepted};
const TKindOps SignReceptionOps = {ExpandSignReception, AvailableTwo, TestSignReception,
                                   NeedsSignReception};
const TKindOps HouseReceptionOps = {ExpandHouseReception, AvailablePlanetsAndCusps,
                                    TestHouseReception, NeedsHouseReception};
const TKindOps RulerOfOps = {ExpandRulerOf, AvailablePlanetsAndCusps, TestRulerOf, NeedsRulerOf};

}  // namespace natal
