// Measures a learning run inside the main window against the same run of
// the bare study (what the command line does), and how soon "Break" ends a
// run. Prints the figures; exits non-zero when a run inside the window is
// slower than 80 % of the bare one or "Break" takes half a second or more.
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
#include <cstdio>

#include "common/Strings.h"
#include "workflow/ui/MainWindow.h"
#include "workflow/ui/ReliabilityWindow.h"

namespace {

struct TRun {
  double seconds = 0;
  std::int64_t steps = 0;
  double StepsPerSecond() const { return seconds > 0 ? steps / seconds : 0; }
};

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
  const workflow::TLearnResult r = study.LearnNeuroNet();
  return {clock.nsecsElapsed() / 1e9, r.Steps};
}

TRun WindowRun(workflow_ui::TForm1& form, std::int64_t steps, int& timerTicks) {
  ResetNetwork(form.Study());
  form.Study().FOptions.MaxSteps = steps;
  QSignalSpy ticks(form.Timer1(), &QTimer::timeout);
  QElapsedTimer clock;
  clock.start();
  form.SpeedButton3Click();
  timerTicks = static_cast<int>(ticks.count());
  return {clock.nsecsElapsed() / 1e9, form.Study().FStep};
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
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
              study.EventCount(), study.FLearnYes.size(), study.FTestYes.size(), study.FLearnNo.size(),
              study.FTestNo.size(), groupSeconds);
  if (study.FLearnYes.empty() || study.FTestYes.empty()) return 1;
  // No threshold stop: every run makes all its steps.
  form.ReliabilityWindow().TestingThresholdEdit()->setValue(80);
  study.FOptions.StopTestReliability = 1e9;

  int ticks = 0;
  const TRun bare = BareRun(study, steps);
  const TRun window = WindowRun(form, steps, ticks);
  const TRun bareAgain = BareRun(study, steps);
  const double bareSpeed = std::max(bare.StepsPerSecond(), bareAgain.StepsPerSecond());
  const double ratio = window.StepsPerSecond() / bareSpeed;
  std::printf("bare study:  %.0f steps/s (%lld steps in %.2f s; again %.0f steps/s)\n", bare.StepsPerSecond(),
              static_cast<long long>(bare.steps), bare.seconds, bareAgain.StepsPerSecond());
  std::printf("in window:   %.0f steps/s (%lld steps in %.2f s, %d timer ticks) = %.1f %% of the bare run\n",
              window.StepsPerSecond(), static_cast<long long>(window.steps), window.seconds, ticks, 100 * ratio);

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
