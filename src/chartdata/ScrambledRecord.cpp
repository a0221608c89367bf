/*
 * Detects the scramble marker at the start of a record's address area and undoes the scrambling in
 * place, with the mask derived from the two seed bytes.
 */
#include "chartdata/ScrambledRecord.h"

#include <algorithm>
#include <string>

namespace chartdata {
namespace {

std::int16_t XorLow(std::int16_t v, std::uint8_t mask) {
  // Through uint16_t the XOR touches only the low byte, negative values included: with mask 5, Day
  // 3 becomes 6.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v) ^ mask);
}

}  // namespace

bool IsScrambledRecord(const TChartRecord& record) {
  for (std::size_t i = 0; i < ScrambleMarker.size(); ++i)
    if (static_cast<std::uint8_t>(record.Address[i]) != ScrambleMarker[i]) return false;
  return true;
}

void RestoreScrambledRecord(TChartRecord& record) {
  if (!IsScrambledRecord(record)) return;
  // The seeds are read before the address area is cleared below; in the reverse order both would
  // read as 0.
  const std::size_t seedIndex = ScrambleSeedOffset - RecordOffset::Address;
  const std::uint8_t mask = ScrambleMask(static_cast<std::uint8_t>(record.Address[seedIndex]),
                                         static_cast<std::uint8_t>(record.Address[seedIndex + 1]));
  record.Address.fill('\0');

  for (std::size_t i = 0; i < record.Name.len; ++i)
    record.Name.chars[i] =
        static_cast<char>(static_cast<std::uint8_t>(record.Name.chars[i]) ^ mask);
  record.Year = XorLow(record.Year, mask);
  record.Month = XorLow(record.Month, mask);
  record.Day = XorLow(record.Day, mask);

  // Each shift is the mask times its step: with mask 128, Time grows by exactly 1.0.
  record.Time += mask * ScrambleTimeStep;
  record.Latitude += mask * ScrambleLatitudeStep;
  record.Longitude += mask * ScrambleLongitudeStep;

  std::string name = record.Name.Str();
  name += '@';
  name += record.EMail.View();
  record.Name.Assign(name);
}

}  // namespace chartdata
