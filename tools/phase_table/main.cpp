// phase_table: builds Phase.dat, the stations of Mercury to Pluto from the
// year 1000 to the end of 2500, from our own chart computation.
//
//   phase_table [--out FILE] [--from YEAR] [--to YEAR]
//
// The file is written to a temporary name beside FILE and renamed at the
// end. A summary per planet goes to stderr: the number of stations, the
// shortest gap between two, and any neighbours that are not alternately
// retrograde and direct (which would point at a fault in the series).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "PhaseStations.h"
#include "astro/TimeScales.h"

namespace {

int Usage() {
  std::cerr << "usage: phase_table [--out FILE] [--from YEAR] [--to YEAR]\n";
  return 2;
}

void Summarise(int planet, const std::vector<natal::TPhaseStation>& s) {
  double shortest = 1e9;
  int sameHalf = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    shortest = std::min(shortest, (s[i].Moment - s[i - 1].Moment) / astro::OneDay);
    // Retrograde and direct stations lie on opposite halves of the circle
    // of elongations; two on one half in a row would be a false station.
    if ((s[i].Elongation < 180) == (s[i - 1].Elongation < 180)) ++sameHalf;
  }
  std::cerr << "planet " << planet << ": " << s.size() << " stations, shortest gap " << shortest
            << " days, same-half neighbours " << sameHalf << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "Phase.dat";
  int fromYear = 1000, toYear = 2500;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    if (a == "--out")
      out = argv[++i];
    else if (a == "--from")
      fromYear = std::atoi(argv[++i]);
    else if (a == "--to")
      toYear = std::atoi(argv[++i]);
    else
      return Usage();
  }
  if (toYear < fromYear) return Usage();
  const double from = astro::DateToChartTime(fromYear, 1, 1, 0);
  const double to = astro::DateToChartTime(toYear + 1, 1, 1, 0);

  std::vector<std::vector<natal::TPhaseStation>> perPlanet(10);
  std::vector<std::thread> workers;
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned w = 0; w < threads; ++w) {
    workers.emplace_back([&, w] {
      for (int planet = 2 + static_cast<int>(w); planet <= 9; planet += static_cast<int>(threads)) {
        phasetable::TSearchOptions options;
        options.StepDays = phasetable::DefaultStepDays(planet);
        perPlanet[static_cast<std::size_t>(planet)] =
            phasetable::FindStations(planet, from, to, options);
      }
    });
  }
  for (auto& t : workers) t.join();

  std::vector<natal::TPhaseStation> all;
  for (int planet = 2; planet <= 9; ++planet) {
    Summarise(planet, perPlanet[static_cast<std::size_t>(planet)]);
    all.insert(all.end(), perPlanet[static_cast<std::size_t>(planet)].begin(),
               perPlanet[static_cast<std::size_t>(planet)].end());
  }
  const auto bytes = natal::TPhaseTable::Encode(std::move(all));

  const std::string temp = out + ".tmp";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    if (!f) {
      std::cerr << "phase_table: cannot write " << temp << "\n";
      std::remove(temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), out.c_str()) != 0) {
    std::cerr << "phase_table: cannot rename " << temp << " to " << out << "\n";
    std::remove(temp.c_str());
    return 1;
  }
  std::cerr << "wrote " << out << ": " << bytes.size() / natal::PhaseRecordSize << " records\n";
  return 0;
}
