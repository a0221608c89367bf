#pragma once
// The summary figures of a study, kept by the study and written as the
// header of the network file: 73 bytes, packed, little-endian.

#include <array>
#include <cstdint>

namespace neural {

struct TNetSummary {
  // Average network output of the four groups, times 100 (points).
  double LearnYesW = 0;
  double TestYesW = 0;
  double LearnNoW = 0;
  double TestNoW = 0;
  // "Yes" average minus "No" average, as fractions.
  double LearnReliability = 0;
  double TestReliability = 0;
  // The "I don't know" level and the smallest and largest answer behind it, percent.
  double DontKnowLevel = 0;
  double DontKnowMin = 0;
  double DontKnowMax = 0;
  std::uint8_t Linear = 0;  // 1 when both activation kinds are "Linear"

  static constexpr std::size_t StoredSize = 73;

  std::array<std::uint8_t, StoredSize> Encode() const;
  static TNetSummary Decode(const std::uint8_t* p);

  friend bool operator==(const TNetSummary&, const TNetSummary&) = default;
};

}  // namespace neural
