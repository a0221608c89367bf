#pragma once
// The settings shared by every network of a study: activation kinds, sigmoid
// steepness, input noise, learning rate and momentum. One object, owned by
// the study; each network holds a reference to it, the options dialog edits
// it, and reading a network file replaces its activation kinds.

#include <array>
#include <cstdint>
#include <string_view>

namespace neural {

enum class TActivationKind : std::uint8_t {
  Sigmoid = 0,        // 1 / (1 + exp(-c s))
  Linear = 1,         // 0.25 s + 0.5
  SigmoidLinear = 2,  // Linear for s >= 0, Sigmoid for s < 0
};

inline constexpr int ActivationKindCount = 3;

// The kind's name as the dialogs show it: "Sigmoid", "Linear",
// "Sigmoid-Linear"; "" for a byte that is no kind.
std::string_view ActivationKindName(std::uint8_t kind);

struct TNetSettings {
  // Kind of layer 2 ("Input-Hidden"), of layer 3 ("Hidden-Output"), of a
  // fourth layer, and a spare byte. Stored in the network file.
  std::array<std::uint8_t, 4> ActivationKinds{0, 1, 0, 0};
  double SigmoidCoefficient = 1.0;  // c of the sigmoid ("Sigmoid Coof.=")
  double Noise = 0.01;              // amplitude of the noise that replaces an input of 0
  double NoiseOnNonZero = 0.0;      // amplitude of the noise added to other inputs
  double LearningRate = 0.1;
  double Momentum = 0.9;

  friend bool operator==(const TNetSettings&, const TNetSettings&) = default;
};

// The output of a neuron of the given kind for the weighted sum s, with
// c = SigmoidCoefficient. A byte that is no kind leaves the sum as it is.
double Activate(std::uint8_t kind, double s, double c);

}  // namespace neural
