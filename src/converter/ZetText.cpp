// Zet text files (".zbs"): one chart per line, fields separated by ";".

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/Sexagesimal.h"
#include "common/Strings.h"
#include "converter/ReaderSupport.h"
#include "converter/Readers.h"
#include "converter/TextFields.h"
#include "converter/Writers.h"

namespace converter {
namespace {

constexpr char DegreeSign = '\xB0';  // "°" in the Windows Cyrillic code page
// The lead byte of "°" in UTF-8 (C2 B0), taken as a separator too, so that a
// file saved as UTF-8 still reads; no coordinate holds the letter it stands
// for in the Windows code page.
constexpr char Utf8DegreeLead = '\xC2';

const common::CharSet& LatitudeDegreeDelimiters() {
  static const common::CharSet set =
      common::MakeCharSet(std::string("'-ENSW") + DegreeSign + Utf8DegreeLead);
  return set;
}
const common::CharSet& CoordinateDelimiters() {
  static const common::CharSet set =
      common::MakeCharSet(std::string("\"'-ENSW") + DegreeSign + Utf8DegreeLead);
  return set;
}

std::string WithoutSpaces(std::string_view s) { return common::RemoveChar(s, ' '); }

// Degrees, minutes and seconds as written.
struct Triple {
  std::int32_t Whole = 0, Minutes = 0, Seconds = 0;
};

bool ReadDate(std::string_view field, TConvertedChart& c, std::string& reason) {
  const std::string s = WithoutSpaces(field);
  const common::CharSet dot = common::MakeCharSet(".");
  const std::optional<std::int32_t> day = Whole(common::ExtractWord(1, s, dot));
  const std::optional<std::int32_t> month = Whole(common::ExtractWord(2, s, dot));
  const std::optional<std::int32_t> year = Whole(common::ExtractWord(3, s, dot));
  if (!day || !month || !year) {
    reason = "field 2 is not a date D.M.Y";
    return false;
  }
  c.Day = *day;
  c.Month = *month;
  c.Year = *year;
  return true;
}

bool ReadTime(std::string_view field, TConvertedChart& c, std::string& reason) {
  const std::string s = WithoutSpaces(field);
  const common::CharSet colon = common::MakeCharSet(":");
  const std::optional<std::int32_t> hour = Whole(common::ExtractWord(1, s, colon));
  const std::optional<std::int32_t> minute = Whole(common::ExtractWord(2, s, colon));
  const std::optional<std::int32_t> second = Whole(common::ExtractWord(3, s, colon));
  if (!hour || !minute) {
    reason = "field 3 is not a time H:M[:S]";
    return false;
  }
  c.Time = ClockTime(*hour, *minute, second.value_or(0));
  return true;
}

// The zone, east positive. The sign written before the hours belongs to the
// whole zone, so "-00:30" is half an hour west.
bool ReadZone(std::string_view field, TConvertedChart& c, std::string& reason) {
  const std::string s = WithoutSpaces(field);
  const common::CharSet colon = common::MakeCharSet(":");
  const std::string hoursText = common::ExtractWord(1, s, colon);
  const std::optional<std::int32_t> hours = Whole(hoursText);
  std::int32_t parts[2] = {0, 0};
  bool ok = hours.has_value();
  for (int i = 0; i < 2 && ok; ++i) {
    const std::string piece = common::ExtractWord(i + 2, s, colon);
    if (piece.empty()) continue;
    const std::optional<std::int32_t> part = Whole(piece);
    ok = part.has_value();
    parts[i] = part.value_or(0);
  }
  if (!ok) {
    reason = "field 4 is not a time zone H:M[:S]";
    return false;
  }
  // In 64 bits: the hours may be the most negative 32-bit number.
  const double magnitude = static_cast<double>(std::abs(static_cast<std::int64_t>(*hours))) +
                           parts[0] / 100.0 + parts[1] / 10000.0;
  c.Zone = hoursText.starts_with('-') ? Negated(magnitude) : magnitude;
  return true;
}

// Degrees, minutes and seconds of a coordinate; false when the degrees or
// the minutes are not whole numbers.
bool ReadCoordinate(std::string_view field, const common::CharSet& degreeDelimiters, Triple& t) {
  const std::optional<std::int32_t> whole = Whole(common::ExtractWord(1, field, degreeDelimiters));
  const std::optional<std::int32_t> minutes =
      Whole(common::ExtractWord(2, field, CoordinateDelimiters()));
  t.Whole = whole.value_or(0);
  t.Minutes = minutes.value_or(0);
  t.Seconds = Whole(common::ExtractWord(3, field, CoordinateDelimiters())).value_or(0);
  return whole && minutes;
}

bool ParseLine(std::string_view line, TConvertedChart& c, std::string& reason) {
  const auto fields = SplitFields(line, ';');
  if (fields.size() < 7) {
    reason = "expected 7 fields separated by \";\", found " + std::to_string(fields.size());
    return false;
  }
  if (!ReadDate(fields[1], c, reason) || !ReadTime(fields[2], c, reason) ||
      !ReadZone(fields[3], c, reason))
    return false;
  Triple lat, lon;
  if (!ReadCoordinate(fields[5], LatitudeDegreeDelimiters(), lat)) {
    reason = "field 6 is not a latitude D°M'S\"N";
    return false;
  }
  if (!ReadCoordinate(fields[6], CoordinateDelimiters(), lon)) {
    reason = "field 7 is not a longitude D°M'S\"E";
    return false;
  }
  const double latitude = ClockTime(lat.Whole, lat.Minutes, lat.Seconds);
  c.Latitude = fields[5].find('S') != std::string_view::npos ? Negated(latitude) : latitude;
  const double longitude = ClockTime(lon.Whole, lon.Minutes, lon.Seconds);
  c.Longitude = fields[6].find('W') != std::string_view::npos ? Negated(longitude) : longitude;
  // The spaces after each ";" are part of the separator, not of the text.
  c.Name.Assign(TrimSpaces(fields[0]));
  c.Place.Assign(TrimSpaces(fields[4]));
  return true;
}

// A text field as written: without ";" (which would split the line) and
// without line ends.
std::string FieldText(std::string_view s) {
  return common::FilterOut(s, common::MakeCharSet(";\r\n"));
}

std::string Two(std::int32_t n) { return common::LeftPad(std::to_string(n), '0', 2); }

// The parts of a sexagesimal value with seconds that round up to 60 carried
// into the minutes and minutes of 60 into the whole: 5.295999 (5 h 29 min
// 59.99 s) is 05:30:00, never 05:29:60, which no reader accepts.
common::SexParts CarriedParts(double value) {
  common::SexParts p = common::SplitSexParts(value);
  if (p.Seconds >= 60) {
    p.Seconds -= 60;
    ++p.Minutes;
  }
  if (p.Minutes >= 60) {
    p.Minutes -= 60;
    ++p.Whole;
  }
  return p;
}

// D°MM'SS" of the magnitude of a coordinate, then its hemisphere letter.
std::string CoordinateText(double value, char positive, char otherwise) {
  const common::SexParts p = CarriedParts(value);
  return Two(p.Whole) + DegreeSign + Two(p.Minutes) + "'" + Two(p.Seconds) + "\"" +
         (value > 0 ? positive : otherwise);
}

// Hours, minutes and seconds of a clock time; seconds that round up to 60
// are carried, and a moment that rounds to midnight stays on its day.
common::SexParts ClockParts(double time) {
  common::SexParts p = CarriedParts(time);
  if (p.Whole >= 24) p = {false, 23, 59, 59};
  return p;
}

std::string ZoneText(double zone) {
  const common::SexParts p = CarriedParts(zone);
  std::string text = (p.Negative ? "-" : "") + Two(p.Whole) + ":" + Two(p.Minutes);
  if (p.Seconds != 0) text += ":" + Two(p.Seconds);  // zones of local mean time keep their seconds
  return text;
}

}  // namespace

TConvertResult ReadZet(std::string_view content) {
  TConvertResult result;
  const std::string text = InWindowsCodePage(content, &result.Transliterated);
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

std::string ZetLine(const TConvertedChart& c) {
  const common::SexParts time = ClockParts(c.Time);
  std::string line = FieldText(c.Name.View());
  line += "; " + std::to_string(c.Day) + "." + std::to_string(c.Month) + "." +
          std::to_string(c.Year) + " ";
  line += "; " + Two(time.Whole) + ":" + Two(time.Minutes) + ":" + Two(time.Seconds);
  line += "; " + ZoneText(c.Zone);
  line += "; " + FieldText(c.Place.View());
  line += "; " + CoordinateText(c.Latitude, 'N', 'S');
  line += "; " + CoordinateText(c.Longitude, 'E', 'W');
  return line;
}

}  // namespace converter
