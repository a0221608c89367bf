/*
 * Builds scrambled chart records with a test-side scrambler and checks that reading a chart file,
 * or RestoreScrambledRecord, undoes them. Scramble turns two seeds into one byte mask and XORs it
 * into the name and date fields. It lowers time and coordinates by mask-sized steps, then writes
 * the marker and both seeds into Address. Reading joins name and e-mail with "@", cut to 100
 * characters. A record holding only part of the marker counts as not scrambled.
 */
#include <gtest/gtest.h>

#include "ChartFixtures.h"
#include "chartdata/ChartFileLoader.h"
#include "chartdata/ScrambledRecord.h"

namespace chartdata {
namespace {

using testing::AsString;
using testing::SampleRecord;
using testing::TempDir;
using testing::WriteFile;

// The scrambler whose records the reader restores. The product never
// writes such records; it lives here to prove that reading undoes it.
TChartRecord Scramble(TChartRecord r, std::uint8_t seed0, std::uint8_t seed1) {
  const std::uint8_t mask = ScrambleMask(seed0, seed1);
  for (std::size_t i = 0; i < r.Name.len; ++i)
    r.Name.chars[i] = static_cast<char>(static_cast<std::uint8_t>(r.Name.chars[i]) ^ mask);
  // The mask is 8-bit, so only the low byte changes; the sign of a year such as -44 survives in
  // the high byte.
  auto xorLow = [mask](std::int16_t v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v) ^ mask);
  };
  r.Year = xorLow(r.Year);
  r.Month = xorLow(r.Month);
  r.Day = xorLow(r.Day);
  // Reading must undo these subtractions, since the test expects the originals back within 1e-12.
  r.Time -= mask * ScrambleTimeStep;
  r.Latitude -= mask * ScrambleLatitudeStep;
  r.Longitude -= mask * ScrambleLongitudeStep;
  // Filler bytes go in first, then the marker from Address[0]. The seeds go at their record offset
  // less the marker's, because Address index 0 stands at ScrambleMarkerOffset.
  for (std::size_t i = 0; i < r.Address.size(); ++i) r.Address[i] = static_cast<char>(0xA0 + i);
  for (std::size_t i = 0; i < ScrambleMarker.size(); ++i)
    r.Address[i] = static_cast<char>(ScrambleMarker[i]);
  r.Address[ScrambleSeedOffset - ScrambleMarkerOffset] = static_cast<char>(seed0);
  r.Address[ScrambleSeedOffset - ScrambleMarkerOffset + 1] = static_cast<char>(seed1);
  return r;
}

TEST(ScrambledRecord, ReadingRestoresWhatTheScramblerProduced) {
  const struct {
    std::uint8_t seed0, seed1;
    std::int16_t year;
    const char* name;
    const char* email;
  } cases[] = {
      {0, 0, 1960, "Chart 1", "a@b"},
      {17, 200, -44, "Julius", ""},
      {255, 255, 2024, "\xC8\xE2\xE0\xED", "ivan@example.org"},
      {3, 1, 1, "", "x"},
  };
  TempDir dir;
  std::string file;
  std::vector<TChartRecord> originals;
  for (const auto& c : cases) {
    TChartRecord plain = SampleRecord(c.name);
    plain.Year = c.year;
    plain.EMail.Assign(c.email);
    plain.Address.fill('\0');
    originals.push_back(plain);
    const TChartRecord scrambled = Scramble(plain, c.seed0, c.seed1);
    ASSERT_TRUE(IsScrambledRecord(scrambled));
    file += AsString(StoreChartRecord(scrambled));
  }
  WriteFile(dir.File("s.qnt"), file);

  const TChartFileContents got = ReadChartFile(dir.File("s.qnt"));
  ASSERT_EQ(got.Records.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const TChartRecord& r = got.Records[i];
    const TChartRecord& o = originals[i];
    // The "@" and the e-mail are joined on even when the e-mail is empty, as in the "Julius" case.
    EXPECT_EQ(r.Name.View(), std::string(cases[i].name) + "@" + cases[i].email);
    EXPECT_EQ(r.Year, o.Year);
    EXPECT_EQ(r.Month, o.Month);
    EXPECT_EQ(r.Day, o.Day);
    EXPECT_NEAR(r.Time, o.Time, 1e-12);
    EXPECT_NEAR(r.Latitude, o.Latitude, 1e-12);
    EXPECT_NEAR(r.Longitude, o.Longitude, 1e-12);
    EXPECT_EQ(r.Zone, o.Zone);
    EXPECT_EQ(r.EMail.View(), cases[i].email);
    EXPECT_EQ(r.Address, o.Address);  // all zero: marker and seeds are gone
    EXPECT_FALSE(IsScrambledRecord(r));
  }
}

TEST(ScrambledRecord, JoinedNameIsCutTo100) {
  TChartRecord plain = SampleRecord(std::string(90, 'n'));
  plain.EMail.Assign(std::string(40, 'e'));
  TChartRecord r = Scramble(plain, 9, 9);
  RestoreScrambledRecord(r);
  // 90 name characters, "@" and 40 e-mail characters make 131, so the cut to 100 leaves 9 e-mail
  // characters.
  EXPECT_EQ(r.Name.View(), std::string(90, 'n') + "@" + std::string(9, 'e'));
}

TEST(ScrambledRecord, RecordsWithoutTheWholeMarkerAreLeftAlone) {
  TChartRecord r = SampleRecord();
  // Copies every marker byte but the last, so a match needs the whole marker.
  for (std::size_t i = 0; i + 1 < ScrambleMarker.size(); ++i)
    r.Address[i] = static_cast<char>(ScrambleMarker[i]);
  const TChartRecord before = r;
  EXPECT_FALSE(IsScrambledRecord(r));
  RestoreScrambledRecord(r);
  EXPECT_EQ(r, before);
}

}  // namespace
}  // namespace chartdata
