#include "natal/Glyphs.h"

#include "common/AngleText.h"
#include "common/CodePages.h"

namespace natal {

namespace {

struct GlyphShown {
  std::uint8_t code;
  std::string_view text;  // UTF-8
};

// The display of every glyph code that event texts contain. Where the
// symbol font drew a house number with a digit (houses 2, 3, 5, 6, 8, 9) the
// byte is that digit and shows as itself. '#' is the font's retrograde sign.
// The sextile, semisextile, quincunx and sesquiquadrate have Unicode symbols
// (U+26B9..U+26BC) that DejaVu Sans lacks; look-alikes it has stand in.
constexpr GlyphShown kShown[] = {
    // objects 0..39
    {91, "\u2609"},   // Sun ☉
    {95, "\u263D"},   // Moon ☽
    {97, "\u263F"},   // Mercury ☿
    {99, "\u2640"},   // Venus ♀
    {103, "\u2642"},  // Mars ♂
    {106, "\u2643"},  // Jupiter ♃
    {109, "\u2644"},  // Saturn ♄
    {111, "\u2645"},  // Uranus ♅
    {114, "\u2646"},  // Neptune ♆
    {119, "\u2647"},  // Pluto ♇
    {120, "\u26B7"},  // Chiron ⚷
    {122, "\u26B3"},  // Ceres ⚳
    {123, "\u26B5"},  // Juno ⚵
    {124, "\u26B4"},  // Pallas ⚴
    {125, "\u26B6"},  // Vesta ⚶
    {248, "Ecl"},     // eclipse points
    {250, "Lun"},     // prenatal lunation
    {131, "Asc"},     // house 1
    {50, "2"},
    {51, "3"},
    {237, "IC"},  // house 4
    {53, "5"},
    {54, "6"},
    {140, "Dsc"},  // house 7
    {56, "8"},
    {57, "9"},
    {155, "MC"},       // house 10
    {251, "11"},       // house 11
    {253, "12"},       // house 12
    {241, "\u260A"},   // North Node ☊
    {242, "\u260B"},   // South Node ☋
    {121, "WM"},       // White Moon
    {159, "\u26B8"},   // Black Moon ⚸
    {243, "Pic"},      // Picture
    {154, "\u2297"},   // Part of Fortune ⊗
    {156, "P\u2644"},  // Part of Saturn
    {126, "Prs"},      // Proserpine
    {162, "Ep"},
    {161, "Vx"},
    // signs 1..12
    {165, "\u2648"},
    {167, "\u2649"},
    {170, "\u264A"},
    {174, "\u264B"},
    {177, "\u264C"},
    {180, "\u264D"},
    {182, "\u264E"},
    {184, "\u264F"},
    {190, "\u2650"},
    {191, "\u2651"},
    {195, "\u2652"},
    {198, "\u2653"},
    // aspects 1..23 (24 shares 215)
    {201, "\u260C"},        // 0° ☌
    {204, "\u2736"},        // 60° ✶
    {205, "\u25A1"},        // 90° □
    {207, "\u25B3"},        // 120° △
    {210, "\u260D"},        // 180° ☍
    {211, "\u22BB"},        // 30° ⊻
    {213, "\u22BC"},        // 150° ⊼
    {215, "\u2220"},        // 45° and 22.5° ∠
    {216, "\u2220\u25A1"},  // 135°
    {218, "Q"},             // 72°
    {219, "Dc"},            // 36°
    {220, "bQ"},            // 144°
    {223, "Tdc"},           // 108°
    {225, "S7"},            // 51.43°
    {226, "40\u00B0"},
    {227, "80\u00B0"},
    {228, "20\u00B0"},
    {229, "100\u00B0"},
    {230, "Ant"},   // antiscion
    {231, "CAnt"},  // contra-antiscion
    {232, "18\u00B0"},
    {233, "\u2225"},  // parallel ∥
    {234, "\u2226"},  // contraparallel ∦
    // markers
    {246, "\u2208"},        // state ∈
    {247, "\u2206"},        // change, exactness ∆
    {244, "\u2192\u2190"},  // applying, accelerating →←
    {245, "\u2190\u2192"},  // separating, decelerating ←→
    {200, "\u21E2"},        // applies ⇢
    {199, "\u21E0"},        // separates ⇠
    {35, "\u211E"},         // retrograde ℞
};

struct ShownTable {
  std::array<std::string_view, 256> text{};
  constexpr ShownTable() {
    for (const auto& g : kShown) text[g.code] = g.text;
  }
};
constexpr ShownTable kTable;

std::string OneByte(std::uint8_t c) { return std::string(1, static_cast<char>(c)); }

}  // namespace

std::string ObjectGlyph(int code) {
  if (code < 0 || code >= static_cast<int>(ObjectGlyphCodes.size())) return {};
  return OneByte(ObjectGlyphCodes[static_cast<std::size_t>(code)]);
}

std::string HouseGlyph(int house) {
  if (house < 1 || house > 12) return {};
  return ObjectGlyph(17 + house);
}

std::string SignGlyph(int sign) {
  if (sign < 1 || sign > 12) return {};
  return OneByte(common::SignGlyphCodes[static_cast<std::size_t>(sign - 1)]);
}

std::string AspectGlyph(int number) {
  if (number < 1 || number > static_cast<int>(AspectGlyphCodes.size())) return {};
  return OneByte(AspectGlyphCodes[static_cast<std::size_t>(number - 1)]);
}

std::string WeekdayGlyph(int weekday) {
  if (weekday < 1 || weekday > 7) return {};
  return ObjectGlyph(WeekdayRulers[static_cast<std::size_t>(weekday - 1)]);
}

std::string_view GlyphDisplay(std::uint8_t code) { return kTable.text[code]; }

std::string EventTextToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char ch : text) {
    const auto c = static_cast<std::uint8_t>(ch);
    std::string_view shown = kTable.text[c];
    if (!shown.empty())
      out += shown;
    else
      out += common::Win1251ToUtf8(std::string_view(&ch, 1));
  }
  return out;
}

}  // namespace natal
