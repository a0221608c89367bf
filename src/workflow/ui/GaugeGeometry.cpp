/*
 * Computes the pixel layout of a gauge: 101 stripes whose red rises from 0 to 255 while blue falls
 * from 255 to 0, plus the columns of W and of the level.
 */
#include "workflow/ui/GaugeGeometry.h"

#include <algorithm>
#include <cmath>

#include "common/BirthData.h"
#include "common/PlotGeometry.h"

namespace workflow_ui {

namespace {
constexpr int kStripes = 101;

std::uint8_t Channel(double from, double to, int i) {
  return static_cast<std::uint8_t>(std::lround(from + (to - from) * i / 100.0));
}
}  // namespace

TGaugeGeometry GaugeLayout(int width, double w, double dontKnowLevel) {
  TGaugeGeometry g;
  width = std::max(width, 0);
  g.Stripes.reserve(kStripes);
  for (int i = 0; i < kStripes; ++i) {
    // Integer division spreads the columns. For width 320, stripe 0 covers columns 0..2 (1*320/101
    // = 3), and the last stripe runs from 316 to 320 exactly.
    const int left = i * width / kStripes;
    const int right = i == kStripes - 1 ? width : (i + 1) * width / kStripes;
    g.Stripes.push_back({left, right, Channel(0, 255, i), 0, Channel(255, 0, i)});
  }
  const int last = std::max(width - 1, 0);
  // A NaN W is drawn at 0, and a W outside 0..100 sits at the nearest end.
  const double held = std::isnan(w) ? 0 : std::clamp(w, 0.0, 100.0);
  g.ValueX = common::ScaleToPixels(held, 0, 100, 0, last);
  // A level equal to NotComputed leaves LevelX empty. Any other level lands at most one column
  // beyond either edge.
  if (dontKnowLevel != common::NotComputed)
    g.LevelX = std::clamp(common::ScaleToPixels(dontKnowLevel, 0, 100, 0, last), -1, last + 1);
  return g;
}

}  // namespace workflow_ui
