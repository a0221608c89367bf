#pragma once
// What the readers share: building a chart and recording a bad line.

#include <string>
#include <string_view>

#include "astro/BirthCheck.h"
#include "converter/ConvertedChart.h"

namespace converter {

// The longest text of a line kept for a message; a longer one is cut and
// ends in "...".
inline constexpr std::size_t MaxShownText = 200;

inline std::string ShownText(std::string_view text) {
  if (text.size() <= MaxShownText) return std::string(text);
  return std::string(text.substr(0, MaxShownText)) + "...";
}

inline void AddLineError(TConvertResult& result, int line, std::string_view text,
                         std::string_view reason) {
  result.Errors.push_back({TReadError::Unit::Line, line, ShownText(text), ShownText(reason)});
}

// Adds the chart of a line to the result, or lists the line as unread when
// one of its fields cannot be (month 13, latitude 200 ...).
inline void AddCheckedLine(TConvertResult& result, const TConvertedChart& chart, int line,
                           std::string_view text) {
  const std::string problem = astro::BirthDataProblem(chart);
  if (problem.empty())
    result.Charts.push_back(chart);
  else
    AddLineError(result, line, text, problem);
}

// Sexagesimal hours of a clock time given in whole hours, minutes, seconds.
inline double ClockTime(int hour, int minute, int second) {
  return hour + minute / 100.0 + second / 10000.0;
}

// -value, but never the negative zero (a zero coordinate is stored as +0).
inline double Negated(double value) { return value == 0 ? 0.0 : -value; }

}  // namespace converter
