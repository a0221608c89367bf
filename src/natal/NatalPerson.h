#pragma once
// One chart of a study as the network sees it: birth data and name, an
// optional event moment and place, the model its factors were computed
// against, the factor vector (one byte per event, 0 or 1), the network's
// last output and the number of learning steps that used the person.
//
// A person is a plain value; ComputeFactors touches only the person itself
// (its charts are locals of the call), so different persons may compute
// their factors on different threads at the same time.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "astro/AstroChart.h"
#include "chartdata/ChartRecord.h"
#include "common/BirthData.h"
#include "common/Random.h"
#include "common/ShortString.h"
#include "natal/EvList.h"
#include "natal/PhaseTable.h"

namespace natal {

// The name of every control chart.
inline constexpr std::string_view RandomChartName = "Random Chart";

// What ComputeFactors needs of a model besides its events: the objects to
// compute in the natal and in the transit chart. Made once per model and
// shared by every person of a study (read-only, so across threads too).
struct TFactorPlan {
  TEvSet NatalObjects;
  TEvSet TransitObjects;
  int EventCount = 0;
  // Some event reads the natal samples around the moment: the natal chart
  // is computed a step later too. Without such events that chart is never
  // read, and the moment's chart stands in for it.
  bool NatalMotion = true;
};
TFactorPlan MakeFactorPlan(const TEvList& model);

class TNatalPerson {
 public:
  common::TBirthData Birth;
  common::ShortString<255> Name;
  double EventMoment = common::NotComputed;  // chart time of the event; NotComputed: none
  double EventLatitude = 0;                  // sexagesimal degrees, north positive
  double EventLongitude = 0;                 // sexagesimal degrees, east positive
  const TEvList* Model = nullptr;            // the model of the last ComputeFactors; not owned
  double Output = 0;                         // the network's last first output
  std::vector<std::uint8_t> Factors;         // one per event of Model, 0 or 1
  std::int32_t Corrections = 0;              // learning steps that used this person

  // An empty person: every field zero, no model.
  static TNatalPerson Create();
  // Birth data converted from the chart record; name copied from it.
  static TNatalPerson CreateFromChart(const chartdata::TChartRecord& chart, double eventMoment,
                                      double eventLatitude, double eventLongitude);
  // Birth data and name copied from a chart-computation record (used where
  // that record already carries a shifted birth moment).
  static TNatalPerson CreateFromChartInput(const astro::TAstroChart& input, double eventMoment,
                                           double eventLatitude, double eventLongitude);
  // As CreateFromChart, then named "Random Chart" with the birth date and
  // time set to `newBirthMoment` (chart time) in the record's own zone.
  static TNatalPerson CreateShifted(const chartdata::TChartRecord& chart, double newBirthMoment,
                                    double eventMoment, double eventLatitude,
                                    double eventLongitude);
  // A control chart mixed from six records: year from a, month from b, day
  // from c, local time from d, zone from e, latitude and longitude from f;
  // no place, reserved bytes zero, named "Random Chart".
  static TNatalPerson CreateMixed(const chartdata::TChartRecord& a,
                                  const chartdata::TChartRecord& b,
                                  const chartdata::TChartRecord& c,
                                  const chartdata::TChartRecord& d,
                                  const chartdata::TChartRecord& e,
                                  const chartdata::TChartRecord& f, double eventMoment,
                                  double eventLatitude, double eventLongitude);

  // Evaluates the model on the person's charts and rebuilds the factor
  // vector: factor i is 1 exactly when event i has a weight other than 0 and
  // at least one of its conditions holds. Only the objects the model needs
  // are computed. The plan overload skips working those out again (it must
  // come from MakeFactorPlan of the same model); `phases` is the station
  // table of the planetary phases (the program's Phase.dat by default).
  void ComputeFactors(const TEvList& model);
  void ComputeFactors(const TEvList& model, const TFactorPlan& plan,
                      const TPhaseTable& phases = ProgramPhaseTable());

  // Moves the birth moment by a uniform random amount in [-range, +range)
  // (chart-time units) and writes it back into the birth data, in the
  // birth data's own zone. Factors are not recomputed.
  void ShiftBirthTime(double range, common::TRandom& random);

  // "<name>  W=<100 output, 2 decimals> points", followed by
  // "  (<corrections> corrections)" once the person has been learnt from.
  std::string Describe() const;

  // The birth moment (chart time, UT) of the birth data.
  double BirthMoment() const;
};

// The event moment written in a chart's name as "name|DD.MM.YYYY": that date
// at 12:00 (chart time); NotComputed when there is no second word after "|"
// or any of its three numbers does not read.
double EventMomentFromName(std::string_view name);

}  // namespace natal
