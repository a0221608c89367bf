// One learning step (Compute with the input noise, then Learn) and one
// Compute of an N-24-1 network on 0/1 inputs, for the two shapes a study
// has (669 inputs: the default model; 264: the demonstration model),
// against:
//  - the same network on the per-connection loops (TNetKernel::Reference);
//  - FANN doing the same work: incremental training of an N-24-1 network,
//    sigmoid hidden layer, linear output, one example per fann_train call;
//  - the hardware bound: the step's multiply-adds (three per connection)
//    at the core's peak rate of separate multiplies and adds (the network
//    rounds each product and each sum, so fused multiply-adds are not an
//    option), measured with a loop that keeps everything in registers;
//  - the memory loop: three multiply-adds per connection over arrays laid
//    out as the network keeps its weights and changes, which shows what the
//    traffic between the caches costs.
// After the runs a table gives, per shape, the medians (or the single runs)
// of processor time: ours, FANN, the ratio, the bound and our distance to it.
//
//   bench_neural --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//
// Build in a Release folder: cmake -DCMAKE_BUILD_TYPE=Release -DKESTROVA_BENCH=ON.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "neural/NeuroNet.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KESTROVA_BENCH_X86 1
#endif

#ifdef KESTROVA_BENCH_FANN
#define KESTROVA_PEER_FANN 1
#include "Peers.h"
#endif

namespace {

constexpr int Hidden = 24;
constexpr int ExampleCount = 256;
constexpr int Shapes[] = {669, 264};

double Connections(int inputs) { return inputs * Hidden + Hidden; }
// A learning step: the forward pass, the hidden deltas' share and the two
// updates, about three multiply-adds per connection.
double MultiplyAddsPerStep(int inputs) { return 3 * Connections(inputs); }

// Factor vectors as a study has them: a few events present in each chart.
struct Examples {
  std::vector<std::vector<std::uint8_t>> factors;
  std::vector<double> targets;
  explicit Examples(int inputs) {
    common::TRandom random(2024);
    for (int e = 0; e < ExampleCount; ++e) {
      std::vector<std::uint8_t> f(static_cast<std::size_t>(inputs));
      for (auto& x : f) x = random.Uniform() < 0.15 ? 1 : 0;
      factors.push_back(std::move(f));
      targets.push_back(e % 2 ? 1.0 : 0.0);
    }
  }
};

const Examples& TheExamples(int inputs) {
  static std::map<int, Examples> examples;
  auto it = examples.find(inputs);
  if (it == examples.end()) it = examples.emplace(inputs, Examples(inputs)).first;
  return it->second;
}

// Time per connection beside time per step.
void SetCounters(benchmark::State& state, int inputs) {
  state.SetItemsProcessed(state.iterations());
  state.counters["per_connection"] =
      benchmark::Counter(Connections(inputs), benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

neural::TNeuroNet MakeNet(neural::TNetSettings& settings, int inputs, neural::TNetKernel kernel) {
  const neural::TInputBytes counter(TheExamples(inputs).factors[0]);
  neural::TNeuroNet net(3, &counter, settings);
  common::TRandom random(1);
  if (!net.BuildNetwork(Hidden, 1, random)) std::abort();
  net.SetInput(nullptr);
  net.SetKernel(kernel);
  return net;
}

void LearnStep(benchmark::State& state, neural::TNetKernel kernel) {
  const int inputs = static_cast<int>(state.range(0));
  neural::TNetSettings settings;
  neural::TNeuroNet net = MakeNet(settings, inputs, kernel);
  const Examples& ex = TheExamples(inputs);
  common::TRandom random(3);
  double outputs[neural::MaxNeurons];
  double targets[1];
  int e = 0;
  for (auto _ : state) {
    const neural::TInputBytes input(ex.factors[e]);
    net.Compute(input, outputs, random);
    targets[0] = ex.targets[e];
    const neural::TNetStatus st =
        net.Learn(outputs, targets, settings.LearningRate, settings.Momentum);
    benchmark::DoNotOptimize(st.Code);
    e = (e + 1) % ExampleCount;
  }
  benchmark::DoNotOptimize(outputs[0]);
  SetCounters(state, inputs);
}

void BM_LearnStep(benchmark::State& state) { LearnStep(state, neural::TNetKernel::Fast); }
void BM_LearnStepReference(benchmark::State& state) {
  LearnStep(state, neural::TNetKernel::Reference);
}

void BM_Compute(benchmark::State& state) {
  const int inputs = static_cast<int>(state.range(0));
  neural::TNetSettings settings;
  neural::TNeuroNet net = MakeNet(settings, inputs, neural::TNetKernel::Fast);
  const Examples& ex = TheExamples(inputs);
  common::TRandom random(3);
  double outputs[neural::MaxNeurons];
  int e = 0;
  for (auto _ : state) {
    const neural::TInputBytes input(ex.factors[e]);
    net.Compute(input, outputs, random);
    benchmark::DoNotOptimize(outputs[0]);
    e = (e + 1) % ExampleCount;
  }
  SetCounters(state, inputs);
}

// Three multiply-adds per connection over weights and changes laid out as
// the network keeps them (input-major, the hidden neurons side by side):
// sum += x w; change = (rate delta) x + momentum change; w += change. Built
// for the baseline instruction set and for AVX2.
#define MEMORY_LOOP_BODY                                                            \
  for (int i = 0; i <= inputs; ++i) {                                               \
    const double xi = i < inputs ? x[i] : 0.5; /* the last row: hidden to output */ \
    double* __restrict wi = w + static_cast<std::size_t>(i) * Hidden;               \
    double* __restrict ci = c + static_cast<std::size_t>(i) * Hidden;               \
    for (int h = 0; h < Hidden; ++h) {                                              \
      s[h] = s[h] + xi * wi[h];                                                     \
      ci[h] = rd[h] * xi + momentum * ci[h];                                        \
      wi[h] = wi[h] + ci[h];                                                        \
    }                                                                               \
  }

__attribute__((noinline)) void MemoryLoop(int inputs, const double* x, const double* rd,
                                          double momentum, double* w, double* c, double* s) {
  MEMORY_LOOP_BODY
}

#ifdef KESTROVA_BENCH_X86
__attribute__((noinline, target("avx2"))) void MemoryLoopAvx2(int inputs, const double* x,
                                                              const double* rd, double momentum,
                                                              double* w, double* c, double* s) {
  MEMORY_LOOP_BODY
}
#endif

template <void (*Loop)(int, const double*, const double*, double, double*, double*, double*)>
void BM_MemoryLoop(benchmark::State& state) {
  const int inputs = static_cast<int>(state.range(0));
  std::vector<double> w(static_cast<std::size_t>(Connections(inputs)), 0.01), c(w.size(), 0.0);
  std::vector<double> x(static_cast<std::size_t>(inputs)), sum(Hidden), rd(Hidden, 1e-4);
  const Examples& ex = TheExamples(inputs);
  int e = 0;
  for (auto _ : state) {
    for (int i = 0; i < inputs; ++i) x[i] = ex.factors[e][i];
    std::fill(sum.begin(), sum.end(), 0.0);
    Loop(inputs, x.data(), rd.data(), 0.9, w.data(), c.data(), sum.data());
    benchmark::DoNotOptimize(sum.data());
    benchmark::ClobberMemory();
    e = (e + 1) % ExampleCount;
  }
  SetCounters(state, inputs);
}

// The core's peak of separate multiplies and adds: 12 independent chains
// of acc = acc x a + b on full vectors, nothing but registers. One
// iteration is 12 x Lanes multiply-adds.
constexpr int PeakChains = 12;
constexpr int PeakIterations = 4096;

#ifdef KESTROVA_BENCH_X86
// The empty asm keeps the chains apart (no folding of the loop).
#define PEAK_LOOP(NAME, TARGET, BYTES, CONSTRAINT)                                \
  __attribute__((noinline, target(TARGET))) double NAME(double a, double b) {     \
    typedef double Vec __attribute__((vector_size(BYTES)));                       \
    constexpr int lanes = BYTES / 8;                                              \
    Vec acc[PeakChains];                                                          \
    for (int k = 0; k < PeakChains; ++k) acc[k] = Vec{} + k;                      \
    for (int i = 0; i < PeakIterations; ++i) {                                    \
      for (int k = 0; k < PeakChains; ++k) acc[k] = acc[k] * a + b;               \
      for (int k = 0; k < PeakChains; ++k) asm volatile("" : CONSTRAINT(acc[k])); \
    }                                                                             \
    double total = 0;                                                             \
    for (int k = 0; k < PeakChains; ++k)                                          \
      for (int l = 0; l < lanes; ++l) total += acc[k][l];                         \
    return total;                                                                 \
  }
PEAK_LOOP(PeakLoopAvx512, "avx512f", 64, "+v")
PEAK_LOOP(PeakLoopAvx2, "avx2", 32, "+x")

template <double (*Loop)(double, double), int Lanes>
void BM_RegisterPeak(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Loop(0.999, 1e-3));
  state.counters["multiply_adds_per_second"] =
      benchmark::Counter(static_cast<double>(PeakChains) * Lanes * PeakIterations,
                         benchmark::Counter::kIsIterationInvariantRate);
}
#endif

BENCHMARK(BM_LearnStep)->Arg(669)->Arg(264);
BENCHMARK(BM_LearnStepReference)->Arg(669);
BENCHMARK(BM_Compute)->Arg(669)->Arg(264);
BENCHMARK(BM_MemoryLoop<MemoryLoop>)->Name("BM_MemoryLoop")->Arg(669);
#ifdef KESTROVA_BENCH_X86
BENCHMARK(BM_MemoryLoop<MemoryLoopAvx2>)->Name("BM_MemoryLoopAvx2")->Arg(669);
BENCHMARK(BM_RegisterPeak<PeakLoopAvx512, 8>)->Name("BM_RegisterPeakAvx512");
BENCHMARK(BM_RegisterPeak<PeakLoopAvx2, 4>)->Name("BM_RegisterPeakAvx2");
#endif

#ifdef KESTROVA_BENCH_FANN
struct FannNet {
  fann* ann;
  std::vector<std::vector<fann_type>> inputs;
  explicit FannNet(int n) {
    ann = bench_peers::MakeFannNet(n, Hidden);
    for (const auto& f : TheExamples(n).factors) inputs.emplace_back(f.begin(), f.end());
  }
  ~FannNet() { fann_destroy(ann); }
};

void BM_FannTrain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  FannNet net(n);
  const Examples& ex = TheExamples(n);
  int e = 0;
  for (auto _ : state) {
    fann_type target = ex.targets[e];
    fann_train(net.ann, net.inputs[e].data(), &target);
    e = (e + 1) % ExampleCount;
  }
  SetCounters(state, n);
}

void BM_FannRun(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  FannNet net(n);
  int e = 0;
  for (auto _ : state) {
    fann_type* out = fann_run(net.ann, net.inputs[e].data());
    benchmark::DoNotOptimize(out[0]);
    e = (e + 1) % ExampleCount;
  }
  SetCounters(state, n);
}

BENCHMARK(BM_FannTrain)->Arg(669)->Arg(264);
BENCHMARK(BM_FannRun)->Arg(669)->Arg(264);
#endif

// Keeps every run's processor time per iteration (ns) and the peak rate,
// so that main can print medians and ratios.
class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::vector<double>> CpuNs, Medians;
  std::vector<double> PeakRates;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Single runs; or, when only aggregates are reported, their medians.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && (run.run_type != Run::RT_Iteration || run.iterations == 0)) continue;
      (median ? Medians : CpuNs)[run.run_name.str()].push_back(
          run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
          benchmark::GetTimeUnitMultiplier(run.time_unit));
      const auto peak = run.counters.find("multiply_adds_per_second");
      if (peak != run.counters.end()) PeakRates.push_back(peak->second.value);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Median(const std::string& name) const {
    if (const auto m = Medians.find(name); m != Medians.end() && !m->second.empty())
      return m->second.front();
    const auto it = CpuNs.find(name);
    if (it == CpuNs.end() || it->second.empty()) return 0;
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

  // The peak in multiply-adds per second: the best register-only loop.
  double peak = 0;
  for (double r : collector.PeakRates) peak = std::max(peak, r);
  std::printf("\nProcessor time per step, medians of the runs above\n");
  std::printf("%-10s %10s %10s %8s %10s %10s\n", "shape", "ours ns", "FANN ns", "ratio", "bound ns",
              "ours/bound");
  for (int inputs : Shapes) {
    const std::string arg = "/" + std::to_string(inputs);
    const double ours = collector.Median("BM_LearnStep" + arg);
    const double fann = collector.Median("BM_FannTrain" + arg);
    const double bound = peak > 0 ? MultiplyAddsPerStep(inputs) / peak * 1e9 : 0;
    if (ours <= 0) continue;
    const std::string shape = std::to_string(inputs) + "-24-1";
    std::printf("%-10s %10.0f %10.0f %8.2f %10.0f %10.2f\n", shape.c_str(), ours, fann,
                fann > 0 ? fann / ours : 0.0, bound, bound > 0 ? ours / bound : 0.0);
  }
  if (peak > 0)
    std::printf("bound: 3 multiply-adds per connection at %.2f G per second (register-only loop)\n",
                peak / 1e9);
  benchmark::Shutdown();
  return 0;
}
