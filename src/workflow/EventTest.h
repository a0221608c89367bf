#pragma once
// The event test: is an event more (or less) frequent among the studied
// charts than among controls made the study's way?
//
// The expected rate of an event comes from M control mixes of the whole set
// (M x N controls). Its p-value accounts for the sampling noise of both
// sides: the controls are built from the charts' own parts, so an event
// fixed by one part (Pluto's sign by the birth year, the Sun's sign mostly
// by the month) has a control rate that follows the chart rate closely, and
// the difference of the two rates is far less noisy than two independent
// samples would be. The variance of the difference comes from each chart's
// influence on both rates (its own factor minus the mean factor of the
// controls that took a part from it), corrected for the noise of those
// means, plus the binomial noise of the M mixes. Normal two-sided p-values,
// Benjamini-Hochberg q over the model's events.
//
// For the time-shift mixes, which change the set's distribution of years,
// days and hours, the same machinery compares their controls with
// year-month mixes (which keep every part's distribution exactly): events
// that differ there show that the mix is no fair null for the set.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "chartdata/ChartRecord.h"
#include "natal/EvList.h"
#include "workflow/ControlMaker.h"

namespace workflow {

enum class TMixChoice : int;

// Normal two-sided tail: P(|Z| >= |z|).
double TwoSidedNormalP(double z);
// Exact two-sided binomial p-value of k successes in n trials at rate p:
// the probability of every outcome no more likely than k (with a relative
// tolerance of 1e-7 for ties), as R's binom.test computes it.
double BinomialTwoSidedP(std::int64_t k, std::int64_t n, double p);
// Benjamini-Hochberg adjusted p-values (q), in the order of `p`.
std::vector<double> BenjaminiHochberg(std::span<const double> p);

// The 0/1 factors of a population, one bit per event, with the chart
// indices each member's data came from (`parts` sources per member).
class TFactorTally {
 public:
  TFactorTally(int charts, int events, int parts);
  // Charts whose part `part` holds the same value: `groups[i]` is chart i's
  // group (0 .. groups - 1). The controls that took that part from any of
  // them share one mean, which is far less noisy than each chart's own
  // (twelve months against thousands of charts). Without it every chart is
  // a group of its own.
  void SetPartGroups(int part, std::vector<int> groups);
  // One member: its sources (`parts` chart indices) and its factors.
  void Add(std::span<const int> sources, std::span<const std::uint8_t> factors);
  int Members() const { return members_; }
  int Parts() const { return parts_; }
  int Charts() const { return charts_; }
  int Events() const { return events_; }
  std::int64_t Count(int event) const { return counts_[static_cast<std::size_t>(event)]; }
  double Rate(int event) const;

  // For the events [first, first + count): each chart's influence on the
  // rate (the sum over parts of the mean factor of the members that took
  // that part from the chart's group; a chart's own factor for a population
  // of the charts themselves), event-major in `influence` (count x charts),
  // and the mean noise variance of one chart's influence in `noise`.
  void Influence(int first, int count, std::vector<double>& influence,
                 std::vector<double>& noise) const;

 private:
  int charts_, events_, parts_, words_;
  int members_ = 0;
  std::vector<std::int64_t> counts_;
  std::vector<std::uint64_t> bits_;       // members x words_
  std::vector<std::int32_t> sources_;     // members x parts_
  std::vector<std::vector<int>> groups_;  // per part: chart -> group; empty: the chart itself
};

// The difference of an event's rate between two populations of one set.
struct TRateDifference {
  int Event = 0;
  std::int64_t CountA = 0;
  double RateA = 0, RateB = 0;
  double Sd = 0;  // standard deviation of RateA - RateB
  double Z = 0, P = 1, Q = 1;
};
// How the variance of a difference is found.
enum class TVarianceForm {
  // From each chart's influence on both rates, whatever the populations.
  General,
  // `a` the charts themselves, `b` controls whose parts are independent
  // draws from the charts' (the year-month mix): under the null a chart's
  // factor is a draw at b's rate, so its variance is b's rate times its
  // complement, less what the parts explain (a score test, as the
  // binomial test against a known rate is).
  IndependentParts,
};
// Every event of `a` against `b` (same charts and events), q over all of them.
std::vector<TRateDifference> CompareRates(const TFactorTally& a, const TFactorTally& b,
                                          TVarianceForm form = TVarianceForm::General);

// One row of the event test.
struct TEventTestRow {
  int Event = 0;
  std::string Text;  // UTF-8
  std::int64_t Charts = 0;
  double ChartRate = 0, ExpectedRate = 0;
  double Sd = 0;  // of the difference of the two rates: the null's spread
  double Z = 0, P = 1, Q = 1;
};

struct TEventTest {
  int Charts = 0;
  int Mixes = 0;                    // M
  std::int64_t Controls = 0;        // M x charts
  std::string Mix;                  // "year-month", "time-shift", "time-shift-inside"
  std::vector<TEventTestRow> Rows;  // smallest p first
  // Time-shift mixes only: their controls against year-month mixes.
  bool FairnessChecked = false;
  int UnfairEvents = 0;         // events at q < 0.05 there
  std::string UnfairStrongest;  // the strongest of them, with its two rates

  int AtQ(double q = 0.05) const;
  // Plain sentences: the unfair mix; empty when nothing is to be said.
  std::vector<std::string> Warnings() const;
};

inline constexpr int DefaultControlMixes = 10;
inline constexpr double EventTestQ = 0.05;

struct TEventTestRequest {
  TMixChoice Mix{};
  double MeanDistance = 0;  // <T> of the time shifts
  int Mixes = DefaultControlMixes;
  std::uint64_t Seed = 0;
  int Threads = 0;  // 0: one per core
};

// The event test of `charts` under `model` (its lines name the events).
// The same request gives the same figures for any number of threads.
TEventTest RunEventTest(std::span<const chartdata::TChartRecord> charts,
                        const natal::TEvList& model, std::span<const std::string> eventLines,
                        const TEventTestRequest& request,
                        const std::function<void(int)>& progress = {});

}  // namespace workflow
