// Construction, structure and inspection of the network.

#include "neural/NeuroNet.h"

#include <algorithm>

#include "neural/DenseKernels.h"

namespace neural {

// The layer count is clamped to 1..MaxLayers, so 0 gives one layer and 9 gives five. The input,
// delta, rate x delta and pending-input tables get MaxNeurons entries at once, which keeps Inputs
// and Delta in range for any index 1..MaxNeurons.
TNeuroNet::TNeuroNet(int layerCount, const TInputAbstract* input, TNetSettings& settings)
    : layerCount_(std::clamp(layerCount, 1, MaxLayers)),
      input_(input),
      settings_(&settings),
      inputs_(MaxNeurons, 0.0),
      delta1_(MaxNeurons, 0.0),
      delta2_(MaxNeurons, 0.0),
      rateDelta_(MaxNeurons, 0.0),
      pendingInputs_(MaxNeurons, 0.0) {}

TNeuroNet::TNeuroNet(TNeuroNet&&) noexcept = default;
TNeuroNet& TNeuroNet::operator=(TNeuroNet&&) noexcept = default;
TNeuroNet::~TNeuroNet() = default;

// The copy keeps every layer and table but drops the input source, so BuildNetwork on the copy
// returns InvalidArgument.
TNeuroNet TNeuroNet::Copy() const {
  TNeuroNet copy(*this);
  copy.input_ = nullptr;
  return copy;
}

// Clamps the source's count to 0..MaxNeurons: a count of 20000 gives 12000 and a negative count
// gives 0.
int TNeuroNet::DrawsPerCompute(const TInputAbstract& input) {
  return std::clamp<std::int32_t>(input.InputCount(), 0, MaxNeurons);
}

// Layers are numbered from 1. A number outside 1..layerCount_ gives null, which the accessors
// below turn into false, 0 or an empty result.
TNeuroNet::TLayer* TNeuroNet::Layer(int layer) {
  return layer >= 1 && layer <= layerCount_ ? &layers_[layer - 1] : nullptr;
}

const TNeuroNet::TLayer* TNeuroNet::Layer(int layer) const {
  return layer >= 1 && layer <= layerCount_ ? &layers_[layer - 1] : nullptr;
}

bool TNeuroNet::ValidNeuron(int layer, int index) const {
  const TLayer* l = Layer(layer);
  return l && index >= 1 && index <= l->size;
}

bool TNeuroNet::ValidSource(int layer, const TConnection& c) const {
  if (layer == 1) return true;  // an input neuron's own record is never read
  return c.SourceLayer == layer - 1 && ValidNeuron(layer - 1, c.SourceIndex);
}

// Every size and capacity is checked before any layer is replaced, so a failure leaves the network
// as it was. Span entries beyond layerCount_ are ignored.
TNetStatus TNeuroNet::BuildLayers(std::span<const int> sizes, std::span<const int> capacities) {
  if (sizes.size() < static_cast<std::size_t>(layerCount_) ||
      capacities.size() < static_cast<std::size_t>(layerCount_)) {
    return TNetStatus::Fail(TNetErrorCode::InvalidArgument,
                            "BuildLayers needs a size and a capacity for each of the " +
                                std::to_string(layerCount_) + " layers");
  }
  for (int i = 0; i < layerCount_; ++i) {
    if (sizes[i] < 0 || sizes[i] > MaxNeurons || capacities[i] < 0 || capacities[i] > MaxNeurons) {
      return TNetStatus::Fail(TNetErrorCode::InvalidArgument,
                              "layer " + std::to_string(i + 1) + ": size " +
                                  std::to_string(sizes[i]) + " and capacity " +
                                  std::to_string(capacities[i]) + " must lie in 0.." +
                                  std::to_string(MaxNeurons));
    }
  }
  for (int i = 0; i < layerCount_; ++i) {
    TLayer l;
    l.size = sizes[i];
    l.capacity = capacities[i];
    const auto n = static_cast<std::size_t>(l.size);
    // Connections are kept slot-major: slot s of neuron j sits at s*size + j. For 3 neurons of
    // capacity 2 that is 6 entries, and neuron 2 (j = 1) has its slot 2 (s = 1) at 1*3 + 1 = 4.
    const std::size_t slots = n * static_cast<std::size_t>(l.capacity);
    l.count.assign(n, 0);
    l.slots.assign(n, l.capacity);
    l.output.assign(n, 0.0);
    l.sum.assign(n, 0.0);
    l.reserved.assign(n, {});
    l.weight.assign(slots, 0.0);
    l.change.assign(slots, 0.0);
    l.active.assign(slots, 0);
    l.sourceLayer.assign(slots, 0);
    l.sourceIndex.assign(slots, 0);
    // The connection total is carried over from the old layer; only CountConnections recomputes
    // it.
    l.connections = layers_[i].connections;
    layers_[i] = std::move(l);
  }
  // A pending hidden-layer update is dropped without Settle, since the weights it was computed for
  // are gone. shapeDirty_ marks the dense shape as out of date.
  std::fill(delta1_.begin(), delta1_.end(), 0.0);
  std::fill(delta2_.begin(), delta2_.end(), 0.0);
  pending_ = false;
  shapeDirty_ = true;
  return TNetStatus::Success();
}

// Each used layer is emptied but keeps its capacity and connection total; a pending update is
// dropped, not applied.
void TNeuroNet::ClearLayers() {
  for (int i = 0; i < layerCount_; ++i) {
    TLayer empty;
    empty.capacity = layers_[i].capacity;
    empty.connections = layers_[i].connections;
    layers_[i] = std::move(empty);
  }
  pending_ = false;
  shapeDirty_ = true;
}

bool TNeuroNet::AddConnection(int layerA, int indexA, int layerB, int indexB, double weight) {
  // A pending update is applied first, to the weights it was computed for, before any slot
  // changes.
  Settle();
  if (layerA == 1 && layerB == 1) {
    // The input neuron's own record: never active, read only by the file
    // and by Randomize.
    if (!ValidNeuron(1, indexA)) return false;
    TLayer& l = layers_[0];
    const int j = indexA - 1;
    // Slot 1 of input neuron j is at index j. Its count rises to at most the slot count, and false
    // is returned because no link was made.
    if (l.slots[j] < 1) return false;
    if (l.count[j] < l.slots[j]) ++l.count[j];
    l.weight[j] = weight;  // slot 1 of neuron j
    return false;
  }
  // The ends may come in either order: (2, j, 1, i) is handled as (1, i, 2, j). Only neighbouring
  // layers connect, and the link goes into the higher one.
  if (layerA > layerB) {
    std::swap(layerA, layerB);
    std::swap(indexA, indexB);
  }
  if (layerB != layerA + 1 || !ValidNeuron(layerA, indexA) || !ValidNeuron(layerB, indexB)) {
    return false;
  }
  TLayer& l = layers_[layerB - 1];
  const int j = indexB - 1;
  // Slots fill in order. With count[j] = 2 in a layer of 5 neurons, the link goes into slot 3 at
  // index 2*5 + j; a full neuron returns false.
  if (l.count[j] >= l.slots[j]) return false;
  const std::size_t idx = static_cast<std::size_t>(l.count[j]) * l.size + j;
  l.weight[idx] = weight;
  l.active[idx] = 1;
  l.sourceLayer[idx] = static_cast<std::uint16_t>(layerA);
  l.sourceIndex[idx] = static_cast<std::uint16_t>(indexA);
  ++l.count[j];
  shapeDirty_ = true;
  return true;
}

// Zeroes every layer's total, used or not, then sums the per-neuron counts of the used layers.
// Layer 1's total includes the input neurons' own records.
void TNeuroNet::CountConnections() {
  for (TLayer& l : layers_) l.connections = 0;
  for (int i = 0; i < layerCount_; ++i) {
    TLayer& l = layers_[i];
    for (const std::int32_t c : l.count) l.connections += c;
  }
}

// Builds three layers, fully connected between neighbours. Weights are drawn for the input records
// first, then input by input, then hidden neuron by hidden neuron. For example, 2 inputs, 3 hidden
// neurons and 1 output take 2 + 6 + 3 = 11 draws.
TNetStatus TNeuroNet::BuildNetwork(int hiddenCount, int outputCount, common::TRandom& random) {
  if (!input_) {
    return TNetStatus::Fail(TNetErrorCode::InvalidArgument,
                            "BuildNetwork needs an input source to count the inputs");
  }
  const int n = input_->InputCount();
  const auto outside = [](int v) { return v < 0 || v > MaxNeurons; };
  if (outside(n) || outside(hiddenCount) || outside(outputCount)) {
    return TNetStatus::Fail(
        TNetErrorCode::InvalidArgument,
        "a network of " + std::to_string(n) + " inputs, " + std::to_string(hiddenCount) +
            " hidden neurons and " + std::to_string(outputCount) +
            " outputs cannot be built: each count must lie in 0.." + std::to_string(MaxNeurons));
  }
  // All three counts are checked before ClearLayers, so a rejected build leaves the old network
  // intact.
  ClearLayers();
  layerCount_ = 3;
  const int sizes[] = {n, hiddenCount, outputCount};
  const int capacities[] = {1, n, hiddenCount};
  if (TNetStatus st = BuildLayers(sizes, capacities); !st) return st;

  for (int i = 1; i <= n; ++i) {
    (void)AddConnection(1, i, 1, i, RandomWeight(random, BuildWeightRange));
  }
  // Input i is added to every hidden neuron in turn, so each hidden neuron's slot i comes from
  // input i. This is the layout UpdateShape treats as dense.
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= hiddenCount; ++j) {
      AddConnection(1, i, 2, j, RandomWeight(random, BuildWeightRange));
    }
  }
  for (int i = 1; i <= hiddenCount; ++i) {
    for (int j = 1; j <= outputCount; ++j) {
      AddConnection(2, i, 3, j, RandomWeight(random, BuildWeightRange));
    }
  }
  CountConnections();
  return TNetStatus::Success();
}

// Settling first makes a pending update land on the old weights instead of later on the new ones.
// Draws go neuron by neuron and slot by slot, input records included, not in storage order.
void TNeuroNet::Randomize(common::TRandom& random) {
  Settle();
  for (int i = 0; i < layerCount_; ++i) {
    TLayer& l = layers_[i];
    for (int j = 0; j < l.size; ++j) {
      for (int s = 0; s < l.count[j]; ++s) {
        const std::size_t idx = static_cast<std::size_t>(s) * l.size + j;
        l.weight[idx] = RandomWeight(random, RandomizeWeightRange);
        l.change[idx] = 0.0;
      }
    }
  }
}

// A layer above the inputs is dense when each neuron has the same count d and slot s of every
// neuron is active and fed by neuron s+1 below. denseCount is then d, otherwise -1, and always -1
// for layer 1. Counts 3, 3, 2 give -1, and a layer with no neurons gives 0.
void TNeuroNet::UpdateShape() {
  layers_[0].denseCount = -1;
  for (int layer = 2; layer <= layerCount_; ++layer) {
    TLayer& l = layers_[layer - 1];
    int dense = l.size > 0 ? l.count[0] : 0;
    for (int j = 0; j < l.size && dense >= 0; ++j) {
      if (l.count[j] != dense) dense = -1;
    }
    for (int s = 0; s < dense; ++s) {
      for (int j = 0; j < l.size; ++j) {
        const std::size_t idx = static_cast<std::size_t>(s) * l.size + j;
        if (l.active[idx] != 1 || l.sourceLayer[idx] != layer - 1 || l.sourceIndex[idx] != s + 1) {
          dense = -1;
          break;
        }
      }
    }
    l.denseCount = dense;
  }
  shapeDirty_ = false;
}

bool TNeuroNet::IsLinearNet() const {
  const auto linear = static_cast<std::uint8_t>(TActivationKind::Linear);
  return settings_->ActivationKinds[0] == linear && settings_->ActivationKinds[1] == linear;
}

int TNeuroNet::LayerSize(int layer) const {
  const TLayer* l = Layer(layer);
  return l ? l->size : 0;
}

int TNeuroNet::LayerCapacity(int layer) const {
  const TLayer* l = Layer(layer);
  return l ? l->capacity : 0;
}

// Unlike the other accessors, this accepts any layer up to MaxLayers and reads the stored total,
// which CountConnections zeroes for unused layers.
int TNeuroNet::LayerConnections(int layer) const {
  return layer >= 1 && layer <= MaxLayers ? layers_[layer - 1].connections : 0;
}

double TNeuroNet::Inputs(int i) const { return i >= 1 && i <= MaxNeurons ? inputs_[i - 1] : 0.0; }

double TNeuroNet::Delta(int table, int index) const {
  if (index < 1 || index > MaxNeurons) return 0.0;
  if (table == 1) return delta1_[index - 1];
  if (table == 2) return delta2_[index - 1];
  return 0.0;
}

double TNeuroNet::NeuronOutput(int layer, int index) const {
  return ValidNeuron(layer, index) ? layers_[layer - 1].output[index - 1] : 0.0;
}

double TNeuroNet::NeuronSum(int layer, int index) const {
  return ValidNeuron(layer, index) ? layers_[layer - 1].sum[index - 1] : 0.0;
}

int TNeuroNet::ConnectionCount(int layer, int index) const {
  return ValidNeuron(layer, index) ? layers_[layer - 1].count[index - 1] : 0;
}

int TNeuroNet::ConnectionCapacity(int layer, int index) const {
  return ValidNeuron(layer, index) ? layers_[layer - 1].slots[index - 1] : 0;
}

// The stored connection is returned with any pending update applied to the copy, so a caller sees
// the weights Settle would leave while the network stays unchanged.
TConnection TNeuroNet::GetConnection(int layer, int index, int slot) const {
  if (!ValidNeuron(layer, index)) return {};
  const TLayer& l = layers_[layer - 1];
  if (slot < 1 || slot > l.slots[index - 1]) return {};
  const std::size_t idx = static_cast<std::size_t>(slot - 1) * l.size + (index - 1);
  TConnection c{l.weight[idx], l.change[idx], l.active[idx], l.sourceLayer[idx],
                l.sourceIndex[idx]};
  if (HasPendingUpdate(layer, slot)) {
    kernels::UpdateOne(rateDelta_[index - 1], pendingInputs_[slot - 1], pendingMomentum_, c.Weight,
                       c.Change);
  }
  return c;
}

// The deferred update covers only layer 2's first denseCount slots: with denseCount = 4, slots
// 1..4 get it and slot 5 does not.
bool TNeuroNet::HasPendingUpdate(int layer, int slot) const {
  return pending_ && layer == 2 && slot <= layers_[1].denseCount;
}

// Applies the deferred update to the hidden layer's dense slots using the stored inputs, rate x
// delta and momentum, then clears the flag.
void TNeuroNet::Settle() {
  if (!pending_) return;
  TLayer& hidden = layers_[1];
  kernels::DenseUpdate(pendingInputs_.data(), rateDelta_.data(), pendingMomentum_, hidden.size,
                       hidden.denseCount, hidden.weight.data(), hidden.change.data());
  pending_ = false;
}

TNetStatus TNeuroNet::SetConnection(int layer, int index, int slot, const TConnection& c) {
  // Both checks come before Settle, so a rejected call changes nothing and leaves a pending update
  // pending.
  if (!ValidNeuron(layer, index) || slot < 1 || slot > layers_[layer - 1].slots[index - 1]) {
    return TNetStatus::Fail(TNetErrorCode::InvalidArgument,
                            "no slot " + std::to_string(slot) + " in neuron " +
                                std::to_string(index) + " of layer " + std::to_string(layer));
  }
  // Only an active connection needs a valid source; an inactive one is stored as given.
  if (c.Active == 1 && !ValidSource(layer, c)) {
    return TNetStatus::Fail(TNetErrorCode::InvalidArgument,
                            "an active connection into layer " + std::to_string(layer) +
                                " must come from a neuron of layer " + std::to_string(layer - 1));
  }
  Settle();
  TLayer& l = layers_[layer - 1];
  const std::size_t idx = static_cast<std::size_t>(slot - 1) * l.size + (index - 1);
  l.weight[idx] = c.Weight;
  l.change[idx] = c.Change;
  l.active[idx] = c.Active;
  l.sourceLayer[idx] = c.SourceLayer;
  l.sourceIndex[idx] = c.SourceIndex;
  shapeDirty_ = true;
  return TNetStatus::Success();
}

// Builds the record with the neuron's own slot count, reading each slot through GetConnection so a
// pending update shows.
TNeuro TNeuroNet::GetNeuro(int layer, int index) const {
  if (!ValidNeuron(layer, index)) return {};
  const TLayer& l = layers_[layer - 1];
  const int j = index - 1;
  TNeuro n(l.slots[j]);
  n.ConnectionCount = l.count[j];
  n.Output = l.output[j];
  n.Sum = l.sum[j];
  n.Reserved = l.reserved[j];
  for (int s = 0; s < l.slots[j]; ++s) n.Connections[s] = GetConnection(layer, index, s + 1);
  return n;
}

// Expects a valid layer and index. Slots past the record's capacity are written as default
// connections, and record slots beyond the layer capacity are not stored.
void TNeuroNet::PutNeuro(int layer, int index, const TNeuro& neuro) {
  TLayer& l = layers_[layer - 1];
  const int j = index - 1;
  l.count[j] = neuro.ConnectionCount;
  l.slots[j] = neuro.ConnectionCapacity;
  l.output[j] = neuro.Output;
  l.sum[j] = neuro.Sum;
  l.reserved[j] = neuro.Reserved;
  for (int s = 0; s < l.capacity; ++s) {
    const TConnection c = s < neuro.ConnectionCapacity ? neuro.Connections[s] : TConnection{};
    const std::size_t idx = static_cast<std::size_t>(s) * l.size + j;
    l.weight[idx] = c.Weight;
    l.change[idx] = c.Change;
    l.active[idx] = c.Active;
    l.sourceLayer[idx] = c.SourceLayer;
    l.sourceIndex[idx] = c.SourceIndex;
  }
  shapeDirty_ = true;
}

}  // namespace neural
