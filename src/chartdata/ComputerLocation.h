#pragma once
// The computer's own location: where "Here and Now" puts a chart.
//
// It is a setting of the user, kept in ComputerLocationFileName in the
// user's configuration folder as a small INI file (section "Location", keys
// Place, Latitude, Longitude, Zone; values sexagesimal like the chart record:
// latitude north positive, longitude east positive, zone in hours east).
//
// Before the user has set it, the location is that of the computer's time
// zone: the principal town of its IANA zone with the coordinates that the
// system's zone table (zone1970.tab, zone.tab of the tz database) gives, and
// the zone's current offset; for a zone without coordinates (UTC, Etc/...)
// the Royal Observatory at Greenwich.

#include <string>
#include <string_view>

#include "common/FileResult.h"

namespace chartdata {

inline constexpr std::string_view ComputerLocationFileName = "ComputerLocation.ini";

struct TComputerLocation {
  std::string Place;     // 1251 bytes, at most 78 kept
  double Latitude = 0;   // sexagesimal degrees, north positive
  double Longitude = 0;  // sexagesimal degrees, east positive
  double Zone = 0;       // sexagesimal hours east of Greenwich
};

// Greenwich (the Royal Observatory, 51°28'40"N 0°00'05"W) in the given zone.
TComputerLocation GreenwichLocation(double zone);

// The coordinates of an IANA zone (like "Europe/Moscow") from the text of a
// zone table of the tz database (lines: country codes, TAB, coordinates as
// +-DDMM+-DDDMM or +-DDMMSS+-DDDMMSS, TAB, zone name, ...); the place is the
// last part of the zone name with "_" as spaces. False when the table has no
// line for the zone.
bool ZoneTableLocation(std::string_view zoneTable, std::string_view zoneId,
                       TComputerLocation& location);

// The location before the user has set one: the zone's town from the first
// of the tables that knows it, otherwise Greenwich; `zone` (sexagesimal
// hours east) is the computer's offset now.
TComputerLocation DefaultComputerLocation(std::string_view zoneId, double zone,
                                          const std::string& zoneTableText,
                                          const std::string& oldZoneTableText = {});

// Why a location cannot be stored or used, or empty when it can: a number
// that is not finite or out of range (latitude 90, longitude 180, zone 24
// degrees or hours at most, minutes and seconds below 60).
std::string ComputerLocationProblem(const TComputerLocation& location);

// Reads the stored location. A file that does not exist gives false with an
// empty message (the caller uses its default); a file that cannot be read or
// holds an impossible value gives false with a message naming the file and
// the key.
bool ReadComputerLocation(const std::string& path, TComputerLocation& location,
                          std::string& message);

// Stores the location (atomically: on failure the old file stays as it was).
common::FileResult WriteComputerLocation(const std::string& path,
                                         const TComputerLocation& location);

}  // namespace chartdata
