#include <gtest/gtest.h>

#include "../chartdata/ChartFixtures.h"
#include "CliTestSupport.h"
#include "chartdata/ChartFileLoader.h"

namespace {

// Rows that name only the town: the shipped atlas fills the coordinates and
// the zone of the local birth moment (tzdata 2025b: Europe/London changed
// 1950-04-16 02:00 UT to BST and 1950-10-22 02:00 UT back to GMT).
TEST(ConvertCsvPlaces, FilledFromTheAtlas) {
  chartdata::testing::TempDir dir;
  chartdata::testing::WriteFile(dir.File("in.csv"),
                                "name,date,time,place,country\n"
                                "Summer,1982-06-15,12:00,Moscow,Russia\n"
                                "Gap,1950-04-16,02:30,London,United Kingdom\n"
                                "Overlap,1950-10-22,02:30,London,United Kingdom\n"
                                "After,1950-10-22,03:30,London,United Kingdom\n"
                                "Ambiguous,1990-01-01,10:00,Springfield,\n"
                                "Unknown,2000-01-01,10:00,Xyzzyville,\n");
  const cli_test::CliRun r =
      cli_test::Kestrova({"convert", dir.File("in.csv"), "--to", dir.File("out.qnt")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("line 3: the local time does not exist in \"London, United Kingdom\": the "
                       "clocks went from +0:00 to +1:00 over it"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("line 4: the local time happened twice in \"London, United Kingdom\""),
            std::string::npos);
  EXPECT_NE(r.err.find("line 6: the town \"Springfield\" is ambiguous: "), std::string::npos);
  EXPECT_NE(r.err.find("line 7: the town \"Xyzzyville\" is not in the atlas"), std::string::npos);

  const chartdata::TChartFileContents out = chartdata::ReadChartFile(dir.File("out.qnt"));
  ASSERT_EQ(out.Records.size(), 2u);
  EXPECT_EQ(out.Records[0].Zone, 4.0);  // MSD
  EXPECT_NEAR(out.Records[0].Latitude, 55.4507, 1e-9);
  EXPECT_NEAR(out.Records[0].Longitude, 37.3704, 1e-9);
  EXPECT_EQ(out.Records[1].Name.Str(), "After");
  EXPECT_EQ(out.Records[1].Zone, 0.0);  // GMT again
}

}  // namespace
