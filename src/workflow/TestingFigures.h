#pragma once
// Figures on two samples of network answers ("Yes" and "No"), beyond the
// difference of their means: the area under the ROC curve and a permutation
// test of the difference.

#include <span>
#include <string>

#include "common/Random.h"

namespace workflow {

// A p-value from N random replicates (shuffles, null runs, placebo runs)
// of which k reached the observed figure: (k + 1) / (N + 1). The observed
// data count as one more replicate, so the value is never 0; with k = 0 it
// only says that p is at most 1 / (N + 1).
struct TRankPValue {
  int Reached = 0;  // k
  int Runs = 0;     // N
  double Value() const { return (Reached + 1.0) / (Runs + 1.0); }
};

// "p = 0.0001 (< 1/10001)" when no replicate reached the observed figure,
// "p = 0.0240 (23 of 1000 reached it)" otherwise; "p = 1 (no replicates)"
// without replicates.
std::string PValueText(const TRankPValue& p);

// 100 x (mean of yes - mean of no): the reliability in percent; 0 when a
// sample is empty.
double ReliabilityPercent(std::span<const double> yes, std::span<const double> no);

// The probability that a random "Yes" answer is larger than a random "No"
// answer, ties counting one half (Mann-Whitney U / (nYes nNo), with mid
// ranks). 0.5 when a sample is empty.
double RocAuc(std::span<const double> yes, std::span<const double> no);

// Of `shuffles` random reassignments of the labels (the same number of
// "Yes" answers drawn without replacement from the pooled answers), those
// whose reliability is at least the observed one. A shuffle that
// reproduces the observed split counts as reaching it (the comparison
// allows for rounding in the order of summation). No replicates (p = 1)
// when a sample is empty or shuffles < 1.
TRankPValue PermutationPValue(std::span<const double> yes, std::span<const double> no, int shuffles,
                              common::TRandom& random);

// Bootstrap 95 % intervals (percentiles 2.5 and 97.5) of the reliability
// (percent) and the AUC: `resamples` times, as many "Yes" answers drawn
// with replacement from the "Yes" answers and as many "No" answers from the
// "No" answers. Zero-width intervals at the observed figures when a sample
// is empty or resamples < 1.
struct TInterval {
  double Low = 0, High = 0;
};
struct TBootstrapIntervals {
  TInterval Reliability;
  TInterval Auc;
  int Resamples = 0;
};
// The resamples are shared among `threads` threads; the figures, and
// `random` afterwards, are those of one thread.
TBootstrapIntervals BootstrapIntervals(std::span<const double> yes, std::span<const double> no,
                                       int resamples, common::TRandom& random, int threads = 1);

}  // namespace workflow
