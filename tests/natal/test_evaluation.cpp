// The evaluation framework and the kinds the generator produces: samples,
// availability, counting, Evaluate's score and hits, and the conditions of
// position, motion, aspect and phase, on skies set by hand.

#include <gtest/gtest.h>

#include "SkyFixture.h"
#include "astro/Houses.h"
#include "natal/Evaluation.h"
#include "natal/PhaseTable.h"

namespace natal {
namespace {

using testing::Count;
using testing::Event;
using testing::TSky;
using namespace astro;

// Empty sign and house sets place no restriction; EmptySetsHoldForEveryAvailableObject counts
// every available object against them.
TEvRecord Position(std::initializer_list<int> objects, TEvSet signs, TEvSet houses = {},
                   std::uint8_t mode = 0) {
  TEvRecord e = Event(ekPosition, mode);
  e.Position.P1 = TEvSet(objects);
  e.Position.P3 = signs;
  e.Position.P2 = houses;
  return e;
}

// Mode 0 tests the deviation at the moment. Mode 1, as ExactWithinTheStepInMode1 shows, asks for
// exactness within the step.
TEvRecord Aspect(TEvSet first, TEvSet aspects, TEvSet second, double orb, std::uint8_t mode = 0) {
  TEvRecord e = Event(ekAspect, mode);
  e.Aspect.A1 = first;
  e.Aspect.A2 = aspects;
  e.Aspect.A4 = second;
  e.Aspect.A6 = orb;
  return e;
}

// An empty speed, acceleration or direction set does not restrict;
// ASpeedClassOnAPointThatHasNoneFails relies on this for the direction test.
TEvRecord Motion(int obj, TEvSet speeds, TEvSet accel, TEvSet direction, std::uint8_t mode = 0) {
  TEvRecord e = Event(ekMotion, mode);
  e.Motion.V1 = TEvSet{obj};
  e.Motion.V2 = speeds;
  e.Motion.V3 = accel;
  e.Motion.V4 = direction;
  return e;
}

// ---------------------------------------------------------------- samples

TEST(EvalContext, ExtrapolatesAnglesAlongTheShorterArcAndLatitudesLinearly) {
  TSky sky;
  // 0.2*96 per day is 0.2 per 15-minute sample. The samples are 359.7, 359.9, then 0.1 and 0.3
  // across 0 rather than 360.1. The latitude moves 0.1 per sample: 0.9 before and 1.2 two samples
  // on.
  sky.At(ObjMoon, 359.9, 0.2 * 96, 1.0).Lat(ObjMoon, 1.0, 0.1 * 96);  // 359.9 -> 0.1 in 15 min
  const auto ctx = sky.Context();
  EXPECT_NEAR(ctx->Natal[SMinus].Lon[ObjMoon], 359.7, 1e-9);
  EXPECT_NEAR(ctx->Natal[S0].Lon[ObjMoon], 359.9, 1e-9);
  EXPECT_NEAR(ctx->Natal[SPlus].Lon[ObjMoon], 0.1, 1e-9);
  EXPECT_NEAR(ctx->Natal[SPlus2].Lon[ObjMoon], 0.3, 1e-9);
  EXPECT_NEAR(ctx->Natal[SMinus].Lat[ObjMoon], 0.9, 1e-12);
  EXPECT_NEAR(ctx->Natal[SPlus2].Lat[ObjMoon], 1.2, 1e-12);
  // Quantities that are not extrapolated keep the value at T; missing ones stay missing.
  EXPECT_EQ(ctx->Natal[SMinus].Decl[ObjMoon], ctx->Natal[S0].Decl[ObjMoon]);
  // Mars was never set, so every sample of it is NotComputed and not extrapolated.
  EXPECT_EQ(ctx->Natal[SMinus].Lon[ObjMars], NotComputed);
  EXPECT_EQ(ctx->Natal[SPlus2].Lon[ObjMars], NotComputed);
}

// ---------------------------------------------------------------- position

TEST(Position, EmptySetsHoldForEveryAvailableObject) {
  TSky sky;
  sky.At(ObjSun, 10).At(ObjMoon, 100).At(ObjMercury, 20).SelectedButMissing(ObjVenus);
  // Mars is not selected at all, Chiron is never computed.
  const auto ctx = sky.Context();
  // Of the six objects, only Sun, Moon and Mercury have positions, so the count is 3.
  EXPECT_EQ(Count(Position({0, 1, 2, 3, 4, 10}, {}, {}), *ctx), 3);
}

TEST(Position, SignOrHouseInMode0) {
  TSky sky;
  // Equal houses from 120 put cusp 10 at 120 + 270 - 360 = 30, so Mars at 45 lies between cusps 10
  // (30) and 11 (60), in house 10, and in sign 2 (30..60).
  sky.At(ObjMars, 45).EqualHouses(120);  // Mars in Taurus, house 10 (cusp 10 at 30)
  const auto ctx = sky.Context();
  struct Case {
    const char* what;
    TEvSet signs, houses;
    int expected;
  } cases[] = {
      {"sign only, holds", {2}, {}, 1},   {"sign only, fails", {1}, {}, 0},
      {"house only, holds", {}, {10}, 1}, {"house only, fails", {}, {9}, 0},
      {"either holds", {1}, {10}, 1},     {"neither holds", {1}, {9}, 0},
  };
  // In mode 0 a match on the sign or on the house is enough; the "either holds" row shows this.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Count(Position({ObjMars}, c.signs, c.houses), *ctx), c.expected);
  }
}

TEST(Position, HouseTestFailsWithoutCusps) {
  TSky sky;
  sky.At(ObjMars, 45);
  // Without cusps every house fails, even with all twelve houses allowed.
  EXPECT_EQ(Count(Position({ObjMars}, {}, TEvSet::Range(1, 12)), *sky.Context()), 0);
}

// Mars at 29 deg 59' 45" Aries, moving 0.79 deg a day: in Taurus 15 minutes later.
TEST(Position, IngressIntoTaurusCountsInMode1ButNotAsAPositionInMode0) {
  TSky sky;
  // 29 deg 59' 45" is 15" (about 0.0042 deg) short of 30. At 0.79/96, about 0.0082 deg per 15
  // minutes, Mars is already in Taurus at the next sample.
  sky.At(ObjMars, 29 + 59.0 / 60 + 45.0 / 3600, 0.79);
  const auto ctx = sky.Context();
  EXPECT_EQ(Count(Position({ObjMars}, {2}, {}, 1), *ctx), 1);
  EXPECT_EQ(Count(Position({ObjMars}, {2}, {}, 0), *ctx), 0);
  EXPECT_EQ(Count(Position({ObjMars}, {1}, {}, 0), *ctx), 1);
  EXPECT_EQ(Count(Position({ObjMars}, {1}, {}, 1), *ctx), 0)
      << "no ingress into the sign it leaves";

  TEvRecord forward = Position({ObjMars}, {2}, {}, 1);
  // P6 = 1 keeps this direct move into Taurus; P6 = 2 rejects it, and the next test shows 2
  // matching a move back in a retrograde.
  forward.Position.P6 = 1;
  TEvRecord backward = forward;
  backward.Position.P6 = 2;
  EXPECT_EQ(Count(forward, *ctx), 1);
  EXPECT_EQ(Count(backward, *ctx), 0);
}

TEST(Position, BackwardIngressOfARetrogradePlanetAndAHouseIngress) {
  TSky sky;
  // At -0.75 a day Mercury falls about 0.0078 deg per sample, from 30.001 to below 30 and below
  // cusp 1 at 30.0005. It leaves Taurus for Aries and house 1 for house 12.
  sky.At(ObjMercury, 30.001, -0.75).EqualHouses(30.0005);  // back into Aries and into house 12
  const auto ctx = sky.Context();
  TEvRecord e = Position({ObjMercury}, {1}, {}, 1);
  e.Position.P6 = 2;
  EXPECT_EQ(Count(e, *ctx), 1);
  e.Position.P6 = 1;
  EXPECT_EQ(Count(e, *ctx), 0);
  EXPECT_EQ(Count(Position({ObjMercury}, {}, {12}, 1), *ctx), 1);
  EXPECT_EQ(Count(Position({ObjMercury}, {}, {1}, 1), *ctx), 0);
}

// ---------------------------------------------------------------- motion

TEST(Motion, RetrogradeWhenTheLongitudeBeforeTheMomentIsLarger) {
  TSky sky;
  // Mars at -0.3 a day was larger just before, so it is retrograde and matches V4 {1}; Jupiter at
  // +0.1 matches {0}.
  sky.At(ObjMars, 100, -0.3).At(ObjJupiter, 200, 0.1);
  const auto ctx = sky.Context();
  EXPECT_EQ(Count(Motion(ObjMars, {}, {}, {1}), *ctx), 1);
  EXPECT_EQ(Count(Motion(ObjMars, {}, {}, {0}), *ctx), 0);
  EXPECT_EQ(Count(Motion(ObjJupiter, {}, {}, {1}), *ctx), 0);
  EXPECT_EQ(Count(Motion(ObjJupiter, {}, {}, {0}), *ctx), 1);
}

TEST(Motion, SpeedClassesBeginAtTheirBounds) {
  // Mars: slow from 1/15 (4'), fast from 0.5 deg a day.
  struct Case {
    double speed;
    int cls;
  } cases[] = {{0.75 / 12, 0}, {0.09375, 1}, {0.375, 1}, {0.75, 2}, {-0.75, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    TSky sky;
    sky.At(ObjMars, 100, c.speed);
    const auto ctx = sky.Context();
    for (int cls = 0; cls < 3; ++cls)
      EXPECT_EQ(Count(Motion(ObjMars, {cls}, {}, {}), *ctx), cls == c.cls ? 1 : 0) << cls;
  }
  EXPECT_EQ(SpeedClass(ObjMars, 0.5), 2);
  EXPECT_EQ(SpeedClass(ObjMars, 0.5 - 1e-12), 1);
  EXPECT_EQ(SpeedClass(ObjMars, 1.0 / 15), 1);
  EXPECT_EQ(SpeedClass(ObjMars, 1.0 / 15 - 1e-12), 0);
  EXPECT_EQ(SpeedClass(ObjSun, 1.0), 2);
  // The node has no speed class (-1), so any speed-class set fails for it, while its direction can
  // still be tested.
  EXPECT_EQ(SpeedClass(ObjNorthNode, 1.0), -1);
}

TEST(Motion, ASpeedClassOnAPointThatHasNoneFails) {
  TSky sky;
  sky.At(ObjNorthNode, 100, -0.05);
  const auto ctx = sky.Context();
  EXPECT_EQ(Count(Motion(ObjNorthNode, {0, 1, 2}, {}, {}), *ctx), 0);
  EXPECT_EQ(Count(Motion(ObjNorthNode, {}, {}, {1}), *ctx), 1);
}

TEST(Motion, StationInMode1FromTransitTables) {
  // Transit Mars: 100.0, 100.2, 100.3, 100.2 at M-1 .. M+2: it turns
  // retrograde between M+1 and M+2, which is after the step from M to M+1;
  // and decelerates into that station.
  TSky base;
  base.At(ObjMars, 100);
  TTransitTables t = base.AsTransit();
  const double lon[4] = {100.0, 100.2, 100.3, 100.2};
  for (int k = 0; k < 4; ++k) t[k].Lon[ObjMars] = lon[k];
  // The same base sky serves as natal with these edited transit tables; only transit Mars is
  // changed.
  const auto ctx = base.Context(t, 0.5);
  TEvRecord station = Motion(ObjMars, {}, {}, {1}, 1);
  station.Motion.V0 = TransitChart;
  EXPECT_EQ(Count(station, *ctx), 0) << "sp0 and sp1 are both direct";
  t[SPlus].Lon[ObjMars] = 100.1;  // now sp0 > 0 and sp1 < 0: a station to retrograde
  const auto ctx2 = base.Context(t, 0.5);
  EXPECT_EQ(Count(station, *ctx2), 1);
  station.Motion.V4 = TEvSet{0};
  EXPECT_EQ(Count(station, *ctx2), 0) << "the direction after the station is retrograde";
}

// ---------------------------------------------------------------- aspect

TEST(Aspect, TrineWithOrb3HoldsAt1DegreeAndFailsAt4) {
  TSky near, far;
  // 131 - 10 = 121 is 1 off the trine's 120, within orb 3. 134 gives 4, outside it. The tally's
  // strength must equal DeviationStrength of that 1.
  near.At(ObjSun, 10, 1).At(ObjMoon, 131, 13);
  far.At(ObjSun, 10, 1).At(ObjMoon, 134, 13);
  const TEvRecord e = Aspect({ObjSun}, {4}, {ObjMoon}, 3);
  EXPECT_EQ(Count(e, *near.Context()), 1);
  EXPECT_EQ(Count(e, *far.Context()), 0);
  const TEventTally t = EvaluateEvent(e, *near.Context());
  EXPECT_NEAR(t.Strength, DeviationStrength(1, 3), 1e-9);
}

TEST(Aspect, APairInBothSetsOfOneChartCountsOnce) {
  TSky sky;
  sky.At(ObjSun, 10).At(ObjMoon, 12);
  // In one chart, Sun and Moon in both sets form only the pair Sun-Moon, once. Against the transit
  // chart, every natal object meets every transit object: 2 x 2 = 4.
  EXPECT_EQ(Count(Aspect({0, 1}, {1}, {0, 1}, 5), *sky.Context()), 1);
  // Natal against transit: the natal Sun and Moon each meet the transit Sun and Moon.
  TEvRecord cross = Aspect({0, 1}, {1}, {0, 1}, 5);
  cross.Aspect.A3 = TransitChart;
  EXPECT_EQ(Count(cross, *sky.Context(sky.AsTransit(), 0.5)), 4);
}

TEST(Aspect, ExactWithinTheStepInMode1) {
  TSky sky;
  // At 12 a day the Moon moves 0.125 per 15 minutes, so from 129.95 it passes 130, exactly 120
  // from the Sun. From 130.05 it only moves away.
  sky.At(ObjSun, 10).At(ObjMoon, 129.95, 12);  // reaches 130 within 15 minutes
  EXPECT_EQ(Count(Aspect({ObjSun}, {4}, {ObjMoon}, 1, 1), *sky.Context()), 1);
  TSky later;
  later.At(ObjSun, 10).At(ObjMoon, 130.05, 12);  // already past
  EXPECT_EQ(Count(Aspect({ObjSun}, {4}, {ObjMoon}, 1, 1), *later.Context()), 0);
}

TEST(Aspect, ApplyingAndSeparatingFlags) {
  TSky applying, separating;
  applying.At(ObjSun, 10).At(ObjMoon, 128, 12);    // deviation shrinks towards 130
  separating.At(ObjSun, 10).At(ObjMoon, 132, 12);  // deviation grows
  TEvRecord e = Aspect({ObjSun}, {4}, {ObjMoon}, 3);
  // A5 {0} holds only while the deviation shrinks and {1} only while it grows.
  e.Aspect.A5 = TEvSet{0};
  EXPECT_EQ(Count(e, *applying.Context()), 1);
  EXPECT_EQ(Count(e, *separating.Context()), 0);
  e.Aspect.A5 = TEvSet{1};
  EXPECT_EQ(Count(e, *applying.Context()), 0);
  EXPECT_EQ(Count(e, *separating.Context()), 1);
}

TEST(Aspect, FrontOrBackAndHarmonic) {
  TSky sky;
  // Mars at 100.5 is 90.5 ahead of the Sun, a square (3) 0.5 off. With A8 = 2 it holds and with A8
  // = 1 it fails.
  sky.At(ObjSun, 10).At(ObjMars, 100.5);  // Mars 90 ahead of the Sun
  TEvRecord e = Aspect({ObjSun}, {3}, {ObjMars}, 2);
  e.Aspect.A8 = 1;  // Sun in front of Mars
  EXPECT_EQ(Count(e, *sky.Context()), 0);
  e.Aspect.A8 = 2;
  EXPECT_EQ(Count(e, *sky.Context()), 1);
  // Harmonic 4: 90.5 apart becomes 362 = 2 apart, a conjunction.
  TEvRecord h = Aspect({ObjSun}, {1}, {ObjMars}, 3);
  // 90.5 x 4 = 362, which reduces to 2, within orb 3 of the conjunction. With A9 = 1 the 90.5
  // separation is no conjunction.
  h.Aspect.A9 = 4;
  EXPECT_EQ(Count(h, *sky.Context()), 1);
  h.Aspect.A9 = 1;
  EXPECT_EQ(Count(h, *sky.Context()), 0);
}

TEST(Aspect, SphericalConjunctionJudgesTheGreatCircleAngle) {
  TSky sky;
  // On the sphere, 0.5 deg of longitude and 4 deg of latitude give about sqrt(0.25 + 16), roughly
  // 4.03 deg. That is over orb 3, but within 4.5.
  sky.At(ObjSun, 10).At(ObjMoon, 10.5, 0, 4.0);  // half a degree in longitude, 4 deg of latitude
  TEvRecord e = Aspect({ObjSun}, {1}, {ObjMoon}, 3);
  EXPECT_EQ(Count(e, *sky.Context()), 1) << "longitude alone";
  e.Aspect.V7 = coSphericalAngle;
  EXPECT_EQ(Count(e, *sky.Context()), 0) << "about 4.03 deg apart on the sphere";
  e.Aspect.A6 = 4.5;
  EXPECT_EQ(Count(e, *sky.Context()), 1);
  // Opposition on the sphere: 180 deg in longitude, both at latitude +2: 176 deg apart.
  TSky opp;
  // Both at latitude +2 and 180 apart in longitude, they are 180 - 4 = 176 deg apart on the
  // sphere, 4 off the opposition.
  opp.At(ObjSun, 10, 0, 2).At(ObjMoon, 190, 0, 2);
  TEvRecord o = Aspect({ObjSun}, {5}, {ObjMoon}, 3);
  o.Aspect.V7 = coSphericalAngle;
  EXPECT_EQ(Count(o, *opp.Context()), 0);
  o.Aspect.A6 = 4.5;
  EXPECT_EQ(Count(o, *opp.Context()), 1);
}

TEST(Aspect, QualifierFilters) {
  // Mars in Taurus (45) and retrograde; Sun conjunct.
  TSky sky;
  // The Sun at 44 is 1 from Mars at 45, so only the qualifier on Mars decides: Signs {2} with
  // Direction 1 under Logic 0, then Logic 1, then Direction 2.
  sky.At(ObjSun, 44).At(ObjMars, 45, -0.3);
  TEvRecord e = Aspect({ObjSun}, {1}, {ObjMars}, 3);
  TEvQualifier q;  // tokens 100, 2, 201: in Taurus or direct
  TEvQualifier::Put(q.Signs, 2);
  q.Direction = 1;
  e.Aspect.A44 = q;
  EXPECT_EQ(Count(e, *sky.Context()), 1) << "in Taurus suffices";
  e.Aspect.A44.Logic = 1;  // token 210: both must hold
  EXPECT_EQ(Count(e, *sky.Context()), 0) << "Mars is retrograde";
  e.Aspect.A44.Direction = 2;
  EXPECT_EQ(Count(e, *sky.Context()), 1);
}

TEST(Aspect, RuledHouseQualifier) {
  TSky sky;
  // Cusps start at 0, so sign 1 is on house 1 and Mars qualifies for RuledHouses {1}. With
  // RuledHouses {2} alone the event fails.
  sky.At(ObjSun, 44).At(ObjMars, 45).EqualHouses(0);  // Aries rising: Mars rules house 1
  TEvRecord e = Aspect({ObjSun}, {1}, {ObjMars}, 3);
  TEvQualifier::Put(e.Aspect.A44.RuledHouses, 1);
  EXPECT_EQ(Count(e, *sky.Context()), 1);
  e.Aspect.A44 = TEvQualifier{};
  TEvQualifier::Put(e.Aspect.A44.RuledHouses, 2);
  EXPECT_EQ(Count(e, *sky.Context()), 0);
}

// ---------------------------------------------------------------- phase

TEvRecord PhaseEvent(int planet, int phase, TEvSet parts = {1, 2, 3}) {
  // All three parts by default, so only the phase number decides unless parts are given.
  TEvRecord e = Event(ekPhase);
  e.Phase.F0 = static_cast<std::uint8_t>(planet);
  e.Phase.F2 = TEvSet{phase};
  e.Phase.F3 = parts;
  return e;
}

TEST(Phase, MoonPhaseNeedsNoStationTable) {
  TSky sky;
  sky.At(ObjSun, 10).At(ObjMoon, 110);  // elongation 100: phase 3, part 1 + (6 mod 3) = 1
  const auto ctx = sky.Context(nullptr);
  // Of the eight Moon phases, only phase 3 holds; the table pointer is null.
  for (int p = 1; p <= 8; ++p) EXPECT_EQ(Count(PhaseEvent(ObjMoon, p), *ctx), p == 3 ? 1 : 0) << p;
  EXPECT_EQ(Count(PhaseEvent(ObjMoon, 3, {1}), *ctx), 1);
  EXPECT_EQ(Count(PhaseEvent(ObjMoon, 3, {2, 3}), *ctx), 0);
}

TEST(Phase, PlanetPhaseIsUnknownWithoutTheTable) {
  TSky sky;
  sky.At(ObjSun, 10).At(ObjMoon, 110).At(ObjMars, 200).Helio(ObjSun, 190).Helio(ObjMars, 170);
  const TPhaseTable empty;
  // Both a null table and an empty table leave every Mars phase unknown, so none of the 8 counts.
  for (const TPhaseTable* table : {static_cast<const TPhaseTable*>(nullptr), &empty}) {
    const auto ctx = sky.Context(table);
    for (int p = 1; p <= 8; ++p) EXPECT_EQ(Count(PhaseEvent(ObjMars, p), *ctx), 0) << p;
  }
}

TEST(Phase, PlanetPhaseFromTheStationsAroundTheMoment) {
  // Mars stations at T = 0.4 (elongation 340) and T = 0.6 (elongation 20).
  const auto bytes = TPhaseTable::Encode({{4, 0.4, 340}, {4, 0.6, 20}});
  const TPhaseTable table = TPhaseTable::FromBytes(bytes);
  // The sky is set at 0.5, between the Mars stations at 0.4 and 0.6.
  TSky sky(0.5);
  // E0 - L = 190 - 180 = 10: sector 2 runs from 10 (mid of 0 and 20) to 20.
  sky.At(ObjSun, 10).At(ObjMoon, 110).At(ObjMars, 200).Helio(ObjSun, 190).Helio(ObjMars, 180);
  const auto ctx = sky.Context(&table);
  for (int p = 1; p <= 8; ++p) EXPECT_EQ(Count(PhaseEvent(ObjMars, p), *ctx), p == 2 ? 1 : 0) << p;
  EXPECT_EQ(Count(PhaseEvent(ObjMars, 2, {1}), *ctx), 1) << "phase angle 45: part 1";
  // Planet 0 never has a phase.
  EXPECT_EQ(Count(PhaseEvent(ObjSun, 1), *ctx) + Count(PhaseEvent(ObjSun, 5), *ctx), 0);
}

TEST(Phase, NeedsTheSunAndTheMoon) {
  TSky sky;
  sky.At(ObjSun, 10).At(ObjMars, 200);
  // Without the Moon the Mars phase fails. NeededObjects asks for 0, 1 and 4 in the natal chart
  // and nothing in the transit chart.
  EXPECT_EQ(Count(PhaseEvent(ObjMars, 1), *sky.Context()), 0);
  TEvSet natal, transit;
  NeededObjects(PhaseEvent(ObjMars, 1), natal, transit);
  EXPECT_EQ(natal, (TEvSet{0, 1, 4}));
  EXPECT_TRUE(transit.Empty());
}

// ---------------------------------------------------------------- framework

TEST(Evaluate, WeightZeroEventIsSkippedAndScoreSumsWeights) {
  TSky sky;
  sky.At(ObjSun, 10).At(ObjMoon, 100);
  TEvList model;
  // 2 conditions x weight 2 = 4. The weight-0 event is skipped, and the Leo test fails, so the
  // score is 4.0.
  model.Add(Position({0, 1}, {}, {}), "", 2.0);  // 2 conditions hold
  model.Add(Position({0}, {}, {}), "", 0.0);     // holds, but weight 0
  model.Add(Position({0}, {5}, {}), "", 1.0);    // Sun not in Leo
  std::vector<TEvInfoElementAbout> hits = {{9, 9, 9}};
  const auto ctx = sky.Context();
  // true clears the placeholder {9,9,9} first, so only the one hit for event 0 remains.
  EXPECT_DOUBLE_EQ(Evaluate(model, *ctx, EvalCountMode, &hits, true), 4.0);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].EventIndex, 0);
  // Value is the number of holding conditions, 2, not the weighted 4.
  EXPECT_EQ(hits[0].Value, 2.0f);
  EXPECT_EQ(hits[0].Reserved, 0);
  std::uint8_t factors[3] = {7, 7, 7};
  // All three placeholder 7s are overwritten. The weight-0 event gets 0 although its condition
  // holds.
  EvaluateFactors(model, *ctx, factors);
  EXPECT_EQ(factors[0], 1);
  EXPECT_EQ(factors[1], 0);
  EXPECT_EQ(factors[2], 0);
  Evaluate(model, *ctx, EvalStrengthMode, &hits, false);
  // false keeps the earlier hit and adds the new one after it.
  EXPECT_EQ(hits.size(), 2u) << "appended without clearing";
}

TEST(Evaluate, TransitConditionsAreUnavailableWithoutAnEventMoment) {
  TSky sky;
  sky.At(ObjSun, 10);
  TEvRecord e = Position({0}, {}, {});
  e.Position.P0 = TransitChart;
  // With P0 set to TransitChart, the event is unavailable without transit tables and holds once
  // they are given.
  EXPECT_EQ(Count(e, *sky.Context()), 0);
  EXPECT_EQ(Count(e, *sky.Context(sky.AsTransit(), 0.5)), 1);
}

TEST(Evaluate, NatalSamplesStandStillBesideATransitObject) {
  // Natal Moon moving fast, transit Sun still at 130.2: with the natal Moon
  // frozen at 130 the deviation does not change, so no exactness in mode 1.
  TSky natal;
  natal.At(ObjMoon, 130, 13);
  TSky sky;
  sky.At(ObjSun, 10);
  TTransitTables t = sky.AsTransit();
  for (auto& s : t) s.Lon[ObjSun] = 130.05;
  TEvRecord e = Aspect({ObjMoon}, {1}, {ObjSun}, 1, 1);
  e.Aspect.A3 = TransitChart;
  EXPECT_EQ(Count(e, *natal.Context(t, 0.5)), 0);
  // Mars at 130.05 in the same chart: the Moon at 13 a day reaches it within the step, so mode 1
  // holds.
  TEvRecord same = Aspect({ObjMoon}, {1}, {ObjMars}, 1, 1);
  natal.At(ObjMars, 130.05);
  EXPECT_EQ(Count(same, *natal.Context(t, 0.5)), 1) << "in one chart the Moon moves";
}

TEST(Evaluate, UnknownKindYieldsNothing) {
  TSky sky;
  sky.At(ObjSun, 10);
  TEvRecord e = Event(ekPosition);
  // 77 is not a kind that Count handles, so it counts 0 and NeededObjects adds nothing.
  e.T = 77;
  EXPECT_EQ(Count(e, *sky.Context()), 0);
  TEvSet natal, transit;
  NeededObjects(e, natal, transit);
  EXPECT_TRUE(natal.Empty());
}

TEST(NeededObjects, UnionPerChartWithCuspsForHousesAndQualifiers) {
  TEvList model;
  model.Add(Position({ObjMars}, {}, {5}));
  TEvRecord a = Aspect({ObjSun}, {1}, {ObjMoon}, 3);
  a.Aspect.A3 = TransitChart;
  TEvQualifier::Put(a.Aspect.A44.Houses, 2);
  a.Aspect.A44.HouseChart = TransitChart;
  model.Add(a);
  TEvSet natal, transit;
  // Objects 18..29 are the twelve cusps. The natal house test on Mars adds the natal cusps, and
  // the transit house qualifier adds the transit ones.
  NeededObjects(model, natal, transit);
  TEvSet expectNatal = TEvSet{ObjSun, ObjMars} | TEvSet::Range(18, 29);
  TEvSet expectTransit = TEvSet{ObjMoon} | TEvSet::Range(18, 29);
  EXPECT_EQ(natal, expectNatal);
  EXPECT_EQ(transit, expectTransit);
}

TEST(Strength, OneAtExactnessZeroAtTheEdge) {
  // The points 0 -> 1, 3 -> 0 and -1.5 -> 0.5 lie on 1 - |d|/orb. An orb of 0 gives 1 instead of
  // dividing by zero.
  EXPECT_DOUBLE_EQ(DeviationStrength(0, 3), 1.0);
  EXPECT_NEAR(DeviationStrength(3, 3), 0.0, 1e-15);
  EXPECT_NEAR(DeviationStrength(-1.5, 3), 0.5, 1e-15);
  EXPECT_DOUBLE_EQ(DeviationStrength(1, 0), 1.0);
}

TEST(Houses, HouseOfMatchesTheRuleOfTheChartComputation) {
  TSky sky;
  // House 1 runs from 350 across 0 to 20. Both HouseOf on the sample and HousePosition on the
  // chart must agree on every case, including the longitudes right on cusps.
  sky.Cusps({350, 20, 50, 80, 110, 140, 170, 200, 230, 260, 290, 320});
  const TChartSample s = SampleOfChart(sky.Now());
  struct Case {
    double lon;
    int house;
  } cases[] = {{355, 1}, {10, 1}, {20, 1}, {20.001, 2}, {349.999, 12}, {350, 1}, {170, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lon);
    EXPECT_EQ(HouseOf(s, c.lon), c.house);
    EXPECT_EQ(HousePosition(sky.Now(), c.lon), c.house);
  }
}

TEST(Rulers, SignRulersAndRuledHouses) {
  // Sign 8 has both Mars and Pluto as rulers. Sign 0 is no sign, so it has no Sun.
  EXPECT_TRUE(SignRulers(8).Contains(ObjMars));
  EXPECT_TRUE(SignRulers(8).Contains(ObjPluto));
  EXPECT_TRUE(SignRulers(11).Contains(ObjUranus));
  EXPECT_TRUE(SignRulers(12).Contains(ObjNeptune));
  EXPECT_TRUE(SignRulers(5).Contains(ObjSun));
  EXPECT_FALSE(SignRulers(5).Contains(ObjMoon));
  EXPECT_FALSE(SignRulers(0).Contains(ObjSun));
}

}  // namespace
}  // namespace natal
