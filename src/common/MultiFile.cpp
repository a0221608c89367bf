/*
 * Reads and writes a line-based file of named sections: index lines, an end mark beginning "[$",
 * then the section bodies, with every line passed through Unscramble. The constructor reads the
 * whole file, records where each line starts and ends, and collects the index lines. OpenSection
 * or OpenSectionAt then sets the cursor next_ to a section's first line for ReadLine.
 * MakeMultiFile builds the same layout from sections in memory, and WriteMultiFile saves it
 * atomically.
 */
#include "common/MultiFile.h"

#include "common/AtomicFile.h"
#include "common/Strings.h"

namespace common {
namespace {

constexpr std::string_view kIndexEnd = "[$";
// The atlas is a few megabytes; anything far larger is not a multi-file.
constexpr std::size_t kMaxFileSize = 256u << 20;

// The '@'-separated field n (from 1), empty fields kept.
std::string_view Field(std::string_view s, int n) {
  for (int k = 1; k < n; ++k) {
    const std::size_t at = s.find('@');
    if (at == std::string_view::npos) return {};
    s.remove_prefix(at + 1);
  }
  return s.substr(0, s.find('@'));
}

bool HasControl(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

}  // namespace

std::string TMultiFile::Unscramble(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::size_t position = i + 1;
    // The XOR value depends only on the 1-based position (1 for position 1, 25 % 21 = 4 for
    // position 5), so applying it twice restores the text and one function serves both directions.
    out[i] = static_cast<char>(out[i] ^ static_cast<char>((position * position) % 21));
  }
  return out;
}

TMultiFile::TMultiFile(std::string fileName) : fileName_(std::move(fileName)) {
  bool missing = false;
  openResult_ = ReadWholeFile(fileName_, content_, missing, kMaxFileSize);
  if (!openResult_.Ok) content_.clear();

  std::size_t pos = 0;
  while (pos < content_.size()) {
    std::size_t end = content_.find('\n', pos);
    if (end == std::string::npos) end = content_.size();
    std::size_t length = end - pos;
    if (length > 0 && content_[pos + length - 1] == '\r') --length;
    lines_.emplace_back(pos, length);
    pos = end + 1;
  }

  while (next_ < lines_.size()) {
    const std::string_view raw = Line(next_++);
    const std::string plain = Unscramble(raw);
    // next_ is left just past the end mark, or at the end when there is none; lines holding "[$"
    // anywhere else are not taken as index entries.
    if (plain.rfind(kIndexEnd, 0) == 0) break;
    if (plain.find(kIndexEnd) == std::string::npos) index_.emplace_back(raw);
  }
}

std::string_view TMultiFile::Line(std::size_t n) const {
  if (n >= lines_.size()) return {};
  return std::string_view(content_).substr(lines_[n].first, lines_[n].second);
}

std::string TMultiFile::SectionName(int i) const {
  if (i < 0 || i >= SectionCount()) return {};
  return std::string(Field(Unscramble(index_[static_cast<std::size_t>(i)]), 1));
}

FileResult TMultiFile::OpenSection(std::string_view name) {
  const std::string key = Unscramble(std::string(name) + "@");
  // Because the XOR depends only on position, the scrambled "name@" is a prefix of the scrambled
  // index line, so no entry needs to be unscrambled to compare.
  for (std::size_t i = 0; i < index_.size(); ++i)
    if (index_[i].rfind(key, 0) == 0) return OpenSectionAt(static_cast<int>(i));
  currentLine_ = -1;
  sectionEnd_ = -1;
  return FileResult::Failure("\"" + fileName_ + "\": no section \"" + std::string(name) + "\"");
}

FileResult TMultiFile::OpenSectionAt(int i) {
  currentLine_ = -1;
  sectionEnd_ = -1;
  if (i < 0 || i >= SectionCount())
    return FileResult::Failure("\"" + fileName_ + "\": no section number " + std::to_string(i));
  const std::string plain = Unscramble(index_[static_cast<std::size_t>(i)]);
  std::int32_t start = 0;
  std::int32_t end = 0;
  if (!StrToLong(Field(plain, 2), start) || !StrToLong(Field(plain, 3), end) || start < 0) {
    return FileResult::Failure("\"" + fileName_ + "\": the index line of section \"" +
                               std::string(Field(plain, 1)) + "\" has no valid line numbers");
  }
  next_ = static_cast<std::size_t>(start);
  currentLine_ = start;
  sectionEnd_ = end;
  return FileResult::Success();
}

std::string TMultiFile::ReadLine() {
  const std::string line = Unscramble(Line(next_));
  if (next_ < lines_.size()) ++next_;
  // Past the last line ReadLine gives empty strings; currentLine_ stops at INT32_MAX instead of
  // overflowing.
  if (currentLine_ < INT32_MAX) ++currentLine_;
  return line;
}

FileResult MakeMultiFile(const std::vector<MultiFileSection>& sections, std::string& bytes) {
  bytes.clear();
  const std::size_t indexLines = sections.size() + 1;  // the index and its end mark
  std::size_t first = indexLines;
  std::string index;
  std::string body;
  for (const MultiFileSection& s : sections) {
    if (s.Name.empty() || s.Name.find('@') != std::string::npos ||
        s.Name.find(kIndexEnd) != std::string::npos || HasControl(s.Name)) {
      return FileResult::Failure("Section name \"" + s.Name +
                                 "\" cannot be stored in a multi-file");
    }
    for (const std::string& line : s.Lines) {
      // Refusing bytes below 32 also keeps scrambled lines free of CR and LF: XOR with a value
      // below 32 leaves bits 5 to 7 alone, so a byte of 32 or more stays at 32 or more.
      if (HasControl(line)) {
        return FileResult::Failure("A line of section \"" + s.Name +
                                   "\" holds a control character");
      }
      body += TMultiFile::Unscramble(line) + "\r\n";
    }
    // Example: sections of 3 and 2 lines give indexLines 3, so the index reads "A@3@6" and "B@6@8"
    // before scrambling; the end number is one past the section's last line.
    const std::size_t end = first + s.Lines.size();
    index +=
        TMultiFile::Unscramble(s.Name + "@" + std::to_string(first) + "@" + std::to_string(end)) +
        "\r\n";
    first = end;
  }
  // OpenSectionAt reads these numbers into int32, so larger ones could not be read back.
  if (first > INT32_MAX) return FileResult::Failure("Too many lines for a multi-file");
  bytes = index + TMultiFile::Unscramble(std::string(kIndexEnd) + "]") + "\r\n" + body;
  return FileResult::Success();
}

FileResult WriteMultiFile(const std::string& fileName,
                          const std::vector<MultiFileSection>& sections) {
  std::string bytes;
  const FileResult made = MakeMultiFile(sections, bytes);
  if (!made.Ok) return made;
  return WriteFileAtomically(fileName, bytes);
}

}  // namespace common
