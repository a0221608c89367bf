/*
 * Gives the text readers their line and field splitting, trimming and number parsing, and converts
 * a file's bytes to the Windows Cyrillic code page before they are split. The views returned point
 * into the string passed in, so that string must outlive every line and field taken from it.
 */
#include "converter/TextFields.h"

#include <algorithm>

#include "common/CodePages.h"
#include "common/Latin.h"
#include "common/Strings.h"
#include "common/Utf8.h"

namespace converter {

std::vector<TTextLine> SplitLines(std::string_view content) {
  std::vector<TTextLine> lines;
  std::size_t start = 0;
  int number = 0;
  while (start < content.size()) {
    std::size_t end = content.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back({++number, content.substr(start)});
      break;
    }
    lines.push_back({++number, content.substr(start, end - start)});
    start = end + 1;
    // A CR followed by LF is one line end; without this step the LF would start an extra empty
    // line.
    if (content[end] == '\r' && start < content.size() && content[start] == '\n') ++start;
  }
  return lines;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::vector<std::string_view> SplitFields(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    std::size_t end = line.find(separator, start);
    // Without the separator the rest is the last field, so an empty line gives one empty field and
    // a trailing separator gives an empty last field.
    if (end == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
}

std::string_view TrimSpaces(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return s.substr(s.size());  // empty, but never a null pointer
  const std::size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

std::optional<std::int32_t> Whole(std::string_view s) {
  std::int32_t value = 0;
  // Spaces and tabs around the number are trimmed before StrToLong sees the text.
  if (!common::StrToLong(TrimSpaces(s), value)) return std::nullopt;
  return value;
}

bool ParseReal(std::string_view s, double& value) {
  return common::StrToReal(TrimSpaces(s), value);
}

std::string InWindowsCodePage(std::string_view content, int* changedLines) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const bool marked = content.starts_with(kByteOrderMark);
  if (marked) content.remove_prefix(kByteOrderMark.size());
  // With a byte-order mark the rest must be valid UTF-8, without one LooksLikeUtf8 decides;
  // otherwise the bytes are returned as they are, minus any mark.
  if (!(marked ? common::IsValidUtf8(content) : common::LooksLikeUtf8(content)))
    return std::string(content);
  std::string text;
  text.reserve(content.size());
  while (!content.empty()) {
    // Each piece runs up to and including its LF so that changed lines can be counted; a last
    // piece without an LF makes find return npos, which the min turns into the end. Only LF
    // separates pieces here, so a file ending lines in lone CRs counts as one line.
    const std::size_t end = std::min(content.find('\n'), content.size() - 1);
    const common::TCodePageText line = common::Utf8ToWin1251Latin(content.substr(0, end + 1), true);
    text += line.Text;
    if (line.Changed && changedLines) ++*changedLines;
    content.remove_prefix(end + 1);
  }
  return text;
}

std::string_view UpToZero(std::string_view s) {
  const std::size_t zero = s.find('\0');
  return zero == std::string_view::npos ? s : s.substr(0, zero);
}

}  // namespace converter
