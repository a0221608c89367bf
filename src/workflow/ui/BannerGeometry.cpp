/*
 * Works out the caption banner as plain numbers from measured sizes: the bar rectangle, where the
 * text starts, and a 21-step colour ramp from green to yellow.
 */
#include "workflow/ui/BannerGeometry.h"

#include <cmath>

namespace workflow_ui {

TBannerGeometry BannerLayout(int textWidth, int frameWidth, int buttonWidth, int buttonHeight,
                             int top) {
  TBannerGeometry g;
  const int start = frameWidth + buttonWidth;
  // With frame 4 and button 18, start is 22, so the bar runs from 27 to 56 + textWidth.
  g.Bar = {start + 5, top, start + 5 + textWidth + 29, top + buttonHeight};
  g.TextX = start + 19;
  // Green (0, 128, 0) to yellow (255, 255, 0).
  const int last = static_cast<int>(g.Steps.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    // last is 20 because the array is fixed at 21 entries, so k never divides by zero. For i 10, k
    // is 0.5, which gives red 128 and green 192.
    const double k = static_cast<double>(i) / last;
    g.Steps[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(std::lround(255 * k)),
                                            static_cast<std::uint8_t>(std::lround(128 + 127 * k)),
                                            0};
  }
  return g;
}

}  // namespace workflow_ui
