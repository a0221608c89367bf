#pragma once
// Writers of converted charts: Quintara chart files and Zet text files.
// Both write the whole list in list order and save through a temporary
// file, so a failed write leaves an existing file as it was.

#include <string>
#include <vector>

#include "chartdata/ChartRecord.h"
#include "converter/ConvertedChart.h"

namespace converter {

// The chart record of a converted chart: the birth data and the reserved
// bytes copied, the date cut to 16 bits, the name cut to 100 characters,
// origin mark, status and contact block zero.
chartdata::TChartRecord ToChartRecord(const TConvertedChart& chart);

// The converted chart of a chart record: the birth data and the name; the
// contact block, the origin mark and the status are dropped.
TConvertedChart FromChartRecord(const chartdata::TChartRecord& record);

// One Zet line (without its line end):
//   name; D.M.Y ; HH:MM:SS; [-]ZZ:ZM; place; DD°MM'SS"N; DDD°MM'SS"E
// The name and the place lose every ";" and line end; a zone whose
// sexagesimal seconds are not zero gets them as a third part.
std::string ZetLine(const TConvertedChart& chart);

// The whole Zet file: every line ended by CR LF.
std::string ZetFileContent(const std::vector<TConvertedChart>& charts);

// Writes the charts to `path` as a Zet file / as a Quintara file of 369-byte
// records. False with a message naming the file when it cannot be written.
bool WriteZetFile(const std::string& path, const std::vector<TConvertedChart>& charts,
                  std::string& error);
bool WriteQuintaraFile(const std::string& path, const std::vector<TConvertedChart>& charts,
                       std::string& error);

// `path` with its extension (the part after the last "." of the file name)
// replaced by `extension` (".QNT"), or with `extension` added when it has none.
std::string WithExtension(const std::string& path, const std::string& extension);

}  // namespace converter
