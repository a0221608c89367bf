#pragma once
// The program's one progress window: a gauge, a word-wrapped text and a
// "Break" button, staying on top while a long operation runs. The running
// loop polls BreakRequested(); windows that want to hear of "Break" at once
// connect to TTT_Progr::breakPressed.

#include <QDialog>
#include <QElapsedTimer>
#include <cstddef>

class QLabel;
class QProgressBar;
class QPushButton;

namespace common_ui {

class TTT_Progr : public QDialog {
  Q_OBJECT
 public:
  static TTT_Progr& Instance();

  QProgressBar* Gauge1() const { return gauge_; }
  QLabel* Label1() const { return label_; }
  QPushButton* BitBtn1() const { return breakButton_; }
  bool BreakFlag() const { return breakFlag_; }

 signals:
  void breakPressed();

 public slots:
  void SetGauge(int percent);  // the progress message: the new gauge value
  void BreakClicked();

 private:
  explicit TTT_Progr(QWidget* parent = nullptr);
  friend void ShowProgress(const QString&, const QString&, bool);
  QProgressBar* gauge_;
  QLabel* label_;
  QPushButton* breakButton_;
  bool breakFlag_ = false;
};

void ShowProgress(const QString& caption, const QString& text, bool showBreak);
void SetProgress(int percent);
void CloseProgress();
bool BreakRequested();

// The progress window over a loop of a window's own (without "Break"): shown
// once the loop has run for `delayMs` (so that short work does not flash a
// window), showing trunc(i x 100 / count) at step i, repainted at most every
// 15 ms, and closed when the object goes (if it was shown).
class TProgressSteps {
 public:
  TProgressSteps(QString caption, QString text, int delayMs);
  ~TProgressSteps();
  TProgressSteps(const TProgressSteps&) = delete;
  TProgressSteps& operator=(const TProgressSteps&) = delete;

  void Step(std::size_t i, std::size_t count);
  bool Shown() const { return shown_; }

 private:
  QString caption_;
  QString text_;
  int delayMs_;
  QElapsedTimer running_;
  QElapsedTimer sincePaint_;
  bool shown_ = false;
  int last_ = -1;
};

}  // namespace common_ui
