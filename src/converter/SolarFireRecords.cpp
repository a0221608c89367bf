// Solar Fire record files in their three variants: fixed-size records,
// little-endian numbers, singles as 32-bit IEEE floats, strings
// zero-terminated within their field.

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/Sexagesimal.h"
#include "converter/ReaderSupport.h"
#include "converter/Readers.h"
#include "converter/TextFields.h"

namespace converter {
namespace {

// Bounds-checked little-endian access to one record; bytes outside it read as 0.
class RecordView {
 public:
  explicit RecordView(std::string_view bytes) : bytes_(bytes) {}

  std::uint8_t U8(std::size_t at) const {
    return at < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at]) : 0;
  }
  std::int16_t I16(std::size_t at) const {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(U8(at) | (U8(at + 1) << 8)));
  }
  float F32(std::size_t at) const {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(U8(at + i)) << (8 * i);
    return std::bit_cast<float>(v);
  }
  // The text of a field of `size` bytes, up to its first zero byte.
  std::string Text(std::size_t at, std::size_t size) const {
    if (at >= bytes_.size()) return {};
    return std::string(UpToZero(bytes_.substr(at, size)));
  }

 private:
  std::string_view bytes_;
};

struct TVariantLayout {
  std::size_t RecordSize;
  bool HeaderRecord;  // the first record is not a chart
  std::size_t NameAt, NameSize;
  std::size_t PlaceAt;
  // Fills the numbers of a chart; false when one of them is not finite.
  bool (*Numbers)(const RecordView& r, TConvertedChart& c);
};

constexpr std::size_t PlaceSize = 20;

// A minutes field below 60 holds minutes; from 60 on it holds MMSS.
double DegreesAndMinutes(int degrees, int minutesField) {
  return minutesField < 60 ? degrees + minutesField / 100.0 : degrees + minutesField / 10000.0;
}

// Sexagesimal form of a single counted positive toward `positiveIs`; false
// when it is not a finite number.
bool SexOfSingle(float value, bool negate, double& out) {
  if (!std::isfinite(value)) return false;
  const double d = static_cast<double>(value);
  out = common::DecToSex(negate ? Negated(d) : d);
  return true;
}

bool NumbersV12(const RecordView& r, TConvertedChart& c) {
  if (!SexOfSingle(r.F32(74), true, c.Zone)) return false;
  c.Day = r.I16(83);
  c.Month = r.I16(85);
  c.Year = r.I16(87);
  c.Time = ClockTime(r.I16(89), r.I16(91), r.I16(93));
  const double longitude = DegreesAndMinutes(r.I16(95), r.I16(97));
  c.Longitude = r.I16(99) == -1 ? longitude : Negated(longitude);  // -1 east
  const double latitude = DegreesAndMinutes(r.I16(101), r.I16(103));
  c.Latitude = r.I16(105) == -1 ? latitude : Negated(latitude);  // -1 north
  return true;
}

bool NumbersV34(const RecordView& r, TConvertedChart& c) {
  if (!SexOfSingle(r.F32(75), true, c.Zone)) return false;
  c.Day = r.U8(84);
  c.Month = r.U8(85);
  c.Year = r.I16(86);
  c.Time = ClockTime(r.U8(88), r.U8(89), r.U8(90));
  const double longitude = ClockTime(r.U8(92), r.U8(93), r.U8(94));
  c.Longitude = r.U8(91) == 0 ? longitude : Negated(longitude);  // 0 east
  // The latitude's seconds follow its minutes at 98 where the file holds
  // them; a byte there that is not a valid seconds value counts as none.
  const int seconds = r.U8(98) < 60 ? r.U8(98) : 0;
  const double latitude = ClockTime(r.U8(96), r.U8(97), seconds);
  c.Latitude = r.U8(95) == 0 ? Negated(latitude) : latitude;  // 0 south
  return true;
}

bool NumbersV5(const RecordView& r, TConvertedChart& c) {
  if (!SexOfSingle(r.F32(92), true, c.Longitude)) return false;  // west positive
  if (!SexOfSingle(r.F32(96), false, c.Latitude)) return false;  // north positive
  c.Year = r.I16(100);
  c.Month = r.U8(102);
  c.Day = r.U8(103);
  c.Time = ClockTime(r.U8(104), r.U8(105), r.U8(106));
  return SexOfSingle(r.F32(107), true, c.Zone);  // west positive
}

const TVariantLayout& Layout(TSourceFormat variant) {
  static const TVariantLayout v12{115, false, 0, 30, 34, NumbersV12};
  static const TVariantLayout v34{110, true, 5, 30, 35, NumbersV34};
  static const TVariantLayout v5{292, true, 2, 50, 52, NumbersV5};
  switch (variant) {
    case TSourceFormat::SolarFireV34:
      return v34;
    case TSourceFormat::SolarFireV5:
      return v5;
    default:
      return v12;
  }
}

}  // namespace

TConvertResult ReadSolarFireRecords(std::string_view content, TSourceFormat variant) {
  TConvertResult result;
  const TVariantLayout& layout = Layout(variant);
  std::size_t at = 0;
  int number = 0;
  while (at < content.size()) {
    ++number;
    const std::string_view bytes = content.substr(at, layout.RecordSize);
    at += bytes.size();
    const RecordView record(bytes);
    const std::string name = record.Text(layout.NameAt, layout.NameSize);
    if (bytes.size() < layout.RecordSize) {
      result.Errors.push_back({TReadError::Unit::Record, number, name,
                               "incomplete record: " + std::to_string(bytes.size()) + " of " +
                                   std::to_string(layout.RecordSize) + " bytes"});
      break;
    }
    if (number == 1 && layout.HeaderRecord) continue;
    TConvertedChart chart;
    if (!layout.Numbers(record, chart)) {
      result.Errors.push_back({TReadError::Unit::Record, number, name, "a number is not finite"});
      continue;
    }
    chart.Name.Assign(name);
    chart.Place.Assign(record.Text(layout.PlaceAt, PlaceSize));
    if (std::string problem = astro::BirthDataProblem(chart); !problem.empty())
      result.Errors.push_back({TReadError::Unit::Record, number, name, std::move(problem)});
    else
      result.Charts.push_back(chart);
  }
  return result;
}

}  // namespace converter
