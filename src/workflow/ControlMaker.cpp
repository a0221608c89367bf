/*
 * Builds control charts out of the studied set and names the mix methods for the command line.
 * MethodOf measures the span of chart moments, and DrawControl takes one control's random choices
 * from a shared stream. MakeControl turns a chart index and its draw into a person, and
 * ControlSources reports which charts that person's data came from. Callers draw every control
 * first and build afterwards, so the stream is consumed in a fixed order whatever happens during
 * building.
 */
#include "workflow/ControlMaker.h"

#include <algorithm>

#include "workflow/Study.h"

namespace workflow {

const char* MixName(TMixChoice mix) {
  switch (mix) {
    case TMixChoice::YearMonth:
      return "year-month";
    case TMixChoice::MixData:
      return "time-shift";
    case TMixChoice::TimeShiftInside:
      return "time-shift-inside";
  }
  // A value outside the three enumerators gets the year-month name.
  return "year-month";
}

// Matches by round trip through MixName, so the comparison is exact and case-sensitive, and mix is
// left untouched on failure.
bool MixFromName(std::string_view name, TMixChoice& mix) {
  for (const TMixChoice m :
       {TMixChoice::YearMonth, TMixChoice::MixData, TMixChoice::TimeShiftInside})
    if (name == MixName(m)) {
      mix = m;
      return true;
    }
  return false;
}

// base arrives as a copy, so the result keeps every field of base that is not overwritten here.
chartdata::TChartRecord MixedRecord(chartdata::TChartRecord base, const chartdata::TChartRecord& a,
                                    const chartdata::TChartRecord& b,
                                    const chartdata::TChartRecord& c,
                                    const chartdata::TChartRecord& d,
                                    const chartdata::TChartRecord& e,
                                    const chartdata::TChartRecord& f) {
  base.Year = a.Year;
  base.Month = b.Month;
  base.Day = c.Day;
  base.Time = d.Time;
  base.Zone = e.Zone;
  base.Latitude = f.Latitude;
  base.Longitude = f.Longitude;
  return base;
}

TControlMethod MethodOf(std::span<const chartdata::TChartRecord> charts, TMixChoice mix,
                        double meanDistance) {
  TControlMethod method;
  method.Mix = mix;
  method.MeanDistance = meanDistance;
  // The first chart seeds First and Last, and an empty set leaves both at 0.
  for (std::size_t i = 0; i < charts.size(); ++i) {
    const double m = TStudy::ChartMoment(charts[i]);
    method.First = i == 0 ? m : std::min(method.First, m);
    method.Last = i == 0 ? m : std::max(method.Last, m);
  }
  return method;
}

// The year-month mix uses six Below(charts) draws and leaves Shift at 0. The other mixes use one
// Uniform() draw: T = 10 and u = 0.25 give a shift of -10 + 5 = -5. Because the two kinds take
// different numbers of draws, switching mixes changes every later draw from the stream.
TControlDraw DrawControl(const TControlMethod& method, int charts, common::TRandom& random) {
  TControlDraw d;
  if (method.Mix == TMixChoice::YearMonth)
    for (int& k : d.Mix) k = static_cast<int>(random.Below(charts));
  else
    d.Shift = -method.MeanDistance + 2 * method.MeanDistance * random.Uniform();
  return d;
}

natal::TNatalPerson MakeControl(std::span<const chartdata::TChartRecord> charts, int index,
                                const TControlDraw& draw, const TControlMethod& method,
                                double eventMoment) {
  // Each of the six parts comes from its own drawn chart, and index is not used here.
  if (method.Mix == TMixChoice::YearMonth) {
    auto pick = [&](int part) -> const chartdata::TChartRecord& {
      return charts[static_cast<std::size_t>(draw.Mix[static_cast<std::size_t>(part)])];
    };
    return natal::TNatalPerson::CreateMixed(pick(0), pick(1), pick(2), pick(3), pick(4), pick(5),
                                            eventMoment, 0, 0);
  }
  const auto& chart = charts[static_cast<std::size_t>(index)];
  const double moment = TStudy::ChartMoment(chart);
  // Only time-shift-inside reflects the shifted moment into [First, Last]; time-shift adds the
  // shift as it is.
  const double shifted = method.Mix == TMixChoice::TimeShiftInside
                             ? ReflectInside(moment, draw.Shift, method.First, method.Last)
                             : moment + draw.Shift;
  return natal::TNatalPerson::CreateShifted(chart, shifted, eventMoment, 0, 0);
}

int ControlSources(const TControlMethod& method, int index, const TControlDraw& draw,
                   std::array<int, 6>& sources) {
  // Year-month controls report all six drawn charts, and time-shift controls report only their own
  // chart.
  if (method.Mix == TMixChoice::YearMonth) {
    sources = draw.Mix;
    return 6;
  }
  sources[0] = index;
  return 1;
}

}  // namespace workflow
