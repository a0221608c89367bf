#pragma once
// Figures on two samples of network answers ("Yes" and "No"), beyond the
// difference of their means: the area under the ROC curve and a permutation
// test of the difference.

#include <span>

#include "common/Random.h"

namespace workflow {

// 100 x (mean of yes - mean of no): the reliability in percent; 0 when a
// sample is empty.
double ReliabilityPercent(std::span<const double> yes, std::span<const double> no);

// The probability that a random "Yes" answer is larger than a random "No"
// answer, ties counting one half (Mann-Whitney U / (nYes nNo), with mid
// ranks). 0.5 when a sample is empty.
double RocAuc(std::span<const double> yes, std::span<const double> no);

// The share of `shuffles` random reassignments of the labels (the same
// number of "Yes" answers drawn without replacement from the pooled
// answers) whose reliability is at least the observed one. A shuffle that
// reproduces the observed split counts as reaching it (the comparison
// allows for rounding in the order of summation). 1 when a sample is empty
// or shuffles < 1.
double PermutationPValue(std::span<const double> yes, std::span<const double> no, int shuffles,
                         common::TRandom& random);

}  // namespace workflow
