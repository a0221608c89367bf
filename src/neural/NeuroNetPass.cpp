// The forward pass and the learning step.
//
// Both are written twice: per connection, following each slot's Active flag
// and source (the reference), and for a layer that is fully connected in
// order, as loops over the slot-major arrays that handle every neuron of the
// layer at once (the fast kernel). The fast loops perform, for each neuron,
// the same operations in the same order as the reference, so the two agree
// to the bit; the tests run both on the same networks.
//
// Rounding follows the written formulas: every partial sum is a double and
// products are evaluated left to right (rate x delta first, then times the
// input). The build uses no floating-point contraction.

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/BirthData.h"
#include "neural/DenseKernels.h"
#include "neural/NeuroNet.h"

namespace neural {

namespace {

// Written as a comparison so that the loops below stay vectorisable; false
// for infinities and NaN, which is how an overflow shows.
inline bool Finite(double v) { return std::fabs(v) <= std::numeric_limits<double>::max(); }

constexpr double OutputLimit = 100.0;  // larger answers come back as missing

// A term of the hidden delta of neuron h for output delta dk through weight w;
// false when the hidden kind adds nothing.
inline bool HiddenDeltaTerm(std::uint8_t kind, double oh, double dk, double w, double& term) {
  switch (static_cast<TActivationKind>(kind)) {
    case TActivationKind::Sigmoid:
      term = (1 - oh) * oh * dk * w;
      return true;
    case TActivationKind::Linear:
      term = 0.25 * dk * w;
      return true;
    case TActivationKind::SigmoidLinear:
      term = oh >= 0 ? 0.25 * dk * w : (1 - oh) * oh * dk * w;
      return true;
  }
  return false;
}

// The output delta for output o and target t; false when the output kind
// gives none.
inline bool OutputDelta(std::uint8_t kind, double c, double o, double t, double& delta) {
  switch (static_cast<TActivationKind>(kind)) {
    case TActivationKind::Sigmoid:
      delta = c * o * (1 - o) * (t - o);
      return true;
    case TActivationKind::Linear:
      delta = 0.25 * c * (t - o);
      return true;
    case TActivationKind::SigmoidLinear:
      delta = o >= 0 ? 0.25 * c * (t - o) : c * o * (1 - o) * (t - o);
      return true;
  }
  return false;
}

TNetStatus OverflowIn(const char* where) {
  return TNetStatus::Fail(
      TNetErrorCode::Overflow,
      std::string("Floating point overflow in the learning step (") + where + ")");
}

}  // namespace

void TNeuroNet::ReadInputs(common::TRandom& random) {
  if (!input_) return;
  const int n = DrawsPerCompute(*input_);
  const std::uint8_t* bytes = input_->InputBytes();
  const double noise = settings_->Noise;
  const double noiseOnNonZero = settings_->NoiseOnNonZero;
  double* in = inputs_.data();
  if (bytes) {
    // Bytes are never the missing mark; 0 + r x Noise is r x Noise.
    kernels::TNoisyInputs draw{bytes, {noise, noiseOnNonZero}, &random, in};
    kernels::DrawInputs(draw, n);
    return;
  }
  for (int i = 0; i < n; ++i) {
    double x = input_->InputValue(i + 1);
    if (x == common::NotComputed) x = 0.5;
    const double r = random.Uniform();
    in[i] = x != 0 ? x + r * noiseOnNonZero : r * noise;
  }
}

void TNeuroNet::ForwardLayer(int layer, kernels::TNoisyInputs* draw) {
  TLayer& l = layers_[layer - 1];
  const int n = l.size;
  double* sum = l.sum.data();
  const bool dense = kernel_ == TNetKernel::Fast && l.denseCount >= 0;
  const double* x = layers_[layer - 2].output.data();
  if (dense && pending_ && layer == 2) {
    if (draw) {
      kernels::DenseUpdateNoisySums(pendingInputs_.data(), rateDelta_.data(), pendingMomentum_,
                                    *draw, n, l.denseCount, l.weight.data(), l.change.data(), sum);
    } else {
      kernels::DenseUpdateSums(pendingInputs_.data(), rateDelta_.data(), pendingMomentum_, x, n,
                               l.denseCount, l.weight.data(), l.change.data(), sum);
    }
    pending_ = false;
  } else if (dense && draw) {
    kernels::DenseNoisySums(*draw, l.weight.data(), n, l.denseCount, sum);
  } else if (dense) {
    kernels::DenseSums(x, l.weight.data(), n, l.denseCount, sum);
  } else {
    for (int j = 0; j < n; ++j) {
      double acc = 0;
      for (int s = 0; s < l.count[j]; ++s) {
        const std::size_t idx = static_cast<std::size_t>(s) * n + j;
        if (l.active[idx] != 1) continue;
        acc = acc + layers_[l.sourceLayer[idx] - 1].output[l.sourceIndex[idx] - 1] * l.weight[idx];
      }
      sum[j] = acc;
    }
  }
  const std::uint8_t kind = settings_->ActivationKinds[layer - 2];
  const double c = settings_->SigmoidCoefficient;
  for (int j = 0; j < n; ++j) l.output[j] = Activate(kind, sum[j], c);
}

// A byte source read by a dense hidden layer whose slots take every input
// in order: the inputs are drawn inside the pass over its weights.
bool TNeuroNet::DrawsInsideThePass() const {
  if (kernel_ != TNetKernel::Fast || !input_ || !input_->InputBytes() || layerCount_ < 2)
    return false;
  const int n = layers_[0].size;
  return layers_[1].denseCount == n && input_->InputCount() == n;
}

int TNeuroNet::Compute(std::span<double> outputs, common::TRandom& random) {
  if (shapeDirty_) UpdateShape();
  if (kernel_ != TNetKernel::Fast) Settle();
  TLayer& first = layers_[0];
  int layer = 2;
  if (DrawsInsideThePass()) {
    kernels::TNoisyInputs draw{input_->InputBytes(),
                               {settings_->Noise, settings_->NoiseOnNonZero},
                               &random,
                               first.output.data()};
    ForwardLayer(2, &draw);
    std::copy(first.output.begin(), first.output.end(), inputs_.begin());
    ++layer;
  } else {
    ReadInputs(random);
    std::copy(inputs_.begin(), inputs_.begin() + first.size, first.output.begin());
  }
  for (; layer <= layerCount_; ++layer) ForwardLayer(layer);

  const TLayer& last = layers_[layerCount_ - 1];
  const int n = static_cast<int>(std::min<std::size_t>(last.size, outputs.size()));
  for (int k = 0; k < n; ++k) {
    const double o = last.output[k];
    outputs[k] = std::fabs(o) <= OutputLimit ? o : common::NotComputed;
  }
  return n;
}

int TNeuroNet::Compute(const TInputAbstract& input, std::span<double> outputs,
                       common::TRandom& random) {
  input_ = &input;
  const int n = Compute(outputs, random);
  input_ = nullptr;
  return n;
}

TNetStatus TNeuroNet::Learn(std::span<const double> outputs, std::span<const double> targets,
                            double rate, double momentum) {
  if (layerCount_ != 3) {
    return TNetStatus::Fail(
        TNetErrorCode::InvalidArgument,
        "learning needs a network of three layers, this one has " + std::to_string(layerCount_));
  }
  const std::size_t k = static_cast<std::size_t>(layers_[2].size);
  if (outputs.size() < k || targets.size() < k) {
    return TNetStatus::Fail(TNetErrorCode::InvalidArgument,
                            "learning needs " + std::to_string(k) + " outputs and targets");
  }
  if (shapeDirty_) UpdateShape();
  Settle();
  if (TNetStatus st = LearnOutputLayer(outputs, targets, rate, momentum); !st) return st;
  LearnHiddenLayer(rate, momentum);
  return TNetStatus::Success();
}

// Steps 1 to 5 of the rule: the deltas and the weights into the output
// layer. The output layer is small (one neuron fed by the hidden layer), so
// it has one loop for both kernels.
TNetStatus TNeuroNet::LearnOutputLayer(std::span<const double> outputs,
                                       std::span<const double> targets, double rate,
                                       double momentum) {
  const TLayer& hidden = layers_[1];
  TLayer& out = layers_[2];
  const int kOut = out.size;
  std::fill(delta1_.begin(), delta1_.begin() + hidden.size, 0.0);
  std::fill(delta2_.begin(), delta2_.begin() + kOut, 0.0);

  const std::uint8_t outputKind = settings_->ActivationKinds[1];
  const std::uint8_t hiddenKind = settings_->ActivationKinds[0];
  const double c = settings_->SigmoidCoefficient;
  for (int k = 0; k < kOut; ++k) {
    double d;
    if (!OutputDelta(outputKind, c, outputs[k], targets[k], d)) continue;
    if (!Finite(d)) return OverflowIn("output deltas");
    delta2_[k] = d;
  }

  // Visits the used active slots of the output layer in order: f(idx, h, dk).
  const auto forEachConnection = [&](auto&& f) -> bool {
    for (int k = 0; k < kOut; ++k) {
      for (int s = 0; s < out.count[k]; ++s) {
        const std::size_t idx = static_cast<std::size_t>(s) * kOut + k;
        if (out.active[idx] == 1 && !f(idx, out.sourceIndex[idx] - 1, delta2_[k])) return false;
      }
    }
    return true;
  };

  // Hidden deltas. The sigmoid coefficient does not enter them.
  if (!forEachConnection([&](std::size_t idx, int h, double dk) {
        double term;
        if (!HiddenDeltaTerm(hiddenKind, hidden.output[h], dk, out.weight[idx], term)) return true;
        const double d = delta1_[h] + term;
        if (!Finite(d)) return false;
        delta1_[h] = d;
        return true;
      })) {
    return OverflowIn("hidden deltas");
  }

  // Weights into the output layer. The first pass overwrites Change, so the
  // momentum term of the second multiplies this step's change: every weight
  // moves by (1 + momentum) x rate x dk x output of h.
  if (!forEachConnection([&](std::size_t idx, int h, double dk) {
        const double change = rate * dk * hidden.output[h];
        if (!Finite(change)) return false;
        out.change[idx] = change;
        return true;
      })) {
    return OverflowIn("weights into the output layer");
  }
  if (!forEachConnection([&](std::size_t idx, int h, double dk) {
        const double change = rate * dk * hidden.output[h] + momentum * out.change[idx];
        if (!Finite(change)) return false;
        out.change[idx] = change;
        const double weight = out.weight[idx] + change;
        if (!Finite(weight)) return false;
        out.weight[idx] = weight;
        return true;
      })) {
    return OverflowIn("weights into the output layer");
  }
  return TNetStatus::Success();
}

// Step 6: the weights into the hidden layer, with classic momentum. An
// overflow abandons one connection's update: a Change that overflows is not
// stored, nor is a Weight that overflows (a finite Change before it is).
// On a dense layer the update is left pending for the next Compute.
void TNeuroNet::LearnHiddenLayer(double rate, double momentum) {
  TLayer& hidden = layers_[1];
  const double* x = layers_[0].output.data();
  const int n = hidden.size;
  for (int h = 0; h < n; ++h) rateDelta_[h] = rate * delta1_[h];

  if (kernel_ == TNetKernel::Fast && hidden.denseCount >= 0) {
    std::copy(x, x + hidden.denseCount, pendingInputs_.begin());
    pendingMomentum_ = momentum;
    pending_ = true;
    return;
  }
  for (int h = 0; h < n; ++h) {
    for (int s = 0; s < hidden.count[h]; ++s) {
      const std::size_t idx = static_cast<std::size_t>(s) * n + h;
      if (hidden.active[idx] != 1) continue;
      kernels::UpdateOne(rateDelta_[h], x[hidden.sourceIndex[idx] - 1], momentum,
                         hidden.weight[idx], hidden.change[idx]);
    }
  }
}

}  // namespace neural
