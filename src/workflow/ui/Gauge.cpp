/*
 * Paints one gauge from GaugeLayout. The stripes fill the full height and "Not" and "Yes" sit in
 * yellow at the two ends. Only when a level exists does it add the middle caption and a white mark
 * 8 pixels high at the bottom. The green value line spans the whole height and is drawn last, over
 * everything else.
 */
#include "workflow/ui/Gauge.h"

#include <QPainter>

#include "workflow/ui/AxisPainter.h"
#include "workflow/ui/GaugeGeometry.h"

namespace workflow_ui {

TGaugeBox::TGaugeBox(std::function<double()> value, std::function<double()> level, QWidget* parent)
    : QWidget(parent), value_(std::move(value)), level_(std::move(level)) {
  setFixedSize(320, 24);
}

void TGaugeBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // value_ and level_ are read again on every paint, so update() alone is enough to show new
  // figures.
  const TGaugeGeometry g = GaugeLayout(width(), value_(), level_());
  for (const auto& s : g.Stripes)
    painter.fillRect(s.Left, 0, s.Right - s.Left, height(), QColor(s.R, s.G, s.B));

  painter.setFont(ArialFont(14));
  painter.setPen(Qt::yellow);
  const QRect text(1, 4, width() - 2, height() - 4);
  painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, "Not");
  painter.drawText(text, Qt::AlignRight | Qt::AlignTop, "Yes");
  if (g.LevelX) {
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop, DontKnowCaption);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(*g.LevelX, height() - 1, *g.LevelX, height() - 9);
  }
  painter.setPen(QPen(Qt::green, 1));
  painter.drawLine(g.ValueX, height() - 1, g.ValueX, 0);
}

}  // namespace workflow_ui
