// DOS 866 <-> Windows 1251 tables, and 1251 <-> UTF-8 for display.

#include <gtest/gtest.h>

#include <string>

#include "common/CodePages.h"

namespace common {
namespace {

// DosToWinChar keeps ASCII unchanged and moves the DOS letters by fixed offsets: 128..175 go up by
// 64 (128 becomes 192, 175 becomes 239) and 224..239 go up by 16 (224 becomes 240). Eleven other
// upper bytes become signs, and every remaining byte from 128 to 255 becomes a space.
TEST(CodePages, DosToWindows) {
  struct Pair {
    int dos, win;
  };
  const Pair cases[] = {
      {'A', 'A'}, {'z', 'z'}, {127, 127}, {128, 192}, {159, 223}, {160, 224},
      {175, 239}, {224, 240}, {239, 255},  // the letters
      {240, 161}, {241, 191}, {242, 171}, {243, 187}, {244, 34},  {245, 34},
      {248, 176}, {249, 183}, {250, 183}, {253, 164}, {254, 183}, {176, ' '},
      {219, ' '}, {246, ' '}, {247, ' '}, {251, ' '}, {252, ' '}, {255, ' '},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dos);
    EXPECT_EQ(DosToWinChar(static_cast<std::uint8_t>(c.dos)), c.win);
  }
  int kept = 0;
  // Only a non-space result counts, so any upper byte gaining a mapping beyond the 64 letters and
  // the 11 listed signs would break the total.
  for (int b = 128; b < 256; ++b) kept += DosToWinChar(static_cast<std::uint8_t>(b)) != ' ';
  EXPECT_EQ(kept, 64 + 11) << "the letters and the listed signs, nothing else";
}

// The reverse table keeps the same letter offsets the other way round, and any Windows byte with
// no DOS form becomes a space.
TEST(CodePages, WindowsToDos) {
  struct Pair {
    int win, dos;
  };
  const Pair cases[] = {
      {'A', 'A'}, {192, 128}, {223, 159}, {224, 160}, {239, 175}, {240, 224}, {255, 239},
      {161, 240}, {164, 253}, {171, 242}, {176, 248}, {183, 249}, {187, 243}, {191, 241},
      {168, ' '}, {184, ' '}, {128, ' '}, {185, ' '},  // YO, yo, DJE, numero: no DOS byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.win);
    EXPECT_EQ(WinToDosChar(static_cast<std::uint8_t>(c.win)), c.dos);
  }
  int kept = 0;
  for (int b = 128; b < 256; ++b) kept += WinToDosChar(static_cast<std::uint8_t>(b)) != ' ';
  // Seven signs rather than eleven: 244 and 245 both give 34, which is ASCII and not counted, and
  // 249, 250 and 254 all give 183, so the eleven DOS signs land on only seven distinct upper
  // Windows bytes.
  EXPECT_EQ(kept, 64 + 7);
}

TEST(CodePages, RoundTrips) {
  for (int b = 0; b < 256; ++b) {
    const auto win = static_cast<std::uint8_t>(b);
    // A byte is checked only if it has a DOS form: ASCII, the letters from 192 up, or a sign that
    // does not come back as a space.
    const bool mapped = b < 128 || b >= 192 || WinToDosChar(win) != ' ';
    if (mapped) {
      EXPECT_EQ(DosToWinChar(WinToDosChar(win)), win) << b;
    }
  }
  const std::string name = "\xCF\xE5\xF2\xF0\xEE\xE2 \xC8\xE2\xE0\xED";  // "Петров Иван" in 1251
  // Each letter follows the letter offsets, for example 0xCF (207) minus 64 gives 0x8F (143), and
  // 0xF2 (242) minus 16 gives 0xE2 (226). The space passes unchanged.
  EXPECT_EQ(WinToDos(name), "\x8F\xA5\xE2\xE0\xAE\xA2 \x88\xA2\xA0\xAD");
  EXPECT_EQ(DosToWin(WinToDos(name)), name);
}

TEST(CodePages, Windows1251ToUtf8) {
  struct Case {
    std::string win;
    std::string utf8;
  };
  const Case cases[] = {
      {"\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
      {"\xA8\xB8", "Ёё"},
      {"\xB0", "°"},
      {"\x88", "€"},
      {"\xB9", "№"},
      {"abc 123", "abc 123"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Win1251ToUtf8(c.win), c.utf8);
    // Each pair is checked in both directions, so the conversion must be exact both ways and not
    // merely readable.
    EXPECT_EQ(Utf8ToWin1251(c.utf8), c.win);
  }
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToWin1251(Win1251ToUtf8(all)), all) << "every byte survives, 152 included";
}

TEST(CodePages, Utf8ToWin1251Replacements) {
  struct Case {
    std::string utf8;
    std::string win;
    const char* why;
  };
  const Case cases[] = {
      {"日", "?", "not in the page"},
      {"a\xFF"
       "b",
       "a?b", "invalid byte"},
      {"\xD0", "?", "cut short at the end"},
      {"\xC0\x80", "?", "overlong"},
      {"\xED\xA0\x80", "?", "surrogate"},
      {"\xD0\xD0\x9F", "?\xCF", "cut short before a good character"},
  };
  // Each bad or unmappable sequence gives exactly one '?'. In the last case the cut-short lead
  // byte uses up only itself, so the complete two-byte character after it is still decoded.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Utf8ToWin1251(c.utf8), c.win);
  }
}

}  // namespace
}  // namespace common
