// Zet text: the reader, the line writer and their round trip.

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "converter/Readers.h"
#include "converter/Writers.h"

namespace {

using converter::TConvertedChart;
using converter_test::TempDir;
// Values read from text go through a conversion between degrees, minutes and seconds and packed
// decimals, so they are compared within this margin rather than exactly.
constexpr double Tol = 1e-9;

TConvertedChart Chart(const std::string& name, int y, int m, int d, double time, double zone,
                      const std::string& place, double lat, double lon) {
  TConvertedChart c;
  c.Name.Assign(name);
  c.Year = y;
  c.Month = m;
  c.Day = d;
  c.Time = time;
  c.Zone = zone;
  c.Place.Assign(place);
  c.Latitude = lat;
  c.Longitude = lon;
  return c;
}

// The fields are split by ";" and the spaces around them are trimmed, so the space that the writer
// puts before ";" after the date does no harm. The coordinates use the single-byte degree mark,
// with minutes, seconds and a hemisphere letter.
TEST(ZetReader, ReadsALineAsTheWriterWritesIt) {
  const auto r = converter::ReadZet(
      "Chart 1; 5.3.1960 ; 09:15:00; 03:00; Town; 55\xB0"
      "45'00\"N; 37\xB0"
      "37'00\"E\r\n");
  ASSERT_EQ(r.Charts.size(), 1u);
  const auto& c = r.Charts[0];
  EXPECT_EQ(c.Name.Str(), "Chart 1");
  EXPECT_EQ(c.Day, 5);
  EXPECT_EQ(c.Month, 3);
  EXPECT_EQ(c.Year, 1960);
  EXPECT_NEAR(c.Time, 9.15, Tol);
  EXPECT_NEAR(c.Zone, 3.0, Tol);
  EXPECT_EQ(c.Place.Str(), "Town");  // the space after ";" is the separator's
  EXPECT_NEAR(c.Latitude, 55.45, Tol);
  EXPECT_NEAR(c.Longitude, 37.37, Tol);
}

// Each case gives the packed values expected. For example, "1 0:3 0:0 5" loses its spaces to
// become 10:30:05, which packs to 10.3005. "+05:30:15" becomes 5.3015, "10N20" gives 10.20, and
// "40-45-06 N" gives 40.4506. S and W make a coordinate negative, and in "-00:30" the minus on
// zero hours still applies to the whole zone.
TEST(ZetReader, TimesZonesAndCoordinates) {
  struct Case {
    const char* line;
    double time, zone, lat, lon;
  } cases[] = {
      {"A; 1.1.2000; 10:30; 0:00; P; 10N20; 30E40", 10.30, 0, 10.20, 30.40},  // no seconds
      {"A; 1.1.2000; 10:30:xx; 0; P; 10N20; 30E40", 10.30, 0, 10.20,
       30.40},  // seconds not a number
      {"A; 1.1.2000; 1 0:3 0:0 5; -05:00; P; 10N20; 30E40", 10.3005, -5.0, 10.20,
       30.40},  // spaces removed
      {"A; 1.1.2000; 0:0; -00:30; P; 10N20; 30E40", 0, -0.30, 10.20,
       30.40},  // sign of the hours is the zone's
      {"A; 1.1.2000; 0:0; +05:30:15; P; 10N20; 30E40", 0, 5.3015, 10.20, 30.40},
      {"A; 1.1.2000; 0:0; 0; P; 33\xB0"
       "52'04\"S; 151\xB0"
       "12'36\"E",
       0, 0, -33.5204, 151.1236},
      {"A; 1.1.2000; 0:0; 0; P; 40-45-06 N; 73-59-10 W", 0, 0, 40.4506, -73.5910},
      {"A; 1.1.2000; 0:0; 0; P; 40\xC2\xB0"
       "45'06\"N; 73\xC2\xB0"
       "59'10\"W",
       0, 0, 40.4506, -73.5910},  // UTF-8 degree sign
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto r = converter::ReadZet(c.line);
    // If the line is rejected, the first error's reason is printed to show why.
    ASSERT_EQ(r.Charts.size(), 1u) << (r.Errors.empty() ? "" : r.Errors[0].Reason);
    EXPECT_NEAR(r.Charts[0].Time, c.time, Tol);
    EXPECT_NEAR(r.Charts[0].Zone, c.zone, Tol);
    EXPECT_NEAR(r.Charts[0].Latitude, c.lat, Tol);
    EXPECT_NEAR(r.Charts[0].Longitude, c.lon, Tol);
  }
}

// Each bad line is listed with its own text and its line number counted from 1, and reading goes
// on to the next line, so the good line at the end still yields a chart.
TEST(ZetReader, BadLinesAreListedAndReadingGoesOn) {
  const std::string bad[] = {
      "A; 1.x.2000; 10:30; 0; P; 10N20; 30E40",
      "A; 1.1.2000; 10; 0; P; 10N20; 30E40",  // no minutes
      "A; 1.1.2000; 10:30; EST; P; 10N20; 30E40",
      "A; 1.1.2000; 10:30; 0; P; N; 30E40",    // latitude without degrees
      "A; 1.1.2000; 10:30; 0; P; 10N20; 30E",  // longitude without minutes
      "A; 1.1.2000; 10:30; 0; P; 10N20",       // six fields
      "A; 1.1.2000; -1000:30; 0; P; 10N20; 30E40",
  };
  std::string content;
  for (const auto& line : bad) content += line + "\n";
  content += "\nGood; 1.1.2000; 10:30; 0; P; 10N20; 30E40\n";
  const auto r = converter::ReadZet(content);
  ASSERT_EQ(r.Charts.size(), 1u);
  EXPECT_EQ(r.Charts[0].Name.Str(), "Good");
  // Exactly one error per bad line, seven in all, which shows that the blank line does not count
  // as an error.
  ASSERT_EQ(r.Errors.size(), std::size(bad));
  for (std::size_t i = 0; i < std::size(bad); ++i) {
    EXPECT_EQ(r.Errors[i].Text, bad[i]);
    EXPECT_EQ(r.Errors[i].Number, static_cast<int>(i) + 1);
  }
}

TEST(ZetWriter, LineFormat) {
  struct Case {
    const char* what;
    TConvertedChart chart;
    std::string line;
  } cases[] = {
      {"the documented example", Chart("Chart 1", 1960, 3, 5, 9.15, 3, "Town", 55.45, 37.37),
       "Chart 1; 5.3.1960 ; 09:15:00; 03:00; Town; 55\xB0"
       "45'00\"N; 37\xB0"
       "37'00\"E"},
      {"a \";\" in the name or place is dropped",
       Chart("Smith; John", 2001, 12, 31, 23.5959, -5, "A;B", -33.5204, -151.1236),
       "Smith John; 31.12.2001 ; 23:59:59; -05:00; AB; 33\xB0"
       "52'04\"S; 151\xB0"
       "12'36\"W"},
      {"zone between -1 and 0 keeps its sign", Chart("Z", 1900, 1, 1, 0, -0.30, "", 0, 0),
       "Z; 1.1.1900 ; 00:00:00; -00:30; ; 00\xB0"
       "00'00\"S; 00\xB0"
       "00'00\"W"},
      {"zone of local mean time keeps its seconds",
       Chart("L", 1880, 6, 1, 12, 2.3017, "", 50, 30.3417),
       "L; 1.6.1880 ; 12:00:00; 02:30:17; ; 50\xB0"
       "00'00\"N; 30\xB0"
       "34'17\"E"},
      {"a year before 1", Chart("Old", -44, 3, 15, 11, 1, "Rome", 41.54, 12.29),
       "Old; 15.3.-44 ; 11:00:00; 01:00; Rome; 41\xB0"
       "54'00\"N; 12\xB0"
       "29'00\"E"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // ZetLine returns the line without its line ending; the file writer adds "\r\n", as the window
    // test shows.
    EXPECT_EQ(converter::ZetLine(c.chart), c.line);
  }
}

// The charts include zero, one second of time (0.0001), tiny coordinates on both sides of zero, a
// zone of -0.30 and a zone with seconds. All of these must survive being written and read back
// within Tol.
TEST(ZetWriter, RoundTripKeepsEverythingToTheSecond) {
  const std::vector<TConvertedChart> charts = {
      Chart("Chart 1", 1960, 3, 5, 9.15, 3, "Town", 55.45, 37.37),
      Chart("South West", 1999, 12, 31, 23.5959, -9.30, "Lima", -12.0243, -77.0128),
      Chart("Half hour west", 1920, 7, 4, 0.0001, -0.30, "Sea", 0.0001, -0.0001),
      Chart("Zero", 2000, 1, 1, 12, 0, "", 0, 0),
      Chart("LMT", 1880, 6, 1, 12, 2.3017, "Kyiv", 50.2701, 30.3123),
  };
  TempDir dir;
  std::string error;
  ASSERT_TRUE(converter::WriteZetFile(dir / "out.ZBS", charts, error)) << error;
  // ReadZet takes the text of the whole file, not a path.
  const auto back = converter::ReadZet(converter_test::ReadBytes(dir / "out.ZBS"));
  ASSERT_TRUE(back.Errors.empty());
  ASSERT_EQ(back.Charts.size(), charts.size());
  for (std::size_t i = 0; i < charts.size(); ++i) {
    SCOPED_TRACE(charts[i].Name.Str());
    const auto& a = charts[i];
    const auto& b = back.Charts[i];
    EXPECT_EQ(b.Name, a.Name);
    EXPECT_EQ(b.Place, a.Place);
    EXPECT_EQ(b.Year, a.Year);
    EXPECT_EQ(b.Month, a.Month);
    EXPECT_EQ(b.Day, a.Day);
    EXPECT_NEAR(b.Time, a.Time, Tol);
    EXPECT_NEAR(b.Zone, a.Zone, Tol);
    EXPECT_NEAR(b.Latitude, a.Latitude, Tol);
    EXPECT_NEAR(b.Longitude, a.Longitude, Tol);
  }
}

}  // namespace
