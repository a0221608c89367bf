#pragma once
// The feed-forward network that judges a chart: one input per event of the
// model, one layer of hidden neurons, one output; its forward pass, its
// learning rule (one step of back-propagation with momentum per example)
// and its file.
//
// Layers, neurons and connection slots are counted from 1 in every call, as
// in the network file. Connections point backwards: a neuron holds the
// connections that feed it, each from a neuron of the layer directly below.
// Inside, each layer keeps its connections in arrays ordered slot by slot
// (all neurons' slot 1, then all neurons' slot 2, ...), so that the forward
// pass and the learning step walk contiguous memory and sum in slot order
// for several neurons at once.
//
// The settings (TNetSettings) are shared: the network holds a reference to
// the study's settings object, which must outlive it. Random numbers come
// from the generator passed to the calls that draw them.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/Random.h"
#include "neural/Connection.h"
#include "neural/DenseKernels.h"
#include "neural/Input.h"
#include "neural/Limits.h"
#include "neural/NetSettings.h"
#include "neural/NetStatus.h"
#include "neural/NetSummary.h"
#include "neural/Neuro.h"

namespace neural {

// Which loops Compute and Learn run. Fast takes the dense loops wherever a
// layer is fully connected in order (every network BuildNetwork makes);
// Reference always runs the plain per-connection loops. Both give the same
// numbers to the bit; the choice exists for the tests and the benchmark.
enum class TNetKernel { Fast, Reference };

class TNeuroNet {
 public:
  // An empty network of `layerCount` layers (held to 1..5; the study uses
  // 3), reading from `input` (may be null) and shaped by `settings`.
  TNeuroNet(int layerCount, const TInputAbstract* input, TNetSettings& settings);
  TNeuroNet(TNeuroNet&&) noexcept;
  TNeuroNet& operator=(TNeuroNet&&) noexcept;
  TNeuroNet& operator=(const TNeuroNet&) = delete;
  ~TNeuroNet();

  // An independent copy: structure, weights, changes, a learning step not
  // yet applied, the neurons' last values; it reads the same settings and
  // has no input source. Copies let several threads answer with one
  // network, each on its own.
  TNeuroNet Copy() const;

  // The random numbers a Compute on `input` draws: one per input read.
  static int DrawsPerCompute(const TInputAbstract& input);

  // --- Structure -------------------------------------------------------

  // Makes layer i (1..LayerCount) hold sizes[i-1] empty neurons with room
  // for capacities[i-1] connections each. Sizes and capacities must lie in
  // 0..12000, with at least LayerCount entries; otherwise InvalidArgument
  // and nothing changes. Replaces whatever the layers held.
  TNetStatus BuildLayers(std::span<const int> sizes, std::span<const int> capacities);

  // Frees every neuron of the layers in use; their sizes become 0.
  void ClearLayers();

  // Adds a connection from neuron (layerA, indexA) to neuron (layerB,
  // indexB); the pair is ordered so that it feeds the higher layer. True
  // when a slot was filled (Active 1, Change 0). False, with nothing
  // changed, when the receiving neuron is full, when a neuron does not
  // exist, or when the layers are not adjacent (the learning rule works on
  // adjacent layers only). Both layers 1 is an input neuron's own record:
  // its first slot takes the weight, inactive; the result is false.
  bool AddConnection(int layerA, int indexA, int layerB, int indexB, double weight);

  // LayerConnections(i) := the used slots of layer i, for the layers in use.
  void CountConnections();

  // Three layers: Input()->InputCount() inputs, `hiddenCount` hidden
  // neurons, `outputCount` outputs, fully connected from each layer to the
  // next, weights uniform in [-0.4, 0.4) drawn in the order: inputs' own
  // records, input-to-hidden (input by input, hidden inside), hidden-to-
  // output. InvalidArgument without an input source or with a count outside
  // 0..12000 (the network is then left as it was).
  TNetStatus BuildNetwork(int hiddenCount, int outputCount, common::TRandom& random);

  // New weights, uniform in [-0.1, 0.1), and Change 0 for every used slot of
  // every neuron (layer by layer, neuron by neuron, slot by slot).
  void Randomize(common::TRandom& random);

  // --- Forward pass and learning ------------------------------------------

  // The forward pass over Input(): reads InputCount() values (at most
  // 12000) in order, feeds 1e10 as 0.5, replaces an input of 0 by
  // uniform x Noise and adds uniform x NoiseOnNonZero to the others (one
  // draw per input), then computes layer after layer. Writes output k to
  // outputs[k-1] for as many outputs as there are and as fit; an output
  // beyond +-100, or not a number, becomes 1e10 (missing). Returns the
  // number written. Without an input source no input is read (the input
  // neurons keep the values of the last pass). Allocates nothing.
  int Compute(std::span<double> outputs, common::TRandom& random);
  // The same on `input`, which is Input() for the call only.
  int Compute(const TInputAbstract& input, std::span<double> outputs, common::TRandom& random);

  // One learning step for the example of the Compute that has just run:
  // outputs are that pass's outputs (outputs[k-1] for output k), targets
  // the wanted values. Needs three layers and both spans at least as long as
  // the output layer (else InvalidArgument, nothing changed). A floating
  // point overflow in the output or hidden deltas or in the weights into the
  // output layer ends the step with Overflow (changes made before it stay);
  // one in a weight into the hidden layer leaves that weight and goes on.
  // Allocates nothing.
  TNetStatus Learn(std::span<const double> outputs, std::span<const double> targets, double rate,
                   double momentum);

  // True when the hidden and the output kinds of the settings are both Linear.
  bool IsLinearNet() const;

  // --- File (.NN1) ------------------------------------------------------------

  // Writes the summary, the activation kinds, 3, the input and hidden
  // counts and every neuron record, through a temporary file in the same
  // folder that replaces `fileName` only when complete.
  // `modelTag`, when given, is stored after the neuron records (16 bytes:
  // "NN2-FNV1" and the tag, little-endian) and ties the network to the model
  // it was trained on; files without it are read as before.
  TNetStatus SaveToFile(const std::string& fileName, const TNetSummary& summary,
                        std::optional<std::uint64_t> modelTag = std::nullopt) const;
  // The bytes SaveToFile writes; a failure when the network cannot be stored.
  TNetStatus EncodeFile(const std::string& fileName, const TNetSummary& summary,
                        std::optional<std::uint64_t> modelTag,
                        std::vector<std::uint8_t>& bytes) const;

  // Reads a network written by SaveToFile: builds it as BuildNetwork(H, 1)
  // would (drawing the same random numbers), then takes every neuron from the
  // file. On success the settings' activation kinds and `summary` are those
  // of the file and Input() is null. On failure (the message names the file
  // and what is wrong) the network, the settings and the summary are as
  // they were.
  // A weight that is not finite or whose magnitude exceeds MaxStoredWeight
  // makes the file damaged. `modelTag`, when given, receives the stored tag
  // (empty for a file without one).
  TNetStatus CreateFromFile(const std::string& fileName, TNetSummary& summary,
                            common::TRandom& random,
                            std::optional<std::uint64_t>* modelTag = nullptr);
  static constexpr double MaxStoredWeight = 1e9;

  // --- State --------------------------------------------------------------

  int LayerCount() const { return layerCount_; }
  int LayerSize(int layer) const;         // 0 outside 1..LayerCount
  int LayerCapacity(int layer) const;     // as given to BuildLayers
  int LayerConnections(int layer) const;  // from the last CountConnections
  int OutputCount() const { return LayerSize(layerCount_); }

  const TInputAbstract* Input() const { return input_; }
  void SetInput(const TInputAbstract* input) { input_ = input; }

  // The input value i (1..12000) of the last forward pass, after the
  // substitution of 1e10 and the noise; 0 outside.
  double Inputs(int i) const;
  // The learning rule's working values: table 1 the hidden deltas, table 2
  // the output deltas, indexed from 1; 0 outside.
  double Delta(int table, int index) const;

  double NeuronOutput(int layer, int index) const;  // 0 when no such neuron
  double NeuronSum(int layer, int index) const;
  int ConnectionCount(int layer, int index) const;
  int ConnectionCapacity(int layer, int index) const;
  // Slot 1..ConnectionCapacity of a neuron; an empty record when none.
  TConnection GetConnection(int layer, int index, int slot) const;
  // Replaces a slot. An active connection must come from an existing neuron
  // of the layer below; otherwise InvalidArgument and nothing changes.
  TNetStatus SetConnection(int layer, int index, int slot, const TConnection& connection);
  // A copy of the neuron in record form (empty when no such neuron).
  TNeuro GetNeuro(int layer, int index) const;

  TNetSettings& Settings() const { return *settings_; }
  void SetKernel(TNetKernel kernel) { kernel_ = kernel; }
  TNetKernel Kernel() const { return kernel_; }

 private:
  TNeuroNet(const TNeuroNet&) = default;

  struct TLayer {
    int size = 0;
    int capacity = 0;                 // LayerCapacity: slots per neuron in the arrays below
    int connections = 0;              // LayerConnections
    std::vector<std::int32_t> count;  // per neuron
    std::vector<std::int32_t> slots;  // per neuron: its own capacity (<= capacity)
    std::vector<double> output, sum;  // per neuron
    std::vector<std::array<std::uint8_t, 20>> reserved;
    // Per slot, slot-major: slot s (from 0) of neuron j at s * size + j.
    std::vector<double> weight, change;
    std::vector<std::uint8_t> active;
    std::vector<std::uint16_t> sourceLayer, sourceIndex;
    // When >= 0: every neuron has exactly this many used slots, all active,
    // slot s fed by neuron s of the layer below. Valid while !shapeDirty_.
    int denseCount = -1;
  };

  TLayer* Layer(int layer);
  const TLayer* Layer(int layer) const;
  bool ValidNeuron(int layer, int index) const;
  bool ValidSource(int layer, const TConnection& c) const;
  void UpdateShape();

  void ReadInputs(common::TRandom& random);
  bool DrawsInsideThePass() const;
  void ForwardLayer(int layer, kernels::TNoisyInputs* draw = nullptr);
  TNetStatus LearnOutputLayer(std::span<const double> outputs, std::span<const double> targets,
                              double rate, double momentum);
  void LearnHiddenLayer(double rate, double momentum);

  void Settle();
  bool HasPendingUpdate(int layer, int slot) const;

  TNetStatus LoadNeurons(TByteReader& in, const std::string& fileName);
  void PutNeuro(int layer, int index, const TNeuro& neuro);

  int layerCount_;
  const TInputAbstract* input_;
  TNetSettings* settings_;
  std::array<TLayer, MaxLayers> layers_;
  std::vector<double> inputs_;           // MaxNeurons entries
  std::vector<double> delta1_, delta2_;  // MaxNeurons entries each
  std::vector<double> rateDelta_;        // rate x delta per hidden neuron (learning step 6)
  // On a dense hidden layer, learning step 6 (the weights into the hidden
  // layer) waits for the next pass over that layer, the next Compute, and
  // shares it: one pass over the weights instead of two. Until then
  // GetConnection reports the weights as updated, and every other reader or
  // writer of the layer settles the update first, so nothing can tell.
  bool pending_ = false;
  double pendingMomentum_ = 0;
  std::vector<double> pendingInputs_;  // the input neurons' outputs of the step, MaxNeurons
  bool shapeDirty_ = true;
  TNetKernel kernel_ = TNetKernel::Fast;
};

}  // namespace neural
