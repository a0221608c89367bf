/*
 * Holds the helpers that evaluate conditions against natal and transit samples. BuildContext turns
 * a natal chart and the chart one step later into four samples by extrapolating one step before
 * and a second step after. It also stores the transit tables and phase table and clears the house
 * memo. The other helpers read coordinates from samples, decide whether an object and coordinate
 * can be used, place longitudes in houses, find sign rulers, classify speeds, weight deviations
 * within an orb, and test qualifiers and ranges. NotComputed marks a missing value; helpers that
 * check for it return it, false or house 0 instead of computing with it.
 */
#include "natal/Condition.h"

#include <cmath>
#include <numbers>

#include "astro/TimeScales.h"
#include "common/Angles.h"
#include "natal/PhaseTable.h"

namespace natal {
namespace {

constexpr std::size_t Idx(int i) { return static_cast<std::size_t>(i); }

bool Known(double x) { return x != NotComputed; }

// p0 - d and p0 + 2d with d = p1 - p0 taken in (-180, 180].
void ExtrapolateAngle(double p0, double p1, double& before, double& after2) {
  if (!Known(p0)) {
    before = after2 = p0;
    return;
  }
  // With samples a and b one step apart, before is one step earlier and after2 two steps after a.
  // For p0 = 350 and p1 = 10, d = 20 across 0, so before = 330 and after2 = 30. An unknown p1
  // counts as no motion and copies p0.
  double d = Known(p1) ? common::AngleDiff(p1, p0) : 0;
  // A half-circle step could come back as -180 or 180; fixing it to 180 gives the same
  // extrapolation either way.
  if (d == -180) d = 180;
  before = common::ModReal(360, p0 - d);
  after2 = common::ModReal(360, p0 + 2 * d);
}

// Same as ExtrapolateAngle for values that do not wrap around the circle.
void ExtrapolatePlain(double p0, double p1, double& before, double& after2) {
  if (!Known(p0)) {
    before = after2 = p0;
    return;
  }
  const double d = Known(p1) ? p1 - p0 : 0;
  before = p0 - d;
  after2 = p0 + 2 * d;
}

}  // namespace

TChartSample SampleOfChart(const astro::TAstroChart& chart) {
  TChartSample s;
  s.Lon = chart.Lon;
  s.HelioLon = chart.HelioLon;
  s.RA = chart.RA;
  s.Lat = chart.Lat;
  s.Decl = chart.Decl;
  s.HelioLat = chart.HelioLat;
  return s;
}

TChartSample AbsentSample() {
  TChartSample s;
  s.Lon.fill(NotComputed);
  s.HelioLon.fill(NotComputed);
  s.RA.fill(NotComputed);
  s.Lat.fill(NotComputed);
  s.Decl.fill(NotComputed);
  s.HelioLat.fill(NotComputed);
  return s;
}

void BuildContext(TEvalContext& ctx, const astro::TAstroChart& natal,
                  const astro::TAstroChart& natalNext, const TTransitTables* transit,
                  bool noTransit, double M, double transitStepDays, const TPhaseTable* phases) {
  ctx.Natal[S0] = SampleOfChart(natal);
  ctx.Natal[SPlus] = SampleOfChart(natalNext);
  // The minus and plus-two samples start as copies of S0. Whatever the loops below do not
  // extrapolate keeps S0's value: declination, heliocentric latitude, and everything but longitude
  // for objects past BodyCount.
  ctx.Natal[SMinus] = ctx.Natal[S0];
  ctx.Natal[SPlus2] = ctx.Natal[S0];
  auto& m = ctx.Natal[SMinus];
  auto& p = ctx.Natal[SPlus2];
  const auto& a = ctx.Natal[S0];
  const auto& b = ctx.Natal[SPlus];
  for (std::size_t i = 0; i < astro::ObjectCount; ++i)
    ExtrapolateAngle(a.Lon[i], b.Lon[i], m.Lon[i], p.Lon[i]);
  for (std::size_t i = 0; i < astro::BodyCount; ++i) {
    ExtrapolateAngle(a.RA[i], b.RA[i], m.RA[i], p.RA[i]);
    ExtrapolateAngle(a.HelioLon[i], b.HelioLon[i], m.HelioLon[i], p.HelioLon[i]);
    ExtrapolatePlain(a.Lat[i], b.Lat[i], m.Lat[i], p.Lat[i]);
  }
  ctx.NatalSelected = natal.Selected;
  ctx.NatalT = natal.T;
  ctx.Transit = transit;
  // No transit tables counts the same as asking for none.
  ctx.NoTransit = noTransit || transit == nullptr;
  ctx.M = M;
  ctx.TransitStepDays = transitStepDays;
  ctx.Phases = phases;
  // Must come after the fields above are set, since ObjectAvailable reads Natal, NatalSelected,
  // NoTransit and Transit.
  const auto allCusps = [&](int chart) {
    for (int c = astro::FirstCuspObject; c <= astro::LastCuspObject; ++c)
      if (!ObjectAvailable(ctx, chart, c)) return false;
    return true;
  };
  ctx.NatalCuspsKnown = allCusps(NatalChart);
  ctx.TransitCuspsKnown = allCusps(TransitChart);
  // Every memo entry goes back to 0, meaning not yet computed, so houses from an earlier context
  // are not reused.
  for (auto& byCusps : ctx.HouseMemo)
    for (auto& houses : byCusps) houses.fill(0);
}

int TEvalContext::HouseAtMoment(int chart, int cuspChart, int obj, int coord, double x) const {
  // Objects or coordinates outside the memo's range are computed on every call instead of being
  // cached.
  if (obj < 0 || obj >= astro::ObjectCount || coord < 0 || coord > coHelioLongitude)
    return HouseOf(AtMoment(cuspChart), x);
  // The house plus one; 0 while not yet found.
  std::int8_t& kept = HouseMemo[IsTransit(chart) ? 1 : 0][IsTransit(cuspChart) ? 1 : 0]
                               [static_cast<std::size_t>(coord * astro::ObjectCount + obj)];
  // The key is the two transit flags, then coord * ObjectCount + obj. A stored house is returned
  // whatever x is passed later, so one key must be asked with one x within a context. House 0 is
  // stored as 1, so an unknown result is cached too.
  if (kept == 0) kept = static_cast<std::int8_t>(HouseOf(AtMoment(cuspChart), x) + 1);
  return kept - 1;
}

// ---------------------------------------------------------------- coordinates

bool CoordinateExists(int obj, int coord) {
  if (obj < 0 || obj >= astro::ObjectCount) return false;
  switch (coord) {
    case coGeoLongitude:
    case coHelioLongitude:
      return true;
    case coRightAscension:
    case coSphericalAngle:
    case coGeoLatitude:
    case coDeclination:
    case coHelioLatitude:
      // These coordinates exist only for the first BodyCount objects, while both longitudes exist
      // for every object.
      return obj < astro::BodyCount;
    case coPhase:
      return obj >= 1 && obj <= 9;
    default:
      return false;
  }
}

double CoordValue(const TChartSample& s, int obj, int coord) {
  if (!CoordinateExists(obj, coord)) return NotComputed;
  switch (coord) {
    case coGeoLongitude:
    // The spherical angle reads the geocentric longitude; ObjectAvailable also requires the
    // latitude for it. Phase has no stored value here and comes from PhaseAngle.
    case coSphericalAngle:
      return s.Lon[Idx(obj)];
    case coRightAscension:
      return s.RA[Idx(obj)];
    case coHelioLongitude:
      return s.HelioLon[Idx(obj)];
    case coGeoLatitude:
      return s.Lat[Idx(obj)];
    case coDeclination:
      return s.Decl[Idx(obj)];
    case coHelioLatitude:
      return s.HelioLat[Idx(obj)];
    default:
      return NotComputed;
  }
}

double ApplyHarmonic(double x, int h, bool angular) {
  if (!Known(x)) return x;
  // Harmonics 0 and 1 return x unchanged when it is already in [0, 360), or when it is not an
  // angle. Otherwise h = 0 acts as 1, which only reduces the angle. For example, x = 200 and h = 3
  // gives 600 mod 360 = 240.
  if ((h == 0 || h == 1) && (!angular || (x >= 0 && x < 360))) return x;
  if (h == 0) h = 1;
  const double y = x * h;
  return angular ? common::ModReal(360, y) : y;
}

double PhaseAngle(const TEvalContext& ctx, const TChartSample& s, int planet, double moment) {
  if (planet == 1) {
    if (!Known(s.Lon[1]) || !Known(s.Lon[0])) return NotComputed;
    // Object 1's phase is its geocentric elongation from object 0: longitudes 10 and 350 give 20.
    return common::ModReal(360, s.Lon[1] - s.Lon[0]);
  }
  if (planet < 2 || planet > 9 || ctx.Phases == nullptr) return NotComputed;
  const double L = s.HelioLon[Idx(planet)];
  const double E0 = s.HelioLon[0];
  if (!Known(L) || !Known(E0)) return NotComputed;
  // Objects 2 and 3 take their heliocentric longitude minus object 0's, and the rest the reverse.
  // The difference goes to the table unreduced, together with the moment.
  const double elong = planet <= 3 ? L - E0 : E0 - L;
  TPhaseResult r;
  if (!ctx.Phases->Lookup(planet, moment, elong, r)) return NotComputed;
  return r.Angle;
}

// ---------------------------------------------------------------- availability

bool ObjectAvailable(const TEvalContext& ctx, int chart, int obj, int coord) {
  if (!CoordinateExists(obj, coord)) return false;
  const TChartSample* s = nullptr;
  if (ctx.IsTransit(chart)) {
    if (ctx.NoTransit || ctx.Transit == nullptr) return false;
    s = &(*ctx.Transit)[S0];
  } else {
    // Natal objects must also be selected; transit samples are read only at S0.
    if (ctx.NatalSelected[Idx(obj)] == 0) return false;
    s = &ctx.Natal[S0];
  }
  // Every coordinate first needs the longitude.
  if (!Known(s->Lon[Idx(obj)])) return false;
  switch (coord) {
    case coSphericalAngle:
      return Known(s->Lat[Idx(obj)]);
    case coPhase:
      // Object 1's phase needs longitudes only, while other phases need the heliocentric
      // longitude. The phase table is not checked here.
      return obj == 1 || Known(s->HelioLon[Idx(obj)]);
    default:
      return Known(CoordValue(*s, obj, coord));
  }
}

bool CuspsAvailable(const TEvalContext& ctx, int chart) {
  return ctx.IsTransit(chart) ? ctx.TransitCuspsKnown : ctx.NatalCuspsKnown;
}

// ---------------------------------------------------------------- houses, rulers

// (a - b) reduced to [0, 360) for a and b in [0, 360).
inline double Forward(double a, double b) {
  const double r = a - b;
  // Adding 360 once is enough because both inputs are already in range.
  return r < 0 ? r + 360 : r;
}

int HouseOf(const TChartSample& s, double x) {
  // Houses 1 to 12 come from twelve consecutive cusp objects. For cusps 0, 30, 60 and so on, x =
  // 45 falls in house 2: the next cusp lies 30 ahead of cusp 30, and x lies 15 ahead. Both ends
  // are inclusive and houses are tried in order, so a point on a cusp goes to the lower-numbered
  // house, and x = 30 gives house 1.
  double cusp[12];
  for (int k = 0; k < 12; ++k) {
    cusp[k] = s.Lon[Idx(astro::FirstCuspObject + k)];
    if (!Known(cusp[k])) return 0;
    if (!(cusp[k] >= 0 && cusp[k] < 360)) cusp[k] = common::ModReal(360, cusp[k]);
  }
  if (!Known(x)) return 0;
  if (!(x >= 0 && x < 360)) x = common::ModReal(360, x);
  for (int k = 0; k < 12; ++k) {
    // common::OnShorterArc(c, x, d) for cusps already in [0, 360): the arc
    // runs from d to c when c lies at most half a circle ahead of d.
    const double c = cusp[k], d = cusp[k == 11 ? 0 : k + 1];
    const bool holds =
        Forward(c, d) <= 180 ? Forward(c, d) >= Forward(x, d) : Forward(d, c) >= Forward(x, c);
    if (holds) return k + 1;
  }
  return 0;
}

TRulers SignRulers(int sign) {
  using namespace astro;
  // Signs 1 to 12 map to one or two rulers; any other number gives an empty set, so RulesHouse
  // finds no ruler.
  switch (sign) {
    case 1:
      return {ObjMars};
    case 2:
      return {ObjVenus};
    case 3:
      return {ObjMercury};
    case 4:
      return {ObjMoon};
    case 5:
      return {ObjSun};
    case 6:
      return {ObjMercury};
    case 7:
      return {ObjVenus};
    case 8:
      return {ObjMars, ObjPluto};
    case 9:
      return {ObjJupiter};
    case 10:
      return {ObjSaturn};
    case 11:
      return {ObjSaturn, ObjUranus};
    case 12:
      return {ObjJupiter, ObjNeptune};
    default:
      return {};
  }
}

bool RulesHouse(const TChartSample& s, int obj, int house) {
  if (house < 1 || house > 12) return false;
  // Only the cusp's sign counts: the object rules the house when it is among that sign's rulers.
  const double cusp = s.Lon[Idx(astro::CuspObject(house))];
  if (!Known(cusp)) return false;
  return SignRulers(common::SignNumber(cusp)).Contains(obj);
}

// ---------------------------------------------------------------- motion

int SpeedClass(int obj, double absSpeed) {
  // Degrees per day: the class "slow" begins at the first value, "fast" at the second.
  static constexpr double Bounds[10][2] = {
      {0.98333, 1.0},         // Sun: 59'
      {12.0, 13.5},           // Moon
      {1.0 / 12, 1.5},        // Mercury: 5'
      {1.0 / 12, 2.0 / 3},    // Venus: 5', 40'
      {1.0 / 15, 0.5},        // Mars: 4'
      {1.0 / 30, 7.0 / 60},   // Jupiter: 2', 7'
      {0.025, 0.05},          // Saturn: 1.5', 3'
      {1.0 / 180, 1.0 / 30},  // Uranus: 20", 2'
      {1.0 / 180, 0.025},     // Neptune: 20", 1.5'
      {1.0 / 180, 1.0 / 60},  // Pluto: 20", 1'
  };
  if (obj < 0 || obj > 9) return -1;
  // -1 for objects without bounds, 0 below the first bound, 1 between the two, 2 at or above the
  // second; the Moon at 13 degrees a day gives 1.
  if (absSpeed < Bounds[obj][0]) return 0;
  if (absSpeed < Bounds[obj][1]) return 1;
  return 2;
}

// ---------------------------------------------------------------- strength

double DeviationStrength(double deviation, double orb) {
  if (!(orb > 0)) return 1;
  // The strength falls along half a cosine from 1 at zero deviation to 0 at the orb. Deviation 1
  // with orb 2 gives c = 0.5 and strength 0.5. The result is not clamped: at twice the orb, c = -1
  // and the strength is 1 again. An orb that is zero, negative or NaN gives 1.
  const double c = (orb - std::fabs(deviation)) / orb;
  return (1 + std::cos(std::numbers::pi * (1 - c))) / 2;
}

// ---------------------------------------------------------------- qualifier

bool QualifierHolds(const TEvQualifier& q, const TEvalContext& ctx, int chart, int obj) {
  constexpr std::uint16_t Twelve = 0x1FFE;  // bits 1..12
  if (!q.HasFilter()) return true;
  const TSampleSeq own = ctx.Seq(chart);
  const double lon = own[S0].Lon[Idx(obj)];
  if (!Known(lon)) return false;
  // Each applied filter counts as present. Logic 1 needs every present filter to hold; otherwise
  // any one is enough.
  int present = 0, held = 0;
  auto note = [&](bool holds) {
    ++present;
    held += holds;
  };
  // Only bits 1 to 12 count, so a mask without any of them is skipped.
  if (q.Signs & Twelve) note(TEvQualifier::Has(q.Signs, common::SignNumber(lon)));
  if (q.Houses & Twelve) {
    // The object's own longitude is placed against the cusps of the chart the qualifier names;
    // house 0, from an unknown cusp, fails.
    const int house = HouseOf(ctx.Seq(q.HouseChart)[S0], lon);
    note(house != 0 && TEvQualifier::Has(q.Houses, house));
  }
  if (q.RuledHouses & Twelve) {
    const auto& s = ctx.Seq(q.RuledChart)[S0];
    bool rules = false;
    for (int h = 1; h <= 12 && !rules; ++h)
      rules = TEvQualifier::Has(q.RuledHouses, h) && RulesHouse(s, obj, h);
    note(rules);
  }
  if (q.Direction == 1 || q.Direction == 2) {
    const double next = own[SPlus].Lon[Idx(obj)];
    // Direction 1 accepts forward or stationary motion toward the next sample, and 2 accepts
    // backward motion. An unknown next sample fails both.
    const bool direct = Known(next) && common::AngleDiff(next, lon) >= 0;
    const bool retro = Known(next) && common::AngleDiff(next, lon) < 0;
    note(q.Direction == 1 ? direct : retro);
  }
  // When no filter above applied, the qualifier holds.
  if (present == 0) return true;
  return q.Logic == 1 ? held == present : held > 0;
}

// ---------------------------------------------------------------- ranges

bool InAngularRange(double v, double lo, double hi) {
  const double width = hi - lo;
  if (width >= 360) return true;
  if (!(width > 0)) return false;
  // The range runs forward from lo, lo included and hi excluded. For lo 350, hi 370 and v 5: (5 -
  // 350) mod 360 = 15 < 20, so v is inside.
  return common::ModReal(360, v - lo) < width;
}

double SampleDiff(double later, double earlier, bool angular) {
  // Angular differences take the short way round: later 5 and earlier 355 give 10, not -350.
  return angular ? common::AngleDiff(later, earlier) : later - earlier;
}

}  // namespace natal
