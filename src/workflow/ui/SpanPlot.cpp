/*
 * Draws the study's span curve with its value and date scales and sends out the moment under the
 * mouse as text. Painting and MomentTextAt read the study's FSpanCurve, FSpanStart and FSpanEnd
 * directly, so a change there shows at the next repaint. SetPlannedPoints tells the painter how
 * much of the width a partly computed curve covers.
 */
#include "workflow/ui/SpanPlot.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "astro/MomentText.h"
#include "astro/TimeScales.h"
#include "common/Sexagesimal.h"
#include "workflow/ui/AxisPainter.h"
#include "workflow/ui/PlotLayout.h"
#include "workflow/ui/StudyHeader.h"

namespace workflow_ui {

TSpanPlot::TSpanPlot(workflow::TStudy& study, QWidget* parent) : QWidget(parent), study_(study) {
  setObjectName("PaintBox3");
  // Mouse tracking sends moves without a pressed button to mouseMoveEvent.
  setMouseTracking(true);
  setMinimumSize(200, 120);
}

common::RectI TSpanPlot::CurveRect() const { return SpanCurveArea(width(), height()); }

QString TSpanPlot::MomentTextAt(int x) const {
  if (study_.FSpanCurve.Count() == 0) return {};
  const double t =
      MomentAtX(x, CurveRect(), astro::ChartUT(study_.FSpanStart), astro::ChartUT(study_.FSpanEnd));
  return QString::fromStdString(
      astro::LocalMomentText(astro::MomentDateTime, common::SexToDec(study_.FSpanStart.Zone), t));
}

void TSpanPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  TValueRange range;
  // A curve without a numeric answer leaves only the white box.
  if (!CurveRange(study_.FSpanCurve.Values(), range)) return;
  const int computed = study_.FSpanCurve.Count();
  painter.setPen(QPen(Qt::red, 1));
  // planned_ is raised to at least the computed count, so a planned count of 0 or below the
  // curve's length draws it across the whole width.
  PaintPolyline(painter, study_.FSpanCurve.DrawGraph(
                             ComputedPart(CurveRect(), computed, std::max(planned_, computed)),
                             range.Hi, range.Lo));
  painter.setPen(QPen(Qt::black, 1));
  // The answers as points, the unit the lists use (0.5 is 50 %).
  PaintValueAxis(
      painter,
      DrawValueAxis(SpanValueArea(width(), height()), 1, "%", 100 * range.Hi, 100 * range.Lo), 1);
  PaintDateAxis(
      painter,
      DateAxisFor(SpanDateArea(width(), height()), astro::ChartUT(study_.FSpanEnd),
                  astro::ChartUT(study_.FSpanStart), common::SexToDec(study_.FSpanStart.Zone)),
      ArialFont(12));
}

void TSpanPlot::mouseMoveEvent(QMouseEvent* e) {
  const QString text = MomentTextAt(e->position().toPoint().x());
  // Nothing is emitted while there is no curve.
  if (!text.isEmpty()) emit momentUnderMouse(text);
}

}  // namespace workflow_ui
