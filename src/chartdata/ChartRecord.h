#pragma once
// The record of one birth chart, the unit of every chart file and of the
// Quintara format itself: 369 bytes, little-endian, no gaps.
//
//   offset size field
//        0    2 Year       signed 16-bit; -1 is the year before 1
//        2    2 Month      1..12
//        4    2 Day        1..31
//        6    8 Time       double, local clock time, sexagesimal hours (14.3025 = 14 h 30 min 25 s)
//       14    8 Zone       double, sexagesimal hours east of Greenwich; UT = Time - Zone
//       22   79 Place      short string, capacity 78
//      101    8 Latitude   double, sexagesimal degrees, north positive
//      109    8 Longitude  double, sexagesimal degrees, east positive
//      117    8 reserved
//      125  101 Name       short string, capacity 100
//      226    1 FromFile   1 when the data entry dialog took the record from a file
//      227    1 Status     0 live; 6 deleted (never written, may come from files made elsewhere)
//      228   71 EMail      short string, capacity 70
//      299   70 Address    zero-terminated, at most 69 characters, lines separated by byte 13
//
// Texts are bytes in the Windows Cyrillic code page (1251). The record is
// read and written field by field (ChartRecordFields below), never by
// casting a buffer, so its layout does not depend on the compiler.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/BirthData.h"
#include "common/ShortString.h"

namespace chartdata {

struct TChartRecord {
  std::int16_t Year = 0;
  std::int16_t Month = 0;
  std::int16_t Day = 0;
  double Time = 0;
  double Zone = 0;
  common::ShortString<78> Place;
  double Latitude = 0;
  double Longitude = 0;
  std::array<std::uint8_t, 8> Reserved{};
  common::ShortString<100> Name;
  std::uint8_t FromFile = 0;
  std::uint8_t Status = 0;
  common::ShortString<70> EMail;
  std::array<char, 70> Address{};

  static constexpr std::size_t StoredSize = 369;

  bool operator==(const TChartRecord&) const = default;
};

// The Status of a deleted record.
inline constexpr std::uint8_t DeletedStatus = 6;

// Offsets of the fields inside the stored record (see the table above).
namespace RecordOffset {
inline constexpr std::size_t Year = 0;
inline constexpr std::size_t Month = 2;
inline constexpr std::size_t Day = 4;
inline constexpr std::size_t Time = 6;
inline constexpr std::size_t Zone = 14;
inline constexpr std::size_t Place = 22;
inline constexpr std::size_t Latitude = 101;
inline constexpr std::size_t Longitude = 109;
inline constexpr std::size_t Reserved = 117;
inline constexpr std::size_t Name = 125;
inline constexpr std::size_t FromFile = 226;
inline constexpr std::size_t Status = 227;
inline constexpr std::size_t EMail = 228;
inline constexpr std::size_t Address = 299;
}  // namespace RecordOffset

// The fields of the stored record in their order. `io` is a reader, a
// writer or a size counter; every one sees the same sequence, so the layout
// is stated exactly once. `Rec` is TChartRecord or const TChartRecord.
template <class Io, class Rec>
constexpr void ChartRecordFields(Io& io, Rec& r) {
  io.I16(r.Year);
  io.I16(r.Month);
  io.I16(r.Day);
  io.F64(r.Time);
  io.F64(r.Zone);
  io.Str(r.Place);
  io.F64(r.Latitude);
  io.F64(r.Longitude);
  io.Bytes(r.Reserved);
  io.Str(r.Name);
  io.U8(r.FromFile);
  io.U8(r.Status);
  io.Str(r.EMail);
  io.Bytes(r.Address);
}

// The 131 bytes of birth data that the chart computation takes: the date
// widened to 32 bits, then the record's own fields from Time to the
// reserved bytes.
template <class Io, class Birth>
constexpr void BirthDataFields(Io& io, Birth& b) {
  io.I32(b.Year);
  io.I32(b.Month);
  io.I32(b.Day);
  io.F64(b.Time);
  io.F64(b.Zone);
  io.Str(b.Place);
  io.F64(b.Latitude);
  io.F64(b.Longitude);
  io.Bytes(b.Reserved);
}

namespace detail {
struct SizeCounter {
  std::size_t n = 0;
  constexpr void U8(const std::uint8_t&) { n += 1; }
  constexpr void I16(const std::int16_t&) { n += 2; }
  constexpr void I32(const std::int32_t&) { n += 4; }
  constexpr void F64(const double&) { n += 8; }
  template <std::size_t N>
  constexpr void Str(const common::ShortString<N>&) {
    n += N + 1;
  }
  template <class T, std::size_t N>
  constexpr void Bytes(const std::array<T, N>&) {
    n += N * sizeof(T);
  }
};
constexpr std::size_t SerialisedChartRecordSize() {
  const TChartRecord r{};
  SizeCounter c;
  ChartRecordFields(c, r);
  return c.n;
}
constexpr std::size_t SerialisedBirthDataSize() {
  const common::TBirthData b{};
  SizeCounter c;
  BirthDataFields(c, b);
  return c.n;
}
}  // namespace detail

static_assert(detail::SerialisedChartRecordSize() == TChartRecord::StoredSize,
              "the stored chart record is 369 bytes");
static_assert(detail::SerialisedBirthDataSize() == common::TBirthData::StoredSize,
              "the stored birth data are 131 bytes");

using ChartRecordBytes = std::array<std::uint8_t, TChartRecord::StoredSize>;
using BirthDataBytes = std::array<std::uint8_t, common::TBirthData::StoredSize>;

// The record's 369 stored bytes. Short strings keep the bytes after their
// length as they are in memory, so a record read from a file is written
// back byte for byte.
ChartRecordBytes StoreChartRecord(const TChartRecord& record);

// A record from its 369 stored bytes. A short string's length byte larger
// than its capacity (a damaged or foreign file) is cut to the capacity.
TChartRecord LoadChartRecord(std::span<const std::uint8_t, TChartRecord::StoredSize> bytes);

// The birth data handed to the chart computation: Year, Month, Day widened
// to 32 bits, Time, Zone, Place, Latitude, Longitude and the reserved bytes.
common::TBirthData ChartRecordToBirthData(const TChartRecord& record);

// The birth data as the chart computation may safely take them from a
// record of unknown origin: a Time, Zone, Latitude or Longitude that is not
// finite becomes 0, times and zones are limited to a million hours and the
// latitude to [-90, 90]. A sound record comes through unchanged.
common::TBirthData ComputableBirthData(const TChartRecord& record);

// The reverse: the record's birth fields from birth data (name, status and
// contact block stay). Years, months and days outside the 16-bit range are
// clamped to it.
void BirthDataToChartRecord(const common::TBirthData& birth, TChartRecord& record);

// Birth data as their 131 stored bytes and back.
BirthDataBytes StoreBirthData(const common::TBirthData& birth);
common::TBirthData LoadBirthData(
    std::span<const std::uint8_t, common::TBirthData::StoredSize> bytes);

// True when Year, Month and Day are equal and Time, Zone, Latitude and
// Longitude are exactly equal; names and places are not compared.
bool SameBirthData(const TChartRecord& a, const TChartRecord& b);

// The postal address: the characters before the first zero byte, at most 69.
std::string AddressText(const TChartRecord& record);
// Stores the address cut to 69 characters, zero-terminated and zero-filled.
void SetAddressText(TChartRecord& record, std::string_view text);

}  // namespace chartdata
