// The atlas's speed figures: opening a region of the largest country must
// list its towns in under 100 ms, and `kestrova atlas` must answer in under
// 50 ms. Both on the shipped atlas in data/.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "chartdata/Atlas.h"
#include "commands/Command.h"

namespace {

const std::string kData = std::string(KESTROVA_SOURCE_DIR) + "/data/";

// The country with the most towns, and its region with the most towns.
std::string LargestRegion(const chartdata::TAtlasIndex& index, common::TMultiFile& file) {
  std::size_t bestCountry = 0;
  std::string best;
  for (const chartdata::TCountry& c : index.Countries) {
    std::size_t towns = 0, most = 0;
    std::string section;
    for (const std::string& r : c.Regions) {
      const auto n = chartdata::ReadRegionTowns(file, chartdata::RegionSection(r)).Names.size();
      towns += n;
      if (n > most) most = n, section = chartdata::RegionSection(r);
    }
    if (towns > bestCountry) bestCountry = towns, best = section;
  }
  return best;
}

// The dialog keeps the town file open; choosing a region reads its section.
void BM_ListRegionTowns(benchmark::State& state) {
  const chartdata::TAtlasIndex index = chartdata::ReadAtlasIndex(kData + "TOWNS.NDX");
  common::TMultiFile file(kData + "TOWNS.ND");
  const std::string section = LargestRegion(index, file);
  std::size_t towns = 0;
  for (auto _ : state) {
    const chartdata::TRegionTowns region = chartdata::ReadRegionTowns(file, section);
    towns = region.Names.size();
    benchmark::DoNotOptimize(towns);
  }
  state.SetLabel(section + ", " + std::to_string(towns) + " towns");
}
BENCHMARK(BM_ListRegionTowns)->Unit(benchmark::kMillisecond);

// The same with the files opened first, as on the dialog's first region.
void BM_OpenAtlasAndListRegion(benchmark::State& state) {
  std::string section;
  {
    const chartdata::TAtlasIndex index = chartdata::ReadAtlasIndex(kData + "TOWNS.NDX");
    common::TMultiFile file(kData + "TOWNS.ND");
    section = LargestRegion(index, file);
  }
  for (auto _ : state) {
    const chartdata::TAtlasIndex index = chartdata::ReadAtlasIndex(kData + "TOWNS.NDX");
    common::TMultiFile file(kData + "TOWNS.ND");
    benchmark::DoNotOptimize(chartdata::ReadRegionTowns(file, section).Names.size());
  }
  state.SetLabel(section);
}
BENCHMARK(BM_OpenAtlasAndListRegion)->Unit(benchmark::kMillisecond);

// `kestrova atlas Moscow --date 1982-06-15` in-process: index, town file,
// the search through every region, the zone, the output.
void BM_AtlasCommand(benchmark::State& state) {
  for (auto _ : state) {
    std::ostringstream out, err;
    cli::CommandIo io{out, err, false};
    const int code =
        cli::RunKestrova({"atlas", "Moscow", "--date", "1982-06-15", "--atlas", kData}, io);
    if (code != 0) state.SkipWithError("kestrova atlas failed");
  }
}
BENCHMARK(BM_AtlasCommand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
