#include "workflow/ui/PlotLayout.h"

namespace workflow_ui {

common::RectI PercentRect(int width, int height, double x0, double x1, double y0, double y1) {
  auto at = [](int size, double percent) { return static_cast<int>(size * percent / 100.0); };
  return {at(width, x0), at(height, y0), at(width, x1), at(height, y1)};
}

double MomentAtX(int x, const common::RectI& area, double viewMin, double viewMax) {
  const int span = area.Right - area.Left;
  if (span == 0) return viewMin;
  return viewMin + (x - area.Left) * (viewMax - viewMin) / span;
}

}  // namespace workflow_ui
