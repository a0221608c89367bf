// The editor's choices checked against their controls, and set from the
// words of the command line.

#include <cmath>
#include <sstream>

#include "common/NumberText.h"
#include "natal/EditorRules.h"

namespace natal {

namespace {

// Removes spaces and tabs from both ends and returns a copy; other whitespace such as newlines
// stays in place.
std::string Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

// Uses the stream's default format of six significant digits, so a bound like 0.3333333 shows as
// 0.333333 in a message.
std::string Num(double x) {
  std::ostringstream s;
  s << x;
  return s.str();
}

std::string Option(std::string_view key) { return "--" + std::string(key); }

// Joins the control's words with ", " for error messages.
std::string Words(const TEditorControl& c) {
  std::string out;
  for (std::size_t i = 0; i < c.Words.size(); ++i) out += (i ? ", " : "") + std::string(c.Words[i]);
  return out;
}

// Returns an empty string when v fits the control and an error message otherwise. NaN fails every
// branch because each comparison with it is false, which SetChoiceFromText relies on. Set and
// Status controls always pass here because they are checked elsewhere.
std::string CheckValue(const TEditorControl& c, double v) {
  switch (c.Kind) {
    case TEditorControlKind::Chart:
    case TEditorControlKind::List:
      // A list or chart choice must be a whole index into Items; with three items, 2 passes while
      // 3 and 1.5 fail.
      if (v < 0 || v >= static_cast<double>(c.Items.size()) || v != std::floor(v))
        return Option(c.Key) + " must be one of " + Words(c);
      return {};
    case TEditorControlKind::Check:
    case TEditorControlKind::Split:
      if (v != 0 && v != 1) return Option(c.Key) + " must be on or off";
      return {};
    case TEditorControlKind::Number:
      if (!(v >= c.Min && v <= c.Max) || (c.Integer && v != std::floor(v)))
        return Option(c.Key) + " must be " + (c.Integer ? "a whole number " : "") + "from " +
               Num(c.Min) + " to " + Num(c.Max) + (c.Degrees ? " degrees" : "");
      return {};
    default:
      return {};
  }
}

// Two checks in order: first that every given element is offered, then the size against Limit.
// Offered 0..9 with 0 and 12 given reports "offers only 0-9 (given 0,12)".
std::string CheckSet(const TEditorControl& c, const TEvSet& set, const TEvSet& offered) {
  if (!offered.ContainsAll(set))
    return Option(c.Key) + " offers only " + SetToText(offered) + " (given " + SetToText(set) + ")";
  if (set.Count() > c.Limit)
    return Option(c.Key) + " takes at most " + std::to_string(c.Limit) +
           (c.Limit == 1 ? " element" : " elements");
  return {};
}

// Reads "none", an empty text, or comma-separated items that are each a whole number or a lo-hi
// range with 0 <= lo <= hi < TEvSet::Size. For example, "0,2-4" yields {0,2,3,4}. out is cleared
// first and may be partly filled when false is returned.
bool ReadSet(std::string_view text, TEvSet& out) {
  out = TEvSet{};
  const std::string s = Trimmed(text);
  if (s == "none" || s.empty()) return true;
  std::size_t pos = 0;
  // The bound is <= so that after a trailing comma pos equals the size, giving an empty item that
  // rejects texts like "1,".
  while (pos <= s.size()) {
    const std::size_t comma = s.find(',', pos);
    const std::string item =
        Trimmed(std::string_view(s).substr(pos, comma == std::string::npos ? s.npos : comma - pos));
    if (item.empty()) return false;
    // The dash is searched from index 1, so a leading minus belongs to the number, and the range
    // check then rejects it.
    const std::size_t dash = item.find('-', 1);
    double lo = 0, hi = 0;
    if (dash == std::string::npos) {
      if (!common::ParseNumber(item, lo)) return false;
      hi = lo;
    } else if (!common::ParseNumber(std::string_view(item).substr(0, dash), lo) ||
               !common::ParseNumber(std::string_view(item).substr(dash + 1), hi)) {
      return false;
    }
    if (lo != std::floor(lo) || hi != std::floor(hi) || lo < 0 || hi >= TEvSet::Size || lo > hi)
      return false;
    for (int e = static_cast<int>(lo); e <= static_cast<int>(hi); ++e) out.Include(e);
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  return true;
}

// Packs only elements 1..12 into qualifier bits. Next(1) skips 0, and the loop stops at the first
// element above 12.
std::uint16_t Bits(const TEvSet& s) {
  std::uint16_t bits = 0;
  for (int e = s.Next(1); e >= 1 && e <= 12; e = s.Next(e + 1)) TEvQualifier::Put(bits, e);
  return bits;
}

}  // namespace

// Walks the page's controls in order and returns the first error. Set controls are read from
// memory, Status controls are skipped, and the rest are read from the choice values.
std::string CheckChoices(const TEditorChoices& choices, const TEditorMemory& memory) {
  for (const TEditorControl& c : EditorPage(choices.Page).Controls) {
    std::string error;
    if (c.Kind == TEditorControlKind::Set)
      error = CheckSet(c, memory.Set(choices.Page, c.Key), OfferedSet(c, choices, memory));
    else if (c.Kind != TEditorControlKind::Status)
      error = CheckValue(c, choices.Value(c.Key));
    if (!error.empty()) return error;
  }
  return {};
}

// Parses one command-line word into the control named by key. The value is stored only when it
// passes its check, and the error text is returned otherwise.
std::string SetChoiceFromText(TEditorChoices& choices, TEditorMemory& memory, std::string_view key,
                              std::string_view text) {
  const TEditorPageInfo& page = EditorPage(choices.Page);
  const TEditorControl* c = page.Find(key);
  if (!c) return Option(key) + " does not belong to the page " + std::string(page.Word);
  const std::string word = Trimmed(text);
  switch (c->Kind) {
    case TEditorControlKind::Set: {
      TEvSet set;
      if (!ReadSet(word, set))
        return Option(key) + " expects numbers and ranges such as 0,2-9 (or none), not \"" + word +
               "\"";
      std::string error = CheckSet(*c, set, OfferedSet(*c, choices, memory));
      if (error.empty()) memory.Set(choices.Page, key) = set;
      return error;
    }
    case TEditorControlKind::Status: {
      TEvQualifier q;
      std::string error = StatusFromText(word, q);
      if (!error.empty()) return Option(key) + ": " + error;
      (key == "status1" ? memory.FirstStatus : memory.SecondStatus) = q;
      return {};
    }
    case TEditorControlKind::Chart:
    case TEditorControlKind::List:
      // The word must match exactly after trimming, and its position in Words becomes the stored
      // value.
      for (std::size_t i = 0; i < c->Words.size(); ++i)
        if (c->Words[i] == word) {
          choices.Values[std::string(key)] = static_cast<double>(i);
          return {};
        }
      return Option(key) + " must be one of " + Words(*c) + " (given \"" + word + "\")";
    case TEditorControlKind::Check:
    case TEditorControlKind::Split:
      if (word != "on" && word != "off") return Option(key) + " must be on or off";
      choices.Values[std::string(key)] = word == "on" ? 1 : 0;
      return {};
    case TEditorControlKind::Number: {
      double v = 0;
      // Unparseable text becomes NaN so that CheckValue rejects it with the range message.
      if (!common::ParseNumber(word, v)) v = NAN;
      std::string error = CheckValue(*c, v);
      if (error.empty()) choices.Values[std::string(key)] = v;
      return error;
    }
  }
  return {};
}

// Reads whitespace-separated name=value words, ignoring "none". A later word overrides an earlier
// one of the same name, and q is left unchanged on error. For example, "signs=1-3 logic=and" sets
// the Signs bits for 1, 2 and 3 and sets Logic to 1.
std::string StatusFromText(std::string_view text, TEvQualifier& q) {
  TEvQualifier out;
  std::istringstream words{std::string(text)};
  std::string w;
  while (words >> w) {
    if (w == "none") continue;
    const std::size_t eq = w.find('=');
    const std::string name = w.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : w.substr(eq + 1);
    const auto chart = [&](std::uint8_t& c) {
      if (value != "natal" && value != "transit") return false;
      c = value == "natal" ? NatalChart : TransitChart;
      return true;
    };
    TEvSet set;
    bool ok = true;
    if (name == "signs" || name == "houses" || name == "rules") {
      // The set must lie in 1..12, and "signs=none" leaves that filter empty.
      ok = ReadSet(value, set) && TEvSet::Range(1, 12).ContainsAll(set);
      if (ok)
        (name == "signs" ? out.Signs : name == "houses" ? out.Houses : out.RuledHouses) = Bits(set);
    } else if (name == "house-chart") {
      ok = chart(out.HouseChart);
    } else if (name == "rules-chart") {
      ok = chart(out.RuledChart);
    } else if (name == "direction") {
      ok = value == "any" || value == "direct" || value == "retrograde";
      out.Direction = value == "direct" ? 1 : value == "retrograde" ? 2 : 0;
    } else if (name == "logic") {
      ok = value == "or" || value == "and";
      out.Logic = value == "and" ? 1 : 0;
    } else {
      ok = false;
    }
    if (!ok)
      return "\"" + w +
             "\" is not one of signs=1..12, houses=1..12, rules=1..12, house-chart=natal|transit, "
             "rules-chart=natal|transit, direction=any|direct|retrograde, logic=or|and";
  }
  q = out;
  return {};
}

// Writes the set in the form ReadSet reads, with runs collapsed: {0,2,3,4} becomes "0,2-4", and an
// empty set becomes "none".
std::string SetToText(const TEvSet& s) {
  std::string out;
  for (int e = s.Next(0); e >= 0;) {
    int last = e;
    while (s.Contains(last + 1)) ++last;
    out += (out.empty() ? "" : ",") + std::to_string(e);
    if (last > e) out += "-" + std::to_string(last);
    e = s.Next(last + 1);
  }
  return out.empty() ? "none" : out;
}

// Starts from 1, so element 0 never appears. Each element is listed without ranges, so {2,3,5}
// gives "H : 2,3,5".
std::string HarmonicsText(const TEvSet& harmonics) {
  std::string out = "H : ";
  bool first = true;
  for (int h = harmonics.Next(1); h >= 0; h = harmonics.Next(h + 1)) {
    out += (first ? "" : ",") + std::to_string(h);
    first = false;
  }
  return out;
}

// Maps the step list's item to the number of ranges in 360 degrees, giving widths from 1/6 degree
// (2160) up to 10 degrees (36). An unknown item gives 360 ranges of 1 degree.
int StepRangeCount(int stepItem) {
  static constexpr int counts[] = {2160, 1440, 720, 360, 180, 120, 72, 36};
  return stepItem >= 0 && stepItem < 8 ? counts[stepItem] : 360;
}

}  // namespace natal
