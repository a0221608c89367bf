// A study at scale: 10 000, 50 000 and 100 000 charts with the 669-event
// default model. The charts are the 18 387 notable births of the standard
// database (data/Tyb_db.qnt) and, beyond them, charts made from them by the
// study's own year-month mixing (year, month, day, time, zone and place of
// six random births; a day beyond the month's end becomes its last day),
// written to a Quintara file that the study then reads like any other.
//
// Each size runs in a child process of its own, so that its peak memory
// (VmHWM of /proc/self/status) is its own. Stages, as a study runs them:
// reading the chart file, the groups with their factors (all cores), the
// learning run (a fixed number of steps, one core), the testing figures
// with the permutation p-value, and the "I don't know" level. Each stage
// gives wall time, processor time of all threads, and the peak memory
// reached by its end; per chart, so that growth beyond linear shows.
//
//   bench_scale [--sizes 10000,50000,100000] [--steps 50000] [--threads 0]
//               [--shuffles 10000]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chartdata/ChartFileLoader.h"
#include "chartdata/ChartFileWriter.h"
#include "chartdata/ChartRecord.h"
#include "common/Random.h"
#include "common/Strings.h"
#include "natal/Generator.h"
#include "natal/NatalPerson.h"
#include "workflow/Study.h"

namespace {

struct TOptions {
  std::vector<int> sizes{10000, 50000, 100000};
  std::int64_t steps = 50000;
  int threads = 0;
  int shuffles = 10000;
};

constexpr const char* StageNames[] = {"read charts", "groups and factors", "learning",
                                      "testing figures", "don't-know level"};
constexpr int StageCount = 5;

struct TStage {
  double wall = 0, cpu = 0;  // seconds
  long peakKb = 0;           // VmHWM at the end of the stage
};

long PeakKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

double ProcessCpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

int DaysInMonth(int year, int month) {
  static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[std::clamp(month, 1, 12) - 1];
}

// `count` charts: the real ones first, then mixtures of six random real ones.
std::vector<chartdata::TChartRecord> ScaleCharts(const std::vector<chartdata::TChartRecord>& real,
                                                 int count) {
  std::vector<chartdata::TChartRecord> charts(
      real.begin(), real.begin() + std::min<std::ptrdiff_t>(count, std::ssize(real)));
  common::TRandom random(20240601);
  const auto pick = [&]() -> const chartdata::TChartRecord& {
    return real[static_cast<std::size_t>(random.Below(std::ssize(real)))];
  };
  while (std::ssize(charts) < count) {
    const auto& a = pick();
    const auto& b = pick();
    const auto& c = pick();
    const auto& d = pick();
    const auto& e = pick();
    const auto& f = pick();
    const natal::TNatalPerson mixed =
        natal::TNatalPerson::CreateMixed(a, b, c, d, e, f, common::NotComputed, 0, 0);
    chartdata::TChartRecord r;
    chartdata::BirthDataToChartRecord(mixed.Birth, r);
    r.Day = static_cast<std::int16_t>(std::min<int>(r.Day, DaysInMonth(r.Year, r.Month)));
    r.Name.Assign("Mixed " + std::to_string(charts.size() + 1));
    charts.push_back(r);
  }
  return charts;
}

// One size, in the child: the stages one after the other.
std::vector<TStage> RunStudy(const std::string& chartFile, const TOptions& o) {
  std::vector<TStage> stages;
  auto wall0 = std::chrono::steady_clock::now();
  double cpu0 = ProcessCpu();
  const auto endStage = [&] {
    const auto wall1 = std::chrono::steady_clock::now();
    const double cpu1 = ProcessCpu();
    stages.push_back({std::chrono::duration<double>(wall1 - wall0).count(), cpu1 - cpu0, PeakKb()});
    wall0 = wall1;
    cpu0 = cpu1;
  };
  workflow::TStudy study(1);
  study.FThreads = o.threads;
  if (study.LoadChartFile(chartFile).Status != chartdata::ChartFileStatus::Ok) std::exit(3);
  study.UpdateChartStatistics();
  endStage();

  natal::GenerateModel(natal::TGeneratorOptions{}, natal::TGeneratorOrbs{}, natal::TGeneratorSets{},
                       study.FModel);
  study.RebuildNetwork();
  study.CreateRandomizeGroups(1);
  endStage();

  study.FOptions.MaxSteps = o.steps;
  study.FOptions.StopTestReliability = 80;
  study.LearnNeuroNet();
  endStage();

  const workflow::TTestingEvaluation e = study.EvaluateTestingGroups(2, o.shuffles);
  if (e.YesCount == 0) std::exit(4);
  endStage();

  study.ComputeDontKnowLevel();
  endStage();
  return stages;
}

bool ParseOptions(int argc, char** argv, TOptions& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--sizes") {
      o.sizes.clear();
      std::stringstream in(value);
      std::string item;
      while (std::getline(in, item, ',')) o.sizes.push_back(std::stoi(item));
    } else if (key == "--steps") {
      o.steps = std::stoll(value);
    } else if (key == "--threads") {
      o.threads = std::stoi(value);
    } else if (key == "--shuffles") {
      o.shuffles = std::stoi(value);
    } else {
      return false;
    }
  }
  return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: bench_scale [--sizes 10000,50000,100000] [--steps 50000] "
                 "[--threads 0] [--shuffles 10000]\n");
    return 2;
  }
  const chartdata::TChartFileContents db =
      chartdata::ReadChartFile(common::ProgramFolder() + "Tyb_db.qnt");
  std::vector<chartdata::TChartRecord> real;
  for (const auto& r : db.Records)
    if (r.Status != chartdata::DeletedStatus) real.push_back(r);
  if (real.empty()) {
    std::fprintf(stderr, "bench_scale: no charts in Tyb_db.qnt beside the program\n");
    return 2;
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kestrova-scale-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);

  std::printf(
      "%zu real charts (the standard database); 669-event default model; %lld steps; "
      "%d shuffles\n\n",
      real.size(), static_cast<long long>(o.steps), o.shuffles);
  std::printf("%8s  %-20s %9s %9s %12s %12s %10s\n", "charts", "stage", "wall s", "cpu s",
              "wall us/ch", "cpu us/ch", "VmHWM MB");
  int failures = 0;
  for (const int size : o.sizes) {
    const std::string file = (folder / ("charts-" + std::to_string(size) + ".qnt")).string();
    if (!chartdata::WriteChartFile(ScaleCharts(real, size), file).Ok()) {
      std::fprintf(stderr, "bench_scale: cannot write %s\n", file.c_str());
      return 2;
    }
    int fd[2];
    if (pipe(fd) != 0) return 2;
    const pid_t child = fork();
    if (child == 0) {
      close(fd[0]);
      const std::vector<TStage> stages = RunStudy(file, o);
      const auto bytes = static_cast<ssize_t>(stages.size() * sizeof(TStage));
      const bool ok = write(fd[1], stages.data(), static_cast<std::size_t>(bytes)) == bytes;
      _exit(ok ? 0 : 5);
    }
    close(fd[1]);
    std::vector<TStage> stages(StageCount);
    const auto want = static_cast<ssize_t>(stages.size() * sizeof(TStage));
    ssize_t got = 0;
    while (got < want) {
      const ssize_t n = read(fd[0], reinterpret_cast<char*>(stages.data()) + got,
                             static_cast<std::size_t>(want - got));
      if (n <= 0) break;
      got += n;
    }
    close(fd[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::filesystem::remove(file);
    if (got != want || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "bench_scale: the study of %d charts failed (status %d)\n", size,
                   status);
      ++failures;
      continue;
    }
    for (int k = 0; k < StageCount; ++k) {
      const TStage& s = stages[static_cast<std::size_t>(k)];
      std::printf("%8d  %-20s %9.3f %9.3f %12.2f %12.2f %10.1f\n", size, StageNames[k], s.wall,
                  s.cpu, 1e6 * s.wall / size, 1e6 * s.cpu / size, s.peakKb / 1024.0);
    }
    std::fflush(stdout);
  }
  std::filesystem::remove_all(folder);
  return failures == 0 ? 0 : 1;
}
