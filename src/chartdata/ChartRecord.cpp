/*
 * Converts chart records and birth data to and from their stored bytes, and converts records to
 * and from birth data. The field order lives only in ChartRecordFields and BirthDataFields.
 * WriteFields and ReadFields adapt those same callbacks to ByteWriter and ByteReader, so storing
 * and loading walk one sequence.
 */
#include "chartdata/ChartRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chartdata/ByteOrder.h"

namespace chartdata {
namespace {

struct WriteFields {
  ByteWriter& w;
  void U8(const std::uint8_t& v) { w.U8(v); }
  void I16(const std::int16_t& v) { w.I16(v); }
  void I32(const std::int32_t& v) { w.I32(v); }
  void F64(const double& v) { w.F64(v); }
  template <std::size_t N>
  void Str(const common::ShortString<N>& s) {
    // A short string always takes 1 + N bytes: the length, limited to N, then all N character
    // bytes, including any past the length.
    w.U8(std::min<std::uint8_t>(s.len, static_cast<std::uint8_t>(N)));
    w.Bytes(s.chars, N);
  }
  template <class T, std::size_t N>
  void Bytes(const std::array<T, N>& a) {
    w.Bytes(a.data(), N * sizeof(T));
  }
};

struct ReadFields {
  ByteReader& r;
  void U8(std::uint8_t& v) { v = r.U8(); }
  void I16(std::int16_t& v) { v = r.I16(); }
  void I32(std::int32_t& v) { v = r.I32(); }
  void F64(double& v) { v = r.F64(); }
  template <std::size_t N>
  void Str(common::ShortString<N>& s) {
    // A length byte beyond the capacity is cut: 200 read for Place, whose capacity is 78, becomes
    // 78.
    s.len = std::min<std::uint8_t>(r.U8(), static_cast<std::uint8_t>(N));
    r.Bytes(s.chars, N);
  }
  template <class T, std::size_t N>
  void Bytes(std::array<T, N>& a) {
    r.Bytes(a.data(), N * sizeof(T));
  }
};

// Saturates instead of wrapping: 40000 becomes 32767 and -40000 becomes -32768.
std::int16_t Clamp16(std::int32_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(
      v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

ChartRecordBytes StoreChartRecord(const TChartRecord& record) {
  ChartRecordBytes bytes{};
  // The buffer is exactly the size that the field list counts, as the header's static_assert
  // checks, so the writer never runs past its end.
  ByteWriter w(bytes);
  WriteFields io{w};
  ChartRecordFields(io, record);
  return bytes;
}

TChartRecord LoadChartRecord(std::span<const std::uint8_t, TChartRecord::StoredSize> bytes) {
  TChartRecord record;
  ByteReader r(bytes);
  ReadFields io{r};
  ChartRecordFields(io, record);
  return record;
}

common::TBirthData ChartRecordToBirthData(const TChartRecord& record) {
  common::TBirthData b;
  b.Year = record.Year;
  b.Month = record.Month;
  b.Day = record.Day;
  b.Time = record.Time;
  b.Zone = record.Zone;
  b.Place = record.Place;
  b.Latitude = record.Latitude;
  b.Longitude = record.Longitude;
  b.Reserved = record.Reserved;
  return b;
}

common::TBirthData ComputableBirthData(const TChartRecord& record) {
  // NaN and infinities become 0, and finite values are clamped: a latitude of 95 becomes 90, and a
  // time of 2e6 becomes 1e6.
  auto sane = [](double x, double limit) {
    return std::isfinite(x) ? std::clamp(x, -limit, limit) : 0.0;
  };
  common::TBirthData b = ChartRecordToBirthData(record);
  b.Time = sane(b.Time, 1e6);
  b.Zone = sane(b.Zone, 1e6);
  b.Latitude = sane(b.Latitude, 90.0);
  b.Longitude = sane(b.Longitude, 1e6);
  return b;
}

void BirthDataToChartRecord(const common::TBirthData& birth, TChartRecord& record) {
  record.Year = Clamp16(birth.Year);
  record.Month = Clamp16(birth.Month);
  record.Day = Clamp16(birth.Day);
  record.Time = birth.Time;
  record.Zone = birth.Zone;
  record.Place = birth.Place;
  record.Latitude = birth.Latitude;
  record.Longitude = birth.Longitude;
  record.Reserved = birth.Reserved;
}

BirthDataBytes StoreBirthData(const common::TBirthData& birth) {
  BirthDataBytes bytes{};
  ByteWriter w(bytes);
  WriteFields io{w};
  BirthDataFields(io, birth);
  return bytes;
}

common::TBirthData LoadBirthData(
    std::span<const std::uint8_t, common::TBirthData::StoredSize> bytes) {
  common::TBirthData birth;
  ByteReader r(bytes);
  ReadFields io{r};
  BirthDataFields(io, birth);
  return birth;
}

// Doubles are compared with ==, so a NaN field never matches, not even itself.
bool SameBirthData(const TChartRecord& a, const TChartRecord& b) {
  return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Time == b.Time &&
         a.Zone == b.Zone && a.Latitude == b.Latitude && a.Longitude == b.Longitude;
}

std::string AddressText(const TChartRecord& record) {
  const auto& a = record.Address;
  // The search stops before the last byte, so even without a zero byte the text is at most 69
  // characters.
  const auto end = std::find(a.begin(), a.begin() + (a.size() - 1), '\0');
  return std::string(a.begin(), end);
}

void SetAddressText(TChartRecord& record, std::string_view text) {
  // Clearing first leaves every byte after the text zero, and copying at most 69 characters keeps
  // the last byte zero.
  record.Address.fill('\0');
  const std::size_t n = std::min(text.size(), record.Address.size() - 1);
  std::copy_n(text.begin(), n, record.Address.begin());
}

}  // namespace chartdata
