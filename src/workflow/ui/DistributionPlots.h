#pragma once
// The two plots of the chart set on the first tab: "Data Distribution"
// (birth moments, 100 bins, date axis, a drag rectangle that zooms) and
// "Time Distribution" (local hours, 24 bins, step axis). Both read the
// study; the window tells them when to repaint.

#include <QWidget>

#include "common/PlotGeometry.h"

namespace workflow {
class TStudy;
}

namespace workflow_ui {

// PaintBox9.
class TDataDistributionBox : public QWidget {
  Q_OBJECT
 public:
  TDataDistributionBox(workflow::TStudy& study, QWidget* parent = nullptr);

  // The histogram area in pixels for the current size.
  common::RectI HistogramRect() const;
  // X0 of FDragRect; -1000 while no drag is under way.
  int DragX0() const { return drag_[0]; }
  QRect DragRect() const;

 signals:
  // The moment text of the chart time under the mouse (style 10).
  void momentUnderMouse(const QString& text);
  // A drag zoomed the plot into a new interval.
  void zoomed();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;    // PaintBox9MouseDown
  void mouseMoveEvent(QMouseEvent* e) override;     // PaintBox9MouseMove
  void mouseReleaseEvent(QMouseEvent* e) override;  // PaintBox9MouseUp

 private:
  workflow::TStudy& study_;
  int drag_[4] = {-1000, 0, 0, 0};  // FDragRect: X0, Y0, X1, Y1
};

// PaintBox10.
class TTimeDistributionBox : public QWidget {
  Q_OBJECT
 public:
  TTimeDistributionBox(workflow::TStudy& study, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  workflow::TStudy& study_;
};

}  // namespace workflow_ui
