#pragma once
// The sizes a network can have.

#include <cstdint>

namespace neural {

inline constexpr int MaxLayers = 5;
// Neurons per layer; hence also the most inputs (events of a model), hidden
// neurons and outputs, and the most connections one neuron can hold.
inline constexpr int MaxNeurons = 12000;

}  // namespace neural
