// Kinds 22 (term, carried but never holding) and 23 (stellium: at least IS4
// objects within an arc of IS5 degrees, around a given centre or anywhere).

#include "common/Angles.h"
#include "natal/kinds/Kinds.h"

namespace natal {
namespace {

constexpr std::size_t Idx(int i) { return static_cast<std::size_t>(i); }

void ExpandOne(const TEvRecord& e, TConditionRunner& run) {
  TEvCondition c = ConditionOf(e);
  c.Chart1 = c.Chart2 = e.T == ekStellium ? e.Stellium.IS1 : NatalChart;
  run.Run(c);
}

// ---------------------------------------------------------------- 22 term

bool TestTerm(const TEvCondition&, const TEvalContext&, double&) { return false; }
void NeedsNothing(const TEvRecord&, TEvSet&, TEvSet&) {}

// ---------------------------------------------------------------- 23 stellium

// With IS7 = 1 the planets (Sun, i.e. the Earth's place, and Mercury..Pluto)
// stand at their heliocentric longitudes; the Moon and the points stay
// geocentric.
int CoordinateFor(const TEvStellium& s, int obj) {
  return s.IS7 == 1 && obj != astro::ObjMoon && obj < astro::BodyCount ? coHelioLongitude
                                                                       : coGeoLongitude;
}

bool AvailableStellium(const TEvCondition& c, const TEvalContext& ctx) {
  const auto& s = c.Event->Stellium;
  for (int j = FirstObject(s.IS3); j >= 0; j = NextObject(s.IS3, j))
    if (!ObjectAvailable(ctx, c.Chart1, j, CoordinateFor(s, j))) return false;
  return true;
}

int CountAround(const double* pos, int n, double centre, double halfArc) {
  int count = 0;
  for (int i = 0; i < n; ++i) count += common::ArcDistance(pos[i] - centre) < halfArc;
  return count;
}

bool TestStellium(const TEvCondition& c, const TEvalContext& ctx, double&) {
  const auto& s = c.Event->Stellium;
  const TChartSample& sample = ctx.Seq(c.Chart1)[S0];
  double pos[astro::ObjectCount];
  int n = 0;
  for (int j = FirstObject(s.IS3); j >= 0; j = NextObject(s.IS3, j))
    pos[n++] = ApplyHarmonic(CoordValue(sample, j, CoordinateFor(s, j)), s.IS2, true);
  const double half = s.IS5 / 2;
  if (s.IS6 != NotComputed) return CountAround(pos, n, s.IS6, half) >= s.IS4;
  for (int centre = 0; centre < 360; ++centre)
    if (CountAround(pos, n, centre, half) >= s.IS4) return true;
  return false;
}

void NeedsStellium(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  NeedObjects(natal, transit, e.Stellium.IS1, e.Stellium.IS3);
}

}  // namespace

const TKindOps TermOps = {ExpandOne, AlwaysAvailable, TestTerm, NeedsNothing};
const TKindOps StelliumOps = {ExpandOne, AvailableStellium, TestStellium, NeedsStellium};

}  // namespace natal
