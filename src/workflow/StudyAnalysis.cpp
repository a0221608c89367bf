// The analysis pages: answers for a further list of charts, and the answer
// as a curve over a span of birth moments at one place.

#include <cstdio>

#include "astro/AstroChart.h"
#include "astro/TimeScales.h"
#include "common/Answer.h"
#include "workflow/AnswerInOrder.h"
#include "workflow/BusyScope.h"
#include "workflow/Study.h"

namespace workflow {

namespace {

// AnalysisLines cuts the name together with its "  WEIGHT=" label to this many characters before
// the answer is added, so a very long name loses part or all of the label.
constexpr std::size_t kAnalysisNameLimit = 109;
constexpr double kDefaultZone = -5;
// The default place of the span's chart (sexagesimal degrees).
constexpr const char* kDefaultPlace = "New York";
constexpr double kDefaultLatitude = 40.43;
constexpr double kDefaultLongitude = -74.00;

}  // namespace

// New charts are appended to the existing analysis list rather than replacing it; a read that is
// not Ok leaves the list as it was, but the weights are still reset.
TChartLoadResult TStudy::LoadAnalysisCharts(const std::string& fileName) {
  if (busy_) return RefusedChartLoad();
  const chartdata::TChartFileContents contents = chartdata::ReadChartFile(fileName);
  TChartLoadResult result = DescribeChartLoad(fileName, contents);
  if (contents.Status == chartdata::ChartFileStatus::Ok)
    FAnalysisCharts.insert(FAnalysisCharts.end(), contents.Records.begin(), contents.Records.end());
  // All earlier answers are lost here, even on a failed read: afterwards there is exactly one zero
  // weight per analysis chart.
  ResetAnalysisWeights();
  return result;
}

// Keeps the invariant that FAnalysisWeights has one entry per analysis chart, each zero until
// Analyze writes it.
void TStudy::ResetAnalysisWeights() {
  if (busy_) return;
  FAnalysisWeights.Clear();
  for (std::size_t i = 0; i < FAnalysisCharts.size(); ++i) FAnalysisWeights.Add(0);
}

void TStudy::ClearAnalysisCharts() {
  if (busy_) return;
  FAnalysisCharts.clear();
  FAnalysisWeights.Clear();
}

TOperationResult TStudy::Analyze(const TStudyCallbacks& callbacks) {
  if (TOperationResult ready = NetworkReady(); !ready) return ready;
  const int n = static_cast<int>(FAnalysisCharts.size());
  while (FAnalysisWeights.Count() < n) FAnalysisWeights.Add(0);
  const natal::TFactorPlan plan = natal::MakeFactorPlan(FModel);
  const TBusyScope busy(*this);
  // The noise generator starts from the same fixed seed on every run, so analysing the same charts
  // twice gives the same noise.
  common::TRandom noise(AnalysisNoiseSeed);
  AnswerInOrder(
      *FNet, noise, EventCount(), n, ThreadCount(n), callbacks,
      [&](int i) {
        // Each chart is built into a person with an event moment taken from its own name, then its
        // factors are computed with the plan made once above.
        const auto& chart = FAnalysisCharts[static_cast<std::size_t>(i)];
        auto p = natal::TNatalPerson::CreateFromChart(
            chart, natal::EventMomentFromName(chart.Name.View()), 0, 0);
        p.ComputeFactors(FModel, plan);
        return p;
      },
      [&](int i, double answer) { FAnalysisWeights.Put(i, answer); });
  return {};
}

std::vector<std::string> TStudy::AnalysisLines() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < FAnalysisCharts.size(); ++i) {
    std::string line = FAnalysisCharts[i].Name.Str() + "  WEIGHT=";
    if (line.size() > kAnalysisNameLimit) line.resize(kAnalysisNameLimit);
    const double answer = FAnalysisWeights.Items(static_cast<int>(i));
    lines.push_back(line + (common::IsNoAnswer(answer)
                                ? std::string(common::NoAnswerText)
                                : common::AnswerText(answer, 2, 100) + " points"));
  }
  return lines;
}

// Both ends start from the same birth data at the default place; the end is then moved 7 days
// later in UT, with its date and time recomputed in the start's zone.
void TStudy::ResetSpan(std::int32_t year, std::int32_t month, std::int32_t day, double timeSex) {
  common::TBirthData birth;
  birth.Year = year;
  birth.Month = month;
  birth.Day = day;
  birth.Time = timeSex;
  birth.Zone = kDefaultZone;
  birth.Place.Assign(kDefaultPlace);
  birth.Latitude = kDefaultLatitude;
  birth.Longitude = kDefaultLongitude;
  FSpanName = "No Name 1";
  FSpanStart = birth;
  FSpanEnd = birth;
  astro::TToLocalDate(FSpanEnd, astro::ChartUT(birth) + 7 * astro::OneDay);
}

// The end keeps its UT moment but takes the new start's place and zone; if the new start lies
// after it, the two ends are swapped so the start is never later than the end.
void TStudy::SetSpanStart(const common::TBirthData& birth) {
  if (busy_) return;
  FSpanStart = birth;
  const double end = astro::ChartUT(FSpanEnd);
  FSpanEnd = FSpanStart;
  astro::TToLocalDate(FSpanEnd, end);
  if (astro::ChartUT(FSpanEnd) < astro::ChartUT(FSpanStart)) std::swap(FSpanStart, FSpanEnd);
}

// Mirror of SetSpanStart: the start keeps its moment, takes the new end's place and zone, and the
// ends are swapped if reversed.
void TStudy::SetSpanEnd(const common::TBirthData& birth) {
  if (busy_) return;
  FSpanEnd = birth;
  const double start = astro::ChartUT(FSpanStart);
  FSpanStart = FSpanEnd;
  astro::TToLocalDate(FSpanStart, start);
  if (astro::ChartUT(FSpanEnd) < astro::ChartUT(FSpanStart)) std::swap(FSpanStart, FSpanEnd);
}

// Points are spread evenly with both ends included: with start 0, end 10 and n = 5, a = 0..4 gives
// 0, 2.5, 5, 7.5, 10; fewer than two points give only the start.
double TStudy::SpanMoment(int a, int n) const {
  const double t0 = astro::ChartUT(FSpanStart);
  if (n < 2) return t0;
  return t0 + a * (astro::ChartUT(FSpanEnd) - t0) / (n - 1);
}

TOperationResult TStudy::CalculateSpan(const TStudyCallbacks& callbacks) {
  if (busy_) return {false, BusyMessage};
  // The curve is emptied before the network check, so a failed check leaves an empty curve.
  FSpanCurve.Clear();
  if (TOperationResult ready = NetworkReady(); !ready) return ready;
  const int n = std::max(1, FOptions.SpanPoints);
  // Every point of the curve shares this one event moment, taken from the span's name.
  const double eventMoment = natal::EventMomentFromName(FSpanName);
  const natal::TFactorPlan plan = natal::MakeFactorPlan(FModel);
  const TBusyScope busy(*this);
  common::TRandom noise(AnalysisNoiseSeed);
  AnswerInOrder(
      *FNet, noise, EventCount(), n, ThreadCount(n), callbacks,
      [&](int a) {
        // The working record only carries the moment and the name; the
        // person computes its own chart from them.
        astro::TAstroChart chart;
        chart.Birth = FSpanStart;
        // The copied start supplies place and zone; only the date and time change to point a's
        // moment.
        astro::TToLocalDate(chart.Birth, SpanMoment(a, n));
        chart.Name.Assign(FSpanName);
        auto p = natal::TNatalPerson::CreateFromChartInput(chart, eventMoment, 0, 0);
        p.ComputeFactors(FModel, plan);
        return p;
      },
      [&](int, double answer) { FSpanCurve.Add(answer); });
  return {};
}

}  // namespace workflow
