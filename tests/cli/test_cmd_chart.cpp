// kestrova chart: one moment and place, and every chart of a chart file.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <sstream>

#include "../chartdata/ChartFixtures.h"
#include "CliTestSupport.h"
#include "astro/AstroChart.h"
#include "astro/SwissBridge.h"
#include "astro/TimeScales.h"
#include "chartdata/ChartRecord.h"
#include "commands/Command.h"

namespace {

using chartdata::testing::AsString;
using chartdata::testing::SampleRecord;
using chartdata::testing::TempDir;
using chartdata::testing::WriteFile;

using cli_test::CliRun;
using cli_test::Kestrova;

// std::to_chars with no format gives the shortest text that reads back as the same double. The
// expected strings built from it must therefore match the command's output digit for digit. 32
// bytes hold any double in that form.
std::string Shortest(double x) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, sep)) fields.push_back(field);
  if (!line.empty() && line.back() == sep) fields.push_back("");
  return fields;
}

// The lines of a text that ends with a line end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The chart the command should compute for 1962-03-07 21:05 +3, 55.75 N 37.6167 E.
astro::TAstroChart MoscowChart() {
  // Birth fields hold packed values. The command's --lat 55.75 is 55 degrees 45 minutes, stored as
  // 55.45. Its --lon 37.6166... is 37 degrees 37 minutes, stored as 37.37, and 21:05 is stored as
  // 21.05. The expected chart is built from what the command must store once it has converted its
  // arguments.
  astro::TAstroChart c;
  c.Birth.Year = 1962;
  c.Birth.Month = 3;
  c.Birth.Day = 7;
  c.Birth.Time = 21.05;
  c.Birth.Zone = 3;
  c.Birth.Latitude = 55.45;
  c.Birth.Longitude = 37.37;
  // This selects the default objects with no additions and computes them with motion (the 1), so
  // speeds are filled in the same way --json prints them.
  astro::SelectObjects(c, astro::DefaultObjectSet(), {});
  astro::ComputeChartWithMotion(c, astro::ModeFromBirth, 1, astro::NotComputed);
  return c;
}

// The longitude is 37 + 37/60 written out, so packing it to degrees and minutes yields exactly the
// 37.37 that MoscowChart uses.
const std::vector<std::string> kMoscowArgs = {
    "chart", "--date", "1962-03-07",        "--time", "21:05", "--zone", "3", "--lat",
    "55.75", "--lon",  "37.616666666666667"};

TEST(ChartCommand, JsonHoldsTheDefaultObjectsWithMotionAndTheCusps) {
  std::vector<std::string> args = kMoscowArgs;
  args.push_back("--json");
  const CliRun r = Kestrova(args);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const astro::TAstroChart c = MoscowChart();
  // rfind from position 0 can match only at the start. This checks that the output begins with the
  // chart time, directly followed by the objects array.
  EXPECT_EQ(r.out.rfind("{\"T\":" + Shortest(c.T) + ",\"objects\":[", 0), 0u)
      << r.out.substr(0, 80);
  const std::string sun = "{\"id\":0,\"name\":\"Sun\",\"lon\":" + Shortest(c.Lon[0]) +
                          ",\"lat\":" + Shortest(c.Lat[0]) + ",\"ra\":" + Shortest(c.RA[0]) +
                          ",\"decl\":" + Shortest(c.Decl[0]) +
                          ",\"speed\":" + Shortest(c.Speed[0]) + "}";
  EXPECT_NE(r.out.find(sun), std::string::npos) << r.out;
  // Object 35 has a longitude only. Its latitude, right ascension, declination and speed must
  // print as null rather than as a number.
  EXPECT_NE(r.out.find("{\"id\":35,\"name\":\"Prs Fortune\",\"lon\":" + Shortest(c.Lon[35]) +
                       ",\"lat\":null,\"ra\":null,\"decl\":null,\"speed\":null}"),
            std::string::npos);
  EXPECT_EQ(r.out.find("Chiron"), std::string::npos);
  // One brace opens the outer object and one opens each listed object, so exactly 35 objects are
  // printed. The count relies on no name holding a brace.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '{'), 1 + 35);
  std::string houses = "\"houses\":[";
  // CuspObject(h) gives the index of house h's cusp in Lon. The twelve cusps must appear in house
  // order, right before the polar flag and Pluto's source, which for this latitude and year are
  // false and the series.
  for (int h = 1; h <= 12; ++h)
    houses += (h > 1 ? "," : "") + Shortest(c.Lon[astro::CuspObject(h)]);
  EXPECT_NE(r.out.find(houses + "],\"polarFallback\":false,\"plutoSource\":\"series\"}"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("1e+10"), std::string::npos);
}

// Above 66 degrees the houses are twelve East Points: the output says so,
// and the first cusp is named for what it is. Pluto says where it comes
// from; outside 1897..2050 without the Swiss Ephemeris standard error says
// once that it is approximate.
TEST(ChartCommand, PolarChartsAndPlutoSayWhatTheyRestOn) {
  // Each row gives a date, a latitude and whether that latitude must count as polar. Beyond 66
  // degrees north or south is polar; exactly 66 is not. The rows also put the year inside and
  // outside Pluto's series range.
  struct Row {
    const char* date;
    const char* lat;
    bool polar;
  } rows[] = {{"1990-12-01", "69.65", true},
              {"1990-12-01", "-66.5", true},
              {"1990-12-01", "66", false},
              {"1700-06-15", "50.45", false},
              {"2100-01-01", "78.22", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.date) + " at " + row.lat);
    const std::vector<std::string> base = {"chart", "--date", row.date, "--time", "12:00", "--zone",
                                           "1",     "--lat",  row.lat,  "--lon",  "18.95"};
    std::vector<std::string> json = base;
    json.push_back("--json");
    const CliRun r = Kestrova(json);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find(std::string("\"polarFallback\":") + (row.polar ? "true" : "false")),
              std::string::npos);
    // Object 18 is named East Point on polar charts and Asc otherwise, so exactly one of these two
    // finds succeeds in each row.
    EXPECT_EQ(r.out.find("{\"id\":18,\"name\":\"East Point\"") != std::string::npos, row.polar);
    EXPECT_EQ(r.out.find("{\"id\":18,\"name\":\"Asc\"") != std::string::npos, !row.polar);
    // The polar note goes to standard error, although the chart itself succeeds with exit code 0.
    EXPECT_EQ(r.err.find("houses are twelve East Points") != std::string::npos, row.polar);

    // The table form, without --json, must show the same name for object 18.
    const CliRun table = Kestrova(base);
    ASSERT_EQ(table.code, 0);
    EXPECT_EQ(table.out.find("\n18\tEast Point\t") != std::string::npos, row.polar);

    // std::stoi reads the leading year and stops at the first dash.
    const int year = std::stoi(row.date);
    const bool outside = year < 1897 || year > 2050;
    // The expected Pluto source depends on whether the Swiss Ephemeris library is available in
    // this build. The test therefore holds both with and without it.
    const std::string source(astro::PlutoSourceName(
        outside ? (astro::SweAvailable() ? astro::PlutoSource::SwissEphemeris
                                         : astro::PlutoSource::SeriesOutsideItsYears)
                : astro::PlutoSource::Series));
    EXPECT_NE(r.out.find("\"plutoSource\":\"" + source + "\""), std::string::npos) << r.out;
    const bool warned = r.err.find("without the Swiss Ephemeris library") != std::string::npos;
    // The approximation warning is expected only when the year is outside the series and no
    // library can take over.
    EXPECT_EQ(warned, outside && !astro::SweAvailable());
  }
}

TEST(ChartCommand, TableListsEveryObjectWithDashesForWhatHasNoValue) {
  const CliRun r = Kestrova(kMoscowArgs);
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  // One line comes before the column header and is not checked here. Then come the header and one
  // row per object of the default set.
  ASSERT_EQ(lines.size(), 2u + 35u);
  EXPECT_EQ(lines[1], "Id\tName\tLon\tLat\tRA\tDecl\tSpeed");
  EXPECT_EQ(lines[2].rfind("0\tSun\t", 0), 0u);
  // The last default object, id 39, has a longitude only, so its other four columns hold dashes.
  EXPECT_EQ(lines.back().rfind("39\tVx\t", 0), 0u);
  EXPECT_NE(lines.back().find("\t-\t-\t-\t-"), std::string::npos);
}

TEST(ChartCommand, ZoneMinutesSignAndSecondsReachTheBirthFields) {
  // 5:30 east and 21:05:30: UT 15:35:30.
  const CliRun r = Kestrova({"chart", "--date", "2001-01-01", "--time", "21:05:30", "--zone",
                             "5:30", "--lat", "0", "--lon", "0", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The expected time is computed from the packed forms: 21:05:30 as 21.0530 and 5:30 as 5.30. A
  // command that dropped the seconds or read the minutes as a decimal fraction would produce a
  // different T.
  const double T = astro::LocalToChartTime(2001, 1, 1, 21.0530, 5.30);
  EXPECT_EQ(r.out.rfind("{\"T\":" + Shortest(T) + ",", 0), 0u);
  // The zone -0:30 has zero hours, so a sign read from the hour part alone would be lost; the
  // expected T uses -0.30. The year -44 checks that a negative year is parsed.
  const CliRun west = Kestrova({"chart", "--date", "-44-03-15", "--time", "12:00", "--zone",
                                "-0:30", "--lat", "41.9", "--lon", "-12.5", "--json"});
  ASSERT_EQ(west.code, 0) << west.err;
  const double Tw = astro::LocalToChartTime(-44, 3, 15, 12.0, -0.30);
  EXPECT_EQ(west.out.rfind("{\"T\":" + Shortest(Tw) + ",", 0), 0u);
}

// Every row must fail with exit code 2, print nothing on standard output and write one error line
// starting with the command prefix; message is a part that line must contain. The rows cover a
// missing option, days that do not exist, a wrong separator, hour 24 and a time without minutes.
// They also cover zones and latitudes out of range, non-numbers, and options that need or forbid
// --charts.
TEST(ChartCommand, BadInputIsRefusedWithOneLine) {
  struct Row {
    std::vector<std::string> args;
    const char* message;
  } rows[] = {
      {{"chart", "--date", "1962-03-07", "--time", "21:05", "--lat", "1", "--lon", "2"},
       "missing --zone"},
      {{"chart", "--date", "1962-02-30", "--time", "21:05", "--zone", "3", "--lat", "1", "--lon",
        "2"},
       "--date"},
      {{"chart", "--date", "1582-10-10", "--time", "21:05", "--zone", "3", "--lat", "1", "--lon",
        "2"},
       "--date"},
      {{"chart", "--date", "1962/03/07", "--time", "21:05", "--zone", "3", "--lat", "1", "--lon",
        "2"},
       "--date"},
      {{"chart", "--date", "1962-03-07", "--time", "24:00", "--zone", "3", "--lat", "1", "--lon",
        "2"},
       "--time"},
      {{"chart", "--date", "1962-03-07", "--time", "21", "--zone", "3", "--lat", "1", "--lon", "2"},
       "--time"},
      {{"chart", "--date", "1962-03-07", "--time", "21:05", "--zone", "15", "--lat", "1", "--lon",
        "2"},
       "--zone"},
      {{"chart", "--date", "1962-03-07", "--time", "21:05", "--zone", "3:75", "--lat", "1", "--lon",
        "2"},
       "--zone"},
      {{"chart", "--date", "1962-03-07", "--time", "21:05", "--zone", "3", "--lat", "91", "--lon",
        "2"},
       "--lat"},
      {{"chart", "--date", "1962-03-07", "--time", "21:05", "--zone", "3", "--lat", "1", "--lon",
        "nan"},
       "--lon"},
      {{"chart", "--date", "1962-03-07", "--time", "21:05", "--zone", "3", "--lat", "x", "--lon",
        "2"},
       "--lat"},
      {{"chart", "--charts", "a.qnt", "--json"}, "--json cannot be combined with --charts"},
      {{"chart", "--csv"}, "--csv belongs to --charts FILE"},
      {{"chart", "extra"}, "unexpected argument"},
      {{"chart", "--charts", "no-such-file.qnt"}, ""},
  };
  for (const Row& r : rows) {
    const CliRun run = Kestrova(r.args);
    SCOPED_TRACE(run.err);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("kestrova chart: ", 0), 0u);
    // An empty message is found at position 0. The unreadable-file row therefore checks only the
    // exit code, the prefix and the single line.
    EXPECT_NE(run.err.find(r.message), std::string::npos);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
  }
}

TEST(ChartCommand, EveryChartOfAFileInOneRow) {
  TempDir dir;
  chartdata::TChartRecord a = SampleRecord("First, \"quoted\"");
  chartdata::TChartRecord b = SampleRecord("Second");
  b.Year = 1850;  // Pluto from the library where it is installed
  // Latitude 69.39 lies beyond 66 degrees, so the second chart is also polar.
  b.Latitude = 69.39;
  WriteFile(dir.File("c.qnt"),
            AsString(chartdata::StoreChartRecord(a)) + AsString(chartdata::StoreChartRecord(b)));

  for (bool motion : {false, true}) {
    SCOPED_TRACE(motion);
    std::vector<std::string> args = {"chart", "--charts", dir.File("c.qnt")};
    if (motion) args.push_back("--motion");
    const CliRun r = Kestrova(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u);
    // The columns are Name and T, then Lon0..Lon39. Next come Lat, RA and Decl for objects 0..9
    // only, 30 columns, and with --motion Speed0..Speed9 come last.
    const std::size_t columns = 2 + 40 + 30 + (motion ? 10 : 0);
    const std::vector<std::string> header = Split(lines[0], '\t');
    ASSERT_EQ(header.size(), columns);
    EXPECT_EQ(header[2], "Lon0");
    EXPECT_EQ(header[41], "Lon39");
    EXPECT_EQ(header[42], "Lat0");
    EXPECT_EQ(header[71], "Decl9");
    if (motion) {
      EXPECT_EQ(header.back(), "Speed9");
    }

    for (int row = 0; row < 2; ++row) {
      const chartdata::TChartRecord& rec = row == 0 ? a : b;
      astro::TAstroChart c;
      // The expected values take the same path as the command. The stored record becomes birth
      // data, the default objects are selected, and the chart is computed with motion only when
      // --motion is given.
      c.Birth = chartdata::ChartRecordToBirthData(rec);
      astro::SelectObjects(c, astro::DefaultObjectSet(), {});
      astro::ComputeChartWithMotion(c, astro::ModeFromBirth, motion ? 1 : 0, astro::NotComputed);
      const std::vector<std::string> f = Split(lines[1 + row], '\t');
      ASSERT_EQ(f.size(), columns);
      EXPECT_EQ(f[0], rec.Name.Str());
      EXPECT_EQ(f[1], Shortest(c.T));
      for (int k = 0; k < 40; ++k)
        EXPECT_EQ(f[2 + k], c.Lon[k] == astro::NotComputed ? "" : Shortest(c.Lon[k])) << k;
      EXPECT_EQ(f[12], "");  // Chiron
      // By the column order above, field 42 + 9 is Lat9, 62 + 1 is Decl1 and 72 + 1 is Speed1.
      // Field 12 is Lon10.
      EXPECT_EQ(f[42 + 9], Shortest(c.Lat[9]));
      EXPECT_EQ(f[62 + 1], Shortest(c.Decl[1]));
      if (motion) {
        EXPECT_EQ(f[72 + 1], Shortest(c.Speed[1]));
      }
    }
  }

  // With --csv the separator is a comma. A name holding a comma or quote is wrapped in quotes with
  // each inner quote doubled, while a plain name stays bare.
  const CliRun csv = Kestrova({"chart", "--charts", dir.File("c.qnt"), "--csv"});
  ASSERT_EQ(csv.code, 0);
  const std::vector<std::string> lines = Lines(csv.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("Name,T,Lon0,", 0), 0u);
  EXPECT_EQ(lines[1].rfind("\"First, \"\"quoted\"\"\",", 0), 0u);
  EXPECT_EQ(lines[2].rfind("Second,", 0), 0u);
}

TEST(ChartCommand, UnreadableRecordsAreReportedAndTheRestComputed) {
  TempDir dir;
  WriteFile(dir.File("bad.ddd"), "A 1.1.2000\nB x.1.2000\nC 3.3.2003\n");
  const CliRun r = Kestrova({"chart", "--charts", dir.File("bad.ddd")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(Lines(r.out).size(), 3u);  // header and two charts
  EXPECT_NE(r.err.find("line 2: result 2"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("1 of 3 lines could not be read"), std::string::npos) << r.err;
}

}  // namespace
