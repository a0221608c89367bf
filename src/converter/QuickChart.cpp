// Quick Chart (".qck"): one chart per line in fixed columns.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

#include "common/Clock.h"
#include "converter/ReaderSupport.h"
#include "converter/Readers.h"
#include "converter/TextFields.h"

namespace converter {
namespace {

// Columns `from` to `to` of the line, counted from 1 and inclusive; the part
// that lies past the end of the line is empty.
std::string_view Columns(std::string_view line, std::size_t from, std::size_t to) {
  // A `from` past the end yields an empty view at the line's end, and a `to` past the end is
  // clipped by substr, so columns 24-26 of a 25-character line give columns 24-25.
  if (from > line.size()) return line.substr(line.size());
  return line.substr(from - 1, to - from + 1);
}

std::string Upper(std::string_view s) {
  std::string u(s);
  // The cast through unsigned char keeps bytes above 127, such as code-page letters, within the
  // range std::toupper accepts.
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// 1..12, or 0 when the text is not a month of the table.
int MonthNumber(std::string_view text) {
  struct MonthName {
    const char* Name;
    int Number;
  };
  // "MAC" and "MAR" both give 3, hence 13 entries for 12 months; the whole upper-cased text must
  // equal an entry, so "jan" matches but " JAN" does not.
  static constexpr std::array<MonthName, 13> months{{{"JAN", 1},
                                                     {"FEB", 2},
                                                     {"MAR", 3},
                                                     {"MAC", 3},
                                                     {"APR", 4},
                                                     {"MAY", 5},
                                                     {"JUN", 6},
                                                     {"JUL", 7},
                                                     {"AUG", 8},
                                                     {"SEP", 9},
                                                     {"OCT", 10},
                                                     {"NOV", 11},
                                                     {"DEC", 12}}};
  const std::string u = Upper(text);
  for (const auto& m : months)
    if (u == m.Name) return m.Number;
  return 0;
}

struct WholeField {
  const char* What;
  std::size_t From, To;
};

bool ReadWhole(std::string_view line, const WholeField& f, std::int32_t& value,
               std::string& reason) {
  const std::optional<std::int32_t> read = Whole(Columns(line, f.From, f.To));
  // On failure the value is still set to 0 and `reason` names the field and its columns, for
  // example "year (columns 32-35) is not a whole number".
  value = read.value_or(0);
  if (read) return true;
  reason = std::string(f.What) + " (columns " + std::to_string(f.From) + "-" +
           std::to_string(f.To) + ") is not a whole number";
  return false;
}

// The latitude from column 67 on: degrees (three characters, or two when
// three are not a number), the hemisphere letter, two digits of minutes,
// one separator, two digits of seconds.
bool ReadLatitude(std::string_view line, double& latitude, std::string& reason) {
  std::string_view rest = line.size() >= 67 ? line.substr(66) : std::string_view{};
  // For "51N28'40" from column 67, "51N" is not a number, so degrees are 51 from two characters;
  // with three digits or " 51" (Whole trims spaces) all three are used.
  std::optional<std::int32_t> degrees = Whole(rest.substr(0, 3));
  std::size_t used = 3;
  if (!degrees) {
    degrees = Whole(rest.substr(0, 2));
    used = 2;
  }
  if (!degrees) {
    reason = "latitude degrees (from column 67) are not a whole number";
    return false;
  }
  // The min keeps remove_prefix within the view when the line ends inside the degrees.
  rest.remove_prefix(std::min(used, rest.size()));
  const std::optional<std::int32_t> minutes =
      Whole(rest.substr(std::min<std::size_t>(1, rest.size()), 2));
  const std::optional<std::int32_t> seconds =
      Whole(rest.size() > 4 ? rest.substr(4, 2) : std::string_view{});
  if (!minutes || !seconds) {
    reason = "latitude minutes or seconds are not whole numbers";
    return false;
  }
  const double value = ClockTime(*degrees, *minutes, *seconds);
  // Only S, in either case, makes the latitude south; any other letter, or none, keeps it north,
  // and Negated keeps a zero latitude at +0.
  latitude = !rest.empty() && std::toupper(static_cast<unsigned char>(rest[0])) == 'S'
                 ? Negated(value)
                 : value;
  return true;
}

// Every check runs before `c` is written, so on a false return `c` is left untouched and `reason`
// holds the first failure, in the order month, whole fields, AM/PM, latitude.
bool ParseLine(std::string_view line, TConvertedChart& c, std::string& reason) {
  const int month = MonthNumber(Columns(line, 24, 26));
  if (month == 0) {
    reason = "columns 24-26 \"" + std::string(Columns(line, 24, 26)) + "\" are not a month";
    return false;
  }
  // Columns are 1-based and inclusive; the columns between fields are not read, except column 60,
  // which holds the longitude's E or W letter.
  static constexpr std::array<WholeField, 10> wholeFields{{{"day", 28, 29},
                                                           {"year", 32, 35},
                                                           {"hour", 36, 37},
                                                           {"minute", 39, 40},
                                                           {"second", 42, 43},
                                                           {"zone hours", 51, 53},
                                                           {"zone minutes", 55, 56},
                                                           {"longitude degrees", 57, 59},
                                                           {"longitude minutes", 61, 62},
                                                           {"longitude seconds", 64, 65}}};
  std::array<std::int32_t, wholeFields.size()> v{};
  for (std::size_t i = 0; i < wholeFields.size(); ++i)
    if (!ReadWhole(line, wholeFields[i], v[i], reason)) return false;
  const std::string ampm = Upper(Columns(line, 45, 46));
  if (ampm != "AM" && ampm != "PM") {
    reason = "columns 45-46 are not AM or PM";
    return false;
  }
  double latitude = 0;
  if (!ReadLatitude(line, latitude, reason)) return false;

  c.Name.Assign(TrimSpaces(Columns(line, 1, 23)));
  c.Month = month;
  c.Day = v[0];
  c.Year = v[1];
  // The 12-hour time goes to From12Hour as sexagesimal hours with the PM flag, so 02:30:15 PM is
  // passed as 2.3015 with true.
  c.Time = common::From12Hour(ampm == "PM", ClockTime(v[2], v[3], v[4]));
  // The file counts the zone west positive. The sign of the hours belongs to
  // the whole zone, so that "-0" hours and 30 minutes stay half an hour east.
  const bool eastward = TrimSpaces(Columns(line, 51, 53)).starts_with('-');
  // "5" and "30" give 5.30, stored as -5.30 (west); "-5" and "30" give +5.30 (east).
  const double zone = std::abs(v[5]) + v[6] / 100.0;
  c.Zone = eastward ? zone : Negated(zone);
  const double longitude = ClockTime(v[7], v[8], v[9]);
  // Only W, in either case, in column 60 makes the longitude negative; any other character leaves
  // it east.
  c.Longitude = Upper(Columns(line, 60, 60)) == "W" ? Negated(longitude) : longitude;
  c.Latitude = latitude;
  return true;
}

}  // namespace

TConvertResult ReadQuickChart(std::string_view content) {
  TConvertResult result;
  const std::string text = InWindowsCodePage(content, &result.Transliterated);
  // Blank lines are skipped but still numbered by SplitLines, so errors name the file's own line
  // numbers; there is no header line.
  for (const TTextLine& line : SplitLines(text)) {
    if (IsBlank(line.Text)) continue;
    TConvertedChart chart;
    std::string reason;
    if (ParseLine(line.Text, chart, reason))
      AddCheckedLine(result, chart, line.Number, line.Text);
    else
      AddLineError(result, line.Number, line.Text, reason);
  }
  return result;
}

}  // namespace converter
