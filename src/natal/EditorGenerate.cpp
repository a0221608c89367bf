// "Add to List": how the choices of one page of the model editor become
// event records. Every loop runs over its set in ascending order.

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

#include "common/Angles.h"
#include "common/BirthData.h"
#include "common/NumberText.h"
#include "natal/EditorRules.h"
#include "natal/Generator.h"

namespace natal {

namespace {

using P = TEditorPage;

// The objects 0..9, used wherever a coordinate exists only for the bodies.
constexpr TEvSet SunToPluto = TEvSet::Range(0, 9);
// The objects 0 and 2..9, that is, 0..9 without 1.
constexpr TEvSet SunMercuryToPluto = TEvSet{0} | TEvSet::Range(2, 9);

// The elements of a set, ascending.
std::vector<int> Members(const TEvSet& s) {
  std::vector<int> out;
  for (int e = s.Next(0); e >= 0; e = s.Next(e + 1)) out.push_back(e);
  return out;
}

// The set whole (one entry) or one single-element set per element.
std::vector<TEvSet> Parts(const TEvSet& s, bool split) {
  // An empty set yields no parts, so any loop over it produces no records at all; an empty aspects
  // set, for example, generates nothing.
  if (s.Empty()) return {};
  if (!split) return {s};
  std::vector<TEvSet> out;
  for (int e : Members(s)) out.push_back(TEvSet{e});
  return out;
}

// Bundles the page's inputs. Set reads the set remembered for this page, and Byte truncates an
// integer choice to 8 bits.
struct TPageInput {
  const TEditorChoices& C;
  const TEditorMemory& M;
  const TEditorProgress& Progress;
  const TEvSet& Set(std::string_view key) const { return M.Set(C.Page, key); }
  std::uint8_t Byte(std::string_view key) const { return static_cast<std::uint8_t>(C.Int(key)); }
};

using TRecords = std::vector<TEvRecord>;

// Starts from the kind's default record, with CM carrying the mode.
TEvRecord Start(TEvKind kind, int mode = 0) {
  TEvRecord r = TEvRecord::Default(kind);
  r.CM = static_cast<std::uint8_t>(mode);
  return r;
}

void AspectsPage(const TPageInput& in, TRecords& out) {
  // Maps the list item to a coordinate code, so item 3 stands for code 4.
  static constexpr std::uint8_t coordinates[] = {0, 1, 2, 4, 5, 6};
  const std::uint8_t coordinate = coordinates[in.C.Int("coordinate")];
  TEvSet first = in.Set("first"), second = in.Set("second");
  if (coordinate == coRightAscension) {
    first = first & SunToPluto;
    second = second & SunToPluto;
  }
  TEvRecord base = Start(ekAspect, in.C.Int("mode"));
  TEvAspect& a = base.Aspect;
  a.A0 = in.Byte("chart1");
  a.A3 = in.Byte("chart2");
  a.V7 = coordinate;
  a.A6 = in.C.Value("orb");
  a.A8 = in.Byte("position");

  // With the velocity toggle down, every aspect four times: first side
  // direct then retrograde, and within each the second side likewise.
  std::vector<std::pair<TEvQualifier, TEvQualifier>> sides;
  // The four direction combinations are used only for geocentric longitude; every other coordinate
  // keeps the statuses as set.
  if (in.C.On("velocity") && coordinate == coGeoLongitude) {
    for (std::uint8_t d1 = 1; d1 <= 2; ++d1)
      for (std::uint8_t d2 = 1; d2 <= 2; ++d2) {
        TEvQualifier q1 = in.M.FirstStatus, q2 = in.M.SecondStatus;
        q1.Direction = d1;
        q2.Direction = d2;
        sides.emplace_back(q1, q2);
      }
  } else {
    sides.emplace_back(in.M.FirstStatus, in.M.SecondStatus);
  }
  const auto flagged = [&](const TEvSet& s) { return !(s & in.M.MotionObjects).Empty(); };
  for (const auto& [q1, q2] : sides)
    for (const TEvSet& a1 : Parts(first, in.C.On("split-first")))
      for (const TEvSet& a4 : Parts(second, in.C.On("split-second")))
        for (const TEvSet& a2 : Parts(in.Set("aspects"), in.C.On("split-aspects"))) {
          TEvRecord r = base;
          TEvAspect& x = r.Aspect;
          x.A1 = a1;
          x.A4 = a4;
          x.A2 = a2;
          x.A11 = q1;
          x.A44 = q2;
          // Within one chart, a pair of single objects is stored with the lower object first, and
          // its qualifiers move with it. First {5} and second {2} thus become A1 {2} and A4 {5},
          // so the reversed pair yields the same signature and is dropped as a duplicate.
          if (x.A0 == x.A3 && a1.Count() == 1 && a4.Count() == 1 && a4.Next(0) < a1.Next(0)) {
            std::swap(x.A1, x.A4);
            std::swap(x.A11, x.A44);
          }
          // Direction is kept only for a side that holds at least one object listed in
          // MotionObjects.
          if (!flagged(x.A1)) x.A11.Direction = 0;
          if (!flagged(x.A4)) x.A44.Direction = 0;
          // An object against itself in the same chart is skipped.
          if (x.A0 == x.A3 && x.A1.Count() == 1 && x.A1 == x.A4) continue;
          // A8 is cleared when the aspect set is exactly {1}, {5} or {1,5}.
          if (x.A2 == TEvSet{1} || x.A2 == TEvSet{5} || x.A2 == TEvSet{1, 5}) x.A8 = 0;
          out.push_back(r);
        }
}

void MediumPointsPage(const TPageInput& in, TRecords& out) {
  const std::uint8_t coordinate = in.Byte("coordinate");
  TEvSet first = in.Set("first"), second = in.Set("second");
  if (coordinate == coRightAscension) {
    first = first & SunToPluto;
    second = second & SunToPluto;
  }
  TEvRecord base = Start(ekMidpoint, in.C.Int("mode"));
  base.Midpoint.M0 = in.Byte("chart1");
  base.Midpoint.M4 = in.Byte("chart2");
  base.Midpoint.M7 = coordinate;
  base.Midpoint.M6 = in.C.Value("orb");
  // Each unordered pair is stored as (min, max). Both (i, j) and (j, i) produce the same record,
  // and AddToList drops the second one as a duplicate.
  for (int i : Members(first))
    for (int j : Members(second)) {
      if (i == j) continue;
      for (const TEvSet& m3 : Parts(in.Set("aspects"), in.C.On("split-aspects")))
        for (const TEvSet& m5 : Parts(in.Set("third"), in.C.On("split-third"))) {
          TEvRecord r = base;
          TEvMidpoint& m = r.Midpoint;
          m.M1 = static_cast<std::uint8_t>(std::min(i, j));
          m.M2 = static_cast<std::uint8_t>(std::max(i, j));
          m.M3 = m3;
          m.M5 = m5;
          // In one chart, a single third object that is one of the pair is skipped.
          if (m.M0 == m.M4 && m5.Count() == 1 && (m5.Contains(m.M1) || m5.Contains(m.M2))) continue;
          out.push_back(r);
        }
    }
}

// In heliocentric mode the objects are limited to 0..9 and the houses are dropped. Without sign
// splitting, each object part gets one record carrying both sets, skipped when both are empty.
// With splitting, it gets one record per sign and then one per house, with the other set empty.
void PositionPage(const TPageInput& in, TRecords& out) {
  const bool helio = in.C.Int("system") == 1;
  TEvSet objects = in.Set("objects"), houses = in.Set("houses");
  const TEvSet signs = in.Set("signs");
  if (helio) {
    objects = objects & SunToPluto;
    houses = TEvSet{};
  }
  TEvRecord base = Start(ekPosition, in.C.Int("mode"));
  base.Position.P0 = in.Byte("chart");
  base.Position.P4 = helio ? coHelioLongitude : coGeoLongitude;
  base.Position.P5 = in.Byte("house-chart");
  const bool split = in.C.On("split-signs");
  for (const TEvSet& p1 : Parts(objects, in.C.On("split-objects"))) {
    TEvRecord r = base;
    r.Position.P1 = p1;
    if (!split) {
      if (signs.Empty() && houses.Empty()) continue;
      r.Position.P3 = signs;
      r.Position.P2 = houses;
      out.push_back(r);
      continue;
    }
    for (const TEvSet& s : Parts(signs, true)) {
      r.Position.P3 = s;
      r.Position.P2 = {};
      out.push_back(r);
    }
    for (const TEvSet& h : Parts(houses, true)) {
      r.Position.P3 = {};
      r.Position.P2 = h;
      out.push_back(r);
    }
  }
}

// Pairs each first object p with each unordered pair q < r of other objects different from p, once
// per enabled pattern (1 grand trine, 2 grand square). First {0} with other {0,1,2,3} gives the
// pairs (1,2), (1,3) and (2,3).
void PatternsPage(const TPageInput& in, TRecords& out) {
  TEvRecord base = Start(ekPattern);
  base.Pattern.F1 = in.Byte("chart1");
  base.Pattern.F3 = in.Byte("chart2");
  base.Pattern.F6 = in.C.Value("orb");
  const std::vector<int> others = Members(in.Set("other"));
  for (int p : Members(in.Set("first")))
    for (int q : others)
      for (int r : others) {
        if (q == p || r == p || r <= q) continue;
        TEvRecord e = base;
        e.Pattern.F2 = TEvSet{p};
        e.Pattern.F4 = TEvSet{q, r};
        for (int pattern : {1, 2}) {
          if (!in.C.On(pattern == 1 ? "grand-trine" : "grand-square")) continue;
          e.Pattern.F5 = TEvSet{pattern};
          out.push_back(e);
        }
      }
}

// One record per admitted object and per range of width w = 360/n. C2 names the sign holding the
// range start x, and C4 and C5 are the bounds within that sign. The offsets of 1e-8 pull both
// bounds inward, so a range ending exactly on a sign boundary keeps its upper bound inside its own
// sign.
void CoordinatesPage(const TPageInput& in, TRecords& out) {
  static constexpr std::uint8_t kinds[] = {coGeoLongitude, coHelioLongitude, coPhase};
  const int kind = in.C.Int("coordinate");
  const TEvSet admitted = kind == 0   ? TEvSet::Range(0, TEvSet::Size - 1)
                          : kind == 1 ? SunMercuryToPluto
                                      : TEvSet::Range(1, 9);
  const std::vector<int> objects = Members(in.Set("objects") & admitted);
  const int n = StepRangeCount(in.C.Int("step"));
  const double w = 360.0 / n;
  TEvRecord base = Start(ekCoordinate);
  base.Coordinate.C0 = in.Byte("chart");
  base.Coordinate.C3 = kinds[kind];
  const double total = static_cast<double>(objects.size()) * n;
  for (std::size_t k = 0; k < objects.size(); ++k) {
    for (int b = 0; b < n; ++b) {
      const double x = b * 360.0 / n;
      TEvRecord r = base;
      r.Coordinate.C1 = TEvSet{objects[k]};
      // Every width divides 30, so each range lies inside one sign.
      r.Coordinate.C2 = TEvSet{common::SignNumber(x + 0.00001)};
      r.Coordinate.C4 = common::ModReal(30, x + 1e-8);
      r.Coordinate.C5 = common::ModReal(30, x + w - 1e-8);
      out.push_back(r);
    }
    // Progress is reported after each object as the fraction of records made so far.
    if (in.Progress) in.Progress(static_cast<double>(k + 1) * n / total);
  }
}

// Makes n ranges of c = 360/n degrees, each given by a centre AN5 and a half width AN6. With n =
// 36, c is 10, the centres are 5, 15, ..., 355 and the half width is 5. The count done includes
// skipped pairs where k equals j.
void AngleBetweenPage(const TPageInput& in, TRecords& out) {
  if (in.C.Int("coordinate") != 0) return;  // only the ecliptic generates
  const int n = StepRangeCount(in.C.Int("step"));
  const double c = 360.0 / n;
  TEvRecord base = Start(ekPictureAspect);
  base.PictureAspect.AN1 = in.Byte("chart1");
  base.PictureAspect.AN3 = in.Byte("chart2");
  base.PictureAspect.AN6 = c / 2;
  const std::vector<int> seconds = Members(in.Set("second"));
  const std::vector<int> firsts = Members(in.Set("first"));
  const double total = static_cast<double>(seconds.size() * firsts.size());
  double done = 0;
  for (int j : seconds)
    for (int k : firsts) {
      done += 1;
      if (k == j) continue;
      for (int m = 0; m < n; ++m) {
        TEvRecord r = base;
        r.PictureAspect.AN2 = TEvSet{k};
        r.PictureAspect.AN4 = TEvSet{j};
        r.PictureAspect.AN5 = c / 2 + m * c;
        out.push_back(r);
      }
      if (in.Progress) in.Progress(done / total);
    }
}

void PictureAspectsPage(const TPageInput& in, TRecords& out) {
  const int c1 = in.C.Int("chart1"), c2 = in.C.Int("chart2");
  // Which objects are transit objects: natal/natal 3, natal/transit 1,
  // transit/natal 0, transit/transit 2.
  static constexpr std::uint8_t pt9[2][2] = {{3, 1}, {0, 2}};
  TEvRecord base = Start(ekPicture, in.C.Int("mode"));
  TEvPicture& b = base.Picture;
  // Indexed by the two chart choices, each 0 or 1.
  b.PT9 = pt9[c1][c2];
  b.PT10 = in.C.Value("orb");
  b.PT11 = in.Byte("harmonic");
  b.PT12 = in.Byte("system");
  const std::vector<int> objects = Members(in.Set("objects"));
  const bool sameChart = b.PT9 == 2 || b.PT9 == 3;
  // Takes each triple of objects once, in ascending order a < bb < c.
  for (std::size_t ia = 0; ia < objects.size(); ++ia)
    for (std::size_t ib = ia + 1; ib < objects.size(); ++ib)
      for (std::size_t ic = ib + 1; ic < objects.size(); ++ic) {
        const int a = objects[ia], bb = objects[ib], c = objects[ic];
        for (int d : Members(in.Set("aspected")))
          for (int m : Members(in.Set("aspects"))) {
            if (sameChart && (d == a || d == bb || d == c)) continue;
            // In one chart, aspect 1 keeps only an aspected object no greater than a.
            if (sameChart && m == 1 && d > a) continue;
            // The three bits of signs give PT4, PT5 and PT6, so signs = 5 (binary 101) sets 1, 0,
            // 1. Every triple therefore appears eight times.
            for (int signs = 0; signs < 8; ++signs) {
              TEvRecord r = base;
              TEvPicture& p = r.Picture;
              p.PT1 = static_cast<std::uint8_t>(a);
              p.PT2 = static_cast<std::uint8_t>(bb);
              p.PT3 = static_cast<std::uint8_t>(c);
              p.PT4 = static_cast<std::uint8_t>((signs >> 2) & 1);
              p.PT5 = static_cast<std::uint8_t>((signs >> 1) & 1);
              p.PT6 = static_cast<std::uint8_t>(signs & 1);
              p.PT7 = TEvSet{m};
              p.PT8 = static_cast<std::uint8_t>(d);
              out.push_back(r);
            }
          }
      }
}

// Each object gets a retrograde record (V4 {1}) and/or a direct record (V4 {0}), according to the
// two toggles.
void RetrogratesPage(const TPageInput& in, TRecords& out) {
  TEvRecord base = Start(ekMotion);
  base.Motion.V0 = in.Byte("chart");
  for (int o : Members(in.Set("objects"))) {
    TEvRecord r = base;
    r.Motion.V1 = TEvSet{o};
    if (in.C.On("retrograde")) {
      r.Motion.V4 = TEvSet{1};
      out.push_back(r);
    }
    if (in.C.On("direct")) {
      r.Motion.V4 = TEvSet{0};
      out.push_back(r);
    }
  }
}

// "Back/Front" and "Apply/Separate": each first object against each
// reference object, each pair once when both sides are in one chart.
template <class Fill>
void RelativePage(const TPageInput& in, TEvKind kind, Fill fill, TRecords& out) {
  const int c1 = in.C.Int("chart1"), c2 = in.C.Int("chart2");
  for (int i : Members(in.Set("first")))
    for (int j : Members(in.Set("reference"))) {
      // With one chart, only i < j is kept: first {1,2} with reference {1,2} yields just (1,2).
      if (c1 == c2 && i >= j) continue;
      TEvRecord r = Start(kind);
      fill(r, i, j);
      out.push_back(r);
    }
}

void BackFrontPage(const TPageInput& in, TRecords& out) {
  RelativePage(
      in, ekFrontBack,
      [&](TEvRecord& r, int i, int j) {
        TEvFrontBack& f = r.FrontBack;
        f.LR1 = in.Byte("chart1");
        f.LR3 = in.Byte("chart2");
        f.LR2 = TEvSet{i};
        f.LR4 = static_cast<std::uint8_t>(j);
        f.LR5 = in.Byte("side");
        f.LR6 = in.C.Value("max-angle");
      },
      out);
}

void ApplySeparatePage(const TPageInput& in, TRecords& out) {
  RelativePage(
      in, ekApplySeparate,
      [&](TEvRecord& r, int i, int j) {
        TEvApplySeparate& a = r.ApplySeparate;
        a.CT1 = in.Byte("chart1");
        a.CT3 = in.Byte("chart2");
        a.CT2 = TEvSet{i};
        a.CT4 = static_cast<std::uint8_t>(j);
        a.CT5 = in.Byte("motion");
        a.CT6 = in.C.Value("max-angle");
      },
      out);
}

void PlanetaryPhasesPage(const TPageInput& in, TRecords& out) {
  AppendPhaseEvents(in.Set("planets"), in.Byte("chart"), in.C.On("subdivision"), out);
}

// Centre item 0 gives a single NotComputed centre, and any other item gives 180 centres at 0, 2,
// ..., 358. The sector widths are a*sector/n for a = 1..n; a maximum of 30 divided by 3 gives 10,
// 20 and 30. Each combination yields a geocentric and/or a heliocentric record, the latter limited
// to 0 and 2..9.
void StelliumPage(const TPageInput& in, TRecords& out) {
  const int n = in.C.Int("divide");
  const double sector = in.C.Value("max-sector");
  std::vector<double> centres;
  if (in.C.Int("centre") == 0)
    centres.push_back(common::NotComputed);
  else
    for (int c = 0; c < 360; c += 2) centres.push_back(c);
  TEvRecord base = Start(ekStellium);
  base.Stellium.IS1 = in.Byte("chart");
  base.Stellium.IS4 = in.Byte("min-planets");
  const TEvSet objects = in.Set("objects");
  for (int h : Members(in.Set("harmonics")))
    for (double centre : centres)
      for (int a = 1; a <= n; ++a) {
        TEvRecord r = base;
        r.Stellium.IS2 = static_cast<std::uint8_t>(h);
        r.Stellium.IS6 = centre;
        r.Stellium.IS5 = a * sector / n;
        if (in.C.On("geo")) {
          r.Stellium.IS7 = 0;
          r.Stellium.IS3 = objects;
          out.push_back(r);
        }
        if (in.C.On("helio")) {
          r.Stellium.IS7 = 1;
          r.Stellium.IS3 = objects & SunMercuryToPluto;
          out.push_back(r);
        }
      }
}

using TPageFn = void (*)(const TPageInput&, TRecords&);
// Indexed by the page's enumeration value, so the order must follow TEditorPage.
constexpr std::array<TPageFn, EditorPageCount> PageFunctions = {
    AspectsPage,     MediumPointsPage,  PositionPage,        PatternsPage,
    CoordinatesPage, AngleBetweenPage,  PictureAspectsPage,  RetrogratesPage,
    BackFrontPage,   ApplySeparatePage, PlanetaryPhasesPage, StelliumPage};

// The keys by which a page recognises a duplicate ("_CM" included where
// it names it). The mode is part of every page's test: an ingress and a
// position of the same object and sign are different events.
struct TDuplicateKeys {
  bool Any = false;
  std::vector<std::string_view> Keys;
};
// Indexed like PageFunctions. The fifth, sixth and eighth entries have Any false, so those pages
// never drop duplicates.
const TDuplicateKeys& DuplicateKeys(P page) {
  static const std::array<TDuplicateKeys, EditorPageCount> keys = {{
      {true, {"A0", "A1", "A11", "A2", "A5", "A3", "A4", "A44", "V7", "A8"}},
      {true, {"M0", "M1", "M2", "M3", "M4", "M5", "M7"}},
      {true, {"P0", "P1", "P2", "P3", "P4", "P5"}},
      {true, {"F1", "F2", "F3", "F4", "F5"}},
      {false, {}},
      {false, {}},
      {true, {"PT1", "PT2", "PT3", "PT4", "PT5", "PT6", "PT7", "PT8", "PT9", "PT11", "PT12"}},
      {false, {}},
      {true, {"LR1", "LR2", "LR3", "LR4", "LR5"}},
      {true, {"CT1", "CT2", "CT3", "CT4", "CT5"}},
      {true, {"F0", "F1", "F2", "F3"}},
      {true, {"IS1", "IS2", "IS3", "IS4", "IS5", "IS6", "IS7"}},
  }};
  return keys[static_cast<std::size_t>(page)];
}

// Appends the named keys' values to a signature string.
struct TSignatureVisitor {
  const std::vector<std::string_view>& Keys;
  std::string& Out;
  bool Wanted(std::string_view name) const {
    for (std::string_view k : Keys)
      if (k == name) return true;
    return false;
  }
  // Appends "name=" followed by the raw bytes and ";". The bytes may include zero characters,
  // which std::string holds.
  void Put(std::string_view name, const void* p, std::size_t n) {
    if (!Wanted(name)) return;
    Out.append(name);
    Out.push_back('=');
    Out.append(static_cast<const char*>(p), n);
    Out.push_back(';');
  }
  void Byte(std::string_view name, std::uint8_t& v) { Put(name, &v, 1); }
  // Uses 17 significant digits so that two distinct doubles never share a text.
  void Double(std::string_view name, double& v) {
    const std::string text = common::General(v, 17);
    Put(name, text.data(), text.size());
  }
  void Set(std::string_view name, TEvSet& s) { Put(name, s.Bits.data(), s.Bits.size()); }
  // Compared as a plain set; the third argument plays no part here.
  void Flags(std::string_view name, TEvSet& s, int) { Set(name, s); }
  // Two qualifiers are the same filter when sets, charts and direction agree.
  void Qualifier(std::string_view name, TEvQualifier& q) {
    const std::uint8_t v[] = {static_cast<std::uint8_t>(q.Signs),
                              static_cast<std::uint8_t>(q.Signs >> 8),
                              static_cast<std::uint8_t>(q.Houses),
                              static_cast<std::uint8_t>(q.Houses >> 8),
                              static_cast<std::uint8_t>(q.RuledHouses),
                              static_cast<std::uint8_t>(q.RuledHouses >> 8),
                              q.HouseChart,
                              q.RuledChart,
                              q.Direction};
    Put(name, v, sizeof v);
  }
  void Text(std::string_view name, common::ShortString<15>& t) {
    const std::string_view s = t.View();
    Put(name, s.data(), s.size());
  }
};

}  // namespace

// Starts with the kind and mode bytes, then adds the page's keyed fields in the order
// VisitKindKeys presents them. The record is copied because the visitor takes fields by non-const
// reference. A page without keys gives an empty signature.
std::string DuplicateSignature(TEditorPage page, const TEvRecord& record) {
  const TDuplicateKeys& keys = DuplicateKeys(page);
  if (!keys.Any) return {};
  std::string out;
  out.push_back(static_cast<char>(record.T));
  out.push_back(static_cast<char>(record.CM));
  TEvRecord copy = record;
  TSignatureVisitor visitor{keys.Keys, out};
  VisitKindKeys(copy, visitor);
  return out;
}

std::vector<TEvRecord> GeneratePage(const TEditorChoices& choices, const TEditorMemory& memory,
                                    const TEditorProgress& progress) {
  TRecords out;
  // Invalid choices generate nothing.
  if (!CheckChoices(choices, memory).empty()) return out;
  const TPageInput in{choices, memory, progress};
  PageFunctions[static_cast<std::size_t>(choices.Page)](in, out);
  return out;
}

// Validates, generates, then seeds the seen signatures from the list's entries of the page's kind.
// Each record whose signature is already present is counted as skipped, whether it repeats a list
// entry or an earlier record of the same batch.
TEditorAddResult AddToList(const TEditorChoices& choices, const TEditorMemory& memory,
                           TEvList& list, const TEditorProgress& progress) {
  TEditorAddResult result;
  result.Error = CheckChoices(choices, memory);
  if (!result.Error.empty()) return result;
  const std::vector<TEvRecord> records = GeneratePage(choices, memory, progress);
  const bool dedupe = DuplicateKeys(choices.Page).Any;
  std::unordered_set<std::string> seen;
  const TEvKind kind = EditorPage(choices.Page).Kind;
  if (dedupe)
    for (const TEvEntry& e : list.Entries())
      if (e.Event.T == kind) seen.insert(DuplicateSignature(choices.Page, e.Event));
  for (const TEvRecord& r : records) {
    if (dedupe && !seen.insert(DuplicateSignature(choices.Page, r)).second) {
      ++result.Skipped;
      continue;
    }
    list.Add(r, {}, 1.0);
    ++result.Added;
  }
  return result;
}

}  // namespace natal
