// "Analyze": the answers of the network for a further list of charts, and
// its answer as a curve over a span of birth moments at one place.

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "astro/MomentText.h"
#include "astro/TimeScales.h"
#include "chartdata/ui/DataDialog.h"
#include "common/CodePages.h"
#include "common/Sexagesimal.h"
#include "common/ui/ProgressWindow.h"
#include "workflow/ui/MainWindowInternal.h"
#include "workflow/ui/SpanPlot.h"

namespace workflow_ui {

namespace {

// "TMin: 12.13.2026  09:00 PM (zone -5) New York"
QString SpanEndText(const char* caption, const common::TBirthData& birth) {
  // The moment text is built from astro::ChartUT(birth) with the zone first passed through
  // common::SexToDec, while the "(zone ...)" part prints birth.Zone as stored. The place name is
  // converted from Windows-1251 bytes to UTF-8.
  const std::string moment = astro::LocalMomentText(
      astro::MomentDateTime, common::SexToDec(birth.Zone), astro::ChartUT(birth));
  return QString("%1: %2 (zone %3) %4")
      .arg(caption, QString::fromStdString(moment), QString::number(birth.Zone),
           QString::fromStdString(common::Win1251ToUtf8(birth.Place.View())));
}

}  // namespace

// Shows Qt's own open dialog, not the native one, in ProgramFolderName() and for one existing
// file. It returns an empty string when the dialog is cancelled or nothing is selected, and
// callers read an empty result as "no file chosen".
QString ChooseChartFile(QWidget* parent) {
  QFileDialog dialog(parent, QString(), ProgramFolderName());
  dialog.setObjectName("OpenDialog1");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // The first entry stands for the initial file name "*.qnt;*.wdd;*.tsj;*.ddd".
  dialog.setNameFilters({"*.qnt;*.wdd;*.tsj;*.ddd (*.qnt *.wdd *.tsj *.ddd)", "Quintara (*.qnt)",
                         "Vellmar Windows (*.wdd)", "Tarvex (*.tsj)", "Vellmar Dos (*.ddd)"});
  // ExistingFile mode allows one file, so the first entry is the whole choice.
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    return dialog.selectedFiles().constFirst();
  return {};
}

// Builds the Analyze page: a waiting label, the two analysis tabs and a warning label. The tabs
// and the warning start hidden, and UpdateAnalyzeStates decides what is shown from the study's
// network state.
QWidget* TForm1::BuildAnalyze() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  // The pages wait for a network: until one exists this text stands in for them.
  c_.AnalyzeWaiting = new QLabel(
      "A network judges further charts once it exists: build a model on \"Step 2: Create Neuro "
      "Net\" or read a network there.",
      page);
  c_.AnalyzeWaiting->setObjectName("AnalyzeWaiting");
  c_.AnalyzeWaiting->setWordWrap(true);
  layout->addWidget(c_.AnalyzeWaiting);
  c_.AnalyzePages = new QTabWidget(page);
  c_.AnalyzePages->setObjectName("PageControl2");
  c_.AnalyzePages->addTab(BuildAnalyzeList(), "Analyze a List of Charts");
  c_.AnalyzePages->addTab(BuildAnalyzeSpan(), "Analyze Natal Time Span");
  // Stays hidden until UpdateAnalyzeStates sees study_.FNet.
  c_.AnalyzePages->hide();
  layout->addWidget(c_.AnalyzePages, 1);
  // UpdateAnalyzeStates sets the text and the visibility of this label.
  c_.AnalyzeWarning = new QLabel(page);
  c_.AnalyzeWarning->setObjectName("AnalyzeWarning");
  c_.AnalyzeWarning->setStyleSheet("color: #b00000;");
  c_.AnalyzeWarning->setWordWrap(true);
  c_.AnalyzeWarning->hide();
  layout->addWidget(c_.AnalyzeWarning);
  layout->addStretch(0);
  return page;
}

// Builds the list tab. Load, Clear and Analyze go to BitBtn4Click, BitBtn5Click and BitBtn6Click.
// The list is refilled by ShowAnalysis. The status label shows load results and Analyze errors.
QWidget* TForm1::BuildAnalyzeList() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* buttons = new QHBoxLayout;
  c_.LoadAnalysisCharts = NamedButton("Load Charts", "BitBtn4", page);
  c_.ClearAnalysis = NamedButton("Clear", "BitBtn5", page);
  c_.Analyze = NamedButton("Analyze", "BitBtn6", page);
  buttons->addWidget(c_.LoadAnalysisCharts);
  buttons->addWidget(c_.ClearAnalysis);
  buttons->addWidget(c_.Analyze);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  c_.AnalysisList = new QListWidget(page);
  c_.AnalysisList->setObjectName("ListBox7");
  layout->addWidget(c_.AnalysisList, 1);
  c_.AnalysisStatus = new QLabel(page);
  c_.AnalysisStatus->setObjectName("AnalysisStatus");
  layout->addWidget(c_.AnalysisStatus);

  connect(c_.LoadAnalysisCharts, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
  connect(c_.ClearAnalysis, &QPushButton::clicked, this, &TForm1::BitBtn5Click);
  connect(c_.Analyze, &QPushButton::clicked, this, &TForm1::BitBtn6Click);
  return page;
}

// Builds the span tab: two buttons that edit the span ends with their texts, the point count,
// Calculate, a label for the moment under the mouse, and the plot.
QWidget* TForm1::BuildAnalyzeSpan() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* ends = new QGridLayout;
  c_.TMin = NamedButton("TMin", "BitBtn10", page);
  c_.TMax = NamedButton("TMax", "BitBtn11", page);
  c_.TMinText = new QLabel(page);
  c_.TMinText->setObjectName("TMinText");
  c_.TMaxText = new QLabel(page);
  c_.TMaxText->setObjectName("TMaxText");
  ends->addWidget(c_.TMin, 0, 0);
  ends->addWidget(c_.TMinText, 0, 1);
  ends->addWidget(c_.TMax, 1, 0);
  ends->addWidget(c_.TMaxText, 1, 1);
  ends->setColumnStretch(1, 1);
  layout->addLayout(ends);

  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("N Points", page));
  c_.NPoints = new QSpinBox(page);
  c_.NPoints->setObjectName("SpinEditPoints");
  // QSpinBox clamps setValue to this range. If FOptions.SpanPoints is 5, the box shows 10, but the
  // option stays 5 until the value changes or BitBtn12Click copies it back.
  c_.NPoints->setRange(10, 50000);
  // The valueChanged connection is made below, so this first setValue does not write into the
  // options.
  c_.NPoints->setValue(study_.FOptions.SpanPoints);
  row->addWidget(c_.NPoints);
  c_.Calculate = NamedButton("Calculate", "BitBtn12", page);
  row->addWidget(c_.Calculate);
  c_.SpanMoment = new QLabel(page);
  c_.SpanMoment->setObjectName("SpanMoment");
  row->addWidget(c_.SpanMoment, 1);
  layout->addLayout(row);
  c_.SpanPlot = new TSpanPlot(study_, page);
  layout->addWidget(c_.SpanPlot, 1);

  connect(c_.TMin, &QPushButton::clicked, this, &TForm1::BitBtn10Click);
  connect(c_.TMax, &QPushButton::clicked, this, &TForm1::BitBtn11Click);
  connect(c_.Calculate, &QPushButton::clicked, this, &TForm1::BitBtn12Click);
  connect(c_.NPoints, &QSpinBox::valueChanged, this,
          [this](int points) { study_.FOptions.SpanPoints = points; });
  // Hover texts from the plot and Calculate errors from BitBtn12Click share this label, so the
  // next mouse move replaces an error.
  connect(c_.SpanPlot, &TSpanPlot::momentUnderMouse, c_.SpanMoment, &QLabel::setText);
  // Needs TMinText and TMaxText, which are created above.
  ShowSpanEnds();
  return page;
}

// Works out one warning and shows it only once the pages are visible. With no network the warning
// is the study's NetworkProblem text, or "There is no network." when that text is empty. With a
// network but stale groups it is StaleGroupsMessage. Otherwise it is empty. Analyze and Calculate
// need both idle and no warning; the other controls need only idle.
void TForm1::UpdateAnalyzeStates(bool idle) {
  // Shown for good once a network exists (read, built or learned).
  if (study_.FNet && c_.AnalyzePages->isHidden()) {
    c_.AnalyzePages->show();
    c_.AnalyzeWaiting->hide();
  }
  QString warning;
  if (!study_.FNet)
    warning = study_.NetworkProblem().empty() ? QString("There is no network.")
                                              : QString::fromStdString(study_.NetworkProblem());
  else if (study_.GroupsStale())
    warning = workflow::StaleGroupsMessage;
  const bool shown = !c_.AnalyzePages->isHidden();
  // The text is set only when it changes, so repeated calls with the same state leave the label
  // alone.
  if (c_.AnalyzeWarning->text() != warning) c_.AnalyzeWarning->setText(warning);
  // Before a network exists the pages are hidden, so the waiting label stands alone and the
  // warning stays hidden.
  c_.AnalyzeWarning->setVisible(shown && !warning.isEmpty());
  const bool ready = idle && warning.isEmpty();
  c_.Analyze->setEnabled(ready);
  c_.Calculate->setEnabled(ready);
  for (QWidget* w : {static_cast<QWidget*>(c_.LoadAnalysisCharts),
                     static_cast<QWidget*>(c_.ClearAnalysis), static_cast<QWidget*>(c_.TMin),
                     static_cast<QWidget*>(c_.TMax), static_cast<QWidget*>(c_.NPoints)})
    w->setEnabled(idle);
}

// Rebuilds the list from scratch out of study_.AnalysisLines(), converting each line from
// Windows-1251 to UTF-8.
void TForm1::ShowAnalysis() {
  c_.AnalysisList->clear();
  QStringList lines;
  for (const std::string& line : study_.AnalysisLines())
    lines << QString::fromStdString(common::Win1251ToUtf8(line));
  c_.AnalysisList->addItems(lines);
}

void TForm1::ShowSpanEnds() {
  c_.TMinText->setText(SpanEndText("TMin", study_.FSpanStart));
  c_.TMaxText->setText(SpanEndText("TMax", study_.FSpanEnd));
}

// Repeats the busy and learning guard because it can be called without going through BitBtn4Click.
// On Ok the status shows StatusText, otherwise Error, decoded as a local 8-bit file name.
void TForm1::LoadAnalysisChartFile(const QString& fileName) {
  if (Busy() || study_.FLearning) return;
  const workflow::TChartLoadResult result = study_.LoadAnalysisCharts(FileNameBytes(fileName));
  c_.AnalysisStatus->setText(QFile::decodeName(QByteArray::fromStdString(
      result.Status == chartdata::ChartFileStatus::Ok ? result.StatusText : result.Error)));
}

void TForm1::BitBtn4Click() {
  if (Busy() || study_.FLearning) return;
  const QString file = ChooseChartFile(this);
  if (!file.isEmpty())
    LoadAnalysisChartFile(file);
  else
    study_.ResetAnalysisWeights();  // chosen or not, every answer goes back to 0
  // Runs whether or not a file was chosen, because the weights may have been reset either way.
  ShowAnalysis();
  Timer1Timer();
}

// Empties the analysis charts and the status but, unlike BitBtn4Click, does not call Timer1Timer.
void TForm1::BitBtn5Click() {
  if (Busy() || study_.FLearning) return;
  study_.ClearAnalysisCharts();
  c_.AnalysisStatus->clear();
  ShowAnalysis();
}

void TForm1::BitBtn6Click() {
  if (Busy() || study_.FLearning) return;
  workflow::TOperationResult result;
  {
    TBusyScope busy(*this);
    result = study_.Analyze(ProgressCallbacks("Calculate ..."));
    common_ui::CloseProgress();
  }
  // The result is false only on failure, and then its message goes to the status. The list is
  // refilled in both cases.
  if (!result) c_.AnalysisStatus->setText(QString::fromStdString(result.Message));
  ShowAnalysis();
}

// Puts the chosen span end into a chart record and opens the data dialog titled TMin or TMax.
// Cancelling leaves the study untouched. On OK the name is kept, the record is turned back into
// birth data and passed to SetSpanStart or SetSpanEnd, and the texts and the plot are refreshed.
void TForm1::EditSpanEnd(bool start) {
  if (Busy() || study_.FLearning) return;
  chartdata::TChartRecord record;
  chartdata::BirthDataToChartRecord(start ? study_.FSpanStart : study_.FSpanEnd, record);
  // Both ends share the single FSpanName, so renaming one end renames the other.
  record.Name.Assign(study_.FSpanName);
  if (!chartdata_ui::EditChartData(this, record, start ? "TMin" : "TMax")) return;
  study_.FSpanName = record.Name.Str();
  const common::TBirthData birth = chartdata::ChartRecordToBirthData(record);
  if (start)
    study_.SetSpanStart(birth);
  else
    study_.SetSpanEnd(birth);
  ShowSpanEnds();
  c_.SpanPlot->update();
}

void TForm1::BitBtn10Click() { EditSpanEnd(true); }

void TForm1::BitBtn11Click() { EditSpanEnd(false); }

void TForm1::BitBtn12Click() {
  if (Busy() || study_.FLearning) return;
  // Copies the spin box value back, which also stores a value the box clamped at build time.
  study_.FOptions.SpanPoints = c_.NPoints->value();
  // The plot learns the planned point count before the calculation starts.
  c_.SpanPlot->SetPlannedPoints(study_.FOptions.SpanPoints);
  workflow::TOperationResult result;
  {
    TBusyScope busy(*this);
    result = study_.CalculateSpan(ProgressCallbacks("Calculate ..."));
    common_ui::CloseProgress();
  }
  // A failed calculation shows its message in the hover label.
  if (!result) c_.SpanMoment->setText(QString::fromStdString(result.Message));
  c_.SpanPlot->update();
}

}  // namespace workflow_ui
