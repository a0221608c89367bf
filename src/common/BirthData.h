#pragma once
// The birth data of one chart, in the form the chart computation and the
// natal person take: the date widened to 32-bit fields, local time and zone,
// place and coordinates. 131 bytes when stored (see chartdata's record I/O).

#include <array>
#include <cstdint>

#include "common/ShortString.h"

namespace common {

// The mark of a number that is missing or could not be computed, everywhere:
// charts, network inputs and outputs, lists, atlas results.
inline constexpr double NotComputed = 1e10;

struct TBirthData {
  std::int32_t Year = 2000;  // calendar year; -1 is the year before 1
  std::int32_t Month = 1;    // 1..12
  std::int32_t Day = 1;      // 1..31
  double Time = 0;           // local clock time, sexagesimal hours (12.3045 = 12 h 30 min 45 s)
  double Zone = 0;           // sexagesimal hours east of Greenwich; UT = Time - Zone
  ShortString<78> Place;
  double Latitude = 0;                     // sexagesimal degrees, north positive
  double Longitude = 0;                    // sexagesimal degrees, east positive
  std::array<std::uint8_t, 8> Reserved{};  // never read by the engine

  static constexpr std::size_t StoredSize = 131;
};

}  // namespace common
