#pragma once
// The control-quality check: do the control ("No") charts look like the
// studied ("Yes") charts on everything the mixing should keep? A control
// method that moves birth years outside the set's span, or favours some
// hours, lets the network learn the method instead of the charts. Cheap
// (sorting and counting), so every study runs it.

#include <span>
#include <string>
#include <vector>

#include "natal/NatalPerson.h"

namespace workflow {

// One marginal compared with the two-sample Kolmogorov-Smirnov test.
struct TMarginalCheck {
  std::string Name;   // "birth year", "day of year", "time of day", "latitude", "longitude"
  std::string Unit;   // "", "days", "hours", "degrees"
  double D = 0;       // largest distance of the two empirical distribution functions
  double PValue = 1;  // asymptotic (Kolmogorov's distribution, Stephens' correction)
  double ChartMin = 0, ChartMax = 0;  // range of the charts' values
  double BelowShare = 0;              // share of controls below ChartMin
  double AboveShare = 0;              // share of controls above ChartMax
};

// The frequency of one event among the charts and among the controls.
struct TEventFrequency {
  int Event = 0;            // index in the model
  std::string Text;         // UTF-8 line of the event
  double ChartShare = 0;    // share of charts with the event
  double ControlShare = 0;  // share of controls with the event
  double Z = 0;             // two-proportion z (chart minus control); 0 when both are 0 or 1
};

struct TControlCheck {
  int Charts = 0, Controls = 0;
  std::vector<TMarginalCheck> Marginals;  // in the order of the names above
  std::vector<TEventFrequency> Events;    // largest |Z| first
  std::vector<std::string> Warnings;      // plain sentences; empty when nothing stands out
};

// Two-sample Kolmogorov-Smirnov: D and its asymptotic p-value (ties handled
// by stepping over equal values together). D = 0, p = 1 for an empty sample.
struct TKsResult {
  double D = 0;
  double PValue = 1;
};
TKsResult KolmogorovSmirnov(std::vector<double> a, std::vector<double> b);

// Compares `charts` with `controls` (birth data and factors; the factors may
// be missing, then no event figures). `eventTexts` names the model's events
// (engine bytes with glyph codes; converted to UTF-8 symbols), may be shorter than the factor rows.
// A marginal warns when its KS p-value is below 0.001 and D above 0.05, or
// when more than 1 % of the controls fall outside the charts' range (years
// only: the "controls fall outside the set's years" sentence). Events do
// not warn: a real signal makes their frequencies differ too; the table
// shows them, and the placebo study tells the method from the charts.
TControlCheck CheckControls(std::span<const natal::TNatalPerson* const> charts,
                            std::span<const natal::TNatalPerson* const> controls,
                            std::span<const std::string> eventTexts);

class TStudy;
// The check of a study's groups: the "Yes" persons of both groups against
// the "No" persons, the model's lines naming the events.
TControlCheck CheckStudyControls(const TStudy& study);

}  // namespace workflow
