#pragma once
// Helpers of the network tests: an input source over plain values, a
// scratch folder, and small networks with chosen weights.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "neural/NeuroNet.h"
#include "support/TempFolder.h"

namespace neural::testing_support {

class TInputValues final : public TInputAbstract {
 public:
  explicit TInputValues(std::vector<double> values) : values_(std::move(values)) {}
  std::int32_t InputCount() const override { return static_cast<std::int32_t>(values_.size()); }
  double InputValue(std::int32_t i) const override { return values_.at(i - 1); }
  std::string InputName(std::int32_t) const override { return "value"; }

 private:
  std::vector<double> values_;
};

using ::testing_support::TempFolder;

inline std::vector<std::uint8_t> ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A fully connected network of n inputs, h hidden neurons and one output,
// built the usual way (random weights from `seed`).
inline TNeuroNet BuildNet(TNetSettings& settings, int n, int h, std::uint64_t seed = 7) {
  const TInputValues counter(std::vector<double>(static_cast<std::size_t>(n), 0.0));
  TNeuroNet net(3, &counter, settings);
  common::TRandom random(seed);
  EXPECT_TRUE(net.BuildNetwork(h, 1, random).Ok());
  net.SetInput(nullptr);
  return net;
}

// Gives the used slots of a neuron the weights listed, in slot order.
inline void SetWeights(TNeuroNet& net, int layer, int index, const std::vector<double>& weights) {
  for (std::size_t s = 0; s < weights.size(); ++s) {
    TConnection c = net.GetConnection(layer, index, static_cast<int>(s) + 1);
    c.Weight = weights[s];
    ASSERT_TRUE(net.SetConnection(layer, index, static_cast<int>(s) + 1, c).Ok());
  }
}

inline void SetActive(TNeuroNet& net, int layer, int index, int slot, bool active) {
  TConnection c = net.GetConnection(layer, index, slot);
  c.Active = active ? 1 : 0;
  ASSERT_TRUE(net.SetConnection(layer, index, slot, c).Ok());
}

// Every neuron record of the three layers.
inline std::vector<TNeuro> AllNeurons(const TNeuroNet& net) {
  std::vector<TNeuro> all;
  for (int layer = 1; layer <= net.LayerCount(); ++layer) {
    for (int j = 1; j <= net.LayerSize(layer); ++j) all.push_back(net.GetNeuro(layer, j));
  }
  return all;
}

}  // namespace neural::testing_support
