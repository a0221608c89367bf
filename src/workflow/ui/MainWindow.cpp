/*
 * Builds the main window and keeps it in step with its study. The constructor lays out the banner
 * and four tab pages, installs the demonstration hook, centres the window and starts Timer1.
 * Timer1Timer recomputes every enabled state and status text from the study and the busy_ count.
 * TBusyScope brackets long operations: it raises busy_ and refreshes the states at once, and on
 * leaving it lowers busy_ and carries out a close that closeEvent put off. ProgressCallbacks links
 * the study's long operations to the progress window and lets the event loop run between their
 * steps.
 */
#include "workflow/ui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "astro/Houses.h"
#include "common/CodePages.h"
#include "common/ui/ProgressWindow.h"
#include "common/ui/VelFontForm.h"
#include "natal/Glyphs.h"
#include "workflow/ui/CaptionBanner.h"
#include "workflow/ui/Demonstration.h"
#include "workflow/ui/DistributionPlots.h"
#include "workflow/ui/Gauge.h"
#include "workflow/ui/MainWindowInternal.h"
#include "workflow/ui/ReliabilityWindow.h"
#include "workflow/ui/TextBox.h"

namespace workflow_ui {

namespace {
constexpr int kTimerPeriodMs = 500;
constexpr int kWidth = 687;
constexpr int kHeight = 480;
const char* const kBannerText = "Kestrova Analyser: research module";
}  // namespace

// Turns a Qt file name into bytes in the local file-name encoding, for the study's loaders.
std::string FileNameBytes(const QString& name) { return QFile::encodeName(name).toStdString(); }

TForm1::TBusyScope::TBusyScope(TForm1& form) : form_(form) {
  // The states are refreshed at once rather than at the next 500 ms tick, so the buttons are
  // disabled before the operation starts.
  ++form_.busy_;
  form_.Timer1Timer();
}

TForm1::TBusyScope::~TBusyScope() {
  --form_.busy_;
  form_.Timer1Timer();
  // The close waits for the outermost scope and for learning to stop. It is queued with zero
  // delay, so it runs after the current handler returns and not inside this destructor.
  if (form_.busy_ == 0 && !form_.study_.FLearning && form_.closePending_)
    QTimer::singleShot(0, &form_, &QWidget::close);
}

TForm1::TForm1(QWidget* parent, std::uint64_t seed) : QMainWindow(parent), study_(seed) {
  setObjectName("Form1");
  setWindowTitle("KVTL");
  // Event texts carry glyph codes; the lists show them as Unicode symbols.
  common_ui::SetGlyphTextConverter(
      [](const std::string& text) { return QString::fromStdString(natal::EventTextToUtf8(text)); });

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  c_.Banner = new TCaptionBanner(kBannerText, central);
  layout->addWidget(c_.Banner);
  c_.PageControl = new QTabWidget(central);
  c_.PageControl->setObjectName("PageControl1");
  // The four captions side by side within the window's 687 pixels.
  c_.PageControl->setStyleSheet("QTabBar::tab { padding: 3px 5px; }");
  QFont tabFont = c_.PageControl->tabBar()->font();
  tabFont.setPixelSize(11);
  c_.PageControl->tabBar()->setFont(tabFont);
  layout->addWidget(c_.PageControl, 1);
  setCentralWidget(central);

  reliab_ = new TWKestrovaReliab(this);
  // ReadNN, WriteNN and Weights stay empty, and their clicks do nothing, until a caller sets them.
  hooks_.Demonstration = [](TForm1& form) { RunDemonstration(form); };
  c_.PageControl->addTab(BuildStep1(), "Step 1: Load Natal Charts");
  c_.PageControl->addTab(BuildStep2(), "Step 2: Create Neuro Net");
  c_.PageControl->addTab(BuildStep34(), "Step 3,4: Create Control Group and Learning NN");
  c_.PageControl->addTab(BuildAnalyze(), "Analyze");
  ConnectOptions();
  common_ui::EquipVelFontLists(this);

  resize(kWidth, kHeight);
  // The window is centred on the primary screen's available area; with no screen it keeps its
  // default position.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(kWidth / 2, kHeight / 2));

  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  timer_->setInterval(kTimerPeriodMs);
  connect(timer_, &QTimer::timeout, this, &TForm1::Timer1Timer);
  timer_->start();
  // A first pass runs at once, so the states are right before the first timeout.
  Timer1Timer();
}

TForm1::~TForm1() = default;

QWidget* TForm1::NetworkDiagramHost() const { return c_.NetworkDiagram; }

void TForm1::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // Show events come again after the window is hidden or minimised, but the command-line files
  // load only on the first one.
  if (shown_) return;
  shown_ = true;
  LoadCommandLine();
  c_.Mix->setCurrentIndex(0);
  c_.Banner->update();
}

void TForm1::closeEvent(QCloseEvent* e) {
  // The long operation runs inside a handler further down the stack: stop
  // it first and close when it has returned.
  if (busy_ > 0 || study_.FLearning) {
    // FBreak asks the running study operation to stop, and a visible progress window also gets its
    // Break.
    study_.FBreak = true;
    if (common_ui::TTT_Progr::Instance().isVisible())
      common_ui::TTT_Progr::Instance().BreakClicked();
    // The ignored close is retried by TBusyScope's destructor once busy_ reaches 0 and learning
    // has stopped.
    closePending_ = true;
    e->ignore();
    return;
  }
  // Only an idle window gets here, and it takes the reliability and progress windows with it.
  reliab_->close();
  common_ui::CloseProgress();
  QMainWindow::closeEvent(e);
}

void TForm1::Breathe() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

workflow::TStudyCallbacks TForm1::ProgressCallbacks(const QString& text) {
  common_ui::ShowProgress("", text, true);
  workflow::TStudyCallbacks callbacks;
  // last starts at -1 so that a first call with 0 is shown. Repeated percents skip SetProgress but
  // still poll for a break, whose result goes back to the study.
  callbacks.Progress = [last = -1](int percent) mutable {
    if (percent != last) common_ui::SetProgress(percent);
    last = percent;
    return common_ui::BreakRequested();
  };
  callbacks.Breathe = &TForm1::Breathe;
  return callbacks;
}

void TForm1::Timer1Timer() {
  const bool idle = busy_ == 0 && !study_.FLearning;
  const bool panels = study_.PanelsEnabled() && idle;
  c_.Step1Panel->setEnabled(panels);
  c_.Step2Panel->setEnabled(panels);
  c_.TMinTMax->setEnabled(panels);
  c_.DeleteOutside->setEnabled(panels);

  c_.NHidden->setEnabled(study_.HiddenCountEnabled());
  c_.ChartStatus->setText(QString::fromStdString(study_.ChartStatusText()));
  c_.EventsCount->setText(QString::fromStdString(study_.EventsText()));
  const bool modelButtons = study_.CanUseModelButtons();
  c_.Generator->setEnabled(modelButtons);
  c_.OpenModel->setEnabled(modelButtons);
  c_.Editor->setEnabled(modelButtons);
  QString warning;
  // Stale groups take precedence over a missing network in the warning.
  if (study_.GroupsStale())
    warning = workflow::StaleGroupsMessage;
  else if (!study_.FNet)
    warning = QString::fromStdString(study_.NetworkProblem());
  // The warning is assigned only when its text changes, not on every tick.
  if (c_.StepWarning->text() != warning) c_.StepWarning->setText(warning);
  c_.StepWarning->setVisible(!warning.isEmpty());
  c_.CreateGroups->setEnabled(study_.CanCreateGroups() && idle);
  c_.Learn->setEnabled(study_.CanLearn() && idle);
  c_.RandomizeTesting->setEnabled(idle);
  c_.DontKnow->setEnabled(idle);
  // Delete needs both a current row and a selection.
  c_.Delete->setEnabled(c_.Charts->currentRow() >= 0 && c_.Charts->selectedItems().size() > 0);
  // These two buttons follow the list's row count, not the study.
  const bool charts = c_.Charts->count() > 0;
  c_.DelDouble->setEnabled(charts);
  c_.DeleteClose->setEnabled(charts);
  UpdateAnalyzeStates(idle);
  c_.Banner->update();
}

void TForm1::LoadChartFile(const QString& fileName) {
  // Whatever the result, the list, the status line and both plots are refreshed from the study.
  const workflow::TChartLoadResult result = study_.LoadChartFile(FileNameBytes(fileName));
  ShowCharts();
  ShowLoadResult(result);
  RefreshPlots();
}

void TForm1::LoadCommandLine() {
  // Nothing loads unless both of the first two arguments are present and non-empty.
  if (arguments_.size() < 2 || arguments_[0].isEmpty() || arguments_[1].isEmpty()) return;
  const auto loaded =
      study_.LoadCommandLine(FileNameBytes(arguments_[0]), FileNameBytes(arguments_[1]));
  ShowCharts();
  // loaded may be empty, but the lists, plots and model are refreshed either way.
  if (loaded) ShowLoadResult(*loaded);
  RefreshPlots();
  ShowModel();
  // Signals are blocked so that copying the study's value into the spin box does not call
  // SpinEdit1Change back into the study.
  c_.NHidden->blockSignals(true);
  c_.NHidden->setValue(study_.FOptions.HiddenCount);
  c_.NHidden->blockSignals(false);
  // The loaded model may have changed the network, so the diagram is told to repaint.
  emit networkChanged();
  Timer1Timer();
}

void TForm1::ShowCharts() {
  c_.Charts->clear();
  QStringList names;
  names.reserve(static_cast<int>(study_.FCharts.size()));
  for (const auto& chart : study_.FCharts)
    names << QString::fromStdString(common::Win1251ToUtf8(chart.Name.View()));
  c_.Charts->addItems(names);
  // A polar chart says that its houses are the twelve East Points.
  const QString polarNote = QString::fromStdString(astro::PolarChartsText(1));
  // List rows are matched to FCharts by index. This holds only because the list was just cleared
  // and refilled in FCharts order.
  for (int i = 0; i < c_.Charts->count(); ++i) {
    if (!astro::PolarFallback(
            chartdata::ComputableBirthData(study_.FCharts[static_cast<std::size_t>(i)])))
      continue;
    QListWidgetItem* item = c_.Charts->item(i);
    item->setText(item->text() + "  [East Point houses]");
    item->setToolTip(polarNote);
  }
}

void TForm1::ShowModel() {
  // The model list is rebuilt from the study's lines each time.
  c_.Models->clear();
  for (const std::string& line : study_.ModelLines())
    c_.Models->addItem(common_ui::MakeGlyphItem(line));
}

void TForm1::RefreshPlots() {
  c_.DataDistribution->update();
  c_.TimeDistribution->update();
}

void TForm1::RepaintGauges() {
  for (TGaugeBox* gauge : c_.Gauges) gauge->update();
}

// Without a hook, this button and the two below do nothing.
void TForm1::ReadNNClick() {
  if (hooks_.ReadNN) hooks_.ReadNN(*this);
}

void TForm1::WriteNNClick() {
  if (hooks_.WriteNN) hooks_.WriteNN(*this);
}

void TForm1::WeightsClick() {
  if (hooks_.Weights) hooks_.Weights(*this);
}

}  // namespace workflow_ui
