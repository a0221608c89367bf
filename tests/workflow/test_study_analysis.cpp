// The analysis pages: a further list of charts, and a span of birth moments.

#include <gtest/gtest.h>

#include <algorithm>

#include "StudyFixtures.h"
#include "astro/TimeScales.h"
#include "workflow/Study.h"

namespace {

using workflow::TStudy;
using namespace workflow::testing;

common::TBirthData Birth(int y, int m, int d, double timeSex, double zone, double lat, double lon) {
  common::TBirthData b;
  b.Year = y, b.Month = m, b.Day = d, b.Time = timeSex, b.Zone = zone, b.Latitude = lat,
  b.Longitude = lon;
  return b;
}

TEST(AnalysisSpan, StartsAtTheGivenMomentInZoneMinusFiveForSevenDays) {
  TStudy s;
  s.ResetSpan(2026, 12, 12, 14.3015);
  EXPECT_EQ(s.FSpanName, "No Name 1");
  EXPECT_EQ(s.FSpanStart.Zone, -5);
  EXPECT_EQ(s.FSpanStart.Year, 2026);
  EXPECT_EQ(s.FSpanStart.Time, 14.3015);
  EXPECT_EQ(s.FSpanEnd.Day, 19);
  EXPECT_EQ(s.FSpanEnd.Time, 14.3015);
  EXPECT_NEAR(astro::ChartUT(s.FSpanEnd) - astro::ChartUT(s.FSpanStart), 7 * astro::OneDay, 1e-12);
}

TEST(AnalysisSpan, TenPointsOverOneDayAreTwoHoursFortyApart) {
  TStudy s;
  s.SetSpanStart(Birth(2000, 3, 1, 0, 0, 51.3, 0));
  s.SetSpanEnd(Birth(2000, 3, 2, 0, 0, 51.3, 0));
  for (int a = 0; a < 10; ++a)
    EXPECT_NEAR((s.SpanMoment(a, 10) - astro::ChartUT(s.FSpanStart)) / astro::OneDay * 24 * 60,
                a * 160, 1e-5);
  EXPECT_EQ(s.SpanMoment(9, 10), astro::ChartUT(s.FSpanEnd));

  s.FModel = SignModel(astro::ObjMoon);
  s.RebuildNetwork();
  s.FOptions.SpanPoints = 10;
  s.CalculateSpan();
  ASSERT_EQ(s.FSpanCurve.Count(), 10);
  for (double v : s.FSpanCurve.Values()) EXPECT_NE(v, common::NotComputed);

  int calls = 0;
  s.CalculateSpan({[&](int) { return ++calls > 4; }, {}});
  EXPECT_EQ(s.FSpanCurve.Count(), 4);  // the answers before "Break" stay
}

TEST(AnalysisSpan, EndsShareTheLastPlaceAndNeverRunBackwards) {
  TStudy s;
  s.SetSpanStart(Birth(2000, 1, 1, 12, 0, 10, 10));
  s.SetSpanEnd(Birth(2000, 1, 10, 12, 0, 10, 10));
  // "TMax" entered in another zone and place: "TMin" takes them, keeps its moment.
  const double start = astro::ChartUT(s.FSpanStart);
  s.SetSpanEnd(Birth(2000, 1, 5, 12, 3, 55.45, 37.37));
  EXPECT_EQ(s.FSpanStart.Zone, 3);
  EXPECT_EQ(s.FSpanStart.Latitude, 55.45);
  EXPECT_NEAR(astro::ChartUT(s.FSpanStart), start, 1e-12);
  EXPECT_EQ(s.FSpanStart.Time, 15);  // 12:00 UT in zone +3

  // "TMin" after "TMax": the two are exchanged.
  const double end = astro::ChartUT(s.FSpanEnd);
  s.SetSpanStart(Birth(2000, 2, 1, 0, 3, 55.45, 37.37));
  EXPECT_NEAR(astro::ChartUT(s.FSpanStart), end, 1e-12);
  EXPECT_EQ(s.FSpanEnd.Month, 2);
  EXPECT_LT(astro::ChartUT(s.FSpanStart), astro::ChartUT(s.FSpanEnd));
}

TEST(AnalysisList, LoadingAppendsAndResetsEveryAnswer) {
  ScratchDir dir;
  WriteCharts(dir.File("a.qnt"), DailyCharts(3));
  TStudy s;
  s.FModel = SignModel(astro::ObjSun);
  s.RebuildNetwork();
  s.LoadAnalysisCharts(dir.File("a.qnt"));
  s.Analyze();
  ASSERT_EQ(s.FAnalysisWeights.Count(), 3);
  EXPECT_NE(s.FAnalysisWeights.Items(0), 0);
  s.LoadAnalysisCharts(dir.File("a.qnt"));
  ASSERT_EQ(s.FAnalysisCharts.size(), 6u);
  ASSERT_EQ(s.FAnalysisWeights.Count(), 6);
  for (double w : s.FAnalysisWeights.Values()) EXPECT_EQ(w, 0);
  EXPECT_EQ(s.AnalysisLines()[5], "Day 2  WEIGHT=0.00 points");

  s.ClearAnalysisCharts();
  EXPECT_TRUE(s.FAnalysisCharts.empty());
  EXPECT_EQ(s.FAnalysisWeights.Count(), 0);
}

TEST(AnalysisList, LinesHoldNameAndPointsAndAnswersNeedANetwork) {
  TStudy s;
  s.FAnalysisCharts = {Chart(1990, 1, 1, 0, std::string(100, 'x')), Chart(1990, 1, 1, 0, "short")};
  s.FAnalysisWeights.Add(0.1234);
  s.FAnalysisWeights.Add(common::NotComputed);
  const auto lines = s.AnalysisLines();
  // The longest name a chart holds (100) with "  WEIGHT=" fills the 109 characters exactly.
  EXPECT_EQ(lines[0], std::string(100, 'x') + "  WEIGHT=12.34 points");
  EXPECT_EQ(lines[1], "short  WEIGHT=no answer");  // never the missing-answer mark as a number

  s.Analyze();  // no network: nothing changes
  EXPECT_EQ(s.FAnalysisWeights.Items(0), 0.1234);
}

// The answers of an analysis depend on the network and the charts only: not
// on the number of threads, nor on what the study drew from its random
// numbers before (the window's study has made groups and learned; the
// command line's study has only read the network).
TEST(AnalysisRuns, SameAnswersOnAnyThreadsAndAfterAnyHistory) {
  const auto charts = RandomCharts(40, 5);
  struct Run {
    int threads;
    int drawsBefore;
  };
  std::vector<std::vector<double>> lists, curves;
  for (const Run run : {Run{1, 0}, Run{2, 0}, Run{5, 1000}, Run{1, 7}}) {
    SCOPED_TRACE("threads " + std::to_string(run.threads));
    TStudy s(3);
    s.FModel = SignModel(astro::ObjMoon);
    s.RebuildNetwork();
    s.FThreads = run.threads;
    for (int i = 0; i < run.drawsBefore; ++i) s.FRandom.Next();
    s.FAnalysisCharts = charts;
    ASSERT_TRUE(s.Analyze());
    lists.push_back(s.FAnalysisWeights.Values());
    s.FOptions.SpanPoints = 97;
    ASSERT_TRUE(s.CalculateSpan());
    curves.push_back(s.FSpanCurve.Values());
    ASSERT_EQ(curves.back().size(), 97u);
    // The same run again gives the same answers.
    ASSERT_TRUE(s.Analyze());
    EXPECT_EQ(s.FAnalysisWeights.Values(), lists.back());
  }
  for (std::size_t r = 1; r < lists.size(); ++r) {
    EXPECT_EQ(lists[r], lists[0]);
    EXPECT_EQ(curves[r], curves[0]);
  }
  // The Moon crosses signs in a week: the curve is not one repeated answer.
  EXPECT_NE(*std::min_element(curves[0].begin(), curves[0].end()),
            *std::max_element(curves[0].begin(), curves[0].end()));
}

}  // namespace
