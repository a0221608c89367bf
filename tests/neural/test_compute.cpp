// The forward pass: activation kinds, the input substitutions and noise,
// missing outputs, inactive connections.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NetTestSupport.h"
#include "common/BirthData.h"
#include "neural/NeuroNet.h"

namespace neural {
namespace {

using testing_support::BuildNet;
using testing_support::SetActive;
using testing_support::SetWeights;
using testing_support::TInputValues;

// With every weight 0 each hidden sum is 0, so the sigmoid gives 1 / (1 + e^0) = 0.5, and the
// output sum 0.5 x 0 + 0.5 x 0 = 0 goes through the linear 0.25 s + 0.5 to give 0.5 as well.
TEST(NeuroNetCompute, AllZeroWeightsAnswerOneHalf) {
  TNetSettings settings;  // hidden Sigmoid, output Linear
  TNeuroNet net = BuildNet(settings, 3, 2);
  for (int j = 1; j <= 2; ++j) SetWeights(net, 2, j, {0, 0, 0});
  SetWeights(net, 3, 1, {0, 0});
  const TInputValues input({1, 0, 1});
  double out[12000];
  common::TRandom random(1);
  // Compute returns the number of outputs it wrote, which is the network's one output although the
  // buffer could hold 12000.
  ASSERT_EQ(net.Compute(input, out, random), 1);
  EXPECT_EQ(net.NeuronOutput(2, 1), 0.5);
  EXPECT_EQ(net.NeuronOutput(2, 2), 0.5);
  EXPECT_EQ(out[0], 0.5);
}

// One input of value 1 feeding one hidden neuron through weight s: the hidden
// sum is s. Values from the activation formulas with c = 2 where it applies.
TEST(NeuroNetCompute, ActivationKindsOfTheHiddenLayer) {
  struct Row {
    std::uint8_t kind;
    double c, s, expected;
  };
  // In the last two rows, kind 1 at sum -3 gives 0.25 x -3 + 0.5 = -0.25, so the linear form is
  // not clipped to 0..1, and kind 0 at sum 0 gives 0.5 whatever c is.
  const Row rows[] = {
      {0, 2.0, 1.0, 0.880797},   // 1 / (1 + e^-2)
      {0, 2.0, -1.0, 0.119203},  // 1 / (1 + e^2)
      {2, 2.0, 1.0, 0.75},       // linear branch: 0.25 + 0.5
      {2, 2.0, -1.0, 0.119203},  // sigmoid branch
      {1, 2.0, 1.0, 0.75},       // c not used
      {1, 2.0, -3.0, -0.25},    {0, 1.0, 0.0, 0.5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << int(row.kind) << ", s " << row.s);
    TNetSettings settings;
    settings.ActivationKinds[0] = row.kind;
    settings.SigmoidCoefficient = row.c;
    TNeuroNet net = BuildNet(settings, 1, 1);
    SetWeights(net, 2, 1, {row.s});
    double out[1];
    common::TRandom random(1);
    net.Compute(TInputValues({1.0}), out, random);
    // The input 1 is not zero and NoiseOnNonZero defaults to 0, so the input stays exactly 1 and
    // the sum equals s to the bit.
    EXPECT_EQ(net.NeuronSum(2, 1), row.s);
    // The expected values are rounded to six places, hence a tolerance of half a unit in the last
    // place.
    EXPECT_NEAR(net.NeuronOutput(2, 1), row.expected, 5e-7);
  }
}

TEST(NeuroNetCompute, InputsOfZeroBecomeNoiseAndOthersStay) {
  TNetSettings settings;
  settings.Noise = 0.05;
  TNeuroNet net = BuildNet(settings, 4, 2);
  // twin starts from the same seed, so its draws replay the ones Compute takes, one per input in
  // input order.
  common::TRandom random(21), twin(21);
  double out[1];
  net.Compute(TInputValues({0, 1, 0, 2.5}), out, random);

  const double r1 = twin.Uniform(), r2 = twin.Uniform(), r3 = twin.Uniform();
  // The fourth draw belongs to input 4 (value 2.5). Spending it here lines twin up with random for
  // the check at the end.
  twin.Uniform();
  EXPECT_EQ(net.Inputs(1), r1 * 0.05);
  EXPECT_EQ(net.Inputs(2), 1.0) << "the draw r2 = " << r2 << " is spent but adds 0";
  EXPECT_EQ(net.Inputs(3), r3 * 0.05);
  EXPECT_EQ(net.Inputs(4), 2.5);
  // The input layer's neuron output is the substituted value, not the raw 0.
  EXPECT_EQ(net.NeuronOutput(1, 3), net.Inputs(3));
  EXPECT_EQ(random.Next(), twin.Next()) << "one draw per input";

  // The network reads this settings object at each call, so the change counts for the next
  // Compute. Noise on a non-zero input is added to it, giving 1 + r x 0.5.
  settings.NoiseOnNonZero = 0.5;
  net.Compute(TInputValues({0, 1, 0, 2.5}), out, random);
  twin.Uniform();
  EXPECT_EQ(net.Inputs(2), 1.0 + twin.Uniform() * 0.5);
}

TEST(NeuroNetCompute, AMissingInputIsFedAsOneHalf) {
  TNetSettings settings;
  TNeuroNet net = BuildNet(settings, 2, 2);
  common::TRandom random(4);
  double out[1];
  net.Compute(TInputValues({common::NotComputed, 1}), out, random);
  EXPECT_EQ(net.Inputs(1), 0.5) << "0.5 is not 0, and NoiseOnNonZero is 0";
}

TEST(NeuroNetCompute, AnswersBeyondOneHundredComeBackAsMissing) {
  struct Row {
    double sum, expected;
  };
  // Output kind Linear: 0.25 s + 0.5.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The hidden output is 0.25 x 2 + 0.5 = 1, so the output's sum equals the row's weight. 398
  // gives 0.25 x 398 + 0.5 = 100 and -402 gives -100, and both are kept. A NaN sum is reported as
  // missing too.
  const Row rows[] = {{500, common::NotComputed},   // 125.5
                      {-500, common::NotComputed},  // -124.5
                      {398, 100.0},                 // exactly 100 stays
                      {-402, -100.0},
                      {nan, common::NotComputed}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sum);
    TNetSettings settings;
    settings.ActivationKinds[0] = 1;  // hidden Linear: 0.25 x + 0.5 with x = 2 gives 1
    TNeuroNet net = BuildNet(settings, 1, 1);
    SetWeights(net, 2, 1, {2.0});
    SetWeights(net, 3, 1, {row.sum});
    double out[1];
    common::TRandom random(1);
    net.Compute(TInputValues({1.0}), out, random);
    EXPECT_EQ(out[0], row.expected);
  }
}

TEST(NeuroNetCompute, InactiveConnectionsTakeNoPart) {
  TNetSettings settings;
  settings.ActivationKinds[0] = 1;
  TNeuroNet net = BuildNet(settings, 3, 1);
  SetWeights(net, 2, 1, {0.5, 0.25, 8});
  // Slot 3 carries weight 8 but is switched off, so the sum is 0.5 + 0.25 = 0.75 instead of 8.75.
  SetActive(net, 2, 1, 3, false);
  double out[1];
  common::TRandom random(1);
  net.Compute(TInputValues({1, 1, 1}), out, random);
  EXPECT_EQ(net.NeuronSum(2, 1), 0.75);
}

TEST(NeuroNetCompute, WritesOnlyTheOutputsThatFit) {
  TNetSettings settings;
  const TInputValues input({1, 0});
  TNeuroNet net(3, &input, settings);
  common::TRandom random(8);
  ASSERT_TRUE(net.BuildNetwork(3, 2, random).Ok());
  double out[3] = {-7, -7, -7};
  // The count written is the smaller of the output count (2) and the span's length. That is 1 here
  // and 2 for the three-slot array below, and the slot past the count keeps -7.
  EXPECT_EQ(net.Compute(std::span<double>(out, 1), random), 1);
  EXPECT_EQ(out[1], -7);
  EXPECT_EQ(net.Compute(out, random), 2);
  EXPECT_EQ(out[2], -7);
  EXPECT_NE(out[1], -7);
}

TEST(NeuroNetCompute, ByteSourcesGiveTheSameAnswersAsValueSources) {
  TNetSettings settings;
  TNeuroNet net = BuildNet(settings, 6, 4);
  const std::vector<std::uint8_t> factors = {1, 0, 0, 1, 1, 0};
  const TInputBytes bytes(factors);
  const TInputValues values({1, 0, 0, 1, 1, 0});
  double a[1], b[1];
  common::TRandom ra(31), rb(31);
  net.Compute(bytes, a, ra);
  // This is taken before the second call, which overwrites the stored inputs.
  const double first = net.Inputs(2);
  net.Compute(values, b, rb);
  EXPECT_EQ(a[0], b[0]);
  EXPECT_EQ(first, net.Inputs(2));
}

TEST(NeuroNetCompute, WithoutASourceTheLastInputsAreKept) {
  TNetSettings settings;
  TNeuroNet net = BuildNet(settings, 2, 2);
  common::TRandom random(2);
  double a[1], b[1];
  net.Compute(TInputValues({1, 1}), a, random);
  ASSERT_EQ(net.Input(), nullptr) << "the source is the network's only for the call";
  // There is no source here, so the answer comes from the inputs kept from the first call.
  net.Compute(b, random);
  EXPECT_EQ(a[0], b[0]);
}

}  // namespace
}  // namespace neural
