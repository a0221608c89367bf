// The event test: its p and q arithmetic against published and exact
// values, the calibration of its variance on synthetic sets whose null
// distribution is known, and the study-level run on real charts.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "StudyFixtures.h"
#include "common/Random.h"
#include "workflow/EventTest.h"
#include "workflow/Study.h"

namespace workflow {
namespace {

TEST(EventTestArithmetic, PValuesMatchExactReferences) {
  // Normal tails: erfc(z / sqrt 2).
  EXPECT_NEAR(TwoSidedNormalP(1.959963984540054), 0.05, 1e-12);
  EXPECT_NEAR(TwoSidedNormalP(-3.0), 0.0026997960632601913, 1e-15);
  EXPECT_NEAR(TwoSidedNormalP(5.0), 5.733031437583892e-07, 1e-18);
  EXPECT_EQ(TwoSidedNormalP(0), 1);
  // Exact two-sided binomial p-values (sum of the outcomes no more likely
  // than the observed one), as R's binom.test gives them.
  struct Case {
    std::int64_t k, n;
    double p, expected;
  };
  for (const Case& c : {Case{7, 10, 0.5, 0.34375}, Case{3, 20, 0.4, 0.02242703814204326},
                        Case{682, 925, 0.75, 0.3824915595748515}, Case{0, 10, 0.1, 0.612579511}})
    EXPECT_NEAR(BinomialTwoSidedP(c.k, c.n, c.p), c.expected, 1e-9 * c.expected + 1e-12)
        << c.k << " of " << c.n;
}

TEST(EventTestArithmetic, BenjaminiHochbergMatchesThePublishedExample) {
  // The fifteen p-values of Benjamini and Hochberg (1995), given out of
  // order; four are discoveries at 0.05.
  const std::vector<double> p{0.0298, 0.0001, 1.000,  0.0004, 0.0019, 0.0095, 0.0201, 0.0278,
                              0.0344, 0.0459, 0.3240, 0.4262, 0.5719, 0.6528, 0.7590};
  const std::vector<double> q = BenjaminiHochberg(p);
  const std::vector<double> expected{
      0.0638571429, 0.0015, 1,     0.003,        0.0095,   0.035625,     0.0603,      0.0638571429,
      0.0645,       0.0765, 0.486, 0.5811818182, 0.714875, 0.7532307692, 0.8132142857};
  ASSERT_EQ(q.size(), expected.size());
  int discoveries = 0;
  for (std::size_t i = 0; i < q.size(); ++i) {
    EXPECT_NEAR(q[i], expected[i], 1e-9) << i;
    discoveries += q[i] < 0.05;
  }
  EXPECT_EQ(discoveries, 4);
}

// A synthetic set: each chart has two parts A and B (values 0..5), drawn
// independently; controls take A from one random chart and B from another,
// as the year-month mix takes its parts. Events:
//   0  A == 0             (one part decides it: the control rate follows the charts)
//   1  (A + B) % 3 == 0   (only the combination decides it)
//   2  a fresh coin at 30 % for everyone (no part has a say)
//   3  A == 0 or B == 1   (both parts)
constexpr int kEvents = 4;

std::array<std::uint8_t, kEvents> Factors(int a, int b, common::TRandom& random) {
  return {static_cast<std::uint8_t>(a == 0), static_cast<std::uint8_t>((a + b) % 3 == 0),
          static_cast<std::uint8_t>(random.Uniform() < 0.3),
          static_cast<std::uint8_t>(a == 0 || b == 1)};
}

// The z of each event for one set; `plant` charts of every 100 are forced
// to hold event 1 (A + B divisible by 3).
// With `grouped` the controls' means are taken over the charts that share
// a part's value.
std::vector<double> SyntheticZ(int n, int mixes, int plant, bool twoParts, common::TRandom& random,
                               bool grouped = false, TVarianceForm form = TVarianceForm::General) {
  std::vector<int> a(static_cast<std::size_t>(n)), b(static_cast<std::size_t>(n));
  TFactorTally charts(n, kEvents, 1), controls(n, kEvents, twoParts ? 2 : 1);
  for (int i = 0; i < n; ++i) {
    a[i] = static_cast<int>(random.Below(6));
    b[i] = static_cast<int>(random.Below(6));
    if (static_cast<int>(random.Below(100)) < plant)
      while ((a[i] + b[i]) % 3 != 0) b[i] = static_cast<int>(random.Below(6));
    const int self[1] = {i};
    charts.Add(self, Factors(a[i], b[i], random));
  }
  if (grouped) {
    controls.SetPartGroups(0, a);
    controls.SetPartGroups(1, b);
  }
  for (int m = 0; m < mixes; ++m)
    for (int i = 0; i < n; ++i) {
      if (twoParts) {
        const int s[2] = {static_cast<int>(random.Below(n)), static_cast<int>(random.Below(n))};
        controls.Add(s, Factors(a[s[0]], b[s[1]], random));
      } else {
        // A "time shift": the chart keeps its A, its B is drawn afresh.
        const int s[1] = {i};
        controls.Add(s, Factors(a[i], static_cast<int>(random.Below(6)), random));
      }
    }
  std::vector<double> z;
  for (const TRateDifference& d : CompareRates(charts, controls, form)) z.push_back(d.Z);
  return z;
}

// On sets where nothing is planted every event's z must be a standard
// normal: mean 0, variance 1. Two independent samples' variance would give
// event 0 a z of variance far below 1 (its control rate follows the charts'),
// which is the fault this guards against.
TEST(EventTestCalibration, NullZIsStandardNormalForEveryKindOfEvent) {
  common::TRandom random(20261213);
  // Kinds: 0 mixed parts, 1 shifted, 2 mixed parts with grouped means,
  // 3 and 4 the same two with the null's variance of independent parts.
  for (const int kind : {0, 1, 2, 3, 4}) {
    const bool twoParts = kind != 1, grouped = kind == 2 || kind == 4;
    const TVarianceForm form = kind >= 3 ? TVarianceForm::IndependentParts : TVarianceForm::General;
    constexpr int kSets = 400;
    std::array<double, kEvents> sum{}, squares{};
    for (int s = 0; s < kSets; ++s) {
      const std::vector<double> z = SyntheticZ(300, 8, 0, twoParts, random, grouped, form);
      for (int e = 0; e < kEvents; ++e) {
        sum[e] += z[e];
        squares[e] += z[e] * z[e];
      }
    }
    for (int e = 0; e < kEvents; ++e) {
      const double mean = sum[e] / kSets, variance = squares[e] / kSets - mean * mean;
      if (!twoParts && e == 0) {
        // A shifted control keeps A: its event 0 is the chart's own, and
        // the two rates are equal in every set.
        EXPECT_EQ(squares[e], 0);
        continue;
      }
      // 400 sets: the variance's own sd is about 0.07.
      EXPECT_NEAR(mean, 0, 0.15) << "event " << e << " kind " << kind;
      EXPECT_NEAR(variance, 1, 0.22) << "event " << e << " kind " << kind;
    }
  }
}

TEST(EventTestCalibration, FindsAPlantedEventAndOnlyThatOne) {
  common::TRandom random(7);
  const std::vector<double> z = SyntheticZ(2000, 10, 8, true, random);
  EXPECT_GT(z[1], 5);
  EXPECT_LT(std::fabs(z[2]), 4);
}

TEST(EventTestRun, RealChartsGiveOneAnswerForAnyThreadCount) {
  const std::vector<chartdata::TChartRecord> charts = testing::RandomCharts(150, 11, 0);
  const natal::TEvList model = testing::SignModel(1);  // the Moon in the twelve signs
  std::vector<std::string> lines;
  for (int e = 0; e < model.Count(); ++e) lines.push_back("event " + std::to_string(e));
  for (const TMixChoice mix : {TMixChoice::YearMonth, TMixChoice::TimeShiftInside}) {
    TEventTestRequest request;
    request.Mix = mix;
    request.MeanDistance = 3000;
    request.Mixes = 3;
    request.Seed = 5;
    request.Threads = 1;
    const TEventTest one = RunEventTest(charts, model, lines, request);
    request.Threads = 2;
    const TEventTest two = RunEventTest(charts, model, lines, request);
    ASSERT_EQ(one.Rows.size(), 12u);
    EXPECT_EQ(one.Controls, 450);
    EXPECT_EQ(one.FairnessChecked, mix != TMixChoice::YearMonth);
    std::int64_t inSomeSign = 0;
    for (std::size_t i = 0; i < one.Rows.size(); ++i) {
      EXPECT_EQ(one.Rows[i].Event, two.Rows[i].Event);
      EXPECT_EQ(one.Rows[i].P, two.Rows[i].P);
      EXPECT_EQ(one.Rows[i].ExpectedRate, two.Rows[i].ExpectedRate);
      EXPECT_EQ(one.Rows[i].Text, "event " + std::to_string(one.Rows[i].Event));
      if (i > 0) EXPECT_LE(one.Rows[i - 1].P, one.Rows[i].P);
      EXPECT_GE(one.Rows[i].Q, one.Rows[i].P);
      inSomeSign += one.Rows[i].Charts;
    }
    EXPECT_EQ(inSomeSign, 150);  // the Moon is in exactly one sign
  }
}

TEST(EventTestRun, AMoonSignPlantIsFoundAgainstYearMonthMixes) {
  // Half of the charts come from moments with the Moon in Aries: that sign
  // stands far above its expected rate; no other sign rises.
  std::vector<chartdata::TChartRecord> charts = testing::RandomCharts(150, 3, 0);
  const std::vector<chartdata::TChartRecord> planted = testing::RandomCharts(150, 4, 1);
  charts.insert(charts.end(), planted.begin(), planted.end());
  const natal::TEvList model = testing::SignModel(1);
  TEventTestRequest request;
  request.Mix = TMixChoice::YearMonth;
  request.Mixes = 4;
  request.Seed = 9;
  const TEventTest test = RunEventTest(charts, model, {}, request);
  ASSERT_FALSE(test.Rows.empty());
  EXPECT_EQ(test.Rows.front().Event, 0);
  EXPECT_LT(test.Rows.front().Q, 1e-6);
  EXPECT_GT(test.Rows.front().ChartRate, 0.5);
  for (std::size_t i = 1; i < test.Rows.size(); ++i)
    EXPECT_LE(test.Rows[i].ChartRate, test.Rows[i].ExpectedRate + 0.05);
  EXPECT_TRUE(test.Warnings().empty());
}

}  // namespace
}  // namespace workflow
