/*
 * Converts charts to the chart-record form and back, and writes a list of charts either as Zet
 * text lines or as stored chart records placed back to back. Both writers build the whole content
 * in memory and hand it to one atomic write, which reports failure through the error string and
 * the return value.
 */
#include "converter/Writers.h"

#include "chartdata/ChartRecord.h"
#include "common/AtomicFile.h"

namespace converter {

chartdata::TChartRecord ToChartRecord(const TConvertedChart& chart) {
  chartdata::TChartRecord record;
  record.Year = static_cast<std::int16_t>(chart.Year);  // cut to 16 bits, as the record stores it
  record.Month = static_cast<std::int16_t>(chart.Month);
  record.Day = static_cast<std::int16_t>(chart.Day);
  record.Time = chart.Time;
  record.Zone = chart.Zone;
  record.Place = chart.Place;
  record.Latitude = chart.Latitude;
  record.Longitude = chart.Longitude;
  record.Reserved = chart.Reserved;
  record.Name.Assign(chart.Name.View());  // cut to 100 characters
  return record;
}

TConvertedChart FromChartRecord(const chartdata::TChartRecord& record) {
  TConvertedChart chart;
  // The birth data is assigned through the base class in one step; the name is not part of it and
  // is copied on its own.
  static_cast<common::TBirthData&>(chart) = chartdata::ChartRecordToBirthData(record);
  chart.Name.Assign(record.Name.View());
  return chart;
}

std::string ZetFileContent(const std::vector<TConvertedChart>& charts) {
  std::string content;
  // Every line, the last one included, ends in CR LF, and an empty list gives an empty file.
  for (const TConvertedChart& c : charts) content += ZetLine(c) + "\r\n";
  return content;
}

namespace {

bool Save(const std::string& path, std::string_view content, std::string& error) {
  const common::FileResult saved = common::WriteFileAtomically(path, content);
  // `error` is written only on failure and is left as it was on success.
  if (!saved) error = saved.Message;
  return saved.Ok;
}

}  // namespace

bool WriteZetFile(const std::string& path, const std::vector<TConvertedChart>& charts,
                  std::string& error) {
  return Save(path, ZetFileContent(charts), error);
}

bool WriteQuintaraFile(const std::string& path, const std::vector<TConvertedChart>& charts,
                       std::string& error) {
  std::string content;
  // Records follow one another with no header, so the size is known before the loop.
  content.reserve(charts.size() * chartdata::TChartRecord::StoredSize);
  for (const TConvertedChart& c : charts) {
    const chartdata::ChartRecordBytes bytes = chartdata::StoreChartRecord(ToChartRecord(c));
    content.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  return Save(path, content, error);
}

std::string WithExtension(const std::string& path, const std::string& extension) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.find_last_of('.');
  // "dir/chart" and "dir/chart.zbs" with ".qnt" both give "dir/chart.qnt"; a dot that opens the
  // name (".profile") or lies in a directory ("my.dir/chart") is not an extension, and the
  // extension is appended. Only '/' counts as a directory separator.
  if (dot == std::string::npos || dot < nameStart || dot == nameStart) return path + extension;
  return path.substr(0, dot) + extension;
}

}  // namespace converter
