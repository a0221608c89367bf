/*
 * Parses the whole text into a list of sections, each a list of lines that keep their raw text,
 * and writes it back by joining those lines again. index_ maps folded names to the first section
 * of each name, so it must be rebuilt whenever positions in sections_ shift, as SetText and
 * EraseSection do; WriteString only appends a section and so adds a single entry. Reads go through
 * FindSection and FindKey, and a write marks a line changed so that Text emits "key=value" in
 * place of its raw text.
 */
#include "common/IniFile.h"

#include <algorithm>
#include <charconv>

#include "common/AtomicFile.h"
#include "common/Strings.h"

namespace common {
namespace {

// Case folding of code page 1251 for name comparison: ASCII letters and the
// Cyrillic letters (192..223 to 224..255, YO 168 to 184).
unsigned char Fold(unsigned char c) {
  // Each range is shifted by 32: 'A'..'Z' to 'a'..'z' and bytes 192..223 to 224..255, so 'Q' (81)
  // becomes 113 ('q').
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 192 && c <= 223) return static_cast<unsigned char>(c + 32);
  if (c == 168) return 184;
  return c;
}

std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(Fold(static_cast<unsigned char>(c)));
  return folded;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool HasLineBreak(std::string_view s) {
  return s.find('\n') != std::string_view::npos || s.find('\r') != std::string_view::npos;
}

bool ValidSectionName(std::string_view name) {
  return !HasLineBreak(name) && name.find(']') == std::string_view::npos;
}

// A key starting with ';' would read back as a comment, one starting with '[' as a section header,
// and an '=' inside it would split it at the wrong place.
bool ValidKey(std::string_view key) {
  return !key.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos &&
         key.front() != ';' && key.front() != '[';
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  std::string content;
  bool missing = false;
  const FileResult read = ReadWholeFile(fileName_, content, missing);
  // A missing file leaves loadResult_ at its default; any other read error is kept and the object
  // starts empty.
  if (!read.Ok && !missing) loadResult_ = read;
  SetText(read.Ok ? content : std::string());
}

void TIniFile::SetText(std::string_view text) {
  sections_.clear();
  // Entry 0 is the unheaded section for the lines before the first header, so sections_ is never
  // empty and sections_.back() below always exists.
  sections_.push_back(Section{});
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  byteOrderMark_ = text.starts_with(kByteOrderMark);
  if (byteOrderMark_) text.remove_prefix(kByteOrderMark.size());
  // Written back with the line ends the text came with; new files get CR LF.
  const std::size_t firstBreak = text.find('\n');
  // Decided from the first line feed only: "a\nb\r\n" counts as bare line feeds and is written
  // back with "\n" throughout, and text with no line feed gets CR LF.
  const bool bareLineFeeds =
      firstBreak != std::string_view::npos && (firstBreak == 0 || text[firstBreak - 1] != '\r');
  lineEnd_ = bareLineFeeds ? "\n" : "\r\n";
  std::size_t pos = 0;
  // A final line feed ends the loop with pos equal to the size, so no empty last line is added;
  // Text puts a line end after every line, which restores it.
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    // Every CR before the line feed goes: a stray one would come back as
    // part of the line end and change the file on every save.
    while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view trimmed = Trim(raw);
    if (!trimmed.empty() && trimmed.front() == '[') {
      const std::size_t close = trimmed.find(']');
      Section s;
      s.headed = true;
      // rawHeader keeps the line as read, so "[ Main ] ; note" is written back unchanged while its
      // name is "Main"; without ']' the name is the rest of the line.
      s.rawHeader = std::string(raw);
      s.name = std::string(Trim(
          trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
      sections_.push_back(std::move(s));
      continue;
    }
    Line line;
    line.raw = std::string(raw);
    const std::size_t eq = trimmed.find('=');
    // Comment lines and lines without '=' keep an empty key, which is how every lookup tells them
    // from key lines; "=x" also ends up with an empty key after trimming.
    if (!trimmed.empty() && trimmed.front() != ';' && eq != std::string_view::npos) {
      line.key = std::string(Trim(trimmed.substr(0, eq)));
      line.value = std::string(Trim(trimmed.substr(eq + 1)));
    }
    sections_.back().lines.push_back(std::move(line));
  }
  IndexSections();
}

void TIniFile::IndexSections() {
  index_.clear();
  for (std::size_t i = 0; i < sections_.size(); ++i)
    if (sections_[i].headed) index_.try_emplace(Folded(sections_[i].name), i);
}

std::string TIniFile::Text() const {
  std::string out = byteOrderMark_ ? "\xEF\xBB\xBF" : "";
  for (const Section& s : sections_) {
    if (s.headed) out += (s.rawHeader.empty() ? "[" + s.name + "]" : s.rawHeader) + lineEnd_;
    for (const Line& line : s.lines) {
      // A changed line loses its original spacing: " a = 1 " written with 2 comes out as "a=2".
      out += (line.changed ? line.key + "=" + line.value : line.raw) + lineEnd_;
    }
  }
  return out;
}

const TIniFile::Section* TIniFile::FindSection(std::string_view name) const {
  const auto found = index_.find(Folded(Trim(name)));
  return found == index_.end() ? nullptr : &sections_[found->second];
}

TIniFile::Section* TIniFile::FindSection(std::string_view name) {
  return const_cast<Section*>(static_cast<const TIniFile*>(this)->FindSection(name));
}

const TIniFile::Line* TIniFile::FindKey(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return nullptr;
  const std::string_view wanted = Trim(key);
  for (const Line& line : s->lines) {
    if (!line.key.empty() && SameName(line.key, wanted)) return &line;
  }
  return nullptr;
}

std::vector<std::string> TIniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const Section& s : sections_) {
    // Comparing with the pointer FindSection returns skips every later section with the same
    // folded name.
    if (s.headed && FindSection(s.name) == &s) names.push_back(s.name);
  }
  return names;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  const Section* s = FindSection(section);
  if (s == nullptr) return keys;
  for (const Line& line : s->lines) {
    if (line.key.empty()) continue;
    const bool seen = std::any_of(keys.begin(), keys.end(),
                                  [&](const std::string& k) { return SameName(k, line.key); });
    if (!seen) keys.push_back(line.key);
  }
  return keys;
}

bool TIniFile::SectionExists(std::string_view section) const {
  return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindKey(section, key) != nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
  const Line* line = FindKey(section, key);
  return line != nullptr ? line->value : std::string(defaultValue);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const {
  const Line* line = FindKey(section, key);
  std::int32_t value = defaultValue;
  if (line == nullptr || !StrToLong(line->value, value)) return defaultValue;
  return value;
}

double TIniFile::ReadFloat(std::string_view section, std::string_view key,
                           double defaultValue) const {
  const Line* line = FindKey(section, key);
  double value = defaultValue;
  if (line == nullptr || !StrToReal(line->value, value)) return defaultValue;
  return value;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  const Line* line = FindKey(section, key);
  if (line == nullptr) return defaultValue;
  std::int32_t n = 0;
  // Numbers are tried first, so "2" and "-1" read as true; only then are "true" and "false"
  // matched without regard to case.
  if (StrToLong(line->value, n)) return n != 0;
  if (SameName(line->value, "true")) return true;
  if (SameName(line->value, "false")) return false;
  return defaultValue;
}

bool TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  key = Trim(key);
  section = Trim(section);
  if (!ValidKey(key) || !ValidSectionName(section)) return false;
  std::string clean(value);
  std::replace(clean.begin(), clean.end(), '\r', ' ');
  std::replace(clean.begin(), clean.end(), '\n', ' ');
  // Reads trim values, so trimming here means " x " reads back as written; "a\nb" is stored as "a
  // b".
  clean = std::string(Trim(clean));  // reads back as it was written

  Section* s = FindSection(section);
  if (s == nullptr) {
    Section added;
    added.name = std::string(section);
    added.headed = true;
    sections_.push_back(std::move(added));
    // The pointer is taken after push_back because the push can reallocate sections_; the new
    // section is last, so one index entry is enough.
    s = &sections_.back();
    index_.try_emplace(Folded(s->name), sections_.size() - 1);
  }
  for (Line& line : s->lines) {
    // An existing key keeps its position and original spelling; only the value changes, and from
    // now on the line is written as key=value.
    if (!line.key.empty() && SameName(line.key, key)) {
      line.value = clean;
      line.changed = true;
      return true;
    }
  }
  Line line;
  line.key = std::string(key);
  line.value = std::move(clean);
  line.changed = true;
  // After the last key line, before trailing blank lines and comments.
  auto lastKey = std::find_if(s->lines.rbegin(), s->lines.rend(),
                              [](const Line& l) { return !l.key.empty(); });
  // base() of the reverse iterator points just past the last key line, and with no key lines it is
  // begin, so the key goes first. Example: lines "a=1", "; c", "" receive "b=2" between "a=1" and
  // "; c".
  s->lines.insert(lastKey.base(), std::move(line));
  return true;
}

bool TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int64_t value) {
  return WriteString(section, key, std::to_string(value));
}

bool TIniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  char buffer[64];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return false;
  return WriteString(section, key,
                     std::string_view(buffer, static_cast<std::size_t>(ptr - buffer)));
}

bool TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

void TIniFile::EraseSection(std::string_view section) {
  section = Trim(section);
  // Unlike the lookups, this removes every headed section of that name, not only the first; the
  // unheaded leading section is never removed.
  std::erase_if(sections_, [&](const Section& s) { return s.headed && SameName(s.name, section); });
  IndexSections();
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  Section* s = FindSection(section);
  if (s == nullptr) return;
  key = Trim(key);
  auto it = std::find_if(s->lines.begin(), s->lines.end(),
                         [&](const Line& l) { return !l.key.empty() && SameName(l.key, key); });
  // Only the first matching key line goes; a later duplicate in the same section then becomes the
  // one that is read.
  if (it != s->lines.end()) s->lines.erase(it);
}

FileResult TIniFile::UpdateFile() const { return SaveTo(fileName_); }

FileResult TIniFile::SaveTo(const std::string& fileName) const {
  return WriteFileAtomically(fileName, Text());
}

}  // namespace common
