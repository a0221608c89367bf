// The computer's location: its default from the tz database's zone tables,
// and the stored setting.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "chartdata/ComputerLocation.h"
#include "support/TempFolder.h"

namespace {

using chartdata::TComputerLocation;
using testing_support::TempFolder;

// Lines of zone1970.tab and zone.tab (tz database 2025b) as they stand.
const std::string kZone1970 =
    "# tzdb timezone descriptions, for users who do not care about old timestamps\n"
    "#codes\tcoordinates\tTZ\tcomments\n"
    "AR\t-3436-05827\tAmerica/Argentina/Buenos_Aires\tBuenos Aires (BA, CF)\n"
    "CA\t+4734-05243\tAmerica/St_Johns\tNewfoundland, Labrador (SE)\n"
    "NP\t+2743+08519\tAsia/Kathmandu\n"
    "RU\t+554521+0373704\tEurope/Moscow\tMSK+00 - Moscow area\n"
    "CH,DE,LI\t+4723+00832\tEurope/Zurich\tBusingen, Swiss time\n";
// Amsterdam appears only in this table, so its case shows that the lookup falls back to the second
// table.
const std::string kZoneOld = "NL\t+5222+00454\tEurope/Amsterdam\n";

// Each coordinate of ±DDMM or ±DDMMSS becomes degrees in D.MMSS form; for example, +554521 gives
// 55.4521. The place is the last part of the zone ID with underscores turned into spaces. The zone
// passed in is returned unchanged.
TEST(ComputerLocation, DefaultIsTheTownOfTheComputersZone) {
  struct Case {
    const char* zoneId;
    double zone, latitude, longitude;
    const char* place;
  } cases[] = {
      {"Europe/Moscow", 3.0, 55.4521, 37.3704, "Moscow"},  // seconds given
      {"America/Argentina/Buenos_Aires", -3.0, -34.36, -58.27, "Buenos Aires"},
      {"America/St_Johns", -2.3, 47.34, -52.43, "St Johns"},
      {"Asia/Kathmandu", 5.45, 27.43, 85.19, "Kathmandu"},
      {"Europe/Zurich", 2.0, 47.23, 8.32, "Zurich"},        // several countries
      {"Europe/Amsterdam", 1.0, 52.22, 4.54, "Amsterdam"},  // only in the old table
      {"Etc/UTC", 0.0, 51.2840, -0.0005, "Greenwich"},
      {"", 1.0, 51.2840, -0.0005, "Greenwich"},
      {"Europe/Mosc", 3.0, 51.2840, -0.0005, "Greenwich"},  // no partial names
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoneId);
    const TComputerLocation l =
        chartdata::DefaultComputerLocation(c.zoneId, c.zone, kZone1970, kZoneOld);
    EXPECT_EQ(l.Place, c.place);
    EXPECT_DOUBLE_EQ(l.Latitude, c.latitude);
    EXPECT_DOUBLE_EQ(l.Longitude, c.longitude);
    EXPECT_DOUBLE_EQ(l.Zone, c.zone);
  }
  TComputerLocation l;
  // A coordinate with a non-digit makes the line fail to parse, so no location is produced.
  EXPECT_FALSE(chartdata::ZoneTableLocation("XX\t+55x4+03737\tBroken/Line\n", "Broken/Line", l));
}

// A round trip through the settings file, then file damage that must be rejected and named, then
// writes that must fail.
TEST(ComputerLocation, StoredLocationRoundTripsAndDamageIsNamed) {
  TempFolder folder;
  const std::string path = folder.File("ComputerLocation.ini");
  TComputerLocation l;
  std::string message;
  // A missing file returns false and leaves the message empty.
  EXPECT_FALSE(chartdata::ReadComputerLocation(path, l, message));
  EXPECT_EQ(message, "");  // nothing stored yet: no complaint

  // The fields are in the order place, latitude, longitude, zone. The place bytes are stored in a
  // single-byte encoding, and the file holds them converted to UTF-8.
  const TComputerLocation stored{"\xCC\xEE\xF1\xEA\xE2\xE0", -33.5204, -151.1226, -10.3};
  ASSERT_TRUE(chartdata::WriteComputerLocation(path, stored));
  ASSERT_TRUE(chartdata::ReadComputerLocation(path, l, message)) << message;
  EXPECT_EQ(l.Place, stored.Place);
  EXPECT_DOUBLE_EQ(l.Latitude, stored.Latitude);
  EXPECT_DOUBLE_EQ(l.Longitude, stored.Longitude);
  EXPECT_DOUBLE_EQ(l.Zone, stored.Zone);
  EXPECT_NE(TempFolder::Read(path).find("Place=\xD0\x9C\xD0\xBE\xD1\x81"), std::string::npos)
      << "the place is stored as UTF-8";

  // Damaged by hand: the message names the file and the value.
  struct Damage {
    const char* text;
    const char* problem;
  } damages[] = {
      {"[Location]\nLatitude=95\nLongitude=0\nZone=0\n", "Latitude is beyond 90"},
      {"[Location]\nLatitude=10.6000\nLongitude=0\nZone=0\n", "Latitude has minutes"},
      {"[Location]\nLatitude=10\nLongitude=east\nZone=0\n", "Longitude is not a number"},
      {"[Location]\nLatitude=10\nLongitude=0\n", "Zone is not a number"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.text);
    TempFolder::Write(path, d.text);
    l = stored;
    EXPECT_FALSE(chartdata::ReadComputerLocation(path, l, message));
    EXPECT_NE(message.find(path + ": " + d.problem), std::string::npos) << message;
    EXPECT_EQ(l.Place, stored.Place) << "a damaged file changes nothing";
  }

  // Impossible values are never stored, and a failed write keeps the old file.
  TempFolder::Write(path, "[Location]\nPlace=Old\nLatitude=1\nLongitude=2\nZone=3\n");
  // Latitude 91 is refused before writing, so the file keeps its old content.
  EXPECT_FALSE(chartdata::WriteComputerLocation(path, {"X", 91, 0, 0}));
  ::chmod(folder.Path().c_str(), 0500);
  if (::geteuid() != 0) {  // root writes anyway
    EXPECT_FALSE(chartdata::WriteComputerLocation(path, stored));
    ASSERT_TRUE(chartdata::ReadComputerLocation(path, l, message));
    EXPECT_EQ(l.Place, "Old");
  }
}

}  // namespace
