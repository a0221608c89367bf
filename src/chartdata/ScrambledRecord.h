#pragma once
// Scrambled Quintara records. Such a record carries a five-byte marker at
// offsets 299..303 (the start of the address area) and two seed bytes at 304
// and 305. Reading restores it; this system never writes scrambled records
// (the scrambler that proves the restoring lives in the tests).
//
// Restoring, in this order:
//   1. mask = (seed0 * MaskFactor + seed1 + MaskOffset) mod 256;
//   2. the 70 address bytes become zero;
//   3. every character of Name (not its length byte) and the low bytes of
//      Year, Month and Day are XORed with the mask;
//   4. Time, Latitude and Longitude get mask * their own step added;
//   5. Name becomes Name + "@" + EMail, cut to 100 characters.

#include <array>
#include <cstdint>

#include "chartdata/ChartRecord.h"

namespace chartdata {

inline constexpr std::array<std::uint8_t, 5> ScrambleMarker = {0x1B, 0xD7, 0x05, 0xA9, 0x7E};
inline constexpr std::size_t ScrambleMarkerOffset = RecordOffset::Address;    // 299
inline constexpr std::size_t ScrambleSeedOffset = RecordOffset::Address + 5;  // 304, 305

inline constexpr unsigned ScrambleMaskFactor = 167;
inline constexpr unsigned ScrambleMaskOffset = 59;

// Steps (sexagesimal units per unit of the mask) of step 4; powers of two,
// so that the shift changes no more bits than it must.
inline constexpr double ScrambleTimeStep = 1.0 / 128;
inline constexpr double ScrambleLatitudeStep = 1.0 / 64;
inline constexpr double ScrambleLongitudeStep = 1.0 / 32;

constexpr std::uint8_t ScrambleMask(std::uint8_t seed0, std::uint8_t seed1) {
  return static_cast<std::uint8_t>((seed0 * ScrambleMaskFactor + seed1 + ScrambleMaskOffset) % 256);
}

// True when the record's address area starts with the marker.
bool IsScrambledRecord(const TChartRecord& record);

// Restores a scrambled record in place (see above); records without the
// marker are left alone.
void RestoreScrambledRecord(TChartRecord& record);

}  // namespace chartdata
