// Charts from CSV tables, and the converter window's session: read a file,
// list names and bad lines, convert.

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "chartdata/ChartRecord.h"
#include "converter/ConverterSession.h"
#include "converter/CsvCharts.h"
#include "converter/Writers.h"

namespace {

using converter_test::TempDir;
// Tolerance for comparing stored values, which are exact to four decimals in the
// hours.minutesseconds and degrees.minutesseconds forms.
constexpr double Tol = 1e-9;

TEST(CsvCharts, ColumnsInAnyOrderQuotesAndConversions) {
  // Columns are matched by name in any order and letter case. The header begins with a byte-order
  // mark that must not stick to "Latitude". An unrecognised "comment" column causes no error, and
  // the empty place and comment in the last row are accepted.
  const std::string csv =
      "\xEF\xBB\xBFLatitude,longitude,Name,date,time,zone,place,comment\n"
      "40.7128,-74.006,\"Smith, John \"\"Jack\"\"\",1960-03-05,9:15,-5,\"New York, NY\",x\n"
      "-33.8688,151.2093,Ann,-44-03-15,23:59:59,5.5,Sydney,\n"
      "55.75,37.6175,\xD0\x90\xD0\xBD\xD1\x8F,2000-01-01,00:00,3,,\n";  // Cyrillic name in UTF-8
  const auto r = converter::ReadChartCsv(csv);
  ASSERT_TRUE(r.FileOk()) << r.FileError;
  // The streamed message is evaluated only when the assertion fails, so Errors[0] is read only
  // when the list is non-empty.
  ASSERT_TRUE(r.Errors.empty()) << r.Errors[0].Reason;
  ASSERT_EQ(r.Charts.size(), 3u);
  const auto& a = r.Charts[0];
  // A quoted field keeps its commas, and a doubled quote inside it becomes a single quote.
  EXPECT_EQ(a.Name.Str(), "Smith, John \"Jack\"");
  EXPECT_EQ(a.Place.Str(), "New York, NY");
  EXPECT_EQ(a.Year, 1960);
  EXPECT_EQ(a.Month, 3);
  EXPECT_EQ(a.Day, 5);
  // Clock times are stored as hours.minutesseconds. So 9:15 becomes 9.15, and 23:59:59 becomes
  // 23.5959.
  EXPECT_NEAR(a.Time, 9.15, Tol);
  EXPECT_NEAR(a.Zone, -5.0, Tol);
  // Decimal degrees become degrees.minutesseconds with the seconds rounded. 40.7128° is 40° 42'
  // 46.08", stored as 40.4246. -74.006° is 74° 0' 21.6", stored as -74.0022 with its sign kept.
  EXPECT_NEAR(a.Latitude, 40.4246, Tol);
  EXPECT_NEAR(a.Longitude, -74.0022, Tol);
  const auto& b = r.Charts[1];
  // A negative year in the date column is read as it stands.
  EXPECT_EQ(b.Year, -44);
  EXPECT_NEAR(b.Time, 23.5959, Tol);
  // A zone of 5.5 hours is written as 5 h 30 min, that is 5.30.
  EXPECT_NEAR(b.Zone, 5.30, Tol);
  EXPECT_NEAR(b.Latitude, -33.5208, Tol);             // 33° 52' 7.68"
  EXPECT_NEAR(b.Longitude, 151.1233, Tol);            // 151° 12' 33.48"
  // The UTF-8 name is converted rather than copied byte for byte.
  EXPECT_EQ(r.Charts[2].Name.Str(), "\xC0\xED\xFF");  // the same name in the Windows code page
}

TEST(CsvCharts, BadRowsAreListedWithTheirLineNumbers) {
  const std::string rows[] = {
      "A,2000-13-01,12:00,0,0,0",     // month 13
      "B,2000-01-01,24:00,0,0,0",     // hour 24
      "C,2000-01-01,12,0,0,0",        // no minutes
      "D,2000-01-01,12:00,15,0,0",    // zone beyond 14
      "E,2000-01-01,12:00,0,91,0",    // latitude beyond 90
      "F,2000-01-01,12:00,0,0,east",  // not a number
      "\"G,2000-01-01,12:00,0,0,0",   // unclosed quote
      "H,01/02/2000,12:00,0,0,0",
  };
  std::string csv = "name,date,time,zone,latitude,longitude\n";
  for (const auto& row : rows) csv += row + "\n";
  // A valid row after all the bad ones shows that reading goes on past errors.
  csv += "Good,2000-01-01,12:00,0,0,0\n";
  const auto r = converter::ReadChartCsv(csv);
  ASSERT_EQ(r.Charts.size(), 1u);
  ASSERT_EQ(r.Errors.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i]);
    EXPECT_EQ(r.Errors[i].Number, static_cast<int>(i) + 2);
    EXPECT_EQ(r.Errors[i].Text, rows[i]);
  }
}

TEST(CsvCharts, HeaderProblemsStopTheWholeFile) {
  const std::pair<std::string, std::string> cases[] = {
      {"name,date,time,latitude,longitude\nA,2000-01-01,12:00,0,0\n", "no column \"zone\""},
      {"date,date,time,zone,latitude,longitude\n", "twice"},
      {"", "no header"},
  };
  for (const auto& [csv, message] : cases) {
    SCOPED_TRACE(csv);
    const auto r = converter::ReadChartCsv(csv);
    EXPECT_NE(r.FileError.find(message), std::string::npos) << r.FileError;
    // Each header defect is a file error. Even the valid data row in the first case yields no
    // chart.
    EXPECT_TRUE(r.Charts.empty());
  }
}

TEST(ConverterSession, ClickReadsNamesErrorsAndStatusThenConverts) {
  TempDir dir;
  const std::string source = dir / "people.zbs";
  // Zet fields are separated by semicolons, and coordinates look like 46N57. The middle line has
  // none of the fields, so it is listed instead of read.
  converter_test::WriteBytes(source,
                             "Ann; 1.2.1980; 10:00; 1:00; Bern; 46N57; 7E26\r\n"
                             "broken line\r\n"
                             "Bob; 3.4.1970; 11:30; -5:00; Boston; 42N21; 71W03\r\n");
  converter::TConverterSession session;
  // Before any file is read, the status counts zero charts and no output name can be proposed.
  EXPECT_EQ(session.StatusText(), "0 records");
  EXPECT_EQ(session.ProposedName(".QNT"), "");

  session.ReadFile(source, converter::TSourceFormat::Zet);
  EXPECT_EQ(session.Names(), (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_EQ(session.ErrorTexts(), std::vector<std::string>{"broken line"});
  EXPECT_EQ(session.StatusText(), "2 records");
  // The proposed name is the source path with its extension replaced by the one passed in.
  EXPECT_EQ(session.ProposedName(".QNT"), dir / "people.QNT");

  std::string written, error;
  // The typed extension is replaced by .QNT. The file holds one fixed-size record per chart and
  // nothing else, hence 2 × StoredSize.
  ASSERT_TRUE(session.ConvertToQuintara(dir / "typed.txt", written, error)) << error;
  EXPECT_EQ(written, dir / "typed.QNT");
  EXPECT_EQ(std::filesystem::file_size(written), 2 * chartdata::TChartRecord::StoredSize);
  ASSERT_TRUE(session.ConvertToZet(dir / "typed.ZET", written, error)) << error;
  EXPECT_EQ(written, dir / "typed.ZBS");  // ".ZBS" whatever the dialog's filter showed
  // The written Zet file equals, byte for byte, what ZetFileContent builds from the session's
  // charts.
  EXPECT_EQ(converter_test::ReadBytes(written), converter::ZetFileContent(session.Charts()));

  // A second click replaces everything; a file that cannot be read says so.
  session.ReadFile(dir / "gone.zbs", converter::TSourceFormat::Zet);
  // A failed read clears the names and errors of the previous file instead of keeping them.
  EXPECT_TRUE(session.Names().empty());
  EXPECT_TRUE(session.ErrorTexts().empty());
  EXPECT_FALSE(session.FileError().empty());
  EXPECT_EQ(session.StatusText(), "0 records");

  // With nothing read, neither conversion touches the files written before.
  const std::string zetBefore = converter_test::ReadBytes(dir / "typed.ZBS");
  // With no chart held, both conversions refuse and report why. The earlier outputs keep their
  // size and bytes.
  EXPECT_FALSE(session.ConvertToQuintara(dir / "typed.QNT", written, error));
  EXPECT_NE(error.find("No chart was read"), std::string::npos) << error;
  EXPECT_EQ(std::filesystem::file_size(dir / "typed.QNT"), 2 * chartdata::TChartRecord::StoredSize);
  EXPECT_FALSE(session.ConvertToZet(dir / "typed.ZBS", written, error));
  EXPECT_EQ(converter_test::ReadBytes(dir / "typed.ZBS"), zetBefore);
}

}  // namespace
