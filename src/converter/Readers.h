#pragma once
// Readers of the chart files of other programs. Each turns the whole content
// of a file into converted charts, in file order, and lists what it cannot
// read: text readers skip a bad line and go on, the Solar Fire record reader
// stops at an incomplete record. No reader throws or reads outside its input.

#include <cstdint>
#include <string>
#include <string_view>

#include "converter/ConvertedChart.h"
#include "converter/SourceFormats.h"

namespace converter {

// Solar Fire text export: a header line, then one chart per line, fields
// separated by "," (a "," between double quotes is read as "."): name, year,
// month, day, hour, minute, second, zone (decimal hours, west positive), an
// unused field, place, longitude and latitude (decimal degrees, east and
// north positive).
TConvertResult ReadSolarFireText(std::string_view content);

// Solar Fire record files in the given variant (SolarFireV12, V34 or V5),
// taken as it stands; ReadSourceFile applies the file-size rule first.
// Variants 3-4 and 5 skip their first record. An incomplete last record goes
// to the error list with the name field it holds, and reading stops there.
TConvertResult ReadSolarFireRecords(std::string_view content, TSourceFormat variant);

// Quick Chart: one chart per line in fixed columns, 12-hour clock.
TConvertResult ReadQuickChart(std::string_view content);

// Zet: one chart per line, "name; D.M.Y; H:M:S; zone H:M[:S]; place;
// latitude; longitude", coordinates as degrees, minutes and seconds with a
// hemisphere letter.
TConvertResult ReadZet(std::string_view content);

// The chart-file formats (".qnt", ".wdd", ".tsj", ".ddd"), read with the
// chart-file loader; the extension decides the kind, and any other extension
// reads nothing. Records the loader cannot read go to Skipped, deleted
// records are counted in Deleted and left out; the contact block, the origin
// mark and the status are dropped.
TConvertResult ReadChartFileSource(const std::string& path);
// The same in a kind given by the caller (chartdata's ChartKind...), whatever
// the extension; -1 reads nothing.
TConvertResult ReadChartFileSourceAs(const std::string& path, int kind);

// Files larger than this are not read (no chart file of any format comes
// near it).
inline constexpr std::uint64_t MaxSourceFileSize = 512ull * 1024 * 1024;

// Reads `path` in the chosen format (for the Solar Fire record formats, in
// the variant the file size selects) and returns what was read. A file that
// cannot be opened or read gives FileError.
TConvertResult ReadSourceFile(const std::string& path, TSourceFormat chosen);

// The format ReadSourceFile will actually use for a file of `path` chosen as
// `chosen` (the Solar Fire size rule); `chosen` when the size is unknown.
TSourceFormat FormatUsedFor(const std::string& path, TSourceFormat chosen);

}  // namespace converter
