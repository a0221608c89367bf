#pragma once
// Fixtures of the study tests, built in the tests: charts at given moments,
// small models, a scratch folder, and chart sets with and without a planted
// signal.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "astro/AstroChart.h"
#include "astro/TimeScales.h"
#include "chartdata/ChartFileWriter.h"
#include "chartdata/ChartRecord.h"
#include "common/Random.h"
#include "common/Sexagesimal.h"
#include "natal/EvList.h"
#include "natal/EventRecord.h"
#include "support/TempFolder.h"

namespace workflow::testing {

class ScratchDir : public ::testing_support::TempFolder {
 public:
  std::string Path() const { return TempFolder::Path().string(); }
};

// A chart at a local date and sexagesimal time, zone 0 unless given.
inline chartdata::TChartRecord Chart(int year, int month, int day, double timeSex,
                                     const std::string& name = "Chart", double zone = 0,
                                     double latitude = 50.3, double longitude = 30.3) {
  chartdata::TChartRecord r;
  r.Year = static_cast<std::int16_t>(year);
  r.Month = static_cast<std::int16_t>(month);
  r.Day = static_cast<std::int16_t>(day);
  r.Time = timeSex;
  r.Zone = zone;
  r.Latitude = latitude;
  r.Longitude = longitude;
  r.Name.Assign(name);
  return r;
}

// A chart at a chart time (UT, zone 0).
inline chartdata::TChartRecord ChartAt(double t, const std::string& name = "Chart",
                                       double latitude = 50.3, double longitude = 30.3) {
  const astro::TCalendarDate d = astro::ChartTimeToDate(t);
  return Chart(d.Year, d.Month, d.Day, d.Time, name, 0, latitude, longitude);
}

// `n` charts one day apart from 1 June 1990, noon.
inline std::vector<chartdata::TChartRecord> DailyCharts(int n) {
  std::vector<chartdata::TChartRecord> charts;
  const double t0 = astro::DateToChartTime(1990, 6, 1, 12);
  for (int i = 0; i < n; ++i)
    charts.push_back(ChartAt(t0 + i * astro::OneDay, "Day " + std::to_string(i)));
  return charts;
}

// An object in a sign (1..12), natal, weight 1.
inline natal::TEvRecord InSign(int object, int sign) {
  natal::TEvRecord r = natal::TEvRecord::Default(natal::ekPosition);
  r.Position.P1 = natal::TEvSet{object};
  r.Position.P3 = natal::TEvSet{sign};
  return r;
}

// The object in each of the twelve signs: 12 events.
inline natal::TEvList SignModel(int object) {
  natal::TEvList model;
  for (int s = 1; s <= 12; ++s) model.Add(InSign(object, s));
  return model;
}

inline void WriteCharts(const std::string& file,
                        const std::vector<chartdata::TChartRecord>& charts) {
  const chartdata::TWriteResult r = chartdata::WriteChartFile(charts, file);
  ASSERT_TRUE(r.Ok()) << r.Error;
}

// The sign (1..12) of an object in the chart of a record.
inline int SignOf(const chartdata::TChartRecord& record, int object) {
  astro::TAstroChart chart;
  chart.Birth = chartdata::ChartRecordToBirthData(record);
  astro::ElementSet wanted;
  wanted.set(static_cast<std::size_t>(object));
  astro::SelectObjects(chart, wanted, {});
  astro::ComputeChart(chart, astro::ModeFromBirth, common::NotComputed);
  return static_cast<int>(std::floor(chart.Lon[static_cast<std::size_t>(object)] / 30)) + 1;
}

// `n` charts at random moments of 1950..2020 and random places; with
// `moonSign` > 0 only moments with the Moon in that sign are kept (a set
// with a planted signal that a Moon-in-signs model can see).
inline std::vector<chartdata::TChartRecord> RandomCharts(int n, std::uint64_t seed,
                                                         int moonSign = 0) {
  common::TRandom random(seed);
  std::vector<chartdata::TChartRecord> charts;
  const double t0 = astro::DateToChartTime(1950, 1, 1, 0);
  const double t1 = astro::DateToChartTime(2020, 1, 1, 0);
  while (static_cast<int>(charts.size()) < n) {
    const double t = t0 + (t1 - t0) * random.Uniform();
    const double lat = common::DecToSex(-50 + 110 * random.Uniform());
    const double lon = common::DecToSex(-180 + 360 * random.Uniform());
    chartdata::TChartRecord c = ChartAt(t, "Quake " + std::to_string(charts.size()), lat, lon);
    if (moonSign > 0 && SignOf(c, astro::ObjMoon) != moonSign) continue;
    charts.push_back(c);
  }
  return charts;
}

}  // namespace workflow::testing
