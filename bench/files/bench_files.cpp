// The limits a researcher can rely on, measured: a model of 40 000 events
// (the default generator model, 669 events, repeated), a network of 12 000
// inputs and 24 hidden neurons, and a Vellmar Windows chart file of
// 1 000 000 records, each written once to a temporary folder and then read
// as a study reads it. Peak memory is what /usr/bin/time -v reports for the
// whole program (see the README's limits); each benchmark also reports the
// process's peak resident memory so far (VmHWM), so a run filtered to one
// benchmark gives that load's peak. With KESTROVA_BENCH_KEEP_FILES set the
// files stay in the folder named on standard error, for timing the command
// line on them.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "chartdata/ChartFileLoader.h"
#include "chartdata/ChartFileWriter.h"
#include "common/Random.h"
#include "natal/EvList.h"
#include "natal/Generator.h"
#include "neural/Input.h"
#include "neural/NeuroNet.h"

namespace {

// The process's peak resident memory in MB (VmHWM of /proc/self/status).
double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kb = 0;
      status >> kb;
      return kb / 1024;
    }
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

std::string Folder() {
  static const std::string folder = [] {
    const auto path = std::filesystem::temp_directory_path() /
                      ("kestrova-bench-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return folder;
}

const std::string& ModelFile() {
  static const std::string file = [] {
    natal::TEvList generated;
    natal::GenerateModel({}, {}, {}, generated);
    natal::TEvList big;
    while (big.Count() < 40000)
      for (int i = 0; i < generated.Count() && big.Count() < 40000; ++i)
        big.Add(generated.Entry(i).Event, "", generated.Entry(i).Weight);
    const std::string path = Folder() + "/big.HYP";
    if (!big.SaveToFile(path)) std::abort();
    return path;
  }();
  return file;
}

void LoadModel40000(benchmark::State& state) {
  const std::string& file = ModelFile();
  for (auto _ : state) {
    natal::TEvList model;
    model.LoadFromFile(file);
    if (model.Count() != 40000) state.SkipWithError("the model did not load whole");
    benchmark::DoNotOptimize(model.Count());
  }
  state.counters["VmHWM_MB"] = PeakMegabytes();
}
BENCHMARK(LoadModel40000)->Unit(benchmark::kMillisecond)->Iterations(3);

const std::string& NetworkFile() {
  static const std::string file = [] {
    neural::TNetSettings settings;
    const neural::TInputSimple input(12000);
    neural::TNeuroNet net(3, &input, settings);
    common::TRandom random(1);
    const std::string path = Folder() + "/big.NN1";
    if (!net.BuildNetwork(24, 1, random).Ok() || !net.SaveToFile(path, neural::TNetSummary{}).Ok())
      std::abort();
    return path;
  }();
  return file;
}

void LoadNetwork12000(benchmark::State& state) {
  const std::string& file = NetworkFile();
  for (auto _ : state) {
    neural::TNetSettings settings;
    neural::TNeuroNet net(3, nullptr, settings);
    neural::TNetSummary summary;
    common::TRandom random(1);
    if (!net.CreateFromFile(file, summary, random).Ok()) state.SkipWithError("not read");
    benchmark::DoNotOptimize(net.LayerSize(1));
  }
  state.counters["VmHWM_MB"] = PeakMegabytes();
}
BENCHMARK(LoadNetwork12000)->Unit(benchmark::kMillisecond)->Iterations(3);

const std::string& ChartFile() {
  static const std::string file = [] {
    std::vector<chartdata::TChartRecord> records(1000000);
    common::TRandom random(2);
    for (auto& r : records) {
      r.Year = static_cast<std::int16_t>(1900 + random.Below(120));
      r.Month = static_cast<std::int16_t>(1 + random.Below(12));
      r.Day = static_cast<std::int16_t>(1 + random.Below(28));
      r.Time = 12.3045;
      r.Latitude = 55.45;
      r.Longitude = 37.37;
      r.Name.Assign("Chart");
    }
    const std::string path = Folder() + "/big.wdd";
    if (!chartdata::WriteChartFile(records, path).Ok()) std::abort();
    return path;
  }();
  return file;
}

void LoadChartFile1000000(benchmark::State& state) {
  const std::string& file = ChartFile();
  for (auto _ : state) {
    const chartdata::TChartFileContents c = chartdata::ReadChartFile(file);
    if (c.Records.size() != 1000000) state.SkipWithError("not read whole");
    benchmark::DoNotOptimize(c.Records.data());
  }
  state.counters["VmHWM_MB"] = PeakMegabytes();
}
BENCHMARK(LoadChartFile1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (std::getenv("KESTROVA_BENCH_KEEP_FILES")) {
    std::cerr << "bench_files: the files are kept in " << Folder() << "\n";
    return 0;
  }
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  return 0;
}
