#pragma once
// Zone histories of the town atlas: the time zone of a place through the
// years, as a text of entries separated by ",":
//
//   3E00ST,4/1/1981 4E00ST,10/1/1981 3E00SZ
//
// The first entry is a zone code, the zone before the first change; each
// further entry is a date M/D/Y, a space and a code, the zone from that date
// on. A zone code is hours, "E" or "W" ("W" makes it negative), minutes (two
// digits, or four: minutes and seconds) and a two-letter kind; spaces inside
// a code are ignored.
//
//   kind  code  name shown   zone used
//     0   ST    "Standart"   the value as written
//     1   SZ    "Summer"     the value + 1 hour
//     2   AR    "War"        the value + 1 hour
//     3   DZ    "D.Summer"   the value + 2 hours
//     4   LM    "LMT"        local mean time of the town: longitude / 15;
//                              with a value other than 0E00, that value
//                              (tzdata's LMT of a zone on the other side of
//                              the date line: 12E3304LM for Apia before 1892)
//
// An unknown two-letter kind counts as standard. Zones are sexagesimal hours
// east of Greenwich, as in the chart record.

#include <string>
#include <string_view>
#include <vector>

namespace chartdata {

inline constexpr int ZoneKindStandard = 0;
inline constexpr int ZoneKindSummer = 1;
inline constexpr int ZoneKindWar = 2;
inline constexpr int ZoneKindDoubleSummer = 3;
inline constexpr int ZoneKindLocalMean = 4;

// "Standart", "Summer", "War", "D.Summer", "LMT".
std::string_view ZoneKindName(int kind);

struct TZoneCode {
  double Value = 0;  // sexagesimal hours as written, east positive
  int Kind = ZoneKindStandard;
};

// A zone code such as 3E00ST, 5W00SZ or 2E3017ST; false when the text is
// not one.
bool ParseZoneCode(std::string_view text, TZoneCode& code);

// A fixed zone word of a town line: hours, "E" or "W", two or four digits
// (3E00, 5W30); false when the word is not one.
bool ParseFixedZone(std::string_view word, double& zone);

// The zone a code stands for at a town of the given longitude (sexagesimal
// degrees, east positive), in sexagesimal hours.
double ZoneCodeOffset(const TZoneCode& code, double longitude);

struct TZoneEntry {
  bool Dated = false;  // false for the first entry
  int Year = 0, Month = 0, Day = 0;
  double Moment = 0;  // chart time of the date at 12 h
  TZoneCode Code;
};

// The entries of a history, up to the first that does not parse.
std::vector<TZoneEntry> ParseZoneHistory(std::string_view history);

struct TZoneAt {
  double Zone = 1e10;  // sexagesimal hours; 1e10 when the history has no entry
  int Kind = ZoneKindStandard;
  int Entry = -1;  // the entry that gave the zone
};

// The zone of a history for the chart time T: with one entry its zone; with
// more, the last entry whose moment lies before T, or the first entry when
// none does. The atlas asks with T at 12 h of the date, so an entry dated D
// counts from the day after D.
TZoneAt ZoneOfHistory(const std::vector<TZoneEntry>& entries, double T, double longitude);
TZoneAt ZoneOfHistory(std::string_view history, double T, double longitude);

// The zone of a local clock time, for callers that know the birth's time of
// day. `changes` holds, for each dated entry, the instant of the change in
// seconds from 0 h UT of the day after the entry's date (the atlas's ".AT"
// line). A local time that the change skipped (a gap) or that happened twice
// (an overlap) is reported as such instead of guessed.
struct TLocalZone {
  enum class Status { Ok, Gap, Overlap, NoHistory } Result = Status::NoHistory;
  double Zone = 1e10;       // Ok: the zone; Gap: the zone after; Overlap: the earlier one
  double OtherZone = 1e10;  // Gap: the zone before the jump; Overlap: the later zone
  int Kind = ZoneKindStandard;
};

// `localT` is DateToChartTime of the local date and decimal hours (as if the
// clock time were universal time). Without a usable `changes` list (missing,
// or not one number per dated entry) the whole-date rule of ZoneOfHistory
// at 12 h of the day is used and never reports a gap or an overlap.
TLocalZone ZoneOfLocalTime(const std::vector<TZoneEntry>& entries, std::string_view changes,
                           double localT, double longitude);

// The moment (12 h) of a history's end date "M/D/Y" (the atlas's ".END"
// line): a T after it lies beyond what the history knows, and its last entry
// is only the nearest rule. 1e300 when the text is not a date.
double ZoneHistoryEnd(std::string_view endDate);

// The zone for a display line: the absolute zone "%8.4f" with "E" (zero or
// more) or "W", a space and the kind's name; "not defined" when unknown.
std::string ZoneText(double zone, int kind);

// A zone as a clock offset: +3:00, -4:00, +5:45, +0:09:24 (seconds only when
// it has them).
std::string ZoneClockText(double zone);

}  // namespace chartdata
