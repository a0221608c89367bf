#pragma once
// TWKestrovaReliab, "Neuro Net Learning": the reliability curves of a
// learning run in a tool window that stays on top, its own "Break", and the
// two stop thresholds. The thresholds stay in view and live: the main
// window hands every change to the study, whose run reads them at each
// recalculation, also in the middle of a run.

#include <QWidget>
#include <atomic>

#include "common/VelLists.h"
#include "common/ui/VelFontForm.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace workflow_ui {

class TReliabilityPlotBox : public QWidget {
  Q_OBJECT
 public:
  explicit TReliabilityPlotBox(QWidget* parent = nullptr);
  void SetData(const common::TVelDoubleList* learning, const common::TVelDoubleList* testing,
               const std::int64_t* steps, const bool* showLearning);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  const common::TVelDoubleList* learning_ = nullptr;
  const common::TVelDoubleList* testing_ = nullptr;
  const std::int64_t* steps_ = nullptr;
  const bool* showLearning_ = nullptr;
};

class TWKestrovaReliab : public common_ui::TAjustXYForm {
  Q_OBJECT
 public:
  explicit TWKestrovaReliab(QWidget* parent = nullptr);

  // The histories to show (owned by the study) and the number of steps.
  void SetHistories(const common::TVelDoubleList* learning, const common::TVelDoubleList* testing);
  void SetSteps(std::int64_t steps);
  std::int64_t Steps() const { return steps_; }
  // The break flag its "Break" sets; null until the first learning run.
  void SetBreakFlag(std::atomic<bool>* flag) { breakFlag_ = flag; }

  int TestingThreshold() const;   // "Stop when learning if TESTING reliability>", percent
  int LearningThreshold() const;  // "Stop when learning if LEARNING reliability>", percent
  bool ShowLearning() const { return showLearning_; }

  TReliabilityPlotBox* Plot() const { return plot_; }
  QPushButton* BreakButton() const { return break_; }
  QCheckBox* ShowLearningBox() const { return showLearningBox_; }
  QSpinBox* TestingThresholdEdit() const { return testSpin_; }
  QSpinBox* LearningThresholdEdit() const { return learnSpin_; }

 private:
  QWidget* MakeThresholdRow(const QString& caption, const QColor& colour, QSpinBox* spin);

  TReliabilityPlotBox* plot_;
  QPushButton* break_;
  QCheckBox* showLearningBox_;
  QSpinBox* testSpin_;
  QSpinBox* learnSpin_;
  std::atomic<bool>* breakFlag_ = nullptr;
  std::int64_t steps_ = 0;
  bool showLearning_ = true;
};

}  // namespace workflow_ui
