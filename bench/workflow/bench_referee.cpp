// The referee's checks on the demonstration (2500 earthquakes, 264 events),
// study defaults (50000 steps, stop at a testing reliability of 25 %): the
// control check, 100 retrained nulls, 20 placebo studies and 5 folds x 2
// repeats, on all cores. Wall time (UseRealTime) and the CPU time of the
// whole process (all threads): on a shared machine the wall time grows with
// the load, and the CPU time over the number of cores bounds it when idle.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/Strings.h"
#include "workflow/ControlCheck.h"
#include "workflow/Replicates.h"
#include "workflow/Study.h"

namespace {

std::string DataFile(const char* name) { return common::ProgramFolder() + name; }

// The demonstration with its groups made and its network trained once.
workflow::TStudy& Demo() {
  static std::unique_ptr<workflow::TStudy> s = [] {
    auto study = std::make_unique<workflow::TStudy>(1);
    study->LoadChartFile(DataFile("earthqk.TSJ"));
    study->UpdateChartStatistics();
    study->FModel.LoadFromFile(DataFile("earthqk.HYP"));
    study->RebuildNetwork();
    study->FOptions.MaxSteps = 50000;
    study->CreateRandomizeGroups(1);
    study->LearnNeuroNet();
    return study;
  }();
  return *s;
}

void BM_ControlCheck(benchmark::State& state) {
  const workflow::TStudy& s = Demo();
  for (auto _ : state) benchmark::DoNotOptimize(workflow::CheckStudyControls(s));
}
BENCHMARK(BM_ControlCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

void Replicates(benchmark::State& state, int nulls, int placebo, int folds, int repeats) {
  const workflow::TStudy& s = Demo();
  const workflow::TReplicator replicator(s, workflow::TrainPlanOfStudy(s));
  workflow::TReplicateRequest r;
  r.NullRuns = nulls;
  r.PlaceboRuns = placebo;
  r.Folds = folds;
  r.Repeats = repeats;
  r.Seed = 1;
  r.Threads = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(replicator.Run(r));
}

void BM_NullRuns100(benchmark::State& state) { Replicates(state, 100, 0, 0, 1); }
BENCHMARK(BM_NullRuns100)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_Placebo20(benchmark::State& state) { Replicates(state, 0, 20, 0, 1); }
BENCHMARK(BM_Placebo20)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_Folds5x2(benchmark::State& state) { Replicates(state, 0, 0, 5, 2); }
BENCHMARK(BM_Folds5x2)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
