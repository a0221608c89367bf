#pragma once
// Texts of the network's answers and of the figures made from them. An
// answer that is missing carries the NotComputed mark (1e10); a text shows
// it as "no answer", never as the number (JSON writes null).

#include <cmath>
#include <cstdio>
#include <string>

#include "common/BirthData.h"

namespace common {

inline constexpr const char* NoAnswerText = "no answer";

// True for the NotComputed mark and for anything else that is no figure
// (NaN, infinities, values beyond the mark's magnitude).
inline bool IsNoAnswer(double x) { return !std::isfinite(x) || std::fabs(x) >= NotComputed; }

// `format` (one double conversion, "%.2f") applied to scale * x, or
// NoAnswerText when x is no answer.
inline std::string AnswerText(double x, const char* format, double scale = 1) {
  if (IsNoAnswer(x) || IsNoAnswer(scale * x)) return NoAnswerText;
  char text[64];
  std::snprintf(text, sizeof text, format, scale * x);
  return text;
}

}  // namespace common
