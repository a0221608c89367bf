// Word splitting, number parsing and writing, padding and filtering, folders
// and the contact block of a chart record.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Strings.h"

namespace common {
namespace {

TEST(Strings, Words) {
  struct Case {
    std::string s;
    std::string delimiters;
    int n;
    std::string word;
    int position;
    int count;
  };
  // Word numbers and positions are 1-based. Position 0 and an empty word mean there is no such
  // word, which includes n = 0 and text made only of delimiters.
  const Case cases[] = {
      {"a,,b", ",", 2, "b", 4, 2},  // runs of delimiters count as one
      {"  hello world ", " ", 1, "hello", 3, 2},
      {"  hello world ", " ", 2, "world", 9, 2},
      {"abc", ",", 1, "abc", 1, 1},
      {"abc", ",", 2, "", 0, 1},
      {"abc", ",", 0, "", 0, 1},
      {"", ",", 1, "", 0, 0},
      {",,,", ",", 1, "", 0, 0},
      {"a b,c", " ,", 3, "c", 5, 3},
      {"x\xB0y", "\xB0", 2, "y", 3, 2},  // delimiters from the upper half
      {"Chart_1 5.3.1960.9:1500(55.4500N,37.3700E)", " ", 2, "5.3.1960.9:1500(55.4500N,37.3700E)",
       9, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.s << "' word " << c.n);
    // One delimiter set per case is shared by the three calls, so the word, its position and the
    // count all use the same split.
    const CharSet set = MakeCharSet(c.delimiters);
    EXPECT_EQ(ExtractWord(c.n, c.s, set), c.word);
    EXPECT_EQ(WordPosition(c.n, c.s, set), c.position);
    EXPECT_EQ(WordCount(c.s, set), c.count);
  }
}

TEST(Strings, StrToLong) {
  struct Case {
    const char* s;
    bool ok;
    std::int32_t value;
  };
  // Trailing blanks are accepted but leading ones are not. The minimum is written as -2147483647 -
  // 1 because the literal 2147483648 does not fit in an int32 before negation.
  const Case cases[] = {
      {"12", true, 12},
      {"-7  ", true, -7},
      {"+5", true, 5},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {" 5", false, 0},
      {"5a", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"1.0", false, 0},
      {"$10", false, 0},
      {"2147483648", false, 0},
      {"99999999999999999999", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    // The 4242 sentinel checks that a failed conversion leaves the output untouched.
    std::int32_t v = 4242;
    EXPECT_EQ(StrToLong(c.s, v), c.ok);
    EXPECT_EQ(v, c.ok ? c.value : 4242) << "left alone when false";
  }
}

TEST(Strings, StrToReal) {
  struct Case {
    const char* s;
    bool ok;
    double value;
  };
  // Unlike ParseNumber's cases, a leading blank fails here. "5." and ".5" pass but a lone "." does
  // not, and an exponent beyond the double range ("1e400") is rejected.
  const Case cases[] = {
      {"1.5", true, 1.5}, {"-2.25e2  ", true, -225},  {".5", true, 0.5},    {"5.", true, 5},
      {"+3", true, 3},    {"12.3045", true, 12.3045}, {"1E-2", true, 0.01}, {"1e", false, 0},
      {"e5", false, 0},   {"abc", false, 0},          {"1,5", false, 0},    {"nan", false, 0},
      {"inf", false, 0},  {"1e400", false, 0},        {" 3", false, 0},     {".", false, 0},
      {"", false, 0},     {"0x10", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    double v = 42.5;
    EXPECT_EQ(StrToReal(c.s, v), c.ok);
    EXPECT_EQ(v, c.ok ? c.value : 42.5);
  }
}

TEST(Strings, NumbersToText) {
  EXPECT_EQ(LongToStr(-42), "-42");
  // The arguments are width then decimals. The width only pads on the left and never cuts: "-2.50"
  // keeps 5 characters even with width 1.
  EXPECT_EQ(RealToStr(3.14159, 8, 4), "  3.1416");
  EXPECT_EQ(RealToStr(-2.5, 1, 2), "-2.50");
  EXPECT_EQ(RealToStr(55.7583333, 8, 4), " 55.7583");
  EXPECT_EQ(RealToStr(0, 5, 2), " 0.00");
  EXPECT_EQ(RealToStr(1234.5678, 0, 0), "1235");
  // The exact decimal value of the double 1e300 has 301 digits, plus the point and 2 decimals
  // gives 304 characters, so no length cap applies.
  EXPECT_EQ(RealToStr(1e300, 0, 2).size(), 304u);
}

TEST(Strings, PaddingAndFiltering) {
  EXPECT_EQ(CharStr('x', 3), "xxx");
  EXPECT_EQ(CharStr('x', 0), "");
  // A negative count gives an empty string, the same as zero.
  EXPECT_EQ(CharStr('x', -1), "");
  EXPECT_EQ(LeftPad("7", '0', 2), "07");
  EXPECT_EQ(LeftPad("123", '0', 2), "123");
  EXPECT_EQ(LeftPad("", '*', 3), "***");
  // A width below the text length, including a negative one, returns the text as is.
  EXPECT_EQ(LeftPad("ab", '*', -3), "ab");
  EXPECT_EQ(FilterOut("55.4500N", MakeCharSet("ENSW")), "55.4500");
  EXPECT_EQ(FilterOut("", MakeCharSet("E")), "");
  EXPECT_EQ(RemoveChar("Chart_1_", '_'), "Chart1");
  EXPECT_EQ(RemoveLastChar("abc"), "ab");
  EXPECT_EQ(RemoveLastChar(""), "");
}

TEST(Strings, Folders) {
  // Empty text and text ending in ':' or either slash come back unchanged. Only "/tmp" gets a '/'
  // appended.
  EXPECT_EQ(AddBackslash("C:"), "C:");
  EXPECT_EQ(AddBackslash(""), "");
  EXPECT_EQ(AddBackslash("/tmp"), "/tmp/");
  EXPECT_EQ(AddBackslash("/tmp/"), "/tmp/");
  EXPECT_EQ(AddBackslash("data\\"), "data\\");

  // ProgramFolder is expected to be an absolute path with a trailing '/', and to hold the test
  // binary test_common.
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(folder.front(), '/');
  EXPECT_TRUE(std::filesystem::exists(folder + "test_common")) << folder;
}

TEST(Strings, ExchangeBlocks) {
  char a[] = "abcdef";
  char b[] = "uvwxyz";
  // Only the first 3 bytes of each array are swapped. The rest, including the terminators, stay in
  // place.
  ExchangeBlocks(a, b, 3);
  EXPECT_STREQ(a, "uvwdef");
  EXPECT_STREQ(b, "abcxyz");
  ExchangeBlocks(a, b, 0);
  EXPECT_STREQ(a, "uvwdef");
}

TEST(Strings, ContactBlock) {
  struct Case {
    std::vector<std::string> lines;
    std::string email;
    std::vector<std::string> linesBack;
    std::string emailBack;
    const char* why;
  };
  const std::string longEmail(80, 'e');
  const std::string longLine(50, 'x');
  // Layout these cases rely on: byte 0 holds the e-mail length, the e-mail starts at byte 1 (at
  // most 70), the address starts at byte 71 with lines ended by '\r', and byte 140 is zero. That
  // leaves 140 - 71 = 69 address bytes.
  const Case cases[] = {
      {{"12 Main St", "Town"}, "a@b.c", {"12 Main St", "Town"}, "a@b.c", "plain"},
      {{}, "", {}, "", "empty"},
      {{"a", "", "b"}, "", {"a", "b"}, "", "empty lines vanish"},
      {{}, longEmail, {}, std::string(70, 'e'), "e-mail cut to 70"},
      // 51 + 51 joined characters, cut to 69: the second line keeps 18.
      {{longLine, longLine}, "", {longLine, std::string(18, 'x')}, "", "address cut to 69"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ContactBlock block;
    // Filling with 0xAA makes any byte PackAddress fails to write show up as garbage in the
    // checks.
    block.fill(0xAA);
    PackAddress(c.lines, c.email, block);
    EXPECT_EQ(block[0], c.emailBack.size());
    EXPECT_EQ(block[140], 0) << "always zero-terminated";
    // Stale contents check that UnpackAddress replaces its outputs rather than appending to them.
    std::vector<std::string> lines{"stale"};
    std::string email = "stale";
    UnpackAddress(block, lines, email);
    EXPECT_EQ(lines, c.linesBack);
    EXPECT_EQ(email, c.emailBack);
  }

  ContactBlock block{};
  PackAddress({"L1", "L2"}, "m@x", block);
  // The address is read as a C string from offset 71, so it relies on the terminator PackAddress
  // writes.
  const std::string address(reinterpret_cast<const char*>(block.data()) + 71);
  EXPECT_EQ(address, "L1\rL2\r");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()) + 1, 3), "m@x");
}

// A block from a file can hold anything: a length byte beyond 70 and an
// address without its zero. Unpacking stays inside the block.
TEST(Strings, ContactBlockFromGarbage) {
  // With every byte 0xFF, the length byte reads 255 and no '\r' or zero appears. The expected
  // result is a 70-character e-mail and one 70-character address line.
  ContactBlock block;
  block.fill(0xFF);
  std::vector<std::string> lines;
  std::string email;
  UnpackAddress(block, lines, email);
  EXPECT_EQ(email.size(), 70u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 70u);
}

}  // namespace
}  // namespace common
