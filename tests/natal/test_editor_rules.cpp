// The model editor's rules: what "Add to List" makes of each page's
// choices, the duplicates it skips, the choices it refuses, and that every
// model it builds evaluates on the 2500 demonstration charts.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

#include "chartdata/ChartFileLoader.h"
#include "natal/EditorRules.h"
#include "natal/EventText.h"
#include "natal/NatalPerson.h"

namespace natal {
namespace {

using P = TEditorPage;

// Returns s.Next(0) as the set's single element; the EXPECT only records a failure when the count
// is not 1, so the caller still gets a value and the remaining checks still run.
int Only(const TEvSet& s) {
  EXPECT_EQ(s.Count(), 1);
  return s.Next(0);
}

// One row of the table: the page whose defaults are loaded, a Setup applied on top of them, the
// number of events the first and the second identical "Add to List" must add, and an optional
// Check of the resulting list.
struct TEditorCase {
  const char* Name;
  P Page;
  std::function<void(TEditorChoices&, TEditorMemory&)> Setup;
  int Added;       // by the first "Add to List"
  int AddedAgain;  // by a second press with the same choices
  // Check runs only on a non-empty list, so it may read Entry(0) without testing the count first.
  std::function<void(const TEvList&)> Check;
};

// An empty string from SetChoiceFromText means the value was accepted. A refusal fails the test,
// but ASSERT_TRUE returns only from this helper, so the calling Setup goes on. RefusedChoices
// shows that a refused value leaves choices and memory unchanged.
void Set(TEditorChoices& c, TEditorMemory& m, std::string_view key, std::string_view text) {
  const std::string error = SetChoiceFromText(c, m, key, text);
  ASSERT_TRUE(error.empty()) << error;
}

// A function-local static, so both tests see the same rows in the same order. The evaluation test
// maps its event ranges back to Cases()[k].Name by that order.
const std::vector<TEditorCase>& Cases() {
  static const std::vector<TEditorCase> cases = {
      {"aspects with the initial selections: 36 pairs x 5 aspects, nothing twice", P::Aspects,
       [](auto&, auto&) {}, 180, 0,
       [](const TEvList& l) {
         // 180 events are 36 pairs times 5 aspect ids. Each one must keep the lower object number
         // in A1, carry 4 in A6, have no filter on A11, weight 1 and no comment. AddedAgain 0
         // means that pressing again with the same choices finds every one already present.
         for (const TEvEntry& e : l.Entries()) {
           const TEvAspect& a = e.Event.Aspect;
           EXPECT_LT(Only(a.A1), Only(a.A4));
           EXPECT_EQ(a.A6, 4);
           EXPECT_FALSE(a.A11.HasFilter());
           EXPECT_TRUE(e.Weight == 1 && !e.Comment);
         }
       }},
      {"natal Mars to natal Sun: the smaller object first", P::Aspects,
       [](auto& c, auto& m) {
         // Mars (4) is chosen as first and the Sun (0) as second. The stored event swaps them so
         // that A1 holds 0 and A4 holds 4, the same lower-first rule the previous case checks on
         // every pair.
         Set(c, m, "first", "4");
         Set(c, m, "second", "0");
         Set(c, m, "aspects", "1");
       },
       1, 0,
       [](const TEvList& l) {
         EXPECT_EQ(Only(l.Entry(0).Event.Aspect.A1), 0);
         EXPECT_EQ(Only(l.Entry(0).Event.Aspect.A4), 4);
       }},
      {"conjunction and opposition force A8 to 0, other aspects keep it", P::Aspects,
       [](auto& c, auto& m) {
         // Three aspect ids give three events, in the order of the ids. With position "back", only
         // aspect 2 keeps an A8 of 2; aspects 1 and 5 get 0.
         Set(c, m, "first", "0");
         Set(c, m, "second", "4");
         Set(c, m, "aspects", "1,2,5");
         Set(c, m, "position", "back");
       },
       3, 0,
       [](const TEvList& l) {
         EXPECT_EQ(l.Entry(0).Event.Aspect.A8, 0);  // {1}
         EXPECT_EQ(l.Entry(1).Event.Aspect.A8, 2);  // {2}
         EXPECT_EQ(l.Entry(2).Event.Aspect.A8, 0);  // {5}
       }},
      {"the set {1, 5} whole forces A8 to 0", P::Aspects,
       [](auto& c, auto& m) {
         Set(c, m, "first", "0");
         Set(c, m, "second", "4");
         Set(c, m, "aspects", "1,5");
         // With split-aspects off, {1, 5} stays one event. Because both of its ids force A8 to 0,
         // "front" is overridden for the whole set.
         Set(c, m, "split-aspects", "off");
         Set(c, m, "position", "front");
       },
       1, 0, [](const TEvList& l) { EXPECT_EQ(l.Entry(0).Event.Aspect.A8, 0); }},
      {"velocity: four direction pairs, none kept for the Sun", P::Aspects,
       [](auto& c, auto& m) {
         // First {0, 4} against second {6} gives two pairs. With velocity on they become 4 events
         // for Mars-Saturn and 2 for Sun-Saturn.
         Set(c, m, "first", "0,4");
         Set(c, m, "second", "6");
         Set(c, m, "aspects", "4");
         Set(c, m, "velocity", "on");
       },
       // Mars-Saturn four times; Sun-Saturn keeps only Saturn's direction: two.
       6, 0,
       [](const TEvList& l) {
         // A44's direction is set on every event. A11's direction stays 0 exactly when the first
         // object is 0, which is why Sun-Saturn yields only two events.
         for (const TEvEntry& e : l.Entries()) {
           EXPECT_NE(e.Event.Aspect.A44.Direction, 0);
           EXPECT_EQ(e.Event.Aspect.A11.Direction == 0, Only(e.Event.Aspect.A1) == 0);
         }
       }},
      {"midpoints: pairs once, a third object of the pair skipped", P::MediumPoints,
       [](auto& c, auto& m) {
         // The pair (0,4) is reached as (0,4) and as (4,0) but stored once. The pairs (0,0) and
         // (4,4) add nothing.
         Set(c, m, "first", "0,4");
         Set(c, m, "second", "0,4");
         Set(c, m, "third", "0,6");
         Set(c, m, "aspects", "1");
       },
       // Pair (0,4) from both orders, third 0 skipped, third 6 kept once.
       1, 0,
       [](const TEvList& l) {
         // The stored pair is ordered M1 < M2, and M5 holds only the third object that is not in
         // the pair.
         const TEvMidpoint& m = l.Entry(0).Event.Midpoint;
         EXPECT_EQ(m.M1, 0);
         EXPECT_EQ(m.M2, 4);
         EXPECT_EQ(Only(m.M5), 6);
       }},
      {"position with Helio drops the houses and every object above Pluto", P::Position,
       [](auto& c, auto& m) {
         // Objects 18 and 30 are dropped and the houses are cleared, so 2 objects times 2 signs =
         // 4 events. Each event has P2 empty, P1 at most 9 and P4 coHelioLongitude.
         Set(c, m, "objects", "0,4,18,30");
         Set(c, m, "signs", "1,2");
         Set(c, m, "houses", "1,10");
         Set(c, m, "system", "helio");
       },
       4, 0,
       [](const TEvList& l) {
         for (const TEvEntry& e : l.Entries()) {
           EXPECT_TRUE(e.Event.Position.P2.Empty());
           EXPECT_LE(Only(e.Event.Position.P1), 9);
           EXPECT_EQ(e.Event.Position.P4, coHelioLongitude);
         }
       }},
      {"position unsplit: signs and houses in one event", P::Position,
       [](auto& c, auto& m) {
         // With split-signs off, the three signs go into P3 of one event and house 10 into P2, so
         // the count is 1 instead of one event per sign.
         Set(c, m, "objects", "4");
         Set(c, m, "signs", "1,5,9");
         Set(c, m, "houses", "10");
         Set(c, m, "split-signs", "off");
       },
       1, 0,
       [](const TEvList& l) {
         EXPECT_EQ(l.Entry(0).Event.Position.P3, (TEvSet{1, 5, 9}));
         EXPECT_EQ(l.Entry(0).Event.Position.P2, TEvSet{10});
       }},
      {"patterns: one event per first object and pair of others", P::Patterns,
       [](auto& c, auto& m) {
         // 12 = 6 pairs from the others {4,5,6,7} (object 0, being the first object, is not
         // paired) times two F5 values. Entries 0 and 1 show those values as {1} and {2}, both for
         // the pair {4,5} with F6 = 8 from the orb.
         Set(c, m, "first", "0");
         Set(c, m, "other", "0,4-7");
         Set(c, m, "grand-square", "on");
         Set(c, m, "orb", "8");
       },
       12, 0,
       [](const TEvList& l) {
         EXPECT_EQ(l.Entry(0).Event.Pattern.F4, (TEvSet{4, 5}));
         EXPECT_EQ(l.Entry(0).Event.Pattern.F6, 8);
         EXPECT_EQ(l.Entry(0).Event.Pattern.F5, TEvSet{1});
         EXPECT_EQ(l.Entry(1).Event.Pattern.F5, TEvSet{2});
       }},
      {"coordinates with 10 deg: 36 ranges, each inside one sign", P::Coordinates,
       [](auto& c, auto& m) {
         // 360/10 = 36 ranges, three per sign. Entry 3 is the first range of sign 2 and starts at
         // 0 again, so C4 and C5 count within the sign, and the last range ends at 30. AddedAgain
         // is 36: a second press adds the ranges again instead of skipping them.
         Set(c, m, "objects", "4");
         Set(c, m, "step", "10deg");
       },
       36, 36,
       [](const TEvList& l) {
         const TEvCoordinateRange& first = l.Entry(0).Event.Coordinate;
         EXPECT_EQ(Only(first.C2), 1);
         EXPECT_NEAR(first.C4, 0, 1e-6);
         EXPECT_NEAR(first.C5, 10, 1e-6);
         const TEvCoordinateRange& fourth = l.Entry(3).Event.Coordinate;
         EXPECT_EQ(Only(fourth.C2), 2);
         EXPECT_NEAR(fourth.C4, 0, 1e-6);
         EXPECT_NEAR(l.Entry(35).Event.Coordinate.C5, 30, 1e-6);
       }},
      {"coordinates of the phase ignore the Sun", P::Coordinates,
       [](auto& c, auto& m) {
         // Object 0 is dropped for the phase coordinate, so only object 1 remains and 36 ranges
         // are added, each with C3 = coPhase.
         Set(c, m, "objects", "0,1");
         Set(c, m, "step", "10deg");
         Set(c, m, "coordinate", "phase");
       },
       36, 36,
       [](const TEvList& l) {
         EXPECT_EQ(Only(l.Entry(0).Event.Coordinate.C1), 1);
         EXPECT_EQ(l.Entry(0).Event.Coordinate.C3, coPhase);
       }},
      {"angle between Mercury, Venus and the Sun by 10 deg", P::AngleBetween,
       [](auto& c, auto& m) { Set(c, m, "step", "10deg"); }, 72, 72,
       [](const TEvList& l) {
         const TEvPictureAspect& a = l.Entry(1).Event.PictureAspect;
         EXPECT_EQ(Only(a.AN2), 2);
         EXPECT_EQ(Only(a.AN4), 0);
         EXPECT_DOUBLE_EQ(a.AN5, 15);
         EXPECT_DOUBLE_EQ(a.AN6, 5);
       }},
      {"planetary pictures: eight sign combinations per picture", P::PictureAspects,
       [](auto& c, auto& m) {
         Set(c, m, "objects", "2,3,4");
         Set(c, m, "aspected", "0,4");
       },
       // Aspected Mars is one of the picture; the Sun lies below all three.
       8, 0,
       [](const TEvList& l) {
         // PT8 and PT9 of the first entry are 0 and 3, and the last of the eight entries has PT4 =
         // 1.
         EXPECT_EQ(l.Entry(0).Event.Picture.PT8, 0);
         EXPECT_EQ(l.Entry(0).Event.Picture.PT9, 3);
         EXPECT_EQ(l.Entry(7).Event.Picture.PT4, 1);
       }},
      {"retrogrades add two events per object on every press", P::Retrogrates, [](auto&, auto&) {},
       16, 16,
       [](const TEvList& l) {
         // 16 = the eight default objects 2..9 times two events. Each object's pair starts with V4
         // {1} and then V4 {0}. AddedAgain 16 shows that these events are never treated as
         // duplicates.
         EXPECT_EQ(l.Entry(0).Event.Motion.V4, TEvSet{1});
         EXPECT_EQ(l.Entry(1).Event.Motion.V4, TEvSet{0});
       }},
      {"back/front pairs once in one chart", P::BackFront,
       [](auto& c, auto& m) {
         // From 0..2 in both sets, only the three pairs of distinct objects are kept, each once,
         // so a pair and its reverse do not add twice.
         Set(c, m, "first", "0-2");
         Set(c, m, "reference", "0-2");
       },
       3, 0,
       [](const TEvList& l) {
         EXPECT_EQ(l.Entry(0).Event.FrontBack.LR5, 1);
         EXPECT_EQ(l.Entry(0).Event.FrontBack.LR6, 175);
       }},
      {"apply/separate against a transit reference: every pair", P::ApplySeparate,
       [](auto& c, auto& m) {
         // With the reference in the transit chart, the natal {0,1} against the transit {0,1}
         // gives all 2 x 2 = 4 pairs, including each object against itself.
         Set(c, m, "first", "0-1");
         Set(c, m, "reference", "0-1");
         Set(c, m, "chart2", "transit");
       },
       4, 0, [](const TEvList& l) { EXPECT_EQ(l.Entry(0).Event.ApplySeparate.CT3, 1); }},
      {"phases with subdivision: three parts per phase", P::PlanetaryPhases,
       [](auto& c, auto& m) {
         // 24 = 8 phases times 3 parts for the one planet 3. Entry 2, the third event, carries
         // part {3}.
         Set(c, m, "planets", "3");
         Set(c, m, "subdivision", "on");
       },
       24, 0, [](const TEvList& l) { EXPECT_EQ(l.Entry(2).Event.Phase.F3, TEvSet{3}); }},
      {"stellium defaults: IS5 = 12, 24 ... 120", P::Stellium, [](auto&, auto&) {}, 10, 0,
       [](const TEvList& l) {
         // Ten default events, whose IS5 values run 12, 24, ..., 120. Each has IS4 = 5, IS6 =
         // NotComputed and IS7 = 0.
         for (int i = 0; i < 10; ++i) {
           const TEvStellium& s = l.Entry(i).Event.Stellium;
           EXPECT_DOUBLE_EQ(s.IS5, 12.0 * (i + 1));
           EXPECT_EQ(s.IS4, 5);
           EXPECT_EQ(s.IS6, common::NotComputed);
           EXPECT_EQ(s.IS7, 0);
         }
       }},
      {"stellium Helio cuts the Moon", P::Stellium,
       [](auto& c, auto& m) {
         // With helio on, geo off and divide 2, only 2 events are made, and none of their IS3 sets
         // contains object 1.
         Set(c, m, "helio", "on");
         Set(c, m, "geo", "off");
         Set(c, m, "divide", "2");
       },
       2, 0, [](const TEvList& l) { EXPECT_FALSE(l.Entry(0).Event.Stellium.IS3.Contains(1)); }},
  };
  return cases;
}

// One "Add to List" of a case, from the initial selections.
TEvList AddCase(const TEditorCase& tc) {
  // Fresh memory for every call, so no case sees sets remembered by another; these are the same
  // steps as the first press in AddToListTable.
  TEditorMemory memory;
  TEditorChoices choices = DefaultChoices(tc.Page, true);
  tc.Setup(choices, memory);
  TEvList list;
  AddToList(choices, memory, list);
  return list;
}

// A single ASSERT failure inside the loop ends the whole test, so the cases after it are not run.
TEST(EditorRules, AddToListTable) {
  for (const TEditorCase& tc : Cases()) {
    SCOPED_TRACE(tc.Name);
    TEditorMemory memory;
    TEditorChoices choices = DefaultChoices(tc.Page, true);
    tc.Setup(choices, memory);
    TEvList list;
    const TEditorAddResult first = AddToList(choices, memory, list);
    EXPECT_TRUE(first.Error.empty()) << first.Error;
    EXPECT_EQ(first.Added, tc.Added);
    // Stops before the entry loop reads entries that the count does not account for.
    ASSERT_EQ(list.Count(), first.Added);
    for (const TEvEntry& e : list.Entries()) {
      // Every generated event must have the kind of its page, and EventText must render it as a
      // non-empty string.
      EXPECT_EQ(e.Event.T, EditorPage(tc.Page).Kind);
      EXPECT_FALSE(EventText(e.Event).empty());
    }
    if (tc.Check && list.Count() > 0) tc.Check(list);
    // Same choices, same memory and the same list, so this counts only what the duplicate test
    // lets through: 0 for most pages, a full set again for coordinates, angles and retrogrades.
    EXPECT_EQ(AddToList(choices, memory, list).Added, tc.AddedAgain);
  }
}

// Every case's events in one model, evaluated on the demonstration charts
// (transits thirty years after each chart): per case some event holds.
TEST(EditorRules, EveryCaseEvaluatesOnTheDemonstrationCharts) {
  // starts[k] is the model index of case k's first event. The extra final entry lets case k span
  // [starts[k], starts[k+1]) even for the last case.
  TEvList model;
  std::vector<int> starts;
  for (const TEditorCase& tc : Cases()) {
    starts.push_back(model.Count());
    const TEvList list = AddCase(tc);
    for (const TEvEntry& e : list.Entries()) model.Add(e.Event);
  }
  starts.push_back(model.Count());
  const auto contents =
      chartdata::ReadChartFile(std::string(KESTROVA_SOURCE_DIR) + "/data/earthqk.TSJ");
  // The check of held events below depends on this fixed set of 2500 charts.
  ASSERT_EQ(contents.Records.size(), 2500u);
  // The plan is built once from the finished model and passed to every ComputeFactors call.
  const TFactorPlan plan = MakeFactorPlan(model);
  std::vector<std::vector<std::uint8_t>> factors(contents.Records.size());
  // Strided split: the second thread takes the odd indices and this thread the even ones. Each
  // factors[i] is written by exactly one thread, and the results are read only after the join.
  const auto work = [&](std::size_t from, std::size_t step) {
    for (std::size_t i = from; i < factors.size(); i += step) {
      TNatalPerson p =
          TNatalPerson::CreateFromChart(contents.Records[i], common::NotComputed, 0, 0);
      // The transit moment is 0.3 after birth. Every chart gets the same offset.
      p.EventMoment = p.BirthMoment() + 0.3;
      p.ComputeFactors(model, plan);
      factors[i] = p.Factors;
    }
  };
  std::thread other(work, 1, 2);
  work(0, 2);
  other.join();
  // Factor bytes are summed over one case's event range on all charts, so held > 0 means that at
  // least one of its events held on at least one chart.
  for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
    SCOPED_TRACE(Cases()[k].Name);
    long held = 0;
    for (const auto& f : factors) {
      // Each chart must yield one factor per model event, or the indexing by starts would be off.
      ASSERT_EQ(f.size(), static_cast<std::size_t>(model.Count()));
      for (int e = starts[k]; e < starts[k + 1]; ++e) held += f[static_cast<std::size_t>(e)];
    }
    EXPECT_GT(held, 0);
  }
}

TEST(EditorRules, InitialRememberedSetsAndChoices) {
  const TEditorMemory m;
  // The remembered first set for Aspects is {0} with 2..9, which leaves out 1 and gives nine
  // objects.
  EXPECT_EQ(m.Set(P::Aspects, "first"), TEvSet{0} | TEvSet::Range(2, 9));
  EXPECT_EQ(m.Set(P::AngleBetween, "first"), (TEvSet{2, 3}));
  EXPECT_EQ(m.Set(P::AngleBetween, "second"), TEvSet{0});
  EXPECT_EQ(m.Set(P::PictureAspects, "aspects"), TEvSet{1});
  EXPECT_EQ(m.Set(P::Retrogrates, "objects"), TEvSet::Range(2, 9));
  EXPECT_EQ(m.Set(P::PlanetaryPhases, "planets"), TEvSet::Range(1, 9));
  EXPECT_EQ(m.Set(P::Stellium, "harmonics"), TEvSet{1});
  EXPECT_FALSE(m.FirstStatus.HasFilter());
  // The second argument false gives transit defaults: chart1 = 1, and side = 1.
  const TEditorChoices transit = DefaultChoices(P::BackFront, false);
  EXPECT_EQ(transit.Int("chart1"), 1);
  EXPECT_EQ(transit.Int("side"), 1);  // "Back To"
  const TEditorChoices natal = DefaultChoices(P::Coordinates, true);
  EXPECT_EQ(natal.Int("chart"), 0);
  // The default step gives 360 ranges, one per degree.
  EXPECT_EQ(StepRangeCount(natal.Int("step")), 360);  // "1 deg"
  EXPECT_EQ(HarmonicsText(TEvSet{1, 5, 12}), "H : 1,5,12");
  // The transit object set has 27 members, and line "first" on a transit page is checked against
  // it below.
  EXPECT_EQ(TransitObjectSet().Count(), 27);
}

// Bad values are refused with the option and the allowed values, and change
// nothing.
TEST(EditorRules, RefusedChoices) {
  struct Row {
    P Page;
    const char* Key;
    const char* Text;
    const char* Message;
  };
  const Row rows[] = {
      {P::Aspects, "orb", "95", "--orb must be from 0 to 90 degrees"},
      {P::Aspects, "orb", "x", "--orb must be from 0 to 90 degrees"},
      {P::Patterns, "orb", "15.5", "--orb must be from 0 to 15 degrees"},
      {P::PictureAspects, "harmonic", "1.5", "--harmonic must be a whole number from 1 to 12"},
      {P::Stellium, "min-planets", "1", "--min-planets must be a whole number from 2 to 100"},
      {P::Stellium, "divide", "151", "--divide must be a whole number from 2 to 150"},
      {P::Aspects, "coordinate", "phase",
       "--coordinate must be one of geo-longitude, right-asc, helio-longitude, geo-latitude, "
       "declination, helio-latitude (given \"phase\")"},
      {P::Aspects, "aspects", "22", "--aspects offers only 1-21,24 (given 22)"},
      {P::Position, "signs", "0-3", "--signs offers only 1-12 (given 0-3)"},
      {P::AngleBetween, "second", "0,4", "--second takes at most 1 element"},
      {P::Retrogrates, "objects", "0,4", "--objects offers only 2-9 (given 0,4)"},
      {P::Stellium, "harmonics", "65", "--harmonics offers only 1-64 (given 65)"},
      {P::Aspects, "split-first", "yes", "--split-first must be on or off"},
      {P::Aspects, "hidden", "1", "--hidden does not belong to the page aspects"},
      {P::Aspects, "first", "1;2",
       "--first expects numbers and ranges such as 0,2-9 (or none), "
       "not \"1;2\""},
  };
  // Each row starts from fresh defaults. The copies taken before the call prove that a refused
  // value changes neither Sets nor Values. A non-number ("x") gets the same range message as an
  // out-of-range one, and "phase" is refused on Aspects although the Coordinates page accepts it.
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.Key) + " " + r.Text);
    TEditorMemory memory;
    TEditorChoices choices = DefaultChoices(r.Page, true);
    const TEditorMemory before = memory;
    const TEditorChoices choicesBefore = choices;
    EXPECT_EQ(SetChoiceFromText(choices, memory, r.Key, r.Text), r.Message);
    EXPECT_EQ(memory.Sets, before.Sets);
    EXPECT_EQ(choices.Values, choicesBefore.Values);
  }
  // A transit chart offers the transit object set only.
  TEditorMemory memory;
  TEditorChoices choices = DefaultChoices(P::Aspects, false);
  EXPECT_NE(SetChoiceFromText(choices, memory, "first", "35"), "");
  // After chart1 is switched to natal, the same "35" is accepted, so the allowed objects follow
  // the current chart1 choice.
  EXPECT_EQ(SetChoiceFromText(choices, memory, "chart1", "natal"), "");
  EXPECT_EQ(SetChoiceFromText(choices, memory, "first", "35"), "");
  // Choices refused by their controls generate nothing.
  choices.Values["orb"] = 91;
  TEvList list;
  const TEditorAddResult r = AddToList(choices, memory, list);
  EXPECT_EQ(r.Added, 0);
  EXPECT_EQ(r.Error, "--orb must be from 0 to 90 degrees");
  EXPECT_EQ(list.Count(), 0);
}

TEST(EditorRules, StatusQualifierAndDuplicates) {
  TEvQualifier q;
  // The words map to numbers: house-chart=transit gives 1, direction=retrograde gives 2 and
  // logic=and gives 1.
  EXPECT_EQ(
      StatusFromText("signs=1,5 houses=10 house-chart=transit direction=retrograde logic=and", q),
      "");
  EXPECT_TRUE(TEvQualifier::Has(q.Signs, 1) && TEvQualifier::Has(q.Signs, 5));
  EXPECT_TRUE(TEvQualifier::Has(q.Houses, 10));
  EXPECT_EQ(q.HouseChart, 1);
  EXPECT_EQ(q.Direction, 2);
  EXPECT_EQ(q.Logic, 1);
  // A refused status text returns a message and must leave q exactly as it was.
  const TEvQualifier kept = q;
  EXPECT_NE(StatusFromText("signs=13", q), "");
  EXPECT_NE(StatusFromText("direction=up", q), "");
  EXPECT_EQ(q, kept);

  // A status on the first side goes into every aspect, and duplicates
  // differ by it.
  TEditorMemory memory;
  // 4 against 6 with aspect 1 is one event. Adding status1 then makes an otherwise identical event
  // count as new.
  TEditorChoices choices = DefaultChoices(P::Aspects, true);
  Set(choices, memory, "first", "4");
  Set(choices, memory, "second", "6");
  Set(choices, memory, "aspects", "1");
  TEvList list;
  EXPECT_EQ(AddToList(choices, memory, list).Added, 1);
  Set(choices, memory, "status1", "signs=1");
  EXPECT_EQ(AddToList(choices, memory, list).Added, 1);
  EXPECT_TRUE(TEvQualifier::Has(list.Entry(1).Event.Aspect.A11.Signs, 1));
  memory.FirstStatus.Logic = 1;  // the logic is no part of the duplicate test
  EXPECT_EQ(AddToList(choices, memory, list).Added, 0);
  Set(choices, memory, "orb", "8");  // nor is the orb
  EXPECT_EQ(AddToList(choices, memory, list).Added, 0);
  // The mode is: the exact aspect and the ingress are events of their own.
  Set(choices, memory, "mode", "exact");
  EXPECT_EQ(AddToList(choices, memory, list).Added, 1);
  TEditorChoices position = DefaultChoices(P::Position, true);
  EXPECT_EQ(AddToList(position, memory, list).Added, 20);  // 0..9 in Aries, in the 1st
  EXPECT_EQ(AddToList(position, memory, list).Added, 0);
  // The ingress mode makes the same 20 position choices new events, just as "exact" did for the
  // aspect.
  Set(position, memory, "mode", "ingress");
  EXPECT_EQ(AddToList(position, memory, list).Added, 20);
}

}  // namespace
}  // namespace natal
