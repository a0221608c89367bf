/*
 * Writes chart files into a temporary folder and runs the charts command on them through Kestrova,
 * checking the listing it prints: a JSON array or a tab table of the stored birth fields. In that
 * listing, stored texts come out as escaped UTF-8. Unreadable lines or records are reported by
 * position while the readable ones are still listed, with exit code 1. Usage errors give one error
 * line and exit code 2. --category filters either the standard database beside the program or a
 * given file, and a filter with no match gives exit code 1.
 */
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "../chartdata/ChartFixtures.h"
#include "CliTestSupport.h"
#include "chartdata/ChartRecord.h"
#include "commands/Command.h"

namespace {

using chartdata::testing::AsString;
using chartdata::testing::SampleRecord;
using chartdata::testing::TempDir;
using chartdata::testing::WriteFile;

using cli_test::CliRun;
using cli_test::Kestrova;

// This counts line ends, so output without a final line end would count one short.
std::size_t Lines(const std::string& s) {
  return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

TEST(ChartsCommand, JsonHoldsTheStoredValuesAndUtf8Texts) {
  TempDir dir;
  chartdata::TChartRecord a =
      SampleRecord("\xC8\xE2\xE0\xED \"\xC2\xE0\xED\xFF\"\\");  // Иван "Ваня"\ in 1251
  a.Place.Assign("\xCC\xEE\xF1\xEA\xE2\xE0");                   // Москва
  // Four-decimal values, a negative zone and a west longitude must come out in the JSON exactly as
  // stored, with no rounding or sign change.
  a.Time = 12.3045;
  a.Zone = -5.3;
  a.Longitude = -37.37;
  // A tab in the name must be escaped as backslash t. The year -44 and the empty place test the
  // other edges.
  chartdata::TChartRecord b = SampleRecord("tab\there");
  b.Year = -44;
  b.Place.Assign("");
  WriteFile(dir.File("c.qnt"),
            AsString(chartdata::StoreChartRecord(a)) + AsString(chartdata::StoreChartRecord(b)));

  const CliRun r = Kestrova({"charts", dir.File("c.qnt"), "--json"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  // The whole output is compared: two-space indented entries, with a comma after each but the
  // last. Names and places are converted from their stored code page to UTF-8, with quotes and
  // backslashes escaped. The fields of b that were not changed show the values SampleRecord gives.
  EXPECT_EQ(
      r.out,
      "[\n"
      "  {\"Name\":\"Иван \\\"Ваня\\\"\\\\\",\"Year\":1960,\"Month\":3,\"Day\":5,\"Time\":12.3045,"
      "\"Zone\":-5.3,\"Place\":\"Москва\",\"Latitude\":55.45,\"Longitude\":-37.37},\n"
      "  {\"Name\":\"tab\\there\",\"Year\":-44,\"Month\":3,\"Day\":5,\"Time\":12.15,"
      "\"Zone\":3,\"Place\":\"\",\"Latitude\":55.45,\"Longitude\":37.37}\n"
      "]\n");
}

TEST(ChartsCommand, TableListsEveryChartOfAnyFormat) {
  TempDir dir;
  // The record has no zone and no place, so the table prints zone 0.0000 and an empty place. Day
  // and month are padded to two digits, and time and coordinates keep four decimals.
  WriteFile(dir.File("c.ddd"), "Chart_1 5.3.1960.9:1500(55.4500N,37.3700E)\r\n");
  const CliRun r = Kestrova({"charts", dir.File("c.ddd")});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out,
            "Name\tDate\tTime\tZone\tPlace\tLatitude\tLongitude\n"
            "Chart_1\t05.03.1960\t9.1500\t0.0000\t\t55.4500\t37.3700\n");

  WriteFile(dir.File("empty.tsj"), "");
  // An empty file is not an error: the JSON form prints an empty array and exits with 0.
  const CliRun empty = Kestrova({"charts", dir.File("empty.tsj"), "--json"});
  EXPECT_EQ(empty.code, 0);
  EXPECT_EQ(empty.out, "[]\n");
}

TEST(ChartsCommand, UnreadableRecordsAreReportedWithPositionAndResult) {
  TempDir dir;
  WriteFile(dir.File("bad.ddd"), "A 1.1.2000\nB x.1.2000\nC 3.3.2003\n");
  const CliRun dos = Kestrova({"charts", dir.File("bad.ddd"), "--json"});
  EXPECT_EQ(dos.code, 1);
  EXPECT_EQ(Lines(dos.out), 4u);  // [, two charts, ]
  EXPECT_NE(dos.err.find("line 2: result 2"), std::string::npos) << dos.err;
  EXPECT_NE(dos.err.find("1 of 3 lines could not be read"), std::string::npos) << dos.err;

  const std::string rec = AsString(chartdata::StoreChartRecord(SampleRecord()));
  // The file holds two whole records and the first 100 bytes of a third. Binary files report the
  // cut record by its number rather than by line, with exit code 1, and the two whole records are
  // still listed.
  WriteFile(dir.File("cut.qnt"), rec + rec + rec.substr(0, 100));
  const CliRun cut = Kestrova({"charts", dir.File("cut.qnt")});
  EXPECT_EQ(cut.code, 1);
  EXPECT_EQ(Lines(cut.out), 3u);  // header and two charts
  EXPECT_NE(cut.err.find("record 3: result 1"), std::string::npos) << cut.err;
}

TEST(ChartsCommand, BadInputFailsWithOneLine) {
  TempDir dir;
  WriteFile(dir.File("notes.txt"), "A 1.1.2000\n");
  // --csv belongs to chart --charts only; this command rejects it as an unknown option.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"charts", dir.File("notes.txt")}, "not a chart file"},
      {{"charts", dir.File("missing.qnt")}, "cannot open"},
      {{"charts"}, "expected one chart file"},
      {{"charts", "a.qnt", "b.qnt"}, "expected one chart file"},
      {{"charts", "a.qnt", "--csv"}, "unknown option --csv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const CliRun r = Kestrova(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Lines(r.err), 1u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(ChartsCommand, HelpNamesTheJsonKeys) {
  const CliRun r = Kestrova({"charts", "--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("kestrova charts FILE [--json]"), std::string::npos);
  EXPECT_NE(r.out.find("\"Longitude\""), std::string::npos);
}

TEST(ChartsCommand, CategoryOfTheStandardDatabaseOrOfAFile) {
  // The standard database beside the program: 1 269 musicians (notables.csv).
  CliRun r = Kestrova({"charts", "--category", "MU"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The output is a header line plus one line per chart of this category in the standard database.
  // No chart of another category may appear.
  EXPECT_EQ(Lines(r.out), 1u + 1269u);
  EXPECT_EQ(r.out.find("@WS,Scientist"), std::string::npos);
  // The category code alone and the code with its label select the same charts.
  EXPECT_EQ(Kestrova({"charts", "--category", "MU,Musician"}).out, r.out);

  TempDir dir;
  std::string bytes;
  // The names carry the category after @, with or without a label. One name has no category, and
  // one has another category.
  for (const char* name : {"Bach@MU,Musician", "Short@MU", "Plain", "Curie@WS,Scientist"})
    bytes += AsString(chartdata::StoreChartRecord(SampleRecord(name)));
  WriteFile(dir.File("c.qnt"), bytes);
  // The lowercase code still matches, but only the name with both code and label counts, leaving
  // one chart between the brackets.
  r = Kestrova({"charts", dir.File("c.qnt"), "--category", "mu", "--json"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("\"Name\":\"Bach@MU,Musician\""), std::string::npos);
  EXPECT_EQ(Lines(r.out), 3u);  // [ , one chart, ]

  r = Kestrova({"charts", dir.File("c.qnt"), "--category", "PS"});
  EXPECT_EQ(r.code, 1);
  // No match gives exit code 1. The message names the category with its label, although only the
  // code was given.
  EXPECT_NE(r.err.find("no chart of the category \"PS,Pop-Star\""), std::string::npos);
  // Without --category a file is required, so the bare command is a usage error.
  EXPECT_EQ(Kestrova({"charts"}).code, 2);
}

}  // namespace
