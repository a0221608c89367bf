// The checks beside a study: control quality, retrained null, placebo,
// folds, intervals and event importance, on small sets of planted and of
// uniformly random charts; the same figures whatever the threads or shards.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "StudyFixtures.h"
#include "common/NumberText.h"
#include "workflow/ControlCheck.h"
#include "workflow/Importance.h"
#include "workflow/JsonReader.h"
#include "workflow/RefereeFigures.h"
#include "workflow/Replicates.h"
#include "workflow/Sha256.h"
#include "workflow/Study.h"
#include "workflow/StudyReport.h"

namespace {

using namespace workflow;
using namespace workflow::testing;

// A study with its groups made and (unless `learn` is false) its network
// trained, small and fast; `tune` may change the options before the groups.
std::unique_ptr<TStudy> SmallStudy(const std::vector<chartdata::TChartRecord>& charts,
                                   natal::TEvList model, TMixChoice mix, std::uint64_t seed,
                                   const std::function<void(TStudyOptions&)>& tune = {},
                                   bool learn = true) {
  auto s = std::make_unique<TStudy>(seed);
  s->FCharts = charts;
  s->UpdateChartStatistics();
  s->FModel = std::move(model);
  s->FOptions.HiddenCount = 4;
  s->RebuildNetwork();
  s->FOptions.TestGroupPercent = 30;
  s->FOptions.RecalculateAfter = 200;
  s->FOptions.MaxSteps = 3000;
  s->FOptions.StopTestReliability = 80;
  s->FOptions.Mix = mix;
  if (tune) tune(s->FOptions);
  s->CreateRandomizeGroups(seed);
  EXPECT_TRUE(s->CanLearn());
  if (learn) s->LearnNeuroNet();
  return s;
}

// Saturn and Pluto in the twelve signs: slow planets, which tell a control
// moved outside the set's years from the charts.
natal::TEvList SlowModel() {
  natal::TEvList model = SignModel(astro::ObjSaturn);
  for (int sign = 1; sign <= 12; ++sign) model.Add(InSign(astro::ObjPluto, sign));
  return model;
}

TEST(ReflectInside, FoldsTheShiftIntoTheSpan) {
  struct Case {
    double t, shift, expected;
  };
  const Case cases[] = {
      {5, 2, 7},     // inside stays
      {5, -7, 2},    // below 0 by 2: reflected to 2
      {8, 5, 7},     // above 10 by 3: reflected to 7
      {5, 27, 8},    // 32: up to 20 and back 12 -> 8
      {0, -10, 10},  // the whole width below: the far end
      {3, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t + c.shift);
    EXPECT_DOUBLE_EQ(ReflectInside(c.t, c.shift, 0, 10), c.expected);
  }
  EXPECT_DOUBLE_EQ(ReflectInside(4, 3, 2, 2), 2);
}

TEST(ControlCheck, KolmogorovSmirnovDistanceAndPValue) {
  const TKsResult same = KolmogorovSmirnov({1, 2, 3, 4}, {4, 3, 2, 1});
  EXPECT_EQ(same.D, 0);
  EXPECT_DOUBLE_EQ(same.PValue, 1);
  // Ties step together: at x = 3 both samples have half their values.
  EXPECT_DOUBLE_EQ(KolmogorovSmirnov({1, 2, 3, 4}, {3, 4, 5, 6}).D, 0.5);
  EXPECT_DOUBLE_EQ(KolmogorovSmirnov({1, 1, 1}, {2, 2}).D, 1);
  // 2000 values each: a shift by 0.2 of the width is clear, none is not.
  common::TRandom r(3);
  std::vector<double> a, b, c;
  for (int i = 0; i < 2000; ++i) {
    a.push_back(r.Uniform());
    b.push_back(r.Uniform() + 0.2);
    c.push_back(r.Uniform());
  }
  const TKsResult shifted = KolmogorovSmirnov(a, b);
  EXPECT_NEAR(shifted.D, 0.2, 0.05);
  EXPECT_LT(shifted.PValue, 1e-10);
  EXPECT_GT(KolmogorovSmirnov(a, c).PValue, 0.01);
}

// p-values against Q(lambda) computed apart from this code (Python's math: the
// series 2 sum (-1)^(j-1) exp(-2 j^2 lambda^2) to 200000 terms, and the theta
// form 1 - sqrt(2 pi) / lambda sum exp(-(2k-1)^2 pi^2 / (8 lambda^2)), which
// agree to 1e-11 where both converge), lambda = (sqrt(Ne) + 0.12 + 0.11 /
// sqrt(Ne)) D, Ne = n m / (n + m). Samples: 0 .. n-1 against the same shifted
// by `shift`. The last two rows have lambda 0.013 and 0.005, where two samples
// of thousands that hardly differ must give 1.
TEST(ControlCheck, KolmogorovSmirnovPValuesAgainstReferenceValues) {
  struct Row {
    int n, m;
    double shift;
    double d, p;
  };
  const Row rows[] = {
      {10, 10, 3, 0.3, 0.6750781537165951},      {50, 50, 10, 0.2, 0.24079199341891774},
      {100, 100, 19, 0.19, 0.04704719590567125}, {1000, 1000, 100, 0.1, 8.117557315738132e-05},
      {3000, 3000, 0.5, 1.0 / 3000, 1.0},        {20000, 20000, 0.5, 1.0 / 20000, 1.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.n) + " values, shift " + common::General(r.shift, 3));
    std::vector<double> a, b;
    for (int i = 0; i < r.n; ++i) a.push_back(i);
    for (int i = 0; i < r.m; ++i) b.push_back(i + r.shift);
    const TKsResult ks = KolmogorovSmirnov(a, b);
    EXPECT_NEAR(ks.D, r.d, 1e-12);
    EXPECT_NEAR(ks.PValue, r.p, 1e-9 * r.p);
  }
}

TEST(ControlCheck, FlagsTheDriftOfShiftedControlsOnly) {
  const auto charts = RandomCharts(150, 11);
  for (const TMixChoice mix :
       {TMixChoice::YearMonth, TMixChoice::MixData, TMixChoice::TimeShiftInside}) {
    SCOPED_TRACE(static_cast<int>(mix));
    const auto s = SmallStudy(charts, SlowModel(), mix, 5);
    const TControlCheck check = CheckStudyControls(*s);
    ASSERT_EQ(check.Marginals.size(), 5u);
    EXPECT_EQ(check.Charts, 150);
    EXPECT_EQ(check.Events.size(), 24u);
    const TMarginalCheck& years = check.Marginals[0];
    EXPECT_EQ(years.Name, "birth year");
    if (mix == TMixChoice::MixData) {
      EXPECT_GT(years.BelowShare + years.AboveShare, 0.05);
      ASSERT_FALSE(check.Warnings.empty());
      EXPECT_EQ(check.Warnings[0].rfind("controls fall outside the set's years: ", 0), 0u)
          << check.Warnings[0];
    } else {
      EXPECT_EQ(years.BelowShare + years.AboveShare, 0);
      EXPECT_TRUE(check.Warnings.empty()) << check.Warnings[0];
    }
  }
}

TReplicateRequest Request(int nulls, int placebo, int folds, int repeats, std::uint64_t seed) {
  TReplicateRequest r;
  r.NullRuns = nulls;
  r.PlaceboRuns = placebo;
  r.Folds = folds;
  r.Repeats = repeats;
  r.Seed = seed;
  return r;
}

TEST(Replicates, APlantedSignalBeatsNullAndPlaceboAndLeadsTheImportance) {
  const auto s =
      SmallStudy(RandomCharts(120, 42, 1), SignModel(astro::ObjMoon), TMixChoice::YearMonth, 7);
  const TTestingEvaluation observed = s->EvaluateTestingGroups(7, 1000);
  const TReplicator replicator(*s, TrainPlanOfStudy(*s));
  const std::vector<TReplicate> all = replicator.Run(Request(100, 100, 4, 1, 9));
  ASSERT_EQ(all.size(), 204u);
  const auto nulls = ReplicateReliabilities(all, TReplicateKind::Null);
  const auto placebo = ReplicateReliabilities(all, TReplicateKind::Placebo);
  const auto folds = ReplicateReliabilities(all, TReplicateKind::Fold);
  EXPECT_LT(RankPValue(observed.Reliability, nulls).Value(), 0.01);
  EXPECT_LT(RankPValue(observed.Reliability, placebo).Value(), 0.01);
  EXPECT_GT(SpreadOf(folds).Mean, 30);
  EXPECT_EQ(PlaceboWarning(placebo, observed.Reliability), "");

  const auto importance = StudyImportance(*s, 3);
  ASSERT_EQ(importance.size(), 12u);
  EXPECT_EQ(importance[0].Event, 0);  // the Moon in Aries
  EXPECT_GT(importance[0].AucDrop, 0.1);

  // The same figures, and the same last pass of the network, on any number
  // of threads.
  for (const int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    std::vector<std::vector<std::uint8_t>> copies;
    TRows yes, no;
    for (const auto* group : {&s->FTestYes, &s->FTestNo})
      for (const auto& p : *group) copies.push_back(p.Factors);
    for (std::size_t i = 0; i < copies.size(); ++i)
      (i < s->FTestYes.size() ? yes : no).push_back(copies[i].data());
    neural::TNeuroNet a = s->FNet->Copy(), b = s->FNet->Copy();
    const auto one = PermutationImportance(a, s->EventCount(), yes, no, 4, 1);
    const auto many = PermutationImportance(b, s->EventCount(), yes, no, 4, threads);
    ASSERT_EQ(one.size(), many.size());
    for (std::size_t k = 0; k < one.size(); ++k) {
      EXPECT_EQ(one[k].Event, many[k].Event);
      EXPECT_EQ(one[k].AucDrop, many[k].AucDrop);
    }
    for (int h = 1; h <= a.LayerSize(2); ++h) EXPECT_EQ(a.NeuronOutput(2, h), b.NeuronOutput(2, h));
  }
}

TEST(Replicates, UniformChartsAreNotSignificantExceptByPlainTimeShift) {
  const auto charts = RandomCharts(150, 12);
  for (const TMixChoice mix :
       {TMixChoice::YearMonth, TMixChoice::TimeShiftInside, TMixChoice::MixData}) {
    SCOPED_TRACE(static_cast<int>(mix));
    const auto s = SmallStudy(charts, SlowModel(), mix, 21);
    const TTestingEvaluation observed = s->EvaluateTestingGroups(21, 1000);
    const TReplicator replicator(*s, TrainPlanOfStudy(*s));
    TReplicateRequest request = Request(40, 40, 0, 1, 23);
    request.ControlMixes = 3;
    const std::vector<TReplicate> all = replicator.Run(request);
    const auto nulls = ReplicateReliabilities(all, TReplicateKind::Null);
    const auto placebo = ReplicateReliabilities(all, TReplicateKind::Placebo);
    const std::string warning = PlaceboWarning(placebo, observed.Reliability);
    // The event test on the placebo runs' charts: every run reports; it
    // stays quiet against year-month controls and finds events where the
    // shift drifts out of the set's years. (Shifts inside the span smooth
    // the lumps of the placebo charts' years, drawn from only 150 charts,
    // so they find some too: no bound for them.)
    TRefereeFigures figures;
    figures.Replicates = all;
    const auto [runs, withFinding] = PlaceboEventFindings(figures);
    EXPECT_EQ(runs, 40);
    if (mix == TMixChoice::MixData) EXPECT_GE(withFinding, 30);
    if (mix == TMixChoice::YearMonth) EXPECT_LE(withFinding, 6);
    if (mix == TMixChoice::MixData) {
      // The controls' drift is learnt: the placebo shows the method alone
      // reaching about what the study reaches.
      EXPECT_EQ(warning.rfind("the controls differ from the charts by construction: ", 0), 0u)
          << warning;
      EXPECT_GT(RankPValue(observed.Reliability, placebo).Value(), 0.05);
    } else {
      EXPECT_EQ(warning, "");
      EXPECT_GT(RankPValue(observed.Reliability, nulls).Value(), 0.01);
      EXPECT_GT(RankPValue(observed.Reliability, placebo).Value(), 0.01);
      EXPECT_GT(observed.PValue.Value(), 0.01);
    }
  }
}

TEST(Replicates, TheSameFiguresForAnyThreadsAndShards) {
  const auto s =
      SmallStudy(RandomCharts(60, 8, 2), SignModel(astro::ObjMoon), TMixChoice::TimeShiftInside, 4);
  TTrainPlan plan = TrainPlanOfStudy(*s);
  plan.Steps = 800;
  const TReplicator replicator(*s, plan);
  TReplicateRequest request = Request(5, 3, 3, 2, 77);
  request.ControlMixes = 2;
  auto same = [](const std::vector<TReplicate>& a, const std::vector<TReplicate>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].Kind != b[i].Kind || a[i].Index != b[i].Index ||
          a[i].TestReliability != b[i].TestReliability || a[i].Auc != b[i].Auc ||
          a[i].LearnReliability != b[i].LearnReliability || a[i].Steps != b[i].Steps ||
          a[i].EventFindings != b[i].EventFindings)
        return false;
    return true;
  };
  request.Threads = 1;
  const std::vector<TReplicate> one = replicator.Run(request);
  ASSERT_EQ(one.size(), 14u);
  for (const int threads : {2, 5}) {
    request.Threads = threads;
    EXPECT_TRUE(same(replicator.Run(request), one)) << threads << " threads";
  }
  std::vector<TReplicate> merged;
  request.ShardCount = 4;
  for (int shard = 0; shard < 4; ++shard) {
    request.Shard = shard;
    const auto part = replicator.Run(request);
    merged.insert(merged.end(), part.begin(), part.end());
  }
  std::sort(merged.begin(), merged.end(), [](const TReplicate& a, const TReplicate& b) {
    return std::pair(a.Kind, a.Index) < std::pair(b.Kind, b.Index);
  });
  EXPECT_TRUE(same(merged, one));
}

TEST(Intervals, BootstrapBracketsTheObservedFigures) {
  common::TRandom data(1);
  std::vector<double> yes, no;
  for (int i = 0; i < 150; ++i) {
    yes.push_back(0.55 + 0.3 * data.Uniform());
    no.push_back(0.45 + 0.3 * data.Uniform());
  }
  common::TRandom r(2), r2(2);
  const TBootstrapIntervals b = BootstrapIntervals(yes, no, 2000, r);
  const double rel = ReliabilityPercent(yes, no), auc = RocAuc(yes, no);
  EXPECT_EQ(b.Resamples, 2000);
  EXPECT_LT(b.Reliability.Low, rel);
  EXPECT_GT(b.Reliability.High, rel);
  EXPECT_LT(b.Auc.Low, auc);
  EXPECT_GT(b.Auc.High, auc);
  // The standard error of a difference of two means of uniform(0.3) samples
  // of 150: 0.3 / sqrt(12) x sqrt(2 / 150) = 1.0 %; the 95 % interval about 4 points wide.
  EXPECT_NEAR(b.Reliability.High - b.Reliability.Low, 3.92, 0.6);
  const TBootstrapIntervals again = BootstrapIntervals(yes, no, 2000, r2);
  EXPECT_EQ(again.Auc.Low, b.Auc.Low);
  // Shared among threads: the same figures, the generator left where it was.
  for (const int threads : {2, 3, 7}) {
    common::TRandom shared(2);
    const TBootstrapIntervals t = BootstrapIntervals(yes, no, 2000, shared, threads);
    EXPECT_EQ(t.Auc.Low, b.Auc.Low);
    EXPECT_EQ(t.Auc.High, b.Auc.High);
    EXPECT_EQ(t.Reliability.Low, b.Reliability.Low);
    EXPECT_EQ(t.Reliability.High, b.Reliability.High);
    EXPECT_TRUE(shared == r);
  }
  common::TRandom r3(2);
  const TBootstrapIntervals none = BootstrapIntervals({}, no, 2000, r3);
  EXPECT_EQ(none.Resamples, 0);
}

TEST(EarlyStop, KeepsTheBestValidationNetworkAndStopsAfterPatience) {
  const auto s =
      SmallStudy(RandomCharts(120, 42, 1), SignModel(astro::ObjMoon), TMixChoice::YearMonth, 7);
  TTrainPlan plan = TrainPlanOfStudy(*s);
  plan.Steps = 200000;
  plan.StopTest = 1000;
  plan.EarlyStop = true;
  plan.Patience = 5;
  TRows ly, ln, ty, tn;
  for (const auto& p : s->FLearnYes) ly.push_back(p.Factors.data());
  for (const auto& p : s->FLearnNo) ln.push_back(p.Factors.data());
  for (const auto& p : s->FTestYes) ty.push_back(p.Factors.data());
  for (const auto& p : s->FTestNo) tn.push_back(p.Factors.data());
  const TTrainOutcome o = TrainAndTest(12, ly, ln, ty, tn, plan, 5);
  EXPECT_LT(o.Steps, plan.Steps);
  EXPECT_LE(o.BestStep, o.Steps);
  ASSERT_GE(o.ValidationCurve.size(), 6u);
  // The run ends `Patience` recalculations after the best one.
  const auto best = std::max_element(o.ValidationCurve.begin(), o.ValidationCurve.end());
  EXPECT_EQ(o.ValidationCurve.end() - best, 6);
  EXPECT_GT(o.TestReliability, 30);
}

TEST(EarlyStop, TheStudyHoldsOutValidationPairsAndPutsThemBack) {
  const auto study = SmallStudy(
      RandomCharts(120, 42, 1), SignModel(astro::ObjMoon), TMixChoice::YearMonth, 3,
      [](TStudyOptions& o) {
        o.MaxSteps = 400000;
        o.StopTestReliability = 1;  // would end the plain run at once
        o.EarlyStop = true;
        o.Patience = 4;
      },
      false);
  TStudy& s = *study;
  const std::vector<std::string> before = s.GroupLines(TGroup::LearnYes);
  const TLearnResult r = s.LearnNeuroNet();
  EXPECT_EQ(r.End, TLearnEnd::EarlyStop);
  EXPECT_LT(r.BestStep, r.Steps);
  EXPECT_GE(s.FValidationHistory.Count(), 5);
  // The held-out pairs are back, in their places (names stay; outputs changed).
  const std::vector<std::string> after = s.GroupLines(TGroup::LearnYes);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(after[i].substr(0, after[i].find("  W=")),
              before[i].substr(0, before[i].find("  W=")));
  EXPECT_GT(s.FSummary.TestReliability, 0.3);
}

TEST(StudyReport, Sha256AndRocPoints) {
  // FIPS 180-4 examples.
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  const std::vector<double> yes{0.9, 0.6, 0.6}, no{0.6, 0.2};
  const auto roc = RocPoints(yes, no);
  const std::vector<std::pair<double, double>> expected{{0, 0}, {0, 1.0 / 3}, {0.5, 1}, {1, 1}};
  EXPECT_EQ(roc, expected);
  // The trapezoids under it add up to the AUC.
  double area = 0;
  for (std::size_t i = 1; i < roc.size(); ++i)
    area += (roc[i].first - roc[i - 1].first) * (roc[i].second + roc[i - 1].second) / 2;
  EXPECT_NEAR(area, RocAuc(yes, no), 1e-12);
}

TEST(JsonReader, ReadsWhatTheWritersWriteAndNamesTheFault) {
  const std::string text = R"( {"a":[1,-2.5e-3,0.1],"b":{"c":"x\"\u00e9"},"d":true,"e":null} )";
  const TJsonParse p = ReadJson(text);
  ASSERT_TRUE(p.Value) << p.Error;
  const TJsonValue& a = *p.Value->Find("a");
  ASSERT_EQ(a.Items.size(), 3u);
  EXPECT_EQ(a.Items[1].Number, -2.5e-3);
  EXPECT_EQ(a.Items[2].Number, 0.1);
  EXPECT_EQ(p.Value->Find("b")->Find("c")->String, "x\"\xC3\xA9");
  EXPECT_EQ(
      text.substr(p.Value->Find("b")->Begin, p.Value->Find("b")->End - p.Value->Find("b")->Begin),
      R"({"c":"x\"\u00e9"})");
  EXPECT_TRUE(p.Value->Find("d")->Bool);
  for (const char* bad : {"{\"a\":", "[1,]", "{} x", "\"open", "{\"a\" 1}"}) {
    SCOPED_TRACE(bad);
    const TJsonParse q = ReadJson(bad);
    EXPECT_FALSE(q.Value);
    EXPECT_EQ(q.Error.rfind("at byte ", 0), 0u) << q.Error;
  }
}

}  // namespace
