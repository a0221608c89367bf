/*
 * Glides the mouse pointer from where it is to a target in GlideSteps steps, one per GlideStepMs
 * tick, under the What's This cursor. An application-wide key filter lets certain keys stop it.
 * Start and Stop pair the override cursor and the filter.
 */
#include "chartdata/ui/PointerGlide.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QWidget>
#include <cmath>

#include "common/Angles.h"

namespace chartdata_ui {
namespace {

// Platforms on which a program cannot place the pointer (Wayland keeps it
// to the compositor) or there is no pointer to see.
bool PlatformMovesPointer() {
  const QString platform = QGuiApplication::platformName();
  return !(platform.startsWith("wayland") || platform == "offscreen" || platform == "minimal");
}

bool StopsGlide(const QString& text) {
  return text == "x" || text == "X" || text == QString(QChar(0x0447)) ||
         text == QString(QChar(0x0427));
}

}  // namespace

QPoint GlidePoint(const QPoint& from, const QPoint& to, int i) {
  auto along = [i](int a, int b) {
    return static_cast<int>(std::lround(common::Interpolate(i, GlideSteps, 0, b, a)));
  };
  return QPoint(along(from.x(), to.x()), along(from.y(), to.y()));
}

TPointerGlide::TPointerGlide(QWidget* window) : QObject(window), window_(window) {
  // Where Move stays empty, Start returns at once and nothing changes.
  if (PlatformMovesPointer()) Move = [](const QPoint& p) { QCursor::setPos(p); };
  Where = [] { return QCursor::pos(); };
  timer_.setInterval(GlideStepMs);
  connect(&timer_, &QTimer::timeout, this, &TPointerGlide::TakeStep);
}

TPointerGlide::~TPointerGlide() { Stop(); }

void TPointerGlide::Start(const QPoint& to) {
  Stop();
  if (!Move) return;
  from_ = Where();
  to_ = to;
  step_ = 0;
  QApplication::setOverrideCursor(Qt::WhatsThisCursor);
  qApp->installEventFilter(this);
  timer_.start();
  // The first step is taken at once rather than after one interval.
  TakeStep();
}

void TPointerGlide::Stop() {
  // Only a running glide is undone, so the cursor is restored once per Start; the destructor
  // relies on this.
  if (!timer_.isActive()) return;
  timer_.stop();
  qApp->removeEventFilter(this);
  QApplication::restoreOverrideCursor();
  emit finished();
}

void TPointerGlide::TakeStep() {
  Move(GlidePoint(from_, to_, step_));
  // Steps 0 to GlideSteps make GlideSteps + 1 moves before Stop.
  if (++step_ > GlideSteps) Stop();
}

bool TPointerGlide::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys in other windows, and keys other than those StopsGlide accepts, pass on untouched.
    if (widget && widget->window() == window_ &&
        StopsGlide(static_cast<QKeyEvent*>(event)->text())) {
      Stop();
      return true;  // the key only stops the glide
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace chartdata_ui
