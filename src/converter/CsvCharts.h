#pragma once
// Charts from a CSV table, for batch conversion. The rules (also printed by
// `kestrova convert --help`):
// - UTF-8 text (a byte-order mark is skipped); names and places are stored
//   in the Windows Cyrillic code page, letters it lacks written in Latin
//   (Müller → Mueller, common/Latin.h) and counted in the result.
// - The first non-empty line is the header: column names, compared without
//   case, in any order. Required: date, time, zone, latitude, longitude;
//   optional: name, place; other columns are ignored.
// - Fields are separated by ","; a field in double quotes may hold commas,
//   and "" inside it is one double quote. A quoted field ends on its line.
//   Spaces around a field are dropped.
// - date YYYY-MM-DD (a year before 1 with "-"); time H:MM or H:MM:SS, local
//   clock time, 24-hour; zone decimal hours east of Greenwich, -14 to 14;
//   latitude decimal degrees north positive, -90 to 90; longitude decimal
//   degrees east positive, -180 to 180.
// - A row that breaks a rule goes to the error list with its line number.
// - With a place resolver (the town atlas), zone, latitude and longitude may
//   be left out or left empty when the row names its place (and, in an
//   optional "country" column, its country): the missing values come from
//   the town and the zone in force at the local birth moment. A town the
//   resolver does not know, or knows several times, and a clock time that a
//   summer-time change skipped or repeated, put the row on the error list;
//   every row resolved is listed in the result's Resolved.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chartdata/Atlas.h"
#include "converter/ConvertedChart.h"

namespace converter {

// Coordinates and zone of a place and country (UTF-8, as the row gives them)
// for the local date and sexagesimal clock time.
using TPlaceResolver = std::function<chartdata::TPlaceFix(
    std::string_view place, std::string_view country, int year, int month, int day, double time)>;

TConvertResult ReadChartCsv(std::string_view content, const TPlaceResolver& resolver = {});

// The fields of one CSV line, quotes resolved; false when a quoted field is
// not closed on the line.
bool SplitCsvLine(std::string_view line, std::vector<std::string>& fields);

}  // namespace converter
