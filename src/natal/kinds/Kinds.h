#pragma once
// The registry of event kinds: for each kind, how an event expands into
// conditions, what a condition needs, how it is tested and which objects the
// event reads. One small file per family of kinds fills its entries.

#include <bit>

#include "natal/Condition.h"
#include "natal/Evaluation.h"

namespace natal {

// Receives the conditions of an expansion: skips the unavailable ones,
// tests the others and tallies those that hold.
class TConditionRunner {
 public:
  explicit TConditionRunner(const TEvalContext& ctx) : ctx_(ctx) {}
  void Run(const TEvCondition& c);
  TEventTally Tally;

 private:
  const TEvalContext& ctx_;
};

struct TKindOps {
  void (*Expand)(const TEvRecord& event, TConditionRunner& run);
  bool (*Available)(const TEvCondition& c, const TEvalContext& ctx);
  bool (*Test)(const TEvCondition& c, const TEvalContext& ctx, double& strength);
  void (*Needs)(const TEvRecord& event, TEvSet& natal, TEvSet& transit);
};

// The operations of kind 0..23; nullptr for any other kind.
const TKindOps* KindOps(int kind);

// One entry per kind, defined in the kind files.
extern const TKindOps PositionOps, MotionOps, AspectOps, MidpointOps, CoordinateOps, SpeedOps,
    SpeedDifferenceOps, PhaseOps, PictureAspectOps, OrbitPointOps, PatternOps, FrontBackOps,
    BetweenOps, ApplySeparateOps, DayOps, VoidOfCourseOps, PictureOps, FirstBeforeOps,
    InterceptedOps, SignReceptionOps, HouseReceptionOps, RulerOfOps, TermOps, StelliumOps;

// ---- helpers shared by the kind files

// Members of a set within from..hi in increasing order, -1 when there is
// none; whole empty bytes of the set are skipped at once.
inline int NextMember(const TEvSet& s, int from, int hi) {
  if (from < 0) from = 0;
  while (from <= hi && from < TEvSet::Size) {
    const unsigned rest =
        static_cast<unsigned>(s.Bits[static_cast<std::size_t>(from >> 3)]) >> (from & 7);
    if (rest == 0) {
      from = (from | 7) + 1;
      continue;
    }
    const int e = from + std::countr_zero(rest);
    return e <= hi ? e : -1;
  }
  return -1;
}

// Objects of a set in increasing code, 0..39 only:
//   for (int j = FirstObject(s); j >= 0; j = NextObject(s, j))
inline int FirstObject(const TEvSet& s) { return NextMember(s, 0, astro::ObjectCount - 1); }
inline int NextObject(const TEvSet& s, int j) {
  return NextMember(s, j + 1, astro::ObjectCount - 1);
}

// Adds objects read in `chart` to the natal or the transit set.
void NeedObjects(TEvSet& natal, TEvSet& transit, int chart, const TEvSet& objects);
void NeedObject(TEvSet& natal, TEvSet& transit, int chart, int object);
void NeedCusps(TEvSet& natal, TEvSet& transit, int chart);
void NeedPlanets(TEvSet& natal, TEvSet& transit, int chart);  // Sun..Pluto

// The base condition of an event: kind and mode.
inline TEvCondition ConditionOf(const TEvRecord& e) {
  TEvCondition c;
  c.Kind = e.Kind();
  c.Mode = e.CM;
  c.Event = &e;
  return c;
}

// Orb of the search for an aspect that becomes exact (mode 1): 17 degrees
// for harmonic 1, 120 for the others.
inline double ExactSearchOrb(int harmonic) { return harmonic <= 1 ? 17.0 : 120.0; }

// A change of sign between two signed deviations (exactness between them).
inline bool SignChange(double a, double b) { return a * b < 0; }

// The first aspect of the set (numbers 1..24, parallels 22 and 23 skipped)
// in which b stands to a within the orb, else 0: astro::FirstAspect on an
// event's set without converting it.
int FirstAspectOf(const TEvSet& aspects, double a, double b, double orb);
// The same and the signed deviation of b from that aspect (0 when none).
int FindAspect(const TEvSet& aspects, double a, double b, double orb, double& deviation);
// Mode 1 of the aspect-like kinds: the same aspect at s0 (a0, b0) and s+1
// (a1, b1) within the exact-search orb, with a change of sign of the
// deviation; strength (orb - |deviation at s+1|) / search orb.
bool ExactBetween(const TEvSet& aspects, double a0, double b0, double a1, double b1, int harmonic,
                  double orb, double& strength);

// For kinds whose conditions need nothing beyond what the test checks.
bool AlwaysAvailable(const TEvCondition&, const TEvalContext&);

}  // namespace natal
