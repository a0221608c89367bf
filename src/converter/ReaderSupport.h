#pragma once
// What the readers share: building a chart and recording a bad line.

#include <string>
#include <string_view>

#include "converter/ConvertedChart.h"

namespace converter {

inline void AddLineError(TConvertResult& result, int line, std::string_view text,
                         std::string reason) {
  result.Errors.push_back({TReadError::Unit::Line, line, std::string(text), std::move(reason)});
}

// Sexagesimal hours of a clock time given in whole hours, minutes, seconds.
inline double ClockTime(int hour, int minute, int second) {
  return hour + minute / 100.0 + second / 10000.0;
}

// -value, but never the negative zero (a zero coordinate is stored as +0).
inline double Negated(double value) { return value == 0 ? 0.0 : -value; }

}  // namespace converter
