// The analysis pages on the demonstration network: "Analyze" of the 2500
// demonstration charts and "Calculate" of a week's curve of 1000 points,
// on one core and on all (the window and kestrova analyze use all).

#include <benchmark/benchmark.h>

#include <string>

#include "common/Strings.h"
#include "workflow/Study.h"

namespace {

std::string DataFile(const char* name) { return common::ProgramFolder() + name; }

// The demonstration study after a short learning run, as the window has it
// when its "Analyze" tab is used.
void Prepare(workflow::TStudy& s, int threads) {
  s.LoadChartFile(DataFile("earthqk.TSJ"));
  s.UpdateChartStatistics();
  s.FModel.LoadFromFile(DataFile("earthqk.HYP"));
  s.RebuildNetwork();
  s.CreateRandomizeGroups(7);
  s.FOptions.MaxSteps = 5000;
  s.FOptions.StopTestReliability = 80;
  s.LearnNeuroNet();
  s.FThreads = threads;
}

void BM_AnalyzeDemoCharts(benchmark::State& state) {
  workflow::TStudy s;
  Prepare(s, static_cast<int>(state.range(0)));
  s.LoadAnalysisCharts(DataFile("earthqk.TSJ"));
  for (auto _ : state) {
    if (!s.Analyze()) state.SkipWithError("no analysis");
    benchmark::DoNotOptimize(s.FAnalysisWeights.Values().data());
  }
  state.counters["charts"] = static_cast<double>(s.FAnalysisCharts.size());
}
BENCHMARK(BM_AnalyzeDemoCharts)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CalculateWeek1000Points(benchmark::State& state) {
  workflow::TStudy s;
  Prepare(s, static_cast<int>(state.range(0)));
  s.ResetSpan(2024, 1, 1, 0);
  s.FOptions.SpanPoints = 1000;
  for (auto _ : state) {
    if (!s.CalculateSpan()) state.SkipWithError("no curve");
    benchmark::DoNotOptimize(s.FSpanCurve.Values().data());
  }
  state.counters["points"] = static_cast<double>(s.FSpanCurve.Count());
}
BENCHMARK(BM_CalculateWeek1000Points)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
