#pragma once
// A text file of named sections with a scrambled index in front, read one
// section at a time (the town atlas keeps its regions in this form).
//
// Every line is stored scrambled by itself: the character at 1-based
// position i is XORed with (i * i) mod 21; the same step unscrambles. The
// file begins with index lines "name@first@end" (line numbers of the whole
// file from 0, index lines included; `end` is the line after the section's
// last). The index ends with the first line that begins with "[$"; the
// sections' text follows it.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/FileResult.h"
#include "common/ShortString.h"

namespace common {

class TMultiFile {
 public:
  // Reads the file and its index. A file that cannot be read leaves an empty
  // multi-file with the reason in OpenResult.
  explicit TMultiFile(std::string fileName);

  const std::string& FileName() const { return fileName_; }
  const FileResult& OpenResult() const { return openResult_; }

  int SectionCount() const { return static_cast<int>(index_.size()); }
  // The name of the i-th index line (0-based); empty outside the index.
  std::string SectionName(int i) const;

  // Positions the reader at the first line of the named section (names are
  // compared exactly). A name not in the index, or an index line whose line
  // numbers are not whole numbers, is an error; no section is open then and
  // EndOfSection is true.
  FileResult OpenSection(std::string_view name);
  // The same for the i-th index line (0-based), without a search by name.
  FileResult OpenSectionAt(int i);

  // The next line, unscrambled; empty past the end of the file. Each read
  // adds one to CurrentLine.
  std::string ReadLine();
  // The same into a short string, cut to maxLength characters (and to the
  // string's capacity).
  template <std::size_t N>
  void ReadShortLine(ShortString<N>& destination, int maxLength) {
    const std::string line = ReadLine();
    const std::size_t limit = static_cast<std::size_t>(std::clamp(maxLength, 0, 255));
    destination.Assign(std::string_view(line).substr(0, std::min(limit, N)));
  }

  bool EndOfSection() const { return currentLine_ >= sectionEnd_; }
  // The number of lines of the whole file, index included: a section whose
  // end lies beyond it is cut short.
  std::int32_t LineCount() const { return static_cast<std::int32_t>(lines_.size()); }
  std::int32_t CurrentLine() const { return currentLine_; }
  std::int32_t SectionEnd() const { return sectionEnd_; }

  // Scrambles and unscrambles: the one transformation of every line.
  static std::string Unscramble(std::string_view text);

 private:
  std::string_view Line(std::size_t n) const;

  std::string fileName_;
  FileResult openResult_;
  std::string content_;
  std::vector<std::pair<std::size_t, std::size_t>> lines_;  // start, length in content_
  std::vector<std::string> index_;                          // scrambled, as in the file
  std::size_t next_ = 0;                                    // the line ReadLine gives next
  std::int32_t currentLine_ = -1;
  std::int32_t sectionEnd_ = -1;
};

// One section of a multi-file to be written: its name and its lines.
struct MultiFileSection {
  std::string Name;
  std::vector<std::string> Lines;
};

// The bytes of a multi-file holding the sections in order (CR LF line ends).
// Fails when a name is empty or holds "@" or "[$", or a name or line holds
// a control character (a scrambled control character could turn into a
// line end).
FileResult MakeMultiFile(const std::vector<MultiFileSection>& sections, std::string& bytes);
// The same, written to a file atomically.
FileResult WriteMultiFile(const std::string& fileName,
                          const std::vector<MultiFileSection>& sections);

}  // namespace common
