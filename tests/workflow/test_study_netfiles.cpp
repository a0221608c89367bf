// Network pairs (.NN1 network, .NN2 model) and the weights window's figures.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "../support/FileSizeLimit.h"
#include "StudyFixtures.h"
#include "natal/ModelFile.h"
#include "workflow/Report.h"
#include "workflow/Study.h"

namespace {

using workflow::TStudy;
using namespace workflow::testing;

// Creates the file with one character; the listing only looks at names.
void Touch(const std::string& file) { std::ofstream(file) << "x"; }

// A pair is listed by its .NN1 name only when a .NN2 of the same base exists, in either case. b
// and c lack a partner, and e.txt is ignored.
TEST(NetworkFiles, CompletePairsAreListed) {
  ScratchDir dir;
  for (const char* name : {"a.NN1", "a.NN2", "b.NN1", "c.NN2", "d.nn1", "d.nn2", "e.txt"})
    Touch(dir.File(name));
  EXPECT_EQ(workflow::ListNetworkPairs(dir.Path()), (std::vector<std::string>{"a.NN1", "d.nn1"}));
  EXPECT_TRUE(workflow::ListNetworkPairs(dir.File("no such folder")).empty());
}

// The extensions are appended unless the base already ends in one of them:
// two runs named by their month must not write the same pair.
TEST(NetworkFiles, NamesTakeBothExtensions) {
  // A dot inside the base (a month, a versioned folder) is kept. Only a trailing .NN1 or .NN2, in
  // either case, is swapped, and a folder named .NN1 stays as it is.
  const struct {
    const char *base, *extension, *name;
  } cases[] = {
      {"study", ".NN1", "study.NN1"},
      {"study.txt", ".NN2", "study.txt.NN2"},
      {"run.2024-05", ".NN1", "run.2024-05.NN1"},
      {"run.2024-06", ".NN1", "run.2024-06.NN1"},
      {"dir.v2/study", ".NN1", "dir.v2/study.NN1"},
      {"study.NN1", ".NN2", "study.NN2"},
      {"study.nn2", ".NN1", "study.NN1"},
      {"dir.NN1/study", ".NN2", "dir.NN1/study.NN2"},
  };
  // The base is streamed on failure to name the case.
  for (const auto& c : cases)
    EXPECT_EQ(workflow::WithExtension(c.base, c.extension), c.name) << c.base;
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
  // A name given with .NN1 writes study.NN1 and study.NN2, not a doubled extension.
  ASSERT_TRUE(s.WriteNN(dir.File("study.NN1")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("study.NN1")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("study.NN2")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("study.NN1.NN1")));
  EXPECT_NE(s.FSummary.DontKnowLevel, 50);  // computed before writing

  // The reader starts with 13 Sun events and a marked output. This shows the read replaces the
  // model, restores the hidden count and summary, and resets outputs to 0.
  TStudy r;
  r.FModel = SignModel(astro::ObjSun);
  r.FModel.Add(InSign(0, 1));
  r.FTestYes.push_back(natal::TNatalPerson::Create());
  r.FTestYes[0].Output = 0.7;
  // The read is by the base name, without an extension.
  ASSERT_TRUE(r.ReadNN(dir.File("study")));
  EXPECT_EQ(r.FModel.Count(), 12);  // replaced, not appended
  EXPECT_EQ(r.FOptions.HiddenCount, 7);
  EXPECT_EQ(r.FSummary, s.FSummary);
  EXPECT_EQ(r.FTestYes[0].Output, 0);
  // Each of the 7 × 12 input-to-hidden connections matches the written network.
  for (int h = 1; h <= 7; ++h)
    for (int i = 1; i <= 12; ++i)
      EXPECT_EQ(r.FNet->GetConnection(2, h, i), s.FNet->GetConnection(2, h, i));
  EXPECT_EQ(r.ModelLines(), s.ModelLines());

  // A study without a network writes nothing, not even a file.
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
  // Kept to prove that each failed read leaves the network object in place.
  const neural::TNeuroNet* before = r.FNet.get();
  {
    // A network file that is not a network, beside a valid model file.
    std::ofstream(dir.File("bad.NN1"), std::ios::binary) << "not a network";
    std::filesystem::copy_file(dir.File("good.NN2"), dir.File("bad.NN2"));
  }
  // lonely has a network but no model; missing has neither file.
  std::filesystem::copy_file(dir.File("good.NN1"), dir.File("lonely.NN1"));
  for (const char* name : {"bad", "lonely", "missing"}) {
    SCOPED_TRACE(name);
    const auto result = r.ReadNN(dir.File(name));
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.Message.empty());
    EXPECT_EQ(r.FNet.get(), before);
    // 13 = twelve Moon events plus one: the model is kept.
    EXPECT_EQ(r.FModel.Count(), 13);
  }
  // A pair whose model does not fit the network.
  std::filesystem::copy_file(dir.File("good.NN1"), dir.File("odd.NN1"));
  // Three events cannot fit the twelve-input network.
  natal::TEvList three;
  for (int i = 1; i <= 3; ++i) three.Add(InSign(0, i));
  ASSERT_TRUE(three.SaveToFile(dir.File("odd.NN2")));
  EXPECT_FALSE(r.ReadNN(dir.File("odd")));
  EXPECT_EQ(r.FNet.get(), before);
}

// Reads the whole file as binary; a missing file gives an empty string.
std::string Bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(NetworkFiles, ADiskThatFillsBetweenTheTwoFilesKeepsTheOldPair) {
  ScratchDir dir;
  TStudy s(4);
  s.FModel = SignModel(astro::ObjMoon);
  s.FOptions.HiddenCount = 7;
  s.RebuildNetwork();
  ASSERT_TRUE(s.WriteNN(dir.File("pair")));
  const std::string oldNetwork = Bytes(dir.File("pair.NN1"));
  const std::string oldModel = Bytes(dir.File("pair.NN2"));

  // A smaller network of a larger model (long comments): its network file
  // (about 2 300 bytes) fits under the limit, its model file does not.
  for (int i = 1; i <= 12; ++i) s.FModel.Add(InSign(astro::ObjSun, i), std::string(250, 'c'));
  // A single hidden neuron keeps the network file small.
  s.FOptions.HiddenCount = 1;
  s.RebuildNetwork();
  // The model text is the model file's content. A limit 500 bytes below its size lets the network
  // file through but cuts the model file.
  const std::size_t modelSize = natal::ModelFileText(s.FModel).size();
  ASSERT_GT(modelSize, 5000u);
  workflow::TNetFileResult r;
  {
    // The limit holds only inside this block.
    testing_support::ScopedFileSizeLimit full(modelSize - 500);
    ASSERT_TRUE(full.Ok());
    r = s.WriteNN(dir.File("pair"));
  }
  EXPECT_FALSE(r);
  // The failure names the model file that could not be written.
  EXPECT_NE(r.Message.find("pair.NN2"), std::string::npos) << r.Message;
  EXPECT_EQ(Bytes(dir.File("pair.NN1")), oldNetwork);
  EXPECT_EQ(Bytes(dir.File("pair.NN2")), oldModel);
  // Exactly the old pair remains: the failed write leaves no extra file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2)
      << "no temporary file left";

  // The old pair still reads: twelve Moon events and seven hidden neurons.
  TStudy back;
  ASSERT_TRUE(back.ReadNN(dir.File("pair")));
  EXPECT_EQ(back.FModel.Count(), 12);
  EXPECT_EQ(back.FNet->LayerSize(2), 7);
}

TEST(NetworkFiles, ANetworkRefusesAModelItWasNotTrainedOn) {
  ScratchDir dir;
  TStudy s;
  s.FModel = SignModel(astro::ObjMoon);
  s.RebuildNetwork();
  ASSERT_TRUE(s.WriteNN(dir.File("moon")));
  // Sun events in place of Moon events keep the count at 12, so the refusal rests on which events
  // they are, not on how many.
  ASSERT_TRUE(SignModel(astro::ObjSun).SaveToFile(dir.File("moon.NN2")));  // 12 events too

  TStudy r;
  r.FModel = SignModel(astro::ObjMars);
  // The refused read must keep the reader's Mars model.
  const std::vector<std::string> before = r.ModelLines();
  const auto refused = r.ReadNN(dir.File("moon"));
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.Message.find("not the model the network"), std::string::npos)
      << refused.Message;
  EXPECT_EQ(r.ModelLines(), before);

  // A network file of an older version has no fingerprint: read, with a note.
  ASSERT_TRUE(s.WriteNN(dir.File("old")));
  // Cutting the file's tail gives a file the reader accepts with a note about the fingerprint.
  std::string network = Bytes(dir.File("old.NN1"));
  network.resize(network.size() - 16);
  std::ofstream(dir.File("old.NN1"), std::ios::binary) << network;
  const auto old = r.ReadNN(dir.File("old"));
  ASSERT_TRUE(old) << old.Message;
  EXPECT_NE(old.Message.find("without the fingerprint"), std::string::npos) << old.Message;
}

TEST(NetworkFiles, AMissingAnswerIsNoNumberInAnyText) {
  TStudy s;
  s.FAnalysisCharts = DailyCharts(2);
  s.FAnalysisCharts[0].Name.Assign("Unanswered");
  s.FAnalysisCharts[1].Name.Assign("Answered");
  s.FAnalysisWeights.Add(common::NotComputed);
  s.FAnalysisWeights.Add(0.625);
  const std::string text = workflow::AnalysisText(s);
  // 0.625 is shown as 62.50 points: times 100, two decimals.
  EXPECT_EQ(text, "Unanswered  WEIGHT=no answer\nAnswered  WEIGHT=62.50 points\n");
  const std::string json = workflow::AnalysisJson(s);
  EXPECT_NE(json.find("\"points\":null"), std::string::npos) << json;

  // Three summary figures left unset must read "no answer" in the study text and null in its JSON.
  s.FSummary.LearnYesW = common::NotComputed;
  s.FSummary.DontKnowLevel = common::NotComputed;
  s.FSummary.TestReliability = common::NotComputed;
  const std::string study = workflow::StudyText(s, {});
  EXPECT_EQ(study.find("10000000000"), std::string::npos) << study;
  EXPECT_NE(study.find("learning \"Yes\" no answer"), std::string::npos) << study;
  EXPECT_NE(study.find("Test Reliability=no answer"), std::string::npos) << study;
  EXPECT_NE(study.find("I don't know level: no answer"), std::string::npos) << study;
  const std::string studyJson = workflow::StudyJson(s, {});
  EXPECT_NE(studyJson.find("\"LearnYesW\":null"), std::string::npos) << studyJson;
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
      // Event 2 sends 2.0 to both hidden neurons; events 1 and 3 send 0.1 and 0.3.
      c.Weight = i == 2 ? 2.0 : 0.1 * i;
      ASSERT_TRUE(s.FNet->SetConnection(2, h, i, c));
    }
  for (int h = 1; h <= 2; ++h) {
    neural::TConnection c = s.FNet->GetConnection(3, 1, h);
    c.Weight = h == 1 ? 0.5 : -1.5;
    ASSERT_TRUE(s.FNet->SetConnection(3, 1, h, c));
  }
  // Both hidden neurons see the same sum, so the answer is 0.5 − 0.25·h. Sum 0.1 gives h ≈ 0.525
  // and an answer ≈ 0.369; sum 0.3 gives ≈ 0.356; sum 2.0 gives ≈ 0.280. Hence the order is events
  // 1, 3, 2.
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
  // Each text holds the neuron, its output weight and, after @, its number, which HiddenNeuronOf
  // reads back; a text without a number gives 0.
  EXPECT_EQ(hidden.Items(0).Text, "Neuro-2  W= -1.50000@2");
  EXPECT_EQ(hidden.Items(1).Text, "Neuro-1  W=  0.50000@1");
  EXPECT_EQ(TStudy::HiddenNeuronOf(hidden.Items(0).Text), 2);
  EXPECT_EQ(TStudy::HiddenNeuronOf("no number"), 0);

  // Neuron 2's inputs start with event 2 at weight 2.0. There is no neuron 3, so its list is
  // empty.
  const auto inputs = s.HiddenNeuronInputs(2);
  ASSERT_EQ(inputs.Count(), 3);
  EXPECT_EQ(inputs.Items(0).Text, s.ModelLines()[1] + "@  2.00000");
  EXPECT_TRUE(s.HiddenNeuronInputs(3).Values().empty());

  // Without a network both lists are empty.
  TStudy none;
  EXPECT_EQ(none.InputWeights().Count(), 0);
  EXPECT_EQ(none.HiddenInfluences().Count(), 0);
}

}  // namespace
