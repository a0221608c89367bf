#pragma once
// Texts of the network's answers and of the figures made from them. An
// answer that is missing carries the NotComputed mark (1e10); a text shows
// it as "no answer", never as the number (JSON writes null).

#include <cmath>
#include <string>

#include "common/BirthData.h"
#include "common/NumberText.h"

namespace common {

inline constexpr const char* NoAnswerText = "no answer";

// True for the NotComputed mark and for anything else that is no figure
// (NaN, infinities, values beyond the mark's magnitude).
inline bool IsNoAnswer(double x) { return !std::isfinite(x) || std::fabs(x) >= NotComputed; }

// scale * x with `decimals` digits after the point, right-aligned in
// `width` characters (printf's "%*.*f", whatever the locale), or
// NoAnswerText when x is no answer.
inline std::string AnswerText(double x, int decimals, double scale = 1, int width = 0) {
  if (IsNoAnswer(x) || IsNoAnswer(scale * x)) return NoAnswerText;
  return Fixed(scale * x, decimals, width);
}

}  // namespace common
