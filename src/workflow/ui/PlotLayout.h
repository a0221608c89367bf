#pragma once
// Areas of the plots, given in percent of their paint box, and the chart
// time under a pixel of the "Data Distribution" histogram.

#include "common/PlotGeometry.h"

namespace workflow_ui {

// The part of a width x height box from x0 to x1 percent across and y0 to y1
// percent down (each edge the integer part of its pixel position).
common::RectI PercentRect(int width, int height, double x0, double x1, double y0, double y1);

// The chart time at pixel column x, by linear interpolation between
// viewMin at the area's left edge and viewMax at its right edge (viewMin
// for an area without width).
double MomentAtX(int x, const common::RectI& area, double viewMin, double viewMax);

// The areas of the two distribution plots: the histogram 5..95 % across and
// 1..70 % down, the scale below it 5..95 % across and 70..100 % down.
inline common::RectI HistogramArea(int width, int height) {
  return PercentRect(width, height, 5, 95, 1, 70);
}
inline common::RectI ScaleArea(int width, int height) {
  return PercentRect(width, height, 5, 95, 70, 100);
}

}  // namespace workflow_ui
