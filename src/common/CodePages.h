#pragma once
// Code page conversions. Engine texts are bytes in the Windows Cyrillic code
// page (1251), as chart files store them; Vellmar Dos chart files hold their
// names in the DOS Cyrillic code page (866); the display shows Unicode.

#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// One byte between 866 and 1251. Bytes below 128 are unchanged; the 64
// Cyrillic letters map between the two pages; a few signs have their own
// mapping; every other byte from 128 up becomes a space.
std::uint8_t DosToWinChar(std::uint8_t c);
std::uint8_t WinToDosChar(std::uint8_t c);
std::string DosToWin(std::string_view s);
std::string WinToDos(std::string_view s);

// The Unicode code point of a 1251 byte. The one byte the page leaves
// undefined (152) maps to U+0098, so that every byte string survives a round
// trip through UTF-8.
char32_t Win1251ToUnicode(std::uint8_t c);
// 1251 bytes to UTF-8, for display.
std::string Win1251ToUtf8(std::string_view s);
// UTF-8 to 1251 bytes, for text typed in: a character the page lacks, and
// any malformed UTF-8 sequence, becomes `replacement`.
std::string Utf8ToWin1251(std::string_view s, char replacement = '?');

// 1251 bytes in upper case: ASCII letters, the Cyrillic letters (a..ya to
// A..YA, yo to YO) and the other small letters the page holds in pairs.
std::string Win1251Upper(std::string_view s);

}  // namespace common
