/*
 * Checks the JSON writers: JsonString escapes what JSON forbids and leaves UTF-8 alone, and
 * JsonNumber writes finite doubles that ParseNumber reads back exactly, writing null for the rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "common/Json.h"
#include "common/NumberText.h"

namespace {

TEST(Json, StringsEscapeWhatJsonForbids) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"line\nfeed\ttab\rret", "\"line\\nfeed\\ttab\\rret\""},
      {std::string("nul\0bell\x07\x7f", 10), "\"nul\\u0000bell\\u0007\\u007f\""},
      {"\xD0\x9C\xD0\xBE", "\"\xD0\x9C\xD0\xBE\""},  // UTF-8 passes as it is
  };
  for (const auto& c : cases) {
    std::ostringstream os;
    common::JsonString(os, c.in);
    EXPECT_EQ(os.str(), c.out);
  }
}

TEST(Json, NumbersRoundTripAndNonFiniteIsNull) {
  const double values[] = {0.1, -5.3, 1e10, 12.3045, 1.0 / 3};
  for (double v : values) {
    std::ostringstream os;
    common::JsonNumber(os, v);
    double back = 0;
    EXPECT_TRUE(common::ParseNumber(os.str(), back)) << os.str();
    EXPECT_EQ(back, v) << os.str();
  }
  // NaN and infinity have no JSON form, so null is written instead.
  for (double v : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    std::ostringstream os;
    common::JsonNumber(os, v);
    EXPECT_EQ(os.str(), "null");
  }
}

}  // namespace
