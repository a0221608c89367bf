/*
 * A fixed 22-pixel widget that draws a ring of eight dots. A timer, once every 90 ms, advances
 * which dot is dark and asks for a repaint. Start resets to the first dot, shows the widget and
 * starts the timer; Stop stops it and hides the widget. Because the animation runs on the timer,
 * it only moves while the event loop runs.
 */
#include "workflow/ui/BusyAnimation.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace workflow_ui {

namespace {
constexpr int kDots = 8;
}

TBusyAnimation::TBusyAnimation(QWidget* parent) : QWidget(parent) {
  setObjectName("Animate1");
  setFixedSize(22, 22);
  timer_.setInterval(90);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // The frame wraps around, so it stays between 0 and 7.
    frame_ = (frame_ + 1) % kDots;
    update();
  });
  hide();
}

void TBusyAnimation::Start() {
  frame_ = 0;
  show();
  timer_.start();
}

void TBusyAnimation::Stop() {
  timer_.stop();
  hide();
}

void TBusyAnimation::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(width() / 2.0, height() / 2.0);
  // For the 22-pixel widget the radius is 8, which keeps each 2.2-pixel dot inside the edge.
  const double radius = std::min(width(), height()) / 2.0 - 3;
  for (int i = 0; i < kDots; ++i) {
    // Dot 0 sits to the right of the centre. Because screen y grows downwards, the later dots
    // follow clockwise.
    const double angle = 2 * std::numbers::pi * i / kDots;
    const QPointF p = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    painter.setPen(Qt::NoPen);
    painter.setBrush(i == frame_ ? QColor(0, 0, 160) : QColor(170, 170, 200));
    painter.drawEllipse(p, 2.2, 2.2);
  }
}

}  // namespace workflow_ui
