// kestrova atlas PLACE [--date YYYY-MM-DD] [--json]: towns of the atlas with
// their coordinates and the zone in force on a date.

#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "Args.h"
#include "Command.h"
#include "MomentArgs.h"
#include "astro/TimeScales.h"
#include "chartdata/Atlas.h"
#include "chartdata/AtlasNames.h"
#include "chartdata/ZoneHistory.h"
#include "common/CodePages.h"
#include "common/Folders.h"
#include "common/Json.h"
#include "common/NumberText.h"
#include "common/Sexagesimal.h"
#include "common/Strings.h"

namespace cli {
namespace {

using common::JsonNumber;
using common::JsonString;

// Shown for --help. It promises the exit codes RunAtlas returns: 0 found, 1 none found, 2 usage or
// atlas errors.
constexpr const char* kUsage =
    "Usage: kestrova atlas PLACE [--country NAME] [--date YYYY-MM-DD] [--json]\n"
    "\n"
    "Looks PLACE up in the town atlas beside the program (TOWNS.NDX, TOWNS.ND:\n"
    "GeoNames towns of 15 000 inhabitants or more, with the offset history of\n"
    "their IANA zone) and prints every town of that name with its region,\n"
    "country, coordinates and the time zone in force on the date.\n"
    "\n"
    "PLACE is a town's name, compared without regard to case and diacritics,\n"
    "with the name as written (Zürich, São Paulo) and its ASCII form (Zuerich,\n"
    "Sao Paulo): Zurich, zürich and Zuerich all find Zürich. \"Town, Country\"\n"
    "limits the search to one country (as --country does). The towns of exactly\n"
    "that name are listed first, then those whose names begin with it. The atlas\n"
    "holds GeoNames' names only: no names of other languages (Wien, Cologne).\n"
    "\n"
    "Options:\n"
    "  --country NAME    only towns of that country: its name, an alias (ISO code\n"
    "                    such as NL or NLD, usual English name such as\n"
    "                    Netherlands) or, when none is equal, the start of one\n"
    "  --date YYYY-MM-DD the date of the zone (default: today); the zone is the\n"
    "                    one in force at noon of that date\n"
    "  --atlas FOLDER    the folder holding TOWNS.NDX and TOWNS.ND (default: the\n"
    "                    program's folder)\n"
    "  --json            print an array of {\"name\", \"region\", \"country\",\n"
    "                    \"latitude\", \"longitude\" (decimal degrees, north and east\n"
    "                    positive), \"zone\" (decimal hours east of Greenwich, null\n"
    "                    when unknown), \"kind\" (Standart, Summer, War, D.Summer,\n"
    "                    LMT), \"zoneId\" (IANA name), \"beyondHistory\",\n"
    "                    \"exact\" (false for a name that only begins with PLACE),\n"
    "                    \"ascii\" (the ASCII form of the name)}\n"
    "\n"
    "Text output: one tab-separated line per town: name, region, country,\n"
    "latitude, longitude, zone (+H:MM, east positive), kind, IANA zone.\n"
    "Local mean time (LMT) is the town's own: its longitude / 15; where tzdata\n"
    "puts it across the date line (Apia before July 1892, Anchorage before\n"
    "1867, Manila before 1845) it is tzdata's offset of the zone. The zone\n"
    "histories run to 2100; a later date uses the last rule, and a note says\n"
    "so on standard error, as do damaged lines of the atlas files.\n"
    "Exit code: 0 when towns were found, 1 when none was, 2 on bad usage or a\n"
    "missing atlas.\n";

constexpr const char* kName = "kestrova atlas: ";

// The years whose zone the atlas can give.
constexpr int kFirstAtlasYear = -4000, kLastAtlasYear = 8000;

// Empty when `text` is a date of the atlas's span; otherwise why not.
std::string ParseDate(const std::string& text, int& y, int& m, int& d) {
  // The date must split on '-' into exactly three numbers, so "2024-05" or "2024-05-01-3" is
  // refused before any range check.
  const std::vector<long long> date = SplitNumbers(text, '-');
  if (date.size() != 3) return "is not a date YYYY-MM-DD";
  // The year range is checked before the month and day, so an out-of-range year gets its own
  // message.
  if (date[0] < kFirstAtlasYear || date[0] > kLastAtlasYear)
    return "is outside the years " + std::to_string(kFirstAtlasYear) + " to " +
           std::to_string(kLastAtlasYear) + " the atlas covers";
  y = static_cast<int>(date[0]);
  // An out-of-range month or day is mapped to 0 so that the single test below refuses both with
  // the same message.
  m = static_cast<int>(date[1] < 1 || date[1] > 12 ? 0 : date[1]);
  d = static_cast<int>(date[2] < 1 || date[2] > 31 ? 0 : date[2]);
  if (m == 0 || d == 0) return "is not a date YYYY-MM-DD";
  // A round trip through noon of the date catches days that do not exist. For example, 2023-02-30
  // cannot come back as month 2, day 30, so it is refused. Only month and day are compared.
  const astro::TCalendarDate back = astro::ChartTimeToDate(astro::DateToChartTime(y, m, d, 12));
  if (back.Month != m || back.Day != d)
    return "is no date: day " + std::to_string(d) + " does not exist in month " +
           std::to_string(m) + " of " + std::to_string(y);
  return {};
}

// Strips spaces only; tabs and other whitespace stay.
std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

// Coordinates and zones equal to exactly 1e10 count as absent. Both printers test every value with
// this before converting it.
bool Known(double x) { return x != 1e10; }

// Atlas values are sexagesimal; they are converted to decimal degrees and printed with 5 decimals.
std::string Degrees(double sexagesimal) { return common::Fixed(common::SexToDec(sexagesimal), 5); }

void PrintJson(std::ostream& out, const std::vector<chartdata::TTownMatch>& towns) {
  out << "[";
  for (std::size_t i = 0; i < towns.size(); ++i) {
    const chartdata::TTownMatch& m = towns[i];
    const chartdata::TTownInfo& t = m.Town;
    out << (i ? ",\n " : "\n ") << "{\"name\":";
    JsonString(out, m.Written);
    out << ",\"ascii\":";
    // "name" is the written form already in UTF-8, while "ascii" comes from the Windows-1251 town
    // name converted here.
    JsonString(out, common::Win1251ToUtf8(t.Name));
    out << ",\"region\":";
    JsonString(out, m.RegionWritten);
    out << ",\"country\":";
    JsonString(out, common::Win1251ToUtf8(m.Country));
    out << ",\"latitude\":";
    if (Known(t.Latitude))
      JsonNumber(out, common::SexToDec(t.Latitude));
    else
      out << "null";
    out << ",\"longitude\":";
    if (Known(t.Longitude))
      JsonNumber(out, common::SexToDec(t.Longitude));
    else
      out << "null";
    out << ",\"zone\":";
    if (Known(t.Zone))
      JsonNumber(out, common::SexToDec(t.Zone));
    else
      out << "null";
    out << ",\"kind\":";
    // With no known zone, JSON gives an empty kind string, whereas the table prints "not defined".
    JsonString(out, Known(t.Zone) ? chartdata::ZoneKindName(t.Kind) : "");
    out << ",\"zoneId\":";
    JsonString(out, t.ZoneId);
    out << ",\"beyondHistory\":" << (t.BeyondHistory ? "true" : "false")
        << ",\"exact\":" << (m.Exact ? "true" : "false") << "}";
  }
  out << (towns.empty() ? "]\n" : "\n]\n");
}

void PrintTable(std::ostream& out, const std::vector<chartdata::TTownMatch>& towns) {
  for (const chartdata::TTownMatch& m : towns) {
    const chartdata::TTownInfo& t = m.Town;
    // One tab-separated line per town. Unknown coordinates and zones print "?", and an empty zone
    // id prints "-", so every line has eight fields.
    out << m.Written << '\t' << m.RegionWritten << '\t' << common::Win1251ToUtf8(m.Country) << '\t'
        << (Known(t.Latitude) ? Degrees(t.Latitude) : "?") << '\t'
        << (Known(t.Longitude) ? Degrees(t.Longitude) : "?") << '\t'
        << (Known(t.Zone) ? chartdata::ZoneClockText(t.Zone) : "?") << '\t'
        << (Known(t.Zone) ? chartdata::ZoneKindName(t.Kind) : "not defined") << '\t'
        << (t.ZoneId.empty() ? "-" : t.ZoneId) << '\n';
  }
}

int RunAtlas(const std::vector<std::string>& argv, CommandIo& io) {
  Args args(argv, {"date", "country", "atlas"}, {"json"});
  if (!args.Ok()) {
    io.err << kName << args.Error() << "\n";
    return 2;
  }
  // Exactly one positional argument is required, and one made only of spaces counts as missing.
  if (args.Positional().size() != 1 || Trim(args.Positional()[0]).empty()) {
    io.err << kName << "expected one PLACE (kestrova atlas PLACE [--date YYYY-MM-DD])\n";
    return 2;
  }
  int y = 0, m = 0, d = 0;
  if (const auto date = args.Value("date")) {
    if (const std::string problem = ParseDate(*date, y, m, d); !problem.empty()) {
      io.err << kName << "--date \"" << *date << "\" " << problem << "\n";
      return 2;
    }
  } else {
    // The default date is today in UTC, so near midnight it can differ from the local date.
    // gmtime_r is the POSIX reentrant form.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    y = utc.tm_year + 1900;
    m = utc.tm_mon + 1;
    d = utc.tm_mday;
  }

  std::string folder = common::DataFolder();
  // --atlas replaces the data folder. Its path goes through AddBackslash before the file names are
  // appended to it.
  if (const auto atlas = args.Value("atlas")) folder = common::AddBackslash(*atlas);
  if (!chartdata::AtlasPresent(folder)) {
    // Name a file that is there but no regular file (a folder, a pipe).
    std::string which;
    // Looks at both files and names the first one that exists but is not a regular file. Files
    // that merely do not exist are left to the general "no atlas" message.
    for (const std::string_view name : {chartdata::AtlasIndexFile, chartdata::AtlasTownFile})
      if (const std::string p = NotAFile(folder + std::string(name));
          which.empty() && !p.empty() && p != "does not exist")
        which = ": " + std::string(name) + " " + p;
    io.err << kName << "no atlas in " << folder << " (TOWNS.NDX and TOWNS.ND are needed)" << which
           << "\n";
    return 2;
  }
  const chartdata::TAtlasIndex index =
      chartdata::ReadAtlasIndex(folder + std::string(chartdata::AtlasIndexFile));
  if (!index.Result) {
    io.err << kName << index.Result.Message << "\n";
    return 2;
  }
  // The town file is opened only after the index has been read successfully; either failure is bad
  // input, exit 2.
  common::TMultiFile file(folder + std::string(chartdata::AtlasTownFile));
  if (!file.OpenResult()) {
    io.err << kName << file.OpenResult().Message << "\n";
    return 2;
  }

  chartdata::TTownQuery query;
  query.Name = Trim(args.Positional()[0]);
  query.Country = args.Value("country").value_or("");
  // Only the first comma splits. The part after it replaces any --country: "Paris, France"
  // searches Name "Paris" with Country "France".
  if (const std::size_t comma = query.Name.find(','); comma != std::string::npos) {
    query.Country = Trim(query.Name.substr(comma + 1));
    query.Name = Trim(query.Name.substr(0, comma));
  }
  // The zone is looked up at noon of the chosen date, the instant the usage text promises.
  query.T = astro::DateToChartTime(y, m, d, 12);
  const chartdata::TAtlasNames names =
      chartdata::ReadAtlasNames(index, file, folder + std::string(chartdata::AtlasNamesFile));
  // Problems from reading the names file and from the search are gathered into one list and
  // printed before the results.
  std::vector<std::string> problems = names.Problems;
  // Prefix matching lets names that only begin with the query be returned alongside exact ones.
  query.Prefix = true;
  const std::vector<chartdata::TTownMatch> towns =
      chartdata::FindTowns(index, file, names, query, problems);
  for (const std::string& p : problems) io.err << kName << p << "\n";
  // Treats an inexact first match as meaning there is no exact match at all. This relies on
  // FindTowns putting exact matches first.
  if (!towns.empty() && !towns.front().Exact)
    io.err << kName << "no town is named \"" << query.Name
           << "\"; the towns whose names begin with it:\n";
  for (const chartdata::TTownMatch& t : towns)
    if (t.Town.BeyondHistory)
      io.err << kName << t.Written << ": the date lies after the end of the zone history of "
             << t.Town.ZoneId << "; its last rule is used\n";

  // Output is written even when nothing matched: JSON prints an empty array and the table prints
  // nothing.
  if (args.Has("json"))
    PrintJson(io.out, towns);
  else
    PrintTable(io.out, towns);
  if (towns.empty()) {
    // The message repeats the positional argument as typed, country part included, and names the
    // country only when one was given.
    io.err << kName << "no town \"" << args.Positional()[0] << "\" in the atlas"
           << (query.Country.empty() ? "" : " for the country \"" + query.Country + "\"") << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

KESTROVA_COMMAND("atlas", "towns of the atlas: coordinates and the zone in force on a date", kUsage,
                 RunAtlas);

}  // namespace cli
