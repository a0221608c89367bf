/*
 * Builds the natal event list that the generator options ask for. GenerateEvents runs each enabled
 * group in a fixed order, appending default records of one kind whose few fields come from loop
 * indices, the chosen object sets and the orbs. GenerateModel clears a model and adds those
 * events. Aspect and front/back events share the first object set and the Pairs rule, so each
 * object pair gives one event per aspect, not two mirrored ones.
 */
#include "natal/Generator.h"

#include <filesystem>

namespace natal {

namespace {

constexpr int kMoon = 1;

TEvRecord PositionEvent(int object, const TEvSet& houses, const TEvSet& signs) {
  TEvRecord r = TEvRecord::Default(ekPosition);
  r.Position.P1 = TEvSet{object};
  r.Position.P2 = houses;
  r.Position.P3 = signs;
  return r;
}

void CuspsInSigns(const TGeneratorOptions& o, std::vector<TEvRecord>& out) {
  // Six cusps or two, each with one event per sign, so 72 or 24 events; the object number is 17
  // plus the cusp, giving 18 for cusp 1 and 27 for cusp 10.
  const std::vector<int> cusps =
      o[goUseNoCardinalHouses] ? std::vector<int>{1, 2, 3, 5, 6, 10} : std::vector<int>{1, 10};
  for (int h : cusps)
    for (int s = 1; s <= 12; ++s) out.push_back(PositionEvent(17 + h, {}, TEvSet{s}));
}

void PlanetsInHouses(const TEvSet& planets, std::vector<TEvRecord>& out) {
  // Houses form the outer loop, so all chosen planets in house 1 come first, then house 2, and so
  // on.
  for (int h = 1; h <= 12; ++h)
    for (int j = planets.Next(0); j >= 0; j = planets.Next(j + 1))
      out.push_back(PositionEvent(j, TEvSet{h}, {}));
}

void PlanetsInSigns(const TEvSet& planets, std::vector<TEvRecord>& out) {
  for (int s = 1; s <= 12; ++s)
    for (int j = planets.Next(0); j >= 0; j = planets.Next(j + 1))
      out.push_back(PositionEvent(j, {}, TEvSet{s}));
}

void Retrogrades(std::vector<TEvRecord>& out) {
  // One event each for objects 2 through 9, with direction set {1}, which MotionText prints as
  // "#".
  for (int p = 2; p <= 9; ++p) {
    TEvRecord r = TEvRecord::Default(ekMotion);
    r.Motion.V1 = TEvSet{p};
    r.Motion.V4 = TEvSet{1};
    out.push_back(r);
  }
}

// Pairs (i, j), i of the first set and j of the second, i ascending then j;
// a pair whose objects are both in both sets is taken once, with i < j.
std::vector<std::pair<int, int>> Pairs(const TEvSet& first, const TEvSet& second) {
  std::vector<std::pair<int, int>> pairs;
  // With first {0,1} and second {0,1,2}, the pairs are (0,1), (0,2) and (1,2): (0,0), (1,0) and
  // (1,1) are skipped because both objects lie in both sets and i >= j.
  for (int i = first.Next(0); i >= 0; i = first.Next(i + 1))
    for (int j = second.Next(0); j >= 0; j = second.Next(j + 1)) {
      const bool bothInBoth = first.Contains(j) && second.Contains(i);
      if (bothInBoth && i >= j) continue;
      pairs.emplace_back(i, j);
    }
  return pairs;
}

double AspectOrb(int aspect, bool withMoon, const TGeneratorOrbs& orbs) {
  // When allowed, the Moon orb overrides the orb of every aspect; any aspect number outside 1..9
  // falls through to the quintile orb.
  if (withMoon) return orbs.Moon;
  if (aspect == 1) return orbs.Main;
  if (aspect >= 2 && aspect <= 5) return orbs.Ptolemaic;
  if (aspect == 6 || aspect == 7) return orbs.Semi30_150;
  if (aspect == 8 || aspect == 9) return orbs.Semi45_135;
  return orbs.Quintile;  // 10..12
}

TEvSet FirstAspectObjects(const TGeneratorOptions& o) {
  TEvSet s;
  if (o[goAspectsUseSunMoon]) s = s | TEvSet{0, 1};
  if (o[goAspectsUseMercSatNode]) s = s | TEvSet{2, 3, 4, 5, 6};
  if (o[goAspectsUseMercUranPluto]) s = s | TEvSet{7, 8, 9};
  return s;
}

// The second side is always objects 0..9 plus 18 and 30, whatever the options say.
const TEvSet kSecondAspectObjects = TEvSet::Range(0, 9) | TEvSet{18, 30};

TEvSet AspectNumbers(const TGeneratorOptions& o) {
  TEvSet s;
  if (o[goAspectsUseConj]) s = s | TEvSet{1};
  // The Ptolemaic group already includes 1, so setting both options still gives {1..5}.
  if (o[goAspectsUsePtolem]) s = s | TEvSet{1, 2, 3, 4, 5};
  if (o[goAspectsUse72]) s = s | TEvSet{10, 11, 12};
  if (o[goAspectsUse30_150]) s = s | TEvSet{6, 7};
  if (o[goAspectsUse45_135]) s = s | TEvSet{8, 9};
  return s;
}

void Aspects(const TEvSet& first, const TEvSet& second, const TEvSet& aspects,
             std::uint8_t coordinate, bool moonOrb, const TGeneratorOrbs& orbs,
             std::vector<TEvRecord>& out) {
  for (auto [i, j] : Pairs(first, second))
    for (int a = aspects.Next(0); a >= 0; a = aspects.Next(a + 1)) {
      TEvRecord r = TEvRecord::Default(ekAspect);
      r.Aspect.A1 = TEvSet{i};
      r.Aspect.A4 = TEvSet{j};
      r.Aspect.A2 = TEvSet{a};
      r.Aspect.V7 = coordinate;
      // A9 = 1 is the value that AspectText leaves unprinted.
      r.Aspect.A9 = 1;
      // The Moon orb applies only when the caller allows it and either side of the pair is object
      // 1.
      r.Aspect.A6 = AspectOrb(a, moonOrb && (i == kMoon || j == kMoon), orbs);
      out.push_back(r);
    }
}

void FrontBack(const TEvSet& first, const TEvSet& second, std::vector<TEvRecord>& out) {
  for (auto [i, j] : Pairs(first, second)) {
    TEvRecord r = TEvRecord::Default(ekFrontBack);
    r.FrontBack.LR2 = TEvSet{i};
    r.FrontBack.LR4 = static_cast<std::uint8_t>(j);
    r.FrontBack.LR5 = 0;
    r.FrontBack.LR6 = 170;
    out.push_back(r);
  }
}

}  // namespace

void AppendPhaseEvents(const TEvSet& planets, std::uint8_t chart, bool subdivide,
                       std::vector<TEvRecord>& out) {
  // Only members 1..9 are used, so object 0 and anything above 9 are skipped; each planet gets 8
  // events, or 24 with subdivision.
  for (int p = planets.Next(1); p >= 1 && p <= 9; p = planets.Next(p + 1))
    for (int f = 1; f <= 8; ++f) {
      TEvRecord r = TEvRecord::Default(ekPhase);
      r.Phase.F0 = static_cast<std::uint8_t>(p);
      r.Phase.F1 = chart;
      r.Phase.F2 = TEvSet{f};
      if (!subdivide) {
        // {1,2,3} is the part set that PhaseText leaves unprinted.
        r.Phase.F3 = TEvSet{1, 2, 3};
        out.push_back(r);
        continue;
      }
      // push_back stores a copy, so changing F3 between pushes gives each event its own part.
      for (int k = 1; k <= 3; ++k) {
        r.Phase.F3 = TEvSet{k};
        out.push_back(r);
      }
    }
}

std::vector<TEvRecord> GenerateEvents(const TGeneratorOptions& o, const TGeneratorOrbs& orbs,
                                      const TGeneratorSets& sets) {
  std::vector<TEvRecord> out;
  if (o[goHousesInZod]) CuspsInSigns(o, out);
  if (o[goPlanetsInHouses]) PlanetsInHouses(sets.HousePlanets, out);
  if (o[goPlanetsInZod]) PlanetsInSigns(sets.ZodiacPlanets, out);
  if (o[goPlanetaryPhases])
    AppendPhaseEvents(TEvSet::Range(1, 9), NatalChart, o[goActivePhaseSubdiv], out);
  if (o[goPlanetRetrograde]) Retrogrades(out);
  // Computed outside the aspect branch because front/back events use it too.
  const TEvSet first = FirstAspectObjects(o);
  if (o[goUseAspects] && o[goActiveAspects]) {
    const TEvSet aspects = AspectNumbers(o);
    if (o[goActiveGeo])
      Aspects(first, kSecondAspectObjects, aspects, coGeoLongitude, true, orbs, out);
    if (o[goActiveHelio]) {
      // The Moon is removed, and intersecting the second side with 0..9 drops 18 and 30; the Moon
      // orb is turned off.
      const TEvSet helio = TEvSet::Range(0, 9) - TEvSet{kMoon};
      Aspects(first & helio, kSecondAspectObjects & helio, aspects, coHelioLongitude, false, orbs,
              out);
    }
  }
  // Front/back events need only UseAspects and ActiveBackFront, not ActiveAspects.
  if (o[goUseAspects] && o[goActiveBackFront]) FrontBack(first, kSecondAspectObjects, out);
  return out;
}

void GenerateModel(const TGeneratorOptions& options, const TGeneratorOrbs& orbs,
                   const TGeneratorSets& sets, TEvList& model) {
  model.Clear();
  // Each event is added with an empty comment and weight 1.0.
  for (const TEvRecord& r : GenerateEvents(options, orbs, sets)) model.Add(r, {}, 1.0);
}

std::string WithOptionsExtension(const std::string& fileName) {
  std::filesystem::path p(fileName);
  // For example, "dir/model.txt" becomes "dir/model.natal_events", and "model" becomes
  // "model.natal_events".
  p.replace_extension(std::string(GeneratorOptionsExtension));
  return p.string();
}

}  // namespace natal
