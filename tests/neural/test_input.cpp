// Input sources as the network sees them.

#include <gtest/gtest.h>

#include <stdexcept>

#include "NetTestSupport.h"
#include "neural/Input.h"
#include "neural/NeuroNet.h"

namespace neural {
namespace {

using testing_support::BuildNet;

TEST(InputSources, SingleInputIsOnlyTheChosenOne) {
  struct Row {
    int count, index;
    std::vector<double> values;
  };
  // Index 0 and index 5 lie outside 1..4, so every value is 0, and count 0 gives no values at all.
  const Row rows[] = {{4, 2, {0, 1, 0, 0}}, {4, 0, {0, 0, 0, 0}}, {4, 5, {0, 0, 0, 0}}, {0, 1, {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.count << "/" << row.index);
    const TInputSingleForFindWeight input(row.count, row.index);
    ASSERT_EQ(input.InputCount(), row.count);
    for (int i = 1; i <= row.count; ++i) EXPECT_EQ(input.InputValue(i), row.values[i - 1]);
  }
}

TEST(InputSources, ThroughTheNetworkZerosBecomeSmallNoiseAndTheOneStays) {
  TNetSettings settings;
  TNeuroNet net = BuildNet(settings, 4, 3);
  common::TRandom random(6);
  double out[1];
  net.Compute(TInputSingleForFindWeight(4, 2), out, random);
  EXPECT_EQ(net.Inputs(2), 1.0);
  for (const int i : {1, 3, 4}) {
    // Each zero becomes r x Noise with r in [0, 1), while the chosen input is not zero and stays
    // 1.
    EXPECT_GE(net.Inputs(i), 0.0);
    EXPECT_LT(net.Inputs(i), settings.Noise);
  }
  // Each input takes its own draw, so two noised inputs differ.
  EXPECT_NE(net.Inputs(1), net.Inputs(3));
}

TEST(InputSources, BytesAreTheValuesAndOnlyTheirCount) {
  const std::vector<std::uint8_t> factors = {0, 1, 1};
  const TInputBytes input(factors);
  EXPECT_EQ(input.InputCount(), 3);
  EXPECT_EQ(input.InputValue(2), 1.0);
  EXPECT_EQ(input.InputValue(1), 0.0);
  // Indexes run from 1, and any index outside 1..count reads as 0 instead of failing.
  EXPECT_EQ(input.InputValue(4), 0.0) << "outside the vector";
  EXPECT_EQ(input.InputValue(0), 0.0);
  // The source points at the caller's vector instead of copying it, so the vector must outlive the
  // source.
  EXPECT_EQ(input.InputBytes(), factors.data());
  EXPECT_EQ(TInputBytes({}).InputCount(), 0);
}

TEST(InputSources, SourcesWithoutValuesOrNamesSayItIsAProgrammingError) {
  const TInputSimple simple(7);
  EXPECT_EQ(simple.InputCount(), 7);
  // A TInputSimple carries only a count, and asking it for a value or a name throws.
  EXPECT_THROW(simple.InputValue(1), std::logic_error);
  EXPECT_THROW(simple.InputName(1), std::logic_error);
  EXPECT_THROW(TInputSingleForFindWeight(2, 1).InputName(1), std::logic_error);
  EXPECT_EQ(simple.InputBytes(), nullptr);
}

}  // namespace
}  // namespace neural
