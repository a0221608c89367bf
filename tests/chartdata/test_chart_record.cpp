/*
 * Tests for the 369-byte stored chart record and the 131-byte stored birth data. The layout tests
 * check that LoadChartRecord and StoreChartRecord put each field at a fixed little-endian offset
 * and restore foreign bytes exactly. String lengths above a field's capacity are clamped on load.
 * Further tests cover converting between a chart record and TBirthData, tidying damaged values for
 * computation, and which fields SameBirthData compares.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "ChartFixtures.h"
#include "chartdata/ChartRecord.h"

namespace chartdata {
namespace {

using testing::AsString;
using testing::GetLE;
using testing::SampleRecord;

// Reinterprets the 8 little-endian bytes at offset as an IEEE double.
double DoubleAt(const std::string& s, std::size_t offset) {
  return std::bit_cast<double>(GetLE(s, offset, 8));
}

// Each field is checked at its byte offset: year, month and day as 16-bit values; time and zone as
// doubles; each string as a length byte followed by its text; then the reserved bytes and the
// status.
TEST(ChartRecordLayout, EveryFieldAtItsOffsetLittleEndian) {
  TChartRecord r = SampleRecord("Ivan Petrov");
  r.Year = -44;  // a negative year shows the two's complement and the byte order
  r.Reserved = {1, 2, 3, 4, 5, 6, 7, 8};
  r.Status = 6;
  const std::string b = AsString(StoreChartRecord(r));
  ASSERT_EQ(b.size(), 369u);

  // −44 as a 16-bit two's complement value is 0xFFD4, with its low byte 0xD4 stored first.
  EXPECT_EQ(GetLE(b, 0, 2), 0xFFD4u);  // -44
  EXPECT_EQ(GetLE(b, 2, 2), 3u);
  EXPECT_EQ(GetLE(b, 4, 2), 5u);
  EXPECT_EQ(DoubleAt(b, 6), 12.15);
  EXPECT_EQ(DoubleAt(b, 14), 3.0);
  EXPECT_EQ(b[22], 6);
  EXPECT_EQ(b.substr(23, 6), "Moscow");
  EXPECT_EQ(DoubleAt(b, 101), 55.45);
  EXPECT_EQ(DoubleAt(b, 109), 37.37);
  // The octal escape \10 is the byte 8, so this is Reserved in order.
  EXPECT_EQ(b.substr(117, 8), std::string("\1\2\3\4\5\6\7\10", 8));
  EXPECT_EQ(b[125], 11);
  EXPECT_EQ(b.substr(126, 11), "Ivan Petrov");
  EXPECT_EQ(b[226], 1);
  EXPECT_EQ(b[227], 6);
  EXPECT_EQ(b[228], 19);
  EXPECT_EQ(b.substr(229, 19), "someone@example.org");
  EXPECT_EQ(b.substr(299, 14), std::string("Street 1\rTown\0", 14));
}

// The string lengths are set to full capacity for the place and name and to 5 for the e-mail, so
// the bytes after the e-mail's text must also survive the round trip.
TEST(ChartRecordLayout, LoadRestoresWhatStoreWroteByteForByte) {
  // Bytes after a string's length survive too, so foreign records go back
  // out unchanged.
  std::string b(369, '\0');
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>(i * 7 + 3);
  b[22] = 78;    // Place full
  b[125] = 100;  // Name full
  b[228] = 5;
  const auto bytes = reinterpret_cast<const std::uint8_t*>(b.data());
  const TChartRecord r = LoadChartRecord(std::span<const std::uint8_t, 369>(bytes, 369));
  EXPECT_EQ(AsString(StoreChartRecord(r)), b);
  EXPECT_EQ(r.Name.View(), b.substr(126, 100));
  EXPECT_EQ(r.EMail.View(), b.substr(229, 5));
}

// Length bytes of 200, 255 and 71 are clamped to the capacities 78, 100 and 70. A new store writes
// the clamped length.
TEST(ChartRecordLayout, OverlongStringLengthsAreCutToTheCapacity) {
  std::string b(369, 'x');
  b[22] = static_cast<char>(200);
  b[125] = static_cast<char>(255);
  b[228] = static_cast<char>(71);
  const auto bytes = reinterpret_cast<const std::uint8_t*>(b.data());
  const TChartRecord r = LoadChartRecord(std::span<const std::uint8_t, 369>(bytes, 369));
  EXPECT_EQ(r.Place.View().size(), 78u);
  EXPECT_EQ(r.Name.View().size(), 100u);
  EXPECT_EQ(r.EMail.View().size(), 70u);
  const std::string again = AsString(StoreChartRecord(r));
  EXPECT_EQ(again[22], 78);
  EXPECT_EQ(again[125], 100);
  EXPECT_EQ(again[228], 70);
}

// The address field holds 69 characters and a terminator. Reading stops at 69 characters even when
// no NUL is found.
TEST(ChartRecordLayout, AddressIsCutTo69AndReadOnlyInsideItsField) {
  TChartRecord r;
  SetAddressText(r, std::string(90, 'a'));
  EXPECT_EQ(AddressText(r), std::string(69, 'a'));
  EXPECT_EQ(r.Address[69], '\0');
  // A foreign record without a terminator still yields at most 69 characters.
  r.Address.fill('b');
  EXPECT_EQ(AddressText(r), std::string(69, 'b'));
}

// The year widens from 16 bits to the wider field in TBirthData. Converting back overwrites only
// the birth fields, so Name keeps "kept", and a year of 100000 clamps to the 16-bit maximum 32767.
TEST(BirthData, ConversionWidensTheDateAndKeepsTheRest) {
  TChartRecord r = SampleRecord();
  r.Year = -500;
  r.Reserved = {9, 8, 7, 6, 5, 4, 3, 2};
  const common::TBirthData b = ChartRecordToBirthData(r);
  EXPECT_EQ(b.Year, -500);
  EXPECT_EQ(b.Month, 3);
  EXPECT_EQ(b.Day, 5);
  EXPECT_EQ(b.Time, r.Time);
  EXPECT_EQ(b.Zone, r.Zone);
  EXPECT_EQ(b.Place.View(), "Moscow");
  EXPECT_EQ(b.Latitude, r.Latitude);
  EXPECT_EQ(b.Longitude, r.Longitude);
  EXPECT_EQ(b.Reserved, r.Reserved);

  TChartRecord back;
  back.Name.Assign("kept");
  BirthDataToChartRecord(b, back);
  EXPECT_TRUE(SameBirthData(back, r));
  EXPECT_EQ(back.Place.View(), "Moscow");
  EXPECT_EQ(back.Name.View(), "kept");

  common::TBirthData far = b;
  far.Year = 100000;
  BirthDataToChartRecord(far, back);
  EXPECT_EQ(back.Year, 32767);
}

// The stored form has a 4-byte year, month and day at offsets 0, 4 and 8, so every later field
// sits 6 bytes further on than in the chart record (time at 12, place length at 28, latitude at
// 107).
TEST(BirthData, StoredFormIs131BytesInFieldOrder) {
  common::TBirthData b = ChartRecordToBirthData(SampleRecord());
  b.Year = -2;
  const auto stored = StoreBirthData(b);
  const std::string s = AsString(stored);
  ASSERT_EQ(s.size(), 131u);
  EXPECT_EQ(GetLE(s, 0, 4), 0xFFFFFFFEu);
  EXPECT_EQ(GetLE(s, 4, 4), 3u);
  EXPECT_EQ(GetLE(s, 8, 4), 5u);
  EXPECT_EQ(DoubleAt(s, 12), 12.15);
  EXPECT_EQ(DoubleAt(s, 20), 3.0);
  EXPECT_EQ(s[28], 6);
  EXPECT_EQ(DoubleAt(s, 107), 55.45);
  EXPECT_EQ(DoubleAt(s, 115), 37.37);
  const common::TBirthData back = LoadBirthData(stored);
  EXPECT_EQ(AsString(StoreBirthData(back)), s);
}

// Sound values pass through unchanged. A NaN time and an infinite zone become 0, and huge
// coordinates clamp to latitude 90 and longitude −1e6.
TEST(BirthData, ComputableBirthDataTamesDamagedValuesOnly) {
  TChartRecord sound = SampleRecord();
  const common::TBirthData same = ComputableBirthData(sound);
  EXPECT_EQ(AsString(StoreBirthData(same)),
            AsString(StoreBirthData(ChartRecordToBirthData(sound))));

  TChartRecord bad = sound;
  bad.Time = std::numeric_limits<double>::quiet_NaN();
  bad.Zone = std::numeric_limits<double>::infinity();
  bad.Latitude = 1e300;
  bad.Longitude = -1e300;
  const common::TBirthData tamed = ComputableBirthData(bad);
  EXPECT_EQ(tamed.Time, 0);
  EXPECT_EQ(tamed.Zone, 0);
  EXPECT_EQ(tamed.Latitude, 90);
  EXPECT_EQ(tamed.Longitude, -1e6);
}

// Place, Name and EMail are ignored. Each of the seven birth fields counts, down to a 1e-12
// change, so the comparison is exact.
TEST(SameBirthData, ComparesTheMomentAndPlaceButNotTheTexts) {
  const TChartRecord a = SampleRecord("A");
  TChartRecord b = SampleRecord("B");
  b.Place.Assign("elsewhere");
  b.EMail.Assign("");
  EXPECT_TRUE(SameBirthData(a, b));

  struct Change {
    const char* what;
    void (*apply)(TChartRecord&);
  };
  const Change changes[] = {
      {"Year", [](TChartRecord& r) { r.Year++; }},
      {"Month", [](TChartRecord& r) { r.Month++; }},
      {"Day", [](TChartRecord& r) { r.Day++; }},
      {"Time", [](TChartRecord& r) { r.Time += 0.0001; }},
      {"Zone", [](TChartRecord& r) { r.Zone = -r.Zone; }},
      {"Latitude", [](TChartRecord& r) { r.Latitude += 1e-12; }},
      {"Longitude", [](TChartRecord& r) { r.Longitude = -r.Longitude; }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    TChartRecord changed = a;
    c.apply(changed);
    EXPECT_FALSE(SameBirthData(a, changed));
  }
}

}  // namespace
}  // namespace chartdata
