/*
 * Turns doubles into text and back without the locale. Format spells out non-finite values itself
 * and passes finite ones to std::to_chars with a precision that its callers have clamped.
 * ParseNumber trims spaces and tabs, allows one leading '+', and accepts only text that
 * std::from_chars reads completely as a finite value.
 */
#include "common/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace common {

namespace {

std::string Format(double x, std::chars_format format, int precision) {
  // Non-finite values are spelled here, so a NaN of either sign gives plain "nan".
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  // 1e308 in fixed notation with 30 decimals needs about 340 characters.
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, format, precision);
  if (ec != std::errc()) return "nan";  // cannot happen with this buffer
  return std::string(buffer, end);
}

}  // namespace

std::string Fixed(double x, int decimals) {
  return Format(x, std::chars_format::fixed, std::clamp(decimals, 0, 30));
}

std::string Fixed(double x, int decimals, int width) {
  std::string text = Fixed(x, decimals);
  if (width > 0 && text.size() < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::string General(double x, int significant) {
  return Format(x, std::chars_format::general, std::clamp(significant, 1, 30));
}

std::string Scientific(double x, int decimals) {
  return Format(x, std::chars_format::scientific, std::clamp(decimals, 0, 30));
}

bool ParseNumber(std::string_view text, double& value) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // from_chars reads a '-' itself, so "+-5" would otherwise parse as -5.
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty()) return false;
  double parsed = 0;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
  // Trailing text such as "1.5x", or an overflow such as "1e400", is rejected, and value is left
  // untouched.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

}  // namespace common
