// Whole charts as a study needs them: Sun to Pluto, the nodes, the Black
// Moon and the twelve topocentric cusps, with and without daily motions.
// Beside them the Swiss Ephemeris (compressed files of swe-basic-data) does
// the same work per chart: swe_julday, swe_calc_ut for the ten bodies, the
// mean node and the mean apogee, and swe_houses_ex with 'T'; with motion the
// speed flag. Prints charts per second of both and the ratio.
//
//   bench_chart [--benchmark_filter=...]

#include <benchmark/benchmark.h>
#define KESTROVA_PEER_SWISS 1
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Peers.h"
#include "astro/AstroChart.h"
#include "astro/TimeScales.h"
#include "common/Random.h"
#include "common/Sexagesimal.h"

namespace {

constexpr int ChartCount = 1024;

struct Birth {
  astro::TAstroChart chart;  // birth data and selection, ready to compute
  int year, month, day;
  double utHours, lat, lon;  // for the library
};

// Births 1900-2049 (inside the built-in Pluto series), |latitude| < 60.
const std::vector<Birth>& Births() {
  static const std::vector<Birth> births = [] {
    common::TRandom rng(1234);
    astro::ElementSet natal;
    for (int k = astro::ObjSun; k <= astro::ObjPluto; ++k) natal.set(k);
    for (int k = astro::FirstCuspObject; k <= astro::LastCuspObject; ++k) natal.set(k);
    natal.set(astro::ObjNorthNode).set(astro::ObjSouthNode).set(astro::ObjBlackMoon);
    std::vector<Birth> v(ChartCount);
    for (Birth& b : v) {
      common::TBirthData& d = b.chart.Birth;
      d.Year = 1900 + static_cast<int>(rng.Below(150));
      d.Month = 1 + static_cast<int>(rng.Below(12));
      d.Day = 1 + static_cast<int>(rng.Below(28));
      const double hours = 24 * rng.Uniform();
      d.Time = common::DecToSex(hours);
      d.Zone = static_cast<double>(rng.Below(25)) - 12;
      b.lat = -60 + 120 * rng.Uniform();
      b.lon = -180 + 360 * rng.Uniform();
      d.Latitude = common::DecToSex(b.lat);
      d.Longitude = common::DecToSex(b.lon);
      astro::SelectObjects(b.chart, natal, {});
      b.year = d.Year;
      b.month = d.Month;
      b.day = d.Day;
      b.utHours = common::SexToDec(d.Time) - d.Zone;
    }
    return v;
  }();
  return births;
}

void OurChart(benchmark::State& state) {
  const bool motion = state.range(0) != 0;
  std::vector<Birth> births = Births();
  std::size_t i = 0;
  for (auto _ : state) {
    astro::TAstroChart& c = births[i].chart;
    astro::ComputeChartWithMotion(c, astro::ModeFromBirth, motion ? 1 : 0, astro::NotComputed);
    benchmark::DoNotOptimize(c.Lon.data());
    i = (i + 1) % births.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(motion ? "with motion" : "positions");
}

void SwissChart(benchmark::State& state) {
  const bool motion = state.range(0) != 0;
  const std::vector<Birth>& births = Births();
  swe_set_ephe_path(const_cast<char*>(KESTROVA_SWE_EPHE));
  const int flags = SEFLG_SWIEPH | (motion ? SEFLG_SPEED : 0);
  std::size_t i = 0;
  for (auto _ : state) {
    const Birth& b = births[i];
    bench_peers::SwissChart(b.year, b.month, b.day, b.utHours, b.lat, b.lon, flags);
    i = (i + 1) % births.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(motion ? "with motion" : "positions");
}

// For scale: the whole default set (35 objects, among them the prenatal
// lunation and the two eclipse points, which search over new moons).
void OurDefaultSet(benchmark::State& state) {
  std::vector<Birth> births = Births();
  for (Birth& b : births) astro::SelectObjects(b.chart, astro::DefaultObjectSet(), {});
  std::size_t i = 0;
  for (auto _ : state) {
    astro::TAstroChart& c = births[i].chart;
    astro::ComputeChart(c, astro::ModeFromBirth, astro::NotComputed);
    benchmark::DoNotOptimize(c.Lon.data());
    i = (i + 1) % births.size();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(OurChart)->Arg(0)->Arg(1);
BENCHMARK(SwissChart)->Arg(0)->Arg(1);
BENCHMARK(OurDefaultSet);

// Keeps the charts per second so that main can print the ratios.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ChartsPerSecond;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto it = run.counters.find("items_per_second");
      if (run.run_type == Run::RT_Iteration && it != run.counters.end())
        ChartsPerSecond[run.benchmark_name()] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Births();
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-12s %14s %14s %8s\n", "chart", "ours/s", "swiss/s", "ratio");
  for (const char* arg : {"0", "1"}) {
    const auto ours = reporter.ChartsPerSecond.find(std::string("OurChart/") + arg);
    const auto swiss = reporter.ChartsPerSecond.find(std::string("SwissChart/") + arg);
    if (ours == reporter.ChartsPerSecond.end() || swiss == reporter.ChartsPerSecond.end()) continue;
    std::printf("%-12s %14.0f %14.0f %8.2f\n", arg[0] == '0' ? "positions" : "with motion",
                ours->second, swiss->second, ours->second / swiss->second);
  }
  swe_close();
  benchmark::Shutdown();
  return 0;
}
