// The learning step: deltas, the output layer's momentum on the current
// step, classic momentum into the hidden layer, inactive connections,
// overflow.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NetTestSupport.h"
#include "neural/NeuroNet.h"

namespace neural {
namespace {

using testing_support::BuildNet;
using testing_support::SetActive;
using testing_support::SetWeights;
using testing_support::TInputValues;

// With momentum 2, a stored Change of Big gives a momentum term of 2 x Big, which overflows a
// double.
constexpr double Big = std::numeric_limits<double>::max();

// One input of 1; two sigmoid hidden neurons with sum ln 1.5, i.e. output
// 0.6; output weights 0.2 and -0.2, so the linear output is exactly 0.5.
class LearnExample : public testing::TestWithParam<TNetKernel> {
 protected:
  // Compute must run once before any Learn, because learning reads out_ and the neuron outputs of
  // the last pass. Hidden sum ln 1.5 gives sigmoid 1.5 / 2.5 = 0.6. The output sum is 0.2 x 0.6 -
  // 0.2 x 0.6 = 0, and 0.25 x 0 + 0.5 = 0.5.
  void SetUp() override {
    net_.SetKernel(GetParam());
    SetWeights(net_, 2, 1, {std::log(1.5)});
    SetWeights(net_, 2, 2, {std::log(1.5)});
    SetWeights(net_, 3, 1, {0.2, -0.2});
    ComputeOnce();
  }
  // A fresh TRandom with the same seed on each call makes every pass repeatable for both kernels.
  void ComputeOnce() {
    common::TRandom random(1);
    net_.Compute(TInputValues({1.0}), out_, random);
  }
  TNetStatus LearnTowards(double target, double rate = 0.1, double momentum = 0.9) {
    const double targets[] = {target};
    return net_.Learn(out_, targets, rate, momentum);
  }

  // settings_ is declared before net_, so it is built first. BuildNet uses it, and the net goes on
  // reading the same settings object.
  TNetSettings settings_;
  TNeuroNet net_ = BuildNet(settings_, 1, 2);
  // Holds the output of the last pass and is handed to Learn as the network's outputs.
  double out_[1] = {};
};

// Delta(2, ...) is the output layer's delta and Delta(1, ...) the hidden layer's, one below the
// layer number. The output step is (1 + momentum) x rate x delta x hidden output, with momentum
// applied to the current step.
TEST_P(LearnExample, OneStepMovesTheWeightsAsWorkedOut) {
  ASSERT_EQ(out_[0], 0.5);
  ASSERT_NEAR(net_.NeuronOutput(2, 1), 0.6, 1e-15);
  ASSERT_TRUE(LearnTowards(1.0).Ok());

  EXPECT_EQ(net_.Delta(2, 1), 0.125);           // 0.25 x (1 - 0.5)
  EXPECT_NEAR(net_.Delta(1, 1), 0.006, 1e-15);  // 0.4 x 0.6 x 0.125 x 0.2
  EXPECT_NEAR(net_.Delta(1, 2), -0.006, 1e-15);
  // Output layer: 1.9 x 0.1 x 0.125 x 0.6.
  EXPECT_NEAR(net_.GetConnection(3, 1, 1).Weight, 0.2 + 0.01425, 1e-15);
  EXPECT_NEAR(net_.GetConnection(3, 1, 1).Change, 0.01425, 1e-15);
  // Both hidden outputs are 0.6 and the delta is shared, so the negative weight moves by the same
  // +0.01425.
  EXPECT_NEAR(net_.GetConnection(3, 1, 2).Weight, -0.2 + 0.01425, 1e-15);
  // Hidden layer: 0.1 x 0.006 x 1, no earlier change.
  EXPECT_NEAR(net_.GetConnection(2, 1, 1).Weight, std::log(1.5) + 0.0006, 1e-15);
  EXPECT_NEAR(net_.GetConnection(2, 1, 1).Change, 0.0006, 1e-15);
  // Hidden neuron 2's delta takes the output weight -0.2, so its step is the mirror image of
  // neuron 1's.
  EXPECT_NEAR(net_.GetConnection(2, 2, 1).Change, -0.0006, 1e-15);
}

// No Compute runs between the two steps, so out_ and the hidden outputs stay those of the first
// pass.
TEST_P(LearnExample, OnlyTheHiddenLayerRemembersThePreviousChange) {
  ASSERT_TRUE(LearnTowards(1.0).Ok());
  const TConnection out1 = net_.GetConnection(3, 1, 1);
  const TConnection hid1 = net_.GetConnection(2, 1, 1);
  ASSERT_TRUE(LearnTowards(1.0).Ok());
  const TConnection out2 = net_.GetConnection(3, 1, 1);
  const TConnection hid2 = net_.GetConnection(2, 1, 1);

  EXPECT_EQ(out2.Change, out1.Change) << "the same example gives the same output step";
  EXPECT_EQ(out2.Weight, out1.Weight + out2.Change);
  // The delta now uses the already updated output weight 0.21425, so it differs from the first
  // step's 0.006.
  EXPECT_NE(net_.Delta(1, 1), 0.0);
  EXPECT_EQ(hid2.Change, 0.1 * net_.Delta(1, 1) * 1.0 + 0.9 * hid1.Change);
  EXPECT_EQ(hid2.Weight, hid1.Weight + hid2.Change);

  // With momentum 0, only rate x delta x input is left.
  ASSERT_TRUE(LearnTowards(1.0, 0.1, 0.0).Ok());
  EXPECT_EQ(net_.GetConnection(2, 1, 1).Change, 0.1 * net_.Delta(1, 1) * 1.0);
}

TEST_P(LearnExample, InactiveConnectionsAreNeitherUsedNorChanged) {
  // Cuts hidden neuron 2 off from the output. Its input record is then made inactive and given an
  // old Change of 0.05; with momentum 0.9, an active record would move by at least 0.045.
  SetActive(net_, 3, 1, 2, false);
  TConnection hidden2 = net_.GetConnection(2, 2, 1);
  hidden2.Change = 0.05;
  hidden2.Active = 0;
  ASSERT_TRUE(net_.SetConnection(2, 2, 1, hidden2).Ok());
  const TConnection out2 = net_.GetConnection(3, 1, 2);
  // Recomputes so that out_ and the neuron outputs come from the net with both records inactive.
  ComputeOnce();
  ASSERT_TRUE(LearnTowards(1.0).Ok());

  EXPECT_EQ(net_.Delta(1, 2), 0.0) << "hidden neuron 2 reaches the output only inactively";
  EXPECT_EQ(net_.GetConnection(3, 1, 2), out2);
  EXPECT_EQ(net_.GetConnection(2, 2, 1), hidden2) << "momentum would have moved it";
  // The active output connection still learns.
  EXPECT_NE(net_.GetConnection(3, 1, 1).Change, 0.0);
}

// Steps 2 to 5 stop the step with an error; what was done before stays.
TEST_P(LearnExample, OverflowInTheOutputPartEndsTheStep) {
  // Saved so that the end can show that none of the three failed steps touched the hidden layer.
  const TConnection hidden = net_.GetConnection(2, 1, 1);
  {
    SCOPED_TRACE("output delta");
    // These arbitrary outputs stand in for out_. t - o = 2e308 already overflows in the output
    // delta.
    const double outputs[] = {-1e308}, targets[] = {1e308};
    const TNetStatus st = net_.Learn(outputs, targets, 0.1, 0.9);
    EXPECT_EQ(st.Code, TNetErrorCode::Overflow);
    EXPECT_NE(st.Message.find("Floating point overflow"), std::string::npos) << st.Message;
  }
  {
    SCOPED_TRACE("hidden delta");
    // dk = 0.25 x (100 - 0.5) = 24.875, and the hidden delta 0.4 x 0.6 x 24.875 x 1e308 overflows.
    // The unchanged 1e308 shows that the hidden deltas are computed before any output weight
    // moves.
    SetWeights(net_, 3, 1, {1e308, -0.2});
    const TNetStatus st = LearnTowards(100.0);
    EXPECT_EQ(st.Code, TNetErrorCode::Overflow);
    EXPECT_EQ(net_.GetConnection(3, 1, 1).Weight, 1e308);
    // Restores the worked example's output weights for the next case.
    SetWeights(net_, 3, 1, {0.2, -0.2});
  }
  {
    SCOPED_TRACE("weight into the output layer");
    // The hidden delta stays finite (about 1.19), but 1.9 x 1e308 x 24.875 x 0.6 overflows in the
    // output weight step, and the weight stays 0.2.
    const TNetStatus st = LearnTowards(100.0, 1e308);
    EXPECT_EQ(st.Code, TNetErrorCode::Overflow);
    EXPECT_EQ(net_.GetConnection(3, 1, 1).Weight, 0.2);
  }
  EXPECT_EQ(net_.GetConnection(2, 1, 1), hidden) << "the hidden layer is never reached";
}

// Step 6 leaves an overflowing connection and goes on with the others.
TEST(NeuroNetLearn, OverflowIntoTheHiddenLayerSkipsThatConnection) {
  for (const TNetKernel kernel : {TNetKernel::Fast, TNetKernel::Reference}) {
    SCOPED_TRACE(kernel == TNetKernel::Fast ? "fast" : "reference");
    TNetSettings settings;
    // Three inputs, so hidden neuron 1 has three records: one overflows in Change, one in Weight
    // and one is normal.
    TNeuroNet net = BuildNet(settings, 3, 1);
    net.SetKernel(kernel);
    double out[1];
    common::TRandom random(1);
    net.Compute(TInputValues({1, 1, 1}), out, random);

    // Learning reads the weights as they are now, the outputs of the pass before.
    TConnection changeOverflows = net.GetConnection(2, 1, 1);
    changeOverflows.Change = Big;  // momentum 2: 2 x Big
    ASSERT_TRUE(net.SetConnection(2, 1, 1, changeOverflows).Ok());
    TConnection weightOverflows = net.GetConnection(2, 1, 2);
    weightOverflows.Weight = Big / 2;
    // 2 x 0.6e308 = 1.2e308 is finite. Added to Big / 2 (about 0.9e308), it exceeds the largest
    // double.
    weightOverflows.Change = 0.6e308;  // Big / 2 + 1.2e308
    ASSERT_TRUE(net.SetConnection(2, 1, 2, weightOverflows).Ok());
    const TConnection normal = net.GetConnection(2, 1, 3);
    const double targets[] = {1.0};
    // An overflow in this step is not reported; Learn still returns Ok.
    ASSERT_TRUE(net.Learn(out, targets, 0.1, 2.0).Ok());

    EXPECT_EQ(net.GetConnection(2, 1, 1), changeOverflows);
    const TConnection second = net.GetConnection(2, 1, 2);
    EXPECT_EQ(second.Weight, Big / 2);
    EXPECT_NEAR(second.Change, 1.2e308, 1e295) << "the change was made before the weight failed";
    EXPECT_NE(net.GetConnection(2, 1, 3).Weight, normal.Weight);
  }
}

// With "Sigmoid-Linear" the forward pass tests the sum, learning tests the
// output; outputs are never negative, so learning always uses the linear
// formulas, also for a neuron that computed through the sigmoid branch.
TEST(NeuroNetLearn, SigmoidLinearLearnsWithTheLinearFormulas) {
  TNetSettings settings;
  // Kind 2 on both layers, with c = 2, so the hidden output is 1 / (1 + e^(-2 x -0.5)) = 1 / (1 +
  // e).
  settings.ActivationKinds = {2, 2, 0, 0};
  settings.SigmoidCoefficient = 2;
  TNeuroNet net = BuildNet(settings, 1, 1);
  SetWeights(net, 2, 1, {-0.5});  // hidden sum -0.5: sigmoid branch
  SetWeights(net, 3, 1, {-1.0});  // output sum negative: sigmoid branch
  double out[1];
  common::TRandom random(1);
  net.Compute(TInputValues({1.0}), out, random);
  const double oh = net.NeuronOutput(2, 1);
  ASSERT_NEAR(oh, 1 / (1 + std::exp(1.0)), 1e-15);
  ASSERT_LT(net.NeuronSum(3, 1), 0);

  const double targets[] = {1.0};
  ASSERT_TRUE(net.Learn(out, targets, 0.1, 0.9).Ok());
  // The linear output delta is 0.25 x c x (t - o), whichever branch computed o.
  const double dk = 0.25 * 2 * (1 - out[0]);
  EXPECT_EQ(net.Delta(2, 1), dk);
  EXPECT_EQ(net.Delta(1, 1), 0.25 * dk * -1.0) << "linear term, and no c";
}

// Kind 0 uses the sigmoid formulas and kind 1 the linear ones. Only the output delta carries c;
// the hidden delta takes dk times the fixed output weight 0.3.
TEST(NeuroNetLearn, OutputAndHiddenKindsGiveTheirDeltas) {
  struct Row {
    std::uint8_t hiddenKind, outputKind;
    double c, target;
  };
  const Row rows[] = {{0, 1, 1.0, 1.0}, {0, 0, 2.0, 0.0}, {1, 1, 3.0, 1.0}, {1, 0, 1.0, 1.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << int(row.hiddenKind) << "/" << int(row.outputKind));
    TNetSettings settings;
    settings.ActivationKinds = {row.hiddenKind, row.outputKind, 0, 0};
    settings.SigmoidCoefficient = row.c;
    TNeuroNet net = BuildNet(settings, 2, 1);
    SetWeights(net, 3, 1, {0.3});
    double out[1];
    common::TRandom random(1);
    // Input 2 is 0, so only input 1 feeds the hidden neuron.
    net.Compute(TInputValues({1.0, 0.0}), out, random);
    const double targets[] = {row.target};
    ASSERT_TRUE(net.Learn(out, targets, 0.1, 0.9).Ok());

    const double o = out[0], t = row.target, c = row.c, oh = net.NeuronOutput(2, 1);
    const double dk = row.outputKind == 0 ? c * o * (1 - o) * (t - o) : 0.25 * c * (t - o);
    const double dh = row.hiddenKind == 0 ? (1 - oh) * oh * dk * 0.3 : 0.25 * dk * 0.3;
    EXPECT_EQ(net.Delta(2, 1), dk);
    EXPECT_EQ(net.Delta(1, 1), dh);
  }
}

TEST(NeuroNetLearn, RefusesWhatItCannotLearnFrom) {
  TNetSettings settings;
  TNeuroNet net = BuildNet(settings, 2, 2);
  const double one[] = {1.0};
  // Empty outputs or empty targets are refused, as is a net of two layers, which has no hidden
  // layer to learn.
  EXPECT_EQ(net.Learn({}, one, 0.1, 0.9).Code, TNetErrorCode::InvalidArgument);
  EXPECT_EQ(net.Learn(one, {}, 0.1, 0.9).Code, TNetErrorCode::InvalidArgument);
  TNeuroNet twoLayers(2, nullptr, settings);
  EXPECT_EQ(twoLayers.Learn(one, one, 0.1, 0.9).Code, TNetErrorCode::InvalidArgument);
}

// Names each instance after its kernel so that failures show which loops ran.
INSTANTIATE_TEST_SUITE_P(Kernels, LearnExample,
                         testing::Values(TNetKernel::Fast, TNetKernel::Reference),
                         [](const auto& info) {
                           return info.param == TNetKernel::Fast ? "Fast" : "Reference";
                         });

}  // namespace
}  // namespace neural
