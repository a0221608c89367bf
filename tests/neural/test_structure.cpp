// Building the network: layer sizes, the order of connections and of the
// random draws, AddConnection's limits, Randomize.

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "neural/NeuroNet.h"

namespace neural {
namespace {

using testing_support::BuildNet;
using testing_support::TInputValues;

// Capacities are 1 own record per input, 3 slots per hidden neuron (one per input) and 2 slots for
// the output (one per hidden). That gives 3x1 + 2x3 + 1x2 = 11 records.
TEST(NeuroNetStructure, ThreeInputsTwoHiddenOneOutputHaveElevenRecords) {
  TNetSettings settings;
  const TNeuroNet net = BuildNet(settings, 3, 2);
  ASSERT_EQ(net.LayerCount(), 3);
  const int sizes[] = {3, 2, 1}, capacities[] = {1, 3, 2}, connections[] = {3, 6, 2};
  for (int layer = 1; layer <= 3; ++layer) {
    SCOPED_TRACE(layer);
    EXPECT_EQ(net.LayerSize(layer), sizes[layer - 1]);
    EXPECT_EQ(net.LayerCapacity(layer), capacities[layer - 1]);
    EXPECT_EQ(net.LayerConnections(layer), connections[layer - 1]);
  }
  // A layer past the last reads as empty rather than failing.
  EXPECT_EQ(net.LayerConnections(4), 0);
  EXPECT_EQ(net.LayerSize(4), 0);
}

// The weights are drawn in the order inputs' own records, input-to-hidden
// (input by input), hidden-to-output; hidden neuron j's slot i comes from
// input i; input records are never active.
TEST(NeuroNetStructure, ConnectionsAndWeightsFollowTheBuildOrder) {
  TNetSettings settings;
  const int n = 3, h = 2;
  // twin replays the same seed. Build weights are (u - 0.5) x 0.8, so they lie in [-0.4, 0.4).
  const TNeuroNet net = BuildNet(settings, n, h, 99);
  common::TRandom twin(99);
  const auto next = [&] { return (twin.Uniform() - 0.5) * 0.8; };

  for (int i = 1; i <= n; ++i) {
    const TConnection own = net.GetConnection(1, i, 1);
    EXPECT_EQ(own, (TConnection{next(), 0, 0, 0, 0})) << "input " << i;
  }
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= h; ++j) {
      const TConnection c = net.GetConnection(2, j, i);
      // Fields after Weight and Change are the active flag, the source layer and the source
      // neuron.
      EXPECT_EQ(c, (TConnection{next(), 0, 1, 1, static_cast<std::uint16_t>(i)}))
          << "input " << i << " to hidden " << j;
    }
  }
  for (int i = 1; i <= h; ++i) {
    EXPECT_EQ(net.GetConnection(3, 1, i),
              (TConnection{next(), 0, 1, 2, static_cast<std::uint16_t>(i)}));
  }
  // Reading past a neuron's capacity gives a default record.
  EXPECT_EQ(net.GetConnection(2, 1, 4), TConnection{}) << "no slot beyond the capacity";
}

TEST(NeuroNetStructure, BuildWeightsStayInTheirRange) {
  TNetSettings settings;
  // 1200 draws must stay in [-0.4, 0.4) and reach past +-0.35. This shows the build scale 0.8, not
  // Randomize's 0.2.
  const TNeuroNet net = BuildNet(settings, 40, 30, 5);
  double lo = 1, hi = -1;
  for (int j = 1; j <= 30; ++j) {
    for (int s = 1; s <= 40; ++s) {
      const double w = net.GetConnection(2, j, s).Weight;
      lo = std::min(lo, w);
      hi = std::max(hi, w);
    }
  }
  EXPECT_GE(lo, -0.4);
  EXPECT_LT(hi, 0.4);
  EXPECT_LT(lo, -0.35);
  EXPECT_GT(hi, 0.35);
}

TEST(NeuroNetStructure, AddConnectionRefusesFullNeuronsAndSkippedLayers) {
  TNetSettings settings;
  TNeuroNet net(3, nullptr, settings);
  const int sizes[] = {2, 2, 1}, capacities[] = {1, 1, 2};
  // Each hidden neuron has room for one record and the output for two.
  ASSERT_TRUE(net.BuildLayers(sizes, capacities).Ok());

  // Given from the higher layer, the pair is turned round.
  EXPECT_TRUE(net.AddConnection(2, 1, 1, 2, 0.5));
  EXPECT_EQ(net.GetConnection(2, 1, 1), (TConnection{0.5, 0, 1, 1, 2}));

  // A full neuron keeps its record; it is not overwritten.
  EXPECT_FALSE(net.AddConnection(1, 1, 2, 1, 0.7)) << "hidden neuron 1 is full";
  EXPECT_EQ(net.ConnectionCount(2, 1), 1);
  EXPECT_EQ(net.GetConnection(2, 1, 1).Weight, 0.5);

  EXPECT_FALSE(net.AddConnection(1, 1, 3, 1, 0.1)) << "skips the hidden layer";
  EXPECT_FALSE(net.AddConnection(2, 1, 2, 2, 0.1)) << "within one layer";
  EXPECT_FALSE(net.AddConnection(2, 3, 3, 1, 0.1)) << "no hidden neuron 3";
  EXPECT_FALSE(net.AddConnection(0, 1, 1, 1, 0.1));
  EXPECT_EQ(net.ConnectionCount(3, 1), 0);

  // An input neuron's own record: weight set, never active, count at most its capacity.
  net.AddConnection(1, 2, 1, 2, 0.25);
  net.AddConnection(1, 2, 1, 2, 0.75);
  EXPECT_EQ(net.ConnectionCount(1, 2), 1);
  EXPECT_EQ(net.GetConnection(1, 2, 1), (TConnection{0.75, 0, 0, 0, 0}));
}

TEST(NeuroNetStructure, BuildRefusesImpossibleSizesAndKeepsTheNetwork) {
  TNetSettings settings;
  TNeuroNet net = BuildNet(settings, 3, 2);
  common::TRandom random(1);

  // Without an input source, the number of inputs is unknown.
  EXPECT_EQ(net.BuildNetwork(2, 1, random).Code, TNetErrorCode::InvalidArgument)
      << "no input source";
  const TInputValues three({0, 0, 0});
  net.SetInput(&three);
  // Each refused size leaves the earlier network whole: 2 hidden neurons and 6 records.
  for (const auto& [hidden, outputs] : {std::pair{-1, 1}, {12001, 1}, {2, -1}, {2, 12001}}) {
    SCOPED_TRACE(testing::Message() << hidden << " hidden, " << outputs << " outputs");
    const TNetStatus st = net.BuildNetwork(hidden, outputs, random);
    EXPECT_EQ(st.Code, TNetErrorCode::InvalidArgument);
    EXPECT_FALSE(st.Message.empty());
    EXPECT_EQ(net.LayerSize(2), 2);
    EXPECT_EQ(net.LayerConnections(2), 6);
  }
  const int tooBig[] = {3, 12001, 1}, capacities[] = {1, 3, 2};
  EXPECT_EQ(net.BuildLayers(tooBig, capacities).Code, TNetErrorCode::InvalidArgument);
  EXPECT_EQ(net.LayerSize(2), 2);
}

TEST(NeuroNetStructure, AModelWithoutEventsGivesANetworkWithoutInputs) {
  TNetSettings settings;
  // Zero inputs still give 4 hidden neurons, each connected to the output.
  TNeuroNet net = BuildNet(settings, 0, 4);
  EXPECT_EQ(net.LayerSize(1), 0);
  EXPECT_EQ(net.LayerConnections(2), 0);
  EXPECT_EQ(net.LayerConnections(3), 4);
  double out[1];
  common::TRandom random(3);
  const TInputValues none({});
  // Compute returns 1 here, the size of the output layer.
  ASSERT_EQ(net.Compute(none, out, random), 1);
  // Hidden sums are 0, so every hidden output is 0.5.
  double expected = 0;
  for (int h = 1; h <= 4; ++h) expected += 0.5 * net.GetConnection(3, 1, h).Weight;
  // The linear output is 0.25 x sum + 0.5.
  EXPECT_DOUBLE_EQ(out[0], 0.25 * expected + 0.5);
}

TEST(NeuroNetStructure, RandomizeRedrawsUsedSlotsNeuronByNeuronAndClearsChanges) {
  TNetSettings settings;
  TNeuroNet net = BuildNet(settings, 2, 2);
  TConnection c = net.GetConnection(2, 1, 1);
  c.Change = 0.3;
  ASSERT_TRUE(net.SetConnection(2, 1, 1, c).Ok());

  common::TRandom random(11), twin(11);
  // Redraws visit layer, neuron and slot in order, input own records included, at scale 0.2. Every
  // Change is reset, including the 0.3 set above.
  net.Randomize(random);
  const auto next = [&] { return (twin.Uniform() - 0.5) * 0.2; };
  for (int layer = 1; layer <= 3; ++layer) {
    for (int j = 1; j <= net.LayerSize(layer); ++j) {
      for (int s = 1; s <= net.ConnectionCount(layer, j); ++s) {
        const TConnection got = net.GetConnection(layer, j, s);
        EXPECT_EQ(got.Weight, next()) << layer << "/" << j << "/" << s;
        EXPECT_EQ(got.Change, 0.0);
      }
    }
  }
  EXPECT_EQ(random.Next(), twin.Next()) << "one draw per used slot, no more";
}

TEST(NeuroNetStructure, ClearLayersEmptiesTheLayers) {
  TNetSettings settings;
  TNeuroNet net = BuildNet(settings, 3, 2);
  net.ClearLayers();
  for (int layer = 1; layer <= 3; ++layer) EXPECT_EQ(net.LayerSize(layer), 0);
  EXPECT_EQ(net.ConnectionCount(2, 1), 0);
  // The layer totals are read only after recounting.
  net.CountConnections();
  EXPECT_EQ(net.LayerConnections(2), 0);
}

TEST(NeuroNetStructure, IsLinearNetFollowsTheSharedSettings) {
  TNetSettings settings;
  const TNeuroNet net(3, nullptr, settings);
  EXPECT_FALSE(net.IsLinearNet()) << "default: sigmoid hidden, linear output";
  // ActivationKinds[0] is the hidden kind and [1] the output kind. Only both equal to 1 makes the
  // net linear; kind 2 does not count.
  settings.ActivationKinds[0] = 1;
  EXPECT_TRUE(net.IsLinearNet());
  settings.ActivationKinds[1] = 2;
  EXPECT_FALSE(net.IsLinearNet());
}

TEST(NeuroNetStructure, SetConnectionRefusesSourcesOutsideTheLayerBelow) {
  TNetSettings settings;
  TNeuroNet net = BuildNet(settings, 3, 2);
  EXPECT_FALSE(net.SetConnection(2, 1, 1, {0.1, 0, 1, 2, 1}).Ok()) << "from its own layer";
  EXPECT_FALSE(net.SetConnection(2, 1, 1, {0.1, 0, 1, 1, 4}).Ok()) << "no input 4";
  EXPECT_FALSE(net.SetConnection(2, 1, 4, {0.1, 0, 1, 1, 1}).Ok()) << "no slot 4";
  // The source is checked only for active records.
  EXPECT_TRUE(net.SetConnection(2, 1, 1, {0.1, 0, 0, 9, 9}).Ok()) << "inactive: not read";
}

}  // namespace
}  // namespace neural
