/*
 * Trains replicate networks beside a study and sums up what they give. TTrainer wraps one network,
 * and TrainAndTest runs the study's learning loop on it: random single-row learning steps, running
 * estimates every Recalc steps, an optional early stop, then full judgement of every testing row.
 * TReplicator copies the study's pair rows once; Run picks the shard's global job indices, and
 * RunJob sends each one to RunNull, RunPlacebo or RunFold. Each of these builds row pointers (into
 * yes_/no_ or into its own local vectors, which must outlive the training call) and trains from a
 * JobSeed-derived seed. SpreadOf, RankPValue, the per-kind filters and PlaceboWarning turn the
 * finished replicates into figures.
 */
#include "workflow/Replicates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "astro/TimeScales.h"
#include "common/NumberText.h"
#include "natal/NatalPerson.h"
#include "neural/Input.h"
#include "workflow/ControlMaker.h"
#include "workflow/EventTest.h"
#include "workflow/OrderedParallel.h"
#include "workflow/WeightSnapshot.h"

namespace workflow {

namespace {

// One splitmix64 step: adds the fixed increment, then applies two xor-shift-multiply rounds;
// JobSeed chains it.
std::uint64_t SplitMix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// An empty vector gives 0 instead of dividing by zero.
double Mean(const std::vector<double>& v) {
  return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// One network and the rows it learns from, as the study's learning run.
class TTrainer {
 public:
  // The network needs an input to size its input layer, so a temporary all-zero row of `events`
  // bytes is lent to it. That input object dies at the end of the constructor, so the network's
  // pointer to it is cleared. Hidden units are clamped to 1..3000, with one output.
  TTrainer(int events, const TTrainPlan& plan, std::uint64_t seed)
      : events_(events), settings_(plan.Settings), random_(seed), zero_(events, 0) {
    const neural::TInputBytes input(zero_);
    net_ = std::make_unique<neural::TNeuroNet>(3, &input, settings_);
    (void)net_->BuildNetwork(std::clamp(plan.Hidden, 1, 3000), 1, random_);
    net_->SetInput(nullptr);
  }

  // Forward pass only, no learning; the output starts as NotComputed, so a pass that writes
  // nothing shows as that value.
  double Answer(const std::uint8_t* row) {
    const neural::TInputBytes input(std::span<const std::uint8_t>(row, events_));
    std::array<double, 1> out{common::NotComputed};
    net_->Compute(input, out, random_);
    return out[0];
  }
  // Forward pass, then one learning step toward 1 for "Yes" and 0 for "No". A false return from
  // the network's Learn is what ends TrainAndTest's loop early.
  bool Learn(const std::uint8_t* row, bool yes, double& answer) {
    const neural::TInputBytes input(std::span<const std::uint8_t>(row, events_));
    std::array<double, 1> out{common::NotComputed};
    net_->Compute(input, out, random_);
    answer = out[0];
    const std::array<double, 1> target{yes ? 1.0 : 0.0};
    return static_cast<bool>(net_->Learn(out, target, settings_.LearningRate, settings_.Momentum));
  }
  // Full judgement: every row is answered afresh, unlike the running estimates in TrainAndTest.
  double Reliability(const TRows& yes, const TRows& no) {
    std::vector<double> a, b;
    for (const auto* r : yes) a.push_back(Answer(r));
    for (const auto* r : no) b.push_back(Answer(r));
    return ReliabilityPercent(a, b);
  }
  common::TRandom& Random() { return random_; }
  neural::TNeuroNet& Net() { return *net_; }

 private:
  int events_;
  neural::TNetSettings settings_;
  common::TRandom random_;
  // Used only to size the network in the constructor.
  std::vector<std::uint8_t> zero_;
  std::unique_ptr<neural::TNeuroNet> net_;
};

double MeanOf(const std::vector<double>& v) { return Mean(v); }

}  // namespace

// Takes the hidden count from the built network's third layer when there is one, else from the
// options. Recalc and Patience are floored at 1 because they are used as a modulus and as a count.
TTrainPlan TrainPlanOfStudy(const TStudy& study) {
  TTrainPlan plan;
  plan.Settings = study.FSettings;
  plan.Hidden = study.FNet ? study.FNet->LayerSize(2) : study.FOptions.HiddenCount;
  plan.Steps = study.FOptions.MaxSteps;
  plan.Recalc = std::max(1, study.FOptions.RecalculateAfter);
  plan.StopTest = study.FOptions.StopTestReliability;
  plan.EarlyStop = study.FOptions.EarlyStop;
  plan.ValidationShare = study.FOptions.ValidationPercent / 100;
  plan.Patience = std::max(1, study.FOptions.Patience);
  return plan;
}

// Rows are pointers; each must hold `events` bytes and outlive this call. An empty group returns a
// default outcome (reliability 0, AUC 0.5, 0 steps).
TTrainOutcome TrainAndTest(int events, const TRows& learnYesIn, const TRows& learnNoIn,
                           const TRows& testYes, const TRows& testNo, const TTrainPlan& plan,
                           std::uint64_t seed) {
  TTrainOutcome o;
  TTrainer trainer(events, plan, seed);
  common::TRandom& random = trainer.Random();

  TRows learnYes = learnYesIn, learnNo = learnNoIn, validYes, validNo;
  // Example: share 0.2 with 53 "Yes" and 50 "No" rows gives 50 pairs and 10 held out. The three
  // extra "Yes" rows, beyond the pairs, always stay in learning.
  if (plan.EarlyStop) {
    // Whole pairs to validation, chosen at random.
    const std::size_t pairs = std::min(learnYes.size(), learnNo.size());
    const auto held = static_cast<std::size_t>(std::floor(plan.ValidationShare * pairs));
    std::vector<std::size_t> order(pairs);
    std::iota(order.begin(), order.end(), 0);
    // A partial Fisher–Yates shuffle: only the first `held` positions are settled, and they pick
    // the validation pairs.
    for (std::size_t i = 0; i < held && i + 1 < pairs; ++i)
      std::swap(
          order[i],
          order[i + static_cast<std::size_t>(random.Below(static_cast<std::int64_t>(pairs - i)))]);
    std::vector<unsigned char> isValid(pairs, 0);
    for (std::size_t i = 0; i < held; ++i) isValid[order[i]] = 1;
    learnYes.clear();
    learnNo.clear();
    for (std::size_t i = 0; i < learnYesIn.size(); ++i)
      (i < pairs && isValid[i] ? validYes : learnYes).push_back(learnYesIn[i]);
    for (std::size_t i = 0; i < learnNoIn.size(); ++i)
      (i < pairs && isValid[i] ? validNo : learnNo).push_back(learnNoIn[i]);
  }
  // Also catches early stop taking every learning pair, for example with a share of 1.
  if (learnYes.empty() || learnNo.empty() || testYes.empty() || testNo.empty()) return o;

  // Running answers start at 0 and are refreshed only for rows drawn. The curves are therefore
  // cheap estimates from last-seen answers, not full evaluations.
  std::vector<double> outLY(learnYes.size(), 0), outLN(learnNo.size(), 0), outTY(testYes.size(), 0),
      outTN(testNo.size(), 0);
  const auto nLY = static_cast<std::int64_t>(learnYes.size());
  const auto nLN = static_cast<std::int64_t>(learnNo.size());
  // Example: 30 "Yes" and 30 "No" testing rows give 0.5, so about half the steps refresh one
  // answer of each group.
  const double testPairShare =
      static_cast<double>(testNo.size()) / static_cast<double>(testNo.size() + testYes.size());
  const std::int64_t recalc = std::max(1, plan.Recalc);
  const bool validate = plan.EarlyStop && !validYes.empty() && !validNo.empty();
  TWeightSnapshot best;
  double bestValid = -1e300;
  int sinceBest = 0;

  std::int64_t step = 1;
  for (; step <= plan.Steps; ++step) {
    // The check comes before the step's learning, so it reflects step-1 learning steps; hence
    // BestStep = step - 1.
    if (step % recalc == 0) {
      const double testRel = 100 * (MeanOf(outTY) - MeanOf(outTN));
      o.LearnCurve.push_back(100 * (MeanOf(outLY) - MeanOf(outLN)));
      o.TestCurve.push_back(testRel);
      if (validate) {
        const double v = trainer.Reliability(validYes, validNo);
        o.ValidationCurve.push_back(v);
        // Strictly greater, so a tie keeps the earlier network.
        if (v > bestValid) {
          bestValid = v;
          best.Take(trainer.Net());
          o.BestStep = step - 1;
          sinceBest = 0;
        } else if (++sinceBest >= plan.Patience) {
          break;
        }
      }
      if (!plan.EarlyStop && plan.StopTest <= testRel) break;
    }
    // One row drawn uniformly over both groups, so each group is picked in proportion to its size.
    const std::int64_t k = random.Below(nLY + nLN);
    const bool isYes = k < nLY;
    const auto idx = static_cast<std::size_t>(isYes ? k : k - nLY);
    double answer = 0;
    if (!trainer.Learn(isYes ? learnYes[idx] : learnNo[idx], isYes, answer)) break;
    (isYes ? outLY : outLN)[idx] = answer;
    if (random.Uniform() < testPairShare) {
      const auto y =
          static_cast<std::size_t>(random.Below(static_cast<std::int64_t>(outTY.size())));
      outTY[y] = trainer.Answer(testYes[y]);
      const auto c =
          static_cast<std::size_t>(random.Below(static_cast<std::int64_t>(outTN.size())));
      outTN[c] = trainer.Answer(testNo[c]);
    }
  }
  // A completed loop leaves step at Steps + 1 (for example 50001 for 50000), which the min clamps
  // back to Steps. After a break it is the step that stopped.
  o.Steps = std::min(step, plan.Steps);
  // Without early stop, or when no snapshot was taken, the last network stands and BestStep equals
  // Steps.
  if (validate && !best.Empty())
    best.Restore(trainer.Net());
  else
    o.BestStep = o.Steps;

  // Final figures judge every testing row afresh. LearnReliability uses the learning rows only,
  // with validation rows excluded.
  for (const auto* r : testYes) o.YesAnswers.push_back(trainer.Answer(r));
  for (const auto* r : testNo) o.NoAnswers.push_back(trainer.Answer(r));
  o.TestReliability = ReliabilityPercent(o.YesAnswers, o.NoAnswers);
  o.Auc = RocAuc(o.YesAnswers, o.NoAnswers);
  o.LearnReliability = trainer.Reliability(learnYes, learnNo);
  return o;
}

// Fold, and any value outside the enum, gives "fold".
const char* ReplicateKindName(TReplicateKind kind) {
  switch (kind) {
    case TReplicateKind::Null:
      return "null";
    case TReplicateKind::Placebo:
      return "placebo";
    case TReplicateKind::Fold:
      break;
  }
  return "fold";
}

// The kind is multiplied in as kind + 1, so Null (0) still changes the seed; the index is added
// after the first mix. RunFold passes -1 - repeat, which converts to a huge unsigned value, so its
// order seeds do not collide with non-negative job indices.
std::uint64_t JobSeed(std::uint64_t seed, TReplicateKind kind, int index) {
  return SplitMix(
      SplitMix(seed ^ (0x5851F42D4C957F2Dull * (static_cast<std::uint64_t>(kind) + 1))) +
      static_cast<std::uint64_t>(index));
}

// Learning pairs come first, then testing pairs, and a group's unpaired extras are dropped. Each
// row is padded with zeros or cut to events_, so every pointer taken later spans events_ bytes.
TReplicator::TReplicator(const TStudy& study, TTrainPlan plan)
    : events_(study.EventCount()),
      charts_(study.FCharts),
      model_(study.FModel),
      mix_(study.FOptions.Mix),
      meanDistance_(study.FMeanDistance),
      testPercent_(study.FOptions.TestGroupPercent),
      plan_(std::move(plan)) {
  auto add = [&](const std::vector<natal::TNatalPerson>& yes,
                 const std::vector<natal::TNatalPerson>& no, bool testing) {
    for (std::size_t i = 0; i < std::min(yes.size(), no.size()); ++i) {
      yes_.push_back(yes[i].Factors);
      no_.push_back(no[i].Factors);
      yes_.back().resize(static_cast<std::size_t>(events_), 0);
      no_.back().resize(static_cast<std::size_t>(events_), 0);
      testing_.push_back(testing ? 1 : 0);
    }
  };
  add(study.FLearnYes, study.FLearnNo, false);
  add(study.FTestYes, study.FTestNo, true);
}

// Negative counts count as 0, and folds count only from 2 up. Example: 100 null, 20 placebo, 5
// folds and 2 repeats give 130 jobs.
int TReplicator::JobCount(const TReplicateRequest& r) const {
  return std::max(0, r.NullRuns) + std::max(0, r.PlaceboRuns) +
         (r.Folds >= 2 ? r.Folds * std::max(1, r.Repeats) : 0);
}

// With the example above, global 125 becomes fold index 5, which RunFold reads as repeat 1, fold
// 0.
TReplicate TReplicator::RunJob(const TReplicateRequest& r, int global) const {
  if (global < r.NullRuns) return RunNull(r, global);
  global -= std::max(0, r.NullRuns);
  if (global < r.PlaceboRuns) return RunPlacebo(r, global);
  global -= std::max(0, r.PlaceboRuns);
  return RunFold(r, global);
}

std::vector<TReplicate> TReplicator::Run(const TReplicateRequest& r,
                                         const TProgressFn& progress) const {
  // Round-robin sharding: with 130 jobs and 4 shards, shard 1 takes 1, 5, 9 and so on. Every share
  // together covers each job exactly once.
  std::vector<int> mine;
  const int shards = std::max(1, r.ShardCount);
  for (int g = 0; g < JobCount(r); ++g)
    if (g % shards == r.Shard) mine.push_back(g);
  const int n = static_cast<int>(mine.size());
  std::vector<TReplicate> done(static_cast<std::size_t>(n));
  std::vector<TReplicate> results;
  // Workers fill their own slot of `done`. The second callback returns false once progress asks to
  // stop, and the third appends results in index order, so the output does not depend on the
  // thread count.
  RunOrdered(
      n, WorkerCount(r.Threads, n),
      [&](int i) {
        done[static_cast<std::size_t>(i)] = RunJob(r, mine[static_cast<std::size_t>(i)]);
      },
      [&](int i) { return !(progress && progress(n > 0 ? i * 100 / n : 100)); },
      [&](int i) { results.push_back(done[static_cast<std::size_t>(i)]); });
  return results;
}

namespace {

bool AnyEmpty(const TRows& a, const TRows& b, const TRows& c, const TRows& d) {
  return a.empty() || b.empty() || c.empty() || d.empty();
}

TReplicate FromOutcome(TReplicateKind kind, int index, const TTrainOutcome& o) {
  TReplicate rep;
  rep.Kind = kind;
  rep.Index = index;
  rep.TestReliability = o.TestReliability;
  rep.Auc = o.Auc;
  rep.LearnReliability = o.LearnReliability;
  rep.Steps = o.Steps;
  return rep;
}

}  // namespace

// Testing pairs keep their true labels. The learning "Yes" and "No" rows are pooled, fully
// shuffled, and the first nYes are labelled "Yes", so the group sizes match the study's.
TReplicate TReplicator::RunNull(const TReplicateRequest& r, int index) const {
  common::TRandom random(JobSeed(r.Seed, TReplicateKind::Null, index));
  TRows pool, learnYes, learnNo, testYes, testNo;
  std::size_t nYes = 0;
  for (std::size_t i = 0; i < testing_.size(); ++i) {
    if (testing_[i]) {
      testYes.push_back(yes_[i].data());
      testNo.push_back(no_[i].data());
    } else {
      pool.push_back(yes_[i].data());
      ++nYes;
    }
  }
  for (std::size_t i = 0; i < testing_.size(); ++i)
    if (!testing_[i]) pool.push_back(no_[i].data());
  // The "Yes" labels go to a uniform random subset of the learning persons.
  for (std::size_t i = 0; i + 1 < pool.size(); ++i)
    std::swap(pool[i], pool[i + static_cast<std::size_t>(
                                    random.Below(static_cast<std::int64_t>(pool.size() - i)))]);
  learnYes.assign(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(nYes));
  learnNo.assign(pool.begin() + static_cast<std::ptrdiff_t>(nYes), pool.end());
  // The training seed is drawn after the shuffle, from the same job stream.
  TReplicate done =
      FromOutcome(TReplicateKind::Null, index,
                  TrainAndTest(events_, learnYes, learnNo, testYes, testNo, plan_, random.Next()));
  // Set after training; with an empty group TrainAndTest has already returned its default outcome.
  done.Empty = AnyEmpty(learnYes, learnNo, testYes, testNo);
  return done;
}

// first and last are the earliest and latest chart moments, the bounds that ReflectInside keeps a
// shifted moment within.
TReplicate TReplicator::RunPlacebo(const TReplicateRequest& r, int index) const {
  common::TRandom random(JobSeed(r.Seed, TReplicateKind::Placebo, index));
  const int n = static_cast<int>(charts_.size());
  double first = 0, last = 0;
  for (int i = 0; i < n; ++i) {
    const double m = TStudy::ChartMoment(charts_[static_cast<std::size_t>(i)]);
    first = i == 0 ? m : std::min(first, m);
    last = i == 0 ? m : std::max(last, m);
  }
  const natal::TFactorPlan factorPlan = natal::MakeFactorPlan(model_);
  std::vector<std::vector<std::uint8_t>> yes, no;
  std::vector<unsigned char> testing;
  std::vector<chartdata::TChartRecord> mixed;  // the run's "real" charts, for the event test
  auto chart = [&](std::int64_t k) -> const chartdata::TChartRecord& {
    return charts_[static_cast<std::size_t>(k)];
  };
  for (int i = 0; i < n; ++i) {
    const double eventMoment =
        natal::EventMomentFromName(charts_[static_cast<std::size_t>(i)].Name.View());
    // The "real" chart: six parts from six random charts, never all one chart.
    std::array<std::int64_t, 6> k{};
    // Six indices are redrawn until they are not all equal, which would just copy one chart. With
    // one chart no other draw exists, so the check is skipped there.
    do {
      for (auto& x : k) x = random.Below(n);
    } while (n > 1 && std::all_of(k.begin(), k.end(), [&](std::int64_t x) { return x == k[0]; }));
    natal::TNatalPerson y =
        natal::TNatalPerson::CreateMixed(chart(k[0]), chart(k[1]), chart(k[2]), chart(k[3]),
                                         chart(k[4]), chart(k[5]), eventMoment, 0, 0);
    if (r.ControlMixes > 0) {
      // The chart's name (and event moment) kept, its birth data as y's.
      mixed.push_back(MixedRecord(chart(i), chart(k[0]), chart(k[1]), chart(k[2]), chart(k[3]),
                                  chart(k[4]), chart(k[5])));
    }
    natal::TNatalPerson c;
    // A year-month control is an independent six-part mix. Otherwise the control is y shifted by a
    // uniform amount in [-<T>, <T>): for example, <T> = 10 gives shifts between -10 and 10,
    // reflected into [first, last] for TimeShiftInside.
    if (mix_ == TMixChoice::YearMonth) {
      for (auto& x : k) x = random.Below(n);
      c = natal::TNatalPerson::CreateMixed(chart(k[0]), chart(k[1]), chart(k[2]), chart(k[3]),
                                           chart(k[4]), chart(k[5]), eventMoment, 0, 0);
    } else {
      const double shift = -meanDistance_ + 2 * meanDistance_ * random.Uniform();
      const double moment = y.BirthMoment();
      c = y;
      astro::TToLocalDate(c.Birth, mix_ == TMixChoice::TimeShiftInside
                                       ? ReflectInside(moment, shift, first, last)
                                       : moment + shift);
    }
    // Each pair goes to testing by its own coin, with probability testPercent_/100; at 20 that is
    // about one in five. Group sizes therefore vary per run and can be empty.
    testing.push_back(random.Uniform() < testPercent_ / 100 ? 1 : 0);
    y.ComputeFactors(model_, factorPlan);
    c.ComputeFactors(model_, factorPlan);
    y.Factors.resize(static_cast<std::size_t>(events_), 0);
    c.Factors.resize(static_cast<std::size_t>(events_), 0);
    yes.push_back(std::move(y.Factors));
    no.push_back(std::move(c.Factors));
  }
  TRows learnYes, learnNo, testYes, testNo;
  for (std::size_t i = 0; i < yes.size(); ++i) {
    (testing[i] ? testYes : learnYes).push_back(yes[i].data());
    (testing[i] ? testNo : learnNo).push_back(no[i].data());
  }
  TReplicate rep =
      FromOutcome(TReplicateKind::Placebo, index,
                  TrainAndTest(events_, learnYes, learnNo, testYes, testNo, plan_, random.Next()));
  rep.Empty = AnyEmpty(learnYes, learnNo, testYes, testNo);
  if (r.ControlMixes > 0) {
    // From a seed of its own, so that the network's figures stay as they were.
    TEventTestRequest request;
    request.Mix = mix_;
    request.MeanDistance = meanDistance_;
    request.Mixes = r.ControlMixes;
    // A seed separate from the training stream: running the event test or not leaves the network's
    // figures unchanged.
    request.Seed = JobSeed(r.Seed, TReplicateKind::Placebo, index) ^ 0x9B05688C2B3E6C1Full;
    request.Threads = 1;  // the jobs already fill the cores
    rep.EventFindings = RunEventTest(mixed, model_, {}, request).AtQ(EventTestQ);
  }
  return rep;
}

// Uses every pair and ignores the study's own learning/testing split.
TReplicate TReplicator::RunFold(const TReplicateRequest& r, int index) const {
  const int folds = std::max(2, r.Folds);
  const int repeat = index / folds, fold = index % folds;
  // The order of the pairs of this repeat; every fold of it draws the same.
  common::TRandom order(JobSeed(r.Seed, TReplicateKind::Fold, -1 - repeat));
  std::vector<std::size_t> pairs(testing_.size());
  std::iota(pairs.begin(), pairs.end(), 0);
  for (std::size_t i = 0; i + 1 < pairs.size(); ++i)
    std::swap(pairs[i], pairs[i + static_cast<std::size_t>(
                                      order.Below(static_cast<std::int64_t>(pairs.size() - i)))]);
  TRows learnYes, learnNo, testYes, testNo;
  // Pair position p goes to fold p % folds. With 23 pairs and 5 folds, folds 0–2 test 5 pairs and
  // folds 3–4 test 4.
  for (std::size_t p = 0; p < pairs.size(); ++p) {
    const std::size_t i = pairs[p];
    const bool test = static_cast<int>(p % static_cast<std::size_t>(folds)) == fold;
    (test ? testYes : learnYes).push_back(yes_[i].data());
    (test ? testNo : learnNo).push_back(no_[i].data());
  }
  TReplicate done = FromOutcome(TReplicateKind::Fold, index,
                                TrainAndTest(events_, learnYes, learnNo, testYes, testNo, plan_,
                                             JobSeed(r.Seed, TReplicateKind::Fold, index)));
  done.Empty = AnyEmpty(learnYes, learnNo, testYes, testNo);
  return done;
}

// The sample SD divides by n - 1 and is 0 for a single value. An empty span returns Count 0 with
// every figure 0.
TSpread SpreadOf(std::span<const double> v) {
  TSpread s;
  s.Count = static_cast<int>(v.size());
  if (v.empty()) return s;
  s.Mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  double ss = 0;
  for (double x : v) ss += (x - s.Mean) * (x - s.Mean);
  s.Sd = v.size() > 1 ? std::sqrt(ss / static_cast<double>(v.size() - 1)) : 0;
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  s.Min = *lo;
  s.Max = *hi;
  return s;
}

// Ties count as reaching. Example: observed 12 against {3, 12, 15} gives Reached 2 of Runs 3.
TRankPValue RankPValue(double observed, std::span<const double> replicates) {
  TRankPValue p;
  p.Runs = static_cast<int>(replicates.size());
  for (double x : replicates)
    if (x >= observed) ++p.Reached;
  return p;
}

// Empty runs are left out, so the count can be below the runs asked for.
std::vector<double> ReplicateReliabilities(std::span<const TReplicate> all, TReplicateKind kind) {
  std::vector<double> v;
  for (const auto& r : all)
    if (r.Kind == kind && !r.Empty) v.push_back(r.TestReliability);
  return v;
}

std::vector<double> ReplicateAucs(std::span<const TReplicate> all, TReplicateKind kind) {
  std::vector<double> v;
  for (const auto& r : all)
    if (r.Kind == kind && !r.Empty) v.push_back(r.Auc);
  return v;
}

int EmptyReplicates(std::span<const TReplicate> all, TReplicateKind kind) {
  return static_cast<int>(std::count_if(
      all.begin(), all.end(), [&](const TReplicate& r) { return r.Kind == kind && r.Empty; }));
}

// Needs at least two runs. Example: 10 runs with mean 4 and SD 3 give se ≈ 0.95; 4 exceeds both 1
// and 3·se ≈ 2.85, so the warning is written. The negated test also yields nothing when the mean
// is NaN.
std::string PlaceboWarning(std::span<const double> placebo, double observed) {
  const TSpread s = SpreadOf(placebo);
  if (s.Count < 2) return {};
  const double se = s.Sd / std::sqrt(static_cast<double>(s.Count));
  if (!(s.Mean > 1 && s.Mean > 3 * se)) return {};
  using common::Fixed;
  return "the controls differ from the charts by construction: placebo studies, whose charts are "
         "mixes that hold no astrological signal, reach a testing reliability of " +
         Fixed(s.Mean, 1) + " % on average (" + std::to_string(s.Count) + " runs, " +
         Fixed(s.Min, 1) + " to " + Fixed(s.Max, 1) +
         " %) against the same kind of controls; the study's " + Fixed(observed, 1) +
         " % must be judged against that, not against 0";
}

}  // namespace workflow
