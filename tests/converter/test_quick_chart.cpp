// Quick Chart fixed columns.

#include <gtest/gtest.h>

#include "converter/Readers.h"

namespace {

constexpr double Tol = 1e-9;

// These are the fields of one valid line, and each case changes only the field it tests. Text is
// placed as given, so padding spaces are part of a field.
struct QckFields {
  std::string name = "Jane Doe";
  std::string month = "MAR";
  std::string day = " 5";
  std::string year = "1960";
  std::string hour = "09";
  std::string minute = "15";
  std::string second = "30";
  std::string ampm = "AM";
  std::string zoneHours = "  5";
  std::string zoneMinutes = "00";
  std::string lonDegrees = " 73";
  std::string lonDirection = "W";
  std::string lonMinutes = "59";
  std::string lonSeconds = "10";
  std::string latitude = "40N45'06";
};

// One line with each field in its columns (counted from 1).
std::string QckLine(const QckFields& f) {
  // The fixed part is 66 columns of blanks. put overwrites it at a column counted from 1, and the
  // latitude is appended from column 67.
  std::string line(66, ' ');
  auto put = [&](std::size_t column, const std::string& text) {
    line.replace(column - 1, text.size(), text);
  };
  put(1, f.name);
  put(24, f.month);
  put(28, f.day);
  put(32, f.year);
  put(36, f.hour);
  put(39, f.minute);
  put(42, f.second);
  put(45, f.ampm);
  put(51, f.zoneHours);
  put(55, f.zoneMinutes);
  put(57, f.lonDegrees);
  put(60, f.lonDirection);
  put(61, f.lonMinutes);
  put(64, f.lonSeconds);
  return line + f.latitude;
}

TEST(QuickChart, ReadsEveryColumn) {
  // 09 15 30 AM gives 9.1530. A zone of 5 with 00 minutes gives -5. 73 W 59 10 gives -73.5910, and
  // 40N45'06 gives 40.4506. The line carries no place, so Place stays empty.
  const auto r = converter::ReadQuickChart(QckLine({}) + "\r\n");
  ASSERT_EQ(r.Charts.size(), 1u);
  ASSERT_TRUE(r.Errors.empty());
  const auto& c = r.Charts[0];
  EXPECT_EQ(c.Name.Str(), "Jane Doe");
  EXPECT_EQ(c.Year, 1960);
  EXPECT_EQ(c.Month, 3);
  EXPECT_EQ(c.Day, 5);
  EXPECT_NEAR(c.Time, 9.1530, Tol);
  EXPECT_NEAR(c.Zone, -5.0, Tol);  // 5 hours west
  EXPECT_NEAR(c.Longitude, -73.5910, Tol);
  EXPECT_NEAR(c.Latitude, 40.4506, Tol);
  EXPECT_TRUE(c.Place.Empty());
}

TEST(QuickChart, MonthsClockAndHemispheres) {
  struct Case {
    const char* what;
    QckFields fields;
    int month;
    double time, zone, longitude, latitude;
  };
  // Copies the default fields and applies one change to them.
  auto with = [](auto change) {
    QckFields f;
    change(f);
    return f;
  };
  // 12 AM maps to hour 0, 12 PM to 12, and 01 PM to 13. The letter case of the month and of AM/PM
  // does not matter.
  const Case cases[] = {
      {"Mac is March, in any case", with([](QckFields& f) { f.month = "Mac"; }), 3, 9.1530, -5,
       -73.5910, 40.4506},
      {"lower-case month", with([](QckFields& f) { f.month = "dec"; }), 12, 9.1530, -5, -73.5910,
       40.4506},
      {"12 AM is midnight", with([](QckFields& f) {
         f.hour = "12";
         f.minute = "00";
         f.second = "00";
       }),
       3, 0.0, -5, -73.5910, 40.4506},
      {"12 PM is noon", with([](QckFields& f) {
         f.hour = "12";
         f.minute = "00";
         f.second = "00";
         f.ampm = "PM";
       }),
       3, 12.0, -5, -73.5910, 40.4506},
      {"pm in lower case", with([](QckFields& f) {
         f.hour = "01";
         f.ampm = "pm";
       }),
       3, 13.1530, -5, -73.5910, 40.4506},
      {"zone with minutes", with([](QckFields& f) {
         f.zoneHours = "  3";
         f.zoneMinutes = "30";
       }),
       3, 9.1530, -3.30, -73.5910, 40.4506},
      {"zone east of Greenwich", with([](QckFields& f) {
         f.zoneHours = " -5";
         f.zoneMinutes = "30";
       }),
       3, 9.1530, 5.30, -73.5910, 40.4506},
      {"zone -0 h 30 min stays east", with([](QckFields& f) {
         f.zoneHours = " -0";
         f.zoneMinutes = "30";
       }),
       3, 9.1530, 0.30, -73.5910, 40.4506},
      {"east longitude", with([](QckFields& f) { f.lonDirection = "E"; }), 3, 9.1530, -5, 73.5910,
       40.4506},
      {"south, three-digit degrees", with([](QckFields& f) { f.latitude = " 33S52 04"; }), 3,
       9.1530, -5, -73.5910, -33.5204},
      {"two-character degrees", with([](QckFields& f) { f.latitude = " 5N07'09"; }), 3, 9.1530, -5,
       -73.5910, 5.0709},
  };
  // A minus sign in the zone hours means east, so " -5" with 30 minutes gives 5.30. " -0" keeps
  // the east sign even though its number is zero. The latitude takes a space or an apostrophe
  // before the seconds, and its degrees may be padded to three characters (" 33") or two (" 5").
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = converter::ReadQuickChart(QckLine(c.fields));
    // The conditional keeps the failure message from indexing an empty error list.
    ASSERT_EQ(r.Charts.size(), 1u) << (r.Errors.empty() ? "" : r.Errors[0].Reason);
    EXPECT_EQ(r.Charts[0].Month, c.month);
    EXPECT_NEAR(r.Charts[0].Time, c.time, Tol);
    EXPECT_NEAR(r.Charts[0].Zone, c.zone, Tol);
    EXPECT_NEAR(r.Charts[0].Longitude, c.longitude, Tol);
    EXPECT_NEAR(r.Charts[0].Latitude, c.latitude, Tol);
  }
}

TEST(QuickChart, LinesThatDoNotParseAreListedWhole) {
  auto with = [](auto change) {
    QckFields f;
    change(f);
    return QckLine(f);
  };
  // Each line has one bad field. "40N45" lacks the seconds a latitude needs, and "Short line" ends
  // before the fixed columns.
  const std::string bad[] = {
      with([](QckFields& f) { f.month = "XYZ"; }),
      with([](QckFields& f) { f.ampm = "XM"; }),
      with([](QckFields& f) { f.day = "x5"; }),
      with([](QckFields& f) { f.lonSeconds = "ab"; }),
      with([](QckFields& f) { f.latitude = "NN"; }),
      with([](QckFields& f) { f.latitude = "40N45"; }),  // no seconds
      "Short line",
  };
  std::string content;
  for (const auto& line : bad) content += line + "\n";
  content += QckLine({}) + "\n";
  const auto r = converter::ReadQuickChart(content);
  EXPECT_EQ(r.Charts.size(), 1u);
  ASSERT_EQ(r.Errors.size(), std::size(bad));
  for (std::size_t i = 0; i < std::size(bad); ++i) {
    SCOPED_TRACE(bad[i]);
    EXPECT_EQ(r.Errors[i].Text, bad[i]);
    // There is no header, so the bad lines are numbered 1 to 7. Each is listed whole, and the
    // final valid line is still read.
    EXPECT_EQ(r.Errors[i].Number, static_cast<int>(i) + 1);
  }
}

}  // namespace
