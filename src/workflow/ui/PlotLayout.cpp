/*
 * Turns percentage boxes into pixel rectangles and maps pixel columns, curve extents and answer
 * lists to plot coordinates and ranges.
 */
#include "workflow/ui/PlotLayout.h"

#include <algorithm>

#include "common/Answer.h"

namespace workflow_ui {

// Each edge is cut toward zero: width 333 at 5 % is 16.65, so Left is 16.
common::RectI PercentRect(int width, int height, double x0, double x1, double y0, double y1) {
  auto at = [](int size, double percent) { return static_cast<int>(size * percent / 100.0); };
  return {at(width, x0), at(height, y0), at(width, x1), at(height, y1)};
}

double MomentAtX(int x, const common::RectI& area, double viewMin, double viewMax) {
  const int span = area.Right - area.Left;
  if (span == 0) return viewMin;
  return viewMin + (x - area.Left) * (viewMax - viewMin) / span;
}

// The first point sits at the left edge and each later one 1/(planned-1) of the width further: 11
// of 21 across 400 pixels gives Right = Left + 200. The long long product keeps the multiplication
// from overflowing int.
common::RectI ComputedPart(const common::RectI& area, int computed, int planned) {
  common::RectI part = area;
  if (planned > 1 && computed < planned)
    part.Right = area.Left + static_cast<int>(static_cast<long long>(area.Right - area.Left) *
                                              std::max(0, computed - 1) / (planned - 1));
  return part;
}

// No-answer entries are skipped; the first number seeds both ends.
bool CurveRange(const std::vector<double>& answers, TValueRange& range) {
  bool any = false;
  for (double w : answers) {
    if (common::IsNoAnswer(w)) continue;
    if (!any) range = {w, w};
    range.Lo = std::min(range.Lo, w);
    range.Hi = std::max(range.Hi, w);
    any = true;
  }
  if (any && range.Hi == range.Lo) {
    range.Lo -= 0.005;
    range.Hi += 0.005;
  }
  return any;
}

}  // namespace workflow_ui
