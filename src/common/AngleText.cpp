/*
 * Turns angles into degree, minute and second text, and zodiac longitudes into degrees with a sign
 * glyph. Cut splits a non-negative angle into truncated degrees, minutes, seconds and hundredths.
 * RoundMinutes and RoundSeconds then round at the unit shown and carry into the larger units, and
 * Two pads each part to two digits. AngleText and ZodiacText return an empty string for a style
 * out of range or for a non-finite or too large value.
 */
#include "common/AngleText.h"

#include <cmath>

#include "common/Angles.h"

namespace common {
namespace {

// Beyond this the cut into whole units no longer fits; such angles have no text.
constexpr double kMaxAngle = 1e15;

struct AngleParts {
  std::int64_t D = 0;
  std::int64_t M = 0;
  std::int64_t S = 0;
  std::int64_t H = 0;
};

// Example: 12.5 gives D 12, M 30 and 0 seconds. The seconds come from the whole value minus the
// degrees and minutes, so any floating error lands in them.
AngleParts Cut(double ax) {
  AngleParts p;
  p.D = static_cast<std::int64_t>(ax);
  p.M = static_cast<std::int64_t>((ax - static_cast<double>(p.D)) * 60.0);
  const double secs =
      ax * 3600.0 - static_cast<double>(p.D) * 3600.0 - static_cast<double>(p.M) * 60.0;
  p.S = static_cast<std::int64_t>(secs);
  p.H = static_cast<std::int64_t>((secs - static_cast<double>(p.S)) * 100.0);
  // Truncation of a value a rounding error below zero.
  if (p.S < 0) p.S = 0;
  if (p.H < 0) p.H = 0;
  return p;
}

// The rounding up of one unit, carried into the larger units.
void RoundMinutes(AngleParts& p) {
  // Example: 12°59'45" rounds up to 12°60', which carries to 13°00'.
  if (p.S > 30) ++p.M;
  if (p.M >= 60) {
    p.M -= 60;
    ++p.D;
  }
}

void RoundSeconds(AngleParts& p) {
  if (p.H > 50) ++p.S;
  if (p.S >= 60) {
    p.S -= 60;
    ++p.M;
  }
  if (p.M >= 60) {
    p.M -= 60;
    ++p.D;
  }
}

std::string Two(std::int64_t n) {
  std::string s = std::to_string(n);
  if (s.size() < 2) s.insert(0, 2 - s.size(), '0');
  return s;
}

bool Cuttable(double x) { return std::isfinite(x) && std::fabs(x) < kMaxAngle; }

}  // namespace

char SignGlyph(int sign) {
  // Sign numbers outside 1 to 12 give a space.
  if (sign < 1 || sign > 12) return ' ';
  return static_cast<char>(SignGlyphCodes[static_cast<std::size_t>(sign - 1)]);
}

std::string AngleText(int style, double x) {
  if (!Cuttable(x) || style < 0 || style > 3) return {};
  std::string text = x < 0 ? "-" : "";
  AngleParts p = Cut(std::fabs(x));
  switch (style) {
    case 0:
      // Style 0 prints the started degree: 15.3 gives 16°.
      return text + Two(p.D + 1) + DegreeSign;
    case 1:
      RoundMinutes(p);
      return text + Two(p.D) + DegreeSign + Two(p.M) + "'";
    case 2:
      RoundSeconds(p);
      return text + Two(p.D) + DegreeSign + Two(p.M) + "'" + Two(p.S) + "\"";
    default:
      return text + Two(p.D) + DegreeSign + Two(p.M) + "'" + Two(p.S) + "." + Two(p.H) + "\"";
  }
}

std::string ZodiacText(int style, double longitude) {
  if (!Cuttable(longitude) || style < 0 || style > 6) return {};
  // A hundredth of an arc-second is added before the cut, and values above 360 are held at 360.
  double x = longitude + 1.0 / 360000.0;
  if (x > 360) x = 360;
  const char glyph = SignGlyph(SignNumber(x));
  const double w = ModReal(30, x);
  // Styles 0 to 3 format w with AngleText and put the glyph after it; style 4 gives the started
  // degree with the glyph, and styles 5 and 6 round to minutes.
  if (style <= 3) return AngleText(style, w) + " " + glyph;
  AngleParts p = Cut(w);
  if (style == 4) return std::to_string(p.D + 1) + glyph;
  RoundMinutes(p);
  if (style == 5) return std::to_string(p.D) + glyph + Two(p.M);
  return std::to_string(p.D) + DegreeSign + glyph + Two(p.M) + "'";
}

}  // namespace common
