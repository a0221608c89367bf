// Sun, Moon and each planet per call, ours and swe_calc for the same bodies
// at the same moments (ephemeris time), and the ratio of the two.
//
//   bench_astro [--benchmark_filter=...]

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "astro/Planets.h"
#include "astro/TimeScales.h"

namespace {

constexpr int MomentCount = 4096;
constexpr const char* BodyNames[10] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                                       "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};

struct Moments {
  std::vector<double> T;               // Universal chart time
  std::vector<double> JdEt;            // the same moment as a Julian Day of ephemeris time
  std::vector<astro::TSunMemory> Sun;  // the Sun of each moment, for the planets
  Moments() {
    for (int i = 0; i < MomentCount; ++i) {
      // 1900-2050, a little more than a day apart, never the same time of day.
      const double t = 0.0 + 1.5 * (i + 0.37) / MomentCount;
      T.push_back(t);
      JdEt.push_back(astro::ToEphemerisTime(t) * 36525.0 + 2415020.0);
      Sun.push_back(astro::SunPosition(t).Memory);
    }
  }
};
const Moments& TheMoments() {
  static const Moments m;
  return m;
}

void Ours(benchmark::State& state) {
  const int body = static_cast<int>(state.range(0));
  const Moments& m = TheMoments();
  int i = 0;
  for (auto _ : state) {
    const double T = m.T[i];
    if (body == 0) {
      benchmark::DoNotOptimize(astro::SunPosition(T));
    } else if (body == 1) {
      benchmark::DoNotOptimize(astro::MoonPosition(T));
    } else {
      benchmark::DoNotOptimize(astro::PlanetPosition(body, T, m.Sun[i]));
    }
    i = (i + 1) % MomentCount;
  }
  state.SetLabel(BodyNames[body]);
}

void Swiss(benchmark::State& state) {
  const int body = static_cast<int>(state.range(0));  // SE_SUN 0 ... SE_PLUTO 9, same order
  const Moments& m = TheMoments();
  swe_set_ephe_path(KESTROVA_SWE_EPHE);
  double xx[6];
  char err[AS_MAXCH];
  int i = 0;
  for (auto _ : state) {
    const int flag = swe_calc(
        m.JdEt[i], body, SEFLG_SWIEPH | SEFLG_TRUEPOS | SEFLG_NOABERR | SEFLG_NOGDEFL, xx, err);
    benchmark::DoNotOptimize(flag);
    benchmark::DoNotOptimize(xx);
    i = (i + 1) % MomentCount;
  }
  state.SetLabel(BodyNames[body]);
}

void Derived(benchmark::State& state) {
  const Moments& m = TheMoments();
  int i = 0;
  for (auto _ : state) {
    const double T = m.T[i * 37 % MomentCount];
    if (state.range(0) == 0)
      benchmark::DoNotOptimize(astro::PrenatalLunation(T));
    else
      benchmark::DoNotOptimize(astro::EclipsePoints(T));
    i = (i + 1) % MomentCount;
  }
  state.SetLabel(state.range(0) == 0 ? "PrenatalLunation" : "EclipsePoints");
}

BENCHMARK(Ours)->DenseRange(0, 9);
BENCHMARK(Swiss)->DenseRange(0, 9);
BENCHMARK(Derived)->DenseRange(0, 1);

// Keeps the per-call times so that main can print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> Nanoseconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration)
        Nanoseconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TheMoments();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-8s %12s %12s %8s\n", "body", "ours ns", "swe_calc ns", "ratio");
  for (int body = 0; body < 10; ++body) {
    const auto ours = reporter.Nanoseconds.find("Ours/" + std::to_string(body));
    const auto swiss = reporter.Nanoseconds.find("Swiss/" + std::to_string(body));
    if (ours == reporter.Nanoseconds.end() || swiss == reporter.Nanoseconds.end()) continue;
    std::printf("%-8s %12.0f %12.0f %8.2f\n", BodyNames[body], ours->second, swiss->second,
                ours->second / swiss->second);
  }
  swe_close();
  benchmark::Shutdown();
  return 0;
}
