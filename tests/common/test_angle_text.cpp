// The texts of angles and zodiac positions. Expected texts are written here
// in UTF-8 for reading and turned into the engine's code page (the degree
// sign is one byte, 176) before comparing.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/AngleText.h"

namespace common {
namespace {

std::string Engine(std::string text) {
  const std::string utf8Degree = "\xC2\xB0";
  for (std::size_t at; (at = text.find(utf8Degree)) != std::string::npos;) {
    text.replace(at, utf8Degree.size(), 1, DegreeSign);
  }
  return text;
}

std::string Glyph(int code) { return std::string(1, static_cast<char>(code)); }

TEST(AngleText, Styles) {
  struct Case {
    int style;
    double x;
    const char* text;
  };
  const Case cases[] = {
      {1, 15.5, "15°30'"},
      {0, 15.5, "16°"},  // the ordinal degree
      {1, 0, "00°00'"},
      {1, -1.25, "-01°15'"},
      {0, -1.25, "-02°"},
      {2, 10.5125, "10°30'45\""},
      {3, 1.0 + 2.0 / 60 + 3.5 / 3600, "01°02'03.50\""},
      {1, 10.0 + 20.0 / 60 + 31.0 / 3600, "10°21'"},  // more than 30 seconds round up
      {1, 10.0 + 20.0 / 60 + 30.5 / 3600, "10°20'"},  // exactly 30 whole seconds do not
      {2, 3.0 + 4.0 / 60 + 5.6 / 3600, "03°04'06\""},
      {1, 123.75, "123°45'"},
      // A rounding up to 60 carries into the next unit.
      {1, 59.0 + 59.0 / 60 + 59.6 / 3600, "60°00'"},
      {2, 1.0 + 59.0 / 60 + 59.9 / 3600, "02°00'00\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "AngleText(" << c.style << ", " << c.x << ")");
    EXPECT_EQ(AngleText(c.style, c.x), Engine(c.text));
  }
}

TEST(AngleText, NoTextWhereNoNumber) {
  EXPECT_EQ(AngleText(1, std::nan("")), "");
  EXPECT_EQ(AngleText(1, INFINITY), "");
  EXPECT_EQ(AngleText(4, 10.0), "") << "unknown style";
  EXPECT_EQ(AngleText(-1, 10.0), "");
  EXPECT_EQ(ZodiacText(7, 10.0), "");
  EXPECT_EQ(ZodiacText(1, std::nan("")), "");
}

TEST(ZodiacText, Styles) {
  struct Case {
    int style;
    double longitude;
    std::string text;
  };
  const std::string aries = Glyph(165), taurus = Glyph(167), cancer = Glyph(174),
                    pisces = Glyph(198);
  const Case cases[] = {
      {1, 45.5, Engine("15°30' ") + taurus},
      // The added hundredth of a second carries the value past 360: sign 1.
      {1, 359.99999999, Engine("00°00' ") + aries},
      {1, 89.99999999, Engine("00°00' ") + cancer},
      {0, 45.5, Engine("16° ") + taurus},
      {2, 45.5, Engine("15°30'00\" ") + taurus},
      {4, 45.5, "16" + taurus},
      {5, 45.5, "15" + taurus + "30"},
      {6, 45.5, Engine("15°") + taurus + "30'"},
      {5, 0.0, "0" + aries + "00"},
      {5, 3.0 + 7.0 / 60 + 31.0 / 3600, "3" + aries + "08"},  // minutes rounded up
      {1, 330.0, Engine("00°00' ") + pisces},
      {4, 359.5, "30" + pisces},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "ZodiacText(" << c.style << ", " << c.longitude << ")");
    EXPECT_EQ(ZodiacText(c.style, c.longitude), c.text);
  }
}

TEST(ZodiacText, GlyphOfEverySign) {
  const int codes[12] = {165, 167, 170, 174, 177, 180, 182, 184, 190, 191, 195, 198};
  for (int sign = 1; sign <= 12; ++sign) {
    SCOPED_TRACE(sign);
    EXPECT_EQ(SignGlyph(sign), static_cast<char>(codes[sign - 1]));
    EXPECT_EQ(ZodiacText(4, (sign - 1) * 30 + 10), "11" + Glyph(codes[sign - 1]));
  }
  EXPECT_EQ(SignGlyph(0), ' ');
  EXPECT_EQ(SignGlyph(13), ' ');
}

}  // namespace
}  // namespace common
