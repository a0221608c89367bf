#pragma once
// Areas of the plots, given in percent of their paint box, and the chart
// time under a pixel of the "Data Distribution" histogram.

#include <vector>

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

// The areas of the time-span plot: the curve 25..98 % across and 2..75 %
// down, the date scale under it (75..100 % down), the value scale to its
// left (1..25 % across).
inline common::RectI SpanCurveArea(int width, int height) {
  return PercentRect(width, height, 25, 98, 2, 75);
}
inline common::RectI SpanDateArea(int width, int height) {
  return PercentRect(width, height, 25, 98, 75, 100);
}
inline common::RectI SpanValueArea(int width, int height) {
  return PercentRect(width, height, 1, 25, 2, 75);
}

// The part of the curve area that `computed` of `planned` evenly spaced
// points cover (a run broken early covers only the moments it reached).
common::RectI ComputedPart(const common::RectI& area, int computed, int planned);

// The range the curve is drawn over: the smallest and largest answer that
// is a number, widened by 0.005 each way when they are equal, so that a flat
// curve is drawn across the middle. Nothing when there is no answer.
struct TValueRange {
  double Lo = 0, Hi = 0;
};
bool CurveRange(const std::vector<double>& answers, TValueRange& range);

}  // namespace workflow_ui
