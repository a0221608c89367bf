/*
 * Compares the studied charts with the controls along five birth-data marginals and then event by
 * event. For each entry of kMarginals it extracts one value per person from both sets, records the
 * charts' range and the share of controls outside it, and runs the two-sample Kolmogorov-Smirnov
 * test; the first entry (birth year) warns on the range, every other entry on the test's figures.
 * The event part counts factors up to the shortest factor row and orders the events by the size of
 * a two-proportion z. CheckStudyControls feeds it the "Yes" persons of both groups as charts and
 * the "No" persons as controls.
 */
#include "workflow/ControlCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "common/NumberText.h"
#include "common/Sexagesimal.h"
#include "natal/Glyphs.h"
#include "workflow/Study.h"

namespace workflow {

namespace {

// Kolmogorov's Q(lambda) = 2 sum (-1)^(j-1) exp(-2 j^2 lambda^2). For a
// small lambda that series needs thousands of terms (at 0.005, two samples
// of 20000 that hardly differ, 200 terms gave 0.87 instead of 1); below 0.3
// the equal theta form 1 - sqrt(2 pi) / lambda sum exp(-(2k-1)^2 pi^2 / (8
// lambda^2)) is used, which converges in a few terms (Numerical Recipes,
// 3rd ed., 6.14). Both agree to 1e-15 at 0.3.
double KolmogorovQ(double lambda) {
  // The negated comparison also catches zero, negative values and NaN, and each of them gets 1.
  if (!(lambda > 0)) return 1;
  if (lambda < 0.3) {
    const double c = -std::numbers::pi * std::numbers::pi / (8 * lambda * lambda);
    double theta = 0;
    // c is negative and grows with 1/lambda², so the terms vanish fast: at lambda 0.3, c is about
    // -13.7 and the k = 2 term is exp(-123), so six terms are more than enough.
    for (int k = 1; k <= 6; ++k) theta += std::exp(c * (2 * k - 1) * (2 * k - 1));
    // The clamp keeps rounding from pushing the tail probability outside [0, 1].
    return std::clamp(1 - std::sqrt(2 * std::numbers::pi) / lambda * theta, 0.0, 1.0);
  }
  double sum = 0, sign = 1;
  for (int j = 1; j <= 200; ++j) {
    const double term = sign * std::exp(-2.0 * j * j * lambda * lambda);
    sum += term;
    // The series stops once a term falls below 1e-12 of the running sum, and after 200 terms at
    // the latest. For lambda = 1 the terms are 0.135, -0.00034 and then smaller, so Q is about
    // 0.27.
    if (std::fabs(term) < 1e-12 * std::fabs(sum)) break;
    sign = -sign;
  }
  return std::clamp(2 * sum, 0.0, 1.0);
}

// before[] holds the days ahead of each month in a common year, and the leap day counts only from
// March on. 1 March 2000 gives 59 + 1 + 1 = 61, while 1 March 1900 gives 60, because 1900 is
// divisible by 100 but not by 400. The month is clamped to 1..12 before it indexes the table.
int DayOfYear(const common::TBirthData& b) {
  static constexpr int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const int month = std::clamp(b.Month, 1, 12);
  const bool leap = (b.Year % 4 == 0 && b.Year % 100 != 0) || b.Year % 400 == 0;
  return before[month - 1] + b.Day + (leap && month > 2 ? 1 : 0);
}

struct TMarginal {
  const char* name;
  const char* unit;
  std::function<double(const common::TBirthData&)> value;
};

// The order matters: CheckControls treats whichever entry comes first as the year marginal,
// because it tests whether Marginals is still empty.
const TMarginal kMarginals[] = {
    {"birth year", "", [](const common::TBirthData& b) { return double(b.Year); }},
    {"day of year", "days", [](const common::TBirthData& b) { return double(DayOfYear(b)); }},
    {"time of day", "hours", [](const common::TBirthData& b) { return common::SexToDec(b.Time); }},
    {"latitude", "degrees",
     [](const common::TBirthData& b) { return common::SexToDec(b.Latitude); }},
    {"longitude", "degrees",
     [](const common::TBirthData& b) { return common::SexToDec(b.Longitude); }},
};

// Rounds to whole percent, so a share of 0.034 reads "3 %".
std::string Percent(double share) { return common::Fixed(100 * share, 0) + " %"; }

// Only the nonzero sides are listed, and the comma appears only when both sides are there.
std::string YearWarning(const TMarginalCheck& m) {
  std::string text = "controls fall outside the set's years:";
  if (m.BelowShare > 0)
    text += " " + Percent(m.BelowShare) + " before " + common::Fixed(m.ChartMin, 0);
  if (m.AboveShare > 0)
    text += std::string(m.BelowShare > 0 ? "," : "") + " " + Percent(m.AboveShare) + " after " +
            common::Fixed(m.ChartMax, 0);
  return text + " (slow planets' positions that never occur in the set mark them)";
}

std::string MarginalWarning(const TMarginalCheck& m) {
  return "controls differ from the charts in " + m.Name +
         " (Kolmogorov-Smirnov D = " + common::Fixed(m.D, 3) +
         ", p = " + common::General(m.PValue, 2) + ")";
}

}  // namespace

// Takes both samples by value because it sorts them.
TKsResult KolmogorovSmirnov(std::vector<double> a, std::vector<double> b) {
  if (a.empty() || b.empty()) return {};
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  const double na = static_cast<double>(a.size()), nb = static_cast<double>(b.size());
  std::size_t i = 0, j = 0;
  double d = 0;
  // The loop merges the two sorted samples one distinct value at a time and compares the empirical
  // distributions only after every copy of that value is consumed in both. For a = {1, 2} and b =
  // {2, 3}: after 1 it compares 1/2 with 0, after 2 it compares 1 with 1/2, and after 3 it
  // compares 1 with 1, so D = 0.5.
  while (i < a.size() || j < b.size()) {
    // Step over every value equal to the smallest one left, in both samples.
    const double x = j >= b.size() || (i < a.size() && a[i] <= b[j]) ? a[i] : b[j];
    while (i < a.size() && a[i] == x) ++i;
    while (j < b.size() && b[j] == x) ++j;
    d = std::max(d, std::fabs(static_cast<double>(i) / na - static_cast<double>(j) / nb));
  }
  // The effective size for two samples of 100 is sqrt(50), about 7.07, so Q is evaluated at about
  // 7.2 × D.
  const double ne = std::sqrt(na * nb / (na + nb));
  // Stephens (1970): the asymptotic distribution with a small-sample correction.
  return {d, KolmogorovQ((ne + 0.12 + 0.11 / ne) * d)};
}

TControlCheck CheckControls(std::span<const natal::TNatalPerson* const> charts,
                            std::span<const natal::TNatalPerson* const> controls,
                            std::span<const std::string> eventTexts) {
  TControlCheck check;
  check.Charts = static_cast<int>(charts.size());
  check.Controls = static_cast<int>(controls.size());
  // With either side empty, only the two counts are filled, and there are no marginals, events or
  // warnings.
  if (charts.empty() || controls.empty()) return check;

  for (const TMarginal& marginal : kMarginals) {
    std::vector<double> a, b;
    for (const auto* p : charts) a.push_back(marginal.value(p->Birth));
    for (const auto* p : controls) b.push_back(marginal.value(p->Birth));
    TMarginalCheck m;
    m.Name = marginal.name;
    m.Unit = marginal.unit;
    // a is nonempty here because of the return above, so lo and hi point at real values.
    const auto [lo, hi] = std::minmax_element(a.begin(), a.end());
    m.ChartMin = *lo;
    m.ChartMax = *hi;
    const double n = static_cast<double>(b.size());
    m.BelowShare = static_cast<double>(std::count_if(b.begin(), b.end(),
                                                     [&](double x) { return x < m.ChartMin; })) /
                   n;
    m.AboveShare = static_cast<double>(std::count_if(b.begin(), b.end(),
                                                     [&](double x) { return x > m.ChartMax; })) /
                   n;
    // a and b are not read after the move.
    const TKsResult ks = KolmogorovSmirnov(std::move(a), std::move(b));
    m.D = ks.D;
    m.PValue = ks.PValue;
    const bool isYear = check.Marginals.empty();
    // The else-if gives the year only its range warning, and the other marginals only the KS
    // warning. A KS warning needs both p below 0.001 and D above 0.05.
    if (isYear && m.BelowShare + m.AboveShare > 0.01)
      check.Warnings.push_back(YearWarning(m));
    else if (m.PValue < 0.001 && m.D > 0.05)
      check.Warnings.push_back(MarginalWarning(m));
    check.Marginals.push_back(std::move(m));
  }

  // events becomes the shortest factor row over all persons, so one person without factors removes
  // every event row.
  std::size_t events = charts.front()->Factors.size();
  for (const auto* p : charts) events = std::min(events, p->Factors.size());
  for (const auto* p : controls) events = std::min(events, p->Factors.size());
  const double n1 = static_cast<double>(charts.size()), n2 = static_cast<double>(controls.size());
  for (std::size_t e = 0; e < events; ++e) {
    TEventFrequency f;
    f.Event = static_cast<int>(e);
    if (e < eventTexts.size()) f.Text = natal::EventTextToUtf8(eventTexts[e]);
    double c1 = 0, c2 = 0;
    for (const auto* p : charts) c1 += p->Factors[e];
    for (const auto* p : controls) c2 += p->Factors[e];
    f.ChartShare = c1 / n1;
    f.ControlShare = c2 / n2;
    // Worked example: 30 of 100 charts against 20 of 100 controls gives a pooled rate of 0.25, se
    // = sqrt(0.1875 × 0.02) ≈ 0.061, and Z ≈ 1.63. A pooled rate of 0 or 1 makes se 0, and then Z
    // stays 0.
    const double pooled = (c1 + c2) / (n1 + n2);
    const double se = std::sqrt(pooled * (1 - pooled) * (1 / n1 + 1 / n2));
    f.Z = se > 0 ? (f.ChartShare - f.ControlShare) / se : 0;
    check.Events.push_back(std::move(f));
  }
  // The stable sort keeps events with equal |Z| in model order.
  std::stable_sort(check.Events.begin(), check.Events.end(),
                   [](const TEventFrequency& a, const TEventFrequency& b) {
                     return std::fabs(a.Z) > std::fabs(b.Z);
                   });
  return check;
}

TControlCheck CheckStudyControls(const TStudy& study) {
  std::vector<const natal::TNatalPerson*> charts, controls;
  for (const auto* group : {&study.FLearnYes, &study.FTestYes})
    for (const auto& p : *group) charts.push_back(&p);
  for (const auto* group : {&study.FLearnNo, &study.FTestNo})
    for (const auto& p : *group) controls.push_back(&p);
  // The model's lines serve as the event texts, matched to events by index.
  const std::vector<std::string> lines = study.ModelLines();
  return CheckControls(charts, controls, lines);
}

}  // namespace workflow
