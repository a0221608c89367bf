#pragma once
// A horizontal date axis whose ticks and labels adapt to the time span shown,
// from centuries down to seconds. The engine computes the geometry (tick
// positions and kinds, label texts and anchors, the caption); a window
// paints it.

#include <bitset>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace astro {

// Collected while the axis is laid out: element 0 = a year boundary fell
// inside the axis; elements 1 and 2 = a finer boundary (month or day, by
// level) fell inside one year.
using DateAxisFlags = std::bitset<3>;

// The level of detail for a span given in chart-time units per label
// distance (a few pixels): 110 (seconds) ... 0 (centuries). The levels by
// days per label distance a: < 0.000001: 110; < 0.000005: 100; < 0.00001: 91;
// < 0.0002: 92; <= 0.0005: 93; < 0.002: 7; < 0.015: 71; < 0.05: 6;
// < 0.12: 51; < 0.3: 5; < 0.8: 4; < 1.4: 31; < 1.8: 3; < 12: 2; < 300: 1;
// otherwise (and for a span that is not a number) 0.
int DateAxisLevel(double span);

// The year ticks of the two coarsest levels (0 and 1) when they follow the
// width of the axis: a label every Label years, a large tick every Large
// years and a small tick every Small years (0: none). Label 0: the level's
// own rule (level 0: centuries, large ticks at fifties; level 1: decades,
// large ticks at fives, small ticks at every year).
struct DateAxisYearTicks {
  int Label = 0, Large = 0, Small = 0;
};

// The year ticks for an axis of `pixelsPerYear`: the first label step of 1,
// 10, 20, 50, 100, 200, 500, 1000 ... years whose labels stand at least
// `labelSpacing` pixels apart; large ticks halfway (a fifth of a 50-step),
// small ticks at the finest of 1, 2, 5, 10 ... years at least 4 pixels apart.
DateAxisYearTicks ChooseYearTicks(double pixelsPerYear, double labelSpacing);

// The label of the pixel at moment t (a local chart time) at the given
// level: empty, "*" (small tick), "**" (large tick) or a text (a year,
// "MM.01", "MM.DD", "HH:00 AM", "HH:MM PM"), by what changed between
// t - step (the previous pixel) and t. Adds to `flags` what the axis crossed.
// `years` replaces the year rule of levels 0 and 1 when its Label is set.
std::string DateAxisLabel(int level, DateAxisFlags& flags, double step, double t,
                          const DateAxisYearTicks& years = {});

struct AxisRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

enum class DateTickKind {
  Small,     // "*": black, 2s/3 long
  Large,     // "**": black, 4s/3 long
  Labelled,  // a text follows: red, 12s/7 long
};

struct DateAxisTick {
  int X = 0;
  int Length = 0;  // downwards from the axis line
  DateTickKind Kind = DateTickKind::Small;
};

// A label is drawn black with the label font rotated by LabelEscapement
// degrees (counter-clockwise), its text origin at (X, Y).
struct DateAxisText {
  std::string Text;
  int X = 0;
  int Y = 0;
};

struct DateAxisGeometry {
  int Level = 0;
  int S = 0;  // the unit of all sizes: (bottom - top) div 10
  // The axis line from (Left, Top) to (Right, Top), black, width 1.
  int LineLeft = 0, LineRight = 0, LineY = 0;
  std::vector<DateAxisTick> Ticks;
  std::vector<DateAxisText> Labels;
  // Label font: "Arial", height 2s, character width s, normal weight.
  int LabelFontHeight = 0;
  int LabelFontWidth = 0;
  static constexpr double LabelEscapement = 54.0;
  DateAxisFlags Flags;
  // Caption, blue, in the caller's font at height 3s, centred on
  // CaptionCentreX with its bottom at CaptionBottom. Empty: no caption.
  std::string Caption;
  int CaptionCentreX = 0;
  int CaptionBottom = 0;
  int CaptionFontHeight = 0;
};

// Width in pixels of a label text in the label font. When not given, every
// character counts as one character width s.
using LabelWidthFn = std::function<double(std::string_view text)>;

// The axis for the chart times start .. end shown in `rect`, with local
// times zoneHours east of UT, on a surface of pixelsPerInch (96 normally).
// The level is chosen from the span covered by three pixels at 96 dpi; at
// levels 0 and 1 the years labelled follow the width (ChooseYearTicks with
// the spacing rotated labels need: label height / sin(escapement) + s), so
// that a century shown in 300 pixels still labels every decade. Every
// pixel column from Left to Right inclusive gets DateAxisLabel. The caption
// names the date of start + zone: the year when the flags are {1} or {1, 2},
// "D Mon. YYYY" when no flag was set, nothing otherwise. An empty or
// inverted rectangle or non-finite times give no ticks and no caption.
DateAxisGeometry DateAxisLayout(const AxisRect& rect, double zoneHours, double end, double start,
                                double pixelsPerInch = 96.0, const LabelWidthFn& labelWidth = {});

}  // namespace astro
