#pragma once
// The texts in which angles, times and zodiac positions are shown. Texts are
// bytes in the Windows Cyrillic code page: the degree sign is byte 176, and
// the zodiac signs are single glyph codes of the astrological font.

#include <array>
#include <cstdint>
#include <string>

namespace common {

// Glyph codes of the twelve signs, Aries first.
inline constexpr std::array<std::uint8_t, 12> SignGlyphCodes = {165, 167, 170, 174, 177, 180,
                                                                182, 184, 190, 191, 195, 198};
inline constexpr char DegreeSign = '\xB0';

// The glyph of sign 1..12 (Aries..Pisces); a space for any other number.
char SignGlyph(int sign);

// The text of an angle or a time x (decimal units). D, M, S and hundredths H
// are cut from |x| by truncation; numbers are padded with "0" to two digits.
//   style 0: D + 1 "°"               (the ordinal degree: 15.5 -> "16°")
//   style 1: D "°" M "'"             (M rounded up when S > 30)
//   style 2: D "°" M "'" S "\""      (S rounded up when H > 50)
//   style 3: D "°" M "'" S "." H "\""
// A negative x gets a "-" in front. A rounding up that reaches 60 carries
// into the next unit. Another style, or an x that is not finite or too large
// to cut, gives the empty text.
std::string AngleText(int style, double x);

// The text of an ecliptic longitude as a position in its sign. A hundredth of
// a second of arc is added first, so that values a rounding error below a
// whole minute show that minute (and values just below 360 show 0 Aries).
//   styles 0..3: AngleText(style, w) " " glyph
//   style 4: D + 1, glyph              style 5: D, glyph, MM
//   style 6: D "°" glyph MM "'"
// w is the position within the sign, D, M its degrees and minutes (M rounded
// up when the seconds exceed 30 in styles 5 and 6). Other styles or a
// longitude that is not finite give the empty text.
std::string ZodiacText(int style, double longitude);

}  // namespace common
