// The demonstration files shipped beside the programs.

#include <gtest/gtest.h>

#include "chartdata/ChartFileLoader.h"
#include "natal/EvList.h"

namespace {

// KESTROVA_SOURCE_DIR must be defined when building the tests; the files are read from the source
// tree, not the build folder.
const std::string kData = std::string(KESTROVA_SOURCE_DIR) + "/data/";

TEST(DemoData, EarthquakesAreTwoThousandFiveHundredTarvexCharts) {
  const auto contents = chartdata::ReadChartFile(kData + "earthqk.TSJ");
  ASSERT_EQ(contents.Status, chartdata::ChartFileStatus::Ok) << contents.Error;
  EXPECT_TRUE(contents.Unread.empty());
  ASSERT_EQ(contents.Records.size(), 2500u);
  // The first row of the catalogue: 1900-10-09 12:25:00 UTC, 57.09 N 153.48 W, M 7.86, Alaska.
  const auto& first = contents.Records.front();
  EXPECT_EQ(first.Name.Str(), "M7.9 Alaska");
  EXPECT_EQ(first.Year, 1900);
  EXPECT_EQ(first.Month, 10);
  EXPECT_EQ(first.Day, 9);
  // Times and coordinates are sexagesimal: 12:25 reads 12.25, and 57.09 degrees is 57 deg 5 min 24
  // s, so 57.0524.
  EXPECT_NEAR(first.Time, 12.25, 1e-9);
  EXPECT_EQ(first.Zone, 0);
  EXPECT_NEAR(first.Latitude, 57.0524, 1e-9);
  // West is negative: 153.48 degrees gives 153 deg 28 min 48 s.
  EXPECT_NEAR(first.Longitude, -153.2848, 1e-9);
  for (const auto& r : contents.Records) {
    EXPECT_LE(r.Name.View().size(), 24u);
    EXPECT_EQ(r.Name.View().substr(0, 1), "M");
  }
}

TEST(DemoData, ModelIsPlanetsAndNodeInSignsAndHouses) {
  natal::TEvList model;
  ASSERT_TRUE(model.LoadFromFile(kData + "earthqk.HYP"));
  ASSERT_EQ(model.Count(), 264);  // 11 objects x (12 houses + 12 signs)
  int houses = 0, signs = 0;
  for (const auto& e : model.Entries()) {
    ASSERT_EQ(e.Event.T, natal::ekPosition);
    EXPECT_EQ(e.Event.Position.P1.Count(), 1);
    // The comparisons count as 0 or 1; an entry with both or neither of P2 and P3 set adds to
    // neither tally.
    houses += e.Event.Position.P2.Count() == 1 && e.Event.Position.P3.Empty();
    signs += e.Event.Position.P3.Count() == 1 && e.Event.Position.P2.Empty();
  }
  // Each kind is 11 objects x 12 places, half of the 264.
  EXPECT_EQ(houses, 132);
  EXPECT_EQ(signs, 132);
}

}  // namespace
