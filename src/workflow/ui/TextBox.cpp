#include "workflow/ui/TextBox.h"

#include <QPainter>
#include <algorithm>

namespace workflow_ui {

TTextBox::TTextBox(const QString& text, const QString& sizeSample, QWidget* parent)
    : QWidget(parent), text_(text), sample_(sizeSample) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TTextBox::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  update();
}

void TTextBox::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

QSize TTextBox::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(sample_) + 4, metrics.height() + 2};
}

QSize TTextBox::minimumSizeHint() const { return {0, QFontMetrics(font()).height() + 2}; }

QFont TTextBox::DrawingFont() const {
  QFont f = font();
  const int room = width() - 2;
  if (QFontMetrics(f).horizontalAdvance(text_) <= room) return f;
  // Smaller in steps of a twentieth, down to three quarters, until it fits
  // (text widths do not scale exactly with the size: glyphs snap to pixels).
  const bool pixels = f.pixelSize() > 0;
  const double size = pixels ? f.pixelSize() : f.pointSizeF();
  for (int k = 19; k >= 15; --k) {
    if (pixels)
      f.setPixelSize(std::max(1, static_cast<int>(size * k / 20)));
    else
      f.setPointSizeF(size * k / 20);
    if (QFontMetrics(f).horizontalAdvance(text_) <= room) break;
  }
  return f;
}

void TTextBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  const QFont f = DrawingFont();
  painter.setFont(f);
  const QRect box = rect().adjusted(1, 0, -1, 0);
  // Whatever still does not fit is cut at its end, never at its start.
  const QString shown = QFontMetrics(f).elidedText(text_, Qt::ElideRight, box.width());
  painter.drawText(box, static_cast<int>(alignment_), shown);
}

}  // namespace workflow_ui
