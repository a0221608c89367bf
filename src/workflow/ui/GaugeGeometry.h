#pragma once
// The "Yes"/"No" gauge of a group box: 101 stripes from blue ("Not", left)
// to red ("Yes", right), the "I don't know" level as a short white mark and
// the group's average W as a green line. W and the level are percent.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace workflow_ui {

struct TGaugeStripe {
  int Left = 0, Right = 0;  // pixel columns [Left, Right)
  std::uint8_t R = 0, G = 0, B = 0;
};

struct TGaugeGeometry {
  std::vector<TGaugeStripe> Stripes;  // 101, the last reaching the right edge
  int ValueX = 0;                     // the green line, W held within 0..100
  std::optional<int> LevelX;          // the white mark; none when the level is 1e10
};

// Positions: 0 % at column 0, 100 % at column width - 1.
TGaugeGeometry GaugeLayout(int width, double w, double dontKnowLevel);

// The text of the middle mark, as the gauges show it.
inline constexpr const char* DontKnowCaption = "Don't Know";

}  // namespace workflow_ui
