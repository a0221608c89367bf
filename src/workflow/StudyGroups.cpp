// "Step 3: Create Randomize Groups", "Randomize Testing Group" and the four
// group lists.
//
// Every random number of a step is drawn first, on the calling thread and in
// the order of the one-chart-after-another algorithm; only then are the
// persons' factors computed on all cores. So the groups, their factors and
// everything computed from them later depend on the seed alone.

#include <algorithm>
#include <array>
#include <cmath>

#include "workflow/Breather.h"
#include "workflow/BusyScope.h"
#include "workflow/ControlMaker.h"
#include "workflow/OrderedParallel.h"
#include "workflow/Study.h"

namespace workflow {

namespace {

// The random choices of one chart of step 3.
struct TChartDraw {
  TControlDraw Control;
  bool Testing = false;
};

int Percent(int i, int n) {
  return n > 0 ? static_cast<int>(static_cast<long long>(i) * 100 / n) : 0;
}

}  // namespace

double ReflectInside(double t, double shift, double lo, double hi) {
  if (!(hi > lo)) return lo;
  const double width = hi - lo;
  // Reflection at both ends is a fold with period 2 width.
  double x = std::fmod(t + shift - lo, 2 * width);
  if (x < 0) x += 2 * width;
  return lo + (x <= width ? x : 2 * width - x);
}

void TStudy::FreeGroups() {
  if (busy_) return;
  FLearnYes.clear();
  FLearnNo.clear();
  FTestYes.clear();
  FTestNo.clear();
}

void TStudy::CreateRandomizeGroups(std::uint64_t seed, const TStudyCallbacks& callbacks) {
  if (busy_) return;
  FRandom.Seed(seed);
  const double p = FOptions.TestGroupPercent;
  FreeGroups();
  const int n = ChartCount();
  if (n < 6) return;

  const double t = MeanDistance();
  FGroupsMeanDistance = t;
  const TControlMethod method = MethodOf(FCharts, FOptions.Mix, t);
  std::vector<TChartDraw> draws(static_cast<std::size_t>(n));
  for (auto& d : draws) {
    d.Control = DrawControl(method, n, FRandom);
    d.Testing = FRandom.Uniform() < p / 100;
  }

  groupsModel_ = ModelFingerprint();
  const natal::TFactorPlan plan = natal::MakeFactorPlan(FModel);
  std::vector<natal::TNatalPerson> yes(static_cast<std::size_t>(n)),
      no(static_cast<std::size_t>(n));
  auto work = [&](int i) {
    const auto& chart = FCharts[static_cast<std::size_t>(i)];
    const auto& d = draws[static_cast<std::size_t>(i)];
    const double eventMoment = natal::EventMomentFromName(chart.Name.View());
    auto& y = yes[static_cast<std::size_t>(i)];
    y = natal::TNatalPerson::CreateFromChart(chart, eventMoment, 0, 0);
    y.ComputeFactors(FModel, plan);
    auto& c = no[static_cast<std::size_t>(i)];
    c = MakeControl(FCharts, i, d.Control, method, eventMoment);
    c.ComputeFactors(FModel, plan);
  };

  TBreather breather(callbacks.Breathe);
  auto before = [&](int i) {
    breather.Tick();
    return !(callbacks.Progress && callbacks.Progress(Percent(i, n)));
  };
  auto commit = [&](int i) {
    const auto k = static_cast<std::size_t>(i);
    if (draws[k].Testing) {
      FTestYes.push_back(std::move(yes[k]));
      FTestNo.push_back(std::move(no[k]));
    } else {
      FLearnYes.push_back(std::move(yes[k]));
      FLearnNo.push_back(std::move(no[k]));
    }
  };
  const TBusyScope busy(*this);
  RunOrdered(n, ThreadCount(n), work, before, commit);
}

void TStudy::RandomizeTestingGroup(std::uint64_t seed, const TStudyCallbacks& callbacks) {
  if (busy_) return;
  FRandom.Seed(seed);
  if (ChartCount() < 6) return;
  const double range = FOptions.RandomizeTestDT * FMeanDistance;
  std::vector<natal::TNatalPerson*> persons;
  for (auto* group : {&FTestYes, &FTestNo})
    for (auto& person : *group) {
      person.ShiftBirthTime(range, FRandom);
      persons.push_back(&person);
    }
  const int n = static_cast<int>(persons.size());
  const natal::TFactorPlan plan = natal::MakeFactorPlan(FModel);
  TBreather breather(callbacks.Breathe);
  const TBusyScope busy(*this);
  RunOrdered(
      n, ThreadCount(n),
      [&](int i) { persons[static_cast<std::size_t>(i)]->ComputeFactors(FModel, plan); },
      [&](int i) {
        // No "Break" here: every testing person is recomputed.
        breather.Tick();
        if (callbacks.Progress) callbacks.Progress(Percent(i, n));
        return true;
      },
      {});
}

std::vector<std::string> TStudy::GroupLines(TGroup group) const {
  std::vector<std::string> lines;
  for (const auto& person : Group(group)) lines.push_back(person.Describe());
  return lines;
}

std::string TStudy::GroupHint(TGroup group) const {
  return std::to_string(Group(group).size()) + " Charts";
}

}  // namespace workflow
