#pragma once
// Fixtures of the main-window tests, built in the tests: chart files of
// charts at chosen moments, small model files, a scratch folder, and acting
// on a modal dialog from inside its event loop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <functional>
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
#include "support/QtWait.h"

namespace window_test {

// A chart at a chart time (UT, zone 0) at the given sexagesimal place.
inline chartdata::TChartRecord ChartAt(double t, const std::string& name, double latitude = 50.3,
                                       double longitude = 30.3) {
  const astro::TCalendarDate d = astro::ChartTimeToDate(t);
  chartdata::TChartRecord r;
  r.Year = static_cast<std::int16_t>(d.Year);
  r.Month = static_cast<std::int16_t>(d.Month);
  r.Day = static_cast<std::int16_t>(d.Day);
  r.Time = d.Time;
  r.Latitude = latitude;
  r.Longitude = longitude;
  r.Name.Assign(name);
  return r;
}

// `n` charts `stepDays` apart from 1 June 1990, noon UT.
inline std::vector<chartdata::TChartRecord> SpacedCharts(int n, double stepDays = 37.0) {
  std::vector<chartdata::TChartRecord> charts;
  const double t0 = astro::DateToChartTime(1990, 6, 1, 12);
  for (int i = 0; i < n; ++i)
    charts.push_back(ChartAt(t0 + i * stepDays * astro::OneDay, "Chart " + std::to_string(i)));
  return charts;
}

// The sign (1..12) of the Moon in the chart of a record.
inline int MoonSign(const chartdata::TChartRecord& record) {
  astro::TAstroChart chart;
  chart.Birth = chartdata::ChartRecordToBirthData(record);
  astro::ElementSet wanted;
  wanted.set(astro::ObjMoon);
  astro::SelectObjects(chart, wanted, {});
  astro::ComputeChart(chart, astro::ModeFromBirth, common::NotComputed);
  return static_cast<int>(std::floor(chart.Lon[astro::ObjMoon] / 30)) + 1;
}

// `n` charts at random moments of 1950..2020 with the Moon in `sign`: a
// set whose controls a Moon-in-signs model tells apart.
inline std::vector<chartdata::TChartRecord> MoonInSignCharts(int n, int sign,
                                                             std::uint64_t seed = 3) {
  common::TRandom random(seed);
  std::vector<chartdata::TChartRecord> charts;
  const double t0 = astro::DateToChartTime(1950, 1, 1, 0);
  const double t1 = astro::DateToChartTime(2020, 1, 1, 0);
  while (static_cast<int>(charts.size()) < n) {
    const double t = t0 + (t1 - t0) * random.Uniform();
    const double lat = common::DecToSex(-50 + 110 * random.Uniform());
    const double lon = common::DecToSex(-180 + 360 * random.Uniform());
    chartdata::TChartRecord c = ChartAt(t, "Moon " + std::to_string(charts.size()), lat, lon);
    if (MoonSign(c) == sign) charts.push_back(c);
  }
  return charts;
}

// An object in a sign (1..12), natal.
inline natal::TEvRecord InSign(int object, int sign) {
  natal::TEvRecord r = natal::TEvRecord::Default(natal::ekPosition);
  r.Position.P1 = natal::TEvSet{object};
  r.Position.P3 = natal::TEvSet{sign};
  return r;
}

class Scratch {
 public:
  Scratch() { EXPECT_TRUE(dir_.isValid()); }
  QString File(const QString& name) const { return dir_.filePath(name); }

  QString Charts(const std::vector<chartdata::TChartRecord>& charts,
                 const QString& name = "charts.qnt") const {
    const QString file = File(name);
    const chartdata::TWriteResult r = chartdata::WriteChartFile(charts, file.toStdString());
    EXPECT_TRUE(r.Ok()) << r.Error;
    return file;
  }

  // A model of the Moon in the first `events` signs (at most 12).
  QString MoonModel(int events, const QString& name = "moon.HYP") const {
    natal::TEvList model;
    for (int s = 1; s <= events; ++s) model.Add(InSign(astro::ObjMoon, s));
    const QString file = File(name);
    EXPECT_TRUE(model.SaveToFile(file.toStdString()));
    return file;
  }

 private:
  QTemporaryDir dir_;
};

using ::testing_support::WaitUntil;
using ::testing_support::WhenModal;
using ::testing_support::WhenTrue;

}  // namespace window_test
