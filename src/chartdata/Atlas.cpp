/*
 * Reads, checks and searches the town atlas. The index file lists countries as bracketed lines,
 * each followed by its region lines in the form region@section. Each section of the atlas's
 * multi-section file holds town lines, possibly a country marker line followed by a region line,
 * and then a [$TIME] block of NAME=HISTORY zone lines. FindTowns matches folded names against
 * TAtlasNames and reads each region section it needs, once per search, through ReadRegionTowns.
 * LocatePlace builds on FindTowns to turn a place and a local date into coordinates and a zone, or
 * into a reason why it cannot. RebuildAtlasIndex derives the country list from the sections
 * themselves.
 */
#include "chartdata/Atlas.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "astro/TimeScales.h"
#include "chartdata/AtlasNames.h"
#include "chartdata/ZoneHistory.h"
#include "common/AtomicFile.h"
#include "common/Latin.h"
#include "common/Sexagesimal.h"
#include "common/Strings.h"

namespace chartdata {
namespace {

// Only a line equal to this mark starts the zone block, while the country mark only has to appear
// somewhere in a line.
constexpr std::string_view kTimeMark = "[$TIME]";
constexpr std::string_view kCountryMark = "[$COUNTRY=";

// Needs a regular file, so a directory of that name counts as absent.
bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Where(const std::string& file, long line) {
  return BaseName(file) + ", line " + std::to_string(line) + ": ";
}

// Names lose the characters of codes 0 to 3.
std::string WithoutLowControls(std::string_view s) {
  // The explicit length 4 keeps the leading NUL in the set, because a plain C string would end at
  // it.
  static const common::CharSet low = common::MakeCharSet(std::string_view("\0\1\2\3", 4));
  return common::FilterOut(s, low);
}

// The number of ","-separated entries of a history.
std::size_t EntryCount(std::string_view history) {
  // Counts commas plus one, so "a,b,c" gives 3 and an empty history gives 1; CheckTimeLines
  // compares this with what ParseZoneHistory reads.
  std::size_t n = 1;
  for (char c : history) n += c == ',';
  return n;
}

// A time line's name: the text before "=", "" for a line without one.
std::string TimeLineName(std::string_view line) {
  const std::size_t eq = line.find('=');
  return eq == std::string_view::npos ? std::string() : std::string(line.substr(0, eq));
}

void CheckTimeLines(const std::string& file, int firstLine, const std::vector<std::string>& lines,
                    std::vector<std::string>& problems) {
  // Nameless lines of 3 characters or fewer, such as blank ones, pass silently, and longer ones
  // are reported.
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string name = TimeLineName(lines[k]);
    // firstLine is the 1-based file line of lines[0], so each message points at its own line.
    const long where = firstLine + static_cast<long>(k);
    if (name.empty()) {
      if (lines[k].size() > 3)
        problems.push_back(Where(file, where) + "not a zone line (NAME=HISTORY)");
      continue;
    }
    // Lines whose name holds a dot are skipped without parsing their history.
    if (name.find('.') != std::string::npos) continue;  // .AT, .END, .ID beside a zone
    const std::string history = lines[k].substr(name.size() + 1);
    // A shorter parse than the comma count means parsing stopped there, and the message gives how
    // many entries were read before it stopped.
    const std::size_t read = ParseZoneHistory(history).size();
    if (read != EntryCount(history))
      problems.push_back(Where(file, where) + "the history of zone " + name +
                         " cannot be read after entry " + std::to_string(read));
  }
}

}  // namespace

// With no '@' the whole line is the name, because substr(0, npos) takes everything.
std::string RegionName(std::string_view indexLine) {
  return std::string(indexLine.substr(0, indexLine.find('@')));
}

std::string RegionSection(std::string_view indexLine) {
  const std::size_t at = indexLine.find('@');
  return at == std::string_view::npos ? std::string() : std::string(indexLine.substr(at + 1));
}

bool AtlasPresent(const std::string& folder) {
  return FileExists(folder + std::string(AtlasIndexFile)) &&
         FileExists(folder + std::string(AtlasTownFile));
}

// On a read failure only Result is set. A line holding '[' anywhere starts a new country named by
// the line with every bracket removed. Non-empty lines before the first country are dropped
// without a problem. A region line needs an '@' with a non-empty section after it.
TAtlasIndex ReadAtlasIndex(const std::string& path) {
  TAtlasIndex index;
  std::string content;
  bool missing = false;
  index.Result = common::ReadWholeFile(path, content, missing);
  if (!index.Result) return index;
  std::size_t pos = 0;
  long lineNo = 0;
  while (pos < content.size()) {
    // The last line may lack its newline; pos then moves past the end and the loop stops.
    std::size_t end = content.find('\n', pos);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find('[') != std::string::npos) {
      TCountry c;
      for (char ch : line)
        if (ch != '[' && ch != ']') c.Name += ch;
      index.Countries.push_back(std::move(c));
      continue;
    }
    if (line.empty() || index.Countries.empty()) continue;
    if (line.find('@') == std::string::npos || RegionSection(line).empty()) {
      index.Problems.push_back(Where(path, lineNo) + "not a region line (region@section): " + line);
      continue;
    }
    index.Countries.back().Regions.push_back(line);
  }
  return index;
}

common::FileResult WriteAtlasIndex(const std::string& path,
                                   const std::vector<TCountry>& countries) {
  // Writes CRLF line ends in the same layout ReadAtlasIndex reads, replacing the file in one step.
  std::string text;
  for (const TCountry& c : countries) {
    text += "[" + c.Name + "]\r\n";
    for (const std::string& r : c.Regions) text += r + "\r\n";
  }
  return common::WriteFileAtomically(path, text);
}

// A section that cannot be opened yields only that problem. Otherwise, town lines run up to the
// [$TIME] mark and zone lines follow it. Each town is then checked for coordinates and for a known
// zone name.
TRegionTowns ReadRegionTowns(common::TMultiFile& file, std::string_view section) {
  TRegionTowns region;
  const common::FileResult opened = file.OpenSection(section);
  if (!opened) {
    region.Problems.push_back(opened.Message);
    return region;
  }
  const std::string& name = file.FileName();
  // A section declared longer than the file is reported, and reading still goes on up to the
  // file's end.
  if (file.SectionEnd() > file.LineCount())
    region.Problems.push_back(Where(name, file.LineCount()) + "section \"" + std::string(section) +
                              "\" is cut short: it should end at line " +
                              std::to_string(file.SectionEnd()) + ", the file has " +
                              std::to_string(file.LineCount()) + " lines");
  const auto atEnd = [&] { return file.EndOfSection() || file.CurrentLine() >= file.LineCount(); };
  bool timeSeen = false;
  bool afterCountry = false;
  while (!atEnd()) {
    // CurrentLine is 0-based before ReadLine, so this is the 1-based number of the line about to
    // be read.
    const int lineNo = file.CurrentLine() + 1;
    const std::string line = file.ReadLine();
    if (line == kTimeMark) {
      timeSeen = true;
      break;
    }
    const bool countryLine = line.find(kCountryMark) != std::string::npos;
    // A country line sets afterCountry, so the next line, its region name, is skipped too. A short
    // line in that position uses up the skip instead.
    if (line.size() <= 3 || countryLine || afterCountry) {
      afterCountry = countryLine;
      continue;
    }
    // TownLines, Names and FileLines stay parallel, and index k refers to the same town in all
    // three.
    region.TownLines.push_back(line);
    region.Names.push_back(TownDisplayName(line));
    region.FileLines.push_back(lineNo);
  }
  // Without a [$TIME] mark the loop above already reached the end, so TimeLines stays empty.
  const int firstTimeLine = file.CurrentLine() + 1;
  while (!atEnd()) region.TimeLines.push_back(file.ReadLine());
  CheckTimeLines(name, firstTimeLine, region.TimeLines, region.Problems);

  std::unordered_set<std::string> known;
  for (const std::string& t : region.TimeLines) known.insert(TimeLineName(t));
  bool missingBlockReported = false;
  for (std::size_t k = 0; k < region.TownLines.size(); ++k) {
    // Parsed with no zone lines and T = 0 only to read coordinates and the zone field; a Latitude
    // of 1e10 marks unreadable coordinates.
    const TTownInfo town = ParseTownLine(region.TownLines[k], {}, 0);
    const std::string where = Where(name, region.FileLines[k]);
    if (town.Latitude == 1e10)
      region.Problems.push_back(where + "the town line has no readable latitude and longitude");
    // Only towns whose zone field contains TIME, in any case, name a line of the zone block, so
    // only those are checked against it.
    if (common::AsciiUpper(town.ZoneField).find("TIME") == std::string::npos) continue;
    // A missing block is reported once per section, while unknown zone names are reported for each
    // town.
    if (!timeSeen && !missingBlockReported) {
      region.Problems.push_back(where + "the section has no [$TIME] block for zone " +
                                town.ZoneField);
      missingBlockReported = true;
    } else if (timeSeen && !known.count(town.ZoneField)) {
      region.Problems.push_back(where + "unknown zone name " + town.ZoneField);
    }
  }
  return region;
}

std::vector<TCountry> RebuildAtlasIndex(common::TMultiFile& file,
                                        const std::function<void(const std::string&)>& progress) {
  std::vector<TCountry> countries;
  const common::CharSet separators = common::MakeCharSet("=[]");
  for (int i = 0; i < file.SectionCount(); ++i) {
    const std::string section = file.SectionName(i);
    // The index's own section is skipped, compared with the section name upper-cased.
    if (common::AsciiUpper(section) == AtlasIndexFile) continue;
    if (progress) progress(section);
    // Sections that cannot be opened or are empty add nothing.
    if (!file.OpenSectionAt(i) || file.EndOfSection()) continue;
    const std::string first = file.ReadLine();
    if (first.find(kCountryMark) != std::string::npos) {
      // The country is the second word when '=', '[' and ']' separate words, and the line after
      // the marker is the region. Regions of one country name are merged in the order their
      // sections come.
      const std::string country = WithoutLowControls(common::ExtractWord(2, first, separators));
      const std::string region = WithoutLowControls(file.ReadLine());
      auto it = std::find_if(countries.begin(), countries.end(),
                             [&](const TCountry& c) { return c.Name == country; });
      if (it == countries.end()) {
        countries.push_back({country, {}});
        it = countries.end() - 1;
      }
      it->Regions.push_back(region + "@" + section);
    } else {
      // A section without a country marker becomes its own country with a single region, both
      // named by its first line.
      const std::string name = WithoutLowControls(first);
      countries.push_back({name, {name + "@" + section}});
    }
  }
  return countries;
}

std::vector<TTownMatch> FindTowns(const TAtlasIndex& index, common::TMultiFile& file,
                                  const TAtlasNames& names, const TTownQuery& query,
                                  std::vector<std::string>& problems) {
  const std::string wanted = common::FoldName(query.Name);
  // An empty folded name matches nothing rather than everything.
  if (wanted.empty()) return {};
  std::vector<char> allowed(index.Countries.size(), 0);
  for (int c : MatchCountries(names, query.Country)) allowed[static_cast<std::size_t>(c)] = 1;
  const auto begins = [&](const std::string& key) {
    return key.compare(0, wanted.size(), wanted) == 0;
  };
  std::vector<const TAtlasTown*> exact, prefix;
  for (const TAtlasTown& t : names.Towns) {
    // Towns whose country index lies outside the index's country list are skipped.
    if (static_cast<std::size_t>(t.Country) >= allowed.size() ||
        !allowed[static_cast<std::size_t>(t.Country)])
      continue;
    // Exact matches on either key go before prefix matches, and a town lands in only one group;
    // prefix matches are collected only when the query asks for them.
    if (t.Key == wanted || t.WrittenKey == wanted)
      exact.push_back(&t);
    else if (query.Prefix && (begins(t.Key) || begins(t.WrittenKey)))
      prefix.push_back(&t);
  }
  std::unordered_map<std::string, TRegionTowns> regions;
  std::vector<TTownMatch> matches;
  for (const auto* group : {&exact, &prefix})
    for (const TAtlasTown* t : *group) {
      const TCountry& country = index.Countries[static_cast<std::size_t>(t->Country)];
      const std::string& indexLine = country.Regions[static_cast<std::size_t>(t->Region)];
      const std::string section = RegionSection(indexLine);
      // Each section is read once per call, and its problems are passed on once even when several
      // towns share it.
      auto region = regions.find(section);
      if (region == regions.end()) {
        region = regions.emplace(section, ReadRegionTowns(file, section)).first;
        problems.insert(problems.end(), region->second.Problems.begin(),
                        region->second.Problems.end());
      }
      TTownMatch m;
      m.Country = country.Name;
      m.Region = RegionName(indexLine);
      m.Section = section;
      m.Line = t->Line;
      // Parsed again, now with the section's zone lines and the query time, so the zone can follow
      // the history.
      m.Town = ParseTownLine(t->Line, region->second.TimeLines, query.T);
      m.Written = t->Written;
      m.RegionWritten = names.RegionsWritten[static_cast<std::size_t>(t->Country)]
                                            [static_cast<std::size_t>(t->Region)];
      m.Exact = group == &exact;
      matches.push_back(std::move(m));
    }
  return matches;
}

std::vector<TTownMatch> FindTowns(const TAtlasIndex& index, common::TMultiFile& file,
                                  const TTownQuery& query, std::vector<std::string>& problems) {
  // Reads the atlas names on every call; for repeated searches the overload that takes names
  // avoids this.
  return FindTowns(index, file, ReadAtlasNames(index, file, ""), query, problems);
}

TPlaceFix LocatePlace(const TAtlasIndex& index, common::TMultiFile& file, const TAtlasNames& names,
                      std::string_view place, std::string_view country, int year, int month,
                      int day, double time) {
  TPlaceFix fix;
  const std::string where =
      "\"" + std::string(place) + (country.empty() ? "" : ", " + std::string(country)) + "\"";
  // Any problem in the names refuses the lookup, reporting the first problem and how many more
  // there are.
  if (!names.Problems.empty()) {
    fix.Reason =
        "the town atlas is damaged, no town is looked up in it: " + names.Problems.front() +
        (names.Problems.size() > 1
             ? " (and " + std::to_string(names.Problems.size() - 1) + " more problems)"
             : "");
    return fix;
  }
  std::vector<std::string> problems;
  TTownQuery query;
  query.Name = std::string(place);
  query.Country = std::string(country);
  // Towns are searched at noon of the birth date, before the local clock time is known to be
  // valid.
  query.T = astro::DateToChartTime(year, month, day, 12);
  const std::vector<TTownMatch> towns = FindTowns(index, file, names, query, problems);
  // Checked after the search so that an unknown country gets its own reason, rather than the town
  // being reported as missing.
  if (!country.empty() && MatchCountries(names, country).empty()) {
    fix.Reason = "no country \"" + std::string(country) + "\" in the atlas";
    return fix;
  }
  if (towns.empty()) {
    fix.Reason = "the town " + where + " is not in the atlas";
    return fix;
  }
  if (towns.size() > 1) {
    // At most 10 candidates are listed, and "; ..." marks more.
    constexpr std::size_t kListed = 10;
    fix.Reason = "the town " + where + " is ambiguous: " + std::to_string(towns.size()) +
                 " towns in the atlas (";
    for (std::size_t i = 0; i < towns.size() && i < kListed; ++i)
      fix.Reason += (i ? "; " : "") + towns[i].Written + ", " + towns[i].RegionWritten + ", " +
                    towns[i].Country;
    fix.Reason += towns.size() > kListed ? "; ...)" : ")";
    // Without a country, naming one may settle the question; with one, only coordinates and a zone
    // can.
    fix.Reason += country.empty() ? ": give the country" : ": give the coordinates and the zone";
    return fix;
  }
  // Section problems only matter once a single town is found, and only the first is given.
  if (!problems.empty()) {
    fix.Reason = "the town atlas is damaged where " + where + " lies: " + problems.front();
    return fix;
  }
  fix.Town = towns.front().Written;
  fix.Region = towns.front().RegionWritten;
  fix.Country = towns.front().Country;
  fix.ZoneId = towns.front().Town.ZoneId;
  const TTownInfo& town = towns.front().Town;
  if (town.Latitude == 1e10 || town.History.empty()) {
    fix.Reason = "the atlas line of " + where + " has no coordinates or no zone";
    return fix;
  }
  // Coordinates are filled in before the zone is resolved, so they stay set even when the zone
  // fails.
  fix.Latitude = town.Latitude;  // kept on a gap or overlap: the town itself is known
  fix.Longitude = town.Longitude;
  // The clock time is sexagesimal and no zone is subtracted, so this is a local chart time that
  // ZoneOfLocalTime resolves against the history.
  const double localT = astro::DateToChartTime(year, month, day, common::SexToDec(time));
  const TLocalZone zone =
      ZoneOfLocalTime(ParseZoneHistory(town.History), town.Changes, localT, town.Longitude);
  switch (zone.Result) {
    case TLocalZone::Status::Ok:
      fix.Ok = true;
      fix.Zone = zone.Zone;
      return fix;
    case TLocalZone::Status::Gap:
      fix.Reason = "the local time does not exist in " + where + ": the clocks went from " +
                   ZoneClockText(zone.OtherZone) + " to " + ZoneClockText(zone.Zone) + " over it";
      return fix;
    case TLocalZone::Status::Overlap:
      fix.Reason = "the local time happened twice in " + where + ", at " +
                   ZoneClockText(zone.Zone) + " and at " + ZoneClockText(zone.OtherZone) +
                   ": give the zone";
      return fix;
    // An unreadable history leaves the switch and falls through to the final reason.
    case TLocalZone::Status::NoHistory:
      break;
  }
  fix.Reason = "the zone history of " + where + " cannot be read";
  return fix;
}

}  // namespace chartdata
