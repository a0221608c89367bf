// Where the time of a study on the demonstration goes: reading the charts,
// the factors of step 3 (on one core and on all), the learning run, the
// "I don't know" level and the testing figures.

#include <benchmark/benchmark.h>

#include <string>

#include "common/Strings.h"
#include "workflow/Study.h"

namespace {

std::string DataFile(const char* name) { return common::ProgramFolder() + name; }

void Load(workflow::TStudy& s) {
  s.LoadChartFile(DataFile("earthqk.TSJ"));
  s.UpdateChartStatistics();
  s.FModel.LoadFromFile(DataFile("earthqk.HYP"));
  s.RebuildNetwork();
}

void BM_ReadDemoCharts(benchmark::State& state) {
  for (auto _ : state) {
    workflow::TStudy s;
    s.LoadChartFile(DataFile("earthqk.TSJ"));
    benchmark::DoNotOptimize(s.FCharts.data());
  }
}
BENCHMARK(BM_ReadDemoCharts)->Unit(benchmark::kMillisecond);

void BM_CreateGroups(benchmark::State& state) {
  workflow::TStudy s;
  Load(s);
  s.FThreads = static_cast<int>(state.range(0));
  for (auto _ : state) s.CreateRandomizeGroups(7);
  state.counters["persons"] = static_cast<double>(2 * s.ChartCount());
}
BENCHMARK(BM_CreateGroups)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Learning50000Steps(benchmark::State& state) {
  workflow::TStudy s;
  Load(s);
  s.CreateRandomizeGroups(7);
  s.FOptions.MaxSteps = 50000;
  s.FOptions.StopTestReliability = 80;
  for (auto _ : state) {
    state.PauseTiming();
    s.RebuildNetwork();
    state.ResumeTiming();
    s.LearnNeuroNet();
  }
}
BENCHMARK(BM_Learning50000Steps)->Unit(benchmark::kMillisecond);

void BM_DontKnowLevel(benchmark::State& state) {
  workflow::TStudy s;
  Load(s);
  for (auto _ : state) s.ComputeDontKnowLevel();
}
BENCHMARK(BM_DontKnowLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TestingFigures(benchmark::State& state) {
  workflow::TStudy s;
  Load(s);
  s.CreateRandomizeGroups(7);
  for (auto _ : state) benchmark::DoNotOptimize(s.EvaluateTestingGroups(3, 10000));
}
BENCHMARK(BM_TestingFigures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
