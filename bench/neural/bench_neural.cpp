// One learning step (Compute, then Learn) and one Compute of a 669-24-1
// network on 0/1 inputs, against:
//  - the same network on the per-connection loops (TNetKernel::Reference);
//  - the arithmetic bound: a plain loop of three multiply-adds per
//    connection over arrays of the same size (a forward multiply-add, the
//    change, the weight update);
//  - FANN doing the same work: incremental training of a 669-24-1 network,
//    sigmoid hidden layer, linear output, one example per fann_train call.
//
// Build in a Release folder: cmake -DCMAKE_BUILD_TYPE=Release -DKESTROVA_BENCH=ON,
// then run bin/bench_neural.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "neural/NeuroNet.h"

#ifdef KESTROVA_BENCH_FANN
#include <doublefann.h>
#endif

namespace {

constexpr int Inputs = 669;
constexpr int Hidden = 24;
constexpr int ExampleCount = 256;
constexpr double Connections = Inputs * Hidden + Hidden;

// Factor vectors as a study has them: a few events present in each chart.
struct Examples {
  std::vector<std::vector<std::uint8_t>> factors;
  std::vector<double> targets;
  Examples() {
    common::TRandom random(2024);
    for (int e = 0; e < ExampleCount; ++e) {
      std::vector<std::uint8_t> f(Inputs);
      for (auto& x : f) x = random.Uniform() < 0.15 ? 1 : 0;
      factors.push_back(std::move(f));
      targets.push_back(e % 2 ? 1.0 : 0.0);
    }
  }
};

// Time per connection beside time per step.
void SetCounters(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations());
  state.counters["per_connection"] = benchmark::Counter(
      Connections, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const Examples& TheExamples() {
  static const Examples examples;
  return examples;
}

neural::TNeuroNet MakeNet(neural::TNetSettings& settings, neural::TNetKernel kernel) {
  const neural::TInputBytes counter(TheExamples().factors[0]);
  neural::TNeuroNet net(3, &counter, settings);
  common::TRandom random(1);
  if (!net.BuildNetwork(Hidden, 1, random)) std::abort();
  net.SetInput(nullptr);
  net.SetKernel(kernel);
  return net;
}

void LearnStep(benchmark::State& state, neural::TNetKernel kernel) {
  neural::TNetSettings settings;
  neural::TNeuroNet net = MakeNet(settings, kernel);
  const Examples& ex = TheExamples();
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
  SetCounters(state);
}

void BM_LearnStep(benchmark::State& state) { LearnStep(state, neural::TNetKernel::Fast); }
void BM_LearnStepReference(benchmark::State& state) {
  LearnStep(state, neural::TNetKernel::Reference);
}

void BM_Compute(benchmark::State& state) {
  neural::TNetSettings settings;
  neural::TNeuroNet net = MakeNet(settings, neural::TNetKernel::Fast);
  const Examples& ex = TheExamples();
  common::TRandom random(3);
  double outputs[neural::MaxNeurons];
  int e = 0;
  for (auto _ : state) {
    const neural::TInputBytes input(ex.factors[e]);
    net.Compute(input, outputs, random);
    benchmark::DoNotOptimize(outputs[0]);
    e = (e + 1) % ExampleCount;
  }
  SetCounters(state);
}

// Three multiply-adds per connection over weights and changes laid out as
// the network keeps them (input-major, the hidden neurons side by side):
// sum += x w; change = (rate delta) x + momentum change; w += change. Built
// once for the baseline instruction set and once for AVX2, the set the
// network's own loops use where the processor has it.
#define BOUND_LOOP_BODY                                                             \
  for (int i = 0; i <= Inputs; ++i) {                                               \
    const double xi = i < Inputs ? x[i] : 0.5; /* the last row: hidden to output */ \
    double* __restrict wi = w + static_cast<std::size_t>(i) * Hidden;               \
    double* __restrict ci = c + static_cast<std::size_t>(i) * Hidden;               \
    for (int h = 0; h < Hidden; ++h) {                                              \
      s[h] = s[h] + xi * wi[h];                                                     \
      ci[h] = rd[h] * xi + momentum * ci[h];                                        \
      wi[h] = wi[h] + ci[h];                                                        \
    }                                                                               \
  }

__attribute__((noinline)) void BoundLoop(const double* x, const double* rd, double momentum,
                                         double* w, double* c, double* s) {
  BOUND_LOOP_BODY
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((noinline, target("avx2"))) void BoundLoopAvx2(const double* x, const double* rd,
                                                             double momentum, double* w, double* c,
                                                             double* s) {
  BOUND_LOOP_BODY
}
#endif

template <void (*Loop)(const double*, const double*, double, double*, double*, double*)>
void BM_ArithmeticBound(benchmark::State& state) {
  std::vector<double> w(Inputs * Hidden + Hidden, 0.01), c(w.size(), 0.0);
  std::vector<double> x(Inputs), sum(Hidden), rd(Hidden, 1e-4);
  const Examples& ex = TheExamples();
  int e = 0;
  for (auto _ : state) {
    for (int i = 0; i < Inputs; ++i) x[i] = ex.factors[e][i];
    std::fill(sum.begin(), sum.end(), 0.0);
    Loop(x.data(), rd.data(), 0.9, w.data(), c.data(), sum.data());
    benchmark::DoNotOptimize(sum.data());
    benchmark::ClobberMemory();
    e = (e + 1) % ExampleCount;
  }
  SetCounters(state);
}

BENCHMARK(BM_LearnStep);
BENCHMARK(BM_LearnStepReference);
BENCHMARK(BM_Compute);
BENCHMARK(BM_ArithmeticBound<BoundLoop>)->Name("BM_ArithmeticBound");
#if defined(__x86_64__) && defined(__GNUC__)
BENCHMARK(BM_ArithmeticBound<BoundLoopAvx2>)->Name("BM_ArithmeticBoundAvx2");
#endif

#ifdef KESTROVA_BENCH_FANN
struct FannNet {
  fann* ann;
  std::vector<std::vector<fann_type>> inputs;
  FannNet() {
    ann = fann_create_standard(3, Inputs, Hidden, 1);
    fann_set_activation_function_hidden(ann, FANN_SIGMOID);
    fann_set_activation_function_output(ann, FANN_LINEAR);
    fann_set_training_algorithm(ann, FANN_TRAIN_INCREMENTAL);
    fann_set_learning_rate(ann, 0.1f);
    fann_set_learning_momentum(ann, 0.9f);
    fann_randomize_weights(ann, -0.4f, 0.4f);
    for (const auto& f : TheExamples().factors) inputs.emplace_back(f.begin(), f.end());
  }
  ~FannNet() { fann_destroy(ann); }
};

void BM_FannTrain(benchmark::State& state) {
  FannNet net;
  const Examples& ex = TheExamples();
  int e = 0;
  for (auto _ : state) {
    fann_type target = ex.targets[e];
    fann_train(net.ann, net.inputs[e].data(), &target);
    e = (e + 1) % ExampleCount;
  }
  SetCounters(state);
}

void BM_FannRun(benchmark::State& state) {
  FannNet net;
  int e = 0;
  for (auto _ : state) {
    fann_type* out = fann_run(net.ann, net.inputs[e].data());
    benchmark::DoNotOptimize(out[0]);
    e = (e + 1) % ExampleCount;
  }
  SetCounters(state);
}

BENCHMARK(BM_FannTrain);
BENCHMARK(BM_FannRun);
#endif

}  // namespace

BENCHMARK_MAIN();
