/*
 * Builds the name table for whole-atlas searches in two passes. ReadSections walks the index in
 * order, appending every town line of each region with its country, region and ordinal, one
 * written region name per index line, and a map from section name to (country, region).
 * ReadNamesFile then uses that map to overlay TOWNS.NDU: aliases, written region names and written
 * town names. It must run second, since it needs the map and the filled vectors. ReadAtlasNames
 * folds the written names only after both passes. MatchCountries later reads the folded country
 * keys.
 */
#include "chartdata/AtlasNames.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <unordered_map>

#include "common/AtomicFile.h"
#include "common/Latin.h"
#include "common/Strings.h"

namespace chartdata {
namespace {

constexpr std::string_view kTimeMark = "[$TIME]";
constexpr std::string_view kCountryMark = "[$COUNTRY=";

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> SplitTabs(std::string_view line) {
  std::vector<std::string> fields;
  while (true) {
    const std::size_t tab = line.find('\t');
    fields.emplace_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// The town lines of the open section, as ReadRegionTowns takes them, except
// that a first line other than "[$COUNTRY=" names the region (as
// RebuildAtlasIndex reads it), not a town.
void ReadTownLines(common::TMultiFile& file, std::vector<std::string>& lines,
                   std::vector<int>& lineNumbers) {
  // Starting true skips the region name on the first line. A first line "[$COUNTRY=X]" keeps the
  // flag true, so the region name after it is skipped too, and the third line is the first town.
  bool afterCountry = !file.EndOfSection();  // the first line is a name or a country line
  // The LineCount check stops a section that runs past the end of a truncated file.
  while (!file.EndOfSection() && file.CurrentLine() < file.LineCount()) {
    // This is taken before ReadLine advances, giving the 1-based number of the line about to be
    // read.
    const int lineNo = file.CurrentLine() + 1;
    std::string line = file.ReadLine();
    if (line == kTimeMark) break;
    const bool countryLine = line.find(kCountryMark) != std::string::npos;
    if (line.size() <= 3 || countryLine || afterCountry) {
      afterCountry = countryLine;
      continue;
    }
    lines.push_back(std::move(line));
    lineNumbers.push_back(lineNo);
  }
}

struct Place {
  int Country, Region;
};

void ReadSections(const TAtlasIndex& index, common::TMultiFile& file, TAtlasNames& names,
                  std::unordered_map<std::string, Place>& sections) {
  const std::string fileName = BaseName(file.FileName());
  for (std::size_t c = 0; c < index.Countries.size(); ++c) {
    // The row and its entries are pushed before any check, so RegionsWritten[c][r] stays aligned
    // with the index even for skipped regions.
    names.RegionsWritten.emplace_back();
    for (std::size_t r = 0; r < index.Countries[c].Regions.size(); ++r) {
      const std::string& indexLine = index.Countries[c].Regions[r];
      names.RegionsWritten.back().push_back(RegionName(indexLine));
      const std::string section = RegionSection(indexLine);
      // The first index line naming a section keeps it; a later duplicate is reported and gets no
      // towns.
      if (!sections.emplace(section, Place{static_cast<int>(c), static_cast<int>(r)}).second) {
        names.Problems.push_back(std::string(AtlasIndexFile) + ": section \"" + section +
                                 "\" is named twice");
        continue;
      }
      if (!file.OpenSection(section)) {
        names.Problems.push_back(std::string(AtlasIndexFile) + ": section \"" + section + "\" of " +
                                 index.Countries[c].Name + " is not in " + fileName);
        continue;
      }
      // A truncated section is reported, and the lines that exist are still read.
      if (file.SectionEnd() > file.LineCount())
        names.Problems.push_back(fileName + ", line " + std::to_string(file.LineCount()) +
                                 ": section \"" + section + "\" is cut short");
      std::vector<std::string> lines;
      std::vector<int> lineNumbers;
      ReadTownLines(file, lines, lineNumbers);
      for (std::size_t k = 0; k < lines.size(); ++k) {
        const TTownInfo town = ParseTownLine(lines[k], {}, 0);
        // 1e10 means the coordinates did not parse. The town is still added, so ordinals keep
        // counting every town line, as TOWNS.NDU's k does.
        if (town.Latitude == 1e10)
          names.Problems.push_back(fileName + ", line " + std::to_string(lineNumbers[k]) +
                                   ": the town line has no readable latitude and longitude");
        TAtlasTown t;
        t.Country = static_cast<int>(c);
        t.Region = static_cast<int>(r);
        t.Ordinal = static_cast<int>(k) + 1;
        t.Line = std::move(lines[k]);
        t.Written = town.Name;
        t.Key = common::FoldName(town.Name);
        names.Towns.push_back(std::move(t));
      }
    }
  }
  // Every section of the town file that no index line claims is reported, except the index's own
  // section, matched in any case.
  for (int i = 0; i < file.SectionCount(); ++i) {
    const std::string section = file.SectionName(i);
    if (common::AsciiUpper(section) != AtlasIndexFile && !sections.count(section))
      names.Problems.push_back(fileName + ": section \"" + section + "\" is not in " +
                               std::string(AtlasIndexFile) + ": its towns cannot be found");
  }
}

bool ReadWholeText(const std::string& path, std::string& text) {
  struct stat st {};
  // A file that does not exist fails here, before reading, and adds no problem: without TOWNS.NDU
  // every name stays ASCII.
  if (::stat(path.c_str(), &st) != 0) return false;
  bool missing = false;
  return static_cast<bool>(common::ReadWholeFile(path, text, missing));
}

void ReadNamesFile(const TAtlasIndex& index, const std::string& path,
                   const std::unordered_map<std::string, Place>& sections, TAtlasNames& names) {
  std::string text;
  if (path.empty() || !ReadWholeText(path, text)) return;
  const std::string fileName = BaseName(path);
  // The first town of each (country, region), for T lines.
  std::map<std::pair<int, int>, std::size_t> firstTown;
  // This walks backwards so the lowest index of each (country, region) is written last. For towns
  // 5, 6 and 7 of one region, the assignments run 7, 6, 5 and leave 5.
  for (std::size_t i = names.Towns.size(); i-- > 0;)
    firstTown[{names.Towns[i].Country, names.Towns[i].Region}] = i;
  std::size_t pos = 0;
  long lineNo = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = SplitTabs(line);
    const std::string where = fileName + ", line " + std::to_string(lineNo) + ": ";
    const auto place = f.size() >= 2 ? sections.find(f[1]) : sections.end();
    // The aliases go to every country whose name is exactly f[1]. A C line naming no country is
    // ignored without a problem.
    if (f[0] == "C" && f.size() >= 2) {
      for (std::size_t c = 0; c < index.Countries.size(); ++c)
        if (index.Countries[c].Name == f[1])
          for (std::size_t a = 2; a < f.size(); ++a)
            names.CountryKeys[c].push_back(common::FoldName(f[a]));
    } else if (f[0] == "R" && f.size() == 3 && place != sections.end()) {
      names.RegionsWritten[static_cast<std::size_t>(place->second.Country)]
                          [static_cast<std::size_t>(place->second.Region)] = f[2];
    } else if (f[0] == "T" && f.size() == 5 && place != sections.end()) {
      std::int32_t k = 0;
      const auto first = firstTown.find({place->second.Country, place->second.Region});
      // For a region whose first town is at 5 and k = 3, at = 7. A missing region, or a k that
      // does not parse or is below 1, yields size(), which fails below.
      const std::size_t at = first == firstTown.end() || !common::StrToLong(f[2], k) || k < 1
                                 ? names.Towns.size()
                                 : first->second + static_cast<std::size_t>(k) - 1;
      // k must land in the same region, on a town whose folded ASCII name equals f[3]; otherwise
      // the line is reported and skipped.
      if (at >= names.Towns.size() || names.Towns[at].Region != place->second.Region ||
          names.Towns[at].Country != place->second.Country ||
          names.Towns[at].Key != common::FoldName(f[3])) {
        names.Problems.push_back(where + "town " + f[2] + " of section " + f[1] + " is not \"" +
                                 f[3] + "\" in " + std::string(AtlasTownFile));
        continue;
      }
      TAtlasTown& town = names.Towns[at];
      // WrittenKey is refolded from this in ReadAtlasNames after the whole file has been read.
      town.Written = f[4];
    } else {
      // This branch also takes R and T lines with the wrong field count or an unknown section, and
      // a C line without a country.
      names.Problems.push_back(where + "not a C, R or T line of known sections: " + line);
    }
  }
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  // A prefix longer than s never matches; an empty prefix matches every s.
  return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

TAtlasNames ReadAtlasNames(const TAtlasIndex& index, common::TMultiFile& file,
                           const std::string& namesPath) {
  TAtlasNames names;
  // Copying the index problems makes names.Problems the one list a caller needs to check.
  for (const std::string& p : index.Problems) names.Problems.push_back(p);
  // Each country's key list begins with its own folded name; C lines append aliases after it.
  for (const TCountry& c : index.Countries) names.CountryKeys.push_back({common::FoldName(c.Name)});
  std::unordered_map<std::string, Place> sections;
  // When the town file cannot be opened, the section map stays empty, so every R and T line in
  // TOWNS.NDU is reported.
  if (file.OpenResult()) ReadSections(index, file, names, sections);
  ReadNamesFile(index, namesPath, sections, names);
  for (TAtlasTown& t : names.Towns) t.WrittenKey = common::FoldName(t.Written);
  return names;
}

std::vector<int> MatchCountries(const TAtlasNames& names, std::string_view countryUtf8) {
  const std::string wanted = common::FoldName(countryUtf8);
  std::vector<int> exact, prefix, all;
  for (std::size_t c = 0; c < names.CountryKeys.size(); ++c) {
    const auto& keys = names.CountryKeys[c];
    all.push_back(static_cast<int>(c));
    if (std::find(keys.begin(), keys.end(), wanted) != keys.end())
      exact.push_back(static_cast<int>(c));
    else if (std::any_of(keys.begin(), keys.end(),
                         [&](const std::string& k) { return StartsWith(k, wanted); }))
      prefix.push_back(static_cast<int>(c));
  }
  // An empty query returns every country. Otherwise, "fr" against keys {"france", "fr"} is an
  // exact match, and only exact matches are returned; "fra" would match only as a prefix. Both
  // lists keep index order.
  if (wanted.empty()) return all;
  return exact.empty() ? prefix : exact;
}

}  // namespace chartdata
