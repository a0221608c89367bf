/*
 * Parses zone codes and comma-separated zone histories into TZoneEntry lists and chooses the zone
 * that applies at a place. ParseZoneHistory produces the entries, and ZoneCodeOffset turns each
 * code into an offset, adding summer hours or deriving local mean time from longitude.
 * ZoneOfHistory selects an entry by its whole-date moment. ZoneOfLocalTime uses the per-entry
 * change instants to map a local clock time onto an entry, and reports gaps and overlaps. The
 * remaining functions read end dates and format zones for display.
 */
#include "chartdata/ZoneHistory.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "astro/TimeScales.h"
#include "common/NumberText.h"
#include "common/Sexagesimal.h"
#include "common/Strings.h"

namespace chartdata {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string WithoutSpaces(std::string_view s) {
  static const common::CharSet blanks = [] {
    common::CharSet set;
    for (std::size_t c = 0; c <= 32; ++c) set.set(c);
    return set;
  }();
  return common::FilterOut(s, blanks);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
  return s;
}

// Hours, E or W, two or four digits, starting at s[0]; `used` gets the
// number of characters read. The value is sexagesimal.
bool ReadHoursEW(std::string_view s, double& value, std::size_t& used) {
  std::size_t i = 0;
  int hours = 0;
  while (i < s.size() && IsDigit(s[i]) && i < 2) hours = hours * 10 + (s[i++] - '0');
  if (i == 0 || i >= s.size()) return false;
  const char letter = Upper(s[i]);
  if (letter != 'E' && letter != 'W') return false;
  ++i;
  std::size_t digits = 0;
  while (i + digits < s.size() && IsDigit(s[i + digits])) ++digits;
  // The whole digit run after the letter must be two or four long, so 3E000 and 3E0 fail.
  if (digits != 2 && digits != 4) return false;
  const int minutes = (s[i] - '0') * 10 + (s[i + 1] - '0');
  const int seconds = digits == 4 ? (s[i + 2] - '0') * 10 + (s[i + 3] - '0') : 0;
  if (hours > 24 || minutes > 59 || seconds > 59) return false;
  used = i + digits;
  // Example: 2E3017 gives 2 + 0.30 + 0.0017 = 2.3017, and used becomes 6.
  const double magnitude = hours + minutes / 100.0 + seconds / 10000.0;
  value = letter == 'W' ? -magnitude : magnitude;
  return true;
}

bool ReadDate(std::string_view s, int& year, int& month, int& day) {
  std::array<std::int32_t, 3> parts{};
  for (int k = 0; k < 3; ++k) {
    // The third part has no slash to look for, so it is everything that remains after the second
    // slash.
    const std::size_t slash = k < 2 ? s.find('/') : std::string_view::npos;
    if (k < 2 && slash == std::string_view::npos) return false;
    if (!common::StrToLong(Trim(s.substr(0, slash)), parts[static_cast<std::size_t>(k)]))
      return false;
    if (k < 2) s.remove_prefix(slash + 1);
  }
  month = parts[0];
  day = parts[1];
  year = parts[2];
  // The day is checked only against 31, not against the month's length.
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && year > -5000 && year < 10000;
}

// Universal time (as chart time) of the change of dated entry k: `seconds`
// from 0 h UT of the day after the entry's date.
double ChangeMoment(const TZoneEntry& e, double seconds) {
  // Passes Day + 1 to DateToChartTime even on the month's last day, and converts seconds to
  // chart-time units through OneDay.
  return astro::DateToChartTime(e.Year, e.Month, e.Day + 1, 0) + seconds * astro::OneDay / 86400;
}

bool ReadChanges(std::string_view text, std::size_t count, std::vector<double>& seconds) {
  seconds.clear();
  // An empty list is only valid when the history has no dated entries.
  if (text.empty()) return count == 0;
  while (true) {
    const std::size_t comma = text.find(',');
    std::int32_t v = 0;
    if (!common::StrToLong(Trim(text.substr(0, comma)), v)) return false;
    seconds.push_back(v);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // There must be exactly one number per dated entry, or the caller falls back to the whole-date
  // rule.
  return seconds.size() == count;
}

}  // namespace

std::string_view ZoneKindName(int kind) {
  static constexpr std::array<std::string_view, 5> names{"Standart", "Summer", "War", "D.Summer",
                                                         "LMT"};
  // Any kind outside 0..4 is shown with the standard name.
  return kind >= 0 && kind < 5 ? names[static_cast<std::size_t>(kind)] : names[0];
}

bool ParseZoneCode(std::string_view text, TZoneCode& code) {
  const std::string s = WithoutSpaces(text);
  double value = 0;
  std::size_t used = 0;
  // Spaces are removed first, so "3E00 SZ" parses; after the value exactly two characters must
  // remain, and they must be letters.
  if (!ReadHoursEW(s, value, used) || s.size() != used + 2) return false;
  const std::string kind{Upper(s[used]), Upper(s[used + 1])};
  if (kind[0] < 'A' || kind[0] > 'Z' || kind[1] < 'A' || kind[1] > 'Z') return false;
  static constexpr std::array<std::string_view, 5> codes{"ST", "SZ", "AR", "DZ", "LM"};
  code.Value = value;
  code.Kind = ZoneKindStandard;
  // An unknown pair of letters keeps the standard kind set just above.
  for (std::size_t k = 0; k < codes.size(); ++k)
    if (kind == codes[k]) code.Kind = static_cast<int>(k);
  return true;
}

bool ParseFixedZone(std::string_view word, double& zone) {
  std::size_t used = 0;
  double value = 0;
  // The word has no kind letters: the hour-and-minute part must use all of it.
  if (!ReadHoursEW(word, value, used) || used != word.size()) return false;
  zone = value;
  return true;
}

double ZoneCodeOffset(const TZoneCode& code, double longitude) {
  switch (code.Kind) {
    case ZoneKindSummer:
    case ZoneKindWar:
      // Adds in decimal hours and converts back, so -5.30 (5W30) with summer time gives -5.5 + 1 =
      // -4.5, that is -4.30.
      return common::DecToSex(common::SexToDec(code.Value) + 1);
    case ZoneKindDoubleSummer:
      return common::DecToSex(common::SexToDec(code.Value) + 2);
    case ZoneKindLocalMean:
      // A value is tzdata's own local mean time of a zone across the date
      // line from the town's longitude (Apia before 1892: +12:33:04, where
      // longitude / 15 gives -11:27).
      if (code.Value != 0) return code.Value;
      // Example: longitude 37.3704 is 37.6178 degrees, divided by 15 gives 2.5079 h, which is
      // 2.3028 sexagesimal.
      return common::DecToSex(common::SexToDec(longitude) / 15);
    default:
      return code.Value;
  }
}

std::vector<TZoneEntry> ParseZoneHistory(std::string_view history) {
  std::vector<TZoneEntry> entries;
  // A blank history yields no entries.
  bool more = !Trim(history).empty();
  while (more) {
    const std::size_t comma = history.find(',');
    const std::string_view item = Trim(history.substr(0, comma));
    more = comma != std::string_view::npos;
    if (more) history.remove_prefix(comma + 1);

    TZoneEntry e;
    if (entries.empty()) {
      // Only the first entry is a bare code; if it fails, the list stays empty.
      if (!ParseZoneCode(item, e.Code)) break;
    } else {
      // The date and the code are split at the first space; spaces after it belong to the code and
      // are removed by ParseZoneCode.
      const std::size_t space = item.find(' ');
      if (space == std::string_view::npos ||
          !ReadDate(item.substr(0, space), e.Year, e.Month, e.Day) ||
          !ParseZoneCode(item.substr(space + 1), e.Code))
        break;
      e.Dated = true;
      e.Moment = astro::DateToChartTime(e.Year, e.Month, e.Day, 12);
    }
    entries.push_back(e);
  }
  return entries;
}

TZoneAt ZoneOfHistory(const std::vector<TZoneEntry>& entries, double T, double longitude) {
  TZoneAt at;
  if (entries.empty()) return at;
  std::size_t chosen = 0;
  // k is unsigned; with a single entry the loop never runs and entry 0 is used.
  for (std::size_t k = entries.size() - 1; k >= 1; --k) {
    // The search starts from the highest index. For "3E00ST,4/1/1981 4E00ST" with T at 12 h of
    // 4/1/1981 the moment is not below T, so 3E00 applies until 4/2.
    if (entries[k].Moment < T) {
      chosen = k;
      break;
    }
  }
  at.Zone = ZoneCodeOffset(entries[chosen].Code, longitude);
  at.Kind = entries[chosen].Code.Kind;
  at.Entry = static_cast<int>(chosen);
  return at;
}

TZoneAt ZoneOfHistory(std::string_view history, double T, double longitude) {
  // The history text is parsed again on every call.
  return ZoneOfHistory(ParseZoneHistory(history), T, longitude);
}

TLocalZone ZoneOfLocalTime(const std::vector<TZoneEntry>& entries, std::string_view changes,
                           double localT, double longitude) {
  TLocalZone result;
  if (entries.empty()) return result;
  std::vector<double> seconds;
  if (!ReadChanges(changes, entries.size() - 1, seconds)) {
    const astro::TCalendarDate date = astro::ChartTimeToDate(localT);
    const TZoneAt at = ZoneOfHistory(
        entries, astro::DateToChartTime(date.Year, date.Month, date.Day, 12), longitude);
    result.Result = TLocalZone::Status::Ok;
    result.Zone = at.Zone;
    result.Kind = at.Kind;
    return result;
  }
  // Entry k holds from its change to the next one; a local time belongs to
  // entry k when, read in k's zone, it falls in that span.
  std::vector<std::size_t> fits;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const double zone = ZoneCodeOffset(entries[k].Code, longitude);
    // Converts the local time to universal time in entry k's zone; seconds[k - 1] is the change of
    // entry k, since the first entry has none.
    const double ut = localT - common::SexToDec(zone) / 24 * astro::OneDay;
    const bool afterStart = k == 0 || ut >= ChangeMoment(entries[k], seconds[k - 1]);
    const bool beforeEnd = k + 1 == entries.size() || ut < ChangeMoment(entries[k + 1], seconds[k]);
    if (afterStart && beforeEnd) fits.push_back(k);
  }
  if (fits.size() == 1) {
    result.Result = TLocalZone::Status::Ok;
    result.Zone = ZoneCodeOffset(entries[fits[0]].Code, longitude);
    result.Kind = entries[fits[0]].Code.Kind;
    return result;
  }
  if (fits.size() >= 2) {
    result.Result = TLocalZone::Status::Overlap;
    // Each entry's span is tested in index order, so fits[0] is the earlier zone. Example: a
    // change from 4E00 to 3E00 at 0 h UT; 03:30 local reads 23:30 UT before the change in +4 and
    // 00:30 after it in +3, so both fit.
    result.Zone = ZoneCodeOffset(entries[fits[0]].Code, longitude);
    result.OtherZone = ZoneCodeOffset(entries[fits[1]].Code, longitude);
    result.Kind = entries[fits[0]].Code.Kind;
    return result;
  }
  // No entry fits: the clock jumped over this time. Name the zones on both
  // sides of the jump: read in the zone before, the time lies after the
  // change; read in the zone after, before it.
  result.Result = TLocalZone::Status::Gap;
  for (std::size_t k = 1; k < entries.size(); ++k) {
    const double before = ZoneCodeOffset(entries[k - 1].Code, longitude);
    const double after = ZoneCodeOffset(entries[k].Code, longitude);
    const double change = ChangeMoment(entries[k], seconds[k - 1]);
    // Example: a change from 3E00 to 4E00 at 0 h UT; 03:30 local reads 00:30 UT (after the change)
    // in +3 and 23:30 (before it) in +4. When several changes match, the last one wins; when none
    // does, Zone stays 1e10.
    if (localT - common::SexToDec(before) / 24 * astro::OneDay >= change &&
        localT - common::SexToDec(after) / 24 * astro::OneDay < change) {
      result.OtherZone = before;
      result.Zone = after;
      result.Kind = entries[k].Code.Kind;
    }
  }
  return result;
}

double ZoneHistoryEnd(std::string_view endDate) {
  int year = 0, month = 0, day = 0;
  // An unreadable end date gives 1e300, which no chart time exceeds.
  if (!ReadDate(Trim(endDate), year, month, day)) return 1e300;
  return astro::DateToChartTime(year, month, day, 12);
}

std::string ZoneText(double zone, int kind) {
  // The 1e10 "unknown" value is caught by the 1e9 threshold.
  if (!std::isfinite(zone) || std::fabs(zone) >= 1e9) return "not defined";
  // The sign becomes the letter, with zero shown as E, and the number is always printed unsigned.
  return common::Fixed(std::fabs(zone), 4, 8) + (zone >= 0 ? "E " : "W ") +
         std::string(ZoneKindName(kind));
}

std::string ZoneClockText(double zone) {
  const common::SexParts p = common::SplitSexParts(zone);
  char buf[40];
  // The seconds are printed only when they are not zero, so +5:45 keeps the short form.
  if (p.Seconds)
    std::snprintf(buf, sizeof buf, "%c%d:%02d:%02d", p.Negative ? '-' : '+', p.Whole, p.Minutes,
                  p.Seconds);
  else
    std::snprintf(buf, sizeof buf, "%c%d:%02d", p.Negative ? '-' : '+', p.Whole, p.Minutes);
  return buf;
}

}  // namespace chartdata
