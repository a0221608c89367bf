#pragma once
// The Tarvex chart record: 227 bytes, little-endian, no header in the file.
//
//   offset size content
//        0    1 month (unsigned byte)
//        1    1 day (unsigned byte)
//        2    2 year, signed 16-bit
//        4    4 local time of day in seconds (h x 3600 + min x 60 + s), signed 32-bit
//        8    2 time zone in minutes, WEST of Greenwich positive, signed 16-bit
//       10    4 latitude in seconds of arc, north positive, signed 32-bit
//       14    4 longitude in seconds of arc, WEST positive, signed 32-bit
//       18    1 75 (the letter K); not read
//       19   25 name, zero-terminated, at most 24 characters written, spaces after the zero
//       44   25 zero; not read
//       69   20 Sun..Pluto ecliptic longitudes, minutes of arc (truncated), negated
//               when the planet is retrograde; 10 x signed 16-bit; not read
//       89    2 North Node, minutes of arc; not read
//       91    2 Ascendant; not read
//       93    2 Midheaven; not read
//       95   28 zero; not read
//      123    2 cusp of house 11; 125: house 12; 127: house 2; 129: house 3; not read
//      131   20 Sun..Pluto ecliptic latitudes, minutes of arc (truncated); not read
//      151   76 zero; not read
//
// The positions are written for other programs; this system never reads
// them back.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "chartdata/ChartRecord.h"

namespace chartdata {

inline constexpr std::size_t TarvexRecordSize = 227;
using TarvexRecordBytes = std::array<std::uint8_t, TarvexRecordSize>;

// The computed positions a Tarvex record carries, in degrees. NotComputed
// (or any value that is not finite) is written as 0.
struct TTarvexPositions {
  std::array<double, 10> Lon{};    // ecliptic longitude, Sun..Pluto
  std::array<double, 10> Lat{};    // ecliptic latitude, Sun..Pluto
  std::array<double, 10> Speed{};  // degrees per day; negative: retrograde
  double NorthNode = 0;
  double Asc = 0;
  double MC = 0;
  double House11 = 0;
  double House12 = 0;
  double House2 = 0;
  double House3 = 0;
};

// A chart record from a Tarvex record: date, time, zone, coordinates and
// name; Place, the reserved bytes, Status and the contact block are zero.
//   Time  = s div 3600 + ((s mod 3600) div 60) / 100 + (s mod 60) / 10000
//   Zone  = |m| div 60 + (|m| mod 60) / 100, negative when m >= 0 (m west positive)
//   Latitude from |a| like the time, negative when a <= 0
//   Longitude the same, then negated (the file counts west positive)
TChartRecord TarvexToChartRecord(std::span<const std::uint8_t, TarvexRecordSize> bytes);

// The Tarvex record of a chart record with its computed positions. Values
// too large for their field are saturated to the field's range.
TarvexRecordBytes ChartRecordToTarvex(const TChartRecord& record,
                                      const TTarvexPositions& positions);

}  // namespace chartdata
