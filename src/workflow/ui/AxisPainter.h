#pragma once
// Paints the geometry of the plots: polylines, the value and step scales and
// the date axis. Nothing here computes a position.

#include <QFont>

#include "astro/DateAxis.h"
#include "common/PlotGeometry.h"
#include "workflow/ui/AxisGeometry.h"

class QPainter;

namespace workflow_ui {

QRect ToQRect(const common::RectI& r);

void PaintPolyline(QPainter& painter, const common::Polyline& points);

// Labels in Arial, u pixels high; side as given to DrawValueAxis.
void PaintValueAxis(QPainter& painter, const TValueAxis& axis, int side);

// Labels in Arial LabelHeight high, upright or turned by 90 degrees.
void PaintStepAxis(QPainter& painter, const TStepAxis& axis);

// The date axis from start to end (chart times) in `rect`, local times
// zoneHours (decimal) east of UT, with the label font measured as the
// painter will draw it.
astro::DateAxisGeometry DateAxisFor(const common::RectI& rect, double end, double start,
                                    double zoneHours = 0);
void PaintDateAxis(QPainter& painter, const astro::DateAxisGeometry& axis,
                   const QFont& captionFont);

// Arial at the given pixel height and average character width.
QFont ArialFont(int pixelHeight, int charWidth = 0);

}  // namespace workflow_ui
