#pragma once
// Writing a list of chart records as a chart file in the format that the
// file name's extension selects (ChartFileLoader.h lists the four).
//
//   Quintara         each record's 369 bytes as they are
//   Vellmar Windows  each record's first 228 bytes
//   Tarvex           227-byte records with the chart computed for each (TarvexRecord.h)
//   Vellmar Dos      one line per record (DddLine.h), CR LF line ends

#include <functional>
#include <span>
#include <string>

#include "chartdata/ChartRecord.h"
#include "chartdata/TarvexRecord.h"

namespace chartdata {

// The positions a Tarvex record carries for one chart.
using TarvexPositionsFn = std::function<TTarvexPositions(const TChartRecord&)>;

struct TWriteOptions {
  // Called after each record with round(index x 100 / (count - 1)), the
  // index counting every record of the list (0 for a list of one).
  std::function<void(int percent)> Progress;
  // Empty: ComputeTarvexPositions (the chart computation with motion).
  TarvexPositionsFn TarvexPositions;
};

enum class WriteStatus { Ok, NotAChartFile, IoError };

struct TWriteResult {
  WriteStatus Status = WriteStatus::Ok;
  std::string Error;  // one line, when Status is not Ok
  bool Ok() const { return Status == WriteStatus::Ok; }
};

// Creates or replaces the file with every record whose Status is not 6
// (deleted), in list order. NotAChartFile, with nothing written, when the
// extension is not one of the four; IoError when writing fails, and then
// the file that was there before is left unchanged (the new content goes
// to a temporary file that only replaces the target once complete).
TWriteResult WriteChartFile(std::span<const TChartRecord> records, const std::string& fileName,
                            const TWriteOptions& options = {});

// The Sun..Pluto longitudes, latitudes and speeds, the North Node, the
// Ascendant, the Midheaven and the cusps of houses 11, 12, 2 and 3 of the
// record's chart, from the chart computation with motion (tropical zodiac).
TTarvexPositions ComputeTarvexPositions(const TChartRecord& record);

}  // namespace chartdata
