#pragma once
// The gliding mouse pointer that shows the user where a found record is: in
// 61 steps (0 to 60), 4 ms apart, from where the pointer is to the target on
// the straight line, with the help pointer shape meanwhile. Pressing "x" or
// "X" (or the Cyrillic che, for a Cyrillic keyboard layout) in the window
// stops it.
//
// Only where the platform lets a program move the pointer: on Wayland and
// offscreen there is no glide (Move is empty) and nothing else changes.

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <functional>

class QWidget;

namespace chartdata_ui {

inline constexpr int GlideSteps = 60;  // steps 0..60
inline constexpr int GlideStepMs = 4;

// The pointer position of step i (0..GlideSteps) on the way from `from` to `to`.
QPoint GlidePoint(const QPoint& from, const QPoint& to, int i);

class TPointerGlide : public QObject {
  Q_OBJECT
 public:
  // `window`: the keys pressed in it or its children stop the glide.
  explicit TPointerGlide(QWidget* window);
  ~TPointerGlide() override;

  // Moves the pointer; QCursor::setPos where the platform allows it, else empty.
  std::function<void(const QPoint&)> Move;
  // Where the pointer is now.
  std::function<QPoint()> Where;

  // Starts a glide to `to` (global coordinates); step 0 is taken at once.
  // Nothing happens when Move is empty.
  void Start(const QPoint& to);
  void Stop();
  bool Running() const { return timer_.isActive(); }

 signals:
  void finished();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TakeStep();

  QWidget* window_;
  QTimer timer_;
  QPoint from_;
  QPoint to_;
  int step_ = 0;
};

}  // namespace chartdata_ui
