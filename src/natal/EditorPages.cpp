// The editor's pages and their controls: captions, command-line words,
// ranges, defaults and the initial remembered sets.

#include <algorithm>

#include "astro/AstroChart.h"
#include "natal/EditorRules.h"

namespace natal {

namespace {

using K = TEditorControlKind;
using M = TEditorSetMode;

// Objects 0 and 2..9, since a Range includes both ends: nine elements, the initial selection of
// the Sun-to-Pluto pickers on several pages.
constexpr TEvSet SunMercuryToPluto = TEvSet{0} | TEvSet::Range(2, 9);
// Every aspect but the parallels 22 and 23.
constexpr TEvSet EditorAspects = TEvSet::Range(1, 21) | TEvSet{24};

// The fields every control has; the helpers below add their kind's own.
TEditorControl Base(std::string_view key, std::string_view caption, K kind, std::string_view help,
                    double def = 0) {
  // Fields not set here keep TEditorControl's defaults (empty Offered and ChartKey, Limit
  // TEvSet::Size), which the kind helpers override where needed.
  TEditorControl c;
  c.Key = key;
  c.Caption = caption;
  c.Kind = kind;
  c.Help = help;
  c.Default = def;
  return c;
}

// Item order fixes the value, 0 Natal and 1 Transit; the default 1 is replaced anyway by
// DefaultChoices, which puts every chart selector on 0 or 1 by its natalDefaults flag.
TEditorControl Chart(std::string_view key, std::string_view caption, std::string_view help) {
  TEditorControl c = Base(key, caption, K::Chart, help, 1);
  c.Items = {"Natal", "Transit"};
  c.Words = {"natal", "transit"};
  return c;
}

// Offered stays empty because, with ChartKey set, OfferedSet derives the offer from that chart
// control's current value; ChartKey should name a Chart control of the same page, as a missing key
// reads as 0. The limit caps the element count, e.g. 1 on the second planet of Angle Between.
TEditorControl Objects(std::string_view key, std::string_view caption, TEvSet initial,
                       std::string_view chartKey, std::string_view help, int limit = TEvSet::Size) {
  TEditorControl c = Base(key, caption, K::Set, help);
  c.SetMode = M::Objects;
  c.Initial = initial;
  c.ChartKey = chartKey;
  c.Limit = limit;
  return c;
}

// No ChartKey is set, so OfferedSet returns `offered` whatever chart the page selects; only
// MotionOnly could still narrow it.
TEditorControl FixedSet(std::string_view key, std::string_view caption, M mode, TEvSet initial,
                        TEvSet offered, std::string_view help) {
  TEditorControl c = Base(key, caption, K::Set, help);
  c.SetMode = mode;
  c.Initial = initial;
  c.Offered = offered;
  return c;
}

// Every aspect picker offers the same 22 numbers of EditorAspects; only the initial remembered set
// differs between pages.
TEditorControl Aspects(TEvSet initial) {
  return FixedSet("aspects", "Aspects", M::Aspects, initial, EditorAspects,
                  "aspect numbers 1..21 and 24");
}

// defaultItem becomes Default, an index into Items; Items and Words pair by position, so both
// vectors need the same length and order.
TEditorControl List(std::string_view key, std::string_view caption,
                    std::vector<std::string_view> items, std::vector<std::string_view> words,
                    int defaultItem, std::string_view help) {
  TEditorControl c = Base(key, caption, K::List, help, defaultItem);
  c.Items = std::move(items);
  c.Words = std::move(words);
  return c;
}

// The flag is stored as 1 or 0 so it fits the double-valued Default and reads back through
// TEditorChoices::On.
TEditorControl Check(std::string_view key, std::string_view caption, bool on,
                     std::string_view help) {
  return Base(key, caption, K::Check, help, on ? 1 : 0);
}

// Default 1: the toggle starts down, one event per element.
TEditorControl Split(std::string_view key, std::string_view caption, std::string_view help) {
  return Base(key, caption, K::Split, help, 1);
}

// A number field: degrees (shown as degrees, minutes and seconds) from 0,
// or whole numbers.
TEditorControl Number(std::string_view key, std::string_view caption, double def, double min,
                      double max, bool degrees, std::string_view help) {
  TEditorControl c = Base(key, caption, K::Number, help, def);
  c.Min = min;
  c.Max = max;
  c.Degrees = degrees;
  // Integer is always the opposite of Degrees, so a field is either a degree field or a
  // whole-number field.
  c.Integer = !degrees;
  return c;
}

TEditorControl Degrees(std::string_view key, std::string_view caption, double def, double max,
                       std::string_view help) {
  // Degree fields start their range at 0; e.g. the Aspects orb allows 0..90 with default 4.
  return Number(key, caption, def, 0, max, true, help);
}

TEditorControl Whole(std::string_view key, std::string_view caption, double def, double min,
                     double max, std::string_view help) {
  return Number(key, caption, def, min, max, false, help);
}

TEditorControl Status(std::string_view key, std::string_view caption, std::string_view help) {
  // The default 0 is never stored: DefaultChoices skips Status controls, whose qualifiers are kept
  // in TEditorMemory's FirstStatus and SecondStatus.
  return Base(key, caption, K::Status, help);
}

TEditorControl Mode() {
  // Used by Aspects, Medium Points and Picture Aspects under the same key "mode"; item 0, orb, is
  // the default.
  return List("mode", "Mode",
              {"Find the time when the aspect is in orb", "Find the time when the aspect is exact"},
              {"orb", "exact"}, 0, "orb: the aspect holds (mode 0); exact: it becomes exact (1)");
}

// The "Step" lists; a function, since the pages may be built while other
// files' statics are initialised (the command line's help text).
TEditorControl Step(std::string_view caption) {
  // Default item 3, "1 deg"; Coordinates and Angle Between both use the key "step" and differ only
  // in the caption.
  return List("step", caption,
              {"10 min", "15 min", "30 min", "1 deg", "2 deg", "3 deg", "5 deg", "10 deg"},
              {"10min", "15min", "30min", "1deg", "2deg", "3deg", "5deg", "10deg"}, 3,
              "width of the ranges");
}

// Pages are pushed in TEditorPage order, which EditorPage relies on to index the vector by enum
// value, so adding or moving a page means changing the enum in step. Control keys repeat across
// pages ("chart1", "orb"), which is why TEditorMemory prefixes the page word.
std::vector<TEditorPageInfo> MakePages() {
  std::vector<TEditorPageInfo> pages;
  // Used by Position and Picture Aspects, both under the key "system"; item 0, Geo, is the
  // default.
  const auto geoHelio = [](std::string_view key) {
    return List(key, "Geo/Helio", {"Geo", "Helio"}, {"geo", "helio"}, 0,
                "geo or helio (heliocentric)");
  };
  // Both object pickers start at SunMercuryToPluto and the aspects at 1..5; each object picker is
  // followed by its Split toggle and its Status button, in that order.
  pages.push_back(
      {TEditorPage::Aspects,
       "Aspects",
       "aspects",
       ekAspect,
       {Mode(), Chart("chart1", "First objects", "chart of the first objects"),
        Chart("chart2", "Second objects", "chart of the second objects"),
        Objects("first", "First objects", SunMercuryToPluto, "chart1", "first objects"),
        Split("split-first", "Split", "on: one event per first object"),
        Status("status1", "Status", "status qualifier of the first object"),
        Objects("second", "Second objects", SunMercuryToPluto, "chart2", "second objects"),
        Split("split-second", "Split", "on: one event per second object"),
        Status("status2", "Status", "status qualifier of the second object"),
        Aspects(TEvSet::Range(1, 5)), Split("split-aspects", "Split", "on: one event per aspect"),
        List("coordinate", "Coordinate",
             {"Geo Longitude", "Right Asc.", "Helio Longitude", "Geo Latitude", "Declination",
              "Helio Latitude"},
             {"geo-longitude", "right-asc", "helio-longitude", "geo-latitude", "declination",
              "helio-latitude"},
             0, "the coordinate of the aspect"),
        Degrees("orb", "Orb", 4, 90, "orb in degrees"),
        List("position", "Position", {"All", "Front of", "Back to"}, {"all", "front", "back"}, 0,
             "all, front (first in front of the second) or back"),
        Check("velocity", "Take into account planets velocity", false,
              "on: four events per aspect, direct/retrograde on each side (Geo Longitude)")}});
  // Both halves of the pair read chart1, so they always come from the same chart; only the third
  // objects follow chart2.
  pages.push_back(
      {TEditorPage::MediumPoints,
       "Medium Points",
       "midpoints",
       ekMidpoint,
       {Mode(), Chart("chart1", "Pair", "chart of the pair"),
        Chart("chart2", "Third objects", "chart of the third objects"),
        Objects("first", "First object of the pair", SunMercuryToPluto, "chart1",
                "first objects of the pair"),
        Objects("second", "Second object of the pair", SunMercuryToPluto, "chart1",
                "second objects of the pair"),
        Objects("third", "Third objects", SunMercuryToPluto, "chart2", "third objects"),
        Split("split-third", "Split", "on: one event per third object"),
        Aspects(TEvSet::Range(1, 5)), Split("split-aspects", "Split", "on: one event per aspect"),
        List("coordinate", "Coordinate", {"Geo Longitude", "Right Asc.", "Helio Longitude"},
             {"geo-longitude", "right-asc", "helio-longitude"}, 0, "the coordinate"),
        Degrees("orb", "Orb", 4, 90, "orb in degrees")}});
  // Signs and houses are both offered 1..12 and start at {1}; the single split-signs toggle
  // governs both.
  pages.push_back(
      {TEditorPage::Position,
       "Position",
       "position",
       ekPosition,
       {List("mode", "Mode", {"Position in", "Ingress in"}, {"in", "ingress"}, 0,
             "in: the object stands there (mode 0); ingress: it enters (1)"),
        Chart("chart", "Objects", "chart of the objects"), geoHelio("system"),
        List("house-chart", "House chart", {"Natal House", "Transit House"}, {"natal", "transit"},
             0, "chart of the houses"),
        Objects("objects", "Objects", TEvSet::Range(0, 9), "chart", "objects"),
        Split("split-objects", "Split", "on: one event per object"),
        FixedSet("signs", "Signs", M::Signs, TEvSet{1}, TEvSet::Range(1, 12), "signs 1..12"),
        FixedSet("houses", "Houses", M::Houses, TEvSet{1}, TEvSet::Range(1, 12), "houses 1..12"),
        Split("split-signs", "Split",
              "on: one event per sign, then one per house; off: signs or houses in one event")}});
  // This page has no Mode control; the orb is capped at 15 with default 2, and only the Grand
  // Trine check starts on.
  pages.push_back({TEditorPage::Patterns,
                   "Patterns",
                   "patterns",
                   ekPattern,
                   {Chart("chart1", "First object", "chart of the first object"),
                    Chart("chart2", "Other objects", "chart of the other objects"),
                    Objects("first", "First object", SunMercuryToPluto, "chart1", "first objects"),
                    Objects("other", "Other objects", SunMercuryToPluto, "chart2", "other objects"),
                    Degrees("orb", "Orb", 2, 15, "orb in degrees"),
                    Check("grand-trine", "Grand Trine", true, "on: a Grand Trine event"),
                    Check("grand-square", "Grand Square", false, "on: a Grand Square event")}});
  {
    // Built with FixedSet, so this picker offers TransitObjectSet whatever the page's chart
    // control says; the braces keep the name local.
    TEditorControl objects =
        FixedSet("objects", "Objects", M::Objects, SunMercuryToPluto, TransitObjectSet(),
                 "objects (Geo: any; Helio: 0, 2..9; Phase: 1..9)");
    pages.push_back({TEditorPage::Coordinates,
                     "Coordinates",
                     "coordinates",
                     ekCoordinate,
                     {Chart("chart", "Objects", "chart of the objects"), objects, Step("Step"),
                      List("coordinate", "Coordinate", {"Geo", "Helio", "Phase"},
                           {"geo", "helio", "phase"}, 0, "the coordinate")}});
  }
  // The second picker holds at most one element and starts at object 0; the first starts at {2,
  // 3}.
  pages.push_back({TEditorPage::AngleBetween,
                   "Angle Between",
                   "angle-between",
                   ekPictureAspect,
                   {Chart("chart1", "First planet", "chart of the first planets"),
                    Chart("chart2", "Second planet", "chart of the second planet"),
                    Objects("first", "First planet", TEvSet{2, 3}, "chart1", "first planets"),
                    Objects("second", "Second planet", TEvSet{0}, "chart2",
                            "the second planet (one object)", 1),
                    Step("Step="),
                    List("coordinate", "Coordinate", {"Ecliptic", "In Right Asc"},
                         {"ecliptic", "right-asc"}, 0, "ecliptic (right-asc adds nothing)")}});
  // Aspects start at {1} only; harmonic is a whole-number field 1..12 with default 1.
  pages.push_back(
      {TEditorPage::PictureAspects,
       "Planetary Picture Aspects",
       "picture-aspects",
       ekPicture,
       {Mode(), Chart("chart1", "Picture objects", "chart of the picture objects"),
        Chart("chart2", "Aspected objects", "chart of the aspected objects"),
        Objects("objects", "Picture objects", SunMercuryToPluto, "chart1", "picture objects"),
        Objects("aspected", "Aspected objects", SunMercuryToPluto, "chart2", "aspected objects"),
        Aspects(TEvSet{1}), Degrees("orb", "Orb", 4, 20, "orb in degrees"),
        Whole("harmonic", "H=", 1, 1, 12, "harmonic"), geoHelio("system")}});
  {
    TEditorControl objects =
        Objects("objects", "Objects", TEvSet::Range(2, 9), "chart", "objects with motion");
    // OfferedSet intersects this picker's chart offer with TEditorMemory::MotionObjects; e.g. on a
    // transit chart TransitObjectSet meets 2..9 to give 2..9.
    objects.MotionOnly = true;
    pages.push_back({TEditorPage::Retrogrates,
                     "Retrogrates",
                     "retrogrades",
                     ekMotion,
                     {Chart("chart", "Objects", "chart of the objects"), objects,
                      Check("retrograde", "Retrograde", true, "on: a retrograde event"),
                      Check("direct", "Direct", true, "on: a direct event")}});
  }
  // Back/Front and Apply/Separate share every control but the fifth, the page's own list, taken by
  // value and moved into place ahead of max-angle.
  const auto relative = [](TEditorPage page, std::string_view caption, std::string_view word,
                           TEvKind kind, TEditorControl side) {
    return TEditorPageInfo{
        page,
        caption,
        word,
        kind,
        {Chart("chart1", "First objects", "chart of the first objects"),
         Chart("chart2", "Reference objects", "chart of the reference objects"),
         Objects("first", "First objects", TEvSet::Range(0, 9), "chart1", "first objects"),
         Objects("reference", "Reference objects", TEvSet::Range(0, 9), "chart2",
                 "reference objects"),
         std::move(side), Degrees("max-angle", "Max Angle", 175, 180, "largest angle, degrees")}};
  };
  // Default item 1, so Back/Front starts on "back".
  pages.push_back(relative(TEditorPage::BackFront, "Back/Front", "back-front", ekFrontBack,
                           List("side", "Side", {"Front Of", "Back To"}, {"front", "back"}, 1,
                                "front (in front of) or back (behind)")));
  // Default item 0, so Apply/Separate starts on "applies".
  pages.push_back(relative(TEditorPage::ApplySeparate, "Apply/Separate", "apply-separate",
                           ekApplySeparate,
                           List("motion", "Motion", {"applies to ", "separates from "},
                                {"applies", "separates"}, 0, "applies or separates")));
  // planets has no ChartKey, so it is offered and starts at 1..9 whatever the chart selector
  // holds.
  pages.push_back(
      {TEditorPage::PlanetaryPhases,
       "Planetary Phases",
       "phases",
       ekPhase,
       {Chart("chart", "Planets", "chart of the planets"),
        FixedSet("planets", "Planets", M::Objects, TEvSet::Range(1, 9), TEvSet::Range(1, 9),
                 "planets 1..9"),
        Check("subdivision", "Subdivision", false, "on: one event per part 1..3 of a phase")}});
  // Harmonics are offered 1..StelliumHarmonicCount and start at {1}; the centre word "every-2deg"
  // picks the second item.
  pages.push_back(
      {TEditorPage::Stellium,
       "Stellium",
       "stellium",
       ekStellium,
       {Chart("chart", "Objects", "chart of the objects"),
        Objects("objects", "Objects", TEvSet::Range(0, 9), "chart", "objects"),
        FixedSet("harmonics", "Harmonics", M::Harmonics, TEvSet{1},
                 TEvSet::Range(1, StelliumHarmonicCount), "harmonics 1..64"),
        Whole("min-planets", "Minimum planets in stellium", 5, 2, 100, "least number of objects"),
        Whole("max-sector", "Maximum Sector (deg)", 120, 1, 170, "largest arc, degrees"),
        Whole("divide", "Divide on", 10, 2, 150, "number of smaller sectors"),
        List("centre", "Center", {"Anywhere on Zodiac", "Center of Gravity located ..."},
             {"anywhere", "every-2deg"}, 0, "anywhere, or centres 0, 2 .. 358"),
        Check("geo", "Geo", true, "on: geocentric events"),
        Check("helio", "Helio", false, "on: heliocentric events (Sun, Mercury..Pluto)")}});
  return pages;
}

// Builds TEditorMemory's map key, e.g. Key(TEditorPage::Aspects, "first") gives "aspects/first";
// the page word keeps equal control keys of different pages apart.
std::string Key(TEditorPage page, std::string_view key) {
  return std::string(EditorPage(page).Word) + "/" + std::string(key);
}

}  // namespace

// Linear search in control order; the first control with that key wins, and nullptr means the page
// has none.
const TEditorControl* TEditorPageInfo::Find(std::string_view key) const {
  for (const TEditorControl& c : Controls)
    if (c.Key == key) return &c;
  return nullptr;
}

const std::vector<TEditorPageInfo>& EditorPages() {
  // A function-local static is built once, on the first call, with thread-safe initialisation, so
  // the pages exist even when asked for during other files' static initialisation; returned
  // references stay valid for the program's life.
  static const std::vector<TEditorPageInfo> pages = MakePages();
  return pages;
}

const TEditorPageInfo& EditorPage(TEditorPage page) {
  // No bounds check: page must be one of the EditorPageCount values, and indexing is right only
  // because MakePages pushes pages in enum order.
  return EditorPages()[static_cast<std::size_t>(page)];
}

const TEditorPageInfo* EditorPageByWord(std::string_view word) {
  // Linear search by command-line word; nullptr for an unknown word.
  for (const TEditorPageInfo& p : EditorPages())
    if (p.Word == word) return &p;
  return nullptr;
}

TEvSet TransitObjectSet() {
  // A fixed union, unlike NatalObjectSet, which consults astro.
  return TEvSet::Range(0, 9) | TEvSet::Range(18, 30) | TEvSet{32, 33, 38, 39};
}

TEvSet NatalObjectSet() {
  TEvSet s;
  // Asks astro about each object number 0..ObjectCount-1, so the natal offer follows whatever
  // InDefaultSet reports.
  for (int o = 0; o < astro::ObjectCount; ++o)
    if (astro::InDefaultSet(o)) s.Include(o);
  return s;
}

TEditorMemory::TEditorMemory() {
  // Seeds one entry per Set control of every page with its Initial set, e.g. "aspects/aspects"
  // starts as 1..5 and "stellium/harmonics" as {1}; Status controls get no entry.
  for (const TEditorPageInfo& p : EditorPages())
    for (const TEditorControl& c : p.Controls)
      if (c.Kind == TEditorControlKind::Set) Sets[Key(p.Page, c.Key)] = c.Initial;
}

// operator[] inserts an empty set for an unknown key instead of failing.
TEvSet& TEditorMemory::Set(TEditorPage page, std::string_view key) { return Sets[Key(page, key)]; }

const TEvSet& TEditorMemory::Set(TEditorPage page, std::string_view key) const {
  // Unknown keys get this shared empty set rather than an insertion, which a const map cannot
  // make.
  static const TEvSet empty;
  const auto it = Sets.find(Key(page, key));
  return it == Sets.end() ? empty : it->second;
}

double TEditorChoices::Value(std::string_view key) const {
  // std::less<> lets find take the string_view without building a string; a missing key reads as
  // 0, so Int gives 0 and On false, as for the Set and Status keys never stored.
  const auto it = Values.find(key);
  return it == Values.end() ? 0 : it->second;
}

TEditorChoices DefaultChoices(TEditorPage page, bool natalDefaults) {
  TEditorChoices choices;
  choices.Page = page;
  for (const TEditorControl& c : EditorPage(page).Controls) {
    // Sets and statuses are kept in TEditorMemory, so Values holds only the other kinds.
    if (c.Kind == TEditorControlKind::Set || c.Kind == TEditorControlKind::Status) continue;
    double value = c.Default;
    // natalDefaults puts every chart selector on 0, otherwise 1; e.g. Aspects without
    // natalDefaults gives chart1 = chart2 = 1, mode 0, orb 4, split toggles 1, velocity 0.
    if (c.Kind == TEditorControlKind::Chart) value = natalDefaults ? 0 : 1;
    choices.Values[std::string(c.Key)] = value;
  }
  return choices;
}

TEvSet OfferedSet(const TEditorControl& control, const TEditorChoices& choices,
                  const TEditorMemory& memory) {
  TEvSet offered = control.Offered;
  // A ChartKey replaces the fixed offer: TransitObjectSet when that chart control equals
  // TransitChart, NatalObjectSet for any other value.
  if (!control.ChartKey.empty())
    offered = choices.Int(control.ChartKey) == TransitChart ? TransitObjectSet() : NatalObjectSet();
  // MotionOnly then narrows either offer to the remembered motion objects.
  if (control.MotionOnly) offered = offered & memory.MotionObjects;
  return offered;
}

}  // namespace natal
