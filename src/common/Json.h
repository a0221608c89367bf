#pragma once
// The few JSON writers the command line and the study report share.

#include <ostream>
#include <string_view>

namespace common {

// A quoted JSON string of UTF-8 text: quotes and backslashes escaped, line
// feed, return and tab as \n \r \t, other control characters (below 0x20,
// and 0x7F) as \u00XX. A malformed UTF-8 sequence (a file name or a line of
// a file in another code page) becomes U+FFFD, so the output stays JSON.
void JsonString(std::ostream& os, std::string_view utf8);

// The shortest text that reads back as the same double; null where JSON has
// no number (NaN, infinities).
void JsonNumber(std::ostream& os, double x);

}  // namespace common
