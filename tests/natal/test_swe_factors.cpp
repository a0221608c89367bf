// Factors of real charts against the Swiss Ephemeris: the first few hundred
// earthquakes of the USGS catalogue (reference/data/earthquakes.csv) as
// charts, a model of the ten bodies in every sign, in every house and
// retrograde, and the same questions answered from positions, speeds and
// topocentric (Polich/Page) cusps that the Swiss Ephemeris computes on its
// own. Answers are compared only where the body stands clear of a sign
// boundary (0.1 deg) or a cusp (0.2 deg) and moves clearly (0.01 deg/day):
// there our theories, our Delta T and the library's apparent places cannot
// disagree.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "astro/TimeScales.h"
#include "chartdata/ChartRecord.h"
#include "common/Angles.h"
#include "common/NumberText.h"
#include "common/Sexagesimal.h"
#include "natal/NatalPerson.h"

namespace natal {
namespace {

constexpr int Charts = 300;
constexpr double SignMargin = 0.1;
constexpr double CuspMargin = 0.2;
constexpr double SpeedMargin = 0.01;

struct TQuake {
  int y, mo, d, h, mi, s;
  double lat, lon;
};

std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char ch : line) {
    if (ch == '"')
      quoted = !quoted;
    else if (ch == ',' && !quoted)
      fields.emplace_back();
    else
      fields.back() += ch;
  }
  return fields;
}

// Quakes away from the polar circles, where our houses switch to the
// twelve East Points.
std::vector<TQuake> Quakes() {
  std::vector<TQuake> out;
  std::ifstream in(KESTROVA_SOURCE_DIR "/reference/data/earthquakes.csv");
  std::string line;
  std::getline(in, line);
  while (static_cast<int>(out.size()) < Charts && std::getline(in, line)) {
    const auto f = SplitCsv(line);
    if (f.size() < 4) continue;
    TQuake q{};
    if (std::sscanf(f[0].c_str(), "%d-%d-%d", &q.y, &q.mo, &q.d) != 3) continue;
    if (std::sscanf(f[1].c_str(), "%d:%d:%d", &q.h, &q.mi, &q.s) != 3) continue;
    if (!common::ParseNumber(f[2], q.lat) || !common::ParseNumber(f[3], q.lon)) continue;
    if (std::fabs(q.lat) > 60) continue;
    out.push_back(q);
  }
  return out;
}

TEvList Model() {
  TEvList model;
  for (int p = 0; p < 10; ++p) {
    for (int s = 1; s <= 12; ++s) {
      TEvRecord e = TEvRecord::Default(ekPosition);
      e.Position.P1 = TEvSet{p};
      e.Position.P3 = TEvSet{s};
      model.Add(e);
    }
  }
  for (int p = 0; p < 10; ++p) {
    for (int h = 1; h <= 12; ++h) {
      TEvRecord e = TEvRecord::Default(ekPosition);
      e.Position.P1 = TEvSet{p};
      e.Position.P2 = TEvSet{h};
      model.Add(e);
    }
  }
  for (int p = 2; p < 10; ++p) {
    TEvRecord e = TEvRecord::Default(ekMotion);
    e.Motion.V1 = TEvSet{p};
    e.Motion.V4 = TEvSet{1};
    model.Add(e);
  }
  return model;
}

int SweBody(int p) {
  static const int bodies[10] = {SE_SUN,     SE_MOON,   SE_MERCURY, SE_VENUS,   SE_MARS,
                                 SE_JUPITER, SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_PLUTO};
  return bodies[p];
}

// The house of x among cusps 1..12: both ends belong to a house, houses tried from 1.
int HouseAmong(const double* cusp, double x) {
  for (int h = 1; h <= 12; ++h)
    if (common::OnShorterArc(cusp[h], x, cusp[h == 12 ? 1 : h + 1])) return h;
  return 0;
}

double NearestCusp(const double* cusp, double x) {
  double best = 360;
  for (int h = 1; h <= 12; ++h) best = std::min(best, common::ArcDistance(x - cusp[h]));
  return best;
}

TEST(SwissEphemerisFactors, SignsHousesAndRetrogradesOfRealCharts) {
  swe_set_ephe_path(const_cast<char*>(KESTROVA_SWE_EPHE));
  const auto quakes = Quakes();
  ASSERT_EQ(static_cast<int>(quakes.size()), Charts);
  const TEvList model = Model();
  const TFactorPlan plan = MakeFactorPlan(model);
  int compared[3] = {}, skipped = 0;
  for (const auto& q : quakes) {
    chartdata::TChartRecord r;
    r.Year = static_cast<std::int16_t>(q.y);
    r.Month = static_cast<std::int16_t>(q.mo);
    r.Day = static_cast<std::int16_t>(q.d);
    r.Time = common::MakeSex(q.h, q.mi, q.s);
    r.Latitude = common::DecToSex(q.lat);
    r.Longitude = common::DecToSex(q.lon);
    TNatalPerson person = TNatalPerson::CreateFromChart(r, common::NotComputed, 0, 0);
    person.ComputeFactors(model, plan);
    ASSERT_EQ(person.Factors.size(), static_cast<std::size_t>(model.Count()));

    // The library at the same moment and place, from the decoded record.
    const double hours = q.h + q.mi / 60.0 + q.s / 3600.0;
    const double jd = swe_julday(q.y, q.mo, q.d, hours, SE_GREG_CAL);
    double cusp[13], ascmc[10];
    ASSERT_EQ(swe_houses(jd, common::SexToDec(r.Latitude), common::SexToDec(r.Longitude), 'T', cusp,
                         ascmc),
              OK);
    const std::string where = std::to_string(q.y) + "-" + std::to_string(q.mo) + "-" +
                              std::to_string(q.d) + " " + std::to_string(hours);
    for (int p = 0; p < 10; ++p) {
      double xx[6];
      char err[AS_MAXCH] = {};
      ASSERT_GE(swe_calc_ut(jd, SweBody(p), SEFLG_SWIEPH | SEFLG_SPEED, xx, err), 0) << err;
      const double lon = xx[0], speed = xx[3];
      if (std::fabs(std::remainder(lon, 30.0)) > SignMargin) {
        const int sign = static_cast<int>(lon / 30) + 1;
        for (int s = 1; s <= 12; ++s)
          EXPECT_EQ(person.Factors[p * 12 + s - 1], s == sign ? 1 : 0)
              << where << " body " << p << " sign " << s << " lon " << lon;
        ++compared[0];
      } else {
        ++skipped;
      }
      if (NearestCusp(cusp, lon) > CuspMargin) {
        const int house = HouseAmong(cusp, lon);
        for (int h = 1; h <= 12; ++h)
          EXPECT_EQ(person.Factors[120 + p * 12 + h - 1], h == house ? 1 : 0)
              << where << " body " << p << " house " << h << " lon " << lon;
        ++compared[1];
      } else {
        ++skipped;
      }
      if (p >= 2 && std::fabs(speed) > SpeedMargin) {
        EXPECT_EQ(person.Factors[240 + p - 2], speed < 0 ? 1 : 0) << where << " body " << p;
        ++compared[2];
      }
    }
  }
  // Nearly every position lies clear of the margins.
  EXPECT_GT(compared[0], Charts * 10 * 9 / 10);
  EXPECT_GT(compared[1], Charts * 10 * 8 / 10);
  EXPECT_GT(compared[2], Charts * 8 * 9 / 10);
  EXPECT_LT(skipped, Charts * 10 / 5);
  swe_close();
}

}  // namespace
}  // namespace natal
