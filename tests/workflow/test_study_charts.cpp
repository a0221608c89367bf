// The chart set of a study: loading, the enabling rules, the spread in time,
// doubles, close neighbours and the interval of the distribution plot.

#include <gtest/gtest.h>

#include <cstdio>

#include "StudyFixtures.h"
#include "astro/TimeScales.h"
#include "workflow/Study.h"

namespace {

using workflow::TStudy;
using namespace workflow::testing;

constexpr double kDay = astro::OneDay;

void SetCharts(TStudy& s, const std::vector<chartdata::TChartRecord>& charts) {
  s.FCharts = charts;
  s.UpdateChartStatistics();
  s.RefreshDistributions();
}

TEST(StudyEnabling, ChartAndEventCountsGateTheSteps) {
  struct Case {
    int charts, events;
    bool modelButtons, groups;
  };
  const Case cases[] = {
      {10, 6, false, false}, {11, 5, true, false}, {11, 6, true, true}, {0, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.charts) + " charts, " + std::to_string(c.events) + " events");
    TStudy s;
    s.FCharts = DailyCharts(c.charts);
    for (int e = 0; e < c.events; ++e) s.FModel.Add(InSign(0, e % 12 + 1));
    EXPECT_EQ(s.CanUseModelButtons(), c.modelButtons);
    EXPECT_EQ(s.CanCreateGroups(), c.groups);
    EXPECT_FALSE(s.CanLearn());  // no groups yet
    EXPECT_EQ(s.CanCleanCharts(), c.charts > 0);
    EXPECT_EQ(s.EventsText(), std::to_string(c.events) + " Events");
  }
}

TEST(StudyEnabling, PanelsAndHiddenCountFollowTheState) {
  TStudy s;
  EXPECT_TRUE(s.PanelsEnabled());
  s.FLearning = true;
  EXPECT_FALSE(s.PanelsEnabled());
  EXPECT_TRUE(s.HiddenCountEnabled());
  s.SetScheme(1);
  EXPECT_FALSE(s.HiddenCountEnabled());
  EXPECT_EQ(s.FOptions.HiddenCount, 1);
  s.SetScheme(0);
  EXPECT_TRUE(s.HiddenCountEnabled());
  EXPECT_EQ(s.FOptions.HiddenCount, 1);  // "Non Linear" keeps the value
}

TEST(StudyCharts, LoadingAppendsAndReportsTheFile) {
  ScratchDir dir;
  WriteCharts(dir.File("a.qnt"), DailyCharts(4));
  TStudy s;
  const auto first = s.LoadChartFile(dir.File("a.qnt"));
  EXPECT_EQ(first.Added, 4);
  EXPECT_EQ(first.StatusText, dir.File("a.qnt") + " file loaded");
  s.LoadChartFile(dir.File("a.qnt"));
  ASSERT_EQ(s.ChartCount(), 8);
  EXPECT_EQ(s.FCharts[4], s.FCharts[0]);
  EXPECT_EQ(s.FChartMoments.Count(), 8);

  // Another kind of file, or no file at all: nothing added, and the text is
  // the error that names the file, never "file loaded".
  for (const std::string& name : {dir.File("a.txt"), dir.File("missing.qnt")}) {
    SCOPED_TRACE(name);
    const auto r = s.LoadChartFile(name);
    EXPECT_EQ(r.Added, 0);
    EXPECT_NE(r.Status, chartdata::ChartFileStatus::Ok);
    EXPECT_FALSE(r.Error.empty());
    EXPECT_EQ(r.StatusText, r.Error);
    EXPECT_EQ(r.StatusText.find("file loaded"), std::string::npos);
    EXPECT_NE(r.StatusText.find(name), std::string::npos);
    EXPECT_EQ(s.ChartCount(), 8);
  }
}

// Records the reader skipped are counted in the status text and listed,
// each with its number and reason.
TEST(StudyCharts, SkippedRecordsAreCountedAndListed) {
  ScratchDir dir;
  const std::string file = dir.File("a.ddd");
  std::FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs(
      "A 1.6.1990.12:0000\r\nB 2.6.1990.12:0000\r\nC 3.6.1990.12:0000\r\n"
      "this is not a chart line\r\nD 4.6.1990.12:0000\r\nE 5.6.1990.12:0000\r\n"
      "broken 1.x.1990\r\n",
      f);
  std::fclose(f);
  TStudy s;
  const auto r = s.LoadChartFile(file);
  EXPECT_EQ(r.Status, chartdata::ChartFileStatus::Ok);
  EXPECT_EQ(r.Added, 5);
  EXPECT_EQ(r.Unread, 2);
  EXPECT_EQ(s.ChartCount(), 5);
  EXPECT_EQ(r.StatusText, "5 charts loaded, 2 records skipped (see details)");
  EXPECT_EQ(r.Skipped,
            (std::vector<std::string>{"line 4: not a chart line", "line 7: not a chart line"}));
}

// "Clear" takes every figure of the set with it: no "<T>" or "Min" of a set
// that is gone, no distribution, no interval.
TEST(StudyCharts, ClearTakesEveryFigureOfTheSet) {
  TStudy s;
  SetCharts(s, DailyCharts(20));
  ASSERT_GT(s.FMeanDistance, 0);
  ASSERT_NE(s.ChartStatusText(), "0 Charts");
  s.ClearCharts();
  EXPECT_EQ(s.ChartCount(), 0);
  EXPECT_EQ(s.ChartStatusText(), "0 Charts");
  EXPECT_EQ(s.FMeanDistance, 0);
  EXPECT_EQ(s.FMinDistance, 0);
  EXPECT_EQ(s.FChartMoments.Count(), 0);
  EXPECT_EQ(s.FChartHours.Count(), 0);
  EXPECT_EQ(s.FViewMin, 0);
  EXPECT_EQ(s.FViewMax, 0);
}

// Charts above 66 degrees, whose houses are twelve East Points, and charts
// whose Pluto comes from the series outside its years are counted.
TEST(StudyCharts, PolarChartsAndApproximatePlutoAreCounted) {
  TStudy s;
  std::vector<chartdata::TChartRecord> charts = DailyCharts(3);  // 50 deg 18' N
  charts.push_back(Chart(1990, 6, 1, 12, "Tromso", 1, 69.39, 18.57));
  charts.push_back(Chart(1990, 6, 1, 12, "Antarctic", 0, -66.01, 0));
  charts.push_back(Chart(1990, 6, 1, 12, "Arctic circle", 0, 66.00, 0));
  charts.push_back(Chart(1700, 6, 1, 12, "Old"));
  charts.push_back(Chart(2051, 1, 1, 12, "Future", 0, 70.0, 0));
  SetCharts(s, charts);
  EXPECT_EQ(s.PolarChartCount(), 3);
  s.FSwissEphemeris = false;
  EXPECT_EQ(s.ApproximatePlutoCount(), 2);
  s.FSwissEphemeris = true;
  EXPECT_EQ(s.ApproximatePlutoCount(), 0);
  s.ClearCharts();
  EXPECT_EQ(s.PolarChartCount(), 0);
}

TEST(StudyCharts, CommandLineLoadsOnlyWithTwoArguments) {
  ScratchDir dir;
  WriteCharts(dir.File("c.qnt"), DailyCharts(12));
  natal::TEvList model = SignModel(0);
  ASSERT_TRUE(model.SaveToFile(dir.File("m.HYP")));

  TStudy one;
  one.LoadCommandLine(dir.File("c.qnt"), "");
  EXPECT_EQ(one.ChartCount(), 0);

  TStudy noModel;
  noModel.FCharts = DailyCharts(3);
  noModel.LoadCommandLine(dir.File("c.qnt"), dir.File("nothing.HYP"));
  EXPECT_EQ(noModel.ChartCount(), 12);  // the earlier charts are gone
  EXPECT_EQ(noModel.EventCount(), 0);
  EXPECT_EQ(noModel.FNet, nullptr);

  TStudy both;
  both.LoadCommandLine(dir.File("c.qnt"), dir.File("m.HYP"));
  EXPECT_EQ(both.EventCount(), 12);
  ASSERT_NE(both.FNet, nullptr);
  EXPECT_EQ(both.FNet->LayerSize(1), 12);
  EXPECT_EQ(both.FNet->LayerSize(2), 24);
  EXPECT_GT(both.FMeanDistance, 0);
}

TEST(StudyCharts, StatisticsOfTheSpreadInTime) {
  TStudy s;
  SetCharts(s, {});
  EXPECT_EQ(s.FMeanDistance, 0);
  EXPECT_EQ(s.FMinDistance, 1e15);

  SetCharts(s, DailyCharts(1));
  EXPECT_EQ(s.FMinDistance, 1e15);
  EXPECT_EQ(s.ChartStatusText(), "1 Charts <T>=0.00 days Min=36525000001762332672.00");

  // Two charts ten days apart: every pair is either the same chart or the
  // two, so <T> is a whole share of ten days.
  const double t = astro::DateToChartTime(2000, 1, 1, 0);
  SetCharts(s, {ChartAt(t + 10 * kDay), ChartAt(t)});
  EXPECT_NEAR(s.FMinDistance / kDay, 10, 1e-6);
  const double tenths = s.FMeanDistance / kDay;  // k of 10 pairs differ: k days
  EXPECT_GT(tenths, 0);
  EXPECT_LE(tenths, 10 + 1e-6);
  EXPECT_NEAR(tenths, std::round(tenths), 1e-6);
}

TEST(StudyCharts, DistributionsHoldMomentsHoursAndTheirRange) {
  TStudy s;
  // 12:00 in zone +1 at 15 degrees east is 11:00 UT and 12:00 local mean time.
  SetCharts(s, {Chart(1990, 3, 1, 12.0, "a", 1, 50, 15), Chart(1991, 3, 1, 6.3, "b", 0, 50, 0)});
  ASSERT_EQ(s.FChartHours.Count(), 2);
  EXPECT_NEAR(s.FChartHours.Items(0), 12.0, 1e-9);
  EXPECT_NEAR(s.FChartHours.Items(1), 6.5, 1e-9);
  EXPECT_EQ(s.FViewMin, s.FChartMoments.Items(0));
  EXPECT_EQ(s.FViewMax, s.FChartMoments.Items(1));
  s.ClearCharts();
  EXPECT_EQ(s.ChartCount(), 0);
  EXPECT_EQ(s.FChartMoments.Count(), 0);
  EXPECT_EQ(s.FChartHours.Count(), 0);
}

TEST(StudyCleaning, DoublesAreFoundByBirthDataAlone) {
  ScratchDir dir;
  auto charts = DailyCharts(5);
  WriteCharts(dir.File("a.qnt"), charts);
  TStudy s;
  s.LoadChartFile(dir.File("a.qnt"));
  s.LoadChartFile(dir.File("a.qnt"));
  s.FCharts[7].Name.Assign("another name");  // a second copy of chart 2
  s.FCharts[7].Place.Assign("another place");
  const int deleted = s.DeleteDoubleCharts();
  EXPECT_EQ(deleted, 5);
  EXPECT_EQ(TStudy::DeletedText(deleted), "5 charts deleted");
  ASSERT_EQ(s.FCharts.size(), charts.size());
  for (std::size_t i = 0; i < charts.size(); ++i)
    EXPECT_EQ(s.FCharts[i], charts[i]);  // the first copies stay
  EXPECT_EQ(s.FChartMoments.Count(), 5);
  EXPECT_EQ(s.DeleteDoubleCharts(), 0);

  TStudy empty;
  EXPECT_EQ(empty.DeleteDoubleCharts(), 0);
}

TEST(StudyCleaning, CloseChartsAreComparedWithTheKeptChartOnly) {
  const double t = astro::DateToChartTime(2001, 5, 5, 0);
  struct Case {
    const char* what;
    std::vector<double> days;
    double dT;
    std::vector<double> kept;
  };
  const Case cases[] = {
      {"0.8 goes, 1.6 stays", {0, 0.8, 1.6}, 1, {0, 1.6}},
      {"dT 0 removes only equal times", {0, 0, 0.01, 3}, 0, {0, 0.01, 3}},
      {"order of the list decides", {1.6, 0.8, 0}, 1, {1.6, 0}},
      {"nothing close", {0, 2, 4}, 1, {0, 2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TStudy s;
    std::vector<chartdata::TChartRecord> charts;
    for (double d : c.days) charts.push_back(ChartAt(t + d * kDay));
    SetCharts(s, charts);
    const int deleted = s.DeleteCloseCharts(c.dT);
    EXPECT_EQ(deleted, static_cast<int>(c.days.size() - c.kept.size()));
    ASSERT_EQ(s.FCharts.size(), c.kept.size());
    for (std::size_t i = 0; i < c.kept.size(); ++i)
      EXPECT_NEAR((TStudy::ChartMoment(s.FCharts[i]) - t) / kDay, c.kept[i], 1e-4);
  }
}

TEST(StudyCleaning, CloseChartsReportProgressFromZeroToHundred) {
  std::vector<int> seen;
  TStudy s;
  SetCharts(s, DailyCharts(6));
  s.DeleteCloseCharts(0.1, [&](int p) {
    seen.push_back(p);
    return false;
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 25, 50, 75, 100}));

  seen.clear();
  SetCharts(s, DailyCharts(2));  // N - 2 = 0: the bar stays at its low end
  s.DeleteCloseCharts(0.1, [&](int p) {
    seen.push_back(p);
    return false;
  });
  EXPECT_EQ(seen, std::vector<int>{0});
}

TEST(StudyInterval, ZoomNeedsMoreThanOneDayAndCanBeUndone) {
  TStudy s;
  SetCharts(s, DailyCharts(10));
  const double lo = s.FViewMin, hi = s.FViewMax;
  EXPECT_FALSE(s.ZoomTo(lo + 2 * kDay, lo + 2.9 * kDay));
  EXPECT_FALSE(s.ZoomTo(lo + 2 * kDay, lo + 3 * kDay - 1e-12));
  EXPECT_EQ(s.FViewMin, lo);
  EXPECT_EQ(s.FViewMax, hi);

  EXPECT_EQ(s.DeleteChartsOutsideInterval(), 0);  // without a zoom
  EXPECT_EQ(s.ChartCount(), 10);

  EXPECT_TRUE(s.ZoomTo(lo + 5.5 * kDay, lo + 2.5 * kDay));  // dragged right to left
  EXPECT_EQ(s.FViewMin, lo + 2.5 * kDay);
  EXPECT_EQ(s.FViewMax, lo + 5.5 * kDay);
  s.ResetView();
  EXPECT_EQ(s.FViewMin, lo);
  EXPECT_EQ(s.FViewMax, hi);

  ASSERT_TRUE(s.ZoomTo(lo + 2.5 * kDay, lo + 5.5 * kDay));
  EXPECT_EQ(s.DeleteChartsOutsideInterval(), 7);
  ASSERT_EQ(s.ChartCount(), 3);
  EXPECT_EQ(s.FCharts[0].Name.Str(), "Day 3");
  EXPECT_NEAR((s.FViewMax - s.FViewMin) / kDay, 2, 1e-6);  // the range of what is left
}

TEST(StudyCharts, DeleteRemovesOneChartAndIgnoresBadIndices) {
  TStudy s;
  SetCharts(s, DailyCharts(3));
  s.DeleteChart(-1);
  s.DeleteChart(3);
  EXPECT_EQ(s.ChartCount(), 3);
  s.DeleteChart(1);
  ASSERT_EQ(s.ChartCount(), 2);
  EXPECT_EQ(s.FCharts[1].Name.Str(), "Day 2");
  EXPECT_NEAR(s.FMinDistance / kDay, 2, 1e-6);
}

}  // namespace
