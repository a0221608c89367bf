// make_demo_data --earthquakes FILE.csv --out-dir DIR [--count 2500]
// Writes DIR/earthqk.TSJ (the strongest earthquakes as Tarvex charts, in
// time order) and DIR/earthqk.HYP (planets in signs and houses).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "DemoData.h"
#include "chartdata/ChartFileWriter.h"

int main(int argc, char** argv) {
  std::string csvFile, outDir;
  std::size_t count = 2500;
  // Options are read as key and value pairs; a final key with no value is not read because of the
  // i + 1 < argc condition.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--earthquakes")
      csvFile = argv[i + 1];
    else if (key == "--out-dir")
      outDir = argv[i + 1];
    else if (key == "--count")
      count = static_cast<std::size_t>(std::strtoul(argv[i + 1], nullptr, 10));
    else {
      std::cerr << "make_demo_data: unknown option " << key << "\n";
      return 2;
    }
  }
  if (csvFile.empty() || outDir.empty() || count == 0) {
    std::cerr << "usage: make_demo_data --earthquakes FILE.csv --out-dir DIR [--count 2500]\n";
    return 2;
  }
  // Binary mode keeps any '\r' bytes, which the parser strips itself.
  std::ifstream in(csvFile, std::ios::binary);
  if (!in) {
    std::cerr << "make_demo_data: cannot open " << csvFile << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  int skipped = 0;
  const auto all = demo::ParseQuakes(text.str(), skipped);
  // all is passed by value, so it keeps its full size for the summary line.
  const auto chosen = demo::Strongest(all, count);
  std::vector<chartdata::TChartRecord> charts;
  for (const auto& q : chosen) charts.push_back(demo::QuakeChart(q));

  // The chart file is written first; if it fails, the program returns before any model file is
  // written.
  const std::string tsj = outDir + "/earthqk.TSJ";
  const chartdata::TWriteResult w = chartdata::WriteChartFile(charts, tsj);
  if (!w.Ok()) {
    std::cerr << "make_demo_data: " << w.Error << "\n";
    return 1;
  }
  const natal::TEvList model = demo::PlanetsInSignsAndHouses();
  const std::string hyp = outDir + "/earthqk.HYP";
  // The save result converts to false on failure and carries the message printed here.
  if (const auto r = model.SaveToFile(hyp); !r) {
    std::cerr << "make_demo_data: " << r.Message << "\n";
    return 1;
  }
  // The starting values are replaced by the first chosen quake; they would be printed unchanged
  // only if nothing was chosen.
  double lo = 1e9, hi = -1e9;
  for (const auto& q : chosen) {
    lo = std::min(lo, q.Magnitude);
    hi = std::max(hi, q.Magnitude);
  }
  std::cout << all.size() << " earthquakes read (" << skipped << " rows skipped); " << charts.size()
            << " charts of magnitude " << lo << " to " << hi << " written to " << tsj << "; "
            << model.Count() << " events written to " << hyp << "\n";
  return 0;
}
