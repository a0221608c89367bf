// ROC AUC and the permutation p-value of the reliability.

#include <gtest/gtest.h>

#include "common/Random.h"
#include "workflow/TestingFigures.h"

namespace {

using workflow::PermutationPValue;
using workflow::ReliabilityPercent;
using workflow::RocAuc;

TEST(TestingFigures, AucCountsOrderedPairsWithTiesHalf) {
  struct Case {
    const char* what;
    std::vector<double> yes, no;
    double auc;
  };
  const Case cases[] = {
      {"separated", {0.8, 0.9}, {0.1, 0.2, 0.3}, 1.0},
      {"reversed", {0.1}, {0.5, 0.6}, 0.0},
      {"all tied", {0.5, 0.5}, {0.5}, 0.5},
      // Pairs (yes > no): 0.4>0.3 yes, 0.4>0.6 no, 0.7>0.3, 0.7>0.6 yes; 0.6 vs 0.6 tie.
      {"mixed with a tie", {0.4, 0.7, 0.6}, {0.3, 0.6}, (1 + 0 + 1 + 1 + 1 + 0.5) / 6},
      {"empty", {}, {0.2}, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(RocAuc(c.yes, c.no), c.auc, 1e-12);
  }
  EXPECT_NEAR(ReliabilityPercent(std::vector<double>{0.8, 0.6}, std::vector<double>{0.5}), 20,
              1e-12);
}

// Against the definition, pair by pair, on answers with many ties, both
// signs, both zeros and the missing mark.
TEST(TestingFigures, AucIsTheShareOfOrderedPairsOnAnyAnswers) {
  common::TRandom random(4);
  const double values[] = {-1e10, -3.5, -0.25, -0.0, 0.0, 1e-300, 0.25, 0.5, 0.75, 2, 1e10};
  for (int round = 0; round < 20; ++round) {
    std::vector<double> yes, no;
    const auto n = 1 + random.Below(300), m = 1 + random.Below(300);
    for (int i = 0; i < n; ++i)
      yes.push_back(round % 2 ? values[random.Below(11)] : random.Uniform() - 0.5);
    for (int i = 0; i < m; ++i) no.push_back(values[random.Below(11)]);
    double pairs = 0;
    for (double y : yes)
      for (double c : no) pairs += y > c ? 1 : y == c ? 0.5 : 0;
    EXPECT_NEAR(RocAuc(yes, no), pairs / (static_cast<double>(n) * static_cast<double>(m)), 1e-12);
  }
}

TEST(TestingFigures, PermutationPValueSeparatesSignalFromNoise) {
  common::TRandom data(1);
  std::vector<double> yes, no, noiseYes, noiseNo;
  for (int i = 0; i < 200; ++i) {
    yes.push_back(0.55 + 0.2 * data.Uniform());
    no.push_back(0.45 + 0.2 * data.Uniform());
    noiseYes.push_back(data.Uniform());
    noiseNo.push_back(data.Uniform());
  }
  common::TRandom r1(5);
  const workflow::TRankPValue signal = PermutationPValue(yes, no, 2000, r1);
  // No shuffle beats a clear signal, and the p-value says "at most 1/2001", never 0.
  EXPECT_EQ(signal.Reached, 0);
  EXPECT_EQ(signal.Runs, 2000);
  EXPECT_DOUBLE_EQ(signal.Value(), 1.0 / 2001);
  common::TRandom r2(5);
  const workflow::TRankPValue p = PermutationPValue(noiseYes, noiseNo, 2000, r2);
  EXPECT_GT(p.Value(), 0.05);
  EXPECT_LT(p.Value(), 1);
  EXPECT_DOUBLE_EQ(p.Value(), (p.Reached + 1.0) / 2001);
  // The same seed gives the same figure; reversing the labels reverses the test.
  common::TRandom r3(5);
  EXPECT_EQ(PermutationPValue(noiseYes, noiseNo, 2000, r3).Reached, p.Reached);
  common::TRandom r4(5);
  EXPECT_EQ(PermutationPValue(no, yes, 2000, r4).Value(), 1);
}

TEST(TestingFigures, DegenerateSamplesGiveOne) {
  common::TRandom r(1);
  EXPECT_EQ(PermutationPValue(std::vector<double>{}, std::vector<double>{0.3}, 100, r).Value(), 1);
  EXPECT_EQ(PermutationPValue(std::vector<double>{0.3}, std::vector<double>{0.1}, 0, r).Value(), 1);
  // All answers equal: every shuffle reaches the observed 0.
  EXPECT_EQ(
      PermutationPValue(std::vector<double>{0.3, 0.3}, std::vector<double>{0.3, 0.3, 0.3}, 50, r)
          .Value(),
      1);
}

TEST(TestingFigures, PValueTextGivesTheNumberOfReplicates) {
  struct Case {
    workflow::TRankPValue p;
    const char* text;
  };
  const Case cases[] = {
      {{0, 10000}, "p = 0.0001 (< 1/10001)"},  {{0, 99}, "p = 0.0100 (< 1/100)"},
      {{0, 100000}, "p = 1e-05 (< 1/100001)"}, {{23, 999}, "p = 0.0240 (23 of 999 reached it)"},
      {{0, 0}, "p = 1 (no replicates)"},
  };
  for (const Case& c : cases) EXPECT_EQ(workflow::PValueText(c.p), c.text);
}

}  // namespace
