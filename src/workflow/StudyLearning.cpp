// "Step 4 : Learn Neuro Net", the reliability, the "I don't know" level and
// the researcher's figures on the testing groups.

#include <algorithm>
#include <array>
#include <cstdio>

#include "common/Answer.h"
#include "natal/NatalPersonInput.h"
#include "workflow/Breather.h"
#include "workflow/BusyScope.h"
#include "workflow/OrderedParallel.h"
#include "workflow/Study.h"
#include "workflow/TestingFigures.h"

namespace workflow {

namespace {

std::string ReliabilityText(const char* label, double fraction) {
  if (common::IsNoAnswer(100 * fraction)) return std::string(label) + common::NoAnswerText;
  return label + common::AnswerText(fraction, "%4.1f", 100) + "%";
}

// Clears FLearning however the run ends.
struct TLearningFlag {
  explicit TLearningFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~TLearningFlag() { flag_ = false; }
  bool& flag_;
};

}  // namespace

double TStudy::EvaluatePerson(const natal::TNatalPerson& person) {
  std::array<double, 1> out{common::NotComputed};
  const natal::TNatalPersonInput input(person);
  FNet->Compute(input, out, FRandom);
  return out[0];
}

TLearnResult TStudy::LearnNeuroNet(const TLearnCallbacks& callbacks) {
  TLearnResult result;
  if (busy_ || FLearnYes.empty() || FLearnNo.empty() || FTestYes.empty() || FTestNo.empty() ||
      !FNet)
    return result;

  ResetCorrections();
  FStep = 0;
  FBreak = false;
  FLearnHistory.Clear();
  FTestHistory.Clear();
  const TLearningFlag learning(FLearning);
  const TBusyScope busy(*this);

  TBreather breather(callbacks.Breathe);
  const std::int64_t recalculate = std::max(1, FOptions.RecalculateAfter);
  const auto learnYes = static_cast<std::int64_t>(FLearnYes.size());
  const auto learnNo = static_cast<std::int64_t>(FLearnNo.size());
  // One half whenever step 3 made the groups; kept general.
  const double testPairShare =
      static_cast<double>(FTestNo.size()) / static_cast<double>(FTestNo.size() + FTestYes.size());

  result.End = TLearnEnd::StepLimit;
  for (std::int64_t step = 1; step <= FOptions.MaxSteps; ++step) {
    FStep = step;
    breather.Tick();
    if (FBreak.load(std::memory_order_relaxed)) {
      result.End = TLearnEnd::Break;
      break;
    }
    if (step % recalculate == 0) {
      UpdateReliability();
      if (callbacks.Recalculated) callbacks.Recalculated();
      if (FOptions.StopTestReliability <= FTestReliability) {
        result.End = TLearnEnd::Threshold;
        result.Message = LearningFinishedMessage(FTestReliability);
        break;
      }
    }

    const std::int64_t k = FRandom.Below(learnYes + learnNo);
    const bool isYes = k < learnYes;
    natal::TNatalPerson& person = isYes ? FLearnYes[static_cast<std::size_t>(k)]
                                        : FLearnNo[static_cast<std::size_t>(k - learnYes)];
    const natal::TNatalPersonInput input(person);
    FNet->Compute(input, FOutputs, FRandom);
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

    if (FRandom.Uniform() < testPairShare) {
      auto& y = FTestYes[static_cast<std::size_t>(
          FRandom.Below(static_cast<std::int64_t>(FTestYes.size())))];
      y.Output = EvaluatePerson(y);
      auto& c = FTestNo[static_cast<std::size_t>(
          FRandom.Below(static_cast<std::int64_t>(FTestNo.size())))];
      c.Output = EvaluatePerson(c);
    }
  }
  result.Steps = FStep;
  return result;
}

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
  if (common::IsNoAnswer(100 * average)) return std::string("Av \"YES\"=") + common::NoAnswerText;
  return "Av \"YES\"=" + common::AnswerText(average, "%.2f", 100) + " points";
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
  ResetGroupOutputs();
  FNet->Randomize(FRandom);
}

void TStudy::ComputeDontKnowLevel(const TStudyCallbacks& callbacks) {
  if (busy_ || !FNet) return;
  const int n = ChartCount();
  // The shift of every chart first, in chart order, then the factors on all
  // cores; the answers (which draw the network's input noise) in chart order.
  std::vector<double> shifts(static_cast<std::size_t>(n));
  for (double& s : shifts) s = -FMeanDistance + 2 * FMeanDistance * FRandom.Uniform();
  const natal::TFactorPlan plan = natal::MakeFactorPlan(FModel);
  std::vector<natal::TNatalPerson> persons(static_cast<std::size_t>(n));
  double smallest = 1e15, largest = -1e15, sum = 0;
  int evaluated = 0;
  TBreather breather(callbacks.Breathe);
  const TBusyScope busy(*this);
  RunOrdered(
      n, ThreadCount(n),
      [&](int i) {
        const auto k = static_cast<std::size_t>(i);
        const auto& chart = FCharts[k];
        persons[k] =
            natal::TNatalPerson::CreateShifted(chart, ChartMoment(chart) + shifts[k],
                                               natal::EventMomentFromName(chart.Name.View()), 0, 0);
        persons[k].ComputeFactors(FModel, plan);
      },
      [&](int i) {
        breather.Tick();
        return !(callbacks.Progress &&
                 callbacks.Progress(static_cast<int>(static_cast<long long>(i) * 100 / n)));
      },
      [&](int i) {
        auto& person = persons[static_cast<std::size_t>(i)];
        const double w = EvaluatePerson(person);
        sum += w;
        smallest = std::min(smallest, w);
        largest = std::max(largest, w);
        ++evaluated;
        person = natal::TNatalPerson{};
      });
  FSummary.DontKnowLevel = evaluated > 0 ? 100 * sum / evaluated : 50;
  FSummary.DontKnowMin = 100 * smallest;
  FSummary.DontKnowMax = 100 * largest;
  FSummary.Linear = FNet->IsLinearNet() ? 1 : 0;
}

TTestingEvaluation TStudy::EvaluateTestingGroups(std::uint64_t seed, int shuffles) {
  TTestingEvaluation e;
  if (busy_ || !FNet) return e;
  for (const auto& p : FTestYes) e.YesAnswers.push_back(EvaluatePerson(p));
  for (const auto& p : FTestNo) e.NoAnswers.push_back(EvaluatePerson(p));
  e.YesCount = static_cast<int>(e.YesAnswers.size());
  e.NoCount = static_cast<int>(e.NoAnswers.size());
  e.Reliability = ReliabilityPercent(e.YesAnswers, e.NoAnswers);
  e.Auc = RocAuc(e.YesAnswers, e.NoAnswers);
  common::TRandom shuffler(seed);
  e.Shuffles = std::max(0, shuffles);
  e.PValue = PermutationPValue(e.YesAnswers, e.NoAnswers, e.Shuffles, shuffler);
  return e;
}

}  // namespace workflow
