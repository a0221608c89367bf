/*
 * Reads and writes model files, which are INI text with one OPTIONS section (header, style, cycle
 * type, event count) and one section per event. Each event section goes through the same
 * VisitKindKeys call, given either a KeyReader or a KeyWriter, so the keys of each event kind are
 * listed once and reading and writing stay in step. Values pass through the Read*Value and
 * Write*Value helpers. The byte, integer and double readers leave their target unchanged on
 * missing or bad text. ModelFileDamage checks a file that loading would accept only in part.
 */
#include "natal/ModelFile.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "common/AtomicFile.h"
#include "common/IniFile.h"
#include "natal/EvList.h"

namespace natal {

namespace {

constexpr std::string_view kOptions = "OPTIONS";
// This is the default for _H, which tells a section with no _H line from one with an empty _H; a
// section whose _H is exactly this text is also taken as no event.
constexpr std::string_view kAbsent = "The string absent";
// This is the default for WEIGHT: if it survives the read, no usable WEIGHT was found and the
// entry gets weight 1.0.
constexpr double kWeightMissing = 1e10;

// Token separators for sets and qualifiers are the comma, the blank, and every control character
// (codes below 32, which include tab and line ends, and DEL).
bool IsSplit(char c) {
  return c == ',' || c == ' ' || static_cast<unsigned char>(c) < 32 || c == 127;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A whole number in decimal (optional sign) or "0x" hexadecimal.
bool ReadWhole(std::string_view text, long long& value, bool* hex = nullptr) {
  std::string_view s = Trim(text);
  if (hex) *hex = false;
  // The size must be over 2, so a bare "0x" falls to the decimal path and fails there because
  // parsing stops after the "0". Hex takes no sign and is refused above 0xFFFFFFFF.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    if (hex) *hex = true;
    s.remove_prefix(2);
    unsigned long long u = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), u, 16);
    if (ec != std::errc() || end != s.data() + s.size() || u > 0xFFFFFFFFull) return false;
    value = static_cast<long long>(u);
    return true;
  }
  // from_chars accepts a leading '-' but not a '+', so the '+' is stripped here.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
  return ec == std::errc() && end == s.data() + s.size();
}

// Only ASCII letters are raised; this is enough to match section names against OPTIONS.
std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// This is the reading half of the visitor pair handed to VisitKindKeys. Byte, Double, Set and
// Flags keep the field's current value (the kind's default) when the key is missing or unreadable.
// Qualifier always replaces the field, and an absent key gives the qualifier without filters. Text
// assigns only when the key exists.
struct KeyReader {
  const common::TIniFile& ini;
  std::string section;

  std::string Value(const char* key) const { return ini.ReadString(section, key, ""); }
  void Byte(const char* key, std::uint8_t& v) { ReadByteValue(Value(key), v); }
  void Double(const char* key, double& v) { ReadDoubleValue(Value(key), v); }
  void Set(const char* key, TEvSet& v) { v = ReadSetValue(Value(key), v); }
  void Flags(const char* key, TEvSet& v, int count) { v = ReadFlagsValue(Value(key), count, v); }
  void Qualifier(const char* key, TEvQualifier& v) { v = ReadQualifierValue(Value(key)); }
  void Text(const char* key, common::ShortString<15>& v) {
    if (ini.ValueExists(section, key)) v.Assign(Value(key));
  }
};

// This is the writing half, with the same method names and arguments as KeyReader so VisitKindKeys
// can drive either. It takes fields by non-const reference like KeyReader but only reads them, and
// Flags ignores the count and writes the whole set.
struct KeyWriter {
  common::TIniFile& ini;
  std::string section;

  void Put(const char* key, std::string_view value) { ini.WriteString(section, key, value); }
  void Byte(const char* key, std::uint8_t& v) { Put(key, std::to_string(v)); }
  void Double(const char* key, double& v) { Put(key, WriteDoubleValue(v)); }
  void Set(const char* key, TEvSet& v) { Put(key, WriteSetValue(v)); }
  void Flags(const char* key, TEvSet& v, int) { Put(key, WriteSetValue(v)); }
  void Qualifier(const char* key, TEvQualifier& v) { Put(key, WriteQualifierValue(v)); }
  void Text(const char* key, common::ShortString<15>& v) { Put(key, v.View()); }
};

bool ReadEvent(const common::TIniFile& ini, const std::string& section, TEvEntry& entry) {
  // A section without _H is no event: the function returns false and the caller skips the section.
  const std::string comment = ini.ReadString(section, "_H", kAbsent);
  if (comment == kAbsent) return false;
  KeyReader reader{ini, section};
  std::uint8_t kind = 0;
  reader.Byte("_T", kind);
  // A missing _T leaves kind 0. A kind at or above EvKindCount starts from a value-initialised
  // record but still keeps its kind byte in T.
  TEvRecord r = kind < EvKindCount ? TEvRecord::Default(static_cast<TEvKind>(kind)) : TEvRecord{};
  r.T = kind;
  reader.Byte("_CM", r.CM);
  ReadIntegerValue(reader.Value("_C"), r.C);
  double weight = kWeightMissing;
  reader.Double("WEIGHT", weight);
  VisitKindKeys(r, reader);
  entry.Event = r;
  entry.Comment.reset();
  // An empty comment is stored as no comment, and a longer one is cut to CommentCapacity.
  if (!comment.empty()) entry.Comment = comment.substr(0, TEvList::CommentCapacity);
  // An entry whose weight is exactly 1e10 is written without WEIGHT (see WriteEvent), so it comes
  // back as 1.0.
  entry.Weight = weight == kWeightMissing ? 1.0 : weight;
  return true;
}

void WriteEvent(common::TIniFile& ini, const std::string& section, const TEvEntry& entry) {
  KeyWriter writer{ini, section};
  // The record is copied because the writer's methods bind fields by non-const reference while
  // `entry` is const.
  TEvRecord r = entry.Event;
  writer.Put("_H", entry.Comment ? std::string_view(*entry.Comment) : std::string_view());
  writer.Byte("_CM", r.CM);
  writer.Put("_C", std::to_string(r.C));
  writer.Byte("_T", r.T);
  if (entry.Weight != kWeightMissing) {
    double w = entry.Weight;
    writer.Double("WEIGHT", w);
  }
  VisitKindKeys(r, writer);
}

}  // namespace

bool ReadByteValue(std::string_view text, std::uint8_t& value) {
  long long n = 0;
  if (!ReadWhole(text, n) || n < 0 || n > 255) return false;
  value = static_cast<std::uint8_t>(n);
  return true;
}

bool ReadIntegerValue(std::string_view text, std::int32_t& value) {
  long long n = 0;
  bool hex = false;
  if (!ReadWhole(text, n, &hex)) return false;
  // "0x" values name the 32 bits: 0xFFFFFFFF is -1.
  if (hex && n > std::numeric_limits<std::int32_t>::max()) n -= 0x100000000ll;
  // Decimal text outside the int32 range is refused rather than wrapped.
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
    return false;
  value = static_cast<std::int32_t>(n);
  return true;
}

bool ReadDoubleValue(std::string_view text, double& value) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  double x = 0;
  // The general format accepts both fixed and exponent forms. Any "inf" or "nan" that parses is
  // turned away by the isfinite test below.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), x, std::chars_format::general);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(x)) return false;
  value = x;
  return true;
}

std::string WriteDoubleValue(double value) {
  // Non-finite values are written as 0, because ReadDoubleValue would refuse them on the way back.
  if (!std::isfinite(value)) value = 0;
  // Fixed notation of the largest double (about 1.8e308) needs some 309 integer digits plus a
  // point and 10 decimals, which fits in 400 bytes.
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 10);
  if (ec != std::errc()) return "0.0000000000";
  return std::string(buf, end);
}

TEvSet ReadSetValue(std::string_view text, const TEvSet& defaultSet) {
  TEvSet s;
  bool any = false;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSplit(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !IsSplit(text[i])) ++i;
    // start equals i only at the end of the text, after a tail of separators; the loop then ends.
    if (i == start) continue;
    // `any` is set by every token, even one skipped below. So "x," gives an empty set, not
    // defaultSet, and "1,5,x" gives {1,5}.
    any = true;
    long long n = 0;
    if (ReadWhole(text.substr(start, i - start), n) && n >= 0 && n < TEvSet::Size)
      s.Include(static_cast<int>(n));
  }
  // Only a text that is empty or all separators, such as ", ", returns defaultSet.
  return any ? s : defaultSet;
}

std::string WriteSetValue(const TEvSet& set) {
  std::string t;
  // The loop runs until Next returns a negative value; {1,5,12} gives "1,5,12," with its trailing
  // comma.
  for (int e = set.Next(0); e >= 0; e = set.Next(e + 1)) t += std::to_string(e) + ",";
  return t;
}

TEvSet ReadFlagsValue(std::string_view text, int flagCount, const TEvSet& defaultSet) {
  // Members outside 0..flagCount-1 are dropped, and that includes those of defaultSet when it is
  // returned.
  return ReadSetValue(text, defaultSet) & TEvSet::Range(0, flagCount - 1);
}

TEvQualifier ReadQualifierValue(std::string_view text) {
  TEvQualifier q;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSplit(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !IsSplit(text[i])) ++i;
    std::string_view token = text.substr(start, i - start);
    // The leading '*' is optional, so "3" and "*3" both add sign 3.
    if (!token.empty() && token.front() == '*') token.remove_prefix(1);
    long long n = 0;
    // Empty and non-numeric tokens are skipped, and numbers outside the bands below are ignored.
    if (token.empty() || !ReadWhole(token, n)) continue;
    // For example, "*15" adds house 3 (15 - 12), "*27" adds ruled house 3, "*103" sets house chart
    // 3 and "*201" sets direction 1. A repeated chart or direction token leaves the last one.
    if (n >= 1 && n <= 12)
      TEvQualifier::Put(q.Signs, static_cast<int>(n));
    else if (n >= 13 && n <= 24)
      TEvQualifier::Put(q.Houses, static_cast<int>(n - 12));
    else if (n >= 25 && n <= 36)
      TEvQualifier::Put(q.RuledHouses, static_cast<int>(n - 24));
    else if (n >= 100 && n <= 149)
      q.HouseChart = static_cast<std::uint8_t>(n - 100);
    else if (n >= 150 && n <= 199)
      q.RuledChart = static_cast<std::uint8_t>(n - 150);
    else if (n >= 200 && n <= 202)
      q.Direction = static_cast<std::uint8_t>(n - 200);
    else if (n == 210)
      q.Logic = 1;
  }
  return q;
}

std::string WriteQualifierValue(const TEvQualifier& q) {
  std::string t;
  // Each token is written as "*n," so that ReadQualifierValue, which strips the '*', reads it
  // back.
  auto token = [&t](int n) { t += "*" + std::to_string(n) + ","; };
  for (int s = 1; s <= 12; ++s)
    if (TEvQualifier::Has(q.Signs, s)) token(s);
  for (int h = 1; h <= 12; ++h)
    if (TEvQualifier::Has(q.Houses, h)) token(12 + h);
  for (int h = 1; h <= 12; ++h)
    if (TEvQualifier::Has(q.RuledHouses, h)) token(24 + h);
  // The chart and direction tokens are always written, clamped to the bands the reader accepts
  // (chart 0..49, direction 0..2). For example, a HouseChart of 60 is written as *149 and reads
  // back as 49.
  token(100 + std::min<int>(q.HouseChart, 49));
  token(150 + std::min<int>(q.RuledChart, 49));
  token(200 + std::min<int>(q.Direction, 2));
  if (q.Logic != 0) token(210);
  return t;
}

// Appends the file's events to entries_ rather than replacing them, and overwrites Header, Style
// and CycType. The not-a-model refusal below is reached only for a file that exists.
TEvFileResult TEvList::LoadFromFile(const std::string& fileName) {
  const common::TIniFile ini(fileName);
  if (!ini.LoadResult()) return {false, ini.LoadResult().Message};
  std::error_code ec;
  const bool exists = std::filesystem::exists(fileName, ec);
  std::string optionsSection(kOptions);
  bool hasOptions = false;
  std::vector<TEvEntry> read;
  for (const std::string& section : ini.ReadSections()) {
    // The section name is compared in upper case, so [Options] also counts, and the name as
    // written is kept for the key reads below. If several sections match, the last one wins.
    if (Upper(section) == kOptions) {
      optionsSection = section;
      hasOptions = true;
      continue;
    }
    TEvEntry entry;
    // A section without _H is skipped silently here; ModelFileDamage is what reports it.
    if (ReadEvent(ini, section, entry)) read.push_back(std::move(entry));
  }
  // Any text file reads as an INI file; one without a single section of a
  // model is some other file, not a model of no events.
  if (exists && !hasOptions && read.empty())
    return {false,
            "\"" + fileName +
                "\" is not a model file: it has neither an [OPTIONS] section nor an event section"};
  // Events are added only after the check, so a refused file adds nothing.
  for (TEvEntry& entry : read) entries_.push_back(std::move(entry));
  Header = ini.ReadString(optionsSection, "HEADER", "").substr(0, HeaderCapacity);
  // The defaults are set first because ReadIntegerValue leaves the value untouched when a key is
  // missing or bad: STYLE falls back to 0 and CycType to 1.
  Style = 0;
  ReadIntegerValue(ini.ReadString(optionsSection, "STYLE", ""), Style);
  CycType = 1;
  ReadIntegerValue(ini.ReadString(optionsSection, "CycType", ""), CycType);
  return {};
}

// Reports only the first problem. It stops at the first section that is neither OPTIONS nor an
// event, and only after that does it compare COUNT.
std::string ModelFileDamage(const std::string& fileName) {
  const common::TIniFile ini(fileName);
  if (!ini.LoadResult()) return ini.LoadResult().Message;
  const std::string file = "\"" + fileName + "\": ";
  std::string optionsSection;
  std::int32_t events = 0;
  for (const std::string& section : ini.ReadSections()) {
    if (Upper(section) == kOptions) {
      optionsSection = section;
      continue;
    }
    // This uses ValueExists, so an empty "_H=" still counts as an event, as it does in ReadEvent.
    if (!ini.ValueExists(section, "_H"))
      return file + "section [" + section + "] has no _H= line, so it is no event";
    ++events;
  }
  std::int32_t count = 0;
  const std::string countText = ini.ReadString(optionsSection, "COUNT", "");
  // COUNT is checked only when an OPTIONS section exists and COUNT is non-empty. An unreadable
  // COUNT counts as a mismatch.
  if (!optionsSection.empty() && !countText.empty() &&
      (!ReadIntegerValue(countText, count) || count != events))
    return file + "[" + optionsSection + "] says COUNT=" + countText + " but the file holds " +
           std::to_string(events) + " events: it is cut short or damaged";
  return {};
}

// Sections are named Event0, Event1, and so on by position in the list, whatever names the loaded
// file used. COUNT is written so that ModelFileDamage can later check it against the number of
// events.
std::string ModelFileText(const TEvList& model) {
  common::TIniFile ini;
  const std::string options(kOptions);
  ini.WriteString(options, "HEADER",
                  std::string_view(model.Header).substr(0, TEvList::HeaderCapacity));
  ini.WriteString(options, "STYLE", std::to_string(model.Style));
  ini.WriteString(options, "CycType", std::to_string(model.CycType));
  ini.WriteString(options, "COUNT", std::to_string(model.Count()));
  for (int i = 0; i < model.Count(); ++i)
    WriteEvent(ini, "Event" + std::to_string(i), model.Entry(i));
  return ini.Text();
}

TEvFileResult TEvList::SaveToFile(const std::string& fileName) const {
  // The whole text is built first and handed over in a single call.
  const common::FileResult r = common::WriteFileAtomically(fileName, ModelFileText(*this));
  return {r.Ok, r.Message};
}

}  // namespace natal
