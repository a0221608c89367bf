/*
 * Turns one atlas town line into a TTownInfo holding a display name, coordinates and the zone for
 * a chart time. FieldOf cuts the line at '@' and WordDelimiters splits fields into words.
 * ParseTownLine reads the last two words of the town field as coordinates and the third-to-last as
 * an optional fixed zone. It then resolves the zone field, either directly or through a named line
 * of the section's time lines, and hands the resulting history to ZoneOfHistory.
 */
#include "chartdata/TownLine.h"

#include <algorithm>
#include <cmath>

#include "astro/BirthCheck.h"
#include "chartdata/ZoneHistory.h"
#include "common/Strings.h"

namespace chartdata {
namespace {

// Every character from 0 to 32 separates words; the set is built once on first use.
const common::CharSet& WordDelimiters() {
  static const common::CharSet set = [] {
    common::CharSet s;
    for (int c = 0; c <= 32; ++c) s.set(static_cast<std::size_t>(c));
    return s;
  }();
  return set;
}

// Field n counts from 1; when the line has fewer than n fields the result is empty, and the last
// field runs to the end of the line.
std::string_view FieldOf(std::string_view line, int n) {
  for (int k = 1; k < n; ++k) {
    const std::size_t at = line.find('@');
    if (at == std::string_view::npos) return {};
    line.remove_prefix(at + 1);
  }
  return line.substr(0, line.find('@'));
}

std::string TrimRight(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
  return std::string(s);
}

// The town field cut to 100 characters, without trailing spaces (at most
// 12 of them, never below 5 characters).
std::string TownField(std::string_view line) {
  std::string field(FieldOf(line, 1).substr(0, 100));
  // The trimming stops after 12 spaces or at 5 characters, so a longer run of trailing blanks
  // keeps its rest.
  for (int k = 0; k < 12 && field.size() > 5 && field.back() == ' '; ++k) field.pop_back();
  return field;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string TownDisplayName(std::string_view line) {
  const std::string field(FieldOf(line, 1));
  const common::CharSet& d = WordDelimiters();
  // Uses the whole first field, not the 100-character cut, so "Moscow 3E00 55N4512 37E3704" gives
  // "Moscow 3E00": only the two coordinate words are dropped.
  if (common::WordCount(field, d) < 3) return TrimRight(field);
  const int at = common::WordPosition(common::WordCount(field, d) - 1, field, d);
  // Keeps the at - 1 characters in front of the second-to-last word, then trims the spaces that
  // separated it.
  return TrimRight(std::string_view(field).substr(0, static_cast<std::size_t>(at - 1)));
}

bool ParseCoordinate(std::string_view word, double& value) {
  const std::size_t letter = word.find_first_of("NSEWnsew");
  if (letter == std::string_view::npos) {
    double v = 0;
    if (!common::StrToReal(word, v) || !std::isfinite(v) || !astro::SexagesimalPartsValid(v))
      return false;
    value = v;
    return true;
  }
  const std::string_view degrees = word.substr(0, letter);
  const std::string_view rest = word.substr(letter + 1);
  // Degrees must be one to three bare digits, so a sign or a second letter after the first one
  // makes the word fail.
  if (degrees.empty() || degrees.size() > 3 || (rest.size() != 2 && rest.size() != 4) ||
      !std::all_of(degrees.begin(), degrees.end(), IsDigit) ||
      !std::all_of(rest.begin(), rest.end(), IsDigit))
    return false;
  int d = 0;
  for (char c : degrees) d = d * 10 + (c - '0');
  const int minutes = (rest[0] - '0') * 10 + (rest[1] - '0');
  const int seconds = rest.size() == 4 ? (rest[2] - '0') * 10 + (rest[3] - '0') : 0;
  if (minutes > 59 || seconds > 59) return false;
  // Example: 55N4512 gives 55 + 0.45 + 0.0012 = 55.4512, sexagesimal degrees in decimal form.
  const double magnitude = d + minutes / 100.0 + seconds / 10000.0;
  // Clearing bit 0x20 upper-cases the ASCII letter, so n, s, e and w behave like N, S, E and W.
  const char l = static_cast<char>(word[letter] & ~0x20);
  value = (l == 'S' || l == 'W') ? -magnitude : magnitude;
  return true;
}

bool FindTimeLine(const std::vector<std::string>& timeLines, std::string_view key,
                  std::string& value) {
  // Appending '=' keeps the key TIME1 from matching the lines TIME1.AT= or TIME10=.
  const std::string wanted = std::string(key) + "=";
  for (const std::string& line : timeLines) {
    if (!line.starts_with(wanted)) continue;
    value = line.substr(wanted.size());
    return true;
  }
  return false;
}

TTownInfo ParseTownLine(std::string_view line, const std::vector<std::string>& timeLines,
                        double T) {
  TTownInfo town;
  town.Name = TownDisplayName(line);
  const std::string field = TownField(line);
  const common::CharSet& d = WordDelimiters();
  const int words = common::WordCount(field, d);
  if (words > 2) {
    double lat = 0, lon = 0;
    // Coordinates outside the globe are no coordinates (a decimal word such
    // as 1e300 parses as a number).
    if (ParseCoordinate(common::ExtractWord(words - 1, field, d), lat) &&
        ParseCoordinate(common::ExtractWord(words, field, d), lon) && std::fabs(lat) <= 90 &&
        std::fabs(lon) <= 180) {
      town.Latitude = lat;
      town.Longitude = lon;
    }
    double fixed = 0;
    // The zone word comes before both coordinates, so it needs at least four words; a history
    // found later replaces this value.
    if (words > 3 && ParseFixedZone(common::ExtractWord(words - 2, field, d), fixed))
      town.Zone = fixed;
  }

  for (char c : FieldOf(line, 2))
    if (c != ' ') town.ZoneField += c;
  // The test ignores case; a field without TIME is itself the history.
  if (common::AsciiUpper(town.ZoneField).find("TIME") != std::string::npos) {
    if (FindTimeLine(timeLines, town.ZoneField, town.History)) {
      FindTimeLine(timeLines, town.ZoneField + ".AT", town.Changes);
      FindTimeLine(timeLines, town.ZoneField + ".ID", town.ZoneId);
      std::string end;
      if (FindTimeLine(timeLines, town.ZoneField + ".END", end))
        town.BeyondHistory = T > ZoneHistoryEnd(end);
    } else {
      town.ZoneUnknown = true;
    }
  } else {
    town.History = town.ZoneField;
  }

  // A history is only applied with a known longitude (the LM kind needs it); otherwise Zone keeps
  // the fixed zone or 1e10.
  if (!town.History.empty() && town.Longitude != 1e10) {
    const TZoneAt at = ZoneOfHistory(town.History, T, town.Longitude);
    // Entry stays -1 when the history's first code does not parse.
    if (at.Entry >= 0) {
      town.Zone = at.Zone;
      town.Kind = at.Kind;
    }
  }
  return town;
}

}  // namespace chartdata
