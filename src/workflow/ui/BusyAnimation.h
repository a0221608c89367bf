#pragma once
// The small busy animation beside "Randomize Testing Group": hidden until
// started; a ring of dots whose bright dot moves on while the window
// processes its messages.

#include <QTimer>
#include <QWidget>

namespace workflow_ui {

class TBusyAnimation : public QWidget {
  Q_OBJECT
 public:
  explicit TBusyAnimation(QWidget* parent = nullptr);
  void Start();
  void Stop();
  bool Running() const { return timer_.isActive(); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QTimer timer_;
  int frame_ = 0;
};

}  // namespace workflow_ui
