// "Step 4 : Learn Neuro Net", the reliability, the "I don't know" level and
// the researcher's figures on the testing groups.

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "common/Answer.h"
#include "workflow/AnswerInOrder.h"
#include "workflow/Breather.h"
#include "workflow/BusyScope.h"
#include "workflow/NatalPersonInput.h"
#include "workflow/OrderedParallel.h"
#include "workflow/ParallelAnswers.h"
#include "workflow/Study.h"
#include "workflow/TestingFigures.h"
#include "workflow/WeightSnapshot.h"

namespace workflow {

namespace {

// Builds the label followed by the answer text of the fraction. When the fraction, taken as a
// percentage, counts as no answer, the label is followed by the no-answer text instead, and no "%"
// is added.
std::string ReliabilityText(const char* label, double fraction) {
  if (common::IsNoAnswer(100 * fraction)) return std::string(label) + common::NoAnswerText;
  return label + common::AnswerText(fraction, 1, 100, 4) + "%";
}

// Clears FLearning however the run ends.
struct TLearningFlag {
  // The guard holds a reference, so the flag must outlive it. The flag is true for exactly the
  // lifetime of the guard: it is set here and cleared on every exit from the enclosing scope,
  // early returns and breaks included.
  explicit TLearningFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~TLearningFlag() { flag_ = false; }
  bool& flag_;
};

// The validation pairs of an early-stopped run, out of the learning groups
// for the run and back in their places afterwards.
class THeldOut {
 public:
  // Takes the held pairs out of the two groups it references and keeps them in Yes and No. The
  // destructor puts them back at their old indices, so the groups are whole again when the guard
  // dies.
  THeldOut(std::vector<natal::TNatalPerson>& yes, std::vector<natal::TNatalPerson>& no,
           double percent, common::TRandom& random)
      : yes_(yes), no_(no) {
    // Pairs are aligned by index: the same index is taken from both groups. Only the first
    // min(yes, no) indices can therefore be held.
    const std::size_t pairs = std::min(yes.size(), no.size());
    // The percent is clamped to 0..50 and the count truncated. For example, 20 % of 10 pairs holds
    // 2, while 30 % of 3 pairs gives 0.9 and holds none.
    const auto held = static_cast<std::size_t>(std::clamp(percent, 0.0, 50.0) / 100 * pairs);
    std::vector<std::size_t> order(pairs);
    for (std::size_t i = 0; i < pairs; ++i) order[i] = i;
    // This is a partial shuffle. After i swaps, order[0..i) are distinct random picks among all
    // pair indices, and each swap draws a position from i up to pairs - 1.
    for (std::size_t i = 0; i < held; ++i)
      std::swap(
          order[i],
          order[i + static_cast<std::size_t>(random.Below(static_cast<std::int64_t>(pairs - i)))]);
    at_.assign(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(held));
    // The indices are sorted and then removed from the highest down, so an erasure never shifts an
    // index still to be removed. Inserting at the front during that reverse walk leaves Yes[i] and
    // No[i] matching at_[i] in ascending order. With at_ {2, 5}, index 5 is moved first and index
    // 2 then goes in front of it.
    std::sort(at_.begin(), at_.end());
    for (auto k = at_.rbegin(); k != at_.rend(); ++k) {
      Yes.insert(Yes.begin(), std::move(yes[*k]));
      No.insert(No.begin(), std::move(no[*k]));
      yes.erase(yes.begin() + static_cast<std::ptrdiff_t>(*k));
      no.erase(no.begin() + static_cast<std::ptrdiff_t>(*k));
    }
  }
  ~THeldOut() {
    // Reinserting in ascending order restores each person to its old index, because every held
    // index below at_[i] is already back when at_[i] is inserted. With at_ {2, 5}, inserting at 2
    // first shifts the later persons so that index 5 is right again.
    for (std::size_t i = 0; i < at_.size(); ++i) {
      yes_.insert(yes_.begin() + static_cast<std::ptrdiff_t>(at_[i]), std::move(Yes[i]));
      no_.insert(no_.begin() + static_cast<std::ptrdiff_t>(at_[i]), std::move(No[i]));
    }
  }
  THeldOut(const THeldOut&) = delete;
  THeldOut& operator=(const THeldOut&) = delete;
  std::vector<natal::TNatalPerson> Yes, No;

 private:
  std::vector<natal::TNatalPerson>& yes_;
  std::vector<natal::TNatalPerson>& no_;
  std::vector<std::size_t> at_;
};

}  // namespace

// The output starts as NotComputed, so if Compute sets nothing, that value is returned. FRandom is
// passed to Compute, so each evaluation may advance the study's random stream.
double TStudy::EvaluatePerson(const natal::TNatalPerson& person) {
  std::array<double, 1> out{common::NotComputed};
  const TNatalPersonInput input(person);
  FNet->Compute(input, out, FRandom);
  return out[0];
}

// Each step learns one random learning person, pushed toward 1 for "yes" and 0 for "no". Every
// RecalculateAfter steps, the running reliabilities are updated and the stop rules checked. The
// result stays default when the study is busy, has no network, or any of the four groups is empty.
TLearnResult TStudy::LearnNeuroNet(const TLearnCallbacks& callbacks) {
  TLearnResult result;
  if (busy_ || FLearnYes.empty() || FLearnNo.empty() || FTestYes.empty() || FTestNo.empty() ||
      !FNet)
    return result;
  if (GroupsStale()) {
    result.Message = StaleGroupsMessage;
    return result;
  }

  ResetCorrections();
  FStep = 0;
  FBreak = false;
  FLearnHistory.Clear();
  FTestHistory.Clear();
  FValidationHistory.Clear();
  // The flag and the busy scope last until return. valid, declared after them, is destroyed before
  // them, so the held-out pairs go back while the study still counts as busy.
  const TLearningFlag learning(FLearning);
  const TBusyScope busy(*this);

  const bool early = FOptions.EarlyStop;
  std::optional<THeldOut> valid;
  // The held-out pairs leave FLearnYes and FLearnNo here, before the group sizes below are taken,
  // so learning draws only from the remaining persons.
  if (early) valid.emplace(FLearnYes, FLearnNo, FOptions.ValidationPercent, FRandom);
  // Validation needs at least one held pair. With too few pairs or a small percent, none is held:
  // there are then no snapshots or early stops, but the test-reliability threshold stays off
  // because early is still true.
  const bool validate = valid && !valid->Yes.empty() && !FLearnYes.empty();
  TWeightSnapshot best;
  // Any first validation figure beats this starting value, so the first recalculation always takes
  // a snapshot.
  double bestValidation = -1e300;
  int sinceBest = 0;

  TBreather breather(callbacks.Breathe);
  // "Recalculate after" may change during the run (the window's event loop
  // runs in Breathe): the next recalculation comes that many steps after
  // the last one. Unchanged, it falls on its multiples.
  std::int64_t lastRecalculation = 0;
  const auto learnYes = static_cast<std::int64_t>(FLearnYes.size());
  const auto learnNo = static_cast<std::int64_t>(FLearnNo.size());
  // One half whenever step 3 made the groups; kept general.
  const double testPairShare =
      static_cast<double>(FTestNo.size()) / static_cast<double>(FTestNo.size() + FTestYes.size());

  result.End = TLearnEnd::StepLimit;
  // Steps count from 1. A MaxSteps below 1 runs no step and leaves FStep at 0.
  for (std::int64_t step = 1; step <= FOptions.MaxSteps; ++step) {
    FStep = step;
    breather.Tick();
    // This is checked after Tick, so a break set from the window's event loop during Breathe ends
    // the run before this step learns.
    if (FBreak.load(std::memory_order_relaxed)) {
      result.End = TLearnEnd::Break;
      break;
    }
    // With RecalculateAfter 100 left unchanged, recalculations fall on steps 100, 200 and so on.
    // Values below 1 count as 1, which recalculates every step. The check precedes the step's
    // learning, so a recalculation at step s sees s - 1 learning steps.
    if (step - lastRecalculation >= std::max(1, FOptions.RecalculateAfter)) {
      lastRecalculation = step;
      UpdateReliability();
      if (callbacks.Recalculated) callbacks.Recalculated();
      if (validate) {
        std::vector<double> yes, no;
        // The held-out persons are judged here, but their Output fields are left untouched.
        for (const auto& p : valid->Yes) yes.push_back(EvaluatePerson(p));
        for (const auto& p : valid->No) no.push_back(EvaluatePerson(p));
        const double v = ReliabilityPercent(yes, no);
        FValidationHistory.Add(v);
        if (v > bestValidation) {
          bestValidation = v;
          best.Take(*FNet);
          // The snapshot is taken before this step learns, so it holds the weights after step - 1
          // learning steps.
          result.BestStep = step - 1;
          sinceBest = 0;
        } else if (++sinceBest >= std::max(1, FOptions.Patience)) {
          result.End = TLearnEnd::EarlyStop;
          break;
        }
      }
      // The test-reliability threshold is used only without early stopping.
      if (!early && FOptions.StopTestReliability <= FTestReliability) {
        result.End = TLearnEnd::Threshold;
        result.Message = LearningFinishedMessage(FTestReliability);
        break;
      }
      // FSummary holds a fraction, while the optional limit is compared in percent. When the limit
      // is unset, this rule is never checked.
      const double learning = 100 * FSummary.LearnReliability;
      if (FOptions.StopLearnReliability && *FOptions.StopLearnReliability <= learning) {
        result.End = TLearnEnd::Threshold;
        result.Message = LearningThresholdMessage(learning);
        break;
      }
    }

    // One draw below learnYes + learnNo gives every learning person the same chance. With 30 "yes"
    // and 70 "no", about 30 % of steps learn a "yes".
    const std::int64_t k = FRandom.Below(learnYes + learnNo);
    const bool isYes = k < learnYes;
    natal::TNatalPerson& person = isYes ? FLearnYes[static_cast<std::size_t>(k)]
                                        : FLearnNo[static_cast<std::size_t>(k - learnYes)];
    const TNatalPersonInput input(person);
    FNet->Compute(input, FOutputs, FRandom);
    // Output records the answer before this correction. The correction count rises even when Learn
    // then fails.
    person.Output = FOutputs[0];
    FTargets[0] = isYes ? 1.0 : 0.0;
    const neural::TNetStatus status =
        FNet->Learn(FOutputs, FTargets, FSettings.LearningRate, FSettings.Momentum);
    ++person.Corrections;
    if (!status) {
      result.End = TLearnEnd::Error;
      result.Message = status.Message;
      break;
    }

    // testPairShare is the "no" share of the testing persons, one half for equal groups. On
    // average, every second step re-judges one random testing "yes" and one random "no", so the
    // running testing averages follow the network with a lag.
    if (FRandom.Uniform() < testPairShare) {
      auto& y = FTestYes[static_cast<std::size_t>(
          FRandom.Below(static_cast<std::int64_t>(FTestYes.size())))];
      y.Output = EvaluatePerson(y);
      auto& c = FTestNo[static_cast<std::size_t>(
          FRandom.Below(static_cast<std::int64_t>(FTestNo.size())))];
      c.Output = EvaluatePerson(c);
    }
  }
  // FStep holds the step the loop ended on, or MaxSteps when it ran out.
  netSteps_ += FStep;
  result.Steps = FStep;
  if (validate && !best.Empty()) {
    // The kept network judges every person once, so that the averages,
    // the summary and the last point of the curves are its own.
    best.Restore(*FNet);
    // The held-out pairs are still outside FLearnYes and FLearnNo here, so they are not re-judged.
    // They return when valid is destroyed at return.
    for (auto* group : {&FLearnYes, &FLearnNo, &FTestYes, &FTestNo})
      for (auto& person : *group) person.Output = EvaluatePerson(person);
    UpdateReliability();
  } else {
    // Without a snapshot, the best step is taken to be the last one.
    result.BestStep = result.Steps;
  }
  return result;
}

// An empty group averages 0.
double TStudy::GroupAverage(TGroup group) const {
  const auto& persons = Group(group);
  if (persons.empty()) return 0;
  double sum = 0;
  for (const auto& p : persons) sum += p.Output;
  return sum / static_cast<double>(persons.size());
}

void TStudy::UpdateReliability() {
  const double learnYes = GroupAverage(TGroup::LearnYes);
  const double learnNo = GroupAverage(TGroup::LearnNo);
  const double testYes = GroupAverage(TGroup::TestYes);
  const double testNo = GroupAverage(TGroup::TestNo);
  const double l = learnYes - learnNo;
  const double t = testYes - testNo;
  FTestReliability = 100 * t;
  FLearnHistory.Add(100 * l);
  FTestHistory.Add(100 * t);
  FSummary.LearnYesW = 100 * learnYes;
  FSummary.TestYesW = 100 * testYes;
  FSummary.LearnNoW = 100 * learnNo;
  FSummary.TestNoW = 100 * testNo;
  FSummary.LearnReliability = l;
  FSummary.TestReliability = t;
}

std::string TStudy::AverageText(TGroup group) const {
  const double average = GroupAverage(group);
  // Uses the same no-answer test as ReliabilityText, applied to the average in percent.
  if (common::IsNoAnswer(100 * average)) return std::string("Av \"YES\"=") + common::NoAnswerText;
  return "Av \"YES\"=" + common::AnswerText(average, 2, 100) + " points";
}

std::string TStudy::LearningReliabilityText() const {
  return ReliabilityText("Learning Reliability=", FSummary.LearnReliability);
}

std::string TStudy::TestReliabilityText() const {
  return ReliabilityText("Test Reliability=", FSummary.TestReliability);
}

void TStudy::ResetGroupOutputs() {
  for (auto* group : {&FLearnYes, &FLearnNo, &FTestYes, &FTestNo})
    for (auto& person : *group) person.Output = 0;
}

void TStudy::ResetCorrections() {
  for (auto* group : {&FLearnYes, &FLearnNo, &FTestYes, &FTestNo})
    for (auto& person : *group) person.Corrections = 0;
}

void TStudy::RandomizeNN() {
  if (!FNet) return;
  // Old answers are cleared so they cannot enter the averages of the new weights.
  ResetGroupOutputs();
  FNet->Randomize(FRandom);
  // Marking this network as fresh with zero steps makes NetworkHasLearned false until it learns.
  freshNet_ = FNet.get();
  netSteps_ = 0;
}

void TStudy::ComputeDontKnowLevel(const TStudyCallbacks& callbacks) {
  if (busy_ || !FNet) return;
  const int n = ChartCount();
  // The shift of every chart first, in chart order; then each chart's
  // person, factors and answer on all cores, the answer's noise drawn as in
  // chart order; the figures summed in chart order.
  std::vector<double> shifts(static_cast<std::size_t>(n));
  // The shifts are drawn one after another before the parallel pass, so each chart's shift depends
  // on the random stream alone and not on the thread count. Each shift is -D + 2D·u with D =
  // FMeanDistance.
  for (double& s : shifts) s = -FMeanDistance + 2 * FMeanDistance * FRandom.Uniform();
  const natal::TFactorPlan plan = natal::MakeFactorPlan(FModel);
  // The extremes start far outside any answer, so the first answer replaces both.
  double smallest = 1e15, largest = -1e15, sum = 0;
  const TBusyScope busy(*this);
  const int evaluated = AnswerInOrder(
      *FNet, FRandom, EventCount(), n, ThreadCount(n), callbacks,
      [&](int i) {
        const auto& chart = FCharts[static_cast<std::size_t>(i)];
        auto p = natal::TNatalPerson::CreateShifted(
            chart, ChartMoment(chart) + shifts[static_cast<std::size_t>(i)],
            natal::EventMomentFromName(chart.Name.View()), 0, 0);
        p.ComputeFactors(FModel, plan);
        return p;
      },
      [&](int, double w) {
        sum += w;
        smallest = std::min(smallest, w);
        largest = std::max(largest, w);
      });
  // The level is the mean answer in percent. With no chart evaluated it is 50, and the extremes
  // keep their starting values times 100.
  FSummary.DontKnowLevel = evaluated > 0 ? 100 * sum / evaluated : 50;
  FSummary.DontKnowMin = 100 * smallest;
  FSummary.DontKnowMax = 100 * largest;
  FSummary.Linear = FNet->IsLinearNet() ? 1 : 0;
}

// Judges every testing person once with the current network, then derives the reliability, the AUC
// and a permutation p-value from those answers.
TTestingEvaluation TStudy::EvaluateTestingGroups(std::uint64_t seed, int shuffles) {
  TTestingEvaluation e;
  if (!NetworkReady()) return e;
  // Every testing person once, "Yes" then "No", on all cores.
  const int nYes = static_cast<int>(FTestYes.size()), n = nYes + static_cast<int>(FTestNo.size());
  const auto person = [&](int i) -> const natal::TNatalPerson& {
    return i < nYes ? FTestYes[static_cast<std::size_t>(i)]
                    : FTestNo[static_cast<std::size_t>(i - nYes)];
  };
  const auto draws = [&](int i) {
    return neural::TNeuroNet::DrawsPerCompute(TNatalPersonInput(person(i)));
  };
  bool sameDraws = true;
  // Answering runs in parallel only when every testing person needs as many random draws per
  // compute as the first one. Otherwise a single thread walks the persons in order through
  // EvaluatePerson.
  for (int i = 1; i < n && sameDraws; ++i) sameDraws = draws(i) == draws(0);
  std::vector<double> answers(static_cast<std::size_t>(n));
  TParallelAnswers parallel(*FNet, FRandom, n, n > 0 ? draws(0) : 0);
  RunOrdered(n, sameDraws ? ThreadCount(n) : 1,
             [&](int i) {
               answers[static_cast<std::size_t>(i)] =
                   sameDraws ? parallel.Answer(i, TNatalPersonInput(person(i)))
                             : EvaluatePerson(person(i));
             },
             {}, {});
  if (n > 0 && sameDraws) {
    const TNatalPersonInput last(person(n - 1));
    parallel.Finish(n, &last);
  }
  e.YesAnswers.assign(answers.begin(), answers.begin() + nYes);
  e.NoAnswers.assign(answers.begin() + nYes, answers.end());
  e.YesCount = static_cast<int>(e.YesAnswers.size());
  e.NoCount = static_cast<int>(e.NoAnswers.size());
  e.Reliability = ReliabilityPercent(e.YesAnswers, e.NoAnswers);
  e.Auc = RocAuc(e.YesAnswers, e.NoAnswers);
  // The p-value draws from its own generator built from seed, so FRandom is not advanced and the
  // same seed repeats the same shuffles. A negative shuffle count becomes 0.
  common::TRandom shuffler(seed);
  e.Shuffles = std::max(0, shuffles);
  e.PValue = PermutationPValue(e.YesAnswers, e.NoAnswers, e.Shuffles, shuffler);
  return e;
}

}  // namespace workflow
