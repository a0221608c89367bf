#pragma once
// Checks of UTF-8 text that arrives from files and file names: whether it
// is well-formed, whether a file is UTF-8 at all, and a well-formed copy.

#include <string>
#include <string_view>

namespace common {

// True when `s` is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view s);
// True when `s` is well-formed UTF-8 and holds at least one character above
// ASCII: text in a single-byte code page almost never passes this.
bool LooksLikeUtf8(std::string_view s);
// `s` with every malformed UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view s);

// The code point of the UTF-8 sequence at s[i] (i < s.size()), advancing i
// past it; U+FFFD for a malformed sequence, of which one byte is consumed.
char32_t NextCodePoint(std::string_view s, std::size_t& i);

}  // namespace common
