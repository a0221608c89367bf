/*
 * Picks round label steps for a value range and lays out a vertical value axis and a horizontal
 * step axis in pixels. FindScaleStep scales the range by a power of ten into (1, 10], then chooses
 * steps of 1, 2 or 5 parts of that power from how many whole scaled units the range covers.
 * ForEachStep walks the step's integer indices and keeps the values in [minimum, maximum).
 * ScaleLabels and both Draw functions use those values, mapping them to pixels with ticks sized
 * from a unit taken from the rectangle.
 */
#include "workflow/ui/AxisGeometry.h"

#include <algorithm>
#include <cmath>

#include "common/NumberText.h"

namespace workflow_ui {

namespace {

// Bounds the exponent search, so a range that never lands in (1, 10] still ends; the finiteness
// check afterwards decides whether the step is usable.
constexpr int kMaxSearch = 500;
constexpr int kMaxLabelLength = 20;
// More labels than this cannot come out of a valid step (at most 10 x 5 + 1);
// the bound keeps absurd factors from looping.
constexpr double kMaxLabels = 1000;
// A fine scale with this many ticks or more is dropped instead of drawn.
constexpr int kMaxMinorTicks = 39;

// Six significant digits plus the unit, cut to kMaxLabelLength characters.
std::string LabelText(double v, const std::string& unit) {
  std::string text = common::General(v, 6) + unit;
  if (text.size() > kMaxLabelLength) text.resize(kMaxLabelLength);
  return text;
}

// x m 10^e, dividing by the exact power of ten where e < 0.
double ScaledBy(int exponent, int multiplier, double x) {
  // A negative exponent divides by 10^-e instead of multiplying by pow(10, e), which for e < 0 is
  // generally not exact.
  return exponent >= 0 ? x * multiplier * std::pow(10.0, exponent)
                       : x * multiplier / std::pow(10.0, -exponent);
}

// Lo and Hi truncate toward zero, so a range across zero can share one index: -0.6 to 0.5 gives Lo
// = Hi = 0.
TScaleStep MakeStep(int exponent, int multiplier, double maximum, double minimum) {
  TScaleStep s;
  s.Exponent = exponent;
  s.Multiplier = multiplier;
  s.Factor = multiplier * std::pow(10.0, exponent);
  s.Lo = std::trunc(s.Scaled(minimum));
  s.Hi = std::trunc(s.Scaled(maximum));
  return s;
}

// Values k / f, k from lo to hi, inside [minimum, maximum).
template <class Fn>
void ForEachStep(const TScaleStep& step, double maximum, double minimum, Fn fn) {
  // The negated test also skips a NaN span.
  if (!(step.Hi - step.Lo <= kMaxLabels)) return;
  for (double k = step.Lo; k <= step.Hi; k += 1) {
    const double v = step.ValueOf(k);
    if (minimum <= v && v < maximum) fn(v);
  }
}

}  // namespace

double TScaleStep::Scaled(double x) const { return ScaledBy(Exponent, Multiplier, x); }

double TScaleStep::ValueOf(double k) const {
  // + 0.0 turns the -0 of k = trunc(-0.3) into 0.
  return 0.0 + (Exponent >= 0 ? k / (Multiplier * std::pow(10.0, Exponent))
                              : k * std::pow(10.0, -Exponent) / Multiplier);
}

std::optional<TScaleStep> FindScaleStep(double maximum, double minimum) {
  const double r = maximum - minimum;
  if (!std::isfinite(r) || !(r > 0)) return std::nullopt;
  int exponent = 0;
  // Each pass moves the exponent one step toward scaled ranges in (1, 10]: a range of 250 ends at
  // exponent -2 with 2.5.
  for (int i = 0; i < kMaxSearch; ++i) {
    const double rf = ScaledBy(exponent, 1, r);
    if (1 < rf && rf <= 10) break;
    exponent += rf > 10 ? -1 : 1;
  }
  TScaleStep step = MakeStep(exponent, 1, maximum, minimum);
  const double span = step.Hi - step.Lo;
  // Span 0 switches to fifths: -0.6 to 0.5 scaled by 5 gives Lo = -3, Hi = 2, so labels -0.6,
  // -0.4, ..., 0.4. Span 1 or 2 switches to halves: 0 to 1.5 gives labels 0, 0.5 and 1.
  if (span == 0)
    step = MakeStep(exponent, 5, maximum, minimum);
  else if (span == 1 || span == 2)
    step = MakeStep(exponent, 2, maximum, minimum);
  // A search that ran out leaves an exponent whose factor or indices may overflow or vanish; no
  // step is given then.
  if (!std::isfinite(step.Factor) || step.Factor == 0 || !std::isfinite(step.Lo) ||
      !std::isfinite(step.Hi))
    return std::nullopt;
  return step;
}

std::vector<TScaleLabel> ScaleLabels(double maximum, double minimum, const std::string& unit) {
  std::vector<TScaleLabel> labels;
  const auto step = FindScaleStep(maximum, minimum);
  if (!step) return labels;
  ForEachStep(*step, maximum, minimum, [&](double v) {
    labels.push_back({v, LabelText(v, unit)});
  });
  return labels;
}

TValueAxis DrawValueAxis(const common::RectI& rect, int side, const std::string& unit,
                         double maximum, double minimum) {
  TValueAxis axis;
  const int width = rect.Right - rect.Left;
  const int height = rect.Bottom - rect.Top;
  // The unit is height / 15, or width x 4/15 when the axis is narrow: height 300 and width 60 give
  // 20, then 16.
  int u = height / 15;
  if (width < 3.75 * u) u = static_cast<int>(width * 4.0 / 3.0 / 5.0);
  axis.UnitSize = u;
  // UnitSize is set even when nothing is drawn, for a zero or non-finite range.
  if (maximum - minimum == 0 || !std::isfinite(maximum - minimum)) return axis;
  axis.Drawn = true;
  const bool right = side == 1;
  const int x = right ? rect.Right - 1 : rect.Left + 1;
  const int inwards = right ? -1 : 1;
  axis.Axis = {x, rect.Bottom, x, rect.Top};
  for (const TScaleLabel& label : ScaleLabels(maximum, minimum, unit)) {
    // The minimum maps to the bottom and the maximum to the top; ticks reach 3/4 of a unit inwards
    // and the texts start one unit in.
    const int y = common::ScaleToPixels(label.Value, minimum, maximum, rect.Bottom, rect.Top);
    TValueAxis::Label l;
    l.Tick = {x, y, x + inwards * (3 * u / 4), y};
    l.Y = y;
    l.X = x + inwards * u;
    l.Text = label.Text;
    axis.Labels.push_back(std::move(l));
  }
  return axis;
}

TStepAxis DrawStepAxis(const common::RectI& rect, const std::string& unit, double maximum,
                       double minimum) {
  TStepAxis axis;
  const int width = rect.Right - rect.Left;
  const int height = rect.Bottom - rect.Top;
  int u = width / 15;
  if (height < 3.75 * u) u = static_cast<int>(height * 4.0 / 3.0 / 5.0);
  axis.UnitSize = u;
  // The axis line runs along the top and is marked drawn even when no step is found.
  axis.Axis = {rect.Left, rect.Top, rect.Right, rect.Top};
  axis.Drawn = true;
  const auto step = FindScaleStep(maximum, minimum);
  if (!step) return axis;
  const int tick = 3 * u / 4;
  ForEachStep(*step, maximum, minimum, [&](double v) {
    const int x = common::ScaleToPixels(v, minimum, maximum, rect.Left, rect.Right);
    axis.Labels.push_back(
        {{x, rect.Top, x, rect.Top + tick}, x, rect.Top + tick + 1, LabelText(v, unit)});
  });
  axis.LabelHeight = std::max(u, MinLabelHeight);
  axis.Upright = true;
  for (std::size_t i = 0; i < axis.Labels.size(); ++i) {
    // Half of each neighbour's width plus a gap of half a character.
    const auto halfWidth = [&](std::size_t k) {
      return 0.3 * axis.LabelHeight * static_cast<double>(axis.Labels[k].Text.size());
    };
    // Each character is taken as 0.6 label heights wide: with height 20, "10" and "20" need 30
    // pixels apart, and any closer pair clears Upright.
    if (i > 0 && halfWidth(i - 1) + halfWidth(i) + 0.3 * axis.LabelHeight >
                     axis.Labels[i].X - axis.Labels[i - 1].X)
      axis.Upright = false;
  }
  // Minor ticks come only when each major step gets over five units of width; they use ten times
  // as many steps, a third of a unit long.
  if (5.0 * u * (step->Hi - step->Lo) < width) {
    const TScaleStep fine = MakeStep(step->Exponent + 1, step->Multiplier, maximum, minimum);
    std::vector<TAxisLine> minor;
    ForEachStep(fine, maximum, minimum, [&](double v) {
      const int x = common::ScaleToPixels(v, minimum, maximum, rect.Left, rect.Right);
      minor.push_back({x, rect.Top, x, rect.Top + u / 3});
    });
    if (static_cast<int>(minor.size()) < kMaxMinorTicks) axis.MinorTicks = std::move(minor);
  }
  return axis;
}

}  // namespace workflow_ui
