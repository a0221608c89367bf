// Learning runs: the fast loops agree with the per-connection loops to the
// bit, and a seeded small problem is learned.

#include <gtest/gtest.h>

#include <cmath>

#include "NetTestSupport.h"
#include "neural/NeuroNet.h"

namespace neural {
namespace {

using testing_support::AllNeurons;
using testing_support::BuildNet;

// Random 0/1 factor vectors with a target that depends on some of them.
struct Example {
  std::vector<std::uint8_t> factors;
  double target;
};

Example RandomExample(common::TRandom& random, int n) {
  Example e{std::vector<std::uint8_t>(static_cast<std::size_t>(n)), 0};
  for (auto& f : e.factors) f = random.Uniform() < 0.3 ? 1 : 0;
  e.target = (e.factors[0] ^ e.factors[1]) ? 1.0 : 0.0;
  return e;
}

TEST(NeuroNetTraining, FastAndReferenceLoopsAgreeToTheBit) {
  struct Row {
    std::array<std::uint8_t, 4> kinds;
    double c, rate, momentum, noiseOnNonZero;
    int inputs, hidden;
  };
  const Row rows[] = {
      {{0, 1, 0, 0}, 1.0, 0.1, 0.9, 0.0, 37, 11},
      {{1, 1, 0, 0}, 1.0, 0.2, 0.5, 0.0, 20, 1},
      {{2, 2, 0, 0}, 1.7, 0.05, 0.9, 0.1, 16, 9},
      {{0, 0, 0, 0}, 2.5, 0.3, 0.0, 0.0, 9, 24},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "kinds " << int(row.kinds[0]) << int(row.kinds[1]));
    TNetSettings settings;
    settings.ActivationKinds = row.kinds;
    settings.SigmoidCoefficient = row.c;
    settings.NoiseOnNonZero = row.noiseOnNonZero;
    TNeuroNet fast = BuildNet(settings, row.inputs, row.hidden, 3);
    TNeuroNet reference = BuildNet(settings, row.inputs, row.hidden, 3);
    reference.SetKernel(TNetKernel::Reference);
    common::TRandom examples(8), noiseA(9), noiseB(9);
    double a[1], b[1];
    for (int step = 0; step < 400; ++step) {
      const Example e = RandomExample(examples, row.inputs);
      const TInputBytes input(e.factors);
      fast.Compute(input, a, noiseA);
      reference.Compute(input, b, noiseB);
      ASSERT_EQ(a[0], b[0]) << "step " << step;
      const double target[] = {e.target};
      ASSERT_TRUE(fast.Learn(a, target, row.rate, row.momentum).Ok());
      ASSERT_TRUE(reference.Learn(b, target, row.rate, row.momentum).Ok());
      // Between a learning step and the next pass, what the network reports
      // and what changes it takes must not depend on the loops.
      if (step % 50 == 25) {
        const int h = 1 + step % row.hidden, i = 1 + step % row.inputs;
        ASSERT_EQ(fast.GetConnection(2, h, i), reference.GetConnection(2, h, i));
        TConnection c = fast.GetConnection(2, h, i);
        c.Weight = -c.Weight;
        ASSERT_TRUE(fast.SetConnection(2, h, i, c).Ok());
        ASSERT_TRUE(reference.SetConnection(2, h, i, c).Ok());
      }
      if (step == 200) {
        common::TRandom ra(77), rb(77);
        fast.Randomize(ra);
        reference.Randomize(rb);
      }
    }
    EXPECT_EQ(AllNeurons(fast), AllNeurons(reference));
  }
}

// Examples drawn at random one at a time, as the learning run does, with the
// default settings (noise on absent events included).
TEST(NeuroNetTraining, ASeededSmallProblemIsLearned) {
  struct Row {
    const char* name;
    int hidden;
    double (*target)(const std::vector<std::uint8_t>&);
  };
  const Row rows[] = {
      {"exclusive or of events 1 and 2", 6,
       [](const std::vector<std::uint8_t>& f) { return (f[0] ^ f[1]) ? 1.0 : 0.0; }},
      {"event 3 alone", 2, [](const std::vector<std::uint8_t>& f) { return f[2] ? 1.0 : 0.0; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TNetSettings settings;
    TNeuroNet net = BuildNet(settings, 5, row.hidden, 12);
    common::TRandom random(2024);
    double out[1];
    for (int step = 0; step < 20000; ++step) {
      std::vector<std::uint8_t> f(5);
      for (auto& x : f) x = random.Uniform() < 0.5 ? 1 : 0;
      net.Compute(TInputBytes(f), out, random);
      const double target[] = {row.target(f)};
      ASSERT_TRUE(net.Learn(out, target, settings.LearningRate, settings.Momentum).Ok());
    }
    double worst = 0;
    for (int pattern = 0; pattern < 32; ++pattern) {
      std::vector<std::uint8_t> f(5);
      for (int i = 0; i < 5; ++i) f[i] = (pattern >> i) & 1;
      net.Compute(TInputBytes(f), out, random);
      worst = std::max(worst, std::fabs(out[0] - row.target(f)));
    }
    EXPECT_LT(worst, 0.2);
  }
}

}  // namespace
}  // namespace neural
