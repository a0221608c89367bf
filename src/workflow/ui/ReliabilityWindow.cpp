/*
 * Hosts the reliability plot of a learning run in a non-modal tool window with a break button, a
 * show-learning switch and two stop thresholds. The plot box keeps pointers, not copies: the
 * window hands it the histories through SetHistories and pointers to its own steps_ and
 * showLearning_, so each repaint reads the current values. The break button writes to an atomic
 * flag handed in through SetBreakFlag, and the check box repaints the plot at once.
 */
#include "workflow/ui/ReliabilityWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "workflow/ui/AxisPainter.h"
#include "workflow/ui/ReliabilityGeometry.h"

namespace workflow_ui {

TReliabilityPlotBox::TReliabilityPlotBox(QWidget* parent) : QWidget(parent) {
  setObjectName("PaintBox1");
  setMinimumSize(240, 160);
}

void TReliabilityPlotBox::SetData(const common::TVelDoubleList* learning,
                                  const common::TVelDoubleList* testing, const std::int64_t* steps,
                                  const bool* showLearning) {
  learning_ = learning;
  testing_ = testing;
  steps_ = steps;
  showLearning_ = showLearning;
}

void TReliabilityPlotBox::paintEvent(QPaintEvent*) {
  // This paint event draws nothing, not even the white fill, until both histories are set and the
  // learning one holds a value.
  if (!learning_ || !testing_ || learning_->Count() == 0) return;
  QPainter painter(this);
  // Without pointers the learning curve is shown and the step scale runs to 0.
  const bool showLearning = showLearning_ ? *showLearning_ : true;
  const double steps = steps_ ? static_cast<double>(*steps_) : 0;
  const TReliabilityPlot p =
      ReliabilityLayout(width(), height(), *learning_, *testing_, showLearning, steps);
  painter.fillRect(rect(), Qt::white);

  const QFont font = ArialFont(12);
  const QFontMetrics metrics(font);
  painter.setFont(font);
  // The figure texts start the width of "Yes" right of the curve's left edge, one font height
  // apart from 2 pixels below the top, each in its curve's colour.
  const int left = p.CurveArea.Left + metrics.horizontalAdvance("Yes");
  painter.setPen(Qt::red);
  painter.drawText(left, 2 + metrics.ascent(), QString::fromStdString(p.TestLine));
  painter.setPen(Qt::blue);
  painter.drawText(left, metrics.height() + 2 + metrics.ascent(),
                   QString::fromStdString(p.LearningLine));

  painter.setPen(QPen(Qt::red, 2));
  PaintPolyline(painter, p.TestCurve);
  painter.setPen(QPen(Qt::blue, 2));
  PaintPolyline(painter, p.LearningCurve);
  if (p.ZeroY) {
    painter.setPen(QPen(QColor(0, 100, 0), 1));
    painter.drawLine(p.CurveArea.Left, *p.ZeroY, p.CurveArea.Right, *p.ZeroY);
  }
  painter.setPen(QPen(Qt::black, 1));
  PaintValueAxis(painter, p.ValueAxis, 1);
  PaintStepAxis(painter, p.StepAxis);
}

TWKestrovaReliab::TWKestrovaReliab(QWidget* parent) : TAjustXYForm(parent) {
  setObjectName("WKestrovaReliab");
  setWindowTitle("Neuro Net Learning");
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  setModal(false);
  resize(430, 330);

  auto* tabs = new QTabWidget(this);
  auto* page = new QWidget;
  tabs->addTab(page, "Reliability");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(2, 2, 2, 2);
  outer->addWidget(tabs);

  plot_ = new TReliabilityPlotBox(page);
  // The histories stay null until SetHistories, so the plot is blank; steps_ and showLearning_ are
  // members, so their pointers live as long as the window.
  plot_->SetData(nullptr, nullptr, &steps_, &showLearning_);
  break_ = new QPushButton("Break", page);
  break_->setObjectName("BitBtn1");
  showLearningBox_ = new QCheckBox("Show Learning Reliability", page);
  showLearningBox_->setChecked(true);
  testSpin_ = new QSpinBox(page);
  // The testing threshold runs 1..80 percent from 25, the learning one 1..99 from 85.
  testSpin_->setRange(1, 80);
  testSpin_->setValue(25);
  learnSpin_ = new QSpinBox(page);
  learnSpin_->setRange(1, 99);
  learnSpin_->setValue(85);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(plot_, 1);
  auto* row = new QHBoxLayout;
  row->addWidget(break_);
  row->addWidget(showLearningBox_);
  row->addStretch(1);
  layout->addLayout(row);
  layout->addWidget(
      MakeThresholdRow("Stop when learning if TESTING reliability>", Qt::red, testSpin_));
  layout->addWidget(
      MakeThresholdRow("Stop when learning if LEARNING reliability>", Qt::blue, learnSpin_));

  // Before the first learning run the flag is null and a click does nothing.
  connect(break_, &QPushButton::clicked, this, [this] {
    if (breakFlag_) *breakFlag_ = true;
  });
  connect(showLearningBox_, &QCheckBox::toggled, this, [this](bool on) {
    // The member changes before the repaint because the plot reads it through its pointer.
    showLearning_ = on;
    plot_->update();
  });
}

// The caption takes its curve's colour through the WindowText palette role; the row gets a parent
// from the layout that adds it.
QWidget* TWKestrovaReliab::MakeThresholdRow(const QString& caption, const QColor& colour,
                                            QSpinBox* spin) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(caption, row);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  auto* percent = new QLabel("%", row);
  layout->addWidget(label);
  layout->addWidget(spin);
  layout->addWidget(percent);
  layout->addStretch(1);
  return row;
}

void TWKestrovaReliab::SetHistories(const common::TVelDoubleList* learning,
                                    const common::TVelDoubleList* testing) {
  // The study owns these lists; they must stay alive while the plot can repaint.
  plot_->SetData(learning, testing, &steps_, &showLearning_);
}

// No repaint is asked for; the new count shows at the next paint.
void TWKestrovaReliab::SetSteps(std::int64_t steps) { steps_ = steps; }

int TWKestrovaReliab::TestingThreshold() const { return testSpin_->value(); }

int TWKestrovaReliab::LearningThreshold() const { return learnSpin_->value(); }

}  // namespace workflow_ui
