#pragma once
// The town atlas: two files in the program folder.
//
// TOWNS.NDX, plain text: a line containing "[" starts a country (its name is
// the line without "[" and "]"); every other line belongs to the country
// above it and reads region name "@" section name. Lines before the first
// country are ignored.
//
// TOWNS.ND, a multi-file (common/MultiFile.h) with one section per region:
// optionally "[$COUNTRY=name]" followed by the region's name, then the town
// lines (TownLine.h), a line "[$TIME]" and the zone definition lines
// NAME=HISTORY (ZoneHistory.h). Beside a definition line the atlas we ship
// has NAME.AT (the instants of the changes), NAME.END (the end of the
// history, when summer time still changes there) and NAME.ID (the zone's
// IANA name).
//
// Damaged files never stop the atlas: what can be read is listed, and each
// problem is a message that names the file and its line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chartdata/TownLine.h"
#include "common/FileResult.h"
#include "common/MultiFile.h"

namespace chartdata {

inline constexpr std::string_view AtlasIndexFile = "TOWNS.NDX";
inline constexpr std::string_view AtlasTownFile = "TOWNS.ND";

struct TCountry {
  std::string Name;
  std::vector<std::string> Regions;  // index lines: region name "@" section name
};

std::string RegionName(std::string_view indexLine);
std::string RegionSection(std::string_view indexLine);

struct TAtlasIndex {
  common::FileResult Result;  // the file could not be read at all
  std::vector<TCountry> Countries;
  std::vector<std::string> Problems;  // "TOWNS.NDX, line 7: ..."
};

// True when both atlas files exist in the folder (ending with a separator).
bool AtlasPresent(const std::string& folder);

TAtlasIndex ReadAtlasIndex(const std::string& path);
// Writes the index atomically: per country "[" name "]" and its index lines.
common::FileResult WriteAtlasIndex(const std::string& path, const std::vector<TCountry>& countries);

// The towns of one region section.
struct TRegionTowns {
  std::vector<std::string> TownLines;
  std::vector<std::string> Names;      // display names, one per town line
  std::vector<int> FileLines;          // the 1-based line of each town in the file
  std::vector<std::string> TimeLines;  // the lines after "[$TIME]"
  std::vector<std::string> Problems;   // "TOWNS.ND, line 1234: ..."
};

// Reads a region: lines of at most 3 characters, "[$TIME]", "[$COUNTRY=..."
// lines and the region name that follows such a line are skipped; every
// other line up to "[$TIME]" is a town; the rest are time lines. Problems
// reported: a section cut short by the end of the file, a town line whose
// coordinates do not parse, a zone name the [$TIME] block lacks, a zone
// history that cannot be read to its end.
TRegionTowns ReadRegionTowns(common::TMultiFile& file, std::string_view section);

// The index built from the town file's sections (every section except one
// named TOWNS.NDX in any case): a first line "[$COUNTRY=name]" puts the
// section, named by its second line, under that country; any other first
// line makes a country of its own with one region of that name. `progress`
// gets each section's name.
std::vector<TCountry> RebuildAtlasIndex(
    common::TMultiFile& file, const std::function<void(const std::string&)>& progress = {});

struct TAtlasNames;  // AtlasNames.h

// Towns found by name in the whole atlas.
struct TTownMatch {
  std::string Country;
  std::string Region;
  std::string Section;
  std::string Line;
  TTownInfo Town;
  std::string Written;        // the town's name as written (UTF-8)
  std::string RegionWritten;  // the region's name as written (UTF-8)
  bool Exact = false;         // the name equals the query, not only begins with it
};

struct TTownQuery {
  std::string Name;     // UTF-8; compared as FoldName (case and diacritics
                        // ignored) with the ASCII name and the name as written
  std::string Country;  // UTF-8; empty: any; else a country's name or alias
                        // (or, when none equals it, the start of one)
  bool Prefix = false;  // also the names that begin with Name, after the equal ones
  double T = 0;         // chart time for the zone (12 h of the date)
};

// Every town of the atlas whose name matches, the equal names first, each
// group in index order, its line parsed for T. Problems of the regions read
// are appended to `problems`.
std::vector<TTownMatch> FindTowns(const TAtlasIndex& index, common::TMultiFile& file,
                                  const TAtlasNames& names, const TTownQuery& query,
                                  std::vector<std::string>& problems);
// The same without the names as written (TOWNS.NDU).
std::vector<TTownMatch> FindTowns(const TAtlasIndex& index, common::TMultiFile& file,
                                  const TTownQuery& query, std::vector<std::string>& problems);

// Coordinates and zone of a birth place for a local birth moment, for
// tables that name the town but lack the zone or the coordinates.
struct TPlaceFix {
  bool Ok = false;
  std::string Reason;  // why not: unknown or ambiguous town, a damaged atlas, a
                       // summer-time gap or overlap (UTF-8)
  // The town found (UTF-8, as written), when one was.
  std::string Town, Region, Country, ZoneId;
  // Sexagesimal, north and east positive; the coordinates are set whenever
  // the one town was found, the zone only when Ok.
  double Latitude = 1e10, Longitude = 1e10, Zone = 1e10;
};

// The one town whose name (FoldName, ASCII or as written) equals `place`
// (UTF-8), worldwide or in `country` when not empty, and the zone in force at
// the local date and sexagesimal clock time, from the exact instants of the
// zone's changes. Never guesses: no town, several towns (listed with region
// and country), a name that only begins a town's name, an atlas with any
// problem in `names` or in the town's region, or a clock time that a change
// skipped or repeated is a failure with its reason.
TPlaceFix LocatePlace(const TAtlasIndex& index, common::TMultiFile& file, const TAtlasNames& names,
                      std::string_view place, std::string_view country, int year, int month,
                      int day, double time);

}  // namespace chartdata
