// Geometry of the main window's plots, without a display: the two scales,
// the gauges, the reliability plot, the caption banner and the mouse
// position on "Data Distribution".

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/BirthData.h"
#include "workflow/ui/AxisGeometry.h"
#include "workflow/ui/BannerGeometry.h"
#include "workflow/ui/GaugeGeometry.h"
#include "workflow/ui/PlotLayout.h"
#include "workflow/ui/ReliabilityGeometry.h"

namespace workflow_ui {
namespace {

std::vector<std::string> Texts(const std::vector<TScaleLabel>& labels) {
  std::vector<std::string> t;
  for (const auto& l : labels) t.push_back(l.Text);
  return t;
}

// Ranges and the labels the step rule gives them (f from the search, then
// x5 when hi = lo and x2 when hi - lo is 1 or 2).
struct ScaleCase {
  const char* name;
  double min, max;
  double factor;
  std::vector<std::string> labels;
};

TEST(ScaleSteps, LabelsFollowTheDecimalStepRule) {
  const ScaleCase cases[] = {
      // 0..1: r f = 1 is not above 1, so f = 10; 1 itself equals the maximum.
      {"unit range",
       0,
       1,
       10,
       {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"}},
      // hours of the day: f = 0.1 gives lo 0, hi 2, so x2: a label every 5 h.
      {"hours", 0, 24, 0.2, {"0", "5", "10", "15", "20"}},
      // r = 10: no search; lo 0 and hi 10 stay.
      {"exactly ten", 0, 10, 1, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      // trunc(-0.5) = trunc(0.6) = 0: x5 gives steps of 0.2.
      {"straddling zero", -0.5, 0.6, 5, {"-0.4", "-0.2", "0", "0.2", "0.4"}},
      // trunc(-0.3 x 2) is -0: the label reads "0", not "-0".
      {"negative zero", -0.3, 8, 1, {"0", "1", "2", "3", "4", "5", "6", "7"}},
      // a long run: 0..25000 steps.
      {"steps", 0, 25000, 0.0002, {"0", "5000", "10000", "15000", "20000"}},
      // 1500 steps: f = 0.001 gives lo 0, hi 1, so x2; 1500 equals the maximum.
      {"run", 0, 1500, 0.002, {"0", "500", "1000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto step = FindScaleStep(c.max, c.min);
    ASSERT_TRUE(step.has_value());
    EXPECT_NEAR(step->Factor, c.factor, 1e-12 * c.factor);
    EXPECT_EQ(Texts(ScaleLabels(c.max, c.min, "")), c.labels);
  }
}

TEST(ScaleSteps, UnitTextAndLengthLimit) {
  EXPECT_EQ(Texts(ScaleLabels(24, 0, "h")).front(), "0h");
  const auto labels = ScaleLabels(1, 0, std::string(30, 'u'));
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels[1].Text.size(), 20u);
  EXPECT_EQ(labels[1].Text.substr(0, 3), "0.1");
}

TEST(ScaleSteps, DegenerateRangesGiveNoLabels) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  const std::pair<double, double> ranges[] = {{5, 5}, {1, 2}, {nan, 0}, {inf, 0}, {1e308, -1e308}};
  for (const auto& [max, min] : ranges) {
    SCOPED_TRACE(max);
    EXPECT_TRUE(ScaleLabels(max, min, "").empty());
  }
}

TEST(ValueAxis, AxisTicksAndLabelsOnEitherSide) {
  const common::RectI rect{10, 20, 110, 320};  // 100 x 300: u = 20
  const TValueAxis left = DrawValueAxis(rect, 0, "%", 1, 0);
  ASSERT_TRUE(left.Drawn);
  EXPECT_EQ(left.UnitSize, 20);
  EXPECT_EQ(left.Axis.X0, 11);
  EXPECT_EQ(left.Axis.Y0, 320);
  EXPECT_EQ(left.Axis.Y1, 20);
  ASSERT_EQ(left.Labels.size(), 10u);
  EXPECT_EQ(left.Labels[0].Y, 320);  // 0 at the bottom
  EXPECT_EQ(left.Labels[5].Y, 170);  // 0.5 half way up
  EXPECT_EQ(left.Labels[5].Text, "0.5%");
  EXPECT_EQ(left.Labels[5].X, 31);
  EXPECT_EQ(left.Labels[5].Tick.X1, 11 + 15);

  const TValueAxis right = DrawValueAxis(rect, 1, "", 1, 0);
  EXPECT_EQ(right.Axis.X0, 109);
  EXPECT_EQ(right.Labels[5].X, 89);
  EXPECT_EQ(right.Labels[5].Tick.X1, 109 - 15);
}

TEST(ValueAxis, NarrowRectangleShrinksTheUnitAndZeroRangeDrawsNothing) {
  // 30 wide, 300 high: u would be 20 but 30 < 3.75 u, so u = 30 * 4 / 3 / 5 = 8.
  EXPECT_EQ(DrawValueAxis({0, 0, 30, 300}, 0, "", 1, 0).UnitSize, 8);
  const TValueAxis flat = DrawValueAxis({0, 0, 100, 300}, 0, "", 3, 3);
  EXPECT_FALSE(flat.Drawn);
  EXPECT_TRUE(flat.Labels.empty());
}

TEST(StepAxis, LabelsBelowTicksAndMinorTicksOnlyWithRoom) {
  const common::RectI rect{0, 100, 300, 160};  // 300 wide: u = 20; 60 high < 75, so u = 16
  const TStepAxis hours = DrawStepAxis(rect, "h", 24, 0);
  EXPECT_EQ(hours.UnitSize, 16);
  EXPECT_EQ(hours.Axis.Y0, 100);
  ASSERT_EQ(hours.Labels.size(), 5u);
  EXPECT_EQ(hours.Labels[1].Text, "5h");
  EXPECT_EQ(hours.Labels[1].X, 62);  // 5 / 24 of 300 = 62.5, ties to even
  EXPECT_EQ(hours.Labels[1].Tick.Y1, 112);
  // 5 u (hi - lo) = 320 is not less than 300: no minor ticks.
  EXPECT_TRUE(hours.MinorTicks.empty());

  // 0..3: f = 1 gives lo 0, hi 3 (no x2); 5 u 3 = 240 < 300, and the finer
  // step 0.1 gives 30 ticks (fewer than 39).
  const TStepAxis small = DrawStepAxis(rect, "", 3, 0);
  EXPECT_EQ(small.Labels.size(), 3u);
  EXPECT_EQ(small.MinorTicks.size(), 30u);
  EXPECT_EQ(small.MinorTicks[0].Y1, 100 + 16 / 3);
}

// Labels stay legible in a small window: never less than MinLabelHeight
// pixels high, and upright wherever they fit between their neighbours.
TEST(StepAxis, LabelsAreLegibleAndUprightWhereTheyFit) {
  struct Row {
    const char* name;
    common::RectI rect;
    double max;
    bool upright;
  } rows[] = {
      // "Time Distribution" at 687 x 480: about 300 x 40 pixels of scale.
      {"hours in the default window", {0, 0, 300, 40}, 24, true},
      {"steps of a run", {0, 0, 300, 60}, 20000, true},
      {"steps in a very narrow plot", {0, 0, 60, 60}, 20000, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TStepAxis axis = DrawStepAxis(row.rect, row.max == 24 ? "h" : "", row.max, 0);
    EXPECT_GE(axis.LabelHeight, MinLabelHeight);
    EXPECT_GE(axis.LabelHeight, axis.UnitSize);
    EXPECT_EQ(axis.Upright, row.upright);
  }
  // A tall scale keeps its larger unit.
  EXPECT_EQ(DrawStepAxis({0, 100, 300, 160}, "h", 24, 0).LabelHeight, 16);
}

TEST(Gauge, ValueHeldWithinTheScale) {
  struct Case {
    double w;
    int x;
  } cases[] = {{130, 319}, {-5, 0},   {100, 319},
               {0, 0},     {50, 160}, {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    EXPECT_EQ(GaugeLayout(320, c.w, 50).ValueX, c.x);
  }
}

TEST(Gauge, StripesFromBlueToRedAndTheDontKnowMark) {
  const TGaugeGeometry g = GaugeLayout(320, 50, 25);
  ASSERT_EQ(g.Stripes.size(), 101u);
  EXPECT_EQ(g.Stripes.front().Left, 0);
  EXPECT_EQ(g.Stripes.back().Right, 320);
  for (std::size_t i = 1; i < g.Stripes.size(); ++i)
    EXPECT_EQ(g.Stripes[i].Left, g.Stripes[i - 1].Right);
  EXPECT_EQ(g.Stripes.front().B, 255);
  EXPECT_EQ(g.Stripes.front().R, 0);
  EXPECT_EQ(g.Stripes[50].R, 128);  // 127.5 rounded away from zero
  EXPECT_EQ(g.Stripes.back().R, 255);
  EXPECT_EQ(g.Stripes.back().B, 0);
  ASSERT_TRUE(g.LevelX.has_value());
  EXPECT_EQ(*g.LevelX, 80);  // 25 % of 319, rounded
  EXPECT_FALSE(GaugeLayout(320, 50, common::NotComputed).LevelX.has_value());
  EXPECT_STREQ(DontKnowCaption, "Don't Know");
}

common::TVelDoubleList List(std::initializer_list<double> values) {
  common::TVelDoubleList l;
  for (double v : values) l.Add(v);
  return l;
}

TEST(ReliabilityPlot, FiguresRangeAndZeroLine) {
  const auto learning = List({0, 20, 60});
  const auto testing = List({-10, 4, 8});
  const TReliabilityPlot p = ReliabilityLayout(400, 300, learning, testing, true, 1500);
  ASSERT_FALSE(p.Empty);
  // The mean of the second half: indices 1 and 2.
  EXPECT_EQ(p.TestLine, "Test max=8.00%  <a>=6.00%");
  EXPECT_EQ(p.LearningLine, "Learning max=60.00%");
  EXPECT_EQ(p.Lo, -10);
  EXPECT_EQ(p.Hi, 60);
  EXPECT_EQ(p.CurveArea.Left, 100);
  EXPECT_EQ(p.CurveArea.Bottom, 225);
  ASSERT_EQ(p.TestCurve.size(), 3u);
  EXPECT_EQ(p.TestCurve[0].y, p.CurveArea.Bottom);
  EXPECT_EQ(p.LearningCurve.back().y, p.CurveArea.Top);
  ASSERT_TRUE(p.ZeroY.has_value());
  EXPECT_EQ(*p.ZeroY, common::ScaleToPixels(0, -10, 60, 225, 6));
  EXPECT_TRUE(p.ValueAxis.Drawn);
  EXPECT_EQ(p.ValueAxis.Labels.front().Text.back(), '%');
  EXPECT_EQ(p.StepAxis.Labels.back().Text, "1000");
}

TEST(ReliabilityPlot, HiddenLearningCurveLeavesTheTestingRange) {
  const TReliabilityPlot p = ReliabilityLayout(400, 300, List({0, 90}), List({5, 15}), false, 1000);
  EXPECT_EQ(p.Lo, 5);
  EXPECT_EQ(p.Hi, 15);
  EXPECT_TRUE(p.LearningCurve.empty());
  EXPECT_FALSE(p.ZeroY.has_value());
  // A single testing value has no second-half mean.
  EXPECT_EQ(ReliabilityLayout(400, 300, List({1}), List({2}), true, 10).TestLine, "Test max=2.00%");
  EXPECT_TRUE(ReliabilityLayout(400, 300, List({}), List({}), true, 0).Empty);
}

TEST(PlotLayout, AreasAndTheMomentUnderTheMouse) {
  const common::RectI area = HistogramArea(200, 100);
  EXPECT_EQ(area.Left, 10);
  EXPECT_EQ(area.Right, 190);
  EXPECT_EQ(area.Top, 1);
  EXPECT_EQ(area.Bottom, 70);
  EXPECT_DOUBLE_EQ(MomentAtX(10, area, 1.0, 2.0), 1.0);
  EXPECT_DOUBLE_EQ(MomentAtX(190, area, 1.0, 2.0), 2.0);
  EXPECT_DOUBLE_EQ(MomentAtX(100, area, 1.0, 2.0), 1.5);
  EXPECT_DOUBLE_EQ(MomentAtX(5, {5, 0, 5, 10}, 1.0, 2.0), 1.0);
}

TEST(PlotLayout, SpanCurveCoversWhatWasComputedAndNeverAFlatRange) {
  const common::RectI curve = SpanCurveArea(400, 200);
  EXPECT_EQ(curve.Left, 100);
  EXPECT_EQ(curve.Right, 392);
  EXPECT_EQ(curve.Top, 4);
  EXPECT_EQ(curve.Bottom, 150);
  EXPECT_EQ(SpanValueArea(400, 200).Right, curve.Left);
  EXPECT_EQ(SpanDateArea(400, 200).Top, curve.Bottom);
  // Broken after 4 of 10 points: the curve ends at the fourth moment.
  EXPECT_EQ(ComputedPart(curve, 4, 10).Right, 100 + 292 * 3 / 9);
  EXPECT_EQ(ComputedPart(curve, 10, 10).Right, curve.Right);

  TValueRange range;
  EXPECT_FALSE(CurveRange({}, range));
  EXPECT_FALSE(CurveRange({common::NotComputed}, range));
  ASSERT_TRUE(CurveRange({0.4, common::NotComputed, 0.7, 0.5}, range));
  EXPECT_EQ(range.Lo, 0.4);  // the missing answer is no part of the scale
  EXPECT_EQ(range.Hi, 0.7);
  ASSERT_TRUE(CurveRange({0.5, 0.5}, range));
  EXPECT_DOUBLE_EQ(range.Lo, 0.495);
  EXPECT_DOUBLE_EQ(range.Hi, 0.505);
}

TEST(Banner, BarAndTextOffsets) {
  const TBannerGeometry g = BannerLayout(100, 4, 18, 18, 2);
  EXPECT_EQ(g.Bar.Left, 4 + 18 + 5);
  EXPECT_EQ(g.Bar.Right - g.Bar.Left, 129);
  EXPECT_EQ(g.Bar.Bottom - g.Bar.Top, 18);
  EXPECT_EQ(g.TextX, 4 + 18 + 19);
  EXPECT_EQ(g.Steps.front().G, 128);
  EXPECT_EQ(g.Steps.front().R, 0);
  EXPECT_EQ(g.Steps.back().R, 255);
  EXPECT_EQ(g.Steps.back().G, 255);
}

}  // namespace
}  // namespace workflow_ui
