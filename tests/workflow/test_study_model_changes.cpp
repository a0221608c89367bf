// The model operations change the model and rebuild the network only when
// the events change, ask before a network that has learned is discarded,
// and mark the groups stale.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "StudyFixtures.h"
#include "workflow/Study.h"

namespace workflow {
namespace {

using testing::DailyCharts;
using testing::InSign;
using testing::ScratchDir;
using testing::SignModel;
using Change = TStudy::TModelChange;

std::string Bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The network and the model as files, to compare bit by bit.
std::string Snapshot(const TStudy& s, const ScratchDir& dir) {
  // Both snapshot files are overwritten on each call, so two snapshots compare the network
  // weights, the summary and the model as saved at that moment.
  const std::string net = dir.File("snapshot.NN1"), model = dir.File("snapshot.HYP");
  EXPECT_TRUE(s.FNet->SaveToFile(net, s.FSummary));
  EXPECT_TRUE(s.FModel.SaveToFile(model));
  return Bytes(net) + Bytes(model);
}

// Each call below passes an empty, identical or out-of-range change. None may replace the network,
// ask a question or mark the groups stale.
TEST(StudyModelChanges, NoChangeKeepsTheNetwork) {
  ScratchDir dir;
  TStudy s;
  s.FModel = SignModel(astro::ObjSun);
  s.RebuildNetwork();
  const neural::TNeuroNet* net = s.FNet.get();
  const std::string before = Snapshot(s, dir);
  // The same events in the same order, so the replace finds no difference.
  const std::vector<natal::TEvRecord> same([&] {
    std::vector<natal::TEvRecord> v;
    for (const auto& e : s.FModel.Entries()) v.push_back(e.Event);
    return v;
  }());
  int asked = 0;
  // Counts the questions and agrees to each one, so a question would go through; asked staying 0
  // proves that none was asked.
  const TStudy::TConfirmFn confirm = [&](const std::string&) { return ++asked, true; };
  EXPECT_EQ(s.AppendModelEvents({}, confirm), Change::Unchanged);
  EXPECT_EQ(s.ReplaceModelEvents(same, confirm), Change::Unchanged);
  // -1, 12 and 40 all lie outside indices 0..11 of the twelve-event model, so nothing is deleted.
  const int outside[] = {-1, 12, 40};
  EXPECT_EQ(s.DeleteModelEvents(outside, confirm), Change::Unchanged);
  Change change = Change::Changed;
  // A missing file still returns true here. change starts as Changed, so reading Unchanged proves
  // the call wrote it.
  EXPECT_TRUE(s.OpenModelFile(dir.File("missing.HYP"), confirm, &change));
  EXPECT_EQ(change, Change::Unchanged);
  // The same pointer means the network object itself was kept.
  EXPECT_EQ(s.FNet.get(), net);
  EXPECT_EQ(Snapshot(s, dir), before);
  EXPECT_FALSE(s.GroupsStale());
  EXPECT_EQ(asked, 0);

  // An empty model with its network: clearing it again is no change.
  s.FModel.Clear();
  s.RebuildNetwork();
  net = s.FNet.get();
  EXPECT_EQ(s.ClearModel(confirm), Change::Unchanged);
  EXPECT_EQ(s.FNet.get(), net);
}

TEST(StudyModelChanges, ALearnedNetworkIsDiscardedOnlyWhenTheUserAgrees) {
  ScratchDir dir;
  TStudy s(5);
  s.FCharts = DailyCharts(40);
  s.UpdateChartStatistics();
  s.FModel = SignModel(astro::ObjSun);
  s.RebuildNetwork();
  EXPECT_FALSE(s.NetworkHasLearned());
  s.CreateRandomizeGroups(9);
  s.FOptions.MaxSteps = 300;
  s.FOptions.RecalculateAfter = 100;
  // 101 % is above any reliability, so the run goes the full 300 steps that the question then
  // names.
  s.FOptions.StopTestReliability = 101;
  s.LearnNeuroNet();
  ASSERT_TRUE(s.NetworkHasLearned());
  EXPECT_EQ(s.NetworkSteps(), 300);
  EXPECT_EQ(s.DiscardNetworkQuestion(),
            "The network has learned 300 steps; rebuilding it discards them. Continue?");

  const std::string before = Snapshot(s, dir);
  std::vector<std::string> questions;
  // Declines each question and records it, so each of the four refused operations below asks once.
  const TStudy::TConfirmFn no = [&](const std::string& q) {
    questions.push_back(q);
    return false;
  };
  const std::vector<natal::TEvRecord> more = {InSign(astro::ObjMoon, 3)};
  const int first[] = {0};
  EXPECT_EQ(s.AppendModelEvents(more, no), Change::Declined);
  EXPECT_EQ(s.ReplaceModelEvents(more, no), Change::Declined);
  EXPECT_EQ(s.DeleteModelEvents(first, no), Change::Declined);
  EXPECT_EQ(s.ClearModel(no), Change::Declined);
  EXPECT_EQ(questions.size(), 4u);
  // A declined change leaves the network, summary and model byte for byte.
  EXPECT_EQ(Snapshot(s, dir), before);
  EXPECT_FALSE(s.GroupsStale());

  // Agreeing appends the Moon event: 12 + 1 = 13 inputs, a network that has not learned, and stale
  // groups.
  EXPECT_EQ(s.AppendModelEvents(more, [](const std::string&) { return true; }), Change::Changed);
  EXPECT_EQ(s.EventCount(), 13);
  EXPECT_FALSE(s.NetworkHasLearned());
  EXPECT_EQ(s.FNet->LayerSize(1), 13);
  EXPECT_TRUE(s.GroupsStale());
  // A fresh network is rebuilt without a question.
  EXPECT_EQ(s.ClearModel(no), Change::Changed);
  // Still four: the fresh network was cleared without a question.
  EXPECT_EQ(questions.size(), 4u);
  // Recreating the groups clears the stale mark.
  s.CreateRandomizeGroups(9);
  EXPECT_FALSE(s.GroupsStale());
}

TEST(StudyModelChanges, AnUnreadableModelFileLeavesTheModel) {
  ScratchDir dir;
  TStudy s;
  s.FModel = SignModel(astro::ObjSun);
  s.RebuildNetwork();
  const neural::TNeuroNet* net = s.FNet.get();
  // A folder in place of the file cannot be read.
  std::filesystem::create_directories(dir.File("folder.HYP"));
  // change starts as Changed, so Unchanged proves the failed open wrote it.
  Change change = Change::Changed;
  EXPECT_FALSE(s.OpenModelFile(dir.File("folder.HYP"), {}, &change));
  EXPECT_EQ(change, Change::Unchanged);
  EXPECT_EQ(s.EventCount(), 12);
  EXPECT_EQ(s.FNet.get(), net);

  // Opening this file adds its one Mars event to the twelve already in the model, giving 13
  // inputs.
  natal::TEvList other;
  other.Add(InSign(astro::ObjMars, 1));
  ASSERT_TRUE(other.SaveToFile(dir.File("mars.HYP")));
  EXPECT_TRUE(s.OpenModelFile(dir.File("mars.HYP"), {}, &change));
  EXPECT_EQ(change, Change::Changed);
  EXPECT_EQ(s.EventCount(), 13);
  EXPECT_EQ(s.FNet->LayerSize(1), 13);
}

}  // namespace
}  // namespace workflow
