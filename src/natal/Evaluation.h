#pragma once
// The evaluation engine: which events of a model hold for one person.
//
// Each event is expanded on the fly into elementary conditions (one per
// object, per pair, per phase ...; see the kind files under kinds/); a
// condition that reads something not computed is skipped; the others are
// tested on the person's charts. An event counts the conditions that held
// and sums their strengths (the deviation's strength for aspects, midpoints
// and patterns; a kind-specific or unit strength otherwise).
//
// Nothing here allocates per condition, keeps state between calls or writes
// anything shared: several threads may evaluate different persons at once.

#include <vector>

#include "astro/AstroChart.h"
#include "natal/Condition.h"
#include "natal/EvList.h"
#include "natal/PhaseTable.h"

namespace natal {

// The score of Evaluate: mode 0 sums weight x count, mode 1 weight x
// strength sum.
inline constexpr int EvalCountMode = 0;
inline constexpr int EvalStrengthMode = 1;

struct TEventTally {
  int Count = 0;        // conditions that held
  double Strength = 0;  // their summed strengths
};

// True when every quantity the condition reads is available.
bool ConditionAvailable(const TEvCondition& condition, const TEvalContext& ctx);

// True when the condition holds; `strength` receives its strength (1 unless
// the kind says otherwise). Call only for an available condition.
bool TestCondition(const TEvCondition& condition, const TEvalContext& ctx, double& strength);

// Expands one event into its conditions and tests every available one.
// Unknown kinds yield nothing.
TEventTally EvaluateEvent(const TEvRecord& event, const TEvalContext& ctx);

// Runs every event of weight other than 0 (events of weight 0 are skipped
// entirely) and returns the score. For every event whose count is not 0 a
// hit is appended to `hits` (if given; cleared first when `clearHits`): the
// event's index, the count (mode 0) or the strength sum (mode 1), and 0.
double Evaluate(const TEvList& model, const TEvalContext& ctx, int mode,
                std::vector<TEvInfoElementAbout>* hits, bool clearHits);

// The same from the person's charts: the natal chart at T and at T + 15
// minutes, the four transit tables (M - 1 day .. M + 2 days), the no-transit
// flag, M, the transit step in days. `phases` is the station table used by
// the planetary phases (the program's Phase.dat by default).
double Evaluate(const TEvList& model, const astro::TAstroChart& natal,
                const astro::TAstroChart& natalNext, const TTransitTables& transit, bool noTransit,
                double M, double transitStepDays, int mode, std::vector<TEvInfoElementAbout>* hits,
                bool clearHits, const TPhaseTable* phases = &ProgramPhaseTable());

// The factor vector of a model: factors[i] = 1 when event i has a weight
// other than 0 and at least one of its conditions holds, else 0. `factors`
// must hold model.Count() entries. Allocates nothing.
void EvaluateFactors(const TEvList& model, const TEvalContext& ctx, std::uint8_t* factors);

// The objects (codes 0..39) an event reads in the natal and in the transit
// chart, added to the two sets.
void NeededObjects(const TEvRecord& event, TEvSet& natal, TEvSet& transit);
// The union over all events of the model; the sets are cleared first.
void NeededObjects(const TEvList& model, TEvSet& natal, TEvSet& transit);

// Whether evaluating the event may read the natal samples around the moment
// (s-1, s+1, s+2), i.e. needs the natal chart a step later. Only a plain
// position (an object in a sign or a house, mode 0) reads the moment alone;
// every other kind and mode is taken to read them.
bool ReadsNatalMotion(const TEvRecord& event);

}  // namespace natal
