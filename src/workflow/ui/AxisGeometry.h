#pragma once
// The two scale routines shared by the plots of the research module, as
// geometry: where the axis line, the ticks and the labels go. A painter
// draws them (AxisPainter.h); the numbers are what the tests check.
//
// Both scales pick a decimal step for the range r = maximum - minimum: f
// starts at 1 and is divided or multiplied by 10 (at most 500 times) until
// 1 < r f <= 10; then lo = trunc(f minimum), hi = trunc(f maximum), and f is
// multiplied by 5 when hi = lo, by 2 when hi - lo is 1 or 2 (lo and hi taken
// again). Every k from lo to hi whose value v = k / f lies in
// [minimum, maximum) gets a label "%g" + unit, cut to 20 characters.

#include <optional>
#include <string>
#include <vector>

#include "common/PlotGeometry.h"

namespace workflow_ui {

// f = Multiplier x 10^Exponent, kept apart so that the label values k / f
// come out as exactly as the decimal numbers they stand for.
struct TScaleStep {
  int Exponent = 0;
  int Multiplier = 1;              // 1, 2 or 5
  double Factor = 1;               // f: labels are at whole multiples of 1 / f
  double Lo = 0;                   // trunc(f minimum)
  double Hi = 0;                   // trunc(f maximum)
  double Scaled(double x) const;   // f x
  double ValueOf(double k) const;  // k / f
};

// Nothing for an empty, inverted or non-finite range, or when the step
// search ends without a usable factor.
std::optional<TScaleStep> FindScaleStep(double maximum, double minimum);

struct TScaleLabel {
  double Value = 0;
  std::string Text;  // "%g" of Value, then the unit; at most 20 characters
};

// The labels of a range (see above); empty when FindScaleStep finds nothing.
std::vector<TScaleLabel> ScaleLabels(double maximum, double minimum, const std::string& unit);

struct TAxisLine {
  int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

// A vertical scale. Side 0: axis 1 pixel inside the left edge, labels to
// its right; side 1: 1 pixel inside the right edge, labels to its left.
struct TValueAxis {
  int UnitSize = 0;  // u: the font height, tick 3u/4, labels u from the axis
  TAxisLine Axis;
  struct Label {
    TAxisLine Tick;  // 3u/4 long, running inwards from the axis
    int Y = 0;       // the label's vertical centre
    int X = 0;       // side 0: the label's left end; side 1: its right end
    std::string Text;
  };
  std::vector<Label> Labels;
  bool Drawn = false;  // false when the range is 0 (nothing is drawn)
};

TValueAxis DrawValueAxis(const common::RectI& rect, int side, const std::string& unit,
                         double maximum, double minimum);

// A horizontal scale along the rectangle's top, with a tick 3u/4 long per
// label. The labels are LabelHeight pixels high (u, but never less than
// MinLabelHeight, so that they stay legible in a small window) and stand
// upright, centred under their ticks, when every label fits between its
// neighbours (a character taken as 0.6 of the height wide); otherwise they
// are turned by 90 degrees, reading upwards.
// Minor ticks u/3 long at a ten times finer step when the labels leave room
// (5 u (hi - lo) < width) and there are fewer than 39 of them.
inline constexpr int MinLabelHeight = 11;

struct TStepAxis {
  int UnitSize = 0;
  int LabelHeight = 0;
  bool Upright = false;  // labels read left to right
  TAxisLine Axis;
  struct Label {
    TAxisLine Tick;
    int X = 0;    // the label's centre across
    int Top = 0;  // the label's end nearest the axis (its top when upright)
    std::string Text;
  };
  std::vector<Label> Labels;
  std::vector<TAxisLine> MinorTicks;
  bool Drawn = false;
};

TStepAxis DrawStepAxis(const common::RectI& rect, const std::string& unit, double maximum,
                       double minimum);

}  // namespace workflow_ui
