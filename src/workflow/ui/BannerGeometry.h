#pragma once
// The caption banner: a bar with a green-to-yellow gradient in 21 steps and
// the program's name over it, in the title area of the main window.

#include <array>
#include <cstdint>

#include "common/PlotGeometry.h"

namespace workflow_ui {

struct TBannerColor {
  std::uint8_t R = 0, G = 0, B = 0;
};

struct TBannerGeometry {
  common::RectI Bar;
  int TextX = 0;
  std::array<TBannerColor, 21> Steps{};  // left to right, green to yellow
};

// The bar starts frameWidth + buttonWidth + 5 pixels from the left, is one
// button high and 29 pixels wider than the text; the text starts 19 pixels
// right of frameWidth + buttonWidth.
TBannerGeometry BannerLayout(int textWidth, int frameWidth, int buttonWidth, int buttonHeight,
                             int top);

}  // namespace workflow_ui
