// Where the time of a study on the demonstration goes: reading the charts,
// the factors of step 3 (on one core and on all), the learning run, the
// "I don't know" level and the testing figures (each on one core and on
// all) -- and the whole demonstration study beside its composite peer:
//  - BM_DemoStudy: `kestrova study --charts earthqk.TSJ --model earthqk.HYP
//    --seed 1`, the program beside this one, run as a child process;
//  - BM_CompositePeer: the Swiss Ephemeris computing the study's 5000
//    charts (the 2500 earthquakes and their 2500 controls; per chart
//    swe_julday, swe_calc_ut of the ten bodies, the mean node and the mean
//    apogee, and swe_houses_ex with 'T'), then FANN making the study's
//    50 000 learning steps on a 264-24-1 network.
//  - BM_DemoStudyInProcess: the study's stages in this process, alone and
//    with the referee's checks that the program adds.
// All are wall times (the study uses every core); after the runs the
// medians and their ratios to the peer, measured in the same run.
//
//   bench_workflow --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "astro/TimeScales.h"
#include "common/Sexagesimal.h"
#include "common/Strings.h"
#include "workflow/RefereeFigures.h"
#include "workflow/Study.h"

#ifdef KESTROVA_BENCH_FANN
#define KESTROVA_PEER_FANN 1
#endif
#define KESTROVA_PEER_SWISS 1
#include "Peers.h"

extern char** environ;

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
  s.FThreads = static_cast<int>(state.range(0));
  for (auto _ : state) s.ComputeDontKnowLevel();
}
BENCHMARK(BM_DontKnowLevel)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TestingFigures(benchmark::State& state) {
  workflow::TStudy s;
  Load(s);
  s.FThreads = static_cast<int>(state.range(0));
  s.CreateRandomizeGroups(7);
  for (auto _ : state) benchmark::DoNotOptimize(s.EvaluateTestingGroups(3, 10000));
}
BENCHMARK(BM_TestingFigures)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Processor time of this process (every thread) or of its waited-for
// children, in seconds.
double CpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// The demonstration study, as `scripts/run` runs it, in a child process.
void BM_DemoStudy(benchmark::State& state) {
  const std::string program = common::ProgramFolder() + "kestrova";
  const std::string charts = DataFile("earthqk.TSJ"), model = DataFile("earthqk.HYP");
  std::vector<std::string> args{program,   "study", "--charts", charts,
                                "--model", model,   "--seed",   "1"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  double cpu = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu0 = CpuSeconds(RUSAGE_CHILDREN);
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &quiet, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start kestrova");
      break;
    }
    int status = 0;
    waitpid(child, &status, 0);
    cpu += CpuSeconds(RUSAGE_CHILDREN) - cpu0;
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("kestrova study failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
  state.counters["cpu_ms"] =
      1e3 * cpu / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}
BENCHMARK(BM_DemoStudy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The same study in this process, stage by stage as `kestrova study` runs
// them, without (0) and with (1) the referee's checks that it adds (control
// check, bootstrap intervals, event importance).
void BM_DemoStudyInProcess(benchmark::State& state) {
  const bool checks = state.range(0) != 0;
  double cpu = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu0 = CpuSeconds(RUSAGE_SELF);
    workflow::TStudy s(1);
    Load(s);
    s.CreateRandomizeGroups(1);
    s.FOptions.MaxSteps = 50000;
    const workflow::TLearnResult learned = s.LearnNeuroNet();
    const workflow::TTestingEvaluation testing = s.EvaluateTestingGroups(2);
    s.ComputeDontKnowLevel();
    if (checks) benchmark::DoNotOptimize(workflow::StudyChecks(s, testing, 1));
    benchmark::DoNotOptimize(learned.Steps);
    cpu += CpuSeconds(RUSAGE_SELF) - cpu0;
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["cpu_ms"] =
      1e3 * cpu / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  state.SetLabel(checks ? "with the checks" : "study alone");
}
BENCHMARK(BM_DemoStudyInProcess)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

#ifdef KESTROVA_BENCH_FANN
// The persons of the demonstration's groups: their births for the Swiss
// Ephemeris, their factor vectors for FANN.
struct TPeerWork {
  struct TBirth {
    int year, month, day;
    double utHours, lat, lon;
  };
  std::vector<TBirth> births;
  std::vector<std::vector<fann_type>> inputs;
  std::vector<fann_type> targets;
};

const TPeerWork& PeerWork() {
  static const TPeerWork work = [] {
    TPeerWork w;
    workflow::TStudy s(1);
    Load(s);
    s.CreateRandomizeGroups(1);
    for (auto g : {workflow::TGroup::LearnYes, workflow::TGroup::TestYes, workflow::TGroup::LearnNo,
                   workflow::TGroup::TestNo}) {
      const bool yes = g == workflow::TGroup::LearnYes || g == workflow::TGroup::TestYes;
      for (const auto& p : s.Group(g)) {
        const common::TBirthData& b = p.Birth;
        w.births.push_back({b.Year, b.Month, b.Day,
                            common::SexToDec(b.Time) - common::SexToDec(b.Zone),
                            common::SexToDec(b.Latitude), common::SexToDec(b.Longitude)});
        w.inputs.emplace_back(p.Factors.begin(), p.Factors.end());
        w.targets.push_back(yes ? 1 : 0);
      }
    }
    return w;
  }();
  return work;
}

void BM_CompositePeer(benchmark::State& state) {
  const TPeerWork& w = PeerWork();
  const int inputs = static_cast<int>(w.inputs.front().size());
  swe_set_ephe_path(const_cast<char*>(KESTROVA_SWE_EPHE));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& b : w.births)
      bench_peers::SwissChart(b.year, b.month, b.day, b.utHours, b.lat, b.lon, SEFLG_SWIEPH);
    fann* ann = bench_peers::MakeFannNet(inputs, 24);
    common::TRandom pick(1);
    for (int step = 0; step < 50000; ++step) {
      const auto k = static_cast<std::size_t>(pick.Below(std::ssize(w.inputs)));
      fann_type target = w.targets[k];
      fann_train(ann, const_cast<fann_type*>(w.inputs[k].data()), &target);
    }
    fann_destroy(ann);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_CompositePeer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
#endif

// Keeps the wall times (and processor times, where counted) of the whole
// runs for the ratios.
class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::vector<double>> WallMs, CpuMs;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.error_occurred ||
          !(median || (run.run_type == Run::RT_Iteration && run.iterations > 0)))
        continue;
      const std::string name = run.run_name.str() + (median ? "/median" : "");
      WallMs[name].push_back(run.GetAdjustedRealTime() *
                             benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                             benchmark::GetTimeUnitMultiplier(run.time_unit));
      const auto cpu = run.counters.find("cpu_ms");
      CpuMs[name].push_back(cpu != run.counters.end()
                                ? cpu->second.value
                                : run.GetAdjustedCPUTime() *
                                      benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                                      benchmark::GetTimeUnitMultiplier(run.time_unit));
    }
    ConsoleReporter::ReportRuns(runs);
  }
  static double Median(const std::map<std::string, std::vector<double>>& m,
                       const std::string& name) {
    if (const auto it = m.find(name + "/median"); it != m.end()) return it->second.front();
    const auto it = m.find(name);
    if (it == m.end() || it->second.empty()) return 0;
    std::vector<double> v = it->second;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  const std::string peerName = "BM_CompositePeer/iterations:1/manual_time";
  const double peer = Collector::Median(collector.WallMs, peerName);
  const std::pair<const char*, const char*> runs[] = {
      {"kestrova study (the program)", "BM_DemoStudy/iterations:1/manual_time"},
      {"study alone, in process", "BM_DemoStudyInProcess/0/iterations:1/manual_time"},
      {"study with the checks", "BM_DemoStudyInProcess/1/iterations:1/manual_time"}};
  if (peer > 0)
    std::printf("\n%-30s %7.0f ms wall %7.0f ms cpu (medians)\n", "composite peer", peer,
                Collector::Median(collector.CpuMs, peerName));
  for (const auto& [label, name] : runs) {
    const double demo = Collector::Median(collector.WallMs, name);
    if (demo > 0 && peer > 0)
      std::printf("%-30s %7.0f ms wall %7.0f ms cpu; wall / peer's wall %.2f\n", label, demo,
                  Collector::Median(collector.CpuMs, name), demo / peer);
  }
  swe_close();
  benchmark::Shutdown();
  return 0;
}
