// Every reader of other programs' files refuses impossible charts the same
// way: the line or record is listed with its number and skipped, the rest
// is read. Also: numbers at the edge of 32 bits, UTF-8 exports, deleted
// chart-file records, a rounded Zet time, and overlong bad lines.

#include <gtest/gtest.h>

#include <string>

#include "../chartdata/ChartFixtures.h"
#include "Fixtures.h"
#include "chartdata/ChartRecord.h"
#include "common/CodePages.h"
#include "converter/CsvCharts.h"
#include "converter/Readers.h"
#include "converter/Writers.h"

namespace {

using converter::TConvertResult;
using converter_test::TempDir;

constexpr const char* SolarFireHeader =
    "Name,Year,Month,Day,Hour,Min,Sec,Zone,Dst,Place,Lon,Lat\r\n";

struct RangeCase {
  const char* what;
  const char* zet;        // a Zet line
  const char* solarFire;  // a Solar Fire text line
  const char* problem;    // what the reason names
};

// The same impossible field in both text formats; each line alone in a
// file between two good ones.
constexpr RangeCase kRangeCases[] = {
    {"month 13", "X; 1.13.1980; 10:00; 1:00; P; 46N57; 7E26", "X,1980,13,1,10,0,0,-1,0,P,7.4,46.9",
     "month 13"},
    {"day 0", "X; 0.2.1980; 10:00; 1:00; P; 46N57; 7E26", "X,1980,2,0,10,0,0,-1,0,P,7.4,46.9",
     "day 0"},
    {"day 45", "X; 45.2.1980; 10:00; 1:00; P; 46N57; 7E26", "X,1980,2,45,10,0,0,-1,0,P,7.4,46.9",
     "day 45"},
    {"31 February", "X; 31.2.1980; 10:00; 1:00; P; 46N57; 7E26",
     "X,1980,2,31,10,0,0,-1,0,P,7.4,46.9", "day 31"},
    {"time 30:99:99", "X; 1.2.1980; 30:99:99; 1:00; P; 46N57; 7E26",
     "X,1980,2,1,30,99,99,-1,0,P,7.4,46.9", "time"},
    {"minutes 99", "X; 1.2.1980; 10:99; 1:00; P; 46N57; 7E26", "X,1980,2,1,10,99,0,-1,0,P,7.4,46.9",
     "time"},
    {"latitude 200", "X; 1.2.1980; 10:00; 1:00; P; 200N00; 7E26",
     "X,1980,2,1,10,0,0,-1,0,P,7.4,200", "latitude"},
    {"longitude 500", "X; 1.2.1980; 10:00; 1:00; P; 46N57; 500E00",
     "X,1980,2,1,10,0,0,-1,0,P,500,46.9", "longitude"},
    {"zone 30 hours", "X; 1.2.1980; 10:00; 30:00; P; 46N57; 7E26",
     "X,1980,2,1,10,0,0,-30,0,P,7.4,46.9", "zone"},
    {"year 40000", "X; 1.2.40000; 10:00; 1:00; P; 46N57; 7E26",
     "X,40000,2,1,10,0,0,-1,0,P,7.4,46.9", "year 40000"},
};

TEST(FieldRanges, ImpossibleFieldsAreListedWithTheirLineAndSkipped) {
  for (const RangeCase& c : kRangeCases) {
    SCOPED_TRACE(c.what);
    const TConvertResult zet =
        converter::ReadZet(std::string("A; 1.2.1980; 10:00; 1:00; P; 46N57; 7E26\r\n") + c.zet +
                           "\r\nB; 2.3.1981; 11:00; 1:00; P; 46N57; 7E26\r\n");
    ASSERT_EQ(zet.Charts.size(), 2u);
    ASSERT_EQ(zet.Errors.size(), 1u);
    EXPECT_EQ(zet.Errors[0].Number, 2);
    EXPECT_EQ(zet.Errors[0].Text, c.zet);
    // The reason only has to contain the problem word. For example, 31 February is reported with
    // "day 31".
    EXPECT_NE(zet.Errors[0].Reason.find(c.problem), std::string::npos) << zet.Errors[0].Reason;

    const TConvertResult sf = converter::ReadSolarFireText(
        std::string(SolarFireHeader) + "A,1980,2,1,10,0,0,-1,0,P,7.4,46.9\r\n" + c.solarFire +
        "\r\nB,1981,3,2,11,0,0,-1,0,P,7.4,46.9\r\n");
    ASSERT_EQ(sf.Charts.size(), 2u);
    ASSERT_EQ(sf.Errors.size(), 1u);
    EXPECT_EQ(sf.Errors[0].Number, 3);
    EXPECT_NE(sf.Errors[0].Reason.find(c.problem), std::string::npos) << sf.Errors[0].Reason;
  }
}

TEST(FieldRanges, CsvChecksTheDayAgainstTheMonth) {
  // 2000 is a leap year because it divides by 400. 1900 is not, since it divides by 100 but not by
  // 400. Neither February nor April has a 31st, so only the first row survives.
  const TConvertResult r = converter::ReadChartCsv(
      "name,date,time,zone,latitude,longitude\n"
      "leap,2000-02-29,12:00,0,10,10\n"
      "no leap,1900-02-29,12:00,0,10,10\n"
      "february,2001-02-31,12:00,0,10,10\n"
      "april,2001-04-31,12:00,0,10,10\n");
  ASSERT_EQ(r.Charts.size(), 1u);
  EXPECT_EQ(r.Charts[0].Name.Str(), "leap");
  ASSERT_EQ(r.Errors.size(), 3u);
  EXPECT_EQ(r.Errors[0].Number, 3);
  EXPECT_NE(r.Errors[0].Reason.find("day 29"), std::string::npos) << r.Errors[0].Reason;
}

TEST(FieldRanges, NumbersAtTheEdgeOf32BitsAndYearsBeforeChrist) {
  // The most negative 32-bit zone hours (its magnitude does not fit an int):
  // read without undefined behaviour and refused as a zone.
  const TConvertResult edge =
      converter::ReadZet("X; 1.2.1980; 10:00; -2147483648:00; P; 46N57; 7E26\r\n");
  EXPECT_TRUE(edge.Charts.empty());
  ASSERT_EQ(edge.Errors.size(), 1u);
  EXPECT_NE(edge.Errors[0].Reason.find("zone"), std::string::npos) << edge.Errors[0].Reason;

  // -1000 (1001 BC) is a year like any other, not the mark of a missing number.
  const TConvertResult bc = converter::ReadSolarFireText(
      std::string(SolarFireHeader) + "Old,-1000,3,1,12,0,0,-2,0,Thebes,32.6,25.7\r\n");
  // The conditional keeps the failure message from indexing an empty error list.
  ASSERT_EQ(bc.Charts.size(), 1u) << (bc.Errors.empty() ? "" : bc.Errors[0].Reason);
  EXPECT_EQ(bc.Charts[0].Year, -1000);
  const TConvertResult zetBc =
      converter::ReadZet("Old; 1.3.-1000; 12:00; 2:00; Thebes; 25N42; 32E36\r\n");
  ASSERT_EQ(zetBc.Charts.size(), 1u);
  EXPECT_EQ(zetBc.Charts[0].Year, -1000);
}

TEST(FieldRanges, Utf8ExportsAreDecoded) {
  const std::string utf8Name = "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD";  // "Иван"
  // The expected name is the UTF-8 text converted to the Windows code page, which is how charts
  // store text.
  const std::string winName = common::Utf8ToWin1251(utf8Name);
  // Zet with UTF-8 degree signs and a byte-order mark.
  const TConvertResult zet = converter::ReadZet(
      "\xEF\xBB\xBF" + utf8Name +
      "; 1.2.1980; 10:00; 3:00; \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0; "
      "55\xC2\xB0"
      "45'N; 37\xC2\xB0"
      "37'E\r\n");
  ASSERT_EQ(zet.Charts.size(), 1u) << (zet.Errors.empty() ? "" : zet.Errors[0].Reason);
  EXPECT_EQ(zet.Charts[0].Name.Str(), winName);
  // The place is compared after converting it back to UTF-8.
  EXPECT_EQ(common::Win1251ToUtf8(zet.Charts[0].Place.View()),
            "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0");
  // The degree-sign form 55° 45' N gives the same degrees.minutes value, 55.45.
  EXPECT_DOUBLE_EQ(zet.Charts[0].Latitude, 55.45);

  const TConvertResult sf = converter::ReadSolarFireText(std::string(SolarFireHeader) + utf8Name +
                                                         ",1980,2,1,10,0,0,-3,0,P,37.6,55.7\r\n");
  ASSERT_EQ(sf.Charts.size(), 1u);
  EXPECT_EQ(sf.Charts[0].Name.Str(), winName);

  // The same bytes in the Windows code page are taken as they are.
  const TConvertResult cp = converter::ReadSolarFireText(std::string(SolarFireHeader) + winName +
                                                         ",1980,2,1,10,0,0,-3,0,P,37.6,55.7\r\n");
  // Name bytes that are already in the code page come through unchanged.
  ASSERT_EQ(cp.Charts.size(), 1u);
  EXPECT_EQ(cp.Charts[0].Name.Str(), winName);
}

TEST(FieldRanges, AnOverlongBadLineIsCutInTheList) {
  // 1 << 20 is 1,048,576 characters. The listed text keeps its start but is cut to at most 210
  // bytes.
  const std::string huge(1 << 20, 'x');
  const TConvertResult r = converter::ReadZet(huge + "\r\n");
  ASSERT_EQ(r.Errors.size(), 1u);
  EXPECT_LE(r.Errors[0].Text.size(), 210u);
  EXPECT_EQ(r.Errors[0].Text.substr(0, 10), "xxxxxxxxxx");
}

// Builds a chart with a name, a date and the place "P". Each test then sets the time, zone and
// coordinates itself.
converter::TConvertedChart ZetChart(const char* name, int year, int month, int day) {
  converter::TConvertedChart c;
  c.Name.Assign(name);
  // The fields are 16-bit, and every year passed here fits.
  c.Year = static_cast<std::int16_t>(year);
  c.Month = static_cast<std::int16_t>(month);
  c.Day = static_cast<std::int16_t>(day);
  c.Place.Assign("P");
  return c;
}

TEST(FieldRanges, ZetTimeRoundingCarriesIntoTheMinutes) {
  converter::TConvertedChart c = ZetChart("Late", 1999, 12, 31);
  const struct {
    double time;
    const char* written;
  } cases[] = {
      {23.595999, "; 23:59:59;"}, {23.59599999, "; 23:59:59;"}, {10.295999, "; 10:30:00;"}};
  // 10.295999 is 10:29:59.99, which rounds up to 10:30:00. 23.595999 would carry into hour 24, and
  // the expected text shows it is held at 23:59:59 instead. No case may print a :60 field.
  for (const auto& t : cases) {
    c.Time = t.time;
    const std::string line = converter::ZetLine(c);
    EXPECT_NE(line.find(t.written), std::string::npos) << line;
    EXPECT_EQ(line.find(":60"), std::string::npos) << line;
  }
}

// Zones and coordinates whose seconds round up to 60 carry the same way, and
// the line reads back as the same chart.
TEST(FieldRanges, ZetZoneAndCoordinateRoundingCarries) {
  converter::TConvertedChart c = ZetChart("Carry", 1980, 2, 1);
  c.Time = 10;
  const struct {
    double zone, latitude, longitude;
    const char* written;
    double zoneBack;
  } cases[] = {
      {5.295999, 46.57, 7.26, "; 05:30;", 5.30},
      {-3.595999, 46.57, 7.26, "; -04:00;", -4},
      {1, 46.595999, 7.26,
       "47\xB0"
       "00'00\"N",
       1},
      {1, 46.57, 7.595999,
       "08\xB0"
       "00'00\"E",
       1},
  };
  // 5.295999 rounds to 05:30, and -3.595999 rounds to -04:00 with its sign kept. 46.595999 and
  // 7.595999 carry into whole degrees, 47° 00' 00" and 08° 00' 00". Reading each line back shows
  // the carried value parses and the zone survives.
  for (const auto& t : cases) {
    SCOPED_TRACE(t.written);
    c.Zone = t.zone;
    c.Latitude = t.latitude;
    c.Longitude = t.longitude;
    const std::string line = converter::ZetLine(c);
    EXPECT_NE(line.find(t.written), std::string::npos) << line;
    // Neither a minutes field nor a seconds field may be printed as 60.
    EXPECT_EQ(line.find(":60"), std::string::npos) << line;
    EXPECT_EQ(line.find("'60"), std::string::npos) << line;
    const TConvertResult back = converter::ReadZet(line + "\r\n");
    ASSERT_EQ(back.Charts.size(), 1u) << line;
    EXPECT_NEAR(back.Charts[0].Zone, t.zoneBack, 1e-9);
  }
}

TEST(FieldRanges, DeletedChartFileRecordsAreLeftOutAndCounted) {
  TempDir dir;
  // The four stored records are live, deleted, impossible (month 13) and live again, back to back.
  const chartdata::TChartRecord live = chartdata::testing::SampleRecord("Live");
  chartdata::TChartRecord deleted = live;
  deleted.Name.Assign("Deleted");
  // Only the status changes, so the record would otherwise be a valid chart.
  deleted.Status = chartdata::DeletedStatus;
  chartdata::TChartRecord impossible = live;
  impossible.Name.Assign("Month 13");
  impossible.Month = 13;
  std::string bytes;
  for (const auto& r : {live, deleted, impossible, live}) {
    const auto stored = chartdata::StoreChartRecord(r);
    bytes.append(reinterpret_cast<const char*>(stored.data()), stored.size());
  }
  for (const char* name : {"in.qnt", "in.wdd"}) {
    SCOPED_TRACE(name);
    std::string content = bytes;
    if (std::string(name) == "in.wdd") {  // the first 228 bytes of each record
      content.clear();
      // A .wdd record is the first 228 bytes of a stored chart record, so the same four records
      // are cut to that length.
      for (std::size_t at = 0; at < bytes.size(); at += chartdata::TChartRecord::StoredSize)
        content += bytes.substr(at, 228);
    }
    converter_test::WriteBytes(dir / name, content);
    const TConvertResult r = converter::ReadChartFileSource(dir / name);
    // Deleted records are only counted. Impossible ones go to Skipped, not Errors, numbered by
    // position among all records, so month 13 is record 3.
    ASSERT_EQ(r.Charts.size(), 2u);
    EXPECT_EQ(r.Deleted, 1);
    ASSERT_EQ(r.Skipped.size(), 1u);
    EXPECT_EQ(r.Skipped[0].Number, 3);
    EXPECT_NE(r.Skipped[0].Reason.find("month 13"), std::string::npos) << r.Skipped[0].Reason;
  }
}

}  // namespace
