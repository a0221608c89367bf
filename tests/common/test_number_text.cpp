/*
 * Checks that the common number-text functions Fixed, General, Scientific and ParseNumber give the
 * same text as printf in the C locale and do not change when LC_NUMERIC changes. NumericLocale
 * switches the numeric locale for one test and restores it on destruction. The locale test uses it
 * to set a decimal-comma locale, and it is skipped when that locale is not installed.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>
#include <string>

#include "common/NumberText.h"

namespace {

// Sets LC_NUMERIC for one test and puts the previous one back.
class NumericLocale {
 public:
  // The old name is copied into a std::string before the switch, because the pointer setlocale
  // returns may be overwritten by the next setlocale call. A null query result falls back to "C".
  explicit NumericLocale(const char* name) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    saved_ = old ? old : "C";
    // This only records whether the requested locale exists, so a test can skip instead of failing
    // on a machine without it.
    ok_ = std::setlocale(LC_NUMERIC, name) != nullptr;
  }
  // The destructor restores the saved locale even when the switch failed, so one test's locale
  // never leaks into the next.
  ~NumericLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  bool Ok() const { return ok_; }

 private:
  std::string saved_;
  bool ok_ = false;
};

// The texts printf gives in the C locale, for values where rounding is
// delicate (ties that are not exact in binary, negative zero, large and
// small magnitudes).
TEST(NumberText, FormatsLikePrintfInTheCLocale) {
  const NumericLocale c("C");
  const double values[] = {0.0,  -0.0, 0.125,       0.375, 2.5,     -2.5,   1.005, 123.456,
                           1e-7, 1e21, -98765.4321, 51.23, 0.04999, 99.995, 1e300, 5e-324};
  for (const double x : values) {
    for (int d : {0, 1, 2, 4, 6}) {
      char buffer[512];
      // 512 bytes is enough for the longest case: 1e300 with 6 decimals is 301 digits, the point
      // and 6 more.
      std::snprintf(buffer, sizeof buffer, "%.*f", d, x);
      EXPECT_EQ(common::Fixed(x, d), buffer) << x << " %." << d << "f";
      // printf treats %.0g as precision 1, so the test passes 1 directly and General is never
      // called with 0 digits.
      std::snprintf(buffer, sizeof buffer, "%.*g", d == 0 ? 1 : d, x);
      EXPECT_EQ(common::General(x, d == 0 ? 1 : d), buffer) << x << " %." << d << "g";
      std::snprintf(buffer, sizeof buffer, "%.*e", d, x);
      EXPECT_EQ(common::Scientific(x, d), buffer) << x << " %." << d << "e";
      for (int width : {0, 8, 12}) {
        std::snprintf(buffer, sizeof buffer, "%*.*f", width, d, x);
        EXPECT_EQ(common::Fixed(x, d, width), buffer) << x << " %" << width << "." << d << "f";
      }
    }
  }
  // Non-finite values are checked against fixed texts rather than printf output, and the width and
  // digit count do not apply to them.
  EXPECT_EQ(common::Fixed(std::numeric_limits<double>::infinity(), 2), "inf");
  EXPECT_EQ(common::Fixed(-std::numeric_limits<double>::infinity(), 2), "-inf");
  EXPECT_EQ(common::Fixed(std::numeric_limits<double>::quiet_NaN(), 2), "nan");
}

TEST(NumberText, ParsesPlainAndScientificNumbersOnly) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // strtod would accept "nan", "inf" and "0x10". These cases pin ParseNumber to plain decimal and
  // exponent forms, with surrounding blanks allowed and an overflowing exponent rejected.
  const Case cases[] = {{"12.5", true, 12.5},  {" -3 ", true, -3},  {"+0.25", true, 0.25},
                        {"1e-3", true, 0.001}, {"12,5", false, 0},  {"", false, 0},
                        {"+-1", false, 0},     {"1.2.3", false, 0}, {"0x10", false, 0},
                        {"1e999", false, 0},   {"nan", false, 0},   {"inf", false, 0},
                        {"5x", false, 0},      {".5", true, 0.5}};
  for (const Case& c : cases) {
    // The -7 sentinel shows whether a failed parse wrote to v. The next check expects v to be
    // untouched unless ok.
    double v = -7;
    EXPECT_EQ(common::ParseNumber(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : -7) << c.text;
  }
}

// The whole point: a decimal-comma locale changes nothing.
TEST(NumberText, IgnoresTheProcessLocale) {
  // Not every system has de_DE.UTF-8 generated, so the test skips rather than reporting a false
  // failure.
  const NumericLocale german("de_DE.UTF-8");
  if (!german.Ok()) GTEST_SKIP() << "de_DE.UTF-8 is not generated";
  double v = 0;
  EXPECT_TRUE(common::ParseNumber("52.31", v));
  EXPECT_EQ(v, 52.31);
  EXPECT_EQ(common::Fixed(52.31, 4), "52.3100");
  EXPECT_EQ(common::General(0.000123, 3), "0.000123");
  // Width 6 pads on the left with spaces: "-2.5" is 4 characters, so 2 spaces are added.
  EXPECT_EQ(common::Fixed(-2.5, 1, 6), "  -2.5");
}

}  // namespace
