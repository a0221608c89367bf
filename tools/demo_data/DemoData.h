#pragma once
// The demonstration study: real earthquakes as charts, and the simplest
// model (Sun to Pluto and the North Node in the twelve signs and houses).

#include <string>
#include <string_view>
#include <vector>

#include "chartdata/ChartRecord.h"
#include "natal/EvList.h"

namespace demo {

// One row of the earthquake catalogue (reference/data/earthquakes.csv).
struct TQuake {
  int Year = 0, Month = 0, Day = 0;
  int Hour = 0, Minute = 0, Second = 0;  // UTC
  double Latitude = 0, Longitude = 0;    // decimal degrees, north and east positive
  double Magnitude = 0;
  std::string Place;    // UTF-8
  std::size_t Row = 0;  // 1-based data row, for ties and messages
};

// The fields of one CSV line: commas separate, double quotes enclose fields
// that hold commas, "" inside quotes is one quote.
std::vector<std::string> SplitCsvLine(std::string_view line);

// Every row of the catalogue text (header first). Rows that do not parse are
// counted in `skipped` and left out.
std::vector<TQuake> ParseQuakes(std::string_view csv, int& skipped);

// The `count` strongest quakes (larger magnitude first; of equal magnitude
// the earlier row), returned in catalogue (time) order.
std::vector<TQuake> Strongest(std::vector<TQuake> quakes, std::size_t count);

// The region of a place text: what follows its last comma ("16 km SW of Old
// Harbor, Alaska" -> "Alaska"), or the whole text without a comma.
std::string Region(std::string_view place);

// "M<magnitude, 1 decimal> <region>", in 1251 bytes, cut to 24 bytes (the
// Tarvex name field).
std::string QuakeName(const TQuake& q);

// The chart of a quake: its universal date and time in zone 0, the
// epicentre as the place's coordinates (sexagesimal), the name QuakeName.
chartdata::TChartRecord QuakeChart(const TQuake& q);

// Sun..Pluto and the North Node, each in each of the 12 houses and each of
// the 12 signs: 264 natal position events of weight 1.
natal::TEvList PlanetsInSignsAndHouses();

}  // namespace demo
