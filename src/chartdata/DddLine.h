#pragma once
// One line of a Vellmar Dos chart file:
//
//   name, one or more spaces, D.M.Y.T, and optionally (LAT,LONG)
//
// The name has every space replaced by "_" (trailing "_" not written); D, M,
// Y are whole numbers; T is universal time as sexagesimal hours with four
// decimals and ":" for the point (14:3000). LAT and LONG are absolute
// sexagesimal values with four decimals followed by N/S and E/W; they are
// present only when a coordinate is not zero. The file holds no zone.
//
//   Chart_1 5.3.1960.9:1500(55.4500N,37.3700E)

#include <string>
#include <string_view>

#include "chartdata/ChartRecord.h"

namespace chartdata {

// The longest line the reader accepts, in characters (without the line end).
inline constexpr std::size_t DddMaxLineLength = 255;

// Parses a line already converted to the Windows code page. The name is the
// first run of non-space characters (at most 100 kept, "_" left as it is),
// the data part the second run; the date fields are split at ".", the
// coordinates at ","; runs of a separator count as one. Without a time field
// the time is 12.0, without "(" the coordinates are 0; Zone is 0 and Place,
// the reserved bytes, Status and the contact block are zero. False, with
// the record not to be used, when a date field is missing, not a whole
// number or outside the 16-bit range, or a time or coordinate is not a
// finite number.
bool DddLineToChartRecord(std::string_view line, TChartRecord& record);

// The line of a record, in the DOS code page, without a line end. The local
// birth moment is converted to universal time (the date may change). A name
// that would be written empty becomes "_", and the line-end characters 10
// and 13 in a name become "_" as well, so that every written line reads back.
std::string ChartRecordToDddLine(const TChartRecord& record);

}  // namespace chartdata
