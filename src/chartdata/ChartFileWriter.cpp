#include "chartdata/ChartFileWriter.h"

#include <cmath>
#include <cstdio>

#include "chartdata/AtomicFile.h"
#include "chartdata/ChartFileLoader.h"
#include "chartdata/DddLine.h"

namespace chartdata {
namespace {

bool WriteBytes(std::FILE* f, const void* data, std::size_t n) { return std::fwrite(data, 1, n, f) == n; }

bool WriteOne(std::FILE* f, int kind, const TChartRecord& record, const TarvexPositionsFn& positions) {
  switch (kind) {
    case ChartKindQuintara: {
      const ChartRecordBytes bytes = StoreChartRecord(record);
      return WriteBytes(f, bytes.data(), bytes.size());
    }
    case ChartKindVellmarWindows: {
      const ChartRecordBytes bytes = StoreChartRecord(record);
      return WriteBytes(f, bytes.data(), VellmarWindowsRecordSize);
    }
    case ChartKindTarvex: {
      const TarvexRecordBytes bytes = ChartRecordToTarvex(record, positions(record));
      return WriteBytes(f, bytes.data(), bytes.size());
    }
    case ChartKindVellmarDos: {
      const std::string line = ChartRecordToDddLine(record) + "\r\n";
      return WriteBytes(f, line.data(), line.size());
    }
  }
  return false;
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

  const std::size_t count = records.size();
  auto body = [&](std::FILE* f) {
    for (std::size_t i = 0; i < count; ++i) {
      if (records[i].Status != DeletedStatus && !WriteOne(f, kind, records[i], positions)) return false;
      if (options.Progress)
        options.Progress(count > 1 ? static_cast<int>(std::lround(i * 100.0 / (count - 1))) : 0);
    }
    return true;
  };
  if (!WriteFileAtomically(fileName, body, result.Error)) result.Status = WriteStatus::IoError;
  return result;
}

}  // namespace chartdata
