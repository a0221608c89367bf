#pragma once
// Glyph codes of the astrological symbol font in the engine's texts, and the
// one table that shows them as Unicode. Event texts keep each glyph as one
// byte (a character code of the symbol font); everything else in them is
// Windows-1251 text. The display layer (windows and the command line) turns
// such a text into UTF-8 with EventTextToUtf8.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace natal {

// Glyph of each chart object 0..39, in object-code order.
inline constexpr std::array<std::uint8_t, 40> ObjectGlyphCodes = {
    91,  95,  97,  99,  103, 106, 109, 111, 114, 119, 120, 122, 123, 124,
    125, 248, 248, 250, 131, 50,  51,  237, 53,  54,  140, 56,  57,  155,
    251, 253, 241, 242, 121, 159, 243, 154, 156, 126, 162, 161};

// Glyph of aspect number 1..24 (index n - 1). Aspect 24 shares the glyph of 8.
inline constexpr std::array<std::uint8_t, 24> AspectGlyphCodes = {
    201, 204, 205, 207, 210, 211, 213, 215, 216, 218, 219, 220,
    223, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 215};

// Markers.
inline constexpr char GlyphState = '\xF6';       // 246: mode 0, a state at the moment
inline constexpr char GlyphChange = '\xF7';      // 247: mode 1, a change or exactness
inline constexpr char GlyphFirstFlag = '\xF4';   // 244: applying / accelerating
inline constexpr char GlyphSecondFlag = '\xF5';  // 245: separating / decelerating
inline constexpr char GlyphApplies = '\xC8';     // 200: applies (first sense of a difference)
inline constexpr char GlyphSeparates = '\xC7';   // 199: separates (second sense)

// Weekday 1 (Monday) .. 7 is shown by its ruling object.
inline constexpr std::array<int, 7> WeekdayRulers = {1, 4, 2, 5, 3, 6, 0};

// The glyph (one byte) of object 0..39, house 1..12 (the cusp object's),
// sign 1..12, aspect 1..24 and weekday 1..7; empty outside those ranges.
std::string ObjectGlyph(int code);
std::string HouseGlyph(int house);
std::string SignGlyph(int sign);
std::string AspectGlyph(int number);
std::string WeekdayGlyph(int weekday);

// The Unicode text (UTF-8) shown for one glyph code; empty when the byte is
// not a glyph code (it is then ordinary 1251 text). Symbols where Unicode
// and the display font (DejaVu Sans) have one, short letters otherwise.
std::string_view GlyphDisplay(std::uint8_t code);

// An engine text (1251 bytes with glyph codes) as UTF-8 for display.
std::string EventTextToUtf8(std::string_view text);

}  // namespace natal
