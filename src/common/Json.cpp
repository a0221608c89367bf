/*
 * Writes JSON string and number literals to a stream, for callers that build JSON text by hand.
 */
#include "common/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/Utf8.h"

namespace common {

void JsonString(std::ostream& os, std::string_view utf8) {
  const std::string valid = ValidUtf8(utf8);
  os << '"';
  // After ValidUtf8, every byte from 0x80 up is part of a valid sequence and is copied as it is;
  // only ASCII characters are escaped.
  for (const char ch : valid) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      os << '\\' << ch;
    } else if (c == '\n') {
      os << "\\n";
    } else if (c == '\r') {
      os << "\\r";
    } else if (c == '\t') {
      os << "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      os << buf;
    } else {
      os << ch;
    }
  }
  os << '"';
}

void JsonNumber(std::ostream& os, double x) {
  if (!std::isfinite(x)) {
    os << "null";
    return;
  }
  char buf[32];
  // The shortest form of a double needs about two dozen characters at most, well within 32.
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  os << std::string_view(buf, static_cast<std::size_t>(r.ptr - buf));
}

}  // namespace common
