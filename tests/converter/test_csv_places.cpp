/*
 * Checks that ReadChartCsv, when given a resolver as its second argument, fills a row's empty zone
 * and coordinates from its place and country columns. Values the row supplies are kept, and rows
 * the resolver cannot serve are listed as errors. The resolver below knows only Oslo and sets its
 * coordinates even when it then fails. It fails for 02:30 as a local time that does not exist.
 * Without a resolver, the zone and coordinate columns stay required in the header.
 */
#include <gtest/gtest.h>

#include "converter/CsvCharts.h"

namespace {

// A resolver that knows one town and reports a gap for 02:30 there.
chartdata::TPlaceFix FakeAtlas(std::string_view place, std::string_view country, int, int, int,
                               double time) {
  chartdata::TPlaceFix fix;
  if (place != "Oslo" || (!country.empty() && country != "Norway")) {
    fix.Reason = "the town \"" + std::string(place) + "\" is not in the atlas";
    return fix;
  }
  fix.Latitude = 59.5448;
  fix.Longitude = 10.4446;
  // The exact comparison works only because the reader passes 02:30 as the same hours.minutes
  // value as the literal 2.30.
  if (time == 2.30) {
    fix.Reason = "the local time does not exist";
    return fix;
  }
  fix.Ok = true;
  fix.Zone = 2.0;
  return fix;
}

TEST(CsvPlaces, MissingZoneAndCoordinatesComeFromThePlace) {
  const char* csv =
      "name,date,time,zone,place,country,latitude,longitude\n"
      "all from the town,1990-06-01,12:00,,Oslo,Norway,,\n"
      "own coordinates,1990-06-01,12:00,,Oslo,,60.5,11.25\n"
      "own zone in a gap,1990-06-01,02:30,1.5,Oslo,,,\n"
      "zone from a gap,1990-06-01,02:30,,Oslo,,,\n"
      "unknown,1990-06-01,12:00,,Bergen,,,\n"
      "no place,1990-06-01,12:00,,,,,\n"
      "complete,1990-06-01,12:00,3,,,1,2\n";
  const converter::TConvertResult r = converter::ReadChartCsv(csv, FakeAtlas);
  ASSERT_EQ(r.Charts.size(), 4u);
  EXPECT_EQ(r.Charts[0].Zone, 2.0);
  EXPECT_EQ(r.Charts[0].Latitude, 59.5448);
  EXPECT_EQ(r.Charts[1].Zone, 2.0);
  EXPECT_EQ(r.Charts[1].Latitude, 60.30);  // the row's own, sexagesimal
  EXPECT_EQ(r.Charts[1].Longitude, 11.15);
  EXPECT_EQ(r.Charts[2].Zone, 1.30);
  EXPECT_EQ(r.Charts[2].Longitude, 10.4446);
  EXPECT_EQ(r.Charts[3].Zone, 3.0);
  ASSERT_EQ(r.Errors.size(), 3u);
  EXPECT_EQ(r.Errors[0].Number, 5);
  EXPECT_EQ(r.Errors[0].Reason, "the local time does not exist");
  EXPECT_EQ(r.Errors[1].Reason, "the town \"Bergen\" is not in the atlas");
  EXPECT_EQ(r.Errors[2].Reason, "no zone or coordinates, and no place to look them up");

  // Without a resolver the columns stay required.
  EXPECT_FALSE(converter::ReadChartCsv("date,time,place\n1990-06-01,12:00,Oslo\n").FileOk());
  // With a resolver, a header of only date, time and place is accepted, with no name column at
  // all.
  EXPECT_TRUE(
      converter::ReadChartCsv("date,time,place\n1990-06-01,12:00,Oslo\n", FakeAtlas).FileOk());
}

}  // namespace
