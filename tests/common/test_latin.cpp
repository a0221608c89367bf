// Names folded for searches and written into the chart record's code page.

#include <gtest/gtest.h>

#include <string>

#include "common/CodePages.h"
#include "common/Latin.h"

namespace common {
namespace {

TEST(Latin, FoldNameIgnoresCaseDiacriticsAndSpacing) {
  const struct {
    const char* utf8;
    const char* folded;
  } cases[] = {
      {"Zürich", "zurich"},
      {"ZURICH", "zurich"},
      {"Zuerich", "zuerich"},        // the ASCII form stays what it is
      {"Zu\xCC\x88rich", "zurich"},  // u + combining diaeresis
      {"São Paulo", "sao paulo"},
      {"  Thanh   Hóa ", "thanh hoa"},
      {"Hồ Chí Minh", "ho chi minh"},  // Vietnamese: Latin Extended Additional
      {"Łódź", "lodz"},                // ł does not decompose
      {"Straße", "strasse"},
      {"Ørsta", "orsta"},
      {"Kraków\u2019s", "krakow's"},  // typographic apostrophe
      {"Москва", "Москва"},           // other scripts stay as written
  };
  for (const auto& c : cases) EXPECT_EQ(FoldName(c.utf8), c.folded) << c.utf8;
}

TEST(Latin, LettersTheCodePageLacksAreWrittenInLatin) {
  const struct {
    const char* utf8;
    const char* stored;  // as UTF-8 of the 1251 bytes
    bool changed;
  } cases[] = {
      {"Zoë Müller", "Zoe Mueller", true},
      {"Ärger Öl Übel", "Aerger Oel Uebel", true},
      {"Mu\xCC\x88ller", "Mueller", true},  // the dots as a combining mark
      {"Élodie Søren", "Elodie Soren", true},
      {"Straße", "Strasse", true},
      {"Łukasz Dvořák", "Lukasz Dvorak", true},
      {"Пётр Ильич", "Пётр Ильич", false},  // the page holds Cyrillic
      {"Jean «le» Brun", "Jean «le» Brun", false},
      {"李 Wei", " Wei", true},  // no Latin form: left out, never "?"
      {"plain", "plain", false},
  };
  for (const auto& c : cases) {
    const TCodePageText t = Utf8ToWin1251Latin(c.utf8);
    EXPECT_EQ(Win1251ToUtf8(t.Text), c.stored) << c.utf8;
    EXPECT_EQ(t.Changed, c.changed) << c.utf8;
    EXPECT_EQ(t.Text.find('?'), std::string::npos) << c.utf8;
  }
  // One for one, for files of columns.
  EXPECT_EQ(Win1251ToUtf8(Utf8ToWin1251Latin("Müller|Straße|李|", true).Text), "Muller|Strase| |");
}

}  // namespace
}  // namespace common
