// Measures a learning run inside the main window against the same run of
// the bare study (what the command line does), and how soon "Break" ends a
// run. Bare and window runs alternate three times and the best of each
// counts, so that other load on the machine weighs less; the processor time
// of the process is shown beside the wall time. Prints the figures; exits
// non-zero when the best window run is slower than 80 % of the best bare
// run or "Break" takes half a second or more.
//
//   neuro_responsiveness [STEPS]   (default 200000), with the demonstration
//                                  files beside the program

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <ctime>

#include "common/Strings.h"
#include "workflow/ui/MainWindow.h"
#include "workflow/ui/ReliabilityWindow.h"

namespace {

struct TRun {
  double seconds = 0;
  double cpuSeconds = 0;  // processor time of the whole process meanwhile
  std::int64_t steps = 0;
  double StepsPerSecond() const { return seconds > 0 ? steps / seconds : 0; }
  double StepsPerCpuSecond() const { return cpuSeconds > 0 ? steps / cpuSeconds : 0; }
};

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The same groups and network for every run: a fresh network from the same
// seed, learning from step 1.
void ResetNetwork(workflow::TStudy& study) {
  study.FRandom.Seed(11);
  study.RebuildNetwork();
}

TRun BareRun(workflow::TStudy& study, std::int64_t steps) {
  ResetNetwork(study);
  study.FOptions.MaxSteps = steps;
  QElapsedTimer clock;
  clock.start();
  const double cpu = CpuSeconds();
  const workflow::TLearnResult r = study.LearnNeuroNet();
  return {clock.nsecsElapsed() / 1e9, CpuSeconds() - cpu, r.Steps};
}

TRun WindowRun(workflow_ui::TForm1& form, std::int64_t steps, int& timerTicks) {
  ResetNetwork(form.Study());
  form.Study().FOptions.MaxSteps = steps;
  QSignalSpy ticks(form.Timer1(), &QTimer::timeout);
  QElapsedTimer clock;
  clock.start();
  const double cpu = CpuSeconds();
  form.SpeedButton3Click();
  timerTicks = static_cast<int>(ticks.count());
  return {clock.nsecsElapsed() / 1e9, CpuSeconds() - cpu, form.Study().FStep};
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");  // as the programs do
  const std::int64_t steps = argc > 1 ? std::atoll(argv[1]) : 200000;
  const QString folder = QString::fromLocal8Bit(common::ProgramFolder().c_str());

  workflow_ui::TForm1 form;
  form.SetCommandLine({folder + "earthqk.TSJ", folder + "earthqk.HYP"});
  form.show();
  // The groups tab in front: its lists, texts and gauges repaint at every
  // recalculation, as a user sees the run.
  form.Controls().PageControl->setCurrentIndex(2);
  QElapsedTimer clock;
  clock.start();
  form.BitBtn1Click();
  const double groupSeconds = clock.nsecsElapsed() / 1e9;
  auto& study = form.Study();
  std::printf("charts %d, events %d, groups %zu/%zu/%zu/%zu made in %.2f s\n", study.ChartCount(),
              study.EventCount(), study.FLearnYes.size(), study.FTestYes.size(),
              study.FLearnNo.size(), study.FTestNo.size(), groupSeconds);
  if (study.FLearnYes.empty() || study.FTestYes.empty()) return 1;
  // No threshold stop: every run makes all its steps.
  form.ReliabilityWindow().TestingThresholdEdit()->setValue(80);
  study.FOptions.StopTestReliability = 1e9;
  study.FOptions.StopLearnReliability.reset();

  TRun bestBare, bestWindow;
  for (int round = 1; round <= 3; ++round) {
    int ticks = 0;
    const TRun bare = BareRun(study, steps);
    const TRun window = WindowRun(form, steps, ticks);
    std::printf(
        "round %d: bare %.0f steps/s (%.0f per cpu s), window %.0f steps/s (%.0f per cpu s, %d "
        "timer ticks)\n",
        round, bare.StepsPerSecond(), bare.StepsPerCpuSecond(), window.StepsPerSecond(),
        window.StepsPerCpuSecond(), ticks);
    if (bare.StepsPerSecond() > bestBare.StepsPerSecond()) bestBare = bare;
    if (window.StepsPerSecond() > bestWindow.StepsPerSecond()) bestWindow = window;
  }
  const double ratio = bestWindow.StepsPerSecond() / bestBare.StepsPerSecond();
  std::printf(
      "best: window %.0f steps/s = %.1f %% of the bare study's %.0f steps/s (processor time: %.1f "
      "%%)\n",
      bestWindow.StepsPerSecond(), 100 * ratio, bestBare.StepsPerSecond(),
      100 * bestWindow.StepsPerCpuSecond() / bestBare.StepsPerCpuSecond());

  // "Break" pressed at several moments of an endless run.
  study.FOptions.MaxSteps = 100000000;
  qint64 worst = 0;
  for (int delay : {250, 600, 1100}) {
    QElapsedTimer sinceBreak;
    QTimer::singleShot(delay, [&] {
      sinceBreak.start();
      form.Controls().Break->click();
    });
    form.SpeedButton3Click();
    worst = std::max(worst, sinceBreak.elapsed());
    std::printf("Break after %d ms: the run returned %lld ms later (step %lld)\n", delay,
                static_cast<long long>(sinceBreak.elapsed()), static_cast<long long>(study.FStep));
  }
  form.ReliabilityWindow().close();
  return ratio >= 0.8 && worst < 500 ? 0 : 1;
}
