#pragma once
// The replicate studies a referee asks for, beside the study itself:
//   null      the network retrained with "Yes"/"No" shuffled among the
//             learning persons (what learning on no signal gives);
//   placebo   the whole study on year-month mixes of the charts, against
//             controls of the chosen mixing (what the control method alone
//             gives: no mixed chart keeps its own data, so no astrological
//             signal survives);
//   folds     K-fold cross-validation repeated R times, a chart and its
//             control always in the same fold.
// Each replicate is an independent job with its own seed (the study's seed,
// the kind and the index), trained on factor rows exactly as the study's
// learning run trains ("Step 4"). Jobs run on all cores and their results
// are kept by index, so every figure is the same whatever the number of
// threads, and a share of the jobs (a shard) run elsewhere merges into the
// same result.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "chartdata/ChartRecord.h"
#include "natal/EvList.h"
#include "neural/NetSettings.h"
#include "neural/NeuroNet.h"
#include "workflow/Study.h"
#include "workflow/TestingFigures.h"

namespace workflow {

using TRows = std::vector<const std::uint8_t*>;  // factor rows, each of the event count

// How one network is trained: the study's learning run on factor rows.
struct TTrainPlan {
  neural::TNetSettings Settings;
  int Hidden = 24;
  std::int64_t Steps = 50000;
  int Recalc = 500;
  // The run stops once the running testing reliability reaches this many
  // percent (the study's "Stop when learning if TESTING reliability>").
  // Above 100: never.
  double StopTest = 25;
  // Early stop: a validation part of the learning pairs (never testing
  // persons) is held out; after every recalculation all of it is judged,
  // the network of the best validation reliability is kept, and the run
  // stops after Patience recalculations without improvement; StopTest is
  // then not looked at.
  bool EarlyStop = false;
  double ValidationShare = 0.2;
  int Patience = 10;
};

// The plan of a study's own options and network settings.
TTrainPlan TrainPlanOfStudy(const TStudy& study);

// What a trained network gives.
struct TTrainOutcome {
  double TestReliability = 0;   // percent: final network on every testing person
  double Auc = 0.5;             // ROC AUC of the same answers
  double LearnReliability = 0;  // percent: final network on every learning person
  std::int64_t Steps = 0;       // steps made
  std::int64_t BestStep = 0;    // early stop: the step of the kept network; else Steps
  std::vector<double> LearnCurve, TestCurve;  // running reliability per recalculation, percent
  std::vector<double> ValidationCurve;        // early stop: per recalculation, percent
  std::vector<double> YesAnswers, NoAnswers;  // final network on the testing persons
};

// Trains a new network (random weights from `seed`) on the learning rows
// and judges the testing rows. Learning and testing "Yes" and "No" must not
// be empty. With the plan's early stop, pairs i of learnYes and learnNo
// (i < the smaller size) are held out together for validation.
TTrainOutcome TrainAndTest(int events, const TRows& learnYes, const TRows& learnNo,
                           const TRows& testYes, const TRows& testNo, const TTrainPlan& plan,
                           std::uint64_t seed);

enum class TReplicateKind : int { Null = 0, Placebo = 1, Fold = 2 };
const char* ReplicateKindName(TReplicateKind kind);  // "null", "placebo", "fold"

// One finished replicate.
struct TReplicate {
  TReplicateKind Kind = TReplicateKind::Null;
  int Index = 0;  // within its kind; folds: repeat x K + fold
  double TestReliability = 0;
  double Auc = 0.5;
  double LearnReliability = 0;
  std::int64_t Steps = 0;
  // Placebo runs with control mixes requested: events at q < 0.05 in the
  // event test of the run's charts; -1 when not run.
  int EventFindings = -1;
  // A group of the run (learning or testing, "Yes" or "No") was empty, so no
  // network was trained: the run is left out of every figure and counted.
  bool Empty = false;
};

// What to replicate.
struct TReplicateRequest {
  int NullRuns = 0;
  int PlaceboRuns = 0;
  int Folds = 0;  // 0: none; else at least 2
  int Repeats = 1;
  int Shard = 0, ShardCount = 1;  // run the jobs whose global index % ShardCount == Shard
  std::uint64_t Seed = 0;
  int Threads = 0;  // 0: one per core
  // Placebo runs also run the event test on their charts with this many
  // control mixes (0: not).
  int ControlMixes = 0;
};

// Everything the jobs need, taken from a study whose groups are made: the
// pairs' factor rows (learning pairs, then testing pairs), the charts, the
// model, the mixing, <T> and the testing share, the training plan.
class TReplicator {
 public:
  TReplicator(const TStudy& study, TTrainPlan plan);

  int JobCount(const TReplicateRequest& request) const;
  // Runs job `global` of the request (null runs first, then placebo runs,
  // then folds). Thread-safe: jobs share only read-only data.
  TReplicate RunJob(const TReplicateRequest& request, int global) const;
  // Runs the request's share of the jobs on its threads, in index order of
  // the results. `progress` (percent) returning true stops the run early;
  // then fewer results come back.
  std::vector<TReplicate> Run(const TReplicateRequest& request,
                              const TProgressFn& progress = {}) const;

  int Pairs() const { return static_cast<int>(testing_.size()); }
  const TTrainPlan& Plan() const { return plan_; }

 private:
  TReplicate RunNull(const TReplicateRequest& request, int index) const;
  TReplicate RunPlacebo(const TReplicateRequest& request, int index) const;
  TReplicate RunFold(const TReplicateRequest& request, int index) const;

  int events_ = 0;
  std::vector<std::vector<std::uint8_t>> yes_, no_;  // per pair
  std::vector<std::uint8_t> testing_;                // per pair
  std::vector<chartdata::TChartRecord> charts_;
  natal::TEvList model_;
  TMixChoice mix_ = TMixChoice::YearMonth;
  double meanDistance_ = 0;
  double testPercent_ = 20;
  TTrainPlan plan_;
};

// The seed of job `index` of a kind: splitmix64 of the three.
std::uint64_t JobSeed(std::uint64_t seed, TReplicateKind kind, int index);

// ---- Summaries --------------------------------------------------------------

struct TSpread {
  int Count = 0;
  double Mean = 0, Sd = 0, Min = 0, Max = 0;
};
TSpread SpreadOf(std::span<const double> values);

// The observed figure ranked among replicates: k of them reach it.
TRankPValue RankPValue(double observed, std::span<const double> replicates);

// The figures of one kind, in index order; empty runs left out.
std::vector<double> ReplicateReliabilities(std::span<const TReplicate> all, TReplicateKind kind);
std::vector<double> ReplicateAucs(std::span<const TReplicate> all, TReplicateKind kind);
// How many runs of one kind were empty (a group without a person).
int EmptyReplicates(std::span<const TReplicate> all, TReplicateKind kind);

// A plain sentence when the placebo runs show the control method alone
// reaching a testing reliability clearly above 0 (mean more than 1 point
// and more than three standard errors): "the controls differ from the
// charts by construction: ..."; empty otherwise.
std::string PlaceboWarning(std::span<const double> placebo, double observed);

}  // namespace workflow
