#pragma once
// The program's one progress window: a gauge, a word-wrapped text and a
// "Break" button, staying on top while a long operation runs. The running
// loop polls BreakRequested(); windows that want to hear of "Break" at once
// connect to TTT_Progr::breakPressed.

#include <QDialog>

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

}  // namespace common_ui
