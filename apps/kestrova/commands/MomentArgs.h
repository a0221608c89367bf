#pragma once
// Birth moments and places on the command line: dates "YYYY-MM-DD", clock
// times "HH:MM[:SS]", zones "H[:MM]" in hours east of Greenwich, latitude
// and longitude in decimal degrees. Each parser fills its fields of a
// TBirthData and returns an empty text, or the one-line message that names
// the option and what it expects.

#include <string>
#include <string_view>
#include <vector>

#include "Args.h"
#include "common/BirthData.h"

namespace cli {

// Whole numbers separated by `sep`, e.g. "1962-03-07" (a leading minus sign
// belongs to the first number). Empty on a malformed text.
std::vector<long long> SplitNumbers(std::string_view text, char sep);

// Year, Month and Day from "YYYY-MM-DD" (an existing date; -1 is 1 BC).
std::string ParseDate(const std::string& option, const std::string& text, common::TBirthData& b);
// Time (sexagesimal) from "HH:MM" or "HH:MM:SS", 00:00 to 23:59:59.
std::string ParseClock(const std::string& option, const std::string& text, common::TBirthData& b);
// Date and time from "YYYY-MM-DD HH:MM[:SS]".
std::string ParseDateTime(const std::string& option, const std::string& text,
                          common::TBirthData& b);
// Zone (sexagesimal) from "H" or "H:MM", -14 to 14.
std::string ParseZone(const std::string& option, const std::string& text, common::TBirthData& b);
// Latitude and longitude (sexagesimal) from --lat and --lon, decimal
// degrees, north and east positive. Both options must be there.
std::string ParsePlace(Args& args, common::TBirthData& b);

}  // namespace cli
