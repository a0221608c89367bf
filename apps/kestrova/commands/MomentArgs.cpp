/*
 * Turns command-line texts into TBirthData fields. SplitNumbers cuts a text into signed whole
 * numbers, and each parser checks the count and ranges before writing its fields. So on error
 * nothing is written, except by ParseDateTime, which may fill the date before its clock fails.
 */
#include "MomentArgs.h"

#include <charconv>
#include <cstdlib>

#include "astro/BirthCheck.h"
#include "common/Sexagesimal.h"

namespace cli {

std::vector<long long> SplitNumbers(std::string_view text, char sep) {
  std::vector<long long> parts;
  std::size_t i = 0;
  while (true) {
    std::size_t start = i;
    // A sign is accepted only before the first number: "-44-03-15" gives {-44, 3, 15}, while
    // "1-+2" is malformed.
    if (parts.empty() && i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // An empty run, as in "12:" or "1::2", is malformed; nine digits at most keep the value far
    // inside long long.
    if (i == digits || i - digits > 9) return {};
    long long v = 0;
    std::from_chars(text.data() + digits, text.data() + i, v);
    if (text[start] == '-') v = -v;
    parts.push_back(v);
    if (i == text.size()) return parts;
    if (text[i] != sep) return {};
    ++i;
  }
}

std::string ParseDate(const std::string& option, const std::string& text, common::TBirthData& b) {
  const std::vector<long long> date = SplitNumbers(text, '-');
  if (date.size() != 3 || !astro::DateExists(static_cast<int>(date[0]), static_cast<int>(date[1]),
                                             static_cast<int>(date[2])))
    return "--" + option + " expects an existing date YYYY-MM-DD, got \"" + text + "\"";
  b.Year = static_cast<std::int32_t>(date[0]);
  b.Month = static_cast<std::int32_t>(date[1]);
  b.Day = static_cast<std::int32_t>(date[2]);
  return {};
}

std::string ParseClock(const std::string& option, const std::string& text, common::TBirthData& b) {
  const std::vector<long long> time = SplitNumbers(text, ':');
  // SplitNumbers allows a sign on the first number, so it is refused here; later numbers can never
  // be negative.
  if ((time.size() != 2 && time.size() != 3) || text[0] == '-' || text[0] == '+' || time[0] > 23 ||
      time[1] > 59 || (time.size() == 3 && time[2] > 59))
    return "--" + option + " expects HH:MM or HH:MM:SS from 00:00 to 23:59:59, got \"" + text +
           "\"";
  b.Time = common::MakeSex(static_cast<std::int32_t>(time[0]), static_cast<std::int32_t>(time[1]),
                           time.size() == 3 ? static_cast<std::int32_t>(time[2]) : 0);
  return {};
}

std::string ParseDateTime(const std::string& option, const std::string& text,
                          common::TBirthData& b) {
  const std::size_t blank = text.find(' ');
  // The date comes before the first blank and the clock after any further blanks: "2024-01-01
  // 09:30" passes, "2024-01-01 " does not.
  if (blank == std::string::npos || text.find_first_not_of(' ', blank) == std::string::npos)
    return "--" + option + " expects \"YYYY-MM-DD HH:MM[:SS]\", got \"" + text + "\"";
  if (std::string error = ParseDate(option, text.substr(0, blank), b); !error.empty()) return error;
  return ParseClock(option, text.substr(text.find_first_not_of(' ', blank)), b);
}

std::string ParseZone(const std::string& option, const std::string& text, common::TBirthData& b) {
  const std::vector<long long> zone = SplitNumbers(text, ':');
  if (zone.empty() || zone.size() > 2 || std::llabs(zone[0]) > 14 ||
      (zone.size() == 2 && (zone[1] < 0 || zone[1] > 59)))
    return "--" + option + " expects hours east of Greenwich H or H:MM from -14 to 14, got \"" +
           text + "\"";
  common::SexParts z;
  // The sign is read from the text, since "-0:30" splits to {0, 30} and the minus would be lost.
  z.Negative = text[0] == '-';
  z.Whole = static_cast<std::int32_t>(std::llabs(zone[0]));
  z.Minutes = zone.size() == 2 ? static_cast<std::int32_t>(zone[1]) : 0;
  b.Zone = common::MakeSex(z);
  return {};
}

std::string ParsePlace(Args& args, common::TBirthData& b) {
  const double lat = args.Double("lat", 0), lon = args.Double("lon", 0);
  if (!args.Ok()) return args.Error();
  // The negated range test also rejects NaN. An out-of-range value must have come from the option,
  // since the fallback 0 is in range, so Value is set here.
  if (!(lat >= -90 && lat <= 90))
    return "--lat expects decimal degrees from -90 to 90, got \"" + *args.Value("lat") + "\"";
  if (!(lon >= -180 && lon <= 180))
    return "--lon expects decimal degrees from -180 to 180, got \"" + *args.Value("lon") + "\"";
  b.Latitude = common::DecToSex(lat);
  b.Longitude = common::DecToSex(lon);
  return {};
}

}  // namespace cli
