#pragma once
// Helpers the text readers share: splitting a file into numbered lines,
// splitting a line at a separator without merging empty fields, and the
// whole-number parse with its -1000 mark.

#include <cstdint>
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

// The mark of a whole number that does not parse. A field that holds this
// very value counts as not parsing too.
inline constexpr std::int32_t NoNumber = -1000;

// The whole number in `s` (spaces around it allowed), or NoNumber.
std::int32_t WholeOrMark(std::string_view s);

// The decimal number in `s` (spaces around it allowed); false when it is not one.
bool ParseReal(std::string_view s, double& value);

// The bytes of `s` up to its first zero byte.
std::string_view UpToZero(std::string_view s);

}  // namespace converter
