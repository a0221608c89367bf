/*
 * Draws the two chart-set plots and turns a mouse drag on the first one into a zoom. The data box
 * paints the study's moment histogram between FViewMin and FViewMax with a date axis. It follows a
 * drag in drag_ from press through move to release. On release it converts both x ends to moments
 * with MomentAtX and asks the study to zoom, emitting zoomed() only when ZoomTo accepts. Each move
 * over a non-empty set also emits the moment text under the pointer. The time box paints the hour
 * histogram over 0..24 with a step axis.
 */
#include "workflow/ui/DistributionPlots.h"

#include <QMouseEvent>
#include <QPainter>

#include "astro/MomentText.h"
#include "workflow/ui/AxisPainter.h"
#include "workflow/ui/PlotLayout.h"
#include "workflow/ui/StudyHeader.h"

namespace workflow_ui {

namespace {
// The value of drag_[0] while no drag is under way; it matches the initial value in the header.
constexpr int kNoDrag = -1000;
constexpr int kMomentBins = 100;
constexpr int kHourBins = 24;
}  // namespace

TDataDistributionBox::TDataDistributionBox(workflow::TStudy& study, QWidget* parent)
    : QWidget(parent), study_(study) {
  setObjectName("PaintBox9");
  setMouseTracking(true);
  setMinimumSize(120, 80);
}

common::RectI TDataDistributionBox::HistogramRect() const {
  return HistogramArea(width(), height());
}

QRect TDataDistributionBox::DragRect() const {
  return QRect(QPoint(std::min(drag_[0], drag_[2]), std::min(drag_[1], drag_[3])),
               QPoint(std::max(drag_[0], drag_[2]), std::max(drag_[1], drag_[3])));
}

void TDataDistributionBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // With no charts only the white background is drawn, with no axis.
  if (study_.FChartMoments.Count() == 0) return;
  painter.setPen(QPen(Qt::red, 2));
  PaintPolyline(painter, study_.FChartMoments.DrawHistogram(HistogramRect(), study_.FViewMax,
                                                            study_.FViewMin, kMomentBins));
  painter.setPen(QPen(Qt::black, 1));
  PaintDateAxis(painter,
                DateAxisFor(ScaleArea(width(), height()), study_.FViewMax, study_.FViewMin),
                ArialFont(12));
  // The dotted rectangle shows only between a press and its release.
  if (drag_[0] != kNoDrag) {
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(DragRect());
  }
}

void TDataDistributionBox::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // A press starts a drag of zero size at the pointer, and both corners coincide until the pointer
  // moves.
  drag_[0] = drag_[2] = p.x();
  drag_[1] = drag_[3] = p.y();
  update();
}

void TDataDistributionBox::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (drag_[0] != kNoDrag) {
    drag_[2] = p.x();
    drag_[3] = p.y();
    update();
  }
  if (study_.FChartMoments.Count() > 0) {
    const double t = MomentAtX(p.x(), HistogramRect(), study_.FViewMin, study_.FViewMax);
    emit momentUnderMouse(QString::fromStdString(astro::MomentText(astro::MomentDate, t)));
  }
}

void TDataDistributionBox::mouseReleaseEvent(QMouseEvent* e) {
  // A release with no press in this box leaves the view as it is.
  if (drag_[0] == kNoDrag) return;
  const QPoint p = e->position().toPoint();
  drag_[2] = p.x();
  drag_[3] = p.y();
  const common::RectI area = HistogramRect();
  // Only the x ends decide the zoom; the drag's height is drawn but not used.
  const double t0 = MomentAtX(drag_[0], area, study_.FViewMin, study_.FViewMax);
  const double t1 = MomentAtX(drag_[2], area, study_.FViewMin, study_.FViewMax);
  // The drag ends before ZoomTo, so the repaint below shows no rectangle whether or not the zoom
  // was accepted.
  drag_[0] = kNoDrag;
  if (study_.ZoomTo(t0, t1)) emit zoomed();
  update();
}

TTimeDistributionBox::TTimeDistributionBox(workflow::TStudy& study, QWidget* parent)
    : QWidget(parent), study_(study) {
  setObjectName("PaintBox10");
  setMinimumSize(120, 60);
}

void TTimeDistributionBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (study_.FChartHours.Count() == 0) return;
  painter.setPen(QPen(Qt::red, 2));
  // Hours span 0 to 24 in 24 one-hour bins, with the upper end passed first, as for the moment
  // histogram.
  PaintPolyline(painter, study_.FChartHours.DrawHistogram(HistogramArea(width(), height()), 24, 0,
                                                          kHourBins));
  painter.setPen(QPen(Qt::black, 1));
  PaintStepAxis(painter, DrawStepAxis(ScaleArea(width(), height()), "h", 24, 0));
}

}  // namespace workflow_ui
