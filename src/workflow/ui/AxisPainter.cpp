/*
 * Paints geometry that is already computed: each painter takes a finished axis or polyline and
 * turns its stored lines and label positions into QPainter calls. The value and step painters stop
 * at once when Drawn is false. Otherwise they draw the axis line first, then the ticks and labels.
 * ArialFont is the one font maker here; it sets the stretch so that the average character width
 * comes close to a requested width. DateAxisFor builds the date axis with a text-width callback
 * that measures with such a font, and PaintDateAxis draws the result with its own pens and fonts.
 */
#include "workflow/ui/AxisPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

namespace workflow_ui {

namespace {

void Line(QPainter& painter, const TAxisLine& l) { painter.drawLine(l.X0, l.Y0, l.X1, l.Y1); }

}  // namespace

// QRect built from two corner points counts both corners as inside. Left 0 and Right 9 therefore
// give a width of 10.
QRect ToQRect(const common::RectI& r) {
  return QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
}

QFont ArialFont(int pixelHeight, int charWidth) {
  QFont font("Arial");
  font.setStyleHint(QFont::SansSerif);
  // Qt needs a positive pixel size, so a zero or negative height becomes 1.
  font.setPixelSize(std::max(1, pixelHeight));
  if (charWidth > 0) {
    const int natural = QFontMetrics(font).averageCharWidth();
    // The stretch is a percentage of the natural width. For example, a natural average of 8 and a
    // wanted 6 give 75. A natural width of 0 is skipped so that nothing is divided by it, and the
    // result is kept within Qt's accepted range of 1 to 4000.
    if (natural > 0) font.setStretch(std::clamp(100 * charWidth / natural, 1, 4000));
  }
  return font;
}

void PaintPolyline(QPainter& painter, const common::Polyline& points) {
  // A single point or none makes no line, so nothing is drawn.
  if (points.size() < 2) return;
  QPolygon polygon;
  polygon.reserve(static_cast<int>(points.size()));
  for (const auto& p : points) polygon << QPoint(p.x, p.y);
  painter.drawPolyline(polygon);
}

void PaintValueAxis(QPainter& painter, const TValueAxis& axis, int side) {
  if (!axis.Drawn) return;
  Line(painter, axis.Axis);
  const int u = axis.UnitSize;
  // With u below 2 only the axis line is drawn: this return also skips the ticks, unlike the step
  // axis, which keeps its ticks.
  if (u < 2) return;
  painter.setFont(ArialFont(u));
  const QFontMetrics metrics(painter.font());
  for (const auto& label : axis.Labels) {
    Line(painter, label.Tick);
    const QString text = QString::fromStdString(label.Text);
    const int w = metrics.horizontalAdvance(text);
    // On side 1 label.X is the right end, so the box is laid out leftwards by the text width. The
    // box is u high and centred on Y; for example, Y 50 and u 12 give a top of 44.
    const QRect box(side == 1 ? label.X - w : label.X, label.Y - u / 2, w, u);
    painter.drawText(box, Qt::AlignVCenter | (side == 1 ? Qt::AlignRight : Qt::AlignLeft), text);
  }
}

void PaintStepAxis(QPainter& painter, const TStepAxis& axis) {
  if (!axis.Drawn) return;
  Line(painter, axis.Axis);
  // Minor ticks are drawn before the labels, so a label that overlaps one is drawn over it.
  for (const auto& tick : axis.MinorTicks) Line(painter, tick);
  const int h = axis.LabelHeight;
  const QFont font = ArialFont(h);
  const QFontMetrics metrics(font);
  for (const auto& label : axis.Labels) {
    Line(painter, label.Tick);
    // Ticks are kept even when the unit is too small for labels.
    if (axis.UnitSize < 2) continue;
    const QString text = QString::fromStdString(label.Text);
    const int w = metrics.horizontalAdvance(text);
    // The save and restore pair around each label keeps one label's translate and rotate from
    // adding up with the next.
    painter.save();
    painter.setFont(font);
    if (axis.Upright) {
      painter.drawText(QRect(label.X - w / 2 - 1, label.Top, w + 2, metrics.height()),
                       Qt::AlignHCenter | Qt::AlignTop, text);
    } else {
      // After rotate(-90), local x runs up the screen. The box from -w to 0, aligned right, puts
      // the text below Top, ending at Top, and centres it across on label.X.
      painter.translate(label.X, label.Top);
      painter.rotate(-90);  // the text reads upwards and ends at the tick
      painter.drawText(QRect(-w, -h / 2, w, h), Qt::AlignRight | Qt::AlignVCenter, text);
    }
    painter.restore();
  }
}

astro::DateAxisGeometry DateAxisFor(const common::RectI& rect, double end, double start,
                                    double zoneHours) {
  const astro::AxisRect r{rect.Left, rect.Top, rect.Right, rect.Bottom};
  // s is a tenth of the rectangle's height; a height of 100 gives a font 20 pixels high and 10
  // wide.
  const int s = (rect.Bottom - rect.Top) / 10;
  const QFont font = ArialFont(2 * s, s);
  const QFontMetrics metrics(font);
  // The measuring lambda refers to the local metrics, so it stays valid only while DateAxisLayout
  // runs.
  return astro::DateAxisLayout(r, zoneHours, end, start, 96.0, [&](std::string_view text) {
    return static_cast<double>(
        metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size()))));
  });
}

void PaintDateAxis(QPainter& painter, const astro::DateAxisGeometry& axis,
                   const QFont& captionFont) {
  painter.save();
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(axis.LineLeft, axis.LineY, axis.LineRight, axis.LineY);
  for (const auto& tick : axis.Ticks) {
    // Labelled ticks are red and the others black; every tick runs down from the axis line by its
    // own Length.
    painter.setPen(QPen(tick.Kind == astro::DateTickKind::Labelled ? Qt::red : Qt::black, 1));
    painter.drawLine(tick.X, axis.LineY, tick.X, axis.LineY + tick.Length);
  }
  painter.setPen(Qt::black);
  const QFont labelFont = ArialFont(axis.LabelFontHeight, axis.LabelFontWidth);
  // drawText(x, y) places the baseline at y, so an offset of one ascent puts the top of the text
  // at the translated label point.
  const int ascent = QFontMetrics(labelFont).ascent();
  painter.setFont(labelFont);
  for (const auto& label : axis.Labels) {
    painter.save();
    painter.translate(label.X, label.Y);
    // QPainter turns clockwise for positive degrees, so the negated escapement turns the text
    // counter-clockwise.
    painter.rotate(-astro::DateAxisGeometry::LabelEscapement);
    painter.drawText(0, ascent, QString::fromStdString(label.Text));
    painter.restore();
  }
  // A caption is drawn only when it has text and a positive height.
  if (!axis.Caption.empty() && axis.CaptionFontHeight > 0) {
    QFont font = captionFont;
    font.setPixelSize(axis.CaptionFontHeight);
    painter.setFont(font);
    painter.setPen(Qt::blue);
    const QString text = QString::fromStdString(axis.Caption);
    const int w = QFontMetrics(font).horizontalAdvance(text);
    // The baseline sits one descent above CaptionBottom so that descenders end there, and the text
    // is centred on CaptionCentreX.
    painter.drawText(axis.CaptionCentreX - w / 2, axis.CaptionBottom - QFontMetrics(font).descent(),
                     text);
  }
  // This restore hands the caller back its own pen and font.
  painter.restore();
}

}  // namespace workflow_ui
