/*
 * Builds the people a model is evaluated on and computes each person's factor values. A person is
 * made from a chart record, a computed chart, a shifted birth moment, or fields mixed from six
 * records. ComputeFactors computes the natal chart, plus the same chart 15 minutes later when the
 * model reads natal motion. It also computes four transit samples one day apart around the event
 * moment, and passes all of them through BuildContext to EvaluateFactors, which fills one factor
 * per model event. MakeFactorPlan gathers the objects and flags this work needs from the model
 * alone, so a plan can be made once and passed to many ComputeFactors calls.
 */
#include "natal/NatalPerson.h"

#include <algorithm>
#include <memory>

#include "astro/TimeScales.h"
#include "common/NumberText.h"
#include "common/Strings.h"
#include "natal/Evaluation.h"

namespace natal {
namespace {

// Marks a date part that failed to parse; if any part still holds it, EventMomentFromName returns
// NotComputed.
constexpr std::int32_t Unreadable = -10000;

// Conversions from the chart record keep to whole fields.
TNatalPerson FromBirth(const common::TBirthData& birth, std::string_view name, double eventMoment,
                       double eventLatitude, double eventLongitude) {
  TNatalPerson p;
  p.Birth = birth;
  p.Name.Assign(name);
  p.EventMoment = eventMoment;
  p.EventLatitude = eventLatitude;
  p.EventLongitude = eventLongitude;
  return p;
}

// The working charts of one ComputeFactors call: two natal charts and the
// four transit tables, about 20 KB, kept off the caller's stack.
struct TPersonCharts {
  astro::TAstroChart Natal;
  astro::TAstroChart NatalNext;
  astro::TAstroChart TransitChart;
  TTransitTables Transit;
  TEvalContext Context;
};

}  // namespace

TFactorPlan MakeFactorPlan(const TEvList& model) {
  TFactorPlan plan;
  NeededObjects(model, plan.NatalObjects, plan.TransitObjects);
  plan.EventCount = model.Count();
  // The second natal chart is computed only when at least one event reads natal motion.
  plan.NatalMotion = std::any_of(model.Entries().begin(), model.Entries().end(),
                                 [](const TEvEntry& e) { return ReadsNatalMotion(e.Event); });
  return plan;
}

TNatalPerson TNatalPerson::Create() {
  TNatalPerson p;
  // Year, month and day are zeroed after default construction.
  p.Birth = common::TBirthData{};
  p.Birth.Year = 0;
  p.Birth.Month = 0;
  p.Birth.Day = 0;
  p.EventMoment = 0;
  return p;
}

TNatalPerson TNatalPerson::CreateFromChart(const chartdata::TChartRecord& chart, double eventMoment,
                                           double eventLatitude, double eventLongitude) {
  return FromBirth(chartdata::ChartRecordToBirthData(chart), chart.Name.View(), eventMoment,
                   eventLatitude, eventLongitude);
}

TNatalPerson TNatalPerson::CreateFromChartInput(const astro::TAstroChart& input, double eventMoment,
                                                double eventLatitude, double eventLongitude) {
  return FromBirth(input.Birth, input.Name.View(), eventMoment, eventLatitude, eventLongitude);
}

TNatalPerson TNatalPerson::CreateShifted(const chartdata::TChartRecord& chart,
                                         double newBirthMoment, double eventMoment,
                                         double eventLatitude, double eventLongitude) {
  // The record's event data and birth place are kept; only the name changes, and the birth fields
  // are rewritten from newBirthMoment.
  TNatalPerson p = CreateFromChart(chart, eventMoment, eventLatitude, eventLongitude);
  p.Name.Assign(RandomChartName);
  astro::TToLocalDate(p.Birth, newBirthMoment);
  return p;
}

TNatalPerson TNatalPerson::CreateMixed(const chartdata::TChartRecord& a,
                                       const chartdata::TChartRecord& b,
                                       const chartdata::TChartRecord& c,
                                       const chartdata::TChartRecord& d,
                                       const chartdata::TChartRecord& e,
                                       const chartdata::TChartRecord& f, double eventMoment,
                                       double eventLatitude, double eventLongitude) {
  // Each date and time field comes from a different record, and latitude and longitude come from
  // `f`. The place name is cleared and the reserved bytes are zeroed.
  common::TBirthData birth;
  birth.Year = chartdata::ChartRecordToBirthData(a).Year;
  birth.Month = chartdata::ChartRecordToBirthData(b).Month;
  birth.Day = chartdata::ChartRecordToBirthData(c).Day;
  birth.Time = chartdata::ChartRecordToBirthData(d).Time;
  birth.Zone = chartdata::ChartRecordToBirthData(e).Zone;
  const common::TBirthData place = chartdata::ChartRecordToBirthData(f);
  birth.Latitude = place.Latitude;
  birth.Longitude = place.Longitude;
  birth.Place.Assign("");
  birth.Reserved.fill(0);
  return FromBirth(birth, RandomChartName, eventMoment, eventLatitude, eventLongitude);
}

double TNatalPerson::BirthMoment() const { return astro::ChartUT(Birth); }

void TNatalPerson::ComputeFactors(const TEvList& model) {
  ComputeFactors(model, MakeFactorPlan(model));
}

void TNatalPerson::ComputeFactors(const TEvList& model, const TFactorPlan& plan,
                                  const TPhaseTable& phases) {
  Model = &model;
  // Factors gets one zero per event before anything else, so an empty model leaves an empty vector
  // with Model still pointing at that model.
  Factors.assign(static_cast<std::size_t>(model.Count()), 0);
  if (model.Count() == 0) return;

  // OneDay / 96 is the 15-minute step between the natal chart and the chart used for natal motion.
  const double smallStep = astro::OneDay / 96;  // 15 minutes
  auto charts = std::make_unique<TPersonCharts>();

  astro::TAstroChart& natal = charts->Natal;
  natal.Birth = Birth;
  natal.Name = Name;
  astro::SelectObjects(natal, plan.NatalObjects.ToElementSet(), astro::ElementSet{});
  astro::ComputeChart(natal, astro::ModeFromBirth, common::NotComputed);

  astro::TAstroChart& next = charts->NatalNext;
  // `next` starts as a copy of natal, so without natal motion it is simply the natal chart.
  next = natal;
  if (plan.NatalMotion) {
    next.T = natal.T + smallStep;
    astro::ComputeChart(next, astro::ModeFromTime, common::NotComputed);
  }

  // An event moment of NotComputed means no transit, and all four samples are then AbsentSample().
  const bool noTransit = EventMoment == common::NotComputed;
  if (noTransit) {
    charts->Transit.fill(AbsentSample());
  } else {
    astro::TAstroChart& t = charts->TransitChart;
    t.Birth = Birth;
    // The transit chart takes the birth record but the event's place; only T changes from one
    // sample to the next.
    t.Birth.Latitude = EventLatitude;
    t.Birth.Longitude = EventLongitude;
    t.Name = Name;
    astro::SelectObjects(t, plan.TransitObjects.ToElementSet(), astro::ElementSet{});
    for (int k = 0; k < 4; ++k) {
      // k = 0..3 gives EventMoment - 1, + 0, + 1 and + 2 days.
      t.T = EventMoment + (k - 1) * astro::OneDay;
      astro::ComputeChart(t, astro::ModeFromTime, common::NotComputed);
      charts->Transit[static_cast<std::size_t>(k)] = SampleOfChart(t);
    }
  }

  BuildContext(charts->Context, natal, next, &charts->Transit, noTransit,
               noTransit ? common::NotComputed : EventMoment, 1.0, &phases);
  EvaluateFactors(model, charts->Context, Factors.data());
}

void TNatalPerson::ShiftBirthTime(double range, common::TRandom& random) {
  // For a uniform draw u the shift is range * (2u - 1); for example, range 0.5 and u = 0.25 give
  // -0.5 + 0.25 = -0.25.
  const double shift = -range + 2 * range * random.Uniform();
  astro::TToLocalDate(Birth, BirthMoment() + shift);
}

std::string TNatalPerson::Describe() const {
  // Output is shown times 100 with two decimals, so 0.1234 shows as "W=12.34 points".
  std::string text = Name.Str() + "  W=" + common::Fixed(100 * Output, 2) + " points";
  if (Corrections != 0) text += "  (" + std::to_string(Corrections) + " corrections)";
  return text;
}

// Takes the second '|'-separated field of the name as a date whose dot-separated parts a.b.c are
// read as day a, month b and year c. It returns the moment at 12.0 hours of that date.
double EventMomentFromName(std::string_view name) {
  const std::string date = common::ExtractWord(2, name, common::MakeCharSet("|"));
  const common::CharSet dot = common::MakeCharSet(".");
  std::int32_t parts[3];
  for (int i = 0; i < 3; ++i) {
    std::int32_t value = Unreadable;
    if (!common::StrToLong(common::ExtractWord(i + 1, date, dot), value)) value = Unreadable;
    parts[i] = value;
  }
  // Any unreadable part gives NotComputed, which ComputeFactors treats as no transit.
  for (std::int32_t v : parts)
    if (v == Unreadable) return common::NotComputed;
  return astro::DateToChartTime(parts[2], parts[1], parts[0], 12.0);
}

}  // namespace natal
