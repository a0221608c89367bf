/*
 * Looks up each event kind's operations and runs a model's events against one evaluation context.
 * KindOps maps a kind number to its operations. EvaluateEvent lets the kind expand the event into
 * conditions, which a TConditionRunner filters by availability, tests and tallies. Evaluate and
 * EvaluateFactors turn the per-event tallies into a weighted score, a hit list or a 0/1 vector.
 * NeededObjects asks each kind which natal and transit objects it reads, and the Need helpers at
 * the end add them to the two sets.
 */
#include "natal/Evaluation.h"

#include "natal/kinds/Kinds.h"

namespace natal {

const TKindOps* KindOps(int kind) {
  // The entries follow TEvKind order, so Registry[k] holds the operations of kind k. Reordering or
  // inserting a kind here without changing the enum pairs events with the wrong operations.
  static constexpr const TKindOps* Registry[EvKindCount] = {
      &PositionOps,        &MotionOps,        &AspectOps,
      &MidpointOps,        &CoordinateOps,    &SpeedOps,
      &SpeedDifferenceOps, &PhaseOps,         &PictureAspectOps,
      &OrbitPointOps,      &PatternOps,       &FrontBackOps,
      &BetweenOps,         &ApplySeparateOps, &DayOps,
      &VoidOfCourseOps,    &PictureOps,       &FirstBeforeOps,
      &InterceptedOps,     &SignReceptionOps, &HouseReceptionOps,
      &RulerOfOps,         &TermOps,          &StelliumOps,
  };
  // A kind outside 0..23, for example a "_T" of 30 read from a file, gets null, and every caller
  // treats that as no conditions at all.
  return kind >= 0 && kind < EvKindCount ? Registry[kind] : nullptr;
}

void TConditionRunner::Run(const TEvCondition& c) {
  // An unavailable condition is not counted as failed; it adds neither to the count nor to the
  // strength.
  if (!ConditionAvailable(c, ctx_)) return;
  double strength = 1;
  if (TestCondition(c, ctx_, strength)) {
    ++Tally.Count;
    Tally.Strength += strength;
  }
}

bool ConditionAvailable(const TEvCondition& condition, const TEvalContext& ctx) {
  const TKindOps* ops = KindOps(condition.Kind);
  return ops != nullptr && condition.Event != nullptr && ops->Available(condition, ctx);
}

bool TestCondition(const TEvCondition& condition, const TEvalContext& ctx, double& strength) {
  // Reset before the dispatch, so a Test that leaves strength alone reports 1, and a null ops or
  // event also leaves 1.
  strength = 1;
  const TKindOps* ops = KindOps(condition.Kind);
  return ops != nullptr && condition.Event != nullptr && ops->Test(condition, ctx, strength);
}

TEventTally EvaluateEvent(const TEvRecord& event, const TEvalContext& ctx) {
  TConditionRunner runner(ctx);
  if (const TKindOps* ops = KindOps(event.T)) ops->Expand(event, runner);
  return runner.Tally;
}

double Evaluate(const TEvList& model, const TEvalContext& ctx, int mode,
                std::vector<TEvInfoElementAbout>* hits, bool clearHits) {
  if (hits != nullptr && clearHits) hits->clear();
  double score = 0;
  for (int i = 0; i < model.Count(); ++i) {
    const TEvEntry& entry = model.Entry(i);
    // Weight 0 skips the expansion entirely, so such an event costs nothing and never appears in
    // hits.
    if (entry.Weight == 0) continue;
    const TEventTally tally = EvaluateEvent(entry.Event, ctx);
    // Any mode other than EvalStrengthMode scores the count. Example: with weight 2 and three
    // conditions held with strengths 0.5, 1 and 0.8, mode 0 adds 2 x 3 = 6 and mode 1 adds 2 x 2.3
    // = 4.6.
    const double value = mode == EvalStrengthMode ? tally.Strength : tally.Count;
    score += entry.Weight * value;
    // A hit needs at least one condition held, even in strength mode, and the value it stores is
    // unweighted.
    if (tally.Count != 0 && hits != nullptr) hits->push_back({i, static_cast<float>(value), 0});
  }
  return score;
}

double Evaluate(const TEvList& model, const astro::TAstroChart& natal,
                const astro::TAstroChart& natalNext, const TTransitTables& transit, bool noTransit,
                double M, double transitStepDays, int mode, std::vector<TEvInfoElementAbout>* hits,
                bool clearHits, const TPhaseTable* phases) {
  TEvalContext ctx;
  // The context lives only for this call, so concurrent calls for different persons share nothing
  // through it.
  BuildContext(ctx, natal, natalNext, &transit, noTransit, M, transitStepDays, phases);
  return Evaluate(model, ctx, mode, hits, clearHits);
}

void EvaluateFactors(const TEvList& model, const TEvalContext& ctx, std::uint8_t* factors) {
  for (int i = 0; i < model.Count(); ++i) {
    const TEvEntry& entry = model.Entry(i);
    // Every slot 0..Count()-1 is written. Because && short-circuits, a weight-0 event gets 0
    // without being expanded.
    factors[i] = entry.Weight != 0 && EvaluateEvent(entry.Event, ctx).Count != 0 ? 1 : 0;
  }
}

void NeededObjects(const TEvRecord& event, TEvSet& natal, TEvSet& transit) {
  if (const TKindOps* ops = KindOps(event.T)) ops->Needs(event, natal, transit);
}

void NeededObjects(const TEvList& model, TEvSet& natal, TEvSet& transit) {
  // Cleared first, so the result is exactly the union over this model's events.
  natal = TEvSet{};
  transit = TEvSet{};
  for (const auto& entry : model.Entries()) NeededObjects(entry.Event, natal, transit);
}

bool ReadsNatalMotion(const TEvRecord& event) {
  // Only kind 0 in mode 0 returns false. A position in ingress mode (CM 1), every other kind and
  // unknown kinds all return true.
  return !(event.Kind() == ekPosition && event.CM == 0);
}

// ---------------------------------------------------------------- kind helpers

void NeedObject(TEvSet& natal, TEvSet& transit, int chart, int object) {
  // Object codes outside the engine's range are dropped silently, and any chart value other than
  // TransitChart adds to the natal set.
  if (object < 0 || object >= astro::ObjectCount) return;
  (chart == TransitChart ? transit : natal).Include(object);
}

void NeedObjects(TEvSet& natal, TEvSet& transit, int chart, const TEvSet& objects) {
  for (int j = FirstObject(objects); j >= 0; j = NextObject(objects, j))
    NeedObject(natal, transit, chart, j);
}

void NeedCusps(TEvSet& natal, TEvSet& transit, int chart) {
  for (int c = astro::FirstCuspObject; c <= astro::LastCuspObject; ++c)
    NeedObject(natal, transit, chart, c);
}

void NeedPlanets(TEvSet& natal, TEvSet& transit, int chart) {
  for (int p = 0; p < astro::BodyCount; ++p) NeedObject(natal, transit, chart, p);
}

// An Available function that accepts every condition and ignores both arguments.
bool AlwaysAvailable(const TEvCondition&, const TEvalContext&) { return true; }

}  // namespace natal
