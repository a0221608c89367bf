/*
 * Writes a list of chart records as one chart file. The extension picks the format, each record
 * that is not deleted is appended in that format to an in-memory buffer, and the buffer is then
 * handed to WriteFileAtomically in a single call.
 */
#include "chartdata/ChartFileWriter.h"

#include <cmath>

#include "chartdata/ChartFileLoader.h"
#include "chartdata/DddLine.h"
#include "common/AtomicFile.h"

namespace chartdata {
namespace {

void AppendBytes(std::string& out, const std::uint8_t* data, std::size_t n) {
  out.append(reinterpret_cast<const char*>(data), n);
}

// Vellmar Windows takes the first 228 of the 369 stored bytes; Tarvex asks `positions` for each
// record's chart before converting it.
void AppendRecord(std::string& out, int kind, const TChartRecord& record,
                  const TarvexPositionsFn& positions) {
  switch (kind) {
    case ChartKindQuintara:
      AppendBytes(out, StoreChartRecord(record).data(), TChartRecord::StoredSize);
      break;
    case ChartKindVellmarWindows:
      AppendBytes(out, StoreChartRecord(record).data(), VellmarWindowsRecordSize);
      break;
    case ChartKindTarvex:
      AppendBytes(out, ChartRecordToTarvex(record, positions(record)).data(), TarvexRecordSize);
      break;
    case ChartKindVellmarDos:
      out += ChartRecordToDddLine(record);
      out += "\r\n";
      break;
  }
}

}  // namespace

TWriteResult WriteChartFile(std::span<const TChartRecord> records, const std::string& fileName,
                            const TWriteOptions& options) {
  TWriteResult result;
  const int kind = GetChartFileKind(fileName);
  if (kind == ChartKindNone) {
    result.Status = WriteStatus::NotAChartFile;
    result.Error = "not a chart file: " + fileName + " (expected .qnt, .wdd, .tsj or .ddd)";
    return result;
  }
  const TarvexPositionsFn positions =
      options.TarvexPositions ? options.TarvexPositions : TarvexPositionsFn(ComputeTarvexPositions);

  // The whole file is built in memory (a few hundred bytes a record) and
  // then replaces the target in one step.
  const std::size_t count = records.size();
  std::string content;
  for (std::size_t i = 0; i < count; ++i) {
    if (records[i].Status != DeletedStatus) AppendRecord(content, kind, records[i], positions);
    // Progress counts deleted records too: with five records, index 2 gives 2 * 100 / 4 = 50, and
    // the last index gives 100.
    if (options.Progress)
      options.Progress(count > 1 ? static_cast<int>(std::lround(i * 100.0 / (count - 1))) : 0);
  }
  // An empty or all-deleted list still reaches the write, with empty content.
  const common::FileResult saved = common::WriteFileAtomically(fileName, content);
  if (!saved) {
    result.Status = WriteStatus::IoError;
    result.Error = saved.Message;
  }
  return result;
}

}  // namespace chartdata
