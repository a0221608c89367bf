// Which network settings find a weak planted signal without raising false
// positives. Sets of 1000 real earthquakes (the demonstration's charts,
// 264-event model, year-month controls): "planted" sets over-represent the
// Moon in the first house (9.5 % of the catalogue; a quarter of each planted
// set, by choosing which earthquakes enter it), "null" sets are plain random
// draws. Each setting runs the study on `kSets` sets of each kind with
// different seeds; a set counts as found when the final network's
// permutation p-value on the testing groups is below 0.01.
// Counters: found (planted sets found), false (null sets "found"),
// reliability (mean testing reliability on the planted sets, percent),
// eventTest (planted sets in which the event test finds the planted event
// at q < 0.05, 10 control mixes).
//
// The interaction benchmarks plant what no per-event test can see: sets of
// 1000 charts whose parts are drawn independently from the catalogue
// (a fair null for year-month controls), in which 4 % hold both the Moon in
// the first house and the Sun in Taurus (0.8 % by chance) while each of the
// two keeps its own null rate. Counters: found (network p < 0.01),
// eventTest (sets with any event at q < 0.05).

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/Strings.h"
#include "natal/NatalPerson.h"
#include "workflow/ControlMaker.h"
#include "workflow/EventTest.h"
#include "workflow/Study.h"

namespace {

constexpr int kSets = 12;
constexpr int kSetSize = 1000;
constexpr int kPlantedEvent = 1;        // the Moon in the first house
constexpr double kPlantedShare = 0.25;  // of the set, against 0.095 in the whole catalogue

std::string DataFile(const char* name) { return common::ProgramFolder() + name; }

struct TDemo {
  std::vector<chartdata::TChartRecord> charts;
  natal::TEvList model;
  std::vector<int> withEvent, without;  // chart indices
};

const TDemo& Demo() {
  static const std::unique_ptr<TDemo> demo = [] {
    auto d = std::make_unique<TDemo>();
    workflow::TStudy s;
    s.LoadChartFile(DataFile("earthqk.TSJ"));
    d->charts = s.FCharts;
    d->model.LoadFromFile(DataFile("earthqk.HYP"));
    const natal::TFactorPlan plan = natal::MakeFactorPlan(d->model);
    for (std::size_t i = 0; i < d->charts.size(); ++i) {
      auto p = natal::TNatalPerson::CreateFromChart(d->charts[i], common::NotComputed, 0, 0);
      p.ComputeFactors(d->model, plan);
      (p.Factors[kPlantedEvent] ? d->withEvent : d->without).push_back(static_cast<int>(i));
    }
    return d;
  }();
  return *demo;
}

// kSetSize charts drawn without replacement; planted: kPlantedShare of them
// with the event.
std::vector<chartdata::TChartRecord> DrawSet(bool planted, std::uint64_t seed) {
  const TDemo& d = Demo();
  common::TRandom random(seed);
  std::vector<int> pool;
  std::vector<int> chosen;
  auto take = [&](std::vector<int> from, int count) {
    for (int i = 0; i < count && !from.empty(); ++i) {
      const auto k = static_cast<std::size_t>(random.Below(static_cast<std::int64_t>(from.size())));
      chosen.push_back(from[k]);
      from[k] = from.back();
      from.pop_back();
    }
  };
  if (planted) {
    const int with = static_cast<int>(kPlantedShare * kSetSize);
    take(d.withEvent, with);
    take(d.without, kSetSize - with);
  } else {
    pool = d.withEvent;
    pool.insert(pool.end(), d.without.begin(), d.without.end());
    take(pool, kSetSize);
  }
  std::vector<chartdata::TChartRecord> set;
  for (int i : chosen) set.push_back(d.charts[static_cast<std::size_t>(i)]);
  return set;
}

// One chart whose year, month, day, time, zone and place come from six
// random charts of the catalogue.
chartdata::TChartRecord NullChart(common::TRandom& random) {
  const TDemo& d = Demo();
  const auto n = static_cast<std::int64_t>(d.charts.size());
  auto pick = [&]() -> const chartdata::TChartRecord& {
    return d.charts[static_cast<std::size_t>(random.Below(n))];
  };
  // Drawn in this order: year, month, day, time, zone, place.
  std::array<const chartdata::TChartRecord*, 6> parts{};
  for (auto& part : parts) part = &pick();
  chartdata::TChartRecord base;
  base.Name.Assign("Null");
  return workflow::MixedRecord(base, *parts[0], *parts[1], *parts[2], *parts[3], *parts[4],
                               *parts[5]);
}

constexpr int kEventA = kPlantedEvent;  // the Moon in the first house
constexpr int kEventB = 143;            // the Sun in Taurus
constexpr double kJointShare = 0.04;

// The interaction set: cells (A and B, A alone, B alone, neither) filled to
// the counts that keep both rates at their null rates and put kJointShare
// of the set in the first.
std::vector<chartdata::TChartRecord> InteractionSet(std::uint64_t seed) {
  const TDemo& d = Demo();
  const natal::TFactorPlan plan = natal::MakeFactorPlan(d.model);
  auto cell = [&](const chartdata::TChartRecord& c) {
    auto p = natal::TNatalPerson::CreateFromChart(c, common::NotComputed, 0, 0);
    p.ComputeFactors(d.model, plan);
    return (p.Factors[kEventA] ? 2 : 0) + (p.Factors[kEventB] ? 1 : 0);
  };
  static const std::pair<double, double> rates = [&] {
    common::TRandom random(4242);
    double a = 0, b = 0;
    constexpr int kSample = 20000;
    for (int i = 0; i < kSample; ++i) {
      const int c = cell(NullChart(random));
      a += c >= 2;
      b += c % 2;
    }
    return std::pair{a / kSample, b / kSample};
  }();
  const int joint = static_cast<int>(kJointShare * kSetSize);
  const int a = static_cast<int>(std::lround(rates.first * kSetSize));
  const int b = static_cast<int>(std::lround(rates.second * kSetSize));
  int left[4] = {kSetSize - a - b + joint, b - joint, a - joint, joint};  // by cell
  common::TRandom random(seed);
  std::vector<chartdata::TChartRecord> set;
  while (static_cast<int>(set.size()) < kSetSize) {
    chartdata::TChartRecord c = NullChart(random);
    int& room = left[cell(c)];
    if (room == 0) continue;
    --room;
    c.Name.Assign("Null " + std::to_string(set.size()));
    set.push_back(c);
  }
  return set;
}

bool EventTestFinds(const std::vector<chartdata::TChartRecord>& set, int event,
                    std::uint64_t seed) {
  workflow::TStudy s(seed);
  s.FCharts = set;
  s.UpdateChartStatistics();
  workflow::TEventTestRequest r;
  r.Mix = workflow::TMixChoice::YearMonth;
  r.Seed = seed;
  const workflow::TEventTest t = workflow::RunEventTest(set, Demo().model, {}, r);
  for (const auto& row : t.Rows)
    if (row.Q < 0.05 && (event < 0 || row.Event == event)) return true;
  return false;
}

struct TSetting {
  bool linear;
  int hidden;
  long long steps;
  bool earlyStop;
};

// The final network's p-value and reliability on one set.
std::pair<double, double> RunOn(const TSetting& c, std::vector<chartdata::TChartRecord> set,
                                std::uint64_t seed) {
  workflow::TStudy s(seed);
  s.FCharts = std::move(set);
  s.UpdateChartStatistics();
  s.FModel = Demo().model;
  s.FOptions.HiddenCount = c.hidden;
  if (c.linear) s.SetScheme(1);
  s.RebuildNetwork();
  s.FOptions.MaxSteps = c.steps;
  s.FOptions.EarlyStop = c.earlyStop;
  s.CreateRandomizeGroups(seed);
  s.LearnNeuroNet();
  const workflow::TTestingEvaluation e = s.EvaluateTestingGroups(seed, 2000);
  return {e.PValue.Value(), e.Reliability};
}

std::pair<double, double> RunSet(const TSetting& c, bool planted, std::uint64_t seed) {
  return RunOn(c, DrawSet(planted, seed * 7919 + (planted ? 1 : 2)), seed);
}

void Measure(benchmark::State& state, TSetting c) {
  for (auto _ : state) {
    int found = 0, falsePositives = 0, eventTest = 0;
    double reliability = 0;
    for (int k = 1; k <= kSets; ++k) {
      const auto [p, r] = RunSet(c, true, static_cast<std::uint64_t>(k));
      found += p < 0.01;
      eventTest += EventTestFinds(DrawSet(true, static_cast<std::uint64_t>(k) * 7919 + 1),
                                  kPlantedEvent, static_cast<std::uint64_t>(k));
      reliability += r / kSets;
      falsePositives += RunSet(c, false, static_cast<std::uint64_t>(k)).first < 0.01;
    }
    state.counters["found"] = found;
    state.counters["false"] = falsePositives;
    state.counters["reliability"] = reliability;
    state.counters["eventTest"] = eventTest;
  }
}

void MeasureInteraction(benchmark::State& state, TSetting c) {
  for (auto _ : state) {
    int found = 0, eventTest = 0;
    for (int k = 1; k <= kSets; ++k) {
      const auto set = InteractionSet(static_cast<std::uint64_t>(k) * 104729);
      found += RunOn(c, set, static_cast<std::uint64_t>(k)).first < 0.01;
      eventTest += EventTestFinds(set, -1, static_cast<std::uint64_t>(k));
    }
    state.counters["found"] = found;
    state.counters["eventTest"] = eventTest;
  }
}

BENCHMARK_CAPTURE(MeasureInteraction, interaction_default_nonlinear24_50k,
                  TSetting{false, 24, 50000, false})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(MeasureInteraction, interaction_nonlinear4_early_200k,
                  TSetting{false, 4, 200000, true})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(MeasureInteraction, interaction_nonlinear24_early_200k,
                  TSetting{false, 24, 200000, true})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(MeasureInteraction, interaction_linear_50k, TSetting{true, 1, 50000, false})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

BENCHMARK_CAPTURE(Measure, default_nonlinear24_50k, TSetting{false, 24, 50000, false})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Measure, linear_50k, TSetting{true, 1, 50000, false})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Measure, nonlinear24_early_200k, TSetting{false, 24, 200000, true})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Measure, nonlinear4_early_200k, TSetting{false, 4, 200000, true})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Measure, linear_early_200k, TSetting{true, 1, 200000, true})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
