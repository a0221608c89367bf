// "Step 3,4: Create Control Group and Learning NN": the control groups, the
// learning run, the reliability and the four gauges.

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ui/ProgressWindow.h"
#include "workflow/ui/BusyAnimation.h"
#include "workflow/ui/Gauge.h"
#include "workflow/ui/GroupListModel.h"
#include "workflow/ui/MainWindowInternal.h"
#include "workflow/ui/OptionsDialog.h"
#include "workflow/ui/ReliabilityWindow.h"
#include "workflow/ui/TextBox.h"

namespace workflow_ui {

namespace {

using workflow::TGroup;

// Each group's slot in c_.GroupBoxes, WTexts, GroupLists, Gauges and groupModels_, and in
// kListNames and kGaugeNames, is Index(group), not its position in kGroups.
constexpr TGroup kGroups[4] = {TGroup::LearnYes, TGroup::TestYes, TGroup::LearnNo, TGroup::TestNo};
const char* const kListNames[4] = {"ListBox1", "ListBox2", "ListBox3", "ListBox4"};
const char* const kGaugeNames[4] = {"PaintBox4", "PaintBox7", "PaintBox5", "PaintBox8"};
// The least time between full refreshes and between step counter texts during SpeedButton3Click.
constexpr qint64 kRunRefreshMs = 250;
constexpr qint64 kStepTextMs = 100;

int Index(TGroup g) { return static_cast<int>(g); }

void SetColour(QWidget* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

// Creates the button without a parent. It becomes a child when its layout is installed on the
// page.
QPushButton* Button(const QString& caption, const char* name) {
  auto* b = new QPushButton(caption);
  b->setObjectName(name);
  return b;
}

// The value the gauge of a group shows.
double GaugeValue(const neural::TNetSummary& s, TGroup g) {
  switch (g) {
    case TGroup::LearnYes:
      return s.LearnYesW;
    case TGroup::TestYes:
      return s.TestYesW;
    case TGroup::LearnNo:
      return s.LearnNoW;
    case TGroup::TestNo:
      break;
  }
  return s.TestNoW;
}

}  // namespace

// Builds one group's box and fills slot Index(group) of the form's arrays. Both Yes groups get a
// reliability text, and LearnYes also gets the button that opens the reliability window. The list
// shows a TGroupListModel of that group. The gauge is given two functions that read
// study_.FSummary, not copies of its values.
QWidget* TForm1::BuildGroupBox(TGroup group, const QString& caption) {
  const int i = Index(group);
  auto* box = new QGroupBox(caption);
  c_.GroupBoxes[i] = box;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(1, 2, 1, 2);
  layout->setSpacing(2);
  auto* header = new QHBoxLayout;
  c_.WTexts[i] = new TTextBox("W=", "Av \"YES\"=100.00 points", box);
  header->addWidget(c_.WTexts[i]);
  header->addStretch(1);
  if (group == TGroup::LearnYes || group == TGroup::TestYes) {
    auto* reliability = new TTextBox("", "Learning Reliability=-10.0%", box);
    reliability->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (group == TGroup::LearnYes ? c_.LearningReliability : c_.TestReliability) = reliability;
    header->addWidget(reliability);
  }
  if (group == TGroup::LearnYes) {
    c_.ShowReliability = new QToolButton(box);
    c_.ShowReliability->setObjectName("SpeedButton8");
    c_.ShowReliability->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    c_.ShowReliability->setToolTip("Neuro Net Learning");
    c_.ShowReliability->setAutoRaise(true);
    header->addWidget(c_.ShowReliability);
  }
  layout->addLayout(header);

  groupModels_[i] = new TGroupListModel(study_, group, this);
  auto* list = new QListView(box);
  list->setObjectName(kListNames[i]);
  list->setModel(groupModels_[i]);
  list->setUniformItemSizes(true);
  list->setToolTip(QString::fromStdString(study_.GroupHint(group)));
  c_.GroupLists[i] = list;
  layout->addWidget(list, 1);

  auto* gauge = new TGaugeBox([this, group] { return GaugeValue(study_.FSummary, group); },
                              [this] { return study_.FSummary.DontKnowLevel; }, box);
  gauge->setObjectName(kGaugeNames[i]);
  c_.Gauges[i] = gauge;
  layout->addWidget(gauge, 0, Qt::AlignHCenter);
  return box;
}

// Builds Steps 3 and 4: three button rows, a warning line, and two columns. Each column is a
// splitter with the learning box above the testing box. The widgets are created without a parent
// and are adopted when the page layout is set.
QWidget* TForm1::BuildStep34() {
  auto* page = new QWidget;
  c_.CreateGroups = Button("Step 3: Create Randomize Groups", "BitBtn1");
  c_.TestGroup = new QSpinBox;
  c_.TestGroup->setRange(1, 95);
  // TestGroupPercent is truncated to int and clamped to 1–95 by the box.
  c_.TestGroup->setValue(static_cast<int>(study_.FOptions.TestGroupPercent));
  c_.Mix = new QComboBox;
  c_.Mix->setObjectName("ComboBox2");
  c_.Mix->addItems({"Mix Year,Month ..", "Mix Data"});
  c_.RandomizeTesting = Button("Randomize Testing Group", "SpeedButton6");
  c_.RandomizeDT = new QDoubleSpinBox;
  c_.RandomizeDT->setRange(0, 10);
  c_.RandomizeDT->setDecimals(4);
  c_.RandomizeDT->setValue(study_.FOptions.RandomizeTestDT);
  c_.Animation = new TBusyAnimation;
  c_.Learn = Button("Step 4 : Learn Neuro Net", "SpeedButton3");
  c_.Break = Button("Break", "SpeedButton4");
  c_.RandomizeNN = Button("Randomize NN", "SpeedButton5");
  c_.Recalculate = new QSpinBox;
  c_.Recalculate->setRange(10, 1000000);
  c_.Recalculate->setValue(study_.FOptions.RecalculateAfter);
  c_.StepCounter = new TTextBox("0 Step ", "100000000 Step ");
  c_.StepCounter->setObjectName("StepCounter");
  c_.Options = Button(" Options", "BitBtn7");
  c_.DontKnow = Button("Calculate \"I don't know\" level", "BitBtn15");
  c_.Weights = Button("Weights", "Weights");
  c_.SaveReport = Button("Save report", "SaveReport");

  auto* row1 = new QHBoxLayout;
  row1->addWidget(c_.CreateGroups);
  row1->addWidget(new QLabel("Test Group="));
  row1->addWidget(c_.TestGroup);
  row1->addWidget(new QLabel("%"));
  row1->addWidget(c_.Mix);
  row1->addStretch(1);
  row1->addWidget(c_.Options);
  auto* row2 = new QHBoxLayout;
  row2->addWidget(c_.RandomizeTesting);
  row2->addWidget(new QLabel("dT="));
  row2->addWidget(c_.RandomizeDT);
  row2->addWidget(new QLabel("<T>"));
  row2->addWidget(c_.Animation);
  row2->addStretch(1);
  row2->addWidget(c_.DontKnow);
  row2->addWidget(c_.Weights);
  row2->addWidget(c_.SaveReport);
  auto* row3 = new QHBoxLayout;
  row3->addWidget(c_.Learn);
  row3->addWidget(c_.Break);
  row3->addWidget(c_.RandomizeNN);
  row3->addWidget(new QLabel("Recalculate after"));
  row3->addWidget(c_.Recalculate);
  row3->addWidget(new QLabel("Steps"));
  row3->addWidget(c_.StepCounter, 1);

  // Writes the new splitter into its reference parameter, which sets c_.YesSplitter and
  // c_.NoSplitter before their names are set below.
  auto makeColumn = [&](const QString& caption, TGroup learning, const QString& learningCaption,
                        TGroup testing, const QString& testingCaption, QSplitter*& splitter) {
    auto* outer = new QGroupBox(caption);
    auto* layout = new QVBoxLayout(outer);
    layout->setContentsMargins(0, 2, 0, 0);
    splitter = new QSplitter(Qt::Vertical, outer);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(BuildGroupBox(learning, learningCaption));
    splitter->addWidget(BuildGroupBox(testing, testingCaption));
    layout->addWidget(splitter);
    return outer;
  };
  auto* groups = new QHBoxLayout;
  groups->setSpacing(2);
  groups->addWidget(makeColumn("Control Group \"YES\"", TGroup::LearnYes, "Learning \"Yes\" Group",
                               TGroup::TestYes, "Testing \"Yes\" Group", c_.YesSplitter));
  groups->addWidget(makeColumn("Control Group \"NOT\"", TGroup::LearnNo, "Learning \"No\" Group",
                               TGroup::TestNo, "Testing \"No\" Group", c_.NoSplitter));
  c_.YesSplitter->setObjectName("Splitter2");
  c_.NoSplitter->setObjectName("Splitter3");

  // Why "Step 4" cannot run: groups of another model, or no network.
  c_.StepWarning = new QLabel;
  c_.StepWarning->setObjectName("StepWarning");
  c_.StepWarning->setWordWrap(true);
  SetColour(c_.StepWarning, Qt::red);
  c_.StepWarning->hide();

  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addLayout(row1);
  layout->addLayout(row2);
  layout->addLayout(row3);
  layout->addWidget(c_.StepWarning);
  layout->addLayout(groups, 1);

  connect(c_.CreateGroups, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  connect(c_.RandomizeTesting, &QPushButton::clicked, this, &TForm1::SpeedButton6Click);
  connect(c_.Learn, &QPushButton::clicked, this, &TForm1::SpeedButton3Click);
  connect(c_.Break, &QPushButton::clicked, this, &TForm1::SpeedButton4Click);
  connect(c_.RandomizeNN, &QPushButton::clicked, this, &TForm1::SpeedButton5Click);
  // c_.ShowReliability exists only once the LearnYes box has been built by makeColumn, so this
  // connect must come after it.
  connect(c_.ShowReliability, &QToolButton::clicked, this, &TForm1::SpeedButton8Click);
  connect(c_.DontKnow, &QPushButton::clicked, this, &TForm1::BitBtn15Click);
  connect(c_.Options, &QPushButton::clicked, this, &TForm1::BitBtn7Click);
  connect(c_.Weights, &QPushButton::clicked, this, &TForm1::WeightsClick);
  connect(c_.SaveReport, &QPushButton::clicked, this, &TForm1::SaveReportClick);
  // Copies the moved splitter's sizes to the other one, so both testing boxes stay at the same
  // height.
  connect(c_.YesSplitter, &QSplitter::splitterMoved, this,
          [this] { KeepTestingBoxesLevel(c_.YesSplitter, c_.NoSplitter); });
  connect(c_.NoSplitter, &QSplitter::splitterMoved, this,
          [this] { KeepTestingBoxesLevel(c_.NoSplitter, c_.YesSplitter); });
  return page;
}

// Writes widget changes into study_.FOptions. It uses c_.DTMin from Step 1 and reliab_, so both
// must exist first. The lambdas hold a reference to the options.
void TForm1::ConnectOptions() {
  auto& o = study_.FOptions;
  connect(c_.DTMin, &QDoubleSpinBox::valueChanged, this, [&o](double v) { o.DeleteCloseDays = v; });
  connect(c_.TestGroup, &QSpinBox::valueChanged, this, [&o](int v) { o.TestGroupPercent = v; });
  // An emptied combo box reports -1, which is ignored.
  connect(c_.Mix, &QComboBox::currentIndexChanged, this, [&o](int i) {
    if (i >= 0) o.Mix = static_cast<workflow::TMixChoice>(i);
  });
  connect(c_.RandomizeDT, &QDoubleSpinBox::valueChanged, this,
          [&o](double v) { o.RandomizeTestDT = v; });
  connect(c_.Recalculate, &QSpinBox::valueChanged, this, [&o](int v) { o.RecalculateAfter = v; });
  // The reliability window's thresholds, also while a run goes on.
  o.StopTestReliability = reliab_->TestingThreshold();
  o.StopLearnReliability = reliab_->LearningThreshold();
  connect(reliab_->TestingThresholdEdit(), &QSpinBox::valueChanged, this,
          [&o](int v) { o.StopTestReliability = v; });
  connect(reliab_->LearningThresholdEdit(), &QSpinBox::valueChanged, this,
          [&o](int v) { o.StopLearnReliability = v; });
}

void TForm1::KeepTestingBoxesLevel(QSplitter* moved, QSplitter* other) {
  other->setSizes(moved->sizes());
}

// Refreshes all four list models and their tooltips.
void TForm1::ShowGroups() {
  for (TGroup g : kGroups) {
    groupModels_[Index(g)]->Refresh();
    c_.GroupLists[Index(g)]->setToolTip(QString::fromStdString(study_.GroupHint(g)));
  }
}

// A reliability above 0 is drawn in red, and 0 or below in blue.
void TForm1::UpdateReliabilityTexts() {
  for (TGroup g : kGroups)
    c_.WTexts[Index(g)]->setText(QString::fromStdString(study_.AverageText(g)));
  c_.LearningReliability->setText(QString::fromStdString(study_.LearningReliabilityText()));
  SetColour(c_.LearningReliability, study_.FSummary.LearnReliability > 0 ? Qt::red : Qt::blue);
  c_.TestReliability->setText(QString::fromStdString(study_.TestReliabilityText()));
  SetColour(c_.TestReliability, study_.FSummary.TestReliability > 0 ? Qt::red : Qt::blue);
}

// A seed is drawn in both cases. Below 6 charts no progress window is shown, and the lists are
// refreshed either way.
void TForm1::BitBtn1Click() {
  if (Busy() || study_.FLearning) return;
  TBusyScope busy(*this);
  const std::uint64_t seed = study_.NextSeed();
  if (study_.ChartCount() < 6) {
    study_.CreateRandomizeGroups(seed);  // empties the groups and stops
  } else {
    study_.CreateRandomizeGroups(seed, ProgressCallbacks("Calculate ..."));
    common_ui::CloseProgress();
  }
  ShowGroups();
}

// Below 6 charts it returns before the busy scope and the animation. Otherwise the study's Breathe
// callback is TForm1::Breathe while the busy animation runs.
void TForm1::SpeedButton6Click() {
  if (Busy() || study_.FLearning) return;
  const std::uint64_t seed = study_.NextSeed();
  if (study_.ChartCount() < 6) {
    study_.RandomizeTestingGroup(seed);  // seeds and stops
    return;
  }
  TBusyScope busy(*this);
  c_.Animation->Start();
  workflow::TStudyCallbacks callbacks;
  callbacks.Breathe = &TForm1::Breathe;
  study_.RandomizeTestingGroup(seed, callbacks);
  c_.Animation->Stop();
}

void TForm1::SpeedButton3Click() {
  if (Busy() || study_.FLearning) return;
  // Without all four groups and a network the button does nothing and gives no message.
  if (study_.FLearnYes.empty() || study_.FLearnNo.empty() || study_.FTestYes.empty() ||
      study_.FTestNo.empty() || !study_.FNet)
    return;
  if (study_.GroupsStale()) {
    QMessageBox::warning(this, QString(), workflow::StaleGroupsMessage);
    return;
  }
  // Each run counts steps from 0 and opens the reliability window, which gets a pointer to the
  // break flag.
  study_.FStep = 0;
  SpeedButton8Click();
  reliab_->SetBreakFlag(&study_.FBreak);

  // The step counter, lists, texts, gauges and plot follow the run at most
  // every kStepTextMs and kRunRefreshMs: each repaint costs about as much
  // as a thousand learning steps, and recalculations come every few
  // milliseconds; the window still processes its messages every 15 ms.
  QElapsedTimer sinceRefresh, sinceStepText;
  bool refreshPending = false;
  // Redraws everything that follows the run and clears the pending mark.
  auto refresh = [this, &refreshPending, &sinceRefresh] {
    ShowGroups();
    UpdateReliabilityTexts();
    RepaintGauges();
    reliab_->SetSteps(study_.FStep);
    reliab_->Plot()->update();
    refreshPending = false;
    sinceRefresh.restart();
  };
  workflow::TLearnCallbacks callbacks;
  callbacks.Breathe = [this, &sinceStepText] {
    // The first call paints, because the timer has not started yet.
    if (!sinceStepText.isValid() || sinceStepText.elapsed() >= kStepTextMs) {
      c_.StepCounter->setText(QString::number(study_.FStep) + " Step ");
      sinceStepText.restart();
    }
    Breathe();
  };
  // Marks a refresh as due and redraws only when 250 ms have passed. With recalculations at 0,
  // 100, 200 and 300 ms, the redraws come at 0 and 300 ms, and any later one left pending is drawn
  // after the run.
  callbacks.Recalculated = [&] {
    refreshPending = true;
    if (!sinceRefresh.isValid() || sinceRefresh.elapsed() >= kRunRefreshMs) refresh();
  };
  workflow::TLearnResult result;
  {
    // The busy scope ends before the final refresh, and a close asked for during the run then
    // takes place.
    TBusyScope busy(*this);
    result = study_.LearnNeuroNet(callbacks);
  }
  if (refreshPending) refresh();
  c_.StepCounter->setText(QString::number(study_.FStep) + " Step ");
  reliab_->SetSteps(study_.FStep);
  reliab_->Plot()->update();
  // After a pending close, no message boxes are shown.
  if (closePending_) return;
  if (result.End == workflow::TLearnEnd::Threshold) {
    QMessageBox box(QMessageBox::NoIcon, QString(), QString::fromStdString(result.Message),
                    QMessageBox::Ok, this);
    box.exec();
  } else if (result.End == workflow::TLearnEnd::Error) {
    QMessageBox::critical(this, QString(), QString::fromStdString(result.Message));
  }
}

// Only sets the flag, which the learning run and the reliability window share.
void TForm1::SpeedButton4Click() { study_.FBreak = true; }

// Needs a network but has no busy guard.
void TForm1::SpeedButton5Click() {
  if (!study_.FNet) return;
  study_.RandomizeNN();
  ShowGroups();
}

void TForm1::SpeedButton8Click() {
  // Passes pointers to the study's histories, so the window reads them directly.
  reliab_->SetHistories(&study_.FLearnHistory, &study_.FTestHistory);
  reliab_->SetSteps(study_.FStep);
  reliab_->show();
  reliab_->raise();
  reliab_->Plot()->update();
}

void TForm1::BitBtn15Click() {
  // Needs an idle form and a network.
  if (Busy() || study_.FLearning || !study_.FNet) return;
  {
    TBusyScope busy(*this);
    study_.ComputeDontKnowLevel(ProgressCallbacks("Calculate ..."));
    common_ui::CloseProgress();
  }
  RepaintGauges();
}

// Edits study_.FSettings in the options dialog.
void TForm1::BitBtn7Click() { EditNetOptions(study_.FSettings, this); }

}  // namespace workflow_ui
