/*
 * Walks UTF-8 text code point by code point and uses a sorted table of plain ASCII forms of Latin
 * letters either to build a search key or to produce Windows Cyrillic text. FoldName lowercases
 * ASCII and collapses spaces; Utf8ToWin1251Latin keeps what the code page holds and writes other
 * letters in Latin letters.
 */
#include "common/Latin.h"

#include <algorithm>
#include <iterator>

#include "common/CodePages.h"
#include "common/Utf8.h"
#include "common/tables/LatinLetters.h"

namespace common {
namespace {

// The plain ASCII form of a Latin letter or sign, nullptr when it has none.
const char* AsciiForm(char32_t cp) {
  const auto* begin = std::begin(tables::kLatinLetters);
  const auto* end = std::end(tables::kLatinLetters);
  // lower_bound relies on kLatinLetters being sorted by CodePoint.
  const auto* it = std::lower_bound(
      begin, end, cp, [](const tables::LatinLetter& l, char32_t c) { return l.CodePoint < c; });
  return it != end && it->CodePoint == cp ? it->Ascii : nullptr;
}

bool IsCombiningMark(char32_t cp) {
  return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
         (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
         (cp >= 0xFE20 && cp <= 0xFE2F);
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void AppendCodePoint(std::string& out, std::string_view s, std::size_t from, std::size_t to) {
  out.append(s.substr(from, to - from));
}

// The German letters with two dots are written with an "e" (the usual
// transliteration of names); every other letter loses its marks.
constexpr char32_t kDiaeresis = 0x0308;
const char* UmlautForm(char32_t cp) {
  switch (cp) {
    case U'ä':
      return "ae";
    case U'ö':
      return "oe";
    case U'ü':
      return "ue";
    case U'Ä':
      return "Ae";
    case U'Ö':
      return "Oe";
    case U'Ü':
      return "Ue";
    default:
      return nullptr;
  }
}

}  // namespace

std::string FoldName(std::string_view utf8) {
  std::string folded;
  folded.reserve(utf8.size());
  bool space = false;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    const char32_t cp = NextCodePoint(utf8, i);
    std::string piece;
    if (cp < 0x80) {
      piece.push_back(static_cast<char>(cp));
    } else if (IsCombiningMark(cp)) {
      // A combining mark adds nothing, so "u" followed by U+0308 folds like "u".
      continue;
    } else if (const char* ascii = AsciiForm(cp)) {
      piece = ascii;
    } else {
      AppendCodePoint(piece, utf8, start, i);
    }
    for (char c : piece) {
      // Any byte up to ' ' (tab, line feed, control bytes) counts as a space; space is set only
      // once something has been written and is emitted only before the next character, so "
      // Zürich   Ost " becomes "zurich ost".
      if (static_cast<unsigned char>(c) <= ' ') {
        space = !folded.empty();
        continue;
      }
      if (space) folded.push_back(' ');
      space = false;
      folded.push_back(LowerAscii(c));
    }
  }
  return folded;
}

TCodePageText Utf8ToWin1251Latin(std::string_view utf8, bool oneForOne) {
  TCodePageText result;
  result.Text.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    const char32_t cp = NextCodePoint(utf8, i);
    if (cp < 0x80) {
      result.Text.push_back(static_cast<char>(cp));
      continue;
    }
    const bool malformed =
        cp == 0xFFFD && utf8.substr(start, i - start) != std::string_view("\xEF\xBF\xBD");
    const std::string single =
        malformed ? std::string() : Utf8ToWin1251(utf8.substr(start, i - start), '\0');
    // Only a single non-zero byte counts as a character the code page holds.
    if (single.size() == 1 && single[0] != '\0') {
      result.Text += single;
      continue;
    }
    result.Changed = true;
    if (oneForOne) {
      // Only the first character of the ASCII form is kept, so a form of two letters gives one;
      // combining marks write nothing here.
      const char* ascii = IsCombiningMark(cp) ? "" : AsciiForm(cp);
      if (!ascii) ascii = " ";
      if (*ascii) result.Text.push_back(*ascii);
    } else if (cp == kDiaeresis && !result.Text.empty() &&
               std::string_view("aouAOU").find(result.Text.back()) != std::string_view::npos) {
      result.Text.push_back('e');
    } else if (const char* umlaut = UmlautForm(cp)) {
      result.Text += umlaut;
    } else if (const char* ascii = AsciiForm(cp)) {
      result.Text += ascii;
    }
  }
  return result;
}

}  // namespace common
