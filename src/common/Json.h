#pragma once
// The few JSON writers the command line and the study report share.

#include <ostream>
#include <string_view>

namespace common {

// A quoted JSON string of UTF-8 text: quotes and backslashes escaped, line
// feed, return and tab as \n \r \t, other control characters (below 0x20,
// and 0x7F) as \u00XX.
void JsonString(std::ostream& os, std::string_view utf8);

// The shortest text that reads back as the same double; null where JSON has
// no number (NaN, infinities).
void JsonNumber(std::ostream& os, double x);

}  // namespace common
