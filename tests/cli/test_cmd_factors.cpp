// kestrova factors, run in-process on a small chart file and model.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CliTestSupport.h"
#include "chartdata/ChartRecord.h"
#include "commands/Command.h"
#include "natal/EvList.h"
#include "natal/EventText.h"
#include "natal/Glyphs.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using cli_test::CliRun;
using cli_test::Kestrova;

// Splits on '\n' with getline, so a trailing newline adds no empty last element: "a\nb\n" gives
// two lines, and any '\r' stays at the end of its line.
std::vector<std::string> SplitLines(const std::string& s) {
  std::vector<std::string> lines;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Builds a chart record in which every field the tests set is given. Latitude and longitude are
// the same for all records, so charts differ only by date, time, zone, name and status. The status
// defaults to 0, and the record meant to be skipped passes chartdata::DeletedStatus instead.
chartdata::TChartRecord Record(const char* name, int y, int m, int d, double time, double zone,
                               std::uint8_t status = 0) {
  chartdata::TChartRecord r;
  r.Year = static_cast<std::int16_t>(y);
  r.Month = static_cast<std::int16_t>(m);
  r.Day = static_cast<std::int16_t>(d);
  r.Time = time;
  r.Zone = zone;
  r.Latitude = 55.45;
  r.Longitude = 37.37;
  r.Name.Assign(name);
  r.Status = status;
  return r;
}

// Builds a position event from the kind's default record. It puts the chart in P0 (natal unless
// told otherwise), the set {0} in P1 and the given signs in P3. The expected factor rows read such
// an event as true for a chart whose Sun falls in one of those signs.
natal::TEvRecord SunIn(natal::TEvSet signs, std::uint8_t chart = natal::NatalChart) {
  natal::TEvRecord e = natal::TEvRecord::Default(natal::ekPosition);
  e.Position.P0 = chart;
  e.Position.P1 = natal::TEvSet{0};
  e.Position.P3 = signs;
  return e;
}

class FactorsCommand : public ::testing::Test {
 protected:
  // Writes the chart file and saves a four-event model. The tests that follow read both through
  // the command line.
  void SetUp() override {
    // Four records, written byte for byte so that the deleted one stays in the file.
    const chartdata::TChartRecord records[] = {
        Record("Smith", 1950, 12, 24, 14.3, 1.0),           // Sun in Capricorn
        Record("Jones|10.07.2000", 2000, 7, 10, 9.0, 3.0),  // Sun in Cancer, event moment
        Record("Gone", 2000, 7, 10, 9.0, 3.0, chartdata::DeletedStatus),
        Record("Doe, \xC8\xE2\xE0\xED", 1950, 12, 24, 14.3, 1.0),  // a comma and Cyrillic (1251)
    };
    // Binary mode keeps the stored record bytes exactly as StoreChartRecord returned them, with no
    // newline translation.
    std::ofstream charts(Path("c.qnt"), std::ios::binary);
    for (const auto& r : records) {
      const auto bytes = chartdata::StoreChartRecord(r);
      charts.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // Closing flushes the records to disk before any test runs the command on the file.
    charts.close();
    // The model gives four columns in this order: natal sign 10, natal sign 4, transit in any
    // sign, and natal in any sign. The expected rows show what this means for the last two. The
    // fourth column has weight 0.0, and although it matches every chart it is reported as 0. The
    // transit column is 1 only for the chart whose name carries an event moment.
    model_.Add(SunIn({10}));
    model_.Add(SunIn({4}));
    model_.Add(SunIn(natal::TEvSet::Range(1, 12), natal::TransitChart));
    model_.Add(SunIn(natal::TEvSet::Range(1, 12)), "", 0.0);
    // A fatal assertion in SetUp marks the test failed and skips its body, so no test runs without
    // a saved model.
    ASSERT_TRUE(model_.SaveToFile(Path("m.HYP")));
  }
  // Every file lives in the fixture's temporary folder and is removed with it.
  std::string Path(const std::string& name) const { return dir_.File(name); }
  // Rebuilds the expected first CSV line from the model itself: "Name", then each event text
  // converted to UTF-8. A text that holds a comma or a double quote is wrapped in quotes, so the
  // check follows the event texts rather than fixed strings.
  std::string Header() const {
    std::string h = "Name";
    for (int i = 0; i < model_.Count(); ++i) {
      const std::string text = natal::EventTextToUtf8(natal::EventText(model_.Entry(i).Event));
      h += text.find_first_of(",\"") == std::string::npos ? "," + text : ",\"" + text + "\"";
    }
    return h;
  }
  ::testing_support::TempFolder dir_;
  natal::TEvList model_;
};

// Four lines are expected: the header plus one row for each live chart. The deleted record is
// written into the file but produces no row.
TEST_F(FactorsCommand, OneRowPerChartWithTheEventsAsColumns) {
  const CliRun run = Kestrova({"factors", "--charts", Path("c.qnt"), "--model", Path("m.HYP")});
  ASSERT_EQ(run.code, 0) << run.err;
  const auto lines = SplitLines(run.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], Header());
  EXPECT_EQ(lines[1], "Smith,1,0,0,0");
  EXPECT_EQ(lines[2], "Jones|10.07.2000,0,1,1,0")
      << "the transit Sun exists only with an event moment";
  // The name holds a comma, so it is quoted. Its single-byte code page bytes are expected in the
  // output as UTF-8.
  EXPECT_EQ(lines[3], "\"Doe, \u0418\u0432\u0430\u043D\",1,0,0,0");
}

// With --out the rows go to the file and nothing goes to standard output. With --json the same
// three charts come out as a JSON array, again without the deleted record.
TEST_F(FactorsCommand, WritesTheFileOrJson) {
  const CliRun run = Kestrova(
      {"factors", "--charts", Path("c.qnt"), "--model", Path("m.HYP"), "--out", Path("f.csv")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(run.out.empty());
  std::ifstream in(Path("f.csv"));
  std::stringstream text;
  text << in.rdbuf();
  // at(1) throws if the file has fewer than two lines, which fails the test instead of reading
  // past the vector.
  EXPECT_EQ(SplitLines(text.str()).at(1), "Smith,1,0,0,0");

  const CliRun json =
      Kestrova({"factors", "--charts", Path("c.qnt"), "--model", Path("m.HYP"), "--json"});
  ASSERT_EQ(json.code, 0) << json.err;
  // In JSON the comma inside the name needs no CSV quoting. The name is a plain JSON string
  // holding the UTF-8 text.
  EXPECT_EQ(json.out,
            "[\n {\"Name\": \"Smith\", \"factors\": [1,0,0,0]},\n"
            " {\"Name\": \"Jones|10.07.2000\", \"factors\": [0,1,1,0]},\n"
            " {\"Name\": \"Doe, \u0418\u0432\u0430\u043D\", \"factors\": [1,0,0,0]}\n]\n");
}

// Each usage fault must exit with code 2, put the expected words on standard error and leave
// standard output empty. For the missing and wrong files, the message only has to contain the
// file's name.
TEST_F(FactorsCommand, BadUsageAndMissingFiles) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"no model", {"factors", "--charts", Path("c.qnt")}, "are required"},
      {"no charts", {"factors", "--model", Path("m.HYP")}, "are required"},
      {"missing model",
       {"factors", "--charts", Path("c.qnt"), "--model", Path("x.HYP")},
       "does not exist"},
      {"missing charts", {"factors", "--charts", Path("x.qnt"), "--model", Path("m.HYP")}, "x.qnt"},
      {"not a chart file",
       {"factors", "--charts", Path("m.HYP"), "--model", Path("m.HYP")},
       "m.HYP"},
      {"stray word",
       {"factors", "extra", "--charts", Path("c.qnt"), "--model", Path("m.HYP")},
       "extra"},
  };
  // SCOPED_TRACE adds the case's label to any failure inside the loop, so a failing case can be
  // told apart.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CliRun run = Kestrova(c.args);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
  // An --out path in a missing folder is checked apart from the table because only the exit code
  // and message are compared; standard output is not checked here.
  const CliRun unwritable = Kestrova({"factors", "--charts", Path("c.qnt"), "--model",
                                      Path("m.HYP"), "--out", Path("no/such/folder/f.csv")});
  EXPECT_EQ(unwritable.code, 2);
  EXPECT_NE(unwritable.err.find("does not exist"), std::string::npos) << unwritable.err;
}

// Help exits with 0 and prints the option spellings a user types.
TEST_F(FactorsCommand, HelpNamesTheOptions) {
  const CliRun run = Kestrova({"factors", "--help"});
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("--charts FILE"), std::string::npos);
  EXPECT_NE(run.out.find("--model FILE.HYP"), std::string::npos);
}

}  // namespace
