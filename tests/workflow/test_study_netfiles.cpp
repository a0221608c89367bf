// Network pairs (.NN1 network, .NN2 model) and the weights window's figures.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "StudyFixtures.h"
#include "workflow/Study.h"

namespace {

using workflow::TStudy;
using namespace workflow::testing;

void Touch(const std::string& file) { std::ofstream(file) << "x"; }

TEST(NetworkFiles, CompletePairsAreListed) {
  ScratchDir dir;
  for (const char* name : {"a.NN1", "a.NN2", "b.NN1", "c.NN2", "d.nn1", "d.nn2", "e.txt"})
    Touch(dir.File(name));
  EXPECT_EQ(workflow::ListNetworkPairs(dir.Path()), (std::vector<std::string>{"a.NN1", "d.nn1"}));
  EXPECT_TRUE(workflow::ListNetworkPairs(dir.File("no such folder")).empty());
}

TEST(NetworkFiles, NamesTakeBothExtensions) {
  EXPECT_EQ(workflow::WithExtension("study", ".NN1"), "study.NN1");
  EXPECT_EQ(workflow::WithExtension("study.txt", ".NN2"), "study.NN2");
  EXPECT_EQ(workflow::WithExtension("dir.v2/study", ".NN1"), "dir.v2/study.NN1");
}

TEST(NetworkFiles, WrittenPairReadsBackWithItsModelAndSummary) {
  ScratchDir dir;
  TStudy s(4);
  s.FCharts = DailyCharts(12);
  s.UpdateChartStatistics();
  s.FModel = SignModel(astro::ObjMoon);
  s.FOptions.HiddenCount = 7;
  s.RebuildNetwork();
  s.FSummary.TestReliability = 0.123;
  ASSERT_TRUE(s.WriteNN(dir.File("study.txt")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("study.NN1")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("study.NN2")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("study.txt")));
  EXPECT_NE(s.FSummary.DontKnowLevel, 50);  // computed before writing

  TStudy r;
  r.FModel = SignModel(astro::ObjSun);
  r.FModel.Add(InSign(0, 1));
  r.FTestYes.push_back(natal::TNatalPerson::Create());
  r.FTestYes[0].Output = 0.7;
  ASSERT_TRUE(r.ReadNN(dir.File("study")));
  EXPECT_EQ(r.FModel.Count(), 12);  // replaced, not appended
  EXPECT_EQ(r.FOptions.HiddenCount, 7);
  EXPECT_EQ(r.FSummary, s.FSummary);
  EXPECT_EQ(r.FTestYes[0].Output, 0);
  for (int h = 1; h <= 7; ++h)
    for (int i = 1; i <= 12; ++i)
      EXPECT_EQ(r.FNet->GetConnection(2, h, i), s.FNet->GetConnection(2, h, i));
  EXPECT_EQ(r.ModelLines(), s.ModelLines());

  TStudy none;
  EXPECT_FALSE(none.WriteNN(dir.File("nothing")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("nothing.NN1")));
}

TEST(NetworkFiles, FailedReadKeepsTheStudysNetworkAndModel) {
  ScratchDir dir;
  TStudy s;
  s.FModel = SignModel(astro::ObjSun);
  s.RebuildNetwork();
  ASSERT_TRUE(s.WriteNN(dir.File("good")));

  TStudy r;
  r.FModel = SignModel(astro::ObjMoon);
  r.FModel.Add(InSign(1, 1));
  r.RebuildNetwork();
  const neural::TNeuroNet* before = r.FNet.get();
  {
    std::ofstream(dir.File("bad.NN1"), std::ios::binary) << "not a network";
    std::filesystem::copy_file(dir.File("good.NN2"), dir.File("bad.NN2"));
  }
  std::filesystem::copy_file(dir.File("good.NN1"), dir.File("lonely.NN1"));
  for (const char* name : {"bad", "lonely", "missing"}) {
    SCOPED_TRACE(name);
    const auto result = r.ReadNN(dir.File(name));
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.Message.empty());
    EXPECT_EQ(r.FNet.get(), before);
    EXPECT_EQ(r.FModel.Count(), 13);
  }
  // A pair whose model does not fit the network.
  std::filesystem::copy_file(dir.File("good.NN1"), dir.File("odd.NN1"));
  natal::TEvList three;
  for (int i = 1; i <= 3; ++i) three.Add(InSign(0, i));
  ASSERT_TRUE(three.SaveToFile(dir.File("odd.NN2")));
  EXPECT_FALSE(r.ReadNN(dir.File("odd")));
  EXPECT_EQ(r.FNet.get(), before);
}

TEST(Weights, InputWeightsAreTheAnswersToOneEventAloneLargestFirst) {
  TStudy s;
  s.FModel.Add(InSign(0, 1));
  s.FModel.Add(InSign(0, 2));
  s.FModel.Add(InSign(0, 3));
  s.FSettings.Noise = 0;
  s.FOptions.HiddenCount = 2;
  s.RebuildNetwork();
  // Hidden sums 0.1, 2.0 and 0.3 for events 1, 2 and 3 alone; the output
  // weights 0.5 and -1.5 turn a larger sum into a smaller answer.
  for (int h = 1; h <= 2; ++h)
    for (int i = 1; i <= 3; ++i) {
      neural::TConnection c = s.FNet->GetConnection(2, h, i);
      c.Weight = i == 2 ? 2.0 : 0.1 * i;
      ASSERT_TRUE(s.FNet->SetConnection(2, h, i, c));
    }
  for (int h = 1; h <= 2; ++h) {
    neural::TConnection c = s.FNet->GetConnection(3, 1, h);
    c.Weight = h == 1 ? 0.5 : -1.5;
    ASSERT_TRUE(s.FNet->SetConnection(3, 1, h, c));
  }
  auto answer = [](double sum) {  // sigmoid hidden neurons, linear output
    const double h = 1 / (1 + std::exp(-sum));
    return 0.25 * (0.5 * h - 1.5 * h) + 0.5;
  };
  const auto weights = s.InputWeights();
  const auto lines = s.ModelLines();
  ASSERT_EQ(weights.Count(), 3);
  EXPECT_EQ(weights.Items(0).Text, lines[0]);
  EXPECT_EQ(weights.Items(1).Text, lines[2]);
  EXPECT_EQ(weights.Items(2).Text, lines[1]);
  EXPECT_NEAR(weights.Items(0).Value, answer(0.1), 1e-12);
  EXPECT_NEAR(weights.Items(2).Value, answer(2.0), 1e-12);

  const auto hidden = s.HiddenInfluences();
  ASSERT_EQ(hidden.Count(), 2);
  EXPECT_EQ(hidden.Items(0).Text, "Neuro-2  W= -1.50000@2");
  EXPECT_EQ(hidden.Items(1).Text, "Neuro-1  W=  0.50000@1");
  EXPECT_EQ(TStudy::HiddenNeuronOf(hidden.Items(0).Text), 2);
  EXPECT_EQ(TStudy::HiddenNeuronOf("no number"), 0);

  const auto inputs = s.HiddenNeuronInputs(2);
  ASSERT_EQ(inputs.Count(), 3);
  EXPECT_EQ(inputs.Items(0).Text, s.ModelLines()[1] + "@  2.00000");
  EXPECT_TRUE(s.HiddenNeuronInputs(3).Values().empty());

  TStudy none;
  EXPECT_EQ(none.InputWeights().Count(), 0);
  EXPECT_EQ(none.HiddenInfluences().Count(), 0);
}

}  // namespace
