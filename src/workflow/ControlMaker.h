#pragma once
// How a control ("No") chart is made from the set of studied charts: the
// random choices of one control, and the person built from them. The study's
// groups and the event test's control mixes share it, so both are controls
// of exactly the same kind.

#include <array>
#include <span>
#include <string_view>

#include "chartdata/ChartRecord.h"
#include "common/Random.h"
#include "natal/NatalPerson.h"

namespace workflow {

enum class TMixChoice : int;

// What a control method needs of the set besides its charts.
struct TControlMethod {
  TMixChoice Mix{};
  double MeanDistance = 0;  // "<T>", chart-time units: the largest time shift
  double First = 0;         // the earliest and latest chart moment (the span
  double Last = 0;          // time-shift-inside reflects at)
};

// The random choices of one control.
struct TControlDraw {
  // Year-month mix: the charts of year, month, day, time, zone and place.
  std::array<int, 6> Mix{};
  double Shift = 0;  // time shifts: in [-T, T)
};

// The command line's name of a mix: "year-month", "time-shift",
// "time-shift-inside"; and back (false for any other name).
const char* MixName(TMixChoice mix);
bool MixFromName(std::string_view name, TMixChoice& mix);

// `base` (its name and the rest) with the year of a, the month of b, the
// day of c, the time of d, the zone of e and the place's coordinates of f:
// the birth data of a year-month mix as a chart record.
chartdata::TChartRecord MixedRecord(chartdata::TChartRecord base, const chartdata::TChartRecord& a,
                                    const chartdata::TChartRecord& b,
                                    const chartdata::TChartRecord& c,
                                    const chartdata::TChartRecord& d,
                                    const chartdata::TChartRecord& e,
                                    const chartdata::TChartRecord& f);

// The earliest and latest moments and <T> of a set (the caller measures <T>).
TControlMethod MethodOf(std::span<const chartdata::TChartRecord> charts, TMixChoice mix,
                        double meanDistance);

// Draws one control's choices: six Below(n) for the year-month mix, one
// Uniform() for the time shifts (the order the study's groups draw in).
TControlDraw DrawControl(const TControlMethod& method, int charts, common::TRandom& random);

// The control of chart `index` from its draw (factors not computed).
natal::TNatalPerson MakeControl(std::span<const chartdata::TChartRecord> charts, int index,
                                const TControlDraw& draw, const TControlMethod& method,
                                double eventMoment);

// The chart indices a control's data come from: the six parts' charts for
// the year-month mix, the chart itself for the time shifts. Returns how many
// of `sources` were set (6 or 1).
int ControlSources(const TControlMethod& method, int index, const TControlDraw& draw,
                   std::array<int, 6>& sources);

}  // namespace workflow
