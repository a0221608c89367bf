// "Step 1: Load Natal Charts": reading, listing and cleaning the chart set,
// and its two distribution plots.

#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "astro/Houses.h"
#include "common/Folders.h"
#include "common/Strings.h"
#include "workflow/ui/DistributionPlots.h"
#include "workflow/ui/MainWindowInternal.h"
#include "workflow/ui/TextBox.h"

namespace workflow_ui {

// Creates a push button owned by parent and gives it an object name.
QPushButton* NamedButton(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

// Decodes common::DataFolder() as local 8-bit, the reverse of the FileNameBytes conversion used
// for engine file names.
QString ProgramFolderName() { return QString::fromLocal8Bit(common::DataFolder().c_str()); }

// Builds Step 1 in two columns. The left column holds the button panel, the chart list and the
// count text. The right column holds the data and time distribution plots in a 3:2 ratio. Below
// them is a status bar with a hidden Details button.
QWidget* TForm1::BuildStep1() {
  auto* page = new QWidget;
  auto* left = new QVBoxLayout;

  c_.Step1Panel = new QWidget(page);
  c_.Step1Panel->setObjectName("Panel1");
  auto* buttons = new QGridLayout(c_.Step1Panel);
  buttons->setContentsMargins(0, 0, 0, 0);
  c_.ReadCharts = NamedButton("Read Charts", "SpeedButton1", c_.Step1Panel);
  c_.Clear = NamedButton("Clear", "BitBtn2", c_.Step1Panel);
  c_.Delete = NamedButton("Delete", "BitBtn1_4", c_.Step1Panel);
  c_.Demonstration = new QToolButton(c_.Step1Panel);
  c_.Demonstration->setObjectName("SpeedButtonDemo");
  c_.Demonstration->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  c_.Demonstration->setToolTip("Demonstration");
  c_.DelDouble = NamedButton("Del Double Charts", "SpeedButton10", c_.Step1Panel);

  // Groups "Delete close Charts" with its dT Min threshold in days. BitBtn3Click covers this frame
  // with the progress bar while it works.
  c_.CloseFrame = new QFrame(c_.Step1Panel);
  c_.CloseFrame->setFrameShape(QFrame::StyledPanel);
  auto* closeRow = new QHBoxLayout(c_.CloseFrame);
  closeRow->setContentsMargins(3, 3, 3, 3);
  c_.DeleteClose = NamedButton("Delete close Charts", "BitBtn3", c_.CloseFrame);
  c_.DTMin = new QDoubleSpinBox(c_.CloseFrame);
  c_.DTMin->setRange(0, 100);
  c_.DTMin->setDecimals(2);
  // The 0–100 range clamps DeleteCloseDays on display. ConnectOptions later writes changes back
  // into the options.
  c_.DTMin->setValue(study_.FOptions.DeleteCloseDays);
  closeRow->addWidget(c_.DeleteClose);
  closeRow->addWidget(new QLabel("dT Min=", c_.CloseFrame));
  closeRow->addWidget(c_.DTMin);
  closeRow->addWidget(new QLabel("days", c_.CloseFrame));
  // Left out of the row layout on purpose: it floats over the frame only while BitBtn3Click runs.
  c_.CloseProgress = new QProgressBar(c_.CloseFrame);
  c_.CloseProgress->setRange(0, 100);
  c_.CloseProgress->hide();

  buttons->addWidget(c_.ReadCharts, 0, 0);
  buttons->addWidget(c_.Clear, 0, 1);
  buttons->addWidget(c_.Delete, 0, 2);
  buttons->addWidget(c_.Demonstration, 0, 3);
  buttons->addWidget(c_.DelDouble, 1, 0, 1, 4);
  buttons->addWidget(c_.CloseFrame, 2, 0, 1, 4);
  left->addWidget(c_.Step1Panel);

  c_.Charts = new QListWidget(page);
  c_.Charts->setObjectName("ListBox5");
  left->addWidget(c_.Charts, 1);
  c_.ChartStatus = new TTextBox("", "2500 Charts <T>=12345.67 days Min=0.00", page);
  c_.ChartStatus->setObjectName("ChartStatus");
  left->addWidget(c_.ChartStatus);

  auto* dataBox = new QGroupBox("Data Distribution", page);
  auto* dataLayout = new QVBoxLayout(dataBox);
  c_.DataDistribution = new TDataDistributionBox(study_, dataBox);
  dataLayout->addWidget(c_.DataDistribution, 1);
  auto* dataRow = new QHBoxLayout;
  c_.MouseMoment = new QLabel(dataBox);
  c_.MouseMoment->setObjectName("MouseMoment");
  c_.TMinTMax = new QToolButton(dataBox);
  c_.TMinTMax->setObjectName("SpeedButton11");
  c_.TMinTMax->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  c_.TMinTMax->setToolTip("TMin/TMax");
  c_.DeleteOutside = NamedButton("Delete Charts Outside Interval", "SpeedButton12", dataBox);
  dataRow->addWidget(c_.MouseMoment, 1);
  dataRow->addWidget(c_.TMinTMax);
  dataRow->addWidget(c_.DeleteOutside);
  dataLayout->addLayout(dataRow);

  auto* timeBox = new QGroupBox("Time Distribution", page);
  auto* timeLayout = new QVBoxLayout(timeBox);
  c_.TimeDistribution = new TTimeDistributionBox(study_, timeBox);
  timeLayout->addWidget(c_.TimeDistribution);

  auto* right = new QVBoxLayout;
  right->addWidget(dataBox, 3);
  right->addWidget(timeBox, 2);

  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 4);
  columns->addLayout(right, 5);
  c_.StatusBar = new QStatusBar(page);
  c_.StatusBar->setObjectName("StatusBar1");
  c_.StatusBar->setSizeGripEnabled(false);
  // A permanent widget of the status bar. ShowLoadResult shows it only when loadDetails_ has
  // lines.
  c_.LoadDetails = new QToolButton(c_.StatusBar);
  c_.LoadDetails->setObjectName("LoadDetails");
  c_.LoadDetails->setText("Details");
  c_.LoadDetails->setAutoRaise(true);
  c_.LoadDetails->hide();
  c_.StatusBar->addPermanentWidget(c_.LoadDetails);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(4, 4, 4, 0);
  layout->addLayout(columns, 1);
  layout->addWidget(c_.StatusBar);

  connect(c_.ReadCharts, &QPushButton::clicked, this, &TForm1::SpeedButton1Click);
  connect(c_.Clear, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
  connect(c_.Delete, &QPushButton::clicked, this, &TForm1::BitBtn1Click4);
  // Does nothing when no demonstration hook is set.
  connect(c_.Demonstration, &QToolButton::clicked, this, [this] {
    if (hooks_.Demonstration) hooks_.Demonstration(*this);
  });
  connect(c_.DelDouble, &QPushButton::clicked, this, &TForm1::SpeedButton10Click);
  connect(c_.DeleteClose, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
  connect(c_.TMinTMax, &QToolButton::clicked, this, &TForm1::SpeedButton11Click);
  connect(c_.DeleteOutside, &QPushButton::clicked, this, &TForm1::SpeedButton12Click);
  connect(c_.DataDistribution, &TDataDistributionBox::momentUnderMouse, c_.MouseMoment,
          &QLabel::setText);
  connect(c_.LoadDetails, &QToolButton::clicked, this, &TForm1::ShowLoadDetails);
  return page;
}

// Shows a load summary in the status bar and gathers the Details lines. The lines are the skipped
// entries, plus a note when polar charts are present and one when Pluto is approximate.
void TForm1::ShowLoadResult(const workflow::TChartLoadResult& result) {
  loadDetails_.clear();
  for (const std::string& line : result.Skipped) loadDetails_ << QString::fromStdString(line);
  QString text = QFile::decodeName(QByteArray::fromStdString(result.StatusText));
  if (const int polar = study_.PolarChartCount(); polar > 0) {
    text += QString("; %1 above 66\u00B0: \"Asc\" is the East Point").arg(polar);
    loadDetails_ << QString::fromStdString(astro::PolarChartsText(polar));
  }
  if (const int pluto = study_.ApproximatePlutoCount(); pluto > 0) {
    text += QString("; Pluto approximate in %1 (no Swiss Ephemeris)").arg(pluto);
    loadDetails_ << QString("%1 charts: %2")
                        .arg(pluto)
                        .arg(QString::fromUtf8(
                            astro::ApproximatePlutoText.data(),
                            static_cast<qsizetype>(astro::ApproximatePlutoText.size())));
  }
  // "(see details)" is added only when all detail lines come from these notes. For example, 3
  // polar charts, nothing skipped and Unread 0 gives "...; 3 above 66°: "Asc" is the East Point
  // (see details)".
  if (!loadDetails_.isEmpty() && result.Skipped.empty() && result.Unread == 0)
    text += " (see details)";
  c_.StatusBar->showMessage(text);
  // The tooltip repeats the text, which the bar may cut short.
  c_.StatusBar->setToolTip(text);
  c_.LoadDetails->setVisible(!loadDetails_.isEmpty());
}

// The box text is the current status message, and its expandable details are loadDetails_ one per
// line.
void TForm1::ShowLoadDetails() {
  QMessageBox box(QMessageBox::Information, "Charts", c_.StatusBar->currentMessage(),
                  QMessageBox::Ok, this);
  box.setObjectName("LoadDetailsBox");
  box.setDetailedText(loadDetails_.join('\n'));
  box.exec();
}

// Chart statistics are updated and Timer1Timer runs even when the dialog is cancelled.
void TForm1::SpeedButton1Click() {
  if (const QString file = ChooseChartFile(this); !file.isEmpty()) LoadChartFile(file);
  study_.UpdateChartStatistics();
  Timer1Timer();
}

void TForm1::BitBtn2Click() {
  study_.ClearCharts();
  c_.Charts->clear();
  // Nothing of the gone set stays on view.
  c_.StatusBar->clearMessage();
  c_.StatusBar->setToolTip(QString());
  loadDetails_.clear();
  c_.LoadDetails->hide();
  c_.MouseMoment->clear();
  RefreshPlots();
  Timer1Timer();
}

void TForm1::BitBtn1Click4() {
  // currentRow is -1 when nothing is selected. The row is used as the chart index, so the list
  // must stay in the study's chart order, which ShowCharts rebuilds.
  const int row = c_.Charts->currentRow();
  if (row < 0) return;
  study_.DeleteChart(row);
  ShowCharts();
  Timer1Timer();
}

void TForm1::SpeedButton10Click() {
  // Returns how many charts went, for the status message.
  const int count = study_.DeleteDoubleCharts();
  ShowCharts();
  c_.StatusBar->showMessage(QString::fromStdString(workflow::TStudy::DeletedText(count)));
  RefreshPlots();
  Timer1Timer();
}

void TForm1::BitBtn3Click() {
  // Sizes the bar to the frame and raises it above the frame's widgets.
  c_.CloseProgress->setGeometry(c_.CloseFrame->rect());
  c_.CloseProgress->setValue(0);
  c_.CloseProgress->show();
  c_.CloseProgress->raise();
  // The callback runs inside DeleteCloseCharts without a return to the event loop. It therefore
  // uses repaint(), which paints at once, and skips repeated percents. It clamps values to 0–100
  // and always returns false.
  const int count =
      study_.DeleteCloseCharts(c_.DTMin->value(), [this, last = -1](int percent) mutable {
        if (percent != last) {
          c_.CloseProgress->setValue(std::clamp(percent, 0, 100));
          c_.CloseProgress->repaint();
        }
        last = percent;
        return false;
      });
  ShowCharts();
  c_.StatusBar->showMessage(QString::fromStdString(workflow::TStudy::DeletedText(count)));
  RefreshPlots();
  c_.CloseProgress->hide();
  Timer1Timer();
}

// Resets the study's view and repaints only the data distribution plot.
void TForm1::SpeedButton11Click() {
  study_.ResetView();
  c_.DataDistribution->update();
}

void TForm1::SpeedButton12Click() {
  study_.DeleteChartsOutsideInterval();
  ShowCharts();
  RefreshPlots();
  Timer1Timer();
}

}  // namespace workflow_ui
