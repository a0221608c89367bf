/*
 * Works out, checks, reads and writes the computer's own location. ZoneTableLocation scans a tz
 * zone table for the zone's line. It splits the coordinate column with ParseIsoCoordinate and
 * names the place with PlaceOfZone. DefaultComputerLocation starts from Greenwich and lets the
 * first table that knows the zone overwrite place and coordinates, keeping the given zone.
 * ComputerLocationProblem runs RangeProblem over the three numbers and is checked both after
 * reading and before writing, so a missing or out-of-range value never reaches the caller's record
 * or the INI file.
 */
#include "chartdata/ComputerLocation.h"

#include <charconv>
#include <cmath>

#include "common/CodePages.h"
#include "common/IniFile.h"
#include "common/Sexagesimal.h"

namespace chartdata {
namespace {

// Only this section is erased and rewritten; the file's other sections are kept.
constexpr std::string_view Section = "Location";
// The same 78-byte limit as TComputerLocation::Place, applied both after reading and before
// writing.
constexpr std::size_t PlaceLength = 78;

// "+554521" (sign, `degreeDigits` digits of degrees, minutes, optional
// seconds) as a sexagesimal value; false when it is not that.
bool ParseIsoCoordinate(std::string_view text, int degreeDigits, double& value) {
  // Only two lengths are valid: sign, degrees and minutes, or those plus seconds. With 2 degree
  // digits, "+1230" (5 characters) gives 2 parts and "+123045" (7) gives 3, so the loop below
  // never runs past parts[2].
  if (text.size() != static_cast<std::size_t>(degreeDigits) + 3 &&
      text.size() != static_cast<std::size_t>(degreeDigits) + 5)
    return false;
  if (text[0] != '+' && text[0] != '-') return false;
  int parts[3] = {0, 0, 0};
  std::size_t at = 1;
  // Each pass reads a fixed-width run of digits, and from_chars must consume exactly that width,
  // so a stray sign or letter inside fails the parse. Seconds that are not present stay 0.
  for (int i = 0; at < text.size(); ++i) {
    const std::size_t width = i == 0 ? static_cast<std::size_t>(degreeDigits) : 2;
    const char* first = text.data() + at;
    if (std::from_chars(first, first + width, parts[i]).ptr != first + width) return false;
    at += width;
  }
  value = common::MakeSex(parts[0], parts[1], parts[2]);
  // The sign is applied to the whole value, so "-0030" gives minus 30 minutes even though its
  // degree part is 0.
  if (text[0] == '-') value = -value;
  return true;
}

std::string PlaceOfZone(std::string_view zoneId) {
  // The place is the text after the last '/', so "America/New_York" gives "New York". A zone id
  // without '/' is used whole.
  const std::size_t slash = zoneId.rfind('/');
  std::string place(slash == std::string_view::npos ? zoneId : zoneId.substr(slash + 1));
  for (char& c : place)
    if (c == '_') c = ' ';
  return place;
}

std::string RangeProblem(const char* what, double value, double limit) {
  // NaN, which ReadComputerLocation uses for a missing key, is reported before any other check.
  if (!std::isfinite(value)) return std::string(what) + " is not a number";
  const common::SexParts p = common::SplitSexParts(value);
  // Checked before the limit, so a value like 10.75 (75 minutes) is refused even though it lies
  // within range.
  if (p.Minutes >= 60 || p.Seconds >= 60)
    return std::string(what) + " has minutes or seconds of 60 or more";
  // The limit is compared with the converted value, so for latitude 90.0000 passes while 90.0001,
  // one second more, is beyond. The message prints the limit as a whole number.
  if (std::fabs(common::SexToDec(value)) > limit)
    return std::string(what) + " is beyond " + std::to_string(static_cast<int>(limit));
  return std::string();
}

}  // namespace

TComputerLocation GreenwichLocation(double zone) {
  return TComputerLocation{"Greenwich", 51.2840, -0.0005, zone};
}

bool ZoneTableLocation(std::string_view zoneTable, std::string_view zoneId,
                       TComputerLocation& location) {
  // Without this check, an empty id would match a line whose name column is empty.
  if (zoneId.empty()) return false;
  while (!zoneTable.empty()) {
    const std::size_t end = zoneTable.find('\n');
    std::string_view line = zoneTable.substr(0, end);
    zoneTable = end == std::string_view::npos ? std::string_view() : zoneTable.substr(end + 1);
    // Empty lines and '#' comment lines of the table are skipped.
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    // Lines with fewer than two tabs have no name column.
    if (tab2 == std::string_view::npos) continue;
    std::string_view id = line.substr(tab2 + 1);
    // The name ends at the next tab or at '\r', so tables with CRLF line ends still match.
    id = id.substr(0, id.find_first_of("\t\r"));
    if (id != zoneId) continue;
    const std::string_view coordinates = line.substr(tab1 + 1, tab2 - tab1 - 1);
    // The search starts at index 1 to pass the latitude's own sign; the next '+' or '-' begins the
    // longitude. For "+1230-04500" that is index 5, giving "+1230" and "-04500".
    const std::size_t split = coordinates.find_first_of("+-", 1);
    // The first line naming the zone decides: bad coordinates return false without searching
    // further, and location is left untouched.
    if (split == std::string_view::npos) return false;
    double latitude = 0, longitude = 0;
    if (!ParseIsoCoordinate(coordinates.substr(0, split), 2, latitude) ||
        !ParseIsoCoordinate(coordinates.substr(split), 3, longitude))
      return false;
    location.Place = PlaceOfZone(zoneId);
    location.Latitude = latitude;
    location.Longitude = longitude;
    return true;
  }
  return false;
}

TComputerLocation DefaultComputerLocation(std::string_view zoneId, double zone,
                                          const std::string& zoneTableText,
                                          const std::string& oldZoneTableText) {
  TComputerLocation location = GreenwichLocation(zone);
  // The old table is consulted only when the first gives nothing; when neither does, the Greenwich
  // values stay.
  if (!ZoneTableLocation(zoneTableText, zoneId, location))
    ZoneTableLocation(oldZoneTableText, zoneId, location);
  // ZoneTableLocation never writes Zone, so in every case the result carries the offset passed in.
  location.Zone = zone;
  return location;
}

std::string ComputerLocationProblem(const TComputerLocation& location) {
  // All three checks run, and the first non-empty message, in the order latitude, longitude, zone,
  // is returned.
  for (const std::string& problem : {RangeProblem("Latitude", location.Latitude, 90),
                                     RangeProblem("Longitude", location.Longitude, 180),
                                     RangeProblem("Zone", location.Zone, 24)})
    if (!problem.empty()) return problem;
  return std::string();
}

bool ReadComputerLocation(const std::string& path, TComputerLocation& location,
                          std::string& message) {
  message.clear();
  const common::TIniFile file(path);
  if (!file.LoadResult()) {
    message = file.LoadResult().Message;
    return false;
  }
  // A file without the Location section gives false with an empty message, the unset case.
  if (!file.SectionExists(Section)) return false;
  TComputerLocation read;
  // The file holds UTF-8, while the record keeps 1251 bytes, cut to PlaceLength after conversion.
  read.Place = common::Utf8ToWin1251(file.ReadString(Section, "Place", "")).substr(0, PlaceLength);
  // With NaN as the default, a missing key fails ComputerLocationProblem with "is not a number"
  // instead of reading as 0.
  const double missing = NAN;
  read.Latitude = file.ReadFloat(Section, "Latitude", missing);
  read.Longitude = file.ReadFloat(Section, "Longitude", missing);
  read.Zone = file.ReadFloat(Section, "Zone", missing);
  const std::string problem = ComputerLocationProblem(read);
  if (!problem.empty()) {
    message = path + ": " + problem;
    return false;
  }
  // The caller's location changes only when every value has passed.
  location = read;
  return true;
}

common::FileResult WriteComputerLocation(const std::string& path,
                                         const TComputerLocation& location) {
  const std::string problem = ComputerLocationProblem(location);
  // An invalid location is refused before the file is opened, so the stored file is not touched.
  if (!problem.empty()) return common::FileResult::Failure(path + ": " + problem);
  common::TIniFile file(path);
  // Erasing first drops any keys of the section that are no longer written.
  file.EraseSection(Section);
  // The explanatory header is added only when no text is left after the erase, that is for a new
  // file or one that held only this section.
  if (file.Text().empty())
    file.SetText(
        "; The computer's location for \"Here and Now\": latitude and longitude in\n"
        "; degrees.minutes seconds (55.4521 is 55 degrees 45' 21\"), north and east\n"
        "; positive; the zone in hours.minutes east of Greenwich.\n");
  // The cut happens on 1251 bytes before conversion, so no UTF-8 sequence is ever split.
  file.WriteString(Section, "Place",
                   common::Win1251ToUtf8(std::string_view(location.Place).substr(0, PlaceLength)));
  file.WriteFloat(Section, "Latitude", location.Latitude);
  file.WriteFloat(Section, "Longitude", location.Longitude);
  file.WriteFloat(Section, "Zone", location.Zone);
  return file.UpdateFile();
}

}  // namespace chartdata
