// The learning run, the reliability and its texts, "Randomize NN", and the
// "I don't know" level.

#include <gtest/gtest.h>

#include <chrono>

#include "StudyFixtures.h"
#include "astro/TimeScales.h"
#include "workflow/Study.h"

namespace {

using workflow::TGroup;
using workflow::TLearnEnd;
using workflow::TStudy;
using namespace workflow::testing;

// A person with the given factors over the study's model.
natal::TNatalPerson Person(const TStudy& s, std::vector<std::uint8_t> factors, double output = 0) {
  natal::TNatalPerson p = natal::TNatalPerson::Create();
  p.Model = &s.FModel;
  p.Factors = std::move(factors);
  p.Output = output;
  return p;
}

// Six events; groups made by hand: "Yes" persons have factor 0, "No" factor 1.
void HandMadeGroups(TStudy& s, int learning, int testing, double testYesOutput,
                    double testNoOutput) {
  s.FModel = SignModel(astro::ObjSun);
  s.FModel.DeleteIndices(std::vector<int>{6, 7, 8, 9, 10, 11});
  s.RebuildNetwork();
  const std::vector<std::uint8_t> yes{1, 0, 0, 0, 0, 0}, no{0, 1, 0, 0, 0, 0};
  for (int i = 0; i < learning; ++i) {
    s.FLearnYes.push_back(Person(s, yes));
    s.FLearnNo.push_back(Person(s, no));
  }
  for (int i = 0; i < testing; ++i) {
    s.FTestYes.push_back(Person(s, yes, testYesOutput));
    s.FTestNo.push_back(Person(s, no, testNoOutput));
  }
}

TEST(LearningRun, StopsAtTheFirstRecalculationThatReachesTheThreshold) {
  TStudy s(3);
  s.FSettings.ActivationKinds[1] = 0;  // sigmoid output: answers within 0..1
  // A thousand testing pairs answered 1 and 0: the few re-evaluations of the
  // first nine steps cannot bring the reliability near 1 %.
  HandMadeGroups(s, 5, 1000, 1.0, 0.0);
  s.FOptions.RecalculateAfter = 10;
  s.FOptions.StopTestReliability = 1;
  int recalculations = 0;
  const auto r = s.LearnNeuroNet({{}, [&] { ++recalculations; }});
  EXPECT_EQ(r.End, TLearnEnd::Threshold);
  EXPECT_EQ(r.Steps, 10);
  EXPECT_EQ(s.FStep, 10);
  EXPECT_EQ(recalculations, 1);
  EXPECT_EQ(s.FTestHistory.Count(), 1);
  EXPECT_GT(s.FTestReliability, 90);
  EXPECT_EQ(r.Message, workflow::LearningFinishedMessage(s.FTestReliability));
  EXPECT_FALSE(s.FLearning);
}

TEST(LearningRun, FinishedMessageRightAlignsTheReliability) {
  EXPECT_EQ(workflow::LearningFinishedMessage(1.0),
            "The learning process is finished.The reliability is   1.0%");
  EXPECT_EQ(workflow::LearningFinishedMessage(25.04),
            "The learning process is finished.The reliability is  25.0%");
  EXPECT_EQ(workflow::LearningFinishedMessage(100),
            "The learning process is finished.The reliability is 100.0%");
}

TEST(LearningRun, GroupsOfOnePersonAlternateThoseTwo) {
  TStudy s(5);
  HandMadeGroups(s, 1, 1, -7, -7);
  s.FOptions.RecalculateAfter = 1000000;
  s.FOptions.MaxSteps = 400;
  s.FLearnYes[0].Corrections = 99;  // reset when the run starts
  const auto r = s.LearnNeuroNet();
  EXPECT_EQ(r.End, TLearnEnd::StepLimit);
  EXPECT_EQ(r.Steps, 400);
  const int yes = s.FLearnYes[0].Corrections, no = s.FLearnNo[0].Corrections;
  EXPECT_EQ(yes + no, 400);
  EXPECT_GT(yes, 150);
  EXPECT_GT(no, 150);
  // Both testing persons were answered (their marks replaced) ...
  EXPECT_NE(s.FTestYes[0].Output, -7);
  EXPECT_NE(s.FTestNo[0].Output, -7);
  // ... and the network has learnt the two apart.
  EXPECT_GT(s.FLearnYes[0].Output, s.FLearnNo[0].Output);
  EXPECT_EQ(s.FLearnHistory.Count(), 0);
}

TEST(LearningRun, NothingHappensWithAnEmptyGroupOrWithoutNetwork) {
  TStudy s;
  HandMadeGroups(s, 3, 3, 0, 0);
  s.FTestNo.clear();
  EXPECT_EQ(s.LearnNeuroNet().End, TLearnEnd::NotStarted);
  EXPECT_EQ(s.FStep, 0);

  TStudy noNet;
  HandMadeGroups(noNet, 3, 3, 0, 0);
  noNet.FNet.reset();
  EXPECT_EQ(noNet.LearnNeuroNet().End, TLearnEnd::NotStarted);
}

// The controls of a run are read at every step: "Recalculate after"
// changed during a run spaces the next recalculations by its new value, and
// a stop threshold changed during a run ends it at the next recalculation.
TEST(LearningRun, ControlsChangedDuringARunTakeEffectAtOnce) {
  TStudy s(3);
  HandMadeGroups(s, 5, 5, 0.5, 0.5);
  s.FOptions.RecalculateAfter = 10;
  s.FOptions.StopTestReliability = 80;  // never reached by these groups
  s.FOptions.MaxSteps = 60;
  std::vector<std::int64_t> at;
  s.LearnNeuroNet({{}, [&] {
                     at.push_back(s.FStep);
                     s.FOptions.RecalculateAfter = 25;
                   }});
  EXPECT_EQ(at, (std::vector<std::int64_t>{10, 35, 60}));

  // The learning threshold: none by default (the command line's run never
  // stops on it); set during the run, the next recalculation stops.
  at.clear();
  s.FOptions.RecalculateAfter = 10;
  s.FOptions.MaxSteps = 100;
  ASSERT_FALSE(s.FOptions.StopLearnReliability);
  const auto r = s.LearnNeuroNet({{}, [&] {
                                    at.push_back(s.FStep);
                                    if (at.size() == 2) s.FOptions.StopLearnReliability = -1000;
                                  }});
  EXPECT_EQ(r.End, TLearnEnd::Threshold);
  EXPECT_EQ(r.Steps, 20);
  EXPECT_EQ(r.Message, workflow::LearningThresholdMessage(100 * s.FSummary.LearnReliability));
  EXPECT_EQ(workflow::LearningThresholdMessage(85),
            "The learning process is finished.The learning reliability is  85.0%");
}

// A model of more events than a network has inputs builds no network:
// nothing pretends to be one, the study says why, and no run starts.
TEST(LearningRun, NoNetworkForMoreInputsThanTheLimit) {
  TStudy s(2);
  s.FCharts = DailyCharts(20);
  std::vector<natal::TEvRecord> events(12001, InSign(astro::ObjSun, 1));
  s.ReplaceModelEvents(events);
  EXPECT_EQ(s.FNet, nullptr);
  EXPECT_NE(s.NetworkProblem().find("12001 events"), std::string::npos) << s.NetworkProblem();
  EXPECT_NE(s.NetworkProblem().find("12000 inputs"), std::string::npos);
  EXPECT_FALSE(s.CanLearn());
  HandMadeGroups(s, 3, 3, 0, 0);  // a model of six events: a network again
  ASSERT_NE(s.FNet, nullptr);
  EXPECT_TRUE(s.NetworkProblem().empty());
  s.ReplaceModelEvents(events);
  EXPECT_EQ(s.LearnNeuroNet().End, TLearnEnd::NotStarted);
  EXPECT_EQ(s.FStep, 0);
  EXPECT_FALSE(s.WriteNN("never"));

  // A model file that makes the model too large: the file is read, the
  // result names the limit.
  ScratchDir dir;
  natal::TEvList big;
  for (int i = 0; i < 12001; ++i) big.Add(InSign(astro::ObjMoon, 1 + i % 12));
  ASSERT_TRUE(big.SaveToFile(dir.File("big.HYP")));
  TStudy opened(2);
  const natal::TEvFileResult r = opened.OpenModelFile(dir.File("big.HYP"));
  EXPECT_FALSE(r);
  EXPECT_EQ(r.Message, opened.NetworkProblem());
  EXPECT_EQ(opened.EventCount(), 12001);
  opened.DeleteModelEvents(std::vector<int>{0});
  EXPECT_NE(opened.FNet, nullptr);
  EXPECT_EQ(opened.FNet->LayerSize(1), 12000);
}

TEST(LearningRun, BreakFromTheWindowEndsTheRunAndBreathingIsThrottled) {
  TStudy s;
  HandMadeGroups(s, 20, 20, 0, 0);
  s.FOptions.RecalculateAfter = 1000000;  // no threshold stop
  s.FBreak = true;                        // cleared when the run starts
  int breaths = 0;
  const auto r = s.LearnNeuroNet({[&] {
                                    if (++breaths == 3) s.FBreak = true;
                                  },
                                  {}});
  EXPECT_EQ(r.End, TLearnEnd::Break);
  EXPECT_EQ(breaths, 3);
  // Three breaths are at least two periods apart; steps take microseconds.
  EXPECT_GT(r.Steps, 100);

  breaths = 0;
  s.FOptions.MaxSteps = 20000;
  const auto start = std::chrono::steady_clock::now();
  s.LearnNeuroNet({[&] { ++breaths; }, {}});
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LE(breaths, elapsed / workflow::BreathePeriod + 1);
}

TEST(Reliability, AveragesTextsHistoriesAndSummary) {
  TStudy s;
  HandMadeGroups(s, 2, 2, 0, 0);
  s.FLearnYes[0].Output = 0.9, s.FLearnYes[1].Output = 0.7;
  s.FLearnNo[0].Output = 0.1, s.FLearnNo[1].Output = 0.3;
  s.FTestYes[0].Output = 0.5, s.FTestYes[1].Output = 0.4;
  s.FTestNo[0].Output = 0.5, s.FTestNo[1].Output = 0.6;
  s.UpdateReliability();
  EXPECT_NEAR(s.FSummary.LearnYesW, 80, 1e-9);
  EXPECT_NEAR(s.FSummary.LearnNoW, 20, 1e-9);
  EXPECT_NEAR(s.FSummary.TestYesW, 45, 1e-9);
  EXPECT_NEAR(s.FSummary.TestNoW, 55, 1e-9);
  EXPECT_NEAR(s.FSummary.LearnReliability, 0.6, 1e-12);
  EXPECT_NEAR(s.FSummary.TestReliability, -0.1, 1e-12);
  EXPECT_NEAR(s.FTestReliability, -10, 1e-9);
  EXPECT_EQ(s.AverageText(TGroup::LearnYes), "Av \"YES\"=80.00 points");
  EXPECT_EQ(s.AverageText(TGroup::TestNo), "Av \"YES\"=55.00 points");
  EXPECT_EQ(s.LearningReliabilityText(), "Learning Reliability=60.0%");
  EXPECT_EQ(s.TestReliabilityText(), "Test Reliability=-10.0%");
  s.UpdateReliability();
  EXPECT_EQ(s.FLearnHistory.Count(), 2);
  EXPECT_NEAR(s.FTestHistory.Items(1), -10, 1e-9);
}

TEST(Reliability, StartValuesAreFiftyPoints) {
  TStudy s;
  EXPECT_EQ(s.FSummary.LearnYesW, 50);
  EXPECT_EQ(s.FSummary.TestNoW, 50);
  EXPECT_EQ(s.FSummary.DontKnowLevel, 50);
  EXPECT_EQ(s.FOutputs.size(), 12000u);
}

TEST(RandomizeNN, ZeroesEveryOutputAndDrawsNewWeights) {
  TStudy s;
  HandMadeGroups(s, 3, 3, 0.5, 0.5);
  s.FOptions.MaxSteps = 50;
  s.LearnNeuroNet();
  const double before = s.FNet->GetConnection(3, 1, 1).Weight;
  s.RandomizeNN();
  for (TGroup g : {TGroup::LearnYes, TGroup::TestYes, TGroup::LearnNo, TGroup::TestNo})
    for (const std::string& line : s.GroupLines(g))
      EXPECT_NE(line.find("W=0.00 points"), std::string::npos) << line;
  EXPECT_NE(s.FNet->GetConnection(3, 1, 1).Weight, before);
  EXPECT_LE(std::fabs(s.FNet->GetConnection(3, 1, 1).Weight), 0.1);

  TStudy noNet;
  HandMadeGroups(noNet, 1, 1, 0.5, 0.5);
  noNet.FNet.reset();
  noNet.RandomizeNN();
  EXPECT_EQ(noNet.FTestYes[0].Output, 0.5);
}

TEST(DontKnowLevel, MeanMinimumAndMaximumOfTheShiftedCharts) {
  // Three charts with the Sun in Capricorn, Aries and Cancer, and a linear
  // network that answers 0.2, 0.4 and 0.6 to these three events alone.
  TStudy s;
  s.FCharts = {Chart(1990, 1, 5, 12), Chart(1990, 4, 5, 12), Chart(1990, 7, 5, 12)};
  s.FMeanDistance = 0;  // no shift: each chart keeps its sign
  s.FModel.Add(InSign(astro::ObjSun, 10));
  s.FModel.Add(InSign(astro::ObjSun, 1));
  s.FModel.Add(InSign(astro::ObjSun, 4));
  s.FSettings.ActivationKinds = {1, 1, 0, 0};
  s.FSettings.Noise = 0;
  s.FOptions.HiddenCount = 1;
  s.RebuildNetwork();
  // output = 0.25 (4 hidden) + 0.5 = 0.25 w + 1 for the weight w of the one input on.
  const double w[] = {-3.2, -2.4, -1.6};
  for (int i = 1; i <= 3; ++i) {
    neural::TConnection c = s.FNet->GetConnection(2, 1, i);
    c.Weight = w[i - 1];
    ASSERT_TRUE(s.FNet->SetConnection(2, 1, i, c));
  }
  neural::TConnection out = s.FNet->GetConnection(3, 1, 1);
  out.Weight = 4;
  ASSERT_TRUE(s.FNet->SetConnection(3, 1, 1, out));

  std::vector<int> percents;
  s.ComputeDontKnowLevel({[&](int p) {
                            percents.push_back(p);
                            return false;
                          },
                          {}});
  EXPECT_NEAR(s.FSummary.DontKnowLevel, 40, 1e-9);
  EXPECT_NEAR(s.FSummary.DontKnowMin, 20, 1e-9);
  EXPECT_NEAR(s.FSummary.DontKnowMax, 60, 1e-9);
  EXPECT_EQ(s.FSummary.Linear, 1);
  EXPECT_EQ(percents, (std::vector<int>{0, 33, 66}));

  // Break at once: nothing evaluated, the level is 50.
  s.ComputeDontKnowLevel({[](int) { return true; }, {}});
  EXPECT_EQ(s.FSummary.DontKnowLevel, 50);

  TStudy noNet;
  noNet.FCharts = s.FCharts;
  noNet.FSummary.DontKnowLevel = 12;
  noNet.ComputeDontKnowLevel();
  EXPECT_EQ(noNet.FSummary.DontKnowLevel, 12);
}

}  // namespace
