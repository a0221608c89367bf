// The chart-file formats as a source, through the chart-file loader.

#include "chartdata/ChartFileLoader.h"
#include "converter/Readers.h"
#include "converter/Writers.h"

namespace converter {

// Reads the path as the chart-file kind that GetChartFileKind reports for it. A path of no known
// kind gives an empty result.
TConvertResult ReadChartFileSource(const std::string& path) {
  return ReadChartFileSourceAs(path, chartdata::GetChartFileKind(path));
}

TConvertResult ReadChartFileSourceAs(const std::string& path, int kind) {
  TConvertResult result;
  // ChartKindNone returns no charts with an empty FileError, so FileOk() is true and the caller
  // sees zero charts rather than a failure.
  if (kind == chartdata::ChartKindNone) return result;
  chartdata::TBDFileLoader loader;
  if (!chartdata::OpenChartFile(loader, path, kind)) {
    result.FileError = "cannot open \"" + path + "\": " + loader.problem;
    return result;
  }
  chartdata::TChartRecord record;
  while (!chartdata::ChartFileEof(loader)) {
    const int read = chartdata::ReadChartRecord(loader, record);
    if (read == chartdata::ReadEnd) break;
    if (read == chartdata::ReadOk) {
      // A deleted record stays in its file only until the file is rewritten.
      if (record.Status == chartdata::DeletedStatus)
        ++result.Deleted;
      else
        result.Charts.push_back(FromChartRecord(record));
      continue;
    }
    // The DOS Vellmar kind counts its position in lines, the other kinds in records. Only
    // ReadBadRecord keeps the record's name as the listed text; other failures give empty text.
    const bool line = kind == chartdata::ChartKindVellmarDos;
    result.Skipped.push_back(
        {line ? TReadError::Unit::Line : TReadError::Unit::Record,
         static_cast<int>(chartdata::ChartFilePosition(loader)),
         read == chartdata::ReadBadRecord ? std::string(record.Name.View()) : std::string(),
         chartdata::UnreadReason(read, chartdata::ChartFileProblem(loader))});
  }
  // Reached only after a successful open, since the open failure returned above.
  chartdata::CloseChartFile(loader);
  return result;
}

}  // namespace converter
