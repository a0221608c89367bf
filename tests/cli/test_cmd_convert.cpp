// kestrova convert, run in-process.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "CliTestSupport.h"
#include "chartdata/ChartFileLoader.h"
#include "commands/Command.h"
#include "support/TempFolder.h"

namespace {

using cli_test::CliRun;
using cli_test::Kestrova;

// Each test gets its own temporary folder. Files are written and read in binary mode, so line ends
// and 8-bit bytes pass unchanged.
class ConvertCommand : public ::testing::Test {
 protected:
  std::string File(const std::string& name) const { return dir_.File(name); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  ::testing_support::TempFolder dir_;
};

TEST_F(ConvertCommand, ZetToQuintaraListsBadLinesAndCountsCharts) {
  Write("in.zbs",
        "Ann; 1.2.1980; 10:00; 1:00; Bern; 46N57; 7E26\r\n"
        "no date here\r\n"
        "Bob; 3.4.1970; 11:30; -5:00; Boston; 42N21; 71W03\r\n");
  const CliRun r = Kestrova({"convert", File("in.zbs"), "--to", File("out.qnt")});
  EXPECT_EQ(r.code, 1);  // written, but a line was skipped
  EXPECT_EQ(r.out, "2 charts written to " + File("out.qnt") + "\n");
  // The error names the input file and the line number of the skipped line, then repeats that
  // line's text.
  EXPECT_NE(r.err.find(File("in.zbs") + ": line 2: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("no date here"), std::string::npos);

  const auto back = chartdata::ReadChartFile(File("out.qnt"));
  ASSERT_EQ(back.Records.size(), 2u);
  EXPECT_EQ(back.Records[1].Name.Str(), "Bob");
  // The zone -5:00 becomes -5.0 and 71W03 becomes -71.03: west is negative, and the value keeps
  // degrees and minutes packed.
  EXPECT_EQ(back.Records[1].Zone, -5.0);
  EXPECT_EQ(back.Records[1].Longitude, -71.03);
}

TEST_F(ConvertCommand, CsvWithQuotedCommasToZet) {
  Write("in.csv",
        "name,date,time,zone,place,latitude,longitude\n"
        "\"Smith, John\",1960-03-05,9:15,3,\"Town, Region\",55.75,37.6166667\n"
        "Bad,1960-03-05,9:15,3,Town,95,37\n");
  const CliRun r = Kestrova({"convert", File("in.csv"), "--to", File("out.zbs")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "1 chart written to " + File("out.zbs") + "\n");
  EXPECT_NE(r.err.find("line 3: latitude \"95\""), std::string::npos) << r.err;
  // The output writes the date followed by a space, time and zone with two-digit hours, and
  // coordinates as degrees, minutes and seconds. 37.6166667 thus becomes 37 degrees 37 minutes 00
  // seconds east, and the commas inside name and place are kept.
  EXPECT_EQ(Read("out.zbs"),
            "Smith, John; 5.3.1960 ; 09:15:00; 03:00; Town, Region; 55\xB0"
            "45'00\"N; 37\xB0"
            "37'00\"E\r\n");
}

TEST_F(ConvertCommand, SolarFireRecordVariantFromSizeOrFrom) {
  std::string record(115, '\0');
  record.replace(0, 4, "Anna");
  for (const auto& [at, value] :
       {std::pair{83, 5}, std::pair{85, 3}, std::pair{87, 1960}}) {  // 5 March 1960
    record[at] = static_cast<char>(value & 0xFF);
    record[at + 1] = static_cast<char>(value >> 8);
  }
  Write("a.cht", [&] {
    std::string s;
    for (int i = 0; i < 28; ++i) s += record;  // 3220 bytes: only 115 divides
    return s;
  }());
  // With no --from, the variant is chosen from the record size that divides the file size.
  CliRun r = Kestrova({"convert", File("a.cht"), "--to", File("a.qnt")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "28 charts written to " + File("a.qnt") + "\n");
  // Chosen otherwise, the size still decides, and says so.
  r = Kestrova({"convert", File("a.cht"), "--from", "sf34", "--to", File("a.qnt")});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.err.find("reading it as sf12"), std::string::npos) << r.err;

  Write("b.cht", std::string(2530, '\0'));  // 22 x 115 = 23 x 110
  r = Kestrova({"convert", File("b.cht"), "--to", File("b.qnt")});
  // A size that both record sizes divide cannot be decided. The command asks for --from, exits
  // with 2 and creates no output file.
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("give --from sf12, sf34 or sf5"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(File("b.qnt")));
  // Read as sf34 (the first record is the header): 22 records, none of them
  // a possible chart, so nothing is written.
  r = Kestrova({"convert", File("b.cht"), "--from", "sf34", "--to", File("b.qnt")});
  EXPECT_EQ(r.code, 2) << r.err;
  // All bytes are zero, so every record has month 0 and is refused. With no chart read, nothing is
  // written and the exit code is 2.
  EXPECT_NE(r.err.find("record 23: month 0 is outside 1..12"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("no chart was read"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(File("b.qnt")));
}

TEST_F(ConvertCommand, QuickChartToVellmarDosInUniversalTime) {
  std::string line(66, ' ');
  // put writes text at a 1-based column, overwriting the blanks of the fixed-width line.
  auto put = [&](std::size_t column, const std::string& text) {
    line.replace(column - 1, text.size(), text);
  };
  put(1, "Jane Doe");
  put(24, "MAR");
  put(28, " 5");
  put(32, "1960");
  put(36, "09:15:30 AM");
  put(51, "  5 00 73W59 10");
  // The latitude follows the 66 fixed columns and is followed by the line end.
  Write("in.qck", line + "40N45'06\r\n");
  const CliRun r = Kestrova({"convert", File("in.qck"), "--to", File("out.ddd")});
  EXPECT_EQ(r.code, 0) << r.err;
  // The local 09:15:30 AM at zone 5 00 is written as 14:15:30 universal time, packed as 14:1530.
  // Coordinates are packed as degrees, minutes and seconds with their hemisphere letter, and the
  // space in the name becomes an underscore.
  EXPECT_EQ(Read("out.ddd"), "Jane_Doe 5.3.1960.14:1530(40.4506N,73.5910W)\r\n");
}

TEST_F(ConvertCommand, QuintaraThroughZetAndBackKeepsTheBirthData) {
  Write("in.zbs",
        "South; 31.12.1999 ; 23:59:59; -09:30; Lima; 12\xB0"
        "02'43\"S; 77\xB0"
        "01'28\"W\r\n"
        "Half; 4.7.1920 ; 00:00:01; -00:30; Sea; 00\xB0"
        "00'01\"N; 00\xB0"
        "00'01\"W\r\n");
  ASSERT_EQ(Kestrova({"convert", File("in.zbs"), "--to", File("a.qnt")}).code, 0);
  ASSERT_EQ(Kestrova({"convert", File("a.qnt"), "--to", File("b.zbs")}).code, 0);
  ASSERT_EQ(Kestrova({"convert", File("b.zbs"), "--to", File("c.qnt")}).code, 0);
  // The two qnt files must match byte for byte, and so must the zbs input and its copy. A negative
  // half-hour zone, seconds and southern and western coordinates must survive both directions.
  EXPECT_EQ(Read("a.qnt"), Read("c.qnt"));
  EXPECT_EQ(Read("in.zbs"), Read("b.zbs"));
}

TEST_F(ConvertCommand, JsonReport) {
  Write("in.ddd", "A 1.1.2000\r\nbad x.1.2000\r\n");
  // With --json the report goes to standard output as one object. It holds the input and output
  // paths, the detected input format, the counts and each unread line.
  const CliRun r = Kestrova({"convert", File("in.ddd"), "--to", File("out.wdd"), "--json"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out,
            "{\"input\":\"" + File("in.ddd") + "\",\"from\":\"ddd\",\"output\":\"" +
                File("out.wdd") +
                "\",\"written\":1,\"deleted\":0,\"unread\":[{\"line\":2,\"reason\":\"not a chart "
                "line\",\"text\":\"\"}]}\n");
  EXPECT_EQ(std::filesystem::file_size(File("out.wdd")), 228u);
}

// Every usage error gives exit code 2, one error line and no standard output. An output path in a
// missing folder is reported by its file name.
TEST_F(ConvertCommand, BadUsageIsOneLineAndExitCodeTwo) {
  Write("in.zbs", "Ann; 1.2.1980; 10:00; 1:00; Bern; 46N57; 7E26\r\n");
  Write("in.dat", "x");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"convert", File("in.zbs")}, "--to OUTPUT is required"},
      {{"convert", "--to", File("o.qnt")}, "expected one INPUT file"},
      {{"convert", File("in.zbs"), "--to", File("o.txt")},
       "must end in .qnt, .wdd, .tsj, .ddd or .zbs"},
      {{"convert", File("in.zbs"), "--from", "xyz", "--to", File("o.qnt")},
       "unknown input format \"xyz\""},
      {{"convert", File("in.dat"), "--to", File("o.qnt")}, "cannot tell the format"},
      {{"convert", File("missing.zbs"), "--to", File("o.qnt")}, "missing.zbs"},
      {{"convert", File("missing.qnt"), "--to", File("o.zbs")}, "does not exist"},
      {{"convert", File("in.zbs"), "--to", File("no/such/dir/o.qnt")}, "o.qnt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const CliRun r = Kestrova(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(ConvertCommand, HelpStatesTheCsvRules) {
  const CliRun r = Kestrova({"convert", "--help"});
  EXPECT_EQ(r.code, 0);
  // The help must state the CSV column order, the date form, the sign rules for zone, latitude and
  // longitude, and how quoting works.
  for (const char* rule :
       {"name, date, time, zone, place, latitude, longitude", "YYYY-MM-DD",
        "decimal hours east of Greenwich", "north positive", "east positive", "double quotes"})
    EXPECT_NE(r.out.find(rule), std::string::npos) << rule;
}

}  // namespace
