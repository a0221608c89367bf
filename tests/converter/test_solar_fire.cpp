// Solar Fire: the text export and the three record variants.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Fixtures.h"
#include "converter/Readers.h"
#include "converter/SourceFormats.h"

namespace {

using converter::TConvertResult;
using converter::TReadError;
using converter::TSourceFormat;
using converter_test::RecordBuilder;
using converter_test::TempDir;

constexpr double Tol = 1e-9;

const char* Header =
    "\"Name\",\"Year\",\"Month\",\"Day\",\"Hour\",\"Min\",\"Sec\",\"Zone\",\"Dst\",\"Place\","
    "\"Lon\",\"Lat\"\r\n";

TEST(SolarFireText, ReadsFieldsQuotedCommasAndSignConventions) {
  // The first line's name and place hold commas inside quotes. The second line has an empty Dst
  // field and unquoted text.
  const std::string content =
      std::string(Header) +
      "\"Smith, John\",1960,3,5,9,15,30,5.5,0,\"New York, NY\",-74.006,40.7128\r\n"
      "Ann,2001,12,31,23,59,59,-3,,Moscow,37.6173,55.7558\r\n";
  const TConvertResult r = converter::ReadSolarFireText(content);
  ASSERT_EQ(r.Charts.size(), 2u);
  EXPECT_TRUE(r.Errors.empty());
  const auto& a = r.Charts[0];
  // A comma inside a text field is stored as a period.
  EXPECT_EQ(a.Name.Str(), "Smith. John");
  EXPECT_EQ(a.Place.Str(), "New York. NY");
  EXPECT_EQ(a.Year, 1960);
  EXPECT_EQ(a.Month, 3);
  EXPECT_EQ(a.Day, 5);
  // 9:15:30 becomes 9.1530.
  EXPECT_NEAR(a.Time, 9.1530, Tol);
  EXPECT_NEAR(a.Zone, -5.30, Tol);          // 5.5 h west of Greenwich
  EXPECT_NEAR(a.Longitude, -74.0022, Tol);  // 74° 0' 21.6" W
  EXPECT_NEAR(a.Latitude, 40.4246, Tol);    // 40° 42' 46.08" N
  const auto& b = r.Charts[1];
  EXPECT_NEAR(b.Time, 23.5959, Tol);
  // Zones count hours west, so -3 becomes 3.0 east. Longitudes keep their sign.
  EXPECT_NEAR(b.Zone, 3.0, Tol);
  EXPECT_NEAR(b.Longitude, 37.3702, Tol);  // 37° 37' 2.28"
  EXPECT_NEAR(b.Latitude, 55.4521, Tol);   // 55° 45' 20.88"
  // Every chart's reserved bytes are left zero.
  for (const auto& c : r.Charts)
    for (auto byte : c.Reserved) EXPECT_EQ(byte, 0);
}

TEST(SolarFireText, BadLinesGoToTheErrorListWholeAndReadingGoesOn) {
  // Each line breaks one rule: a non-digit in the year, the no-number mark as the minute, a zone
  // name instead of hours, or eleven fields instead of twelve.
  const std::string bad[] = {
      "Bad year,19x0,3,5,9,15,30,5.5,0,Town,1,2",
      "Marked minute,1960,3,5,9,-1000,30,5.5,0,Town,1,2",  // -1000 is the mark of "no number"
      "Bad zone,1960,3,5,9,15,30,EST,0,Town,1,2",
      "Too few,1960,3,5,9,15,30,5.5,0,Town,1",
  };
  std::string content = Header;
  for (const auto& line : bad) content += line + "\n";
  content += "Good,1960,3,5,9,15,30,5.5,0,Town,1,2\n";
  const TConvertResult r = converter::ReadSolarFireText(content);
  ASSERT_EQ(r.Charts.size(), 1u);
  EXPECT_EQ(r.Charts[0].Name.Str(), "Good");
  ASSERT_EQ(r.Errors.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(bad[i]);
    EXPECT_EQ(r.Errors[i].Text, bad[i]);
    EXPECT_EQ(r.Errors[i].Number, static_cast<int>(i) + 2);
    EXPECT_EQ(r.Errors[i].Kind, TReadError::Unit::Line);
    EXPECT_FALSE(r.Errors[i].Reason.empty());
  }
}

// Variant 1-2: 115-byte records.
std::string V12Record(const std::string& name, const std::string& place, float westZone, int d,
                      int m, int y, int hh, int mi, int ss, int lonDeg, int lonMin, int lonDir,
                      int latDeg, int latMin, int latDir) {
  // The first argument to each call is a byte offset in the record. Text sits at 0 and 34, and a
  // 4-byte float zone at 74. 2-byte integers follow from 83: day, month, year, time, and then
  // degrees, minutes and direction for each coordinate.
  return RecordBuilder(115)
      .Text(0, name)
      .Text(34, place)
      .F32(74, westZone)
      .I16(83, d)
      .I16(85, m)
      .I16(87, y)
      .I16(89, hh)
      .I16(91, mi)
      .I16(93, ss)
      .I16(95, lonDeg)
      .I16(97, lonMin)
      .I16(99, lonDir)
      .I16(101, latDeg)
      .I16(103, latMin)
      .I16(105, latDir)
      .Bytes();
}

// Variant 3-4: 110-byte records (the latitude's seconds at 98).
std::string V34Record(const std::string& name, float westZone, int d, int m, int y, int hh, int mi,
                      int ss, int lonDir, int lonDeg, int lonMin, int lonSec, int latDir,
                      int latDeg, int latMin, int latSec) {
  // Day, month, time and the direction, degrees, minutes and seconds of both coordinates are one
  // byte each. Only the year is a 2-byte integer, at 86, and the zone is a float at 75.
  return RecordBuilder(110)
      .Text(5, name)
      .Text(35, "Place")
      .F32(75, westZone)
      .U8(84, d)
      .U8(85, m)
      .I16(86, y)
      .U8(88, hh)
      .U8(89, mi)
      .U8(90, ss)
      .U8(91, lonDir)
      .U8(92, lonDeg)
      .U8(93, lonMin)
      .U8(94, lonSec)
      .U8(95, latDir)
      .U8(96, latDeg)
      .U8(97, latMin)
      .U8(98, latSec)
      .Bytes();
}

// Variant 5 uses 292-byte records with floats for longitude, latitude and zone. The longitude is
// counted west, and the zone sits at the odd offset 107. The date and time bytes follow a 2-byte
// year at 100.
std::string V5Record(const std::string& name, float westLon, float lat, int y, int m, int d, int hh,
                     int mi, int ss, float westZone) {
  return RecordBuilder(292)
      .Text(2, name)
      .Text(52, "Somewhere")
      .F32(92, westLon)
      .F32(96, lat)
      .I16(100, y)
      .U8(102, m)
      .U8(103, d)
      .U8(104, hh)
      .U8(105, mi)
      .U8(106, ss)
      .F32(107, westZone)
      .Bytes();
}

TEST(SolarFireRecords, Variant12FieldsDirectionsAndMinutesRule) {
  // Anna's longitude is 2 degrees with a minutes field of 20. Her latitude's minutes field, 5130,
  // packs 51 minutes and 30 seconds. Direction -1 means east or north.
  const std::string file =
      V12Record("Anna", "Paris", -1.0f, 14, 7, 1950, 10, 5, 7, 2, 20, -1, 48, 5130, -1) +
      V12Record("Bob", "Sydney", 0.0f, 1, 1, 1900, 0, 0, 0, 74, 0, 0, 33, 52, 1);
  const TConvertResult r = converter::ReadSolarFireRecords(file, TSourceFormat::SolarFireV12);
  ASSERT_EQ(r.Charts.size(), 2u);
  const auto& a = r.Charts[0];
  EXPECT_EQ(a.Name.Str(), "Anna");
  EXPECT_EQ(a.Place.Str(), "Paris");
  EXPECT_EQ(a.Year, 1950);
  EXPECT_EQ(a.Month, 7);
  EXPECT_EQ(a.Day, 14);
  EXPECT_NEAR(a.Time, 10.0507, Tol);
  EXPECT_NEAR(a.Zone, 1.0, Tol);          // -1 h west is 1 h east
  EXPECT_NEAR(a.Longitude, 2.20, Tol);    // minutes field below 60: minutes
  EXPECT_NEAR(a.Latitude, 48.5130, Tol);  // 60 and more: MMSS
  const auto& b = r.Charts[1];
  EXPECT_NEAR(b.Longitude, -74.0, Tol);  // direction other than -1: west
  EXPECT_NEAR(b.Latitude, -33.52, Tol);  // direction other than -1: south
  EXPECT_EQ(b.Zone, 0.0);
}

TEST(SolarFireRecords, Variant34SkipsItsHeaderAndReadsLatitudeSecondsWhenValid) {
  // The first 110-byte record is the file's header and yields no chart. For longitude, direction 0
  // is east and 1 is west. For latitude, 1 is north and 0 is south.
  const std::string file =
      V34Record("header", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) +
      V34Record("East North", -2.0f, 3, 4, 1975, 6, 7, 8, 0, 30, 15, 20, 1, 50, 25, 45) +
      V34Record("West South", 4.5f, 3, 4, 1975, 6, 7, 8, 1, 58, 22, 0, 0, 34, 36, 200);
  const TConvertResult r = converter::ReadSolarFireRecords(file, TSourceFormat::SolarFireV34);
  ASSERT_EQ(r.Charts.size(), 2u);
  const auto& a = r.Charts[0];
  EXPECT_EQ(a.Name.Str(), "East North");
  EXPECT_EQ(a.Place.Str(), "Place");
  EXPECT_EQ(a.Year, 1975);
  EXPECT_EQ(a.Month, 4);
  EXPECT_EQ(a.Day, 3);
  EXPECT_NEAR(a.Time, 6.0708, Tol);
  // A zone of -2 hours west becomes 2.0 east, and 4.5 becomes -4.30.
  EXPECT_NEAR(a.Zone, 2.0, Tol);
  EXPECT_NEAR(a.Longitude, 30.1520, Tol);
  EXPECT_NEAR(a.Latitude, 50.2545, Tol);
  const auto& b = r.Charts[1];
  EXPECT_NEAR(b.Zone, -4.30, Tol);
  EXPECT_NEAR(b.Longitude, -58.22, Tol);
  EXPECT_NEAR(b.Latitude, -34.36, Tol);  // 200 is no seconds value: 0
}

TEST(SolarFireRecords, Variant5SinglesAndFiftyCharacterNames) {
  const std::string longName(50, 'N');
  // Variant 5 also starts with a header record. The 50-character name fills its field and is kept
  // whole.
  const std::string file = V5Record("header", 0, 0, 0, 0, 0, 0, 0, 0, 0) +
                           V5Record(longName, 74.006f, 40.7128f, 1990, 11, 9, 18, 30, 0, 5.0f);
  const TConvertResult r = converter::ReadSolarFireRecords(file, TSourceFormat::SolarFireV5);
  ASSERT_EQ(r.Charts.size(), 1u);
  const auto& c = r.Charts[0];
  EXPECT_EQ(c.Name.Str(), longName);
  EXPECT_EQ(c.Place.Str(), "Somewhere");
  EXPECT_EQ(c.Year, 1990);
  EXPECT_EQ(c.Month, 11);
  EXPECT_EQ(c.Day, 9);
  EXPECT_NEAR(c.Time, 18.30, Tol);
  // The single-precision 74.006 still rounds to 74° 0' 22" and is negated because it counts west.
  EXPECT_NEAR(c.Longitude, -74.0022, Tol);
  EXPECT_NEAR(c.Latitude, 40.4246, Tol);
  EXPECT_NEAR(c.Zone, -5.0, Tol);
}

TEST(SolarFireRecords, IncompleteRecordStopsReadingWithItsNameListed) {
  // Two whole records are followed by the first 50 bytes of a third. The cut record still holds
  // its name at offset 0, and it is listed as record 3.
  const std::string whole = V12Record("One", "", 0, 1, 1, 2000, 0, 0, 0, 0, 0, -1, 0, 0, -1);
  const std::string file =
      whole + whole +
      V12Record("Cut", "", 0, 1, 1, 2000, 0, 0, 0, 0, 0, -1, 0, 0, -1).substr(0, 50);
  const TConvertResult r = converter::ReadSolarFireRecords(file, TSourceFormat::SolarFireV12);
  EXPECT_EQ(r.Charts.size(), 2u);
  ASSERT_EQ(r.Errors.size(), 1u);
  EXPECT_EQ(r.Errors[0].Text, "Cut");
  EXPECT_EQ(r.Errors[0].Number, 3);
  EXPECT_EQ(r.Errors[0].Kind, TReadError::Unit::Record);
}

TEST(SolarFireRecords, RecordWithANonNumberIsListedAndSkipped) {
  // A NaN zone makes the first record unusable. It is listed by name, and the next record is still
  // read.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::string file = V12Record("Broken", "", nan, 1, 1, 2000, 0, 0, 0, 0, 0, -1, 0, 0, -1) +
                           V12Record("Fine", "", 0, 1, 1, 2000, 0, 0, 0, 0, 0, -1, 0, 0, -1);
  const TConvertResult r = converter::ReadSolarFireRecords(file, TSourceFormat::SolarFireV12);
  ASSERT_EQ(r.Charts.size(), 1u);
  EXPECT_EQ(r.Charts[0].Name.Str(), "Fine");
  ASSERT_EQ(r.Errors.size(), 1u);
  EXPECT_EQ(r.Errors[0].Text, "Broken");
}

TEST(SolarFireRecords, FileSizeOverridesTheChosenVariantOnlyWhenOneSizeDivides) {
  struct Case {
    std::uint64_t size;
    TSourceFormat chosen, used;
  } cases[] = {
      {3220, TSourceFormat::SolarFireV34, TSourceFormat::SolarFireV12},  // 28 x 115 only
      {2530, TSourceFormat::SolarFireV34, TSourceFormat::SolarFireV34},  // 22 x 115 = 23 x 110
      {2530, TSourceFormat::SolarFireV12, TSourceFormat::SolarFireV12},
      {876, TSourceFormat::SolarFireV12, TSourceFormat::SolarFireV5},  // 3 x 292 only
      {220, TSourceFormat::SolarFireV5, TSourceFormat::SolarFireV34},
      {1000, TSourceFormat::SolarFireV5, TSourceFormat::SolarFireV5},  // none divides
      {0, TSourceFormat::SolarFireV34, TSourceFormat::SolarFireV34},   // all divide
      {3220, TSourceFormat::Zet, TSourceFormat::Zet},                  // not a record format
  };
  // The size replaces the chosen variant only when exactly one record size divides it. When none
  // or several do, or the chosen format is not a record variant, the choice is kept. 220 = 2 × 110
  // moves variant 5 to 3-4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(converter::EffectiveRecordVariant(c.chosen, c.size), c.used);
  }
}

TEST(SolarFireRecords, FilesReadWithTheVariantTheirSizeSelects) {
  TempDir dir;
  std::string v12;
  for (int i = 0; i < 28; ++i)
    v12 +=
        V12Record("Chart " + std::to_string(i + 1), "", 0, 1, 2, 1980, 0, 0, 0, 0, 0, -1, 0, 0, -1);
  // 3220 is divisible only by 115, so the chosen variant 3-4 is overridden.
  ASSERT_EQ(v12.size(), 3220u);
  converter_test::WriteBytes(dir / "a.cht", v12);
  const TConvertResult r = converter::ReadSourceFile(dir / "a.cht", TSourceFormat::SolarFireV34);
  ASSERT_EQ(r.Charts.size(), 28u);
  EXPECT_TRUE(r.Errors.empty());
  EXPECT_EQ(r.Charts[0].Name.Str(), "Chart 1");
  EXPECT_EQ(r.Charts[27].Name.Str(), "Chart 28");
  // FormatUsedFor reports the variant actually applied, here 1-2.
  EXPECT_EQ(converter::FormatUsedFor(dir / "a.cht", TSourceFormat::SolarFireV34),
            TSourceFormat::SolarFireV12);

  std::string v34 = V34Record("header", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (int i = 0; i < 22; ++i)
    v34 +=
        V34Record("Rec " + std::to_string(i + 1), 0, 1, 2, 1980, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0);
  // One header plus 22 records of 110 bytes make 2530 bytes, which is also 22 × 115, so the chosen
  // variant decides.
  ASSERT_EQ(v34.size(), 2530u);
  converter_test::WriteBytes(dir / "b.cht", v34);
  const TConvertResult asChosen =
      converter::ReadSourceFile(dir / "b.cht", TSourceFormat::SolarFireV34);
  // Read as 3-4, the header record is skipped and 22 charts remain.
  ASSERT_EQ(asChosen.Charts.size(), 22u);
  EXPECT_EQ(asChosen.Charts[0].Name.Str(), "Rec 1");
  EXPECT_EQ(asChosen.Charts[21].Name.Str(), "Rec 22");
  // The same bytes chosen as variant 1-2 are read as 22 records of 115 bytes.
  const TConvertResult other =
      converter::ReadSourceFile(dir / "b.cht", TSourceFormat::SolarFireV12);
  // Each 115-byte slice becomes either a chart or an error, so the two counts add up to 22.
  EXPECT_EQ(other.Charts.size() + other.Errors.size(), 22u);
}

TEST(SourceFile, MissingFileReportsAnErrorAndReadsNothing) {
  TempDir dir;
  // Each source format is tried with a path built from its mask minus the first character. Each
  // must report a file error naming that path and read no chart.
  for (int i = 0; i < converter::SourceFormatCount; ++i) {
    const auto format = static_cast<TSourceFormat>(i);
    const std::string name =
        dir / ("missing" + std::string(converter::FormatInfo(format).Mask.substr(1)));
    SCOPED_TRACE(name);
    const TConvertResult r = converter::ReadSourceFile(name, format);
    EXPECT_FALSE(r.FileOk());
    EXPECT_NE(r.FileError.find(name), std::string::npos);
    EXPECT_TRUE(r.Charts.empty());
  }
}

}  // namespace
