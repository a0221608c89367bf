// The value lists: ownership operations, sorting, range and mean, and the
// plot geometry of graphs and histograms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/BirthData.h"
#include "common/Random.h"
#include "common/VelLists.h"

namespace common {
namespace {

// The braced list becomes a std::vector<double>, so EXPECT_EQ compares the same type as Values().
std::vector<double> ListOf(const std::vector<double>& values) { return values; }

// Values are added in order, so Values() of the result equals the input.
TVelDoubleList MakeList(const std::vector<double>& values) {
  TVelDoubleList list;
  for (double v : values) list.Add(v);
  return list;
}

TEST(VelIntegerList, InsertDeleteClear) {
  TVelIntegerList list;
  list.Add(1);
  list.Add(3);
  list.Insert(1, 2);   // before index 1
  list.Insert(-5, 0);  // clamped to the front
  list.Insert(99, 4);  // clamped to the end
  EXPECT_EQ(list.Values(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
  list.Delete(0);
  list.Delete(10);  // outside: nothing
  list.Delete(-1);
  EXPECT_EQ(list.Values(), (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(list.Items(3), 4);
  // Reading outside the list gives 0 rather than failing.
  EXPECT_EQ(list.Items(4), 0);
  EXPECT_EQ(list.Items(-1), 0);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(VelDoubleList, PutAndItems) {
  TVelDoubleList list = MakeList({1, 2});
  list.Put(1, 5);
  list.Put(2, 9);  // outside: nothing
  EXPECT_EQ(list.Values(), ListOf({1, 5}));
  // For the double list, a read outside the range gives NotComputed instead of 0.
  EXPECT_EQ(list.Items(2), NotComputed);
}

TEST(VelDoubleList, Sort) {
  struct Case {
    std::vector<double> in;
    int direction;
    std::vector<double> out;
  };
  // Direction -1 sorts ascending and 1 descending. Any other value leaves the order as it was.
  const Case cases[] = {
      {{3, 1, 2}, -1, {1, 2, 3}},
      {{3, 1, 2}, 1, {3, 2, 1}},
      {{3, 1, 2}, 0, {3, 1, 2}},
      {{3, 1, 2}, 2, {3, 1, 2}},
      {{3, 1, 2}, -2, {3, 1, 2}},
      {{}, -1, {}},
      {{1e10, -5, 0.5, 1e10}, -1, {-5, 0.5, 1e10, 1e10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction);
    TVelDoubleList list = MakeList(c.in);
    list.Sort(c.direction);
    EXPECT_EQ(list.Values(), c.out);
  }

  // -0 and +0 are equal: a stable sort keeps them in their order.
  TVelDoubleList zeros = MakeList({0.0, 1, -0.0});
  zeros.Sort(-1);
  EXPECT_FALSE(std::signbit(zeros.Items(0)));
  EXPECT_TRUE(std::signbit(zeros.Items(1)));

  // Sorted descending, the NaN ends up last, after every ordinary value.
  TVelDoubleList withNan = MakeList({2, std::nan(""), 1});
  withNan.Sort(1);
  EXPECT_EQ(withNan.Items(0), 2);
  EXPECT_EQ(withNan.Items(1), 1);
  EXPECT_TRUE(std::isnan(withNan.Items(2)));
}

TEST(VelDoubleList, SortsLargeListsLikeTheLibrary) {
  TRandom random(7);
  std::vector<double> values(200000);
  // The fixed seed makes the list repeatable. Flooring to 0..999 gives about 200 copies of each
  // value, so many ties.
  for (double& v : values) v = std::floor(random.Uniform() * 1000);
  TVelDoubleList list = MakeList(values);
  list.Sort(1);
  std::sort(values.begin(), values.end(), std::greater<>());
  EXPECT_EQ(list.Values(), values);
}

TEST(VelDoubleList, MinMaxAndAverage) {
  double min = 0, max = 0;
  // An empty list reports min 1e300 and max -1e300, the starting values of the search.
  TVelDoubleList().GetMinMax(min, max);
  EXPECT_EQ(min, 1e300);
  EXPECT_EQ(max, -1e300);
  MakeList({3, -1, 7}).GetMinMax(min, max);
  EXPECT_EQ(min, -1);
  EXPECT_EQ(max, 7);

  // 1e10 marks a missing value. Over indexes 0..4 the mean is (1 + 2 + 3 + 5) / 4 = 11/4. When no
  // value counts, or last is 0 or before first, the result is 1e10 itself.
  const TVelDoubleList list = MakeList({1, 2, 3, 1e10, 5});
  struct Case {
    int first, last;
    double mean;
    const char* why;
  };
  const Case cases[] = {
      {0, 4, 11.0 / 4, "missing values are left out"},
      {1, 2, 2.5, "inner range"},
      {3, 2, 1e10, "last before first"},
      {0, 0, 1e10, "last index 0"},
      {3, 3, 1e10, "every value missing"},
      {2, 99, 4, "range cut to the list"},
      {-5, 1, 1.5, "range cut to the list at the front"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_DOUBLE_EQ(list.Average(c.first, c.last), c.mean);
  }
  // An empty list also averages to the missing marker 1e10.
  EXPECT_EQ(TVelDoubleList().Average(0, 5), 1e10);
}

TEST(PlotGeometry, ScaleToPixels) {
  struct Case {
    double v, lo, hi;
    int p0, p1, out;
    const char* why;
  };
  // The result is p0 + (v - lo) / (hi - lo) * (p1 - p0), rounded half to even. For example 5 on
  // 0..10 onto 220..20 gives 220 + 0.5 * -200 = 120. A zero-width range or NaN gives p0, and
  // results are clamped to plus or minus 1e9.
  const Case cases[] = {
      {5, 0, 10, 220, 20, 120, "middle, onto a reversed pixel range"},
      {0, 0, 10, 220, 20, 220, "low end"},
      {10, 0, 10, 220, 20, 20, "high end"},
      {1, 0, 4, 0, 2, 0, "0.5 rounds to the even 0"},
      {3, 0, 4, 0, 2, 2, "1.5 rounds to the even 2"},
      {0.5, 0, 1, 1, 0, 1, "-0.5 rounds to the even 0"},
      {7, 3, 3, 15, 90, 15, "zero-width range gives p0"},
      {std::nan(""), 0, 1, 15, 90, 15, "NaN gives p0"},
      {1e10, 0, 100, 0, 500, 1000000000, "far outside: held at 1e9"},
      {-1e300, 0, 1, 0, 500, -1000000000, "far outside below"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(ScaleToPixels(c.v, c.lo, c.hi, c.p0, c.p1), c.out);
  }
}

TEST(VelDoubleList, DrawGraph) {
  // The arguments after rect are max then min. The max maps to the top y 20 and the min to the
  // bottom y 220. Three values spread x evenly over 10..110: 10, 60, 110.
  const RectI rect{10, 20, 110, 220};
  EXPECT_EQ(MakeList({0, 5, 10}).DrawGraph(rect, 10, 0),
            (Polyline{{10, 220}, {60, 120}, {110, 20}}));
  // Five values over two pixels: x = round(i / 2), ties to even.
  EXPECT_EQ(MakeList({0, 0, 0, 0, 0}).DrawGraph(RectI{0, 0, 2, 10}, 1, 0),
            (Polyline{{0, 10}, {0, 10}, {1, 10}, {2, 10}, {2, 10}}));

  struct Empty {
    std::vector<double> values;
    double max, min;
    const char* why;
  };
  // Nothing is drawn unless max is above min and there are at least two values.
  const Empty empty[] = {
      {{1, 2, 3}, 5, 5, "max equal to min"},
      {{1, 2, 3}, 0, 5, "max below min"},
      {{1}, 5, 0, "one value"},
      {{}, 5, 0, "no value"},
  };
  for (const auto& c : empty) {
    SCOPED_TRACE(c.why);
    EXPECT_TRUE(MakeList(c.values).DrawGraph(rect, c.max, c.min).empty());
  }
}

TEST(VelDoubleList, DrawHistogram) {
  // Bins by round(v * 2): 0 and 0.25 in bin 0 (0.5 is a tie, to even), 0.5 in
  // bin 1, 0.75 (1.5, to even) and 1 in bin 2; -1 and 2 are outside.
  const TVelDoubleList list = MakeList({0, 0.25, 0.5, 0.75, 1.0, -1, 2});
  EXPECT_EQ(list.HistogramCounts(1, 0, 3), (std::vector<int>{2, 1, 2}));
  // Three bins span x 0, 50 and 100. The largest count 2 reaches the top y 0, and count 1 lands at
  // y 25, halfway down the 50-pixel rect.
  EXPECT_EQ(list.DrawHistogram(RectI{0, 0, 100, 50}, 1, 0, 3),
            (Polyline{{0, 0}, {50, 25}, {100, 0}}));

  // Hours of the day over 24 bins: 23.9 falls in the last bin, 0 in the first.
  const TVelDoubleList hours = MakeList({0, 12, 23.9, 24});
  // The bin is round((v - min) / (max - min) * (bins - 1)). 23.9 gives round(22.9) = 23 and 24
  // gives 23, so the last bin holds 2.
  const std::vector<int> counts = hours.HistogramCounts(24, 0, 24);
  EXPECT_EQ(counts.front(), 1);
  EXPECT_EQ(counts[12 * 23 / 24 + 1], 1);  // round(12 * 23 / 24) = round(11.5) = 12
  EXPECT_EQ(counts.back(), 2);

  struct Empty {
    std::vector<double> values;
    double max, min;
    int bins;
    const char* why;
  };
  // Histograms draw nothing without a value inside the range or with fewer than two bins.
  const Empty empty[] = {
      {{-1, 5}, 1, 0, 10, "every value outside the range"},
      {{}, 1, 0, 10, "no value"},
      {{0.5}, 1, 0, 1, "one bin has no line"},
      {{0.5}, 1, 0, 0, "no bins"},
      {{0.5}, 1, 0, -3, "negative bins"},
  };
  for (const auto& c : empty) {
    SCOPED_TRACE(c.why);
    EXPECT_TRUE(
        MakeList(c.values).DrawHistogram(RectI{0, 0, 100, 50}, c.max, c.min, c.bins).empty());
  }
  // A range of zero width puts the values equal to it in the first bin.
  EXPECT_EQ(MakeList({5, 5, 6}).HistogramCounts(5, 5, 3), (std::vector<int>{2, 0, 0}));
}

// The paired list sorts by Value and keeps insertion order among equal values, the same direction
// codes as the double list.
TEST(VelDoubleAndStringList, SortIsStableByValue) {
  TVelDoubleAndStringList list;
  list.Add("a", 2);
  list.Add("b", 1);
  list.Add("c", 2);
  list.Add("d", 0);
  auto texts = [&] {
    std::string s;
    for (const auto& item : list.Values()) s += item.Text;
    return s;
  };
  list.Sort(0);
  EXPECT_EQ(texts(), "abcd");
  list.Sort(-1);
  EXPECT_EQ(texts(), "dbac");
  list.Sort(1);
  EXPECT_EQ(texts(), "acbd") << "equal values keep their order";
  EXPECT_EQ(list.Items(0).Value, 2);
  // An index beyond the list gives an item with empty text.
  EXPECT_EQ(list.Items(4).Text, "");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace common
