// Long operations driven through the window: the learning run with both
// "Break" buttons, the threshold's message, group creation with the
// progress window, the testing-group noise, the gauges, "Randomize NN", the
// options dialog and closing the window while a run is under way.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "WindowFixtures.h"
#include "common/ui/ProgressWindow.h"
#include "workflow/ui/BusyAnimation.h"
#include "workflow/ui/Gauge.h"
#include "workflow/ui/MainWindow.h"
#include "workflow/ui/OptionsDialog.h"
#include "workflow/ui/ReliabilityWindow.h"
#include "workflow/ui/TextBox.h"

namespace workflow_ui {
namespace {

using window_test::Scratch;

// A window with `charts` charts, a Moon-in-signs model of 12 events and
// groups (half of the charts testing). The window's seed is fixed (its
// default), and its runs have no threshold: they end by "Break" or at
// kStepLimit steps, never by a message box a test did not ask for (a test
// that wants a threshold sets it).
class GroupsReady : public ::testing::Test {
 protected:
  static constexpr std::int64_t kStepLimit = 3000000;

  void Prepare(const std::vector<chartdata::TChartRecord>& charts) {
    form.SetCommandLine({scratch.Charts(charts), scratch.MoonModel(12)});
    form.show();
    form.Controls().TestGroup->setValue(50);
    QSpinBox* threshold = form.ReliabilityWindow().TestingThresholdEdit();
    threshold->setMaximum(101);  // a reliability never reaches 101 %
    threshold->setValue(101);
    study().FOptions.MaxSteps = kStepLimit;
    form.BitBtn1Click();
    ASSERT_FALSE(study().FLearnYes.empty());
    ASSERT_FALSE(study().FTestYes.empty());
    form.Timer1Timer();
    ASSERT_TRUE(form.Controls().Learn->isEnabled());
    study().FOptions.StopLearnReliability.reset();
  }
  workflow::TStudy& study() { return form.Study(); }

  Scratch scratch;
  TForm1 form;
};

TEST_F(GroupsReady, BreakEndsTheRunWhileTheWindowLives) {
  Prepare(window_test::SpacedCharts(40));
  const auto& c = form.Controls();
  QSignalSpy ticks(form.Timer1(), &QTimer::timeout);
  bool checkedDuringRun = false;
  // Once the run has made some steps and the 500 ms timer has fired during
  // it, the window is checked, then "Break" is pressed.
  const int ticksBefore = ticks.count();
  window_test::WhenTrue(
      &form, [&] { return study().FStep > 2000 && ticks.count() >= ticksBefore + 2; },
      [&] {
        checkedDuringRun = true;
        EXPECT_TRUE(study().FLearning);
        EXPECT_FALSE(c.Step1Panel->isEnabled());
        EXPECT_FALSE(c.Step2Panel->isEnabled());
        EXPECT_FALSE(c.Learn->isEnabled());
        EXPECT_FALSE(c.CreateGroups->isEnabled());
        EXPECT_TRUE(c.Break->isEnabled());
        EXPECT_TRUE(c.StepCounter->text().endsWith(" Step "));
        EXPECT_TRUE(form.ReliabilityWindow().isVisible());
        EXPECT_TRUE(form.ReliabilityWindow().TestingThresholdEdit()->isVisible());
        // Pressing "Step 3" meanwhile must not free the groups under the run.
        const auto learning = study().FLearnYes.size();
        form.BitBtn1Click();
        EXPECT_EQ(study().FLearnYes.size(), learning);
        c.Break->click();
      });
  form.SpeedButton3Click();
  EXPECT_TRUE(checkedDuringRun);
  EXPECT_LT(study().FStep, kStepLimit);  // ended by "Break"
  EXPECT_FALSE(study().FLearning);
  EXPECT_GT(study().FStep, 500);
  EXPECT_GT(study().FLearnHistory.Count(), 0);
  EXPECT_EQ(c.StepCounter->text(), QString("%1 Step ").arg(study().FStep));
  EXPECT_TRUE(c.WTexts[0]->text().startsWith("Av \"YES\"="));
  EXPECT_TRUE(c.LearningReliability->text().startsWith("Learning Reliability="));
  EXPECT_TRUE(c.Step1Panel->isEnabled());
  EXPECT_TRUE(c.Learn->isEnabled());
}

TEST_F(GroupsReady, TheReliabilityWindowsBreakEndsTheRunToo) {
  Prepare(window_test::SpacedCharts(30));
  window_test::WhenTrue(
      &form, [&] { return study().FStep > 1000; },
      [&] { form.ReliabilityWindow().BreakButton()->click(); });
  form.SpeedButton3Click();
  EXPECT_FALSE(study().FLearning);
  EXPECT_GT(study().FStep, 1000);
  EXPECT_LT(study().FStep, kStepLimit);
}

TEST_F(GroupsReady, TheTestingThresholdEndsTheRunWithItsMessage) {
  // The Moon in Aries in every chart: the model sees the controls at once.
  Prepare(window_test::MoonInSignCharts(60, 1));
  form.Controls().Recalculate->setValue(10);
  form.ReliabilityWindow().TestingThresholdEdit()->setValue(1);
  study().FOptions.MaxSteps = 200000;
  QString message;
  window_test::WhenModal(&form, [&](QDialog* d) {
    auto* box = qobject_cast<QMessageBox*>(d);
    ASSERT_NE(box, nullptr);
    message = box->text();
    EXPECT_TRUE(box->windowTitle().isEmpty());
    box->accept();
  });
  form.SpeedButton3Click();
  EXPECT_EQ(study().FStep % 10, 0);
  EXPECT_LT(study().FStep, 200000);
  EXPECT_GE(study().FTestReliability, 1.0);
  const QRegularExpression text(
      "^The learning process is finished\\.The reliability is ([ 0-9.]{5,})%$");
  const auto match = text.match(message);
  ASSERT_TRUE(match.hasMatch()) << message.toStdString();
  EXPECT_NEAR(match.captured(1).trimmed().toDouble(), study().FTestReliability, 0.05);
  EXPECT_TRUE(form.Controls().TestReliability->text().startsWith("Test Reliability="));
}

// The reliability window's controls do what they say, also after a run has
// started: the LEARNING threshold ends a run as the TESTING one does, both
// stay in view, and there is no button without an effect.
TEST_F(GroupsReady, TheLearningThresholdEndsTheRunAndTheControlsStay) {
  Prepare(window_test::MoonInSignCharts(60, 1));
  auto& reliability = form.ReliabilityWindow();
  form.Controls().Recalculate->setValue(10);
  reliability.TestingThresholdEdit()->setValue(80);
  reliability.LearningThresholdEdit()->setValue(1);
  EXPECT_EQ(study().FOptions.StopTestReliability, 80);
  ASSERT_TRUE(study().FOptions.StopLearnReliability);
  EXPECT_EQ(*study().FOptions.StopLearnReliability, 1);
  study().FOptions.MaxSteps = 200000;
  QString message;
  window_test::WhenModal(&form, [&](QDialog* d) {
    if (auto* box = qobject_cast<QMessageBox*>(d)) message = box->text();
    d->accept();
  });
  form.SpeedButton3Click();
  EXPECT_LT(study().FStep, 200000);
  EXPECT_TRUE(message.startsWith("The learning process is finished.The learning reliability is "))
      << message.toStdString();
  EXPECT_GE(100 * study().FSummary.LearnReliability, 1.0);
  EXPECT_TRUE(reliability.TestingThresholdEdit()->isVisible());
  EXPECT_TRUE(reliability.LearningThresholdEdit()->isVisible());
  for (QPushButton* button : reliability.findChildren<QPushButton*>())
    EXPECT_TRUE(button->text() == "Break") << button->text().toStdString();
  // Changed after the run, the value reaches the study at once.
  reliability.LearningThresholdEdit()->setValue(90);
  EXPECT_EQ(*study().FOptions.StopLearnReliability, 90);
}

// Groups made for another model: "Step 4" is off, the page says why, and
// "Write NN" refuses with the same words.
TEST_F(GroupsReady, StaleGroupsDisableStep4AndRefuseWriteNN) {
  Prepare(window_test::SpacedCharts(30));
  const auto& c = form.Controls();
  EXPECT_TRUE(c.StepWarning->isHidden());
  c.Models->item(0)->setSelected(true);
  c.DeleteEvents->click();
  ASSERT_EQ(study().EventCount(), 11);
  form.Timer1Timer();
  EXPECT_FALSE(c.Learn->isEnabled());
  EXPECT_FALSE(c.StepWarning->isHidden());
  EXPECT_EQ(c.StepWarning->text(), workflow::StaleGroupsMessage);
  QString refusal;
  window_test::WhenModal(&form, [&](QDialog* d) {
    if (auto* box = qobject_cast<QMessageBox*>(d)) refusal = box->text();
    d->accept();
  });
  form.SpeedButton3Click();
  EXPECT_EQ(refusal, workflow::StaleGroupsMessage);
  EXPECT_EQ(study().FStep, 0);

  form.BitBtn1Click();
  form.Timer1Timer();
  EXPECT_TRUE(c.Learn->isEnabled());
  EXPECT_TRUE(c.StepWarning->isHidden());
}

TEST_F(GroupsReady, RandomizeNNShowsZeroPointsEverywhere) {
  Prepare(window_test::SpacedCharts(20));
  window_test::WhenTrue(
      &form, [&] { return study().FStep > 1000; }, [&] { form.SpeedButton4Click(); });
  form.SpeedButton3Click();
  ASSERT_LT(study().FStep, kStepLimit);
  form.Controls().RandomizeNN->click();
  for (int g = 0; g < 4; ++g) {
    SCOPED_TRACE(g);
    auto* model = form.Controls().GroupLists[g]->model();
    ASSERT_GT(model->rowCount(), 0);
    for (int row = 0; row < model->rowCount(); ++row)
      EXPECT_TRUE(model->index(row, 0).data().toString().contains("W=0.00 points"));
  }
}

TEST_F(GroupsReady, DontKnowLevelAndRandomizeTestingGroup) {
  Prepare(window_test::SpacedCharts(20));
  const auto& c = form.Controls();
  c.DontKnow->click();
  EXPECT_FALSE(common_ui::TTT_Progr::Instance().isVisible());
  const auto& summary = study().FSummary;
  EXPECT_LE(summary.DontKnowMin, summary.DontKnowLevel);
  EXPECT_LE(summary.DontKnowLevel, summary.DontKnowMax);
  EXPECT_GT(summary.DontKnowMax, 0);

  // The animation runs while the testing persons are recomputed.
  bool animated = false;
  QTimer::singleShot(0, &form, [&] { animated = c.Animation->Running() && form.Busy(); });
  const double before = study().FTestYes[0].Birth.Time;
  c.RandomizeDT->setValue(1);
  c.RandomizeTesting->click();
  EXPECT_TRUE(animated);
  EXPECT_FALSE(c.Animation->Running());
  EXPECT_TRUE(c.Animation->isHidden());
  EXPECT_NE(study().FTestYes[0].Birth.Time, before);
}

// The window draws the seeds of its groups from the seed it was made with:
// the same seed makes the same groups, another seed others.
TEST(WindowSeed, TheGroupsFollowTheWindowsSeed) {
  Scratch scratch;
  const QString charts = scratch.Charts(window_test::SpacedCharts(30));
  const QString model = scratch.MoonModel(12);
  auto groupsOf = [&](std::uint64_t seed) {
    TForm1 form(nullptr, seed);
    form.SetCommandLine({charts, model});
    form.show();
    form.BitBtn1Click();
    std::vector<double> moments;
    const auto& s = form.Study();
    for (const auto* group : {&s.FLearnYes, &s.FLearnNo, &s.FTestYes, &s.FTestNo}) {
      moments.push_back(-1);  // group boundary
      for (const auto& p : *group)
        moments.push_back(p.Birth.Year * 400.0 + p.Birth.Month * 32 + p.Birth.Day +
                          p.Birth.Time / 25);
    }
    return moments;
  };
  const auto first = groupsOf(7);
  EXPECT_GT(first.size(), 30u);
  EXPECT_EQ(groupsOf(7), first);
  EXPECT_NE(groupsOf(8), first);
}

TEST_F(GroupsReady, BreakInTheProgressWindowLeavesPartialGroups) {
  Prepare(window_test::SpacedCharts(60));
  bool progressShown = false;
  QTimer::singleShot(0, &form, [&] {
    progressShown = common_ui::TTT_Progr::Instance().isVisible();
    EXPECT_FALSE(form.Controls().Step1Panel->isEnabled());
    common_ui::TTT_Progr::Instance().BitBtn1()->click();
  });
  form.BitBtn1Click();
  EXPECT_TRUE(progressShown);
  EXPECT_FALSE(common_ui::TTT_Progr::Instance().isVisible());
  const auto made = study().FLearnYes.size() + study().FTestYes.size();
  EXPECT_LT(made, 60u);
  EXPECT_EQ(study().FLearnYes.size(), study().FLearnNo.size());
  EXPECT_EQ(form.Controls().GroupLists[0]->model()->rowCount(),
            static_cast<int>(study().FLearnYes.size()));
}

TEST_F(GroupsReady, ClosingDuringARunBreaksItAndClosesAfterwards) {
  Prepare(window_test::SpacedCharts(20));
  window_test::WhenTrue(
      &form, [&] { return study().FStep > 1000; }, [&] { form.close(); });
  form.SpeedButton3Click();
  EXPECT_LT(study().FStep, kStepLimit);  // the close ended the run
  EXPECT_FALSE(study().FLearning);
  EXPECT_TRUE(window_test::WaitUntil([&] { return !form.isVisible(); }));
}

// The green line of a gauge sits at W, held within the scale.
TEST(Gauges, ValueBeyondTheScaleIsHeldAtItsEdges) {
  TForm1 form;
  form.show();
  auto& summary = form.Study().FSummary;
  summary.LearnYesW = 130;
  summary.TestYesW = -5;
  summary.LearnNoW = 50;
  const QImage learnYes = form.Controls().Gauges[0]->grab().toImage();
  const QImage testYes = form.Controls().Gauges[1]->grab().toImage();
  const QImage learnNo = form.Controls().Gauges[2]->grab().toImage();
  ASSERT_EQ(learnYes.width(), 320);
  ASSERT_EQ(learnYes.height(), 24);
  const QColor green(Qt::green);
  EXPECT_EQ(learnYes.pixelColor(319, 0), green);
  EXPECT_EQ(testYes.pixelColor(0, 0), green);
  EXPECT_NE(learnNo.pixelColor(319, 0), green);
  EXPECT_EQ(learnNo.pixelColor(160, 0), green);
  // The "I don't know" mark: white, 9 pixels up from the bottom edge at 50.
  EXPECT_EQ(learnYes.pixelColor(160, 23), QColor(Qt::white));
  EXPECT_NE(learnYes.pixelColor(160, 10), QColor(Qt::white));
}

TEST(OptionsDialog, OkStoresTheSettingsCancelDoesNot) {
  TForm1 form;
  auto& settings = form.Study().FSettings;
  const neural::TNetSettings original = settings;
  window_test::WhenModal(&form, [](QDialog* d) {
    auto* dialog = qobject_cast<TWKestrovaOpt*>(d);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Neuro Net Options");
    dialog->LearningRateEdit()->setValue(0.25);
    dialog->reject();
  });
  form.Controls().Options->click();
  EXPECT_EQ(settings, original);

  window_test::WhenModal(&form, [](QDialog* d) {
    auto* dialog = qobject_cast<TWKestrovaOpt*>(d);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->InputHiddenBox()->currentText(), "Sigmoid");
    EXPECT_EQ(dialog->HiddenOutputBox()->currentText(), "Linear");
    dialog->LearningRateEdit()->setValue(0.25);
    dialog->MomentumEdit()->setValue(0.5);
    dialog->NoiseEdit()->setValue(0.12345);
    dialog->SigmoidEdit()->setValue(2.5);
    dialog->InputHiddenBox()->setCurrentIndex(2);
    dialog->HiddenOutputBox()->setCurrentIndex(-1);  // no selection: kind unchanged
    dialog->accept();
  });
  form.Controls().Options->click();
  EXPECT_DOUBLE_EQ(settings.LearningRate, 0.25);
  EXPECT_DOUBLE_EQ(settings.Momentum, 0.5);
  EXPECT_DOUBLE_EQ(settings.Noise, 0.12345);
  EXPECT_DOUBLE_EQ(settings.SigmoidCoefficient, 2.5);
  EXPECT_EQ(settings.ActivationKinds[0], 2);
  EXPECT_EQ(settings.ActivationKinds[1], original.ActivationKinds[1]);
}

TEST(ReliabilityWindow, ShowsTheHistoriesAndStaysOnTop) {
  TForm1 form;
  form.show();
  form.Controls().ShowReliability->click();
  auto& window = form.ReliabilityWindow();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), "Neuro Net Learning");
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window.TestingThreshold(), 25);
  EXPECT_EQ(window.LearningThreshold(), 85);
  EXPECT_EQ(form.Study().FOptions.StopTestReliability, 25);
  EXPECT_EQ(form.Study().FOptions.StopLearnReliability, 85);
  // Its "Break" does nothing before a run has given it the flag.
  window.BreakButton()->click();
  EXPECT_FALSE(form.Study().FBreak);
  form.Study().FLearnHistory.Add(10);
  form.Study().FLearnHistory.Add(40);
  form.Study().FTestHistory.Add(-5);
  form.Study().FTestHistory.Add(15);
  window.SetSteps(1000);
  const QImage plot = window.Plot()->grab().toImage();
  int red = 0, blue = 0;
  for (int y = 0; y < plot.height(); ++y)
    for (int x = 0; x < plot.width(); ++x) {
      const QColor p = plot.pixelColor(x, y);
      red += p == QColor(Qt::red);
      blue += p == QColor(Qt::blue);
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(blue, 50);
  window.ShowLearningBox()->setChecked(false);
  const QImage testingOnly = window.Plot()->grab().toImage();
  int blueAfter = 0;
  for (int y = 0; y < testingOnly.height(); ++y)
    for (int x = 0; x < testingOnly.width(); ++x)
      blueAfter += testingOnly.pixelColor(x, y) == QColor(Qt::blue);
  EXPECT_LT(blueAfter, blue);  // only the "Learning max=" line is left in blue
}

}  // namespace
}  // namespace workflow_ui
