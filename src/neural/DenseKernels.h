#pragma once
// The loops over a fully connected layer, whose connections are kept slot by
// slot: slot s (from 0) of neuron j at s n + j, fed by neuron s of the layer
// below. They run several neurons side by side and, for each neuron, do the
// same operations in the same order as the per-connection loops of the
// network, so the results agree to the bit.

#include <cstdint>
#include <vector>

#include "common/Random.h"

namespace neural::kernels {

// Beyond it a result is an overflow (infinite); NaN fails both comparisons.
inline constexpr double kFiniteMax = 1.7976931348623157e308;

// sum[j] := 0 + x[0] w[j] + x[1] w[n + j] + ... over the m slots, in slot
// order, for the n neurons.
void DenseSums(const double* x, const double* w, int n, int m, double* sum);

// The weights into a layer (learning step 6) for inputs x and rd[j] = rate x
// delta of neuron j: change := rd[j] x[s] + momentum change; weight +=
// change. A change that overflows is not stored, nor is a weight that
// overflows (a finite change before it is).
void DenseUpdate(const double* x, const double* rd, double momentum, int n, int m, double* w,
                 double* ch);

// DenseUpdate with inputs xOld, then DenseSums of the updated weights with
// inputs xNew, in one pass over the weights: a learning step's last part
// and the next forward pass through the same layer.
void DenseUpdateSums(const double* xOld, const double* rd, double momentum, const double* xNew,
                     int n, int m, double* w, double* ch, double* sum);

// The input neurons' values of a forward pass over a byte source: input s
// is byte s plus one uniform draw times the amplitude for its kind,
// Amplitude[0] (Noise) for a 0 and Amplitude[1] (NoiseOnNonZero) for any
// other byte, drawn in input order.
struct TNoisyInputs {
  const std::uint8_t* Bytes;
  double Amplitude[2];
  common::TRandom* Random;
  double* Out;  // receives the m values
};

inline double NoisyInput(std::uint8_t b, const double amplitude[2], common::TRandom& random) {
  return static_cast<double>(b) + random.Uniform() * amplitude[b != 0];
}

// in.Out[s] := NoisyInput of byte s, for s < m.
void DrawInputs(TNoisyInputs& in, int m);

// DrawInputs(in, m), then DenseSums (or DenseUpdateSums) with in.Out as the
// new inputs; the drawing runs inside the pass over the weights, where it
// costs nearly nothing.
void DenseNoisySums(TNoisyInputs& in, const double* w, int n, int m, double* sum);
void DenseUpdateNoisySums(const double* xOld, const double* rd, double momentum, TNoisyInputs& in,
                          int n, int m, double* w, double* ch, double* sum);

// The forms of the loops this processor can run (the plain loops always, the
// AVX2 and AVX-512 loops where available); the calls above take the fastest.
// For the tests and the benchmark.
struct TDenseVariant {
  const char* Name;
  void (*Sums)(const double* x, const double* w, int n, int m, double* sum);
  void (*UpdateSums)(const double* xOld, const double* rd, double momentum, const double* xNew,
                     int n, int m, double* w, double* ch, double* sum);
  void (*NoisySums)(TNoisyInputs& in, const double* w, int n, int m, double* sum);
  void (*UpdateNoisySums)(const double* xOld, const double* rd, double momentum, TNoisyInputs& in,
                          int n, int m, double* w, double* ch, double* sum);
};
std::vector<TDenseVariant> DenseVariants();

// One connection of DenseUpdate.
inline void UpdateOne(double rd, double x, double momentum, double& w, double& ch) {
  const double change = rd * x + momentum * ch;
  if (!(change <= kFiniteMax && change >= -kFiniteMax)) return;
  ch = change;
  const double weight = w + change;
  if (weight <= kFiniteMax && weight >= -kFiniteMax) w = weight;
}

}  // namespace neural::kernels
