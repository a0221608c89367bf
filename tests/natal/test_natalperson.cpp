// The natal person: its constructors, the event moment read from a name,
// the description line, the birth-time shift, the factor vector on real
// charts (weights, transits, retrograde Mars, phases, threads).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "astro/TimeScales.h"
#include "chartdata/ChartRecord.h"
#include "common/Sexagesimal.h"
#include "natal/Evaluation.h"
#include "natal/Generator.h"
#include "natal/NatalPerson.h"

namespace natal {
namespace {

using common::NotComputed;

chartdata::TChartRecord Chart(int y, int m, int d, double time, double zone, double lat, double lon,
                              const char* name = "Test Person", const char* place = "Somewhere") {
  chartdata::TChartRecord r;
  r.Year = static_cast<std::int16_t>(y);
  r.Month = static_cast<std::int16_t>(m);
  r.Day = static_cast<std::int16_t>(d);
  r.Time = time;
  r.Zone = zone;
  r.Latitude = lat;
  r.Longitude = lon;
  r.Name.Assign(name);
  r.Place.Assign(place);
  // Nonzero reserved bytes let the mixed-constructor test tell bytes that were reset to zero from
  // bytes that were copied from a record.
  r.Reserved.fill(5);
  return r;
}

// Builds a position event for object obj, in the given chart (natal by default), holding when the
// object's sign is in signs. The other fields keep their Default values.
TEvRecord Position(int obj, TEvSet signs, std::uint8_t chart = NatalChart) {
  TEvRecord e = TEvRecord::Default(ekPosition);
  e.Position.P0 = chart;
  e.Position.P1 = TEvSet{obj};
  e.Position.P3 = signs;
  return e;
}

// Builds a motion event for one planet with V4 set to {1}. The retrograde-Mars test shows that
// this event holds while the planet is retrograde.
TEvRecord Retrograde(int planet) {
  TEvRecord e = TEvRecord::Default(ekMotion);
  e.Motion.V1 = TEvSet{planet};
  e.Motion.V4 = TEvSet{1};
  return e;
}

// ---------------------------------------------------------------- constructors

TEST(NatalPersonCreate, FromChartCopiesBirthDataAndName) {
  const auto chart = Chart(1950, 12, 24, 14.3, 1.0, 55.45, 37.37);
  // The event moment 0.7 and the event place (10.3, -20.15) are stored as given. The birth fields
  // come straight from the record.
  const auto p = TNatalPerson::CreateFromChart(chart, 0.7, 10.3, -20.15);
  EXPECT_EQ(p.Birth.Year, 1950);
  EXPECT_EQ(p.Birth.Month, 12);
  EXPECT_EQ(p.Birth.Day, 24);
  EXPECT_EQ(p.Birth.Time, 14.3);
  EXPECT_EQ(p.Birth.Zone, 1.0);
  EXPECT_EQ(p.Birth.Latitude, 55.45);
  EXPECT_EQ(p.Birth.Longitude, 37.37);
  EXPECT_EQ(p.Birth.Place.View(), "Somewhere");
  EXPECT_EQ(p.Name.View(), "Test Person");
  EXPECT_EQ(p.EventMoment, 0.7);
  EXPECT_EQ(p.EventLatitude, 10.3);
  EXPECT_EQ(p.EventLongitude, -20.15);
  // A fresh person starts with zero weight, no corrections, no factors and no model.
  // ComputeFactors fills the last two.
  EXPECT_EQ(p.Output, 0);
  EXPECT_EQ(p.Corrections, 0);
  EXPECT_TRUE(p.Factors.empty());
  EXPECT_EQ(p.Model, nullptr);

  astro::TAstroChart input;
  input.Birth = p.Birth;
  input.Name.Assign("From Input");
  // The input-chart constructor takes its name from the input chart. NotComputed passes through as
  // the event moment.
  const auto q = TNatalPerson::CreateFromChartInput(input, NotComputed, 0, 0);
  EXPECT_EQ(q.Name.View(), "From Input");
  EXPECT_EQ(q.Birth.Time, 14.3);
  EXPECT_EQ(q.EventMoment, NotComputed);
}

TEST(NatalPersonCreate, ShiftedTakesTheNewMomentInTheRecordsZone) {
  const auto chart = Chart(1950, 12, 24, 14.3, 3.0, 55.45, 37.37);
  // 6.125 decimal hours UT is 06:07:30. In zone +3 this becomes 09:07:30 local, which is 9.125
  // decimal. Birth.Time is kept in sexagesimal form, so it is read back through SexToDec.
  const double moment = astro::DateToChartTime(1961, 4, 12, 6.125);  // 06:07:30 UT
  const auto p = TNatalPerson::CreateShifted(chart, moment, NotComputed, 0, 0);
  EXPECT_EQ(p.Name.View(), RandomChartName);
  EXPECT_EQ(p.Birth.Year, 1961);
  EXPECT_EQ(p.Birth.Month, 4);
  EXPECT_EQ(p.Birth.Day, 12);
  EXPECT_NEAR(common::SexToDec(p.Birth.Time), 9.125, 1e-6) << "local time, zone +3";
  EXPECT_EQ(p.Birth.Zone, 3.0);
  EXPECT_EQ(p.Birth.Latitude, 55.45);
  // Rebuilding the moment from the shifted local fields and the kept zone must give back the UT
  // moment that was passed in.
  EXPECT_NEAR(p.BirthMoment(), moment, 1e-9);
}

TEST(NatalPersonCreate, MixedTakesEachFieldFromItsOwnChart) {
  const auto a = Chart(1901, 1, 1, 1.0, 1.0, 11.0, 11.0);
  const auto b = Chart(1902, 2, 2, 2.0, 2.0, 12.0, 12.0);
  const auto c = Chart(1903, 3, 3, 3.0, 3.0, 13.0, 13.0);
  const auto d = Chart(1904, 4, 4, 4.0, 4.0, 14.0, 14.0);
  const auto e = Chart(1905, 5, 5, 5.0, 5.0, 15.0, 15.0);
  const auto f = Chart(1906, 6, 6, 6.0, 6.0, 16.0, 16.0);
  // The year comes from a, the month from b, the day from c, the time from d, the zone from e, and
  // both coordinates from f. The place is left empty and the reserved bytes are zeroed, not copied
  // from any chart.
  const auto p = TNatalPerson::CreateMixed(a, b, c, d, e, f, 0.5, 1, 2);
  EXPECT_EQ(p.Name.View(), RandomChartName);
  EXPECT_EQ(p.Birth.Year, 1901);
  EXPECT_EQ(p.Birth.Month, 2);
  EXPECT_EQ(p.Birth.Day, 3);
  EXPECT_EQ(p.Birth.Time, 4.0);
  EXPECT_EQ(p.Birth.Zone, 5.0);
  EXPECT_EQ(p.Birth.Latitude, 16.0);
  EXPECT_EQ(p.Birth.Longitude, 16.0);
  EXPECT_TRUE(p.Birth.Place.Empty());
  for (auto byte : p.Birth.Reserved) EXPECT_EQ(byte, 0);
  EXPECT_EQ(p.EventMoment, 0.5);
}

// ---------------------------------------------------------------- name, description, shift

TEST(EventMomentFromName, DateBehindTheBarAtNoon) {
  // The text after '|' is read as day.month.year at 12:00, and a negative year is accepted. A
  // missing year, a missing bar, a non-numeric day or an empty name gives NotComputed. A fourth
  // dotted field is ignored.
  struct Case {
    const char* name;
    double expected;
  } cases[] = {
      {"Smith|24.12.1950", astro::DateToChartTime(1950, 12, 24, 12)},
      {"Smith|1.2.-44", astro::DateToChartTime(-44, 2, 1, 12)},
      {"Smith|24.12", NotComputed},
      {"Smith", NotComputed},
      {"Smith|x.12.1950", NotComputed},
      {"Smith|24.12.1950.7", astro::DateToChartTime(1950, 12, 24, 12)},
      {"|", NotComputed},
      {"", NotComputed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EventMomentFromName(c.name), c.expected);
  }
}

TEST(Describe, NameWeightAndCorrections) {
  TNatalPerson p =
      TNatalPerson::CreateFromChart(Chart(2000, 1, 1, 12, 0, 0, 0, "Ivanov"), NotComputed, 0, 0);
  p.Output = 0.4567;
  // Output 0.4567 is printed as 45.67, that is times 100 with two decimals. The corrections suffix
  // appears only once Corrections is nonzero.
  EXPECT_EQ(p.Describe(), "Ivanov  W=45.67 points");
  p.Corrections = 3;
  EXPECT_EQ(p.Describe(), "Ivanov  W=45.67 points  (3 corrections)");
}

TEST(ShiftBirthTime, UniformWithinTheRangeAndWrittenBackInTheZone) {
  const auto chart = Chart(1980, 6, 15, 12.0, 2.0, 48.5, 2.2);
  // A fixed seed keeps the 200 draws the same on every run.
  common::TRandom random(42);
  const double range = 2 * astro::OneDay;
  double lowest = 1, highest = -1;
  for (int i = 0; i < 200; ++i) {
    TNatalPerson p = TNatalPerson::CreateFromChart(chart, NotComputed, 0, 0);
    const double before = p.BirthMoment();
    p.ShiftBirthTime(range, random);
    const double shift = p.BirthMoment() - before;
    // Each shift stays in [-range, range), with 1e-9 of slack for the round trip through the local
    // sexagesimal fields.
    EXPECT_GE(shift, -range - 1e-9);
    EXPECT_LT(shift, range + 1e-9);
    lowest = std::min(lowest, shift);
    highest = std::max(highest, shift);
    EXPECT_EQ(p.Birth.Zone, 2.0);
  }
  // Reaching beyond half the range on both sides shows that the draws spread over the interval and
  // are not stuck near zero.
  EXPECT_LT(lowest, -range / 2);
  EXPECT_GT(highest, range / 2);
}

// ---------------------------------------------------------------- factors

TEST(ComputeFactors, WeightZeroEventStaysZeroAndTransitsNeedAnEventMoment) {
  // There are three events: the Sun in any sign with weight 1, the Moon in any sign with weight 0,
  // and the transit Sun with weight 1. The expected {1, 0, 0} shows that a weight-zero event stays
  // 0 even though the Moon is always in some sign. It also shows that the transit event stays 0
  // without an event moment.
  TEvList model;
  const TEvSet allSigns = TEvSet::Range(1, 12);
  model.Add(Position(astro::ObjSun, allSigns), "", 1.0);
  model.Add(Position(astro::ObjMoon, allSigns), "", 0.0);
  model.Add(Position(astro::ObjSun, allSigns, TransitChart), "", 1.0);

  auto chart = Chart(1950, 12, 24, 14.3, 1.0, 55.45, 37.37, "Smith");
  TNatalPerson p = TNatalPerson::CreateFromChart(chart, NotComputed, 0, 0);
  p.ComputeFactors(model);
  EXPECT_EQ(p.Model, &model);
  EXPECT_EQ(p.Factors, (std::vector<std::uint8_t>{1, 0, 0}));

  chart.Name.Assign("Smith|24.12.1990");
  // The dated name gives an event moment, so the transit Sun event now holds.
  TNatalPerson q =
      TNatalPerson::CreateFromChart(chart, EventMomentFromName(chart.Name.View()), 0, 0);
  q.ComputeFactors(model);
  EXPECT_EQ(q.Factors, (std::vector<std::uint8_t>{1, 0, 1}));

  // The vector follows the model when it changes.
  model.Add(Position(astro::ObjSun, TEvSet{}), "", 1.0);
  // The added event has an empty sign set. Recomputing resizes the vector to the model's four
  // events.
  q.ComputeFactors(model);
  EXPECT_EQ(q.Factors.size(), 4u);
}

TEST(ComputeFactors, SunSignOfAKnownDate) {
  // 24 December: the Sun in Capricorn (about 2 deg).
  TEvList model;
  // There is one Sun event per sign. Only the tenth, Capricorn, may hold.
  for (int s = 1; s <= 12; ++s) model.Add(Position(astro::ObjSun, TEvSet{s}));
  TNatalPerson p = TNatalPerson::CreateFromChart(Chart(1950, 12, 24, 14.3, 1.0, 55.45, 37.37),
                                                 NotComputed, 0, 0);
  p.ComputeFactors(model);
  for (int s = 1; s <= 12; ++s) EXPECT_EQ(p.Factors[s - 1], s == 10 ? 1 : 0) << s;
}

TEST(ComputeFactors, RetrogradeMarsOnRealDates) {
  // Mars was retrograde from 2020 September 9 to November 13.
  TEvList model;
  model.Add(Retrograde(astro::ObjMars));
  TNatalPerson retro =
      TNatalPerson::CreateFromChart(Chart(2020, 10, 6, 12.0, 0, 51.3, 0), NotComputed, 0, 0);
  TNatalPerson direct =
      TNatalPerson::CreateFromChart(Chart(2020, 12, 15, 12.0, 0, 51.3, 0), NotComputed, 0, 0);
  retro.ComputeFactors(model);
  direct.ComputeFactors(model);
  EXPECT_EQ(retro.Factors[0], 1);
  EXPECT_EQ(direct.Factors[0], 0);
}

TEST(ComputeFactors, ExactlyOnePhaseOfEachPlanetHoldsWithTheTableAndNoneWithout) {
  TEvList model;
  // This gives 9 planets times 8 phases, 72 events. The factor for planet p and phase f sits at
  // index (p-1)*8 + f-1.
  for (int planet = 1; planet <= 9; ++planet) {
    for (int phase = 1; phase <= 8; ++phase) {
      TEvRecord e = TEvRecord::Default(ekPhase);
      e.Phase.F0 = static_cast<std::uint8_t>(planet);
      e.Phase.F2 = TEvSet{phase};
      model.Add(e);
    }
  }
  const TFactorPlan plan = MakeFactorPlan(model);
  TNatalPerson p =
      TNatalPerson::CreateFromChart(Chart(1975, 3, 8, 7.45, -5, 40.43, -74.0), NotComputed, 0, 0);
  p.ComputeFactors(model, plan, ProgramPhaseTable());
  for (int planet = 1; planet <= 9; ++planet) {
    int held = 0;
    for (int phase = 0; phase < 8; ++phase) held += p.Factors[(planet - 1) * 8 + phase];
    EXPECT_EQ(held, 1) << "planet " << planet;
  }
  // With an empty table, only planet 1 (the Moon, indices 0..7) still gets a phase.
  const TPhaseTable empty;
  p.ComputeFactors(model, plan, empty);
  int moon = 0, others = 0;
  for (int i = 0; i < 8; ++i) moon += p.Factors[i];
  for (int i = 8; i < 72; ++i) others += p.Factors[i];
  EXPECT_EQ(moon, 1) << "the Moon's phase needs no table";
  EXPECT_EQ(others, 0);
}

TEST(ComputeFactors, SameFactorsOnSeveralThreads) {
  TEvList model;
  GenerateModel(TGeneratorOptions{}, TGeneratorOrbs{}, TGeneratorSets{}, model);
  // The default generator settings give 669 events. The assertion pins that count.
  ASSERT_EQ(model.Count(), 669);
  const TFactorPlan plan = MakeFactorPlan(model);
  std::vector<TNatalPerson> persons;
  for (int i = 0; i < 24; ++i) {
    // The 24 charts vary year, month, day, time, latitude and longitude. DecToSex turns the
    // decimal values into the sexagesimal fields the record uses.
    persons.push_back(TNatalPerson::CreateFromChart(
        Chart(1900 + 5 * i, 1 + i % 12, 1 + (7 * i) % 28, common::DecToSex(0.37 * i), 0,
              common::DecToSex(-50 + 4.1 * i), common::DecToSex(-170 + 13.7 * i)),
        NotComputed, 0, 0));
  }
  // A serial run on copies gives the reference vectors.
  std::vector<TNatalPerson> serial = persons;
  for (auto& p : serial) p.ComputeFactors(model, plan);
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&, w] {
      for (std::size_t i = static_cast<std::size_t>(w); i < persons.size(); i += 4)
        persons[i].ComputeFactors(model, plan);
    });
  for (auto& t : workers) t.join();
  int ones = 0;
  for (std::size_t i = 0; i < persons.size(); ++i) {
    EXPECT_EQ(persons[i].Factors, serial[i].Factors) << i;
    for (auto f : serial[i].Factors) ones += f;
  }
  // Each chart has its cusps and planets in one sign each, at least.
  EXPECT_GT(ones, 24 * (12 + 5));
  // The plan-free overload gives the same answer.
  TNatalPerson again = persons[3];
  again.ComputeFactors(model);
  EXPECT_EQ(again.Factors, serial[3].Factors);
}

TEST(ComputeFactors, PlacementsAloneSkipTheLaterChartAndKeepEveryFactor) {
  // Every object in each sign and, by its geocentric and heliocentric
  // longitude and right ascension, in each house, natal and transit, houses
  // of either chart: nothing reads the samples around the moment.
  TEvList model;
  // For each object, in both charts and for each of the 12 signs or houses, this adds one sign
  // event and six house events. The six are three coordinates times two house charts, making 168
  // events per object.
  for (int obj = 0; obj < astro::ObjectCount; ++obj) {
    for (std::uint8_t chart : {NatalChart, TransitChart}) {
      for (int k = 1; k <= 12; ++k) {
        model.Add(Position(obj, TEvSet{k}, chart));
        for (std::uint8_t houses : {NatalChart, TransitChart}) {
          for (std::uint8_t coord : {coGeoLongitude, coRightAscension, coHelioLongitude}) {
            TEvRecord house = Position(obj, TEvSet{}, chart);
            house.Position.P2 = TEvSet{k};
            house.Position.P4 = coord;
            house.Position.P5 = houses;
            model.Add(house);
          }
        }
      }
    }
  }
  // The same events last to first: an answer kept for one event and read
  // for another that differs from it would show as a difference here.
  TEvList reversed;
  // The reversed list is built by re-adding each entry's event from last to first.
  for (int e = model.Count() - 1; e >= 0; --e) reversed.Add(model.Entry(e).Event);
  const TFactorPlan plan = MakeFactorPlan(model);
  // Placement events alone leave NatalMotion off. Forcing it on makes full compute the later chart
  // as well, and its factors must match.
  EXPECT_FALSE(plan.NatalMotion);
  TFactorPlan withMotion = plan;
  withMotion.NatalMotion = true;
  int ones = 0;
  for (int i = 0; i < 40; ++i) {
    auto chart = Chart(1890 + 3 * i, 1 + i % 12, 1 + (11 * i) % 28, common::DecToSex(0.59 * i),
                       common::DecToSex(-11 + 0.5 * i), common::DecToSex(-70 + 3.6 * i),
                       common::DecToSex(-175 + 8.9 * i));
    // Odd i has no event moment. Even i has one at noon-thirty on 1 June of a year from 1995 to
    // 2001.
    const double moment = i % 2 ? NotComputed : astro::DateToChartTime(1995 + i % 7, 6, 1, 12.5);
    TNatalPerson fast = TNatalPerson::CreateFromChart(chart, moment, 10, 20);
    TNatalPerson full = fast, backwards = fast;
    fast.ComputeFactors(model, plan);
    full.ComputeFactors(model, withMotion);
    backwards.ComputeFactors(reversed, MakeFactorPlan(reversed));
    EXPECT_EQ(fast.Factors, full.Factors) << i;
    // Reversing the factors computed on the reversed model lines them up with the forward model's
    // events.
    std::reverse(backwards.Factors.begin(), backwards.Factors.end());
    EXPECT_EQ(fast.Factors, backwards.Factors) << i;
    for (auto f : fast.Factors) ones += f;
  }
  EXPECT_GT(ones, 40 * 12);  // the twelve cusps in their signs, at least

  // An ingress, a motion or an aspect reads the later chart.
  TEvRecord ingress = Position(astro::ObjSun, TEvSet::Range(1, 12));
  // CM = 1 turns the all-signs Sun position into an ingress.
  ingress.CM = 1;
  // Each of the three events, added to the placement-only model, turns NatalMotion on in the plan.
  for (const TEvRecord& e : {ingress, Retrograde(astro::ObjMars), TEvRecord::Default(ekAspect)}) {
    EXPECT_TRUE(ReadsNatalMotion(e));
    TEvList more = model;
    more.Add(e);
    EXPECT_TRUE(MakeFactorPlan(more).NatalMotion);
  }
}

}  // namespace
}  // namespace natal
