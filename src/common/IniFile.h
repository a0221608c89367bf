#pragma once
// The sectioned key-value text file: "[Section]" lines, then "Key=Value"
// lines. Windows INI rules: section and key names are compared without
// regard to case (ASCII and the Cyrillic letters of code page 1251); the key
// is the text before the first '=', the value the text after it, both with
// surrounding blanks removed; lines starting with ';' and lines without '='
// are not keys. Where a section or key occurs twice, the first one counts.
//
// The whole file is held in memory. Untouched lines are written back as
// they were read; written keys keep their place and their original spelling;
// new keys go after the last key of their section, new sections at the end.
// Nothing reaches the disk until UpdateFile, which replaces the file
// atomically and reports failure as a value, leaving the old file intact.
// A UTF-8 byte-order mark before the first line is kept but is not part of
// the first line. Sections are found through an index of their folded names,
// so reading a file of many sections takes time in proportion to its size.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/FileResult.h"

namespace common {

class TIniFile {
 public:
  TIniFile() = default;
  // Reads the file. A file that does not exist reads as empty (and LoadResult
  // is Ok); an unreadable one too, with the reason in LoadResult.
  explicit TIniFile(std::string fileName);

  const std::string& FileName() const { return fileName_; }
  const FileResult& LoadResult() const { return loadResult_; }

  // Replaces the content with the given text (the file's bytes).
  void SetText(std::string_view text);
  // The content as it would be written.
  std::string Text() const;

  // Section names in file order, each name once, in its first spelling.
  std::vector<std::string> ReadSections() const;
  // Key names of a section in file order, each once.
  std::vector<std::string> ReadSection(std::string_view section) const;
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // A value that is not a whole number (or a real) gives the default.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t defaultValue) const;
  double ReadFloat(std::string_view section, std::string_view key, double defaultValue) const;
  // A whole number other than 0 is true, 0 is false; "true" and "false" (any
  // case) are taken as well; anything else gives the default.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  // False, and nothing changed, when the section or key name cannot be
  // stored (an empty key, a key with '=' or starting with ';' or '[', a
  // section name with ']', any name with a line break). Line breaks inside a
  // value become spaces, so that a value stays on its line.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInteger(std::string_view section, std::string_view key, std::int64_t value);
  // Shortest text that reads back as the same double.
  bool WriteFloat(std::string_view section, std::string_view key, double value);
  // Written as "1" or "0".
  bool WriteBool(std::string_view section, std::string_view key, bool value);

  // Removes every section of that name with all its lines.
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);

  // Writes the content to FileName, or to another file.
  FileResult UpdateFile() const;
  FileResult SaveTo(const std::string& fileName) const;

 private:
  struct Line {
    std::string raw;  // as read; empty for lines made here
    std::string key;  // empty when the line is not a key line
    std::string value;
    bool changed = false;
  };
  struct Section {
    std::string name;  // empty for the lines before the first section
    std::string rawHeader;
    bool headed = false;
    std::vector<Line> lines;
  };

  const Section* FindSection(std::string_view name) const;
  Section* FindSection(std::string_view name);
  const Line* FindKey(std::string_view section, std::string_view key) const;
  void IndexSections();

  std::string fileName_;
  FileResult loadResult_;
  std::vector<Section> sections_;
  // The folded name of each section to the index of its first occurrence.
  std::unordered_map<std::string, std::size_t> index_;
  bool byteOrderMark_ = false;
  std::string lineEnd_ = "\r\n";
};

}  // namespace common
