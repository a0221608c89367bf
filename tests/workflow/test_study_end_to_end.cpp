// A whole study finds what is in the charts and nothing else: a set with
// the Moon always in Aries is told apart from its controls by a
// Moon-in-signs model; a set of random moments is not.

#include <gtest/gtest.h>

#include "StudyFixtures.h"
#include "workflow/Study.h"

namespace {

using workflow::TStudy;
using namespace workflow::testing;

struct Outcome {
  double testReliability;
  workflow::TTestingEvaluation final;
};

Outcome RunStudy(const std::vector<chartdata::TChartRecord>& charts, std::uint64_t seed) {
  TStudy s(seed);
  s.FCharts = charts;
  s.UpdateChartStatistics();
  s.FModel = SignModel(astro::ObjMoon);
  s.FOptions.HiddenCount = 8;
  s.RebuildNetwork();
  s.FOptions.TestGroupPercent = 30;
  s.FOptions.RecalculateAfter = 500;
  s.FOptions.MaxSteps = 6000;
  s.FOptions.StopTestReliability = 80;
  s.CreateRandomizeGroups(seed);
  EXPECT_TRUE(s.CanLearn());
  s.LearnNeuroNet();
  return {s.FTestReliability, s.EvaluateTestingGroups(seed, 2000)};
}

TEST(StudyEndToEnd, FindsAPlantedSignal) {
  const Outcome o = RunStudy(RandomCharts(300, 42, 1), 17);
  EXPECT_GT(o.testReliability, 30);
  EXPECT_GT(o.final.Reliability, 30);
  EXPECT_GT(o.final.Auc, 0.8);
  EXPECT_LT(o.final.PValue.Value(), 0.001);
}

TEST(StudyEndToEnd, FindsNothingWhereNothingIs) {
  const Outcome o = RunStudy(RandomCharts(300, 43), 17);
  EXPECT_LT(std::fabs(o.testReliability), 12);
  EXPECT_LT(std::fabs(o.final.Reliability), 12);
  EXPECT_NEAR(o.final.Auc, 0.5, 0.12);
  EXPECT_GT(o.final.PValue.Value(), 0.05);
}

}  // namespace
