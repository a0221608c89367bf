// The glyph codes and their display: every code an event text can hold shows
// as a symbol or short letters; all other bytes are 1251 text.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/AngleText.h"
#include "natal/EventText.h"
#include "natal/Glyphs.h"

namespace natal {
namespace {

// Checks that the glyph is exactly one byte and returns GlyphDisplay's text for it. The byte goes
// through uint8_t, so codes above 127, such as 0xA1, are looked up as 161 and not as a negative
// char.
std::string Shown(std::string_view glyph) {
  EXPECT_EQ(glyph.size(), 1u);
  return std::string(GlyphDisplay(static_cast<std::uint8_t>(glyph[0])));
}

// Each table answers an index outside its range with an empty string. Objects run 0 to 39, houses
// and signs 1 to 12, aspects 1 to 24 and weekdays 1 to 7.
TEST(Glyphs, CodesOfObjectsHousesSignsAspectsWeekdays) {
  EXPECT_EQ(ObjectGlyph(0), "[");
  EXPECT_EQ(ObjectGlyph(39), "\xA1");
  EXPECT_EQ(ObjectGlyph(40), "");
  EXPECT_EQ(ObjectGlyph(-1), "");
  // Houses reuse object codes: house n is object n + 17, so house 1 is object 18 and house 12 is
  // object 29.
  EXPECT_EQ(HouseGlyph(1), ObjectGlyph(18));
  EXPECT_EQ(HouseGlyph(12), ObjectGlyph(29));
  EXPECT_EQ(HouseGlyph(13), "");
  for (int s = 1; s <= 12; ++s)
    EXPECT_EQ(SignGlyph(s), std::string(1, static_cast<char>(common::SignGlyphCodes[s - 1])));
  EXPECT_EQ(SignGlyph(0), "");
  EXPECT_EQ(AspectGlyph(1), "\xC9");
  // Aspect 24 has no code of its own and repeats the code of aspect 8.
  EXPECT_EQ(AspectGlyph(24), AspectGlyph(8));
  EXPECT_EQ(AspectGlyph(25), "");
  // Monday is the Moon's day, Sunday the Sun's.
  EXPECT_EQ(WeekdayGlyph(1), ObjectGlyph(1));
  EXPECT_EQ(WeekdayGlyph(2), ObjectGlyph(4));
  // The Sun's day comes last as 7, and 8 is already out of range.
  EXPECT_EQ(WeekdayGlyph(7), ObjectGlyph(0));
  EXPECT_EQ(WeekdayGlyph(8), "");
}

// Collects the displays in sets, so codes that share a display show up as a smaller set: 40 object
// codes give 39 displays and 24 aspect codes give 23.
TEST(Glyphs, EveryGlyphCodeHasADisplay) {
  std::set<std::string> objects, signs, aspects;
  for (int o = 0; o < 40; ++o) {
    SCOPED_TRACE("object " + std::to_string(o));
    const std::string s = Shown(ObjectGlyph(o));
    EXPECT_FALSE(s.empty());
    objects.insert(s);
  }
  EXPECT_EQ(objects.size(), 39u) << "only the two eclipse points share a glyph";
  for (int n = 1; n <= 12; ++n) signs.insert(Shown(SignGlyph(n)));
  EXPECT_EQ(signs.size(), 12u);
  for (int a = 1; a <= 24; ++a) aspects.insert(Shown(AspectGlyph(a)));
  EXPECT_EQ(aspects.size(), 23u) << "aspects 8 and 24 share a glyph";
  // The marker bytes that event texts can hold must also map to a non-empty display.
  for (char marker :
       {GlyphState, GlyphChange, GlyphFirstFlag, GlyphSecondFlag, GlyphApplies, GlyphSeparates})
    EXPECT_FALSE(Shown(std::string(1, marker)).empty());
}

TEST(Glyphs, KnownSymbols) {
  EXPECT_EQ(Shown(ObjectGlyph(0)), "\u2609");  // ☉
  EXPECT_EQ(Shown(ObjectGlyph(1)), "\u263D");  // ☽
  EXPECT_EQ(Shown(ObjectGlyph(9)), "\u2647");  // ♇
  EXPECT_EQ(Shown(SignGlyph(1)), "\u2648");    // ♈
  EXPECT_EQ(Shown(SignGlyph(12)), "\u2653");   // ♓
  EXPECT_EQ(Shown(AspectGlyph(1)), "\u260C");  // ☌
  EXPECT_EQ(Shown(AspectGlyph(3)), "\u25A1");  // □
  EXPECT_EQ(Shown(AspectGlyph(4)), "\u25B3");  // △
  EXPECT_EQ(Shown(AspectGlyph(5)), "\u260D");  // ☍
  // Houses show as short letters or digits rather than symbols: house 2 as the digit 2, house 10
  // as MC.
  EXPECT_EQ(Shown(HouseGlyph(2)), "2");
  EXPECT_EQ(Shown(HouseGlyph(10)), "MC");
}

TEST(Glyphs, EventTextToUtf8) {
  TEvRecord r = TEvRecord::Default(ekPosition);
  // A set holding all of objects 0 to 9 prints as the word PLANETS instead of ten glyphs. P3
  // holding sign 1 prints as the Aries symbol after the ∈ sign.
  r.Position.P1 = TEvSet::Range(0, 9);
  r.Position.P3 = TEvSet{1};
  EXPECT_EQ(EventTextToUtf8(EventText(r)), " (PLANETS)\u2208(\u2648)");

  TEvRecord a = TEvRecord::Default(ekAspect);
  a.Aspect.A1 = TEvSet{0};
  a.Aspect.A2 = TEvSet{4};
  a.Aspect.A4 = TEvSet{1};
  // The orb of 5 prints as degrees and minutes, each with two digits: 05° and 00'.
  a.Aspect.A6 = 5;
  EXPECT_EQ(EventTextToUtf8(EventText(a)),
            "(\u2609) (\u25B3) (\u263D)  ORB 05\u00B0"
            "00'");

  TEvRecord m = TEvRecord::Default(ekMotion);
  m.Motion.V1 = TEvSet{6};
  m.Motion.V4 = TEvSet{1};
  // Object 6 shows as ♄ and V4 holding 1 shows as ℞.
  EXPECT_EQ(EventTextToUtf8(EventText(m)), " (\u2644) (\u211E)");

  // Bytes that are no glyph are text of the 1251 page.
  EXPECT_EQ(EventTextToUtf8("AB \xC0\xC1 \xB0"), "AB \u0410\u0411 \u00B0");
  EXPECT_EQ(EventTextToUtf8(""), "");
}

}  // namespace
}  // namespace natal
