// The date axis: level of detail, labels by level, and the laid-out axis for
// a week, eighty years and one minute.

#include <gtest/gtest.h>

#include <cmath>

#include "astro/DateAxis.h"
#include "astro/TimeScales.h"

namespace {

using astro::DateAxisFlags;
using astro::OneDay;

// Builds a chart time from a calendar date and a fractional hour; the label rows use noon or
// near-boundary hours so that each pair of neighbours crosses exactly the boundary under test.
double At(int y, int m, int d, double hours) { return astro::DateToChartTime(y, m, d, hours); }

// Each boundary is probed from both sides by scaling it by 1 ± 1e-9. For example, 12 days just
// below gives level 2 and just above gives level 1. The level numbers are not ordered by size
// (110, 100, 91, 92, 93, 7, 71, 6, ...), so the table states them explicitly.
TEST(DateAxisLevel, EveryRowBoundaryOfTheTable) {
  // Days per label distance at each boundary, the level just below it and
  // at or just above it.
  struct Row {
    double days;
    int below, above;
  } rows[] = {
      {0.000001, 110, 100}, {0.000005, 100, 91}, {0.00001, 91, 92}, {0.0002, 92, 93},
      {0.0005, 93, 7},  // 0.0005 itself is still 93
      {0.002, 7, 71},       {0.015, 71, 6},      {0.05, 6, 51},     {0.12, 51, 5},
      {0.3, 5, 4},          {0.8, 4, 31},        {1.4, 31, 3},      {1.8, 3, 2},
      {12, 2, 1},           {300, 1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.days);
    // Multiplying by OneDay turns the table's days into chart-time units before they reach
    // DateAxisLevel.
    EXPECT_EQ(astro::DateAxisLevel(r.days * (1 - 1e-9) * OneDay), r.below);
    EXPECT_EQ(astro::DateAxisLevel(r.days * (1 + 1e-9) * OneDay), r.above);
  }
  EXPECT_EQ(astro::DateAxisLevel(1e6 * OneDay), 0);
  // NaN gets the same level as a span far beyond the table's last row.
  EXPECT_EQ(astro::DateAxisLevel(std::nan("")), 0);
}

// A label depends on what the step from prev to cur crosses. At level 1, a decade gives its year
// as text, 1975 gives "**", any other year gives "*", and a month change inside 1975 gives
// nothing.
TEST(DateAxisLabel, RulesOfEachLevel) {
  // (level, previous pixel, this pixel) -> label
  struct Row {
    int level;
    double prev, cur;
    const char* label;
  } rows[] = {
      {0, At(1899, 12, 31, 12), At(1900, 1, 1, 12), "1900"},
      {0, At(1949, 12, 31, 12), At(1950, 1, 1, 12), "**"},
      {0, At(1950, 12, 31, 12), At(1951, 1, 1, 12), ""},
      {1, At(1969, 12, 31, 12), At(1970, 1, 1, 12), "1970"},
      {1, At(1974, 12, 31, 12), At(1975, 1, 1, 12), "**"},
      {1, At(1975, 12, 31, 12), At(1976, 1, 1, 12), "*"},
      {1, At(1975, 5, 31, 12), At(1975, 6, 1, 12), ""},
      {2, At(1975, 5, 31, 12), At(1975, 6, 1, 12), "*"},
      {3, At(1975, 5, 31, 12), At(1975, 6, 1, 12), "06.01"},
      {31, At(1975, 6, 10, 12), At(1975, 6, 11, 12), "**"},
      {31, At(1975, 6, 11, 12), At(1975, 6, 12, 12), ""},
      {4, At(1975, 6, 20, 12), At(1975, 6, 21, 12), "**"},
      {4, At(1975, 6, 21, 12), At(1975, 6, 22, 12), "*"},
      {5, At(1975, 6, 20, 12), At(1975, 6, 21, 12), "06.21"},
      {5, At(1975, 6, 21, 12), At(1975, 6, 22, 12), "*"},
      {5, At(1975, 6, 30, 12), At(1975, 7, 1, 12), "07.01"},
      {51, At(1975, 6, 2, 12), At(1975, 6, 3, 12), "06.03"},
      {51, At(1975, 6, 3, 12), At(1975, 6, 4, 12), "*"},
      {6, At(1975, 12, 31, 23.9), At(1976, 1, 1, 0.1), "1976"},
      {6, At(1975, 6, 3, 23.9), At(1975, 6, 4, 0.1), "06.04"},
      {6, At(1975, 6, 3, 11.9), At(1975, 6, 3, 12.1), ""},
      {7, At(1975, 6, 3, 12.9), At(1975, 6, 3, 13.1), "01:00 PM"},
      {7, At(1975, 6, 3, 13.1), At(1975, 6, 3, 13 + 11 / 60.0), "**"},
      {71, At(1975, 6, 3, 12.9), At(1975, 6, 3, 13.1), "*"},
      {71, At(1975, 6, 3, 13.9), At(1975, 6, 3, 14.1), "02:00 PM"},
      {71, At(1975, 6, 3, 23.9), At(1975, 6, 4, 0.1), "06.04"},
      {93, At(1975, 6, 3, 9 + 9.5 / 60), At(1975, 6, 3, 9 + 10.5 / 60), "09:10 AM"},
      {93, At(1975, 6, 3, 9 + 11.5 / 60), At(1975, 6, 3, 9 + 12.5 / 60), "*"},
      {92, At(1975, 6, 3, 9 + 14.5 / 60), At(1975, 6, 3, 9 + 15.5 / 60), "09:15 AM"},
      {91, At(1975, 6, 3, 9 + 11.5 / 60), At(1975, 6, 3, 9 + 12.5 / 60), "09:12 AM"},
      {100, At(1975, 6, 3, 0.5 / 60), At(1975, 6, 3, 1.5 / 60), "12:01 AM"},
      {110, At(1975, 6, 3, 9 + 5 / 3600.0), At(1975, 6, 3, 9 + 15 / 3600.0), "*"},
      {110, At(1975, 6, 3, 9 + 11 / 3600.0), At(1975, 6, 3, 9 + 15 / 3600.0), ""},
  };
  for (const Row& r : rows) {
    DateAxisFlags flags;
    // The third argument is the step between the two pixels. The flags are fresh for each row, so
    // a crossing recorded in one row cannot affect the next.
    EXPECT_EQ(astro::DateAxisLabel(r.level, flags, r.cur - r.prev, r.cur), r.label)
        << "level " << r.level << " at " << r.cur;
  }
}

TEST(DateAxisLabel, FlagsRecordWhatTheAxisCrossed) {
  DateAxisFlags flags;
  astro::DateAxisLabel(1, flags, OneDay, At(1975, 6, 3, 12));
  EXPECT_EQ(flags.to_ulong(), 0b001u);  // levels 0..2: element 0 at every pixel
  flags.reset();
  astro::DateAxisLabel(3, flags, OneDay, At(1975, 6, 3, 12));
  EXPECT_EQ(flags.to_ulong(), 0b010u);
  flags.reset();
  astro::DateAxisLabel(6, flags, OneDay / 10, At(1975, 6, 3, 12));  // nothing changed
  EXPECT_TRUE(flags.none());
  astro::DateAxisLabel(6, flags, OneDay / 10, At(1975, 6, 4, 0.05));  // a day boundary
  EXPECT_EQ(flags.to_ulong(), 0b110u);
  astro::DateAxisLabel(6, flags, OneDay / 10, At(1976, 1, 1, 0.05));  // a year boundary
  EXPECT_EQ(flags.to_ulong(), 0b111u);
}

// The axis is 700 pixels wide, so a seven-day span gives 100 pixels per day; CaptionBottom 150 and
// CaptionCentreX 350 follow from this rectangle.
astro::AxisRect Rect700() { return {0, 100, 700, 150}; }

TEST(DateAxisLayout, OneWeekLabelsEveryMidnightAndNamesTheYear) {
  const double start = At(2021, 3, 1, 12), end = start + 7 * OneDay;
  // The arguments are rect, zone, end, start: end comes before start.
  const astro::DateAxisGeometry g = astro::DateAxisLayout(Rect700(), 0, end, start);
  EXPECT_EQ(g.Level, 6);
  EXPECT_EQ(g.S, 5);
  ASSERT_EQ(g.Labels.size(), 7u);
  for (int k = 0; k < 7; ++k) {
    char text[8];
    std::snprintf(text, sizeof text, "03.%02d", k + 2);
    EXPECT_EQ(g.Labels[k].Text, text);
  }
  // Midnight k + 1 falls at pixel 50 + 100 k; every label has its red tick.
  int labelled = 0;
  for (const auto& t : g.Ticks) {
    ASSERT_EQ(t.Kind, astro::DateTickKind::Labelled);
    // 12 * 5 / 7 is integer arithmetic, so the expected tick length is 60 / 7 = 8.
    EXPECT_EQ(t.Length, 12 * 5 / 7);
    // The span starts at noon, so the first midnight is half a day in, at pixel 50, and each later
    // one is 100 pixels further on.
    EXPECT_NEAR(t.X, 50 + 100 * labelled, 1);
    ++labelled;
  }
  // No year boundary lies inside the week, so the caption names the year instead.
  EXPECT_EQ(g.Caption, "2021");
  EXPECT_EQ(g.CaptionBottom, 150);
  EXPECT_EQ(g.CaptionCentreX, 350);
  EXPECT_EQ(g.CaptionFontHeight, 15);
}

TEST(DateAxisLayout, LabelAnchorFollowsTheRotatedTextWidth) {
  const double start = At(2021, 3, 1, 12), end = start + 7 * OneDay;
  const astro::DateAxisGeometry g =
      astro::DateAxisLayout(Rect700(), 0, end, start, 96, [](std::string_view) { return 20.0; });
  ASSERT_FALSE(g.Labels.empty());
  const int x = g.Ticks[0].X;
  // x + N(s cos 54) - s - N(w cos 54), top + 2s + N(w sin 54) with s = 5, w = 20.
  EXPECT_EQ(g.Labels[0].X, x + 3 - 5 - 12);
  EXPECT_EQ(g.Labels[0].Y, 100 + 10 + 16);
}

TEST(DateAxisLayout, AWeekAcrossNewYearHasTheYearLabelAndNoCaption) {
  const double start = At(2021, 12, 29, 12), end = start + 7 * OneDay;
  const astro::DateAxisGeometry g = astro::DateAxisLayout(Rect700(), 0, end, start);
  bool yearLabel = false;
  // Once the year appears as an axis label, flag bit 0 is set and the caption stays empty.
  for (const auto& l : g.Labels) yearLabel |= l.Text == "2022";
  EXPECT_TRUE(yearLabel);
  EXPECT_TRUE(g.Flags.test(0));
  EXPECT_EQ(g.Caption, "");
}

TEST(DateAxisLayout, EightyYearsLabelDecadesWithLargeTicksAtFives) {
  const double start = At(1920, 7, 1, 0), end = At(2000, 7, 1, 0);
  const astro::DateAxisGeometry g = astro::DateAxisLayout(Rect700(), 0, end, start);
  // The start, 1 July 1920, lies after the 1920 boundary, so the first labelled decade is 1930.
  // The span crosses 80 year boundaries (1921..2000): 8 labelled decades, 8 large ticks and 80 − 8
  // − 8 = 64 small ticks.
  EXPECT_EQ(g.Level, 1);
  std::vector<std::string> labels;
  for (const auto& l : g.Labels) labels.push_back(l.Text);
  EXPECT_EQ(labels, (std::vector<std::string>{"1930", "1940", "1950", "1960", "1970", "1980",
                                              "1990", "2000"}));
  int large = 0, small = 0;
  for (const auto& t : g.Ticks) {
    large += t.Kind == astro::DateTickKind::Large;
    small += t.Kind == astro::DateTickKind::Small;
  }
  EXPECT_EQ(large, 8);   // 1925, 1935, ... 1995
  EXPECT_EQ(small, 64);  // the other years 1921 .. 2000
  EXPECT_EQ(g.Caption, "");
}

// A long span in a narrow axis labels what its width allows, decades
// before twos and fives: 1900..2023 (the demonstration's earthquakes) in
// the 300 pixels of the default window labels every decade, not one year.
TEST(DateAxisLayout, YearLabelsFollowTheWidth) {
  // The span covers about 124 years; the widths 310, 120 and 2200 give decade, twenty-year and
  // yearly labels.
  const double start = At(1900, 1, 2, 0), end = At(2023, 12, 30, 0);
  struct Row {
    int width;
    std::vector<std::string> labels;
  } rows[] = {
      {310,
       {"1900", "1910", "1920", "1930", "1940", "1950", "1960", "1970", "1980", "1990", "2000",
        "2010", "2020"}},
      {120, {"1900", "1920", "1940", "1960", "1980", "2000", "2020"}},
      {2200, {}},  // every year: checked by count below
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.width);
    const astro::DateAxisGeometry g =
        astro::DateAxisLayout({0, 100, row.width, 150}, 0, end, start);
    std::vector<std::string> labels;
    for (const auto& l : g.Labels) labels.push_back(l.Text);
    if (row.width == 2200) {
      EXPECT_EQ(labels.size(), 2024u - 1900u);  // 1900 (the first pixel) .. 2023
      continue;
    }
    EXPECT_EQ(labels, row.labels);
    // Neighbouring labels stand at least the rotated label's height apart.
    for (std::size_t i = 1; i < g.Labels.size(); ++i)
      EXPECT_GE(g.Labels[i].X - g.Labels[i - 1].X, g.LabelFontHeight);
  }
  // At 2.5 pixels a year, a decade spans 25 pixels and five years span 12.5. At 0.5 pixels a year,
  // fifty years also span 25 pixels and ten years span 5.
  const astro::DateAxisYearTicks decades = astro::ChooseYearTicks(2.5, 17);
  EXPECT_EQ(decades.Label, 10);
  EXPECT_EQ(decades.Large, 5);
  EXPECT_EQ(decades.Small, 0);  // a year is 2.5 pixels, five years are the large ticks
  const astro::DateAxisYearTicks fifties = astro::ChooseYearTicks(0.5, 17);
  EXPECT_EQ(fifties.Label, 50);
  EXPECT_EQ(fifties.Large, 10);
  EXPECT_EQ(fifties.Small, 0);
  EXPECT_EQ(astro::ChooseYearTicks(20, 17).Label, 1);
}

TEST(DateAxisLayout, InsideOneMinuteNoBoundaryAndTheFullDateAsCaption) {
  // The 40 seconds from 12:00:10 to 12:00:50 cross no minute, so nothing is ticked and the caption
  // carries the whole date in the MomentDate style.
  const double start = At(1987, 6, 15, 12 + 10 / 3600.0), end = At(1987, 6, 15, 12 + 50 / 3600.0);
  const astro::DateAxisGeometry g = astro::DateAxisLayout(Rect700(), 0, end, start);
  EXPECT_EQ(g.Level, 100);
  EXPECT_TRUE(g.Labels.empty());
  EXPECT_TRUE(g.Ticks.empty());
  EXPECT_EQ(g.Caption, "15 Jun. 1987");
}

TEST(DateAxisLayout, TheZoneShiftsTheLabelsToLocalTime) {
  // 1 March 12:00 UT + 7 days, shown 6 hours east: the axis starts at 18:00
  // local time, so the local midnights fall at pixels 25, 125, ... 625.
  const double start = At(2021, 3, 1, 12), end = start + 7 * OneDay;
  // A zone of +6 hours moves the 12:00 UT start to 18:00 local time. The first local midnight is
  // six hours, a quarter day, later: pixel 25.
  const astro::DateAxisGeometry g = astro::DateAxisLayout(Rect700(), 6.0, end, start);
  ASSERT_EQ(g.Labels.size(), 7u);
  EXPECT_EQ(g.Labels.front().Text, "03.02");
  EXPECT_NEAR(g.Ticks.front().X, 25, 1);
  EXPECT_NEAR(g.Ticks.back().X, 625, 1);
}

TEST(DateAxisLayout, DegenerateInputsGiveAnEmptyAxis) {
  const double start = At(2021, 3, 1, 12);
  // The right edge is equal to or left of the left edge, so the width is zero or negative.
  for (astro::AxisRect r : {astro::AxisRect{10, 0, 10, 50}, astro::AxisRect{10, 0, 5, 50}}) {
    const astro::DateAxisGeometry g = astro::DateAxisLayout(r, 0, start + 1, start);
    EXPECT_TRUE(g.Ticks.empty());
    EXPECT_EQ(g.Caption, "");
  }
  // A NaN end and an end of 1e10 are both rejected before any tick is produced.
  EXPECT_TRUE(astro::DateAxisLayout(Rect700(), 0, std::nan(""), start).Ticks.empty());
  EXPECT_TRUE(astro::DateAxisLayout(Rect700(), 0, 1e10, start).Ticks.empty());
}

}  // namespace
