// Solar Fire text export (".asc").

#include <array>
#include <string>

#include "common/Sexagesimal.h"
#include "converter/ReaderSupport.h"
#include "converter/Readers.h"
#include "converter/TextFields.h"

namespace converter {
namespace {

// At least 12 fields are needed; a line with more is accepted and the extra fields are ignored.
constexpr int FieldCount = 12;

// Every "," between two double quotes becomes "." (a double quote toggles
// the quoted state), so that quoted names and places keep one field.
std::string MaskQuotedCommas(std::string_view line) {
  // "\"Smith, J\",1990" becomes "\"Smith. J\",1990", keeping the name in one field; an unbalanced
  // quote masks every later comma, so the line fails the field count.
  std::string s(line);
  bool quoted = false;
  for (char& c : s) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ',' && quoted)
      c = '.';
  }
  return s;
}

// Every double quote is dropped, not only those at the ends.
std::string WithoutQuotes(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '"') out += c;
  return out;
}

// The chart of one data line; false with `reason` when a number does not parse.
bool ParseLine(std::string_view line, TConvertedChart& chart, std::string& reason) {
  const std::string masked = MaskQuotedCommas(line);
  // Field 0 is the name, 1-6 the whole numbers, 7 the zone, 8 unused, 9 the place, 10 the
  // longitude and 11 the latitude.
  const auto fields = SplitFields(masked, ',');
  if (fields.size() < FieldCount) {
    reason = "expected 12 fields separated by \",\", found " + std::to_string(fields.size());
    return false;
  }
  static constexpr std::array<const char*, 6> wholeNames{"year", "month",  "day",
                                                         "hour", "minute", "second"};
  std::array<std::int32_t, 6> whole{};
  for (std::size_t i = 0; i < whole.size(); ++i) {
    const std::optional<std::int32_t> value = Whole(fields[i + 1]);
    if (!value) {
      // Messages count fields from 1, so whole[i] comes from field i + 2; the year, i = 0, is
      // reported as "field 2 (year)".
      reason = "field " + std::to_string(i + 2) + " (" + wholeNames[i] + ") is not a whole number";
      return false;
    }
    whole[i] = *value;
  }
  double zone = 0, longitude = 0, latitude = 0;
  if (!ParseReal(fields[7], zone)) {
    reason = "field 8 (time zone) is not a number";
    return false;
  }
  if (!ParseReal(fields[10], longitude)) {
    reason = "field 11 (longitude) is not a number";
    return false;
  }
  if (!ParseReal(fields[11], latitude)) {
    reason = "field 12 (latitude) is not a number";
    return false;
  }
  chart.Name.Assign(WithoutQuotes(fields[0]));
  chart.Year = whole[0];
  chart.Month = whole[1];
  chart.Day = whole[2];
  chart.Time = ClockTime(whole[3], whole[4], whole[5]);
  // A file zone of 5.5 (west) becomes -5.5 before DecToSex converts the decimal hours to
  // sexagesimal form.
  chart.Zone = common::DecToSex(Negated(zone));  // the file counts west positive
  chart.Place.Assign(WithoutQuotes(fields[9]));
  chart.Longitude = common::DecToSex(longitude);
  chart.Latitude = common::DecToSex(latitude);
  return true;
}

}  // namespace

TConvertResult ReadSolarFireText(std::string_view content) {
  TConvertResult result;
  const std::string text = InWindowsCodePage(content, &result.Transliterated);
  const auto lines = SplitLines(text);
  for (std::size_t i = 1; i < lines.size(); ++i) {  // line 1 is the header
    const TTextLine& line = lines[i];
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
