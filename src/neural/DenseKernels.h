#pragma once
// The loops over a fully connected layer, whose connections are kept slot by
// slot: slot s (from 0) of neuron j at s n + j, fed by neuron s of the layer
// below. They run several neurons side by side and, for each neuron, do the
// same operations in the same order as the per-connection loops of the
// network, so the results agree to the bit.

#include <vector>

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

// The forms of DenseSums and DenseUpdateSums this processor can run (the
// plain loops always, the AVX2 loops where available); the calls above take
// the fastest. For the tests and the benchmark.
struct TDenseVariant {
  const char* Name;
  void (*Sums)(const double* x, const double* w, int n, int m, double* sum);
  void (*UpdateSums)(const double* xOld, const double* rd, double momentum, const double* xNew,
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
