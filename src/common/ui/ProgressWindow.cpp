/*
 * Builds the single progress dialog on first use and drives it through free functions.
 * ShowProgress resets and shows it, SetProgress moves the gauge, CloseProgress closes it, and
 * BreakRequested reads the flag that the Break button sets. TProgressSteps wraps those calls for a
 * loop, showing the dialog only after a delay and pumping paint events without user input.
 */
#include "common/ui/ProgressWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace common_ui {

TTT_Progr& TTT_Progr::Instance() {
  static TTT_Progr* instance = new TTT_Progr();  // lives as long as the application
  return *instance;
}

TTT_Progr::TTT_Progr(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setModal(false);
  setMinimumWidth(320);
  auto* layout = new QVBoxLayout(this);
  label_ = new QLabel(this);
  label_->setObjectName("Label1");
  label_->setAlignment(Qt::AlignCenter);
  label_->setWordWrap(true);
  gauge_ = new QProgressBar(this);
  gauge_->setObjectName("Gauge1");
  gauge_->setRange(0, 100);
  gauge_->setStyleSheet(
      "QProgressBar { background: #FFFF80; color: black; border: 1px solid gray; text-align: "
      "center; }"
      "QProgressBar::chunk { background: fuchsia; }");
  breakButton_ = new QPushButton("Break", this);
  breakButton_->setObjectName("BitBtn1");
  layout->addWidget(label_);
  layout->addWidget(gauge_);
  layout->addWidget(breakButton_, 0, Qt::AlignHCenter);
  connect(breakButton_, &QPushButton::clicked, this, &TTT_Progr::BreakClicked);
}

void TTT_Progr::SetGauge(int percent) {
  gauge_->setValue(std::clamp(percent, 0, 100));
  // repaint rather than update, so the gauge is drawn at once even while the caller's loop keeps
  // the event loop from running.
  gauge_->repaint();
}

void TTT_Progr::BreakClicked() {
  gauge_->setValue(0);
  breakFlag_ = true;
  emit breakPressed();
}

void ShowProgress(const QString& caption, const QString& text, bool showBreak) {
  TTT_Progr& p = TTT_Progr::Instance();
  p.setWindowTitle(caption);
  p.label_->setText(text);
  p.breakButton_->setVisible(showBreak);
  p.gauge_->setValue(0);
  // The flag is cleared on each show, so a Break from an earlier run does not stop the new one.
  p.breakFlag_ = false;
  p.show();
  p.raise();
}

void SetProgress(int percent) { TTT_Progr::Instance().SetGauge(percent); }

void CloseProgress() { TTT_Progr::Instance().close(); }

bool BreakRequested() { return TTT_Progr::Instance().BreakFlag(); }

TProgressSteps::TProgressSteps(QString caption, QString text, int delayMs)
    : caption_(std::move(caption)), text_(std::move(text)), delayMs_(delayMs) {
  running_.start();
  sincePaint_.start();
}

TProgressSteps::~TProgressSteps() {
  // Only a window that this object showed is closed.
  if (shown_) CloseProgress();
}

void TProgressSteps::Step(std::size_t i, std::size_t count) {
  if (!shown_) {
    if (running_.elapsed() < delayMs_) return;
    ShowProgress(caption_, text_, false);
    shown_ = true;
  }
  // Integer division truncates: step 1 of 3 shows 33; a count of 0 shows 100.
  const int percent = count == 0 ? 100 : static_cast<int>(i * 100 / count);
  if (percent != last_) SetProgress(percent);
  last_ = percent;
  if (sincePaint_.elapsed() >= 15) {
    // Paint the window, but take no clicks: the loop is not re-entrant.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sincePaint_.start();
  }
}

}  // namespace common_ui
