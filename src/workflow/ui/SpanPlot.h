#pragma once
// PaintBox3 of "Analyze Natal Time Span": the network's answer over the
// span from "TMin" to "TMax" (the study's FSpanCurve) as a red curve, the
// value scale to its left and the date scale, in the zone of "TMin", under
// it. The moment under the mouse goes out as text.

#include <QWidget>

#include "common/PlotGeometry.h"

namespace workflow {
class TStudy;
}

namespace workflow_ui {

class TSpanPlot : public QWidget {
  Q_OBJECT
 public:
  TSpanPlot(workflow::TStudy& study, QWidget* parent = nullptr);

  // The number of points the last "Calculate" set out to compute; a curve
  // broken before the end covers only the moments it reached.
  void SetPlannedPoints(int points) { planned_ = points; }
  common::RectI CurveRect() const;
  // The moment text (month first, 12-hour clock) at pixel column x, in the
  // zone of "TMin"; empty while there is no curve.
  QString MomentTextAt(int x) const;

 signals:
  void momentUnderMouse(const QString& text);

 protected:
  void paintEvent(QPaintEvent* e) override;      // PaintBox3Paint
  void mouseMoveEvent(QMouseEvent* e) override;  // PaintBox3MouseMove

 private:
  workflow::TStudy& study_;
  int planned_ = 0;
};

}  // namespace workflow_ui
