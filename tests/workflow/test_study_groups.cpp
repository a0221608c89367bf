// "Step 3: Create Randomize Groups", "Randomize Testing Group", and the
// reproducibility of groups built on several threads.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "StudyFixtures.h"
#include "astro/TimeScales.h"
#include "workflow/NatalPersonInput.h"
#include "workflow/Study.h"

namespace {

using workflow::TGroup;
using workflow::TMixChoice;
using workflow::TStudy;
using namespace workflow::testing;

// A study of the given charts and the Sun-in-signs model (cheap factors).
void Prepare(TStudy& s, const std::vector<chartdata::TChartRecord>& charts) {
  s.FCharts = charts;
  // Statistics come before the groups because they set FMeanDistance. The time-shift controls and
  // RandomizeTestingGroup scale their shifts by it.
  s.UpdateChartStatistics();
  s.FModel = SignModel(astro::ObjSun);
  // The network is built after the model so that its layers match the model's events. Twelve sign
  // events give 12 inputs and 24 hidden neurons.
  s.RebuildNetwork();
}

// Each chart becomes one "yes" person and one control. The four groups together therefore hold
// twice the number of charts, for example 40 for 20 charts.
std::size_t Total(const TStudy& s) {
  return s.FLearnYes.size() + s.FLearnNo.size() + s.FTestYes.size() + s.FTestNo.size();
}

TEST(StudyGroups, SplitKeepsPairsTogetherAtTheTestPercentage) {
  TStudy s;
  Prepare(s, RandomCharts(1000, 11));
  s.FOptions.TestGroupPercent = 20;
  // The argument is the seed of the split. Which charts land in the test group is a random draw,
  // so the test below checks a range and not an exact size.
  s.CreateRandomizeGroups(5);
  EXPECT_EQ(s.FLearnYes.size(), s.FLearnNo.size());
  EXPECT_EQ(s.FTestYes.size(), s.FTestNo.size());
  // Every chart appears exactly once as a "yes" person, either in learning or in testing.
  EXPECT_EQ(s.FLearnYes.size() + s.FTestYes.size(), 1000u);
  // Binomial(1000, 0.2): 200 +- 12.6; 5 standard deviations either side.
  EXPECT_GT(s.FTestYes.size(), 137u);
  EXPECT_LT(s.FTestYes.size(), 263u);
  EXPECT_TRUE(s.CanLearn());
  // Controls made by the default mix carry this fixed name, not the name of a chart.
  for (const auto& p : s.FLearnNo) EXPECT_EQ(p.Name.Str(), "Random Chart");
  for (const auto& p : s.FLearnYes) {
    ASSERT_EQ(p.Factors.size(), 12u);
    int signs = 0;
    for (auto f : p.Factors) signs += f;
    EXPECT_EQ(signs, 1);  // the Sun is in exactly one sign
  }
}

TEST(StudyGroups, FewerThanSixChartsLeaveTheGroupsEmpty) {
  TStudy s;
  Prepare(s, DailyCharts(20));
  s.CreateRandomizeGroups(1);
  // Twenty charts give 20 "yes" persons and 20 controls.
  ASSERT_EQ(Total(s), 40u);
  s.FCharts.resize(5);
  // With five charts the groups are emptied. The earlier 40 persons do not survive.
  s.CreateRandomizeGroups(1);
  EXPECT_EQ(Total(s), 0u);
  s.FCharts.resize(6);
  s.CreateRandomizeGroups(1);
  // Six is the smallest count that builds groups: 6 + 6 = 12.
  EXPECT_EQ(Total(s), 12u);
}

TEST(StudyGroups, TimeShiftControlsStayWithinTheMeanDistance) {
  // Every chart within one day: <T> is below a day and so is every shift.
  std::vector<chartdata::TChartRecord> charts;
  const double t = astro::DateToChartTime(1995, 7, 7, 0);
  // Forty charts are spaced 36 minutes apart over one day. The mean distance is below a day, and
  // so is any shift scaled by it.
  for (int i = 0; i < 40; ++i) charts.push_back(ChartAt(t + i * astro::OneDay / 40));
  TStudy s;
  Prepare(s, charts);
  s.FOptions.Mix = TMixChoice::MixData;
  s.CreateRandomizeGroups(3);
  // The k-th control is paired with the k-th "yes" person of the same group. The check relies on
  // that order.
  for (auto [yes, no] : {std::pair{&s.FLearnYes, &s.FLearnNo}, std::pair{&s.FTestYes, &s.FTestNo}})
    for (std::size_t k = 0; k < yes->size(); ++k) {
      const double d = std::fabs((*no)[k].BirthMoment() - (*yes)[k].BirthMoment());
      EXPECT_LE(d, astro::OneDay + 1e-9);
      EXPECT_EQ((*no)[k].Birth.Latitude, (*yes)[k].Birth.Latitude);  // same place
    }
}

TEST(StudyGroups, MixedControlsTakeEachPartFromSomeChart) {
  std::vector<chartdata::TChartRecord> charts;
  for (int i = 0; i < 6; ++i)
    charts.push_back(Chart(1960 + i, 1 + i, 3 + i, 1.1 + i, "c", -3 + i, 10.1 + i, 20.2 + i));
  TStudy s;
  Prepare(s, charts);
  s.CreateRandomizeGroups(9);
  std::set<int> years, months, days;
  std::set<double> times, zones, lats, lons;
  for (const auto& c : charts) {
    years.insert(c.Year), months.insert(c.Month), days.insert(c.Day);
    times.insert(c.Time), zones.insert(c.Zone), lats.insert(c.Latitude), lons.insert(c.Longitude);
  }
  // Both control groups are checked: the learning one and the testing one.
  for (const auto* group : {&s.FLearnNo, &s.FTestNo})
    for (const auto& p : *group) {
      EXPECT_TRUE(years.count(p.Birth.Year));
      EXPECT_TRUE(months.count(p.Birth.Month));
      EXPECT_TRUE(days.count(p.Birth.Day));
      EXPECT_TRUE(times.count(p.Birth.Time));
      EXPECT_TRUE(zones.count(p.Birth.Zone));
      // Latitude and longitude come from one chart together.
      const auto lat = std::find_if(charts.begin(), charts.end(),
                                    [&](const auto& c) { return c.Latitude == p.Birth.Latitude; });
      ASSERT_NE(lat, charts.end());
      EXPECT_EQ(lat->Longitude, p.Birth.Longitude);
      // Mixed controls carry no place text.
      EXPECT_TRUE(p.Birth.Place.View().empty());
    }
}

TEST(StudyGroups, BreakKeepsTheChartsMadeBeforeIt) {
  TStudy s;
  Prepare(s, DailyCharts(40));
  s.FThreads = 2;
  int calls = 0;
  std::vector<int> percents;
  // The callback receives the percentage done. Returning true stops the run, like the "Break"
  // button.
  s.CreateRandomizeGroups(4, {[&](int percent) {
                                percents.push_back(percent);
                                return ++calls > 10;  // pressed while the 11th chart is due
                              },
                              {}});
  // Ten charts were finished before the break. Each gave one "yes" person and one control.
  EXPECT_EQ(s.FLearnYes.size() + s.FTestYes.size(), 10u);
  EXPECT_EQ(s.FLearnNo.size() + s.FTestNo.size(), 10u);
  EXPECT_EQ(percents.front(), 0);
  EXPECT_EQ(percents.back(), 25);  // 10 x 100 / 40
  // The ten made are the first ten charts, in order.
  std::vector<std::string> names;
  for (const auto* g : {&s.FLearnYes, &s.FTestYes})
    for (const auto& p : *g) names.push_back(p.Name.Str());
  // The ten persons are split between learning and testing, so the names are compared as sorted
  // sets.
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected;
  for (int i = 0; i < 10; ++i) expected.push_back("Day " + std::to_string(i));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

TEST(StudyGroups, SameSeedSameGroupsOnAnyNumberOfThreads) {
  const auto charts = RandomCharts(120, 21);
  std::vector<std::unique_ptr<TStudy>> runs;
  for (int threads : {1, 2, 5}) {
    // The constructor seed drives the study's own generator. The 1234 passed below seeds the group
    // split.
    auto s = std::make_unique<TStudy>(77);
    Prepare(*s, charts);
    s->FThreads = threads;
    // A short run that still records learning and testing history several times. These histories
    // must match across thread counts too.
    s->FOptions.RecalculateAfter = 50;
    s->FOptions.MaxSteps = 400;
    s->FOptions.StopTestReliability = 80;
    s->CreateRandomizeGroups(1234);
    s->LearnNeuroNet();
    runs.push_back(std::move(s));
  }
  const TStudy& a = *runs[0];
  for (std::size_t r = 1; r < runs.size(); ++r) {
    SCOPED_TRACE("run " + std::to_string(r));
    const TStudy& b = *runs[r];
    for (TGroup g : {TGroup::LearnYes, TGroup::TestYes, TGroup::LearnNo, TGroup::TestNo}) {
      // Groups are compared person by person and in order: names, moments, factor vectors and
      // target outputs.
      ASSERT_EQ(a.Group(g).size(), b.Group(g).size());
      for (std::size_t k = 0; k < a.Group(g).size(); ++k) {
        const auto& p = a.Group(g)[k];
        const auto& q = b.Group(g)[k];
        EXPECT_EQ(p.Name, q.Name);
        EXPECT_EQ(p.BirthMoment(), q.BirthMoment());
        EXPECT_EQ(p.Factors, q.Factors);
        EXPECT_EQ(p.Output, q.Output);
      }
    }
    EXPECT_EQ(a.FLearnHistory.Values(), b.FLearnHistory.Values());
    EXPECT_EQ(a.FTestHistory.Values(), b.FTestHistory.Values());
    EXPECT_EQ(a.FSummary, b.FSummary);
  }
}

// The stages that answer for many persons at once (testing figures, the
// "I don't know" level, the list analysis) give what a plain loop over the
// persons on the study's own network and generator gives, on any number of
// threads: the answers, the generator afterwards, and the network's last pass.
TEST(StudyGroups, AnswersForManyPersonsAreThoseOfThePlainLoopOnAnyNumberOfThreads) {
  const auto charts = RandomCharts(90, 31);
  const auto listed = RandomCharts(23, 32);
  struct Run {
    std::vector<double> yes, no, analysis;
    workflow::TTestingEvaluation testing;
    neural::TNetSummary summary;
    std::uint64_t next = 0;
    std::vector<double> hidden;
  };
  // Reads the outputs that the network's last pass left in layer 2. Neurons there are numbered
  // from 1.
  const auto hiddenOutputs = [](const TStudy& s) {
    std::vector<double> v;
    for (int h = 1; h <= s.FNet->LayerSize(2); ++h) v.push_back(s.FNet->NeuronOutput(2, h));
    return v;
  };
  std::vector<Run> runs;
  for (int threads : {1, 2, 5}) {
    SCOPED_TRACE(threads);
    TStudy s(9);
    Prepare(s, charts);
    s.FThreads = threads;
    s.FOptions.MaxSteps = 300;
    s.FOptions.StopTestReliability = 80;
    s.CreateRandomizeGroups(99);
    s.LearnNeuroNet();

    // The plain loop, on a copy of the network and of the generator.
    neural::TNeuroNet net = s.FNet->Copy();
    common::TRandom random = s.FRandom;
    const auto answer = [&](const natal::TNatalPerson& p) {
      double out[1];
      // Compute takes the generator, so an answer depends on the draws made before it. The loop
      // therefore runs test "yes" first, then test "no".
      net.Compute(workflow::TNatalPersonInput(p), out, random);
      return out[0];
    };
    Run r;
    for (const auto& p : s.FTestYes) r.yes.push_back(answer(p));
    for (const auto& p : s.FTestNo) r.no.push_back(answer(p));
    r.testing = s.EvaluateTestingGroups(5, 200);
    // Evaluation must give the same answers, in the same order, as the loop.
    EXPECT_EQ(r.testing.YesAnswers, r.yes);
    EXPECT_EQ(r.testing.NoAnswers, r.no);
    // The study's generator must end where the copy ended. Evaluation draws the same numbers in
    // the same order, whatever the thread count.
    EXPECT_TRUE(s.FRandom == random);
    r.hidden = hiddenOutputs(s);
    // The study's network must keep the hidden outputs of the same last person that the loop ended
    // on.
    for (int h = 1; h <= net.LayerSize(2); ++h) EXPECT_EQ(r.hidden[h - 1], net.NeuronOutput(2, h));

    // The analysis draws its noise from a generator of its own seed and
    // leaves the study's generator alone.
    s.FAnalysisCharts = listed;
    const common::TRandom studyRandom = s.FRandom;
    ASSERT_TRUE(s.Analyze());
    // The lambda holds `random` by reference. Reseeding it here makes the loop use the analysis
    // noise generator.
    random = common::TRandom(workflow::AnalysisNoiseSeed);
    for (const auto& c : listed) {
      // Each listed chart becomes a person the way Analyze builds one: the event moment comes from
      // the name, and the factors come from the study's model.
      const natal::TNatalPerson p = [&] {
        auto q = natal::TNatalPerson::CreateFromChart(c, natal::EventMomentFromName(c.Name.View()),
                                                      0, 0);
        q.ComputeFactors(s.FModel);
        return q;
      }();
      r.analysis.push_back(answer(p));
    }
    EXPECT_EQ(s.FAnalysisWeights.Values(), r.analysis);
    // The analysis must not advance the study's own generator.
    EXPECT_TRUE(s.FRandom == studyRandom);
    for (int h = 1; h <= net.LayerSize(2); ++h)
      EXPECT_EQ(s.FNet->NeuronOutput(2, h), net.NeuronOutput(2, h));

    s.ComputeDontKnowLevel();
    r.summary = s.FSummary;
    // The next draw after ComputeDontKnowLevel is compared across thread counts. This shows the
    // level used the same number of draws on each.
    r.next = s.FRandom.Next();
    runs.push_back(r);
  }
  for (std::size_t k = 1; k < runs.size(); ++k) {
    EXPECT_EQ(runs[k].yes, runs[0].yes);
    // Only whether the p-value was reached is compared across runs, alongside the answer lists.
    EXPECT_EQ(runs[k].testing.PValue.Reached, runs[0].testing.PValue.Reached);
    EXPECT_EQ(runs[k].analysis, runs[0].analysis);
    EXPECT_EQ(runs[k].summary, runs[0].summary);
    EXPECT_EQ(runs[k].next, runs[0].next);
  }
}

TEST(StudyGroups, RandomizingTheTestingGroupMovesBirthsAndRecomputesFactors) {
  TStudy s;
  Prepare(s, RandomCharts(60, 5));
  // Half the charts go to testing, so the check below sees many persons.
  s.FOptions.TestGroupPercent = 50;
  s.CreateRandomizeGroups(8);
  ASSERT_FALSE(s.FTestYes.empty());
  const auto learnBefore = s.FLearnYes;
  auto before = s.FTestYes;
  before.insert(before.end(), s.FTestNo.begin(), s.FTestNo.end());
  for (auto* g : {&s.FTestYes, &s.FTestNo})
    for (auto& p : *g) std::fill(p.Factors.begin(), p.Factors.end(), 7);

  // With a zero spread no birth moves. The factors must return to the values of the unmoved
  // births.
  s.FOptions.RandomizeTestDT = 0;
  s.RandomizeTestingGroup(3);
  std::size_t k = 0;
  for (auto* g : {&s.FTestYes, &s.FTestNo})
    for (auto& p : *g) {
      EXPECT_NEAR(p.BirthMoment(), before[k].BirthMoment(), 1e-12);
      EXPECT_EQ(p.Factors, before[k].Factors);  // recomputed from the unmoved birth
      ++k;
    }

  s.FOptions.RandomizeTestDT = 0.1;
  // The same seed is used again, now with a spread of a tenth of the mean distance.
  s.RandomizeTestingGroup(3);
  const double range = 0.1 * s.FMeanDistance;
  k = 0;
  int moved = 0;
  for (auto* g : {&s.FTestYes, &s.FTestNo})
    for (auto& p : *g) {
      const double d = p.BirthMoment() - before[k].BirthMoment();
      // Each shift stays within 0.1 × FMeanDistance, plus one second for rounding to a whole
      // second.
      EXPECT_LE(std::fabs(d), range + astro::OneDay / 86400);  // plus the rounding to a second
      // A shift counts as a move only if it exceeds an hour. More than half the persons must have
      // moved.
      moved += std::fabs(d) > astro::OneDay / 24;
      ++k;
    }
  EXPECT_GT(moved, static_cast<int>(before.size()) / 2);
  // Only the testing groups are randomized. Learning births keep their moments.
  for (std::size_t i = 0; i < learnBefore.size(); ++i)
    EXPECT_EQ(s.FLearnYes[i].BirthMoment(), learnBefore[i].BirthMoment());  // learning untouched

  TStudy few;
  Prepare(few, DailyCharts(5));
  // A testing person is added by hand to a study of five charts. This lets the guard on chart
  // count be seen on its own.
  few.FTestYes.push_back(
      natal::TNatalPerson::CreateFromChart(few.FCharts[0], common::NotComputed, 0, 0));
  const double t = few.FTestYes[0].BirthMoment();
  few.FOptions.RandomizeTestDT = 5;
  few.RandomizeTestingGroup(1);  // fewer than 6 charts: nothing
  EXPECT_EQ(few.FTestYes[0].BirthMoment(), t);
}

TEST(StudyGroups, ListLinesAndHints) {
  TStudy s;
  Prepare(s, DailyCharts(12));
  // At 1% nearly every chart lands in learning, so the learning list is not empty.
  s.FOptions.TestGroupPercent = 1;
  s.CreateRandomizeGroups(2);
  const auto lines = s.GroupLines(TGroup::LearnYes);
  ASSERT_EQ(lines.size(), s.FLearnYes.size());
  // A line is the person's name followed by its weight with two decimals. Before learning that
  // weight is 0.00.
  EXPECT_EQ(lines[0], s.FLearnYes[0].Name.Str() + "  W=0.00 points");
  EXPECT_EQ(s.GroupHint(TGroup::LearnNo), std::to_string(s.FLearnNo.size()) + " Charts");
  // FreeGroups empties all four groups. The hint then reports zero charts.
  s.FreeGroups();
  EXPECT_EQ(Total(s), 0u);
  EXPECT_EQ(s.GroupHint(TGroup::TestYes), "0 Charts");
}

}  // namespace

namespace {

// The window's event loop runs inside long operations; what the user can
// press there must not pull the charts or groups from under them.
TEST(StudyBusy, NothingChangesUnderARunningOperation) {
  TStudy s;
  Prepare(s, DailyCharts(30));
  bool checked = false;
  // At 50% the callback tries every change a user could press. While busy, each must be refused or
  // must do nothing.
  s.CreateRandomizeGroups(6, {[&](int percent) {
                                if (percent == 50) {
                                  checked = true;
                                  EXPECT_TRUE(s.Busy());
                                  EXPECT_FALSE(s.CanCreateGroups());
                                  EXPECT_FALSE(s.PanelsEnabled());
                                  s.ClearCharts();
                                  s.FreeGroups();
                                  s.ClearModel();
                                  // Loading while busy is marked Refused, not treated as a failed
                                  // read.
                                  EXPECT_TRUE(s.LoadChartFile("x.qnt").Refused);
                                  EXPECT_EQ(s.DeleteDoubleCharts(), 0);
                                  s.CreateRandomizeGroups(1);
                                }
                                return false;
                              },
                              {}});
  EXPECT_TRUE(checked);
  EXPECT_FALSE(s.Busy());
  // After the run everything is as before: 30 charts, 12 events, and groups built from all 30
  // charts.
  EXPECT_EQ(s.ChartCount(), 30);
  EXPECT_EQ(s.EventCount(), 12);
  EXPECT_EQ(s.FLearnYes.size() + s.FTestYes.size(), 30u);

  // During the learning run: "Step 3" and the model do nothing; Break works.
  s.FOptions.RecalculateAfter = 10;
  s.FOptions.StopTestReliability = 80;
  const auto groups = s.FLearnYes.size();
  const auto r = s.LearnNeuroNet({{}, [&] {
                                    s.CreateRandomizeGroups(2);
                                    s.FOptions.HiddenCount = 5;
                                    s.RebuildNetwork();
                                    s.FBreak = true;
                                  }});
  // Learning ends by Break after 11 steps. The groups keep their size and the hidden layer keeps
  // 24 neurons, although HiddenCount was set to 5.
  EXPECT_EQ(r.End, workflow::TLearnEnd::Break);
  EXPECT_EQ(r.Steps, 11);
  EXPECT_EQ(s.FLearnYes.size(), groups);
  EXPECT_EQ(s.FNet->LayerSize(2), 24);
  EXPECT_TRUE(s.CanCreateGroups());
}

// Groups hold the factor vectors of the model they were made for. Every way
// the model can change after step 3 leaves them stale: learning, the
// analyses and "Write NN" are refused with one message, "Step 4" is off,
// and step 3 makes them good again. What leaves the model alone does not.
TEST(StudyStaleGroups, AModelChangeRefusesLearningAnalysesAndWriteNN) {
  ScratchDir dir;
  {
    // A network pair of another model (the Moon in the signs).
    TStudy other(4);
    other.FModel = SignModel(astro::ObjMoon);
    other.RebuildNetwork();
    ASSERT_TRUE(other.WriteNN(dir.File("moon")));
    TStudy same(4);
    same.FModel = SignModel(astro::ObjSun);
    same.RebuildNetwork();
    ASSERT_TRUE(same.WriteNN(dir.File("sun")));
    natal::TEvList more = SignModel(astro::ObjMars);
    ASSERT_TRUE(more.SaveToFile(dir.File("mars.HYP")));
  }
  const natal::TEvList moon = SignModel(astro::ObjMoon);
  // The Moon model's events are reused by the "generator" and "editor" changes.
  const std::vector<natal::TEvRecord> moonEvents = [&] {
    std::vector<natal::TEvRecord> e;
    for (const auto& entry : moon.Entries()) e.push_back(entry.Event);
    return e;
  }();
  struct Change {
    const char* name;
    std::function<void(TStudy&)> apply;
    bool stale;
  } changes[] = {
      {"delete one event", [](TStudy& s) { s.DeleteModelEvents(std::vector<int>{0}); }, true},
      {"generator", [&](TStudy& s) { s.ReplaceModelEvents(moonEvents); }, true},
      {"editor", [&](TStudy& s) { s.AppendModelEvents(moonEvents); }, true},
      {"open a model", [&](TStudy& s) { ASSERT_TRUE(s.OpenModelFile(dir.File("mars.HYP"))); },
       true},
      {"read a network of another model",
       [&](TStudy& s) { ASSERT_TRUE(s.ReadNN(dir.File("moon"))); }, true},
      {"read a network of the same model",
       [&](TStudy& s) { ASSERT_TRUE(s.ReadNN(dir.File("sun"))); }, false},
      {"new hidden count", [](TStudy& s) { s.SetHiddenCount(7); }, false},
  };
  // Each change runs on a fresh study whose groups are freshly made and not stale.
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    TStudy s(5);
    Prepare(s, DailyCharts(40));
    s.FOptions.TestGroupPercent = 50;
    s.FOptions.MaxSteps = 20;
    s.CreateRandomizeGroups(9);
    ASSERT_FALSE(s.GroupsStale());
    ASSERT_TRUE(s.CanLearn());
    change.apply(s);
    EXPECT_EQ(s.GroupsStale(), change.stale);
    EXPECT_EQ(s.CanLearn(), !change.stale);
    const workflow::TLearnResult learned = s.LearnNeuroNet();
    // Changes that keep the model leave the groups usable. Learning runs to its 20-step limit.
    if (!change.stale) {
      EXPECT_EQ(learned.End, workflow::TLearnEnd::StepLimit);
      continue;
    }
    EXPECT_EQ(learned.End, workflow::TLearnEnd::NotStarted);
    EXPECT_EQ(learned.Message, workflow::StaleGroupsMessage);
    // A refused learning run takes no step.
    EXPECT_EQ(s.FStep, 0);
    // Evaluation gives no answers on stale groups.
    EXPECT_EQ(s.EvaluateTestingGroups(1, 10).YesCount, 0);
    s.FAnalysisCharts = DailyCharts(2);
    const workflow::TOperationResult analysed = s.Analyze();
    EXPECT_FALSE(analysed);
    EXPECT_EQ(analysed.Message, workflow::StaleGroupsMessage);
    const workflow::TOperationResult span = s.CalculateSpan();
    EXPECT_EQ(span.Message, workflow::StaleGroupsMessage);
    EXPECT_EQ(s.FSpanCurve.Count(), 0);
    const workflow::TNetFileResult written = s.WriteNN(dir.File("stale"));
    EXPECT_FALSE(written);
    EXPECT_EQ(written.Message, workflow::StaleGroupsMessage);
    // A refused write leaves no network file on disk.
    EXPECT_FALSE(std::filesystem::exists(dir.File("stale.NN1")));

    // Step 3 again: the groups are of the model now.
    s.CreateRandomizeGroups(9);
    EXPECT_FALSE(s.GroupsStale());
    EXPECT_TRUE(s.CanLearn());
    EXPECT_EQ(s.LearnNeuroNet().End, workflow::TLearnEnd::StepLimit);
    EXPECT_TRUE(s.Analyze());
    EXPECT_EQ(s.FAnalysisWeights.Count(), 2);
  }
}

}  // namespace
