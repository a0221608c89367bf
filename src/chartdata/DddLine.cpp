/*
 * Converts between one text line of a Dos chart file and a TChartRecord. Reading splits the line
 * into a name word and a data word, then the data into date fields and an optional parenthesised
 * coordinate pair. Small field readers refuse empty, non-numeric, non-finite or out-of-range text.
 * Writing converts the local birth moment to universal time and formats the fields back, clamping
 * the coordinates through Sane first.
 */
#include "chartdata/DddLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "astro/TimeScales.h"
#include "common/CodePages.h"
#include "common/NumberText.h"
#include "common/Strings.h"

namespace chartdata {
namespace {

bool ReadInt16(std::string_view field, std::int16_t& out) {
  std::int32_t v = 0;
  // An empty field is refused explicitly, so a missing date part fails instead of reading as 0.
  if (field.empty() || !common::StrToLong(field, v)) return false;
  // A value that fits 32 bits but not 16, such as 40000, is refused instead of wrapping.
  if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
    return false;
  out = static_cast<std::int16_t>(v);
  return true;
}

bool ReadReal(std::string_view field, double& out) {
  double v = 0;
  if (field.empty() || !common::StrToReal(field, v) || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// One coordinate field: the letters E, N, S, W removed, the rest a number,
// negated when the field holds the letter of the negative direction.
bool ReadCoordinate(std::string_view field, char negativeLetter, double& out) {
  static const common::CharSet letters = common::MakeCharSet("ENSW");
  double v = 0;
  if (!ReadReal(common::FilterOut(field, letters), v)) return false;
  // The sign comes only from the letter, wherever it stands in the field: with 'S', "55.4500S"
  // gives -55.45.
  out = field.find(negativeLetter) != std::string_view::npos ? -v : v;
  return true;
}

// A finite value of sane size for the calendar arithmetic: a damaged
// record's NaN or 1e300 must not reach the integer conversions there.
double Sane(double x, double limit) {
  if (!std::isfinite(x)) return 0;
  return std::clamp(x, -limit, limit);
}

}  // namespace

bool DddLineToChartRecord(std::string_view line, TChartRecord& record) {
  static const common::CharSet space = common::MakeCharSet(" ");
  static const common::CharSet dot = common::MakeCharSet(".");
  static const common::CharSet comma = common::MakeCharSet(",");

  // The record is reset first, so nothing from an earlier record survives, whether parsing
  // succeeds or fails.
  record = TChartRecord{};
  record.Name.Assign(common::ExtractWord(1, line, space));
  const std::string data = common::ExtractWord(2, line, space);

  const std::size_t paren = data.find('(');
  const std::string_view datePart = std::string_view(data).substr(0, paren);
  if (!ReadInt16(common::ExtractWord(1, datePart, dot), record.Day) ||
      !ReadInt16(common::ExtractWord(2, datePart, dot), record.Month) ||
      !ReadInt16(common::ExtractWord(3, datePart, dot), record.Year))
    return false;

  // Noon is used when the line has no fourth date field.
  record.Time = 12.0;
  std::string time = common::ExtractWord(4, datePart, dot);
  if (!time.empty()) {
    // Only the first ':' becomes the decimal point, so "9:1500" reads as 9.1500.
    if (const auto colon = time.find(':'); colon != std::string::npos) time[colon] = '.';
    if (!ReadReal(time, record.Time)) return false;
  }

  if (paren != std::string::npos) {
    std::string_view inner = std::string_view(data).substr(paren + 1);
    // The coordinates end at ')' or, when it is absent, at the end of the data word.
    inner = inner.substr(0, inner.find(')'));
    // Upper-casing lets lower-case direction letters such as "n" or "w" count.
    const std::string upper = common::AsciiUpper(inner);
    if (!ReadCoordinate(common::ExtractWord(1, upper, comma), 'S', record.Latitude) ||
        !ReadCoordinate(common::ExtractWord(2, upper, comma), 'W', record.Longitude))
      return false;
  }
  return true;
}

std::string ChartRecordToDddLine(const TChartRecord& record) {
  std::string name = common::WinToDos(record.Name.View());
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == ' ' || c == '\n' || c == '\r'; }, '_');
  while (!name.empty() && name.back() == '_') name.pop_back();
  if (name.empty()) name = "_";

  // The universal date and time of the birth.
  const common::TBirthData birth = ComputableBirthData(record);
  const astro::TCalendarDate ut = astro::ChartTimeToDate(astro::ChartUT(birth));

  // Four decimals, then the point becomes ':', so 9.15 hours is written as 9:1500.
  std::string time = common::Fixed(ut.Time, 4, 6);
  if (const auto point = time.find('.'); point != std::string::npos) time[point] = ':';

  std::string line = name + ' ' + std::to_string(ut.Day) + '.' + std::to_string(ut.Month) + '.' +
                     std::to_string(ut.Year) + '.' + time;
  // A zero latitude beside a non-zero longitude is written with 'S', which reads back as 0.
  if (record.Latitude != 0 || record.Longitude != 0) {
    // NaN becomes 0 and huge values are limited before Fixed formats them.
    const double lat = Sane(record.Latitude, 1e6);
    const double lon = Sane(record.Longitude, 1e6);
    line += '(' + common::Fixed(std::fabs(lat), 4) + (lat > 0 ? 'N' : 'S') + ',' +
            common::Fixed(std::fabs(lon), 4) + (lon > 0 ? 'E' : 'W') + ')';
  }
  return line;
}

}  // namespace chartdata
