#include "workflow/ui/TextBox.h"

#include <QPainter>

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

void TTextBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect().adjusted(1, 0, -1, 0), static_cast<int>(alignment_), text_);
}

}  // namespace workflow_ui
