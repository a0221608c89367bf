#pragma once
// Plain geometry for plots: the engine computes points in pixels, the
// window layer only paints them.

#include <vector>

namespace common {

struct PointI {
  int x = 0;
  int y = 0;
  friend bool operator==(const PointI&, const PointI&) = default;
};

// A rectangle in pixels; Top is above Bottom on the screen (Top < Bottom).
struct RectI {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// A polyline: a line from each point to the next; empty when nothing is drawn.
using Polyline = std::vector<PointI>;

// Places v of the range [lo, hi] on the pixel range [p0, p1]:
// p0 + round((v - lo) * (p1 - p0) / (hi - lo)), rounding to nearest with
// ties to even. A range of zero width (or a NaN) gives p0; positions far
// outside the pixel range are held at +-1e9 so that they stay integers the
// painter can clip.
int ScaleToPixels(double v, double lo, double hi, int p0, int p1);

}  // namespace common
