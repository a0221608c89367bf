/*
 * Builds a horizontal time axis one pixel column at a time. Each column's moment is split into
 * calendar and clock units and compared with the moment one pixel earlier. A level, chosen from
 * the time per unit of physical width, turns the changed units into nothing, a small tick, a large
 * tick or a text label. Flags collected along the way decide the caption.
 */
#include "astro/DateAxis.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "astro/MomentText.h"
#include "astro/TimeScales.h"
#include "common/Clock.h"

namespace astro {

namespace {

// The date and clock of a moment, split into the units the axis labels.
struct Moment {
  int Year = 0, Month = 0, Day = 0;
  int Hour = 0;    // 0..23
  int Minute = 0;  // 0..59
  int Second = 0;  // 0..59
};

Moment Split(double t) {
  const TCalendarDate d = ChartTimeToDate(t);
  Moment m;
  m.Year = d.Year;
  m.Month = d.Month;
  m.Day = d.Day;
  // Whole seconds of the day, clamped to 0..86399, so that rounding of Hours near midnight never
  // yields hour 24 or a negative second.
  long secondOfDay = static_cast<long>(std::floor(d.Hours * 3600.0));
  if (secondOfDay > 86399) secondOfDay = 86399;
  if (secondOfDay < 0) secondOfDay = 0;
  m.Hour = static_cast<int>(secondOfDay / 3600);
  m.Minute = static_cast<int>(secondOfDay / 60 % 60);
  m.Second = static_cast<int>(secondOfDay % 60);
  return m;
}

// Which units changed between the previous pixel and this one; a change of a
// larger unit counts as a change of every smaller one.
struct Changes {
  bool Year, Month, Day, Hour, Slot10Min, Slot5Min, Minute, Slot10Sec;
};

Changes Compare(const Moment& prev, const Moment& cur) {
  Changes c{};
  c.Year = cur.Year != prev.Year;
  c.Month = c.Year || cur.Month != prev.Month;
  c.Day = c.Month || cur.Day != prev.Day;
  c.Hour = c.Day || cur.Hour != prev.Hour;
  // Both minute slots cascade from the hour, not from each other. From 12:04 to 12:05 Slot5Min
  // changes but Slot10Min does not.
  c.Slot10Min = c.Hour || cur.Minute / 10 != prev.Minute / 10;
  c.Slot5Min = c.Hour || cur.Minute / 5 != prev.Minute / 5;
  c.Minute = c.Hour || cur.Minute != prev.Minute;
  c.Slot10Sec = c.Minute || cur.Second / 10 != prev.Second / 10;
  return c;
}

std::string TwoDigits(int n) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d", n);
  return s;
}

std::string YearText(const Moment& m) { return std::to_string(m.Year); }
std::string MonthStartText(const Moment& m) { return TwoDigits(m.Month) + ".01"; }
std::string DateText(const Moment& m) { return TwoDigits(m.Month) + "." + TwoDigits(m.Day); }
std::string ClockText(const Moment& m, int minute) {
  bool pm = false;
  const int hour = static_cast<int>(common::To12Hour(m.Hour, pm));
  return TwoDigits(hour) + ":" + TwoDigits(minute) + (pm ? " PM" : " AM");
}
std::string HourText(const Moment& m) { return ClockText(m, 0); }
std::string MinuteText(const Moment& m) { return ClockText(m, m.Minute); }

const std::string Small = "*";
const std::string Large = "**";

bool ToDay11or21(const Changes& c, const Moment& m) {
  return c.Day && (m.Day == 11 || m.Day == 21);
}
bool ToOddDay(const Changes& c, const Moment& m) { return c.Day && m.Day % 2 == 1 && m.Day >= 3; }

std::string YearTickLabel(const DateAxisYearTicks& years, const Moment& m) {
  // Label is tested first because its multiples are also multiples of Large and Small. The caller
  // only comes here with Label above 0, so the modulo is defined.
  if (m.Year % years.Label == 0) return YearText(m);
  if (years.Large > 0 && m.Year % years.Large == 0) return Large;
  if (years.Small > 0 && m.Year % years.Small == 0) return Small;
  return {};
}

// The label by the rules of the level, largest unit first.
std::string LevelLabel(int level, const Changes& c, const Moment& m,
                       const DateAxisYearTicks& years) {
  if ((level == 0 || level == 1) && years.Label > 0)
    return c.Year ? YearTickLabel(years, m) : std::string();
  switch (level) {
    case 0:
      if (!c.Year) return {};
      return m.Year % 100 == 0 ? YearText(m) : m.Year % 50 == 0 ? Large : std::string();
    case 1:
      if (!c.Year) return {};
      return m.Year % 10 == 0 ? YearText(m) : m.Year % 5 == 0 ? Large : Small;
    case 2:
      return c.Year ? YearText(m) : c.Month ? Small : std::string();
    case 3:
      return c.Year ? YearText(m) : c.Month ? MonthStartText(m) : std::string();
    case 31:
      return c.Year              ? YearText(m)
             : c.Month           ? MonthStartText(m)
             : ToDay11or21(c, m) ? Large
                                 : std::string();
    case 4:
      if (c.Year) return YearText(m);
      if (c.Month) return MonthStartText(m);
      return ToDay11or21(c, m) ? Large : c.Day ? Small : std::string();
    case 5:
      if (c.Year) return YearText(m);
      if (c.Month) return MonthStartText(m);
      return ToDay11or21(c, m) ? DateText(m) : c.Day ? Small : std::string();
    case 51:
      if (c.Year) return YearText(m);
      if (c.Month) return MonthStartText(m);
      return ToOddDay(c, m) ? DateText(m) : c.Day ? Small : std::string();
    case 6:
      return c.Year ? YearText(m) : c.Day ? DateText(m) : std::string();
    case 7:
      if (c.Year) return YearText(m);
      if (c.Day) return DateText(m);
      return c.Hour ? HourText(m) : c.Slot10Min ? Large : std::string();
    case 71:
      if (c.Year) return YearText(m);
      if (c.Day) return DateText(m);
      if (!c.Hour) return {};
      return m.Hour % 2 == 1 ? Small : HourText(m);
    case 93:
    case 92: {
      if (c.Year) return YearText(m);
      if (c.Day) return DateText(m);
      if (c.Hour) return HourText(m);
      const bool slot = level == 93 ? c.Slot10Min : c.Slot5Min;
      return slot ? MinuteText(m) : c.Minute ? Small : std::string();
    }
    case 91:
    case 100:
    case 110:
      if (c.Year) return YearText(m);
      if (c.Day) return DateText(m);
      if (c.Hour) return HourText(m);
      if (c.Minute) return MinuteText(m);
      return level == 110 && c.Slot10Sec ? Small : std::string();
    default:
      return {};
  }
}

// Whether, within one year, the unit that the level labels changed.
bool LabelledUnitChanged(int level, const Changes& c, const Moment& m) {
  switch (level) {
    case 31:
      return c.Month;
    case 4:
    case 5:
      return c.Month || ToDay11or21(c, m);
    case 51:
      return c.Month || ToOddDay(c, m);
    default:
      return c.Day;  // 6 and finer
  }
}

// Bit 0 is set at levels 0..2, and at any finer level on a year change. At level 3 a column
// without a year change sets bit 1. At finer levels a change of the labelled smaller unit sets
// bits 1 and 2. Bits accumulate over all columns.
void CollectFlags(int level, const Changes& c, const Moment& m, DateAxisFlags& flags) {
  if (level == 0 || level == 1 || level == 2) {
    flags.set(0);
  } else if (level == 3) {
    flags.set(c.Year ? 0 : 1);
  } else if (c.Year) {
    flags.set(0);
  } else if (LabelledUnitChanged(level, c, m)) {
    flags.set(1);
    flags.set(2);
  }
}

bool Usable(double t) { return std::isfinite(t) && std::fabs(t) < 1e5; }

int Nearest(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

int DateAxisLevel(double span) {
  // a is in days. The layout passes the time per 1/32 inch, so at 96 ppi a 100-day span over 960
  // pixels gives 0.3125 and level 4. NaN gives level 0, and a negative span gives the finest
  // level, 110.
  const double a = span / OneDay;
  if (std::isnan(a)) return 0;
  if (a < 0.000001) return 110;
  if (a < 0.000005) return 100;
  if (a < 0.00001) return 91;
  // 0.00001 itself belongs to the next row (the rows leave no gap).
  if (a < 0.0002) return 92;
  if (a <= 0.0005) return 93;
  if (a < 0.002) return 7;
  if (a < 0.015) return 71;
  if (a < 0.05) return 6;
  if (a < 0.12) return 51;
  if (a < 0.3) return 5;
  if (a < 0.8) return 4;
  if (a < 1.4) return 31;
  if (a < 1.8) return 3;
  if (a < 12) return 2;
  if (a < 300) return 1;
  return 0;
}

DateAxisYearTicks ChooseYearTicks(double pixelsPerYear, double labelSpacing) {
  DateAxisYearTicks y;
  if (!(pixelsPerYear > 0) || !std::isfinite(pixelsPerYear)) return y;
  // 1, then 10, 20, 50, 100, 200, 500 ...: decades before twos and fives.
  long long label = 1;
  for (long long decade = 10; label * pixelsPerYear < labelSpacing && decade < 1000000000;
       decade *= 10) {
    for (long long m : {1, 2, 5}) {
      label = decade * m;
      if (label * pixelsPerYear >= labelSpacing) break;
    }
  }
  y.Label = static_cast<int>(label);
  if (label > 1) {
    long long leading = label;
    while (leading % 10 == 0) leading /= 10;
    // A label whose leading digit is 5 gets large ticks at a fifth of it, any other label above 1
    // at half: 50 gives 10, 20 gives 10, 10 gives 5.
    y.Large = static_cast<int>(leading == 5 ? label / 5 : label / 2);
  }
  const long long coarsest = y.Large > 0 ? y.Large : label;
  // Small is the finest 1-2-5 step that divides the coarsest tick and is at least 4 pixels wide.
  // Continuing the trace, coarsest 10 tries 1 (3 pixels) and takes 2.
  for (long long unit = 1; unit < coarsest; unit *= 10) {
    for (long long m : {1, 2, 5}) {
      const long long small = unit * m;
      if (small >= coarsest || coarsest % small != 0) continue;
      if (small * pixelsPerYear >= 4.0) {
        y.Small = static_cast<int>(small);
        return y;
      }
    }
  }
  return y;
}

std::string DateAxisLabel(int level, DateAxisFlags& flags, double step, double t,
                          const DateAxisYearTicks& years) {
  if (!Usable(t) || !Usable(t - step)) return {};
  const Moment cur = Split(t);
  // The previous column's moment is t minus step, so the first column can be labelled by a change
  // just before start.
  const Changes c = Compare(Split(t - step), cur);
  CollectFlags(level, c, cur, flags);
  return LevelLabel(level, c, cur, years);
}

DateAxisGeometry DateAxisLayout(const AxisRect& rect, double zoneHours, double end, double start,
                                double pixelsPerInch, const LabelWidthFn& labelWidth) {
  DateAxisGeometry g;
  const int width = rect.Right - rect.Left;
  // Every size scales with s, a tenth of the rect's height. Ticks are 2s/3, 4s/3 and 12s/7 tall.
  const int s = (rect.Bottom - rect.Top) / 10;
  g.S = s;
  g.LineLeft = rect.Left;
  g.LineRight = rect.Right;
  g.LineY = rect.Top;
  g.LabelFontHeight = 2 * s;
  g.LabelFontWidth = s;
  g.CaptionFontHeight = 3 * s;
  g.CaptionCentreX = rect.Left + width / 2;
  g.CaptionBottom = rect.Bottom;
  const double zone = zoneHours * OneDay / 24.0;
  // A bad width or unusable times return the geometry with only its sizes filled in and no ticks.
  if (width <= 0 || width > 1000000 || !Usable(start + zone) || !Usable(end + zone) ||
      !std::isfinite(pixelsPerInch))
    return g;

  const double span = end - start;
  g.Level = DateAxisLevel(span * (3.0 * pixelsPerInch / 96.0) / width);
  const double step = span / width;
  const double cosE = std::cos(DateAxisGeometry::LabelEscapement * std::numbers::pi / 180.0);
  const double sinE = std::sin(DateAxisGeometry::LabelEscapement * std::numbers::pi / 180.0);
  DateAxisYearTicks years;
  if (g.Level == 0 || g.Level == 1)
    years = ChooseYearTicks(width / (span / (365.25 * OneDay)), g.LabelFontHeight / sinE + s);

  for (int x = rect.Left; x <= rect.Right; ++x) {
    const double t = start + zone + static_cast<double>(x - rect.Left) / width * span;
    const std::string label = DateAxisLabel(g.Level, g.Flags, step, t, years);
    if (label.empty()) continue;
    if (label == Small) {
      g.Ticks.push_back({x, 2 * s / 3, DateTickKind::Small});
    } else if (label == Large) {
      g.Ticks.push_back({x, 4 * s / 3, DateTickKind::Large});
    } else {
      g.Ticks.push_back({x, 12 * s / 7, DateTickKind::Labelled});
      const double w = labelWidth ? labelWidth(label) : static_cast<double>(s) * label.size();
      // The start point moves left by the horizontal extent w·cosE of the slanted text and down by
      // its vertical extent w·sinE. Without a measuring function, w is s per character.
      g.Labels.push_back({label, x + Nearest(s * cosE) - s - Nearest(w * cosE),
                          rect.Top + 2 * s + Nearest(w * sinE)});
    }
  }

  DateAxisFlags yearOnly;
  yearOnly.set(1);
  DateAxisFlags yearOnly2 = yearOnly;
  yearOnly2.set(2);
  // Bit 1 without bit 0 means no column named a year, so the caption gives the year at start. No
  // flags means the labelled unit never changed, and the caption is the full date. Any bit 0
  // leaves the caption unset.
  if (g.Flags == yearOnly || g.Flags == yearOnly2)
    g.Caption = std::to_string(ChartTimeToDate(start + zone).Year);
  else if (g.Flags.none())
    g.Caption = MomentText(MomentDate, start + zone);
  return g;
}

}  // namespace astro
