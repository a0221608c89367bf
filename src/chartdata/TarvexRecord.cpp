#include "chartdata/TarvexRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "chartdata/ByteOrder.h"
#include "common/BirthData.h"
#include "common/Sexagesimal.h"

namespace chartdata {
namespace {

constexpr std::size_t kNameOffset = 19;
constexpr std::size_t kNameField = 25;
constexpr std::size_t kNameWritten = 24;
constexpr std::uint8_t kMarkByte = 75;

// s div 3600 + ((s mod 3600) div 60) / 100 + (s mod 60) / 10000, with the
// truncating div and mod (the sign of s stays on every part).
double SecondsToSex(std::int64_t s) {
  return static_cast<double>(s / 3600) + static_cast<double>((s % 3600) / 60) / 100.0 +
         static_cast<double>(s % 60) / 10000.0;
}

template <class Int>
Int Saturate(std::int64_t v) {
  return static_cast<Int>(std::clamp<std::int64_t>(v, std::numeric_limits<Int>::min(),
                                                   std::numeric_limits<Int>::max()));
}

// Whole units, minutes and seconds of |x| (sexagesimal) as one count in the
// unit of the given scale: 3600 per whole unit for seconds, 60 for minutes.
// The magnitude is limited before splitting so that no part overflows.
std::int64_t SexMagnitudeToCount(double x, bool withSeconds) {
  if (!std::isfinite(x)) return 0;
  const double limit = withSeconds ? 600000.0 : 36000.0;
  const common::SexParts p = common::SplitSexParts(std::min(std::fabs(x), limit));
  if (withSeconds) return std::int64_t{p.Whole} * 3600 + p.Minutes * 60 + p.Seconds;
  return std::int64_t{p.Whole} * 60 + p.Minutes;
}

// Degrees times 60, truncated toward zero; 0 for a value that was not computed.
std::int16_t ArcMinutes(double degrees) {
  if (!std::isfinite(degrees) || degrees == common::NotComputed) return 0;
  return Saturate<std::int16_t>(static_cast<std::int64_t>(std::clamp(degrees * 60.0, -1e9, 1e9)));
}

}  // namespace

TChartRecord TarvexToChartRecord(std::span<const std::uint8_t, TarvexRecordSize> bytes) {
  ByteReader r(bytes);
  TChartRecord rec;
  rec.Month = r.U8();
  rec.Day = r.U8();
  rec.Year = r.I16();
  rec.Time = SecondsToSex(r.I32());

  const std::int64_t m = r.I16();
  const double zone =
      static_cast<double>(std::llabs(m) / 60) + static_cast<double>(std::llabs(m) % 60) / 100.0;
  rec.Zone = m > 0 ? -zone : (m < 0 ? zone : 0.0);

  const std::int64_t lat = r.I32();
  rec.Latitude = lat > 0 ? SecondsToSex(lat) : -SecondsToSex(std::llabs(lat));
  const std::int64_t lon = r.I32();
  // Converted like the latitude (negative when the stored value is 0 or
  // less), then negated: the file counts west positive.
  rec.Longitude = lon > 0 ? -SecondsToSex(lon) : SecondsToSex(std::llabs(lon));

  const std::uint8_t* name = bytes.data() + kNameOffset;
  const std::size_t n = static_cast<std::size_t>(std::find(name, name + kNameField, 0) - name);
  rec.Name.Assign(std::string_view(reinterpret_cast<const char*>(name), n));
  return rec;
}

TarvexRecordBytes ChartRecordToTarvex(const TChartRecord& record,
                                      const TTarvexPositions& positions) {
  TarvexRecordBytes bytes{};
  ByteWriter w(bytes);
  w.U8(static_cast<std::uint8_t>(record.Month));
  w.U8(static_cast<std::uint8_t>(record.Day));
  w.I16(record.Year);

  std::int64_t seconds = SexMagnitudeToCount(record.Time, true);
  if (record.Time < 0) seconds = -seconds;
  w.I32(Saturate<std::int32_t>(seconds));

  // The zone's magnitude as minutes with the zone's sign, then negated: the
  // file counts west positive. Seconds of a zone are dropped.
  std::int64_t minutes = SexMagnitudeToCount(record.Zone, false);
  if (record.Zone < 0) minutes = -minutes;
  w.I16(Saturate<std::int16_t>(-minutes));

  std::int64_t lat = SexMagnitudeToCount(record.Latitude, true);
  if (!(record.Latitude > 0)) lat = -lat;
  w.I32(Saturate<std::int32_t>(lat));
  std::int64_t lon = SexMagnitudeToCount(record.Longitude, true);
  if (!(record.Longitude > 0)) lon = -lon;
  w.I32(Saturate<std::int32_t>(-lon));

  w.U8(kMarkByte);
  w.Fill(' ', kNameField);
  const std::size_t n = std::min<std::size_t>(record.Name.len, kNameWritten);
  w.Seek(kNameOffset);
  w.Bytes(record.Name.chars, n);
  w.U8(0);

  w.Seek(69);
  for (int i = 0; i < 10; ++i) {
    const std::int16_t v = ArcMinutes(positions.Lon[i]);
    const bool retrograde = std::isfinite(positions.Speed[i]) && positions.Speed[i] < 0;
    w.I16(retrograde ? static_cast<std::int16_t>(-v) : v);
  }
  w.I16(ArcMinutes(positions.NorthNode));
  w.I16(ArcMinutes(positions.Asc));
  w.I16(ArcMinutes(positions.MC));
  w.Seek(123);
  w.I16(ArcMinutes(positions.House11));
  w.I16(ArcMinutes(positions.House12));
  w.I16(ArcMinutes(positions.House2));
  w.I16(ArcMinutes(positions.House3));
  for (int i = 0; i < 10; ++i) w.I16(ArcMinutes(positions.Lat[i]));
  return bytes;
}

}  // namespace chartdata
