// ComputeFactors for the default generator model (669 events; argument 0)
// and the demonstration's model (264 placements, data/earthqk.HYP; argument
// 1) over the charts of a real chart set: 2500 earthquakes of the USGS catalogue
// (reference/data/earthquakes.csv) and as many control charts shifted to
// random moments, i.e. the 5000 persons of a 2500-chart study without event
// moments. Reported per person on one thread, and for the whole study on
// every core.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "astro/TimeScales.h"
#include "chartdata/ChartRecord.h"
#include "common/Random.h"
#include "common/Sexagesimal.h"
#include "natal/Evaluation.h"
#include "natal/Generator.h"
#include "natal/NatalPerson.h"

namespace {

// One CSV line split at commas outside double quotes.
std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char ch : line) {
    if (ch == '"')
      quoted = !quoted;
    else if (ch == ',' && !quoted)
      fields.emplace_back();
    else
      fields.back() += ch;
  }
  return fields;
}

std::vector<chartdata::TChartRecord> EarthquakeCharts(std::size_t count) {
  std::vector<chartdata::TChartRecord> charts;
  std::ifstream in(KESTROVA_SOURCE_DIR "/reference/data/earthquakes.csv");
  std::string line;
  std::getline(in, line);  // header
  while (charts.size() < count && std::getline(in, line)) {
    const auto f = SplitCsv(line);
    if (f.size() < 6) continue;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (std::sscanf(f[0].c_str(), "%d-%d-%d", &y, &mo, &d) != 3) continue;
    if (std::sscanf(f[1].c_str(), "%d:%d:%d", &h, &mi, &s) != 3) continue;
    chartdata::TChartRecord r;
    r.Year = static_cast<std::int16_t>(y);
    r.Month = static_cast<std::int16_t>(mo);
    r.Day = static_cast<std::int16_t>(d);
    r.Time = common::MakeSex(h, mi, s);
    r.Zone = 0;
    r.Latitude = common::DecToSex(std::stod(f[2]));
    r.Longitude = common::DecToSex(std::stod(f[3]));
    r.Name.Assign(f[5]);
    charts.push_back(r);
  }
  return charts;
}

struct TStudy {
  natal::TEvList model;
  natal::TFactorPlan plan;
  std::vector<natal::TNatalPerson> persons;
};

TStudy MakeStudy(int model) {
  TStudy s;
  if (model == 1)
    s.model.LoadFromFile(KESTROVA_SOURCE_DIR "/data/earthqk.HYP");
  else
    natal::GenerateModel(natal::TGeneratorOptions{}, natal::TGeneratorOrbs{},
                         natal::TGeneratorSets{}, s.model);
  s.plan = natal::MakeFactorPlan(s.model);
  const auto charts = EarthquakeCharts(2500);
  common::TRandom random(7);
  const double from = astro::DateToChartTime(1900, 1, 1, 0);
  const double to = astro::DateToChartTime(2023, 1, 1, 0);
  for (const auto& c : charts) {
    s.persons.push_back(natal::TNatalPerson::CreateFromChart(c, common::NotComputed, 0, 0));
    s.persons.push_back(natal::TNatalPerson::CreateShifted(c, from + (to - from) * random.Uniform(),
                                                           common::NotComputed, 0, 0));
  }
  return s;
}

// model 0: the default generator model; 1: the demonstration's model.
const TStudy& Study(std::int64_t model) {
  static const TStudy studies[2] = {MakeStudy(0), MakeStudy(1)};
  return studies[model == 1 ? 1 : 0];
}

void BM_ComputeFactorsOnePerson(benchmark::State& state) {
  const TStudy& study = Study(state.range(0));
  std::vector<natal::TNatalPerson> persons = study.persons;
  std::size_t i = 0;
  for (auto _ : state) {
    persons[i].ComputeFactors(study.model, study.plan);
    benchmark::DoNotOptimize(persons[i].Factors.data());
    i = (i + 1) % persons.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeFactorsOnePerson)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The two parts of one person: the natal charts with the model's objects
// (the moment's and, when the model reads motion, a step later), and the
// evaluation of the model's events on them.
void BM_NatalChartsOnly(benchmark::State& state) {
  const TStudy& study = Study(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& p = study.persons[i];
    astro::TAstroChart chart;
    chart.Birth = p.Birth;
    astro::SelectObjects(chart, study.plan.NatalObjects.ToElementSet(), astro::ElementSet{});
    astro::ComputeChart(chart, astro::ModeFromBirth, common::NotComputed);
    astro::TAstroChart next = chart;
    if (study.plan.NatalMotion) {
      next.T += astro::OneDay / 96;
      astro::ComputeChart(next, astro::ModeFromTime, common::NotComputed);
    }
    benchmark::DoNotOptimize(next.Lon.data());
    i = (i + 1) % study.persons.size();
  }
}
BENCHMARK(BM_NatalChartsOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_EvaluateOnly(benchmark::State& state) {
  const TStudy& study = Study(state.range(0));
  const auto& p = study.persons[0];
  astro::TAstroChart chart;
  chart.Birth = p.Birth;
  astro::SelectObjects(chart, study.plan.NatalObjects.ToElementSet(), astro::ElementSet{});
  astro::ComputeChart(chart, astro::ModeFromBirth, common::NotComputed);
  astro::TAstroChart next = chart;
  next.T += astro::OneDay / 96;
  astro::ComputeChart(next, astro::ModeFromTime, common::NotComputed);
  natal::TTransitTables transit;
  transit.fill(natal::AbsentSample());
  auto ctx = std::make_unique<natal::TEvalContext>();
  std::vector<std::uint8_t> factors(static_cast<std::size_t>(study.model.Count()));
  for (auto _ : state) {
    // The context keeps the houses it found: build it anew, as for each person.
    natal::BuildContext(*ctx, chart, next, &transit, true, common::NotComputed, 1,
                        &natal::ProgramPhaseTable());
    natal::EvaluateFactors(study.model, *ctx, factors.data());
    benchmark::DoNotOptimize(factors.data());
  }
}
BENCHMARK(BM_EvaluateOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole study on every core: persons handed out in contiguous slices.
void BM_ComputeFactorsStudy(benchmark::State& state) {
  const TStudy& study = Study(state.range(0));
  std::vector<natal::TNatalPerson> persons = study.persons;
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  for (auto _ : state) {
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < threads; ++w) {
      workers.emplace_back([&, w] {
        for (std::size_t i = w; i < persons.size(); i += threads)
          persons[i].ComputeFactors(study.model, study.plan);
      });
    }
    for (auto& t : workers) t.join();
  }
  state.counters["persons"] = static_cast<double>(persons.size());
  state.counters["threads"] = threads;
}
BENCHMARK(BM_ComputeFactorsStudy)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
