/*
 * Reads a CSV chart table. The first non-blank line goes to ReadHeader, which fixes the field
 * index of each known column. Every later line is split by SplitCsvLine and handed to ParseRow.
 * ParseRow checks date and time, stores name and place in the code page, then takes zone and
 * coordinates from the row or from the resolver. Good rows go through AddCheckedLine and bad ones
 * become line errors with a reason. A bad or missing header ends the read with FileError.
 */
#include "converter/CsvCharts.h"

#include <array>
#include <cctype>
#include <optional>

#include "common/CodePages.h"
#include "common/Latin.h"
#include "common/Sexagesimal.h"
#include "converter/ReaderSupport.h"
#include "converter/TextFields.h"

namespace converter {
namespace {

// The enumerators index ColumnNames, Required and FromPlace, so the three arrays must follow this
// order, with ColumnCount last.
enum Column {
  ColName,
  ColDate,
  ColTime,
  ColZone,
  ColPlace,
  ColLatitude,
  ColLongitude,
  ColCountry,
  ColumnCount
};
constexpr std::array<std::string_view, ColumnCount> ColumnNames{
    "name", "date", "time", "zone", "place", "latitude", "longitude", "country"};
constexpr std::array<bool, ColumnCount> Required{false, true, true, true, false, true, true, false};
// Columns that a place resolver can fill.
constexpr std::array<bool, ColumnCount> FromPlace{false, false, false, true,
                                                  false, true,  true,  false};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Column index of each known column in the file; false with a message when
// the header lacks a required column or names one twice.
bool ReadHeader(const std::vector<std::string>& header, std::array<int, ColumnCount>& where,
                bool resolver, std::string& error) {
  where.fill(-1);
  // Each header cell is trimmed and lowercased before comparing; cells matching no known name are
  // ignored.
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string name = Lower(TrimSpaces(header[i]));
    for (int c = 0; c < ColumnCount; ++c) {
      if (name != ColumnNames[c]) continue;
      if (where[c] >= 0) {
        error = "the header names the column \"" + name + "\" twice";
        return false;
      }
      where[c] = static_cast<int>(i);
    }
  }
  for (int c = 0; c < ColumnCount; ++c) {
    // A required column may be absent only when a resolver exists, the column is one it fills and
    // a place column is present. For example, "date,time,place" passes with a resolver but without
    // one fails on "zone", the first missing required column.
    if (Required[c] && where[c] < 0 && !(resolver && FromPlace[c] && where[ColPlace] >= 0)) {
      error = "the header has no column \"" + std::string(ColumnNames[c]) + "\"";
      return false;
    }
  }
  return true;
}

// Whole numbers separated by `separator`, each within its range.
bool ReadParts(std::string_view text, char separator, std::size_t minParts, std::size_t maxParts,
               const std::array<std::pair<int, int>, 3>& ranges,
               std::array<std::int32_t, 3>& parts) {
  // Zeroing first makes an absent optional part read as 0, so "7:05" gives seconds 0.
  parts = {0, 0, 0};
  std::string_view s = text;
  bool negativeFirst = false;
  // The leading minus is removed before splitting so it does not make an empty first piece, and it
  // is applied after parsing so the range check sees the signed year. For example, "-0044-03-15"
  // gives year -44.
  if (separator == '-' && s.starts_with('-')) {  // a year before 1
    negativeFirst = true;
    s.remove_prefix(1);
  }
  const auto pieces = SplitFields(s, separator);
  if (pieces.size() < minParts || pieces.size() > maxParts) return false;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Each piece must be decimal digits only, so a sign, space or empty piece such as in
    // "2020--01" fails here.
    if (pieces[i].empty() || pieces[i].find_first_not_of("0123456789") != std::string_view::npos)
      return false;
    const std::optional<std::int32_t> read = Whole(pieces[i]);
    if (!read) return false;
    std::int32_t v = *read;
    if (i == 0 && negativeFirst) v = -v;
    if (v < ranges[i].first || v > ranges[i].second) return false;
    parts[i] = v;
  }
  return true;
}

bool ReadDecimal(std::string_view text, double min, double max, double& value) {
  return ParseReal(text, value) && value >= min && value <= max;
}

// A name in the chart record's code page; counts and notes a name whose
// letters had to be written in Latin.
std::string InCodePage(std::string_view utf8, TConvertResult& result, bool& changed) {
  common::TCodePageText text = common::Utf8ToWin1251Latin(utf8);
  // `changed` accumulates over the name and place of a row, while only the first transliterated
  // text of the whole file is kept as the example.
  if (text.Changed && result.TransliteratedFrom.empty()) {
    result.TransliteratedFrom = std::string(utf8);
    result.TransliteratedTo = common::Win1251ToUtf8(text.Text);
  }
  changed |= text.Changed;
  return std::move(text.Text);
}

bool ParseRow(const std::vector<std::string>& fields, const std::array<int, ColumnCount>& where,
              const TPlaceResolver& resolver, TConvertedChart& c, std::string& reason,
              int lineNumber, TConvertResult& result) {
  auto field = [&](Column col) -> std::string_view {
    const int i = where[col];
    return i >= 0 && static_cast<std::size_t>(i) < fields.size() ? TrimSpaces(fields[i])
                                                                 : std::string_view{};
  };
  std::array<std::int32_t, 3> date{}, time{};
  if (!ReadParts(field(ColDate), '-', 3, 3, {{{-9999, 9999}, {1, 12}, {1, 31}}}, date) ||
      date[0] == 0) {
    reason = "date \"" + std::string(field(ColDate)) + "\" is not YYYY-MM-DD";
    return false;
  }
  if (!ReadParts(field(ColTime), ':', 2, 3, {{{0, 23}, {0, 59}, {0, 59}}}, time)) {
    reason = "time \"" + std::string(field(ColTime)) + "\" is not H:MM or H:MM:SS";
    return false;
  }
  c.Year = date[0];
  c.Month = date[1];
  c.Day = date[2];
  c.Time = ClockTime(time[0], time[1], time[2]);
  bool changed = false;
  c.Name.Assign(InCodePage(field(ColName), result, changed));
  c.Place.Assign(InCodePage(field(ColPlace), result, changed));
  // Adding the bool counts a row once even when both name and place were transliterated.
  result.Transliterated += changed;

  // Without a resolver, both flags stay false, and empty zone or coordinate fields are left to the
  // decimal checks below.
  const bool needZone = resolver && field(ColZone).empty();
  const bool needPlace = resolver && (field(ColLatitude).empty() || field(ColLongitude).empty());
  chartdata::TPlaceFix fix;
  if (needZone || needPlace) {
    if (field(ColPlace).empty()) {
      reason = "no zone or coordinates, and no place to look them up";
      return false;
    }
    fix = resolver(field(ColPlace), field(ColCountry), c.Year, c.Month, c.Day, c.Time);
    // When the zone is read from the row, a fix that is not Ok is still accepted if its latitude
    // is not 1e10.
    const bool townOnly = !needZone && fix.Latitude != 1e10;  // a gap does not matter then
    if (!fix.Ok && !townOnly) {
      reason = fix.Reason;
      return false;
    }
    // Every row that reached the resolver and was accepted is listed, including one accepted
    // through the rule above.
    result.Resolved.push_back(
        {lineNumber, std::string(field(ColPlace)), std::string(field(ColCountry)), fix});
  }
  double zone = 0, latitude = 0, longitude = 0;
  // A resolved zone is stored as the fix gives it; a zone from the row is decimal hours passed
  // through DecToSex.
  if (needZone) {
    c.Zone = fix.Zone;
  } else if (ReadDecimal(field(ColZone), -14, 14, zone)) {
    c.Zone = common::DecToSex(zone);
  } else {
    reason = "zone \"" + std::string(field(ColZone)) + "\" is not decimal hours from -14 to 14";
    return false;
  }
  // Both coordinates come from the fix even when the row gave one of them, and the row's latitude
  // and longitude fields are not read.
  if (needPlace) {
    c.Latitude = fix.Latitude;
    c.Longitude = fix.Longitude;
    return true;
  }
  if (!ReadDecimal(field(ColLatitude), -90, 90, latitude)) {
    reason = "latitude \"" + std::string(field(ColLatitude)) +
             "\" is not decimal degrees from -90 to 90";
    return false;
  }
  if (!ReadDecimal(field(ColLongitude), -180, 180, longitude)) {
    reason = "longitude \"" + std::string(field(ColLongitude)) +
             "\" is not decimal degrees from -180 to 180";
    return false;
  }
  c.Latitude = common::DecToSex(latitude);
  c.Longitude = common::DecToSex(longitude);
  return true;
}

}  // namespace

// A double quote toggles quoting anywhere in a field, so a"b"c gives abc, and inside quotes ""
// gives one quote. The last field is always pushed, so "a," gives two fields and an empty line
// one.
bool SplitCsvLine(std::string_view line, std::vector<std::string>& fields) {
  fields.clear();
  std::string current;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (quoted) {
      if (ch != '"')
        current += ch;
      else if (i + 1 < line.size() && line[i + 1] == '"')
        current += '"', ++i;
      else
        quoted = false;
    } else if (ch == '"') {
      quoted = true;
    } else if (ch == ',') {
      fields.push_back(std::move(current));
      current.clear();
    } else {
      current += ch;
    }
  }
  fields.push_back(std::move(current));
  return !quoted;
}

TConvertResult ReadChartCsv(std::string_view content, const TPlaceResolver& resolver) {
  TConvertResult result;
  // The UTF-8 byte-order mark is skipped.
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
  std::optional<std::array<int, ColumnCount>> where;
  std::vector<std::string> fields;
  for (const TTextLine& line : SplitLines(content)) {
    if (IsBlank(line.Text)) continue;
    if (!SplitCsvLine(line.Text, fields)) {
      // An unclosed quote in the header ends the whole read, but in a data row it rejects only
      // that row.
      if (!where) {
        result.FileError =
            "line " + std::to_string(line.Number) + ": the header has an unclosed double quote";
        return result;
      }
      AddLineError(result, line.Number, line.Text, "a double quote is not closed on the line");
      continue;
    }
    if (!where) {
      where.emplace();
      std::string error;
      if (!ReadHeader(fields, *where, static_cast<bool>(resolver), error)) {
        result.FileError = "line " + std::to_string(line.Number) + ": " + error;
        return result;
      }
      continue;
    }
    TConvertedChart chart;
    std::string reason;
    if (ParseRow(fields, *where, resolver, chart, reason, line.Number, result))
      AddCheckedLine(result, chart, line.Number, line.Text);
    else
      AddLineError(result, line.Number, line.Text, reason);
  }
  // Reached when the content is empty or only blank lines.
  if (!where)
    result.FileError = "no header line (name, date, time, zone, place, latitude, longitude)";
  return result;
}

}  // namespace converter
