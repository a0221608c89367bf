#pragma once
// Numbers as text for files, reports and arguments: always a point as the
// decimal separator and no grouping, whatever the process locale (the Qt
// programs run under the user's locale). Built on std::to_chars and
// std::from_chars, which the locale never touches.

#include <string>
#include <string_view>

namespace common {

// printf's "%.*f": fixed notation with `decimals` digits after the point
// (0..30), correctly rounded; "inf", "-inf", "nan" for non-finite values.
std::string Fixed(double x, int decimals);
// printf's "%*.*f": Fixed(x, decimals) right-aligned with spaces in `width`
// characters; a longer text is kept whole.
std::string Fixed(double x, int decimals, int width);
// printf's "%.*g": `significant` digits (1..30), fixed or scientific by the
// same rule, trailing zeros removed.
std::string General(double x, int significant);
// printf's "%.*e": one digit, the point, `decimals` digits, the exponent.
std::string Scientific(double x, int decimals);

// The whole text is a number in plain decimal or scientific notation, with
// a point as separator (leading and trailing spaces allowed, a leading '+'
// allowed). False, with `value` untouched, for anything else or a value
// that is not finite.
bool ParseNumber(std::string_view text, double& value);

}  // namespace common
