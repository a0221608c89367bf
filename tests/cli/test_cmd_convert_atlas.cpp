/*
 * Runs convert on CSV rows that give only a town and perhaps a country, and checks that the
 * shipped atlas fills in their coordinates and the zone in force at the local birth moment. A row
 * is reported and skipped when its local time falls in a clock-change gap or overlap. It is also
 * skipped when its town is unknown, matches only part of a name, or matches several towns. Such
 * skips give exit code 1 while the other rows are still written. Towns found by name alone are
 * reported line by line, or written to a table with --resolved. Letters missing from the record's
 * code page are replaced by Latin ones.
 */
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
  // The rows give no zone or coordinates. Gap falls in the hour the clocks skipped, Overlap in the
  // hour they repeated, and After just past it. Ambiguous and Unknown name towns with several
  // matches or with none.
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
  // Four rows fail and are reported, so the exit code is 1, while Summer and After are written.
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
  // The zone is the one in force at that local moment, summer time included, not the town's
  // standard zone.
  EXPECT_EQ(out.Records[0].Zone, 4.0);  // MSD
  // Atlas coordinates are stored packed as degrees, minutes and seconds: 55.4507 is 55 degrees 45
  // minutes 07 seconds.
  EXPECT_NEAR(out.Records[0].Latitude, 55.4507, 1e-9);
  EXPECT_NEAR(out.Records[0].Longitude, 37.3704, 1e-9);
  EXPECT_EQ(out.Records[1].Name.Str(), "After");
  // After the repeated hour the zone is back to zero, so this row is written while the row inside
  // that hour is not.
  EXPECT_EQ(out.Records[1].Zone, 0.0);  // GMT again
}

// A row resolves by name only when exactly one town has that whole name
// (case and diacritics aside); every row resolved so is reported.
TEST(ConvertCsvPlaces, ExactNamesOnlyAndReported) {
  chartdata::testing::TempDir dir;
  chartdata::testing::WriteFile(dir.File("in.csv"),
                                "name,date,time,place,country\n"
                                "Zoë Müller,1990-06-01,12:00,Zürich,\n"
                                "Wien,1990-06-01,12:00,Wien,\n"
                                "Geneva,1990-06-01,12:00,Geneva,\n"
                                "Paris,1990-06-01,12:00,Paris,\n"
                                "Rotterdam,1990-06-01,12:00,Rotterdam,NL\n");
  const cli_test::CliRun r =
      cli_test::Kestrova({"convert", dir.File("in.csv"), "--to", dir.File("out.qnt")});
  EXPECT_EQ(r.code, 1);
  // Wien must match a whole town name. A town whose name merely starts with it is neither used nor
  // offered.
  EXPECT_NE(r.err.find("line 3: the town \"Wien\" is not in the atlas"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("Wiener Neustadt"), std::string::npos);
  // Two equal matches make the row fail; the message lists both and asks for the country.
  EXPECT_NE(r.err.find("line 5: the town \"Paris\" is ambiguous: 2 towns in the atlas (Paris, "
                       "Île-de-France, France; Paris, Texas, United States): give the country"),
            std::string::npos)
      << r.err;
  // GeoNames' only Geneva of 15 000 inhabitants or more is in Illinois (CDT in June): said,
  // never silent.
  EXPECT_NE(r.err.find("line 4: \"Geneva\" resolved to Geneva, Illinois, United States "
                       "(41.88750, -88.30528, zone -5:00 America/Chicago)"),
            std::string::npos)
      << r.err;
  // Rows resolved by name alone are reported even when only one town matches.
  EXPECT_NE(r.err.find("line 2: \"Zürich\" resolved to Zürich, Zurich, Switzerland"),
            std::string::npos);
  // A country code such as NL is accepted, and the row is still reported.
  EXPECT_NE(r.err.find("line 6: \"Rotterdam\" resolved to Rotterdam, South Holland, The "
                       "Netherlands"),
            std::string::npos);
  // Letters the record's code page lacks are replaced by Latin ones, such as ö by oe and ü by ue.
  // The number of lines affected is reported once, with an example.
  EXPECT_NE(r.err.find("1 line had letters that the chart record's code page lacks, written in "
                       "Latin letters (\"Zoë Müller\" as \"Zoe Mueller\")"),
            std::string::npos);

  const chartdata::TChartFileContents out = chartdata::ReadChartFile(dir.File("out.qnt"));
  // Wien and Paris are skipped, leaving the rows for Zürich, Geneva and Rotterdam.
  ASSERT_EQ(out.Records.size(), 3u);
  EXPECT_EQ(out.Records[0].Name.Str(), "Zoe Mueller");
  EXPECT_EQ(out.Records[0].Place.Str(), "Zuerich");
  // The zone is in decimal hours and follows summer time in June.
  EXPECT_EQ(out.Records[0].Zone, 2.0);  // CEST

  // --resolved writes the same rows as a table instead.
  const cli_test::CliRun t =
      cli_test::Kestrova({"convert", dir.File("in.csv"), "--to", dir.File("out2.qnt"), "--resolved",
                          dir.File("resolved.csv")});
  // With --resolved the per-line reports go to the table, so standard error holds none of them.
  EXPECT_EQ(t.err.find("resolved to"), std::string::npos);
  const std::string table = chartdata::testing::ReadFile(dir.File("resolved.csv"));
  // The table keeps the input place and country, then gives the atlas town, region and country.
  // Coordinates have five decimals, followed by the zone in decimal hours and its zone identifier.
  EXPECT_EQ(table.rfind("line,place,country,town,region,atlas_country,latitude,longitude,zone,"
                        "zone_id\n2,Zürich,,Zürich,Zurich,Switzerland,47.36667,8.55000,2.0000,"
                        "Europe/Zurich\n",
                        0),
            0u)
      << table;
}

}  // namespace
