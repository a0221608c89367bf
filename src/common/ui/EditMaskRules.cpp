/*
 * Implements the text rules of the masked fields without any widget. The kind table gives each
 * sexagesimal kind its mask, bounds, reset text and layout. HValueText writes a value in that
 * layout and HParse reads a typed text back, splitting it into runs with Words and reading each
 * run with WholeNumber. QtInputMask converts the classic masks to Qt notation; the Long functions
 * give whole-number fields their mask, length and parsing.
 */
#include "common/ui/EditMaskRules.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/Sexagesimal.h"

namespace common_ui {
namespace {

// One row per EditMaskType in enumeration order, since KindOf indexes the table by the enum's
// value; the fields follow HMaskKind: mask, largest whole, maximum, reset text, whole digits, hour
// layout.
const HMaskKind kKinds[] = {
    {"!99  h 99 m  99 s;1;", 23, 24, "12  h 00 m  00 s", 2, true},
    {"!99  h 99 m  99 s ;1;", 11, 12, "00  h 00 m  00 s", 2, true},
    {"!99  \xC2\xB0 99 '  99 \" ;1;", 89, 90, "00  \xC2\xB0 00 '  00 \"", 2, false},
    {"!999  \xC2\xB0 99 '  99 \" ;1;", 179, 180, "000  \xC2\xB0 00 '  00 \"", 3, false},
    {"!999  \xC2\xB0 99 '  99 \" ;1;", 359, 360, "000  \xC2\xB0 00 '  00 \"", 3, false},
    {"!####  \xC2\xB0 99 '  99 \" ;1;", 359, 360, "000  \xC2\xB0 00 '  00 \"", 3, false},
    {"!99999  \xC2\xB0 99 '  99 \" ;1;", 10000, 10000, "000  \xC2\xB0 00 '  00 \"", 5, false},
};

// Maximal runs of characters that pass `keep`.
template <class Keep>
std::vector<std::string> Words(const std::string& s, Keep keep) {
  std::vector<std::string> words;
  std::string cur;
  for (char c : s) {
    if (keep(c)) {
      cur += c;
    } else if (!cur.empty()) {
      words.push_back(cur);
      cur.clear();
    }
  }
  if (!cur.empty()) words.push_back(cur);
  return words;
}

std::optional<long> WholeNumber(const std::string& w) {
  // At most 9 characters, so any accepted number fits in 32 bits.
  if (w.empty() || w.size() > 9) return std::nullopt;
  char* end = nullptr;
  long v = std::strtol(w.c_str(), &end, 10);
  // The whole word must be read: trailing characters, or no digits read at all, give nothing.
  if (*end != '\0' || end == w.c_str() || w == "-") return std::nullopt;
  return v;
}

std::string Pad(long v, int width) {
  std::string digits = std::to_string(std::labs(v));
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  // Zero-pads the magnitude, then adds the sign: Pad(-5, 2) gives "-05", Pad(7, 3) gives "007".
  return (v < 0 ? "-" : "") + digits;
}

}  // namespace

const HMaskKind& KindOf(EditMaskType type) { return kKinds[static_cast<int>(type)]; }

std::string HValueText(EditMaskType type, double x) {
  const HMaskKind& k = KindOf(type);
  std::int32_t whole = 0, minutes = 0, seconds = 0;
  common::SplitSex(x, whole, minutes, seconds);
  std::string w = Pad(whole, k.wholeDigits);
  if (x < 0 && whole == 0) w = "-" + w;  // -0.3000: the sign belongs to the whole value
  if (k.hours) return w + "  h " + Pad(minutes, 2) + " m  " + Pad(seconds, 2) + " s";
  return w + "  \xC2\xB0 " + Pad(minutes, 2) + " '  " + Pad(seconds, 2) + " \"";
}

std::optional<double> HParse(EditMaskType type, double maxValue, const std::string& text) {
  const HMaskKind& k = KindOf(type);
  auto first =
      Words(text, [](char c) { return c == '-' || std::isdigit(static_cast<unsigned char>(c)); });
  auto digits =
      Words(text, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
  // The whole part is the first run of digits and minus signs, so it keeps its sign; minutes and
  // seconds are the second and third runs of plain digits, digits[0] being the whole part's own
  // digits.
  if (first.empty() || digits.size() < 3) return std::nullopt;
  auto whole = WholeNumber(first[0]);
  auto minutes = WholeNumber(digits[1]);
  auto seconds = WholeNumber(digits[2]);
  if (!whole || !minutes || !seconds) return std::nullopt;
  if (*minutes > 60 || *seconds > 60) return std::nullopt;
  long limit = k.largestWhole;
  // Only LPlusMinus360 bounds the absolute value; for the other kinds a negative whole part passes
  // this check.
  long w = type == EditMaskType::LPlusMinus360 ? std::labs(*whole) : *whole;
  if (w > limit) return std::nullopt;
  double value = common::MakeSex(static_cast<int>(*whole), static_cast<int>(*minutes),
                                 static_cast<int>(*seconds));
  // MakeSex of a zero whole part carries no sign, so a typed "-00" gets its sign back here.
  if (first[0][0] == '-' && *whole == 0) value = -value;
  if (value > maxValue) return std::nullopt;
  return value;
}

std::string QtInputMask(const std::string& classicMask) {
  std::string body = classicMask;
  if (!body.empty() && body[0] == '!') body.erase(0, 1);
  if (auto semi = body.find(';'); semi != std::string::npos) body.erase(semi);
  std::string out;
  for (char c : body) {
    if (c == '9') {
      out += '0';
    } else if (c == '#') {
      out += '#';
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '\\' || c == '<' || c == '>' ||
               c == '!' || c == '0') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  // The "; " tail makes a space the blank character. Example: "!99  h 99 m  99 s;1;" becomes "00
  // \h 00 \m  00 \s; ".
  return out + "; ";
}

int LongMaxLength(std::int32_t minValue, std::int32_t maxValue) {
  // Widening before llabs keeps INT32_MIN from overflowing; the length counts digits only, no
  // sign. Bounds -5 and 120 give 3.
  long long wider = std::max(std::llabs(minValue), std::llabs(maxValue));
  return static_cast<int>(std::to_string(wider).size());
}

std::string LongMask(std::int32_t minValue, std::int32_t maxValue) {
  return "##" + std::string(LongMaxLength(minValue, maxValue) - 1, '#') + ";1;";
}

std::optional<std::int32_t> LongParse(std::int32_t minValue, std::int32_t maxValue,
                                      const std::string& text) {
  auto words = Words(text, [](char c) { return c != ' ' && c != '\t'; });
  if (words.empty()) return std::nullopt;
  auto v = WholeNumber(words[0]);
  // Only the first word between blanks is read; any later words are ignored.
  if (!v || *v < minValue || *v > maxValue) return std::nullopt;
  return static_cast<std::int32_t>(*v);
}

}  // namespace common_ui
