#pragma once
// Names typed or read in UTF-8, compared and stored where a code page lacks
// their letters.

#include <string>
#include <string_view>

namespace common {

// The key names are compared by in searches: ASCII letters in lower case,
// Latin letters without their diacritics (Zürich, ZURICH and Zurich all give
// "zurich"; ß gives "ss", ø "o"), combining marks dropped, typographic
// quotes and dashes as ASCII ones, runs of spaces as one space, no space at
// either end. Other characters (Cyrillic, Greek, ...) stay as they are.
std::string FoldName(std::string_view utf8);

// UTF-8 text in the Windows Cyrillic code page of chart records. A letter the
// page holds is kept; one it lacks is written in Latin letters: ä, ö, ü as
// ae, oe, ue (Müller → Mueller, also when the dots are a combining mark),
// the other Latin letters without their diacritics (é → e, ø → o, ß → ss);
// a character with no Latin form (Chinese, Arabic, ...) is left out, and a
// malformed UTF-8 byte too. Never "?" for a letter.
struct TCodePageText {
  std::string Text;      // 1251 bytes
  bool Changed = false;  // a character was written in other letters or left out
};
// `oneForOne` writes one character for each (ä → a, ß → s, a character
// without a Latin form → space), for files whose fields are columns.
TCodePageText Utf8ToWin1251Latin(std::string_view utf8, bool oneForOne = false);

}  // namespace common
