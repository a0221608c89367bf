// The town atlas: an index file and a town file read together, every region
// listed, every town line parsed for a few dates, the index rebuilt and a
// town looked up by name.
//
// The input is readable text, so that the fuzzer can grow town lines and zone
// histories rather than scrambled bytes: the index file's text, a line
// "----", then the town file's sections, each a line "#name" followed by its
// lines. When those sections cannot make a town file (a name the file format
// refuses, a control character in a line), the text after "----" is the town
// file's bytes as they stand.

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "astro/TimeScales.h"
#include "chartdata/Atlas.h"
#include "chartdata/AtlasNames.h"
#include "chartdata/TownLine.h"
#include "chartdata/ZoneHistory.h"
#include "common/MultiFile.h"

namespace {

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string TownFileBytes(std::string_view text) {
  std::vector<common::MultiFileSection> sections;
  for (std::string_view line : Lines(text)) {
    if (!line.empty() && line.front() == '#')
      sections.push_back({std::string(line.substr(1)), {}});
    else if (!sections.empty())
      sections.back().Lines.emplace_back(line);
  }
  std::string bytes;
  if (sections.empty() || !common::MakeMultiFile(sections, bytes).Ok) return std::string(text);
  return bytes;
}

// A coordinate or a zone is unknown (1e10) or a finite number of sensible size.
void CheckTown(const chartdata::TTownInfo& town) {
  for (double v : {town.Latitude, town.Longitude, town.Zone})
    FUZZ_CHECK(v == 1e10 || (std::isfinite(v) && std::fabs(v) < 1e6));
  FUZZ_CHECK(town.Kind >= 0 && town.Kind <= chartdata::ZoneKindLocalMean);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  const std::size_t split = input.find("\n----\n");
  const std::string_view indexText = input.substr(0, split);
  const std::string_view townText =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 6);

  const std::string indexPath = fuzz::InputFile(indexText, ".NDX");
  const std::string townPath = fuzz::InputFile(TownFileBytes(townText), ".ND");
  const chartdata::TAtlasIndex index = chartdata::ReadAtlasIndex(indexPath);
  common::TMultiFile file(townPath);

  const double moments[] = {astro::DateToChartTime(1880, 1, 1, 12),
                            astro::DateToChartTime(1950, 7, 1, 12),
                            astro::DateToChartTime(2030, 12, 31, 12)};
  std::string someTown;
  int regions = 0;
  for (const chartdata::TCountry& country : index.Countries) {
    for (const std::string& line : country.Regions) {
      if (++regions > 64) break;
      const chartdata::TRegionTowns towns =
          chartdata::ReadRegionTowns(file, chartdata::RegionSection(line));
      FUZZ_CHECK(towns.Names.size() == towns.TownLines.size());
      FUZZ_CHECK(towns.FileLines.size() == towns.TownLines.size());
      for (std::size_t t = 0; t < towns.TownLines.size() && t < 200; ++t) {
        for (double T : moments)
          CheckTown(chartdata::ParseTownLine(towns.TownLines[t], towns.TimeLines, T));
        if (someTown.empty()) someTown = towns.Names[t];
      }
      for (const std::string& timeLine : towns.TimeLines) {
        const std::size_t eq = timeLine.find('=');
        if (eq == std::string::npos) continue;
        const auto entries = chartdata::ParseZoneHistory(std::string_view(timeLine).substr(eq + 1));
        std::string changes;
        chartdata::FindTimeLine(towns.TimeLines, timeLine.substr(0, eq) + ".AT", changes);
        for (double T : moments) {
          const chartdata::TZoneAt at = chartdata::ZoneOfHistory(entries, T, 37.37);
          FUZZ_CHECK(at.Zone == 1e10 || std::isfinite(at.Zone));
          const chartdata::TLocalZone local =
              chartdata::ZoneOfLocalTime(entries, changes, T, 37.37);
          FUZZ_CHECK(local.Zone == 1e10 || std::isfinite(local.Zone));
        }
      }
    }
  }
  chartdata::RebuildAtlasIndex(file);

  if (!someTown.empty()) {
    std::vector<std::string> problems;
    for (const auto& match :
         chartdata::FindTowns(index, file, {someTown, "", true, moments[1]}, problems))
      CheckTown(match.Town);
    const chartdata::TPlaceFix fix = chartdata::LocatePlace(
        index, file, chartdata::ReadAtlasNames(index, file, ""), someTown, "", 1950, 7, 1, 2.3);
    FUZZ_CHECK(fix.Ok == (fix.Reason.empty()));
  }
  return 0;
}
