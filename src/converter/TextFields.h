#pragma once
// Helpers the text readers share: splitting a file into numbered lines,
// splitting a line at a separator without merging empty fields, and the
// whole-number parse.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace converter {

struct TTextLine {
  int Number;             // 1-based
  std::string_view Text;  // without its line end
};

// The lines of a text file. A line ends at CR LF, LF or a lone CR; the empty
// piece after a final line end is not a line.
std::vector<TTextLine> SplitLines(std::string_view content);

// True when the line holds nothing but spaces and tabs.
bool IsBlank(std::string_view line);

// Every field between separators, empty fields kept ("a;;b" has three).
std::vector<std::string_view> SplitFields(std::string_view line, char separator);

std::string_view TrimSpaces(std::string_view s);

// The whole number in `s` (spaces around it allowed); empty when `s` is not
// one or does not fit 32 bits.
std::optional<std::int32_t> Whole(std::string_view s);

// The decimal number in `s` (spaces around it allowed); false when it is not one.
bool ParseReal(std::string_view s, double& value);

// The text of a file in the Windows Cyrillic code page, as the readers take
// it: a file in UTF-8 (well-formed, with at least one character beyond
// ASCII, or with a byte-order mark) is decoded, characters the page lacks
// written in Latin letters one for one (ü → u, so that columns stay where
// they are; common/Latin.h); any other file is taken as it is. `changedLines`,
// when given, gets the number of lines that lost a letter that way.
std::string InWindowsCodePage(std::string_view content, int* changedLines = nullptr);

// The bytes of `s` up to its first zero byte.
std::string_view UpToZero(std::string_view s);

}  // namespace converter
