#pragma once
// One town of the atlas, as a line of a region section:
//
//   Moscow 55N4512 37E3704@TIME1@*
//
// Up to three fields separated by "@": the town field (the name, an optional
// fixed zone word such as 3E00, then latitude and longitude as the last two
// words), the zone field (a zone history, or a text containing TIME that
// names a definition line "TEXT=HISTORY" of the section's [$TIME] block) and
// an extra text ("*" for none). Coordinates are degrees, one of N, S, E, W,
// then two digits of minutes or four of minutes and seconds (55N4500,
// 37E35); S and W are negative. A word without any of the four letters is a
// plain signed sexagesimal number.

#include <string>
#include <string_view>
#include <vector>

namespace chartdata {

struct TTownInfo {
  std::string Name;            // the display name (TownDisplayName)
  double Latitude = 1e10;      // sexagesimal degrees, north positive; 1e10 unknown
  double Longitude = 1e10;     // sexagesimal degrees, east positive; 1e10 unknown
  double Zone = 1e10;          // sexagesimal hours east, for the date asked; 1e10 unknown
  int Kind = 0;                // the zone's kind (ZoneHistory.h)
  std::string ZoneField;       // the zone field without spaces
  std::string History;         // the history used, empty when there is none
  std::string Changes;         // the instants of its changes (".AT" line), may be empty
  std::string ZoneId;          // the zone's name (".ID" line), may be empty
  bool ZoneUnknown = false;    // the zone field names a line the block lacks
  bool BeyondHistory = false;  // the date lies after the history's end: nearest rule used
};

// The town field's name part: all of it when it has fewer than three words,
// else everything before its second-to-last word; trailing spaces removed.
std::string TownDisplayName(std::string_view line);

// One coordinate word (55N4500, 37W35, -12.3045); false when it does not
// parse or its minutes or seconds exceed 59 (in the plain number too).
bool ParseCoordinate(std::string_view word, double& value);

// The text after "KEY=" in the first time line that starts with it (a line
// "XTIME1=..." is no line of TIME1); false when no line does.
bool FindTimeLine(const std::vector<std::string>& timeLines, std::string_view key,
                  std::string& value);

// Parses a town line with the time lines of its section, the zone taken for
// the chart time T (the atlas asks at 12 h of the date).
TTownInfo ParseTownLine(std::string_view line, const std::vector<std::string>& timeLines, double T);

}  // namespace chartdata
