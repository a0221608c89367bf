// Which network settings find a weak planted signal without raising false
// positives. Sets of 1000 real earthquakes (the demonstration's charts,
// 264-event model, year-month controls): "planted" sets over-represent the
// Moon in the first house (9.5 % of the catalogue; a quarter of each planted
// set, by choosing which earthquakes enter it), "null" sets are plain random
// draws. Each setting runs the study on `kSets` sets of each kind with
// different seeds; a set counts as found when the final network's
// permutation p-value on the testing groups is below 0.01.
// Counters: found (planted sets found), false (null sets "found"),
// reliability (mean testing reliability on the planted sets, percent).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Strings.h"
#include "natal/NatalPerson.h"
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

struct TSetting {
  bool linear;
  int hidden;
  long long steps;
  bool earlyStop;
};

// The final network's p-value and reliability on one set.
std::pair<double, double> RunSet(const TSetting& c, bool planted, std::uint64_t seed) {
  workflow::TStudy s(seed);
  s.FCharts = DrawSet(planted, seed * 7919 + (planted ? 1 : 2));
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

void Measure(benchmark::State& state, TSetting c) {
  for (auto _ : state) {
    int found = 0, falsePositives = 0;
    double reliability = 0;
    for (int k = 1; k <= kSets; ++k) {
      const auto [p, r] = RunSet(c, true, static_cast<std::uint64_t>(k));
      found += p < 0.01;
      reliability += r / kSets;
      falsePositives += RunSet(c, false, static_cast<std::uint64_t>(k)).first < 0.01;
    }
    state.counters["found"] = found;
    state.counters["false"] = falsePositives;
    state.counters["reliability"] = reliability;
  }
}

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
