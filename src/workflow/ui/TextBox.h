#pragma once
// A one-line text that changes often (the step counter, the averages and
// reliabilities of a learning run, the status texts of the timer). Unlike a
// label, a new text only repaints the box: its size comes from a sample text
// given once, so no layout of the window is redone while a run goes on.
// A text wider than the box is drawn smaller, then cut at its end.

#include <QWidget>

namespace workflow_ui {

class TTextBox : public QWidget {
  Q_OBJECT
 public:
  TTextBox(const QString& text, const QString& sizeSample, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);
  // Alignment within the box (left and vertically centred by default).
  void setAlignment(Qt::Alignment alignment);

  // The font the text is drawn in: the box's font, made smaller (down to
  // three quarters of its size) when the text would not fit the width, so
  // that a narrow window does not cut off the text's first letters.
  QFont DrawingFont() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QString text_;
  QString sample_;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
};

}  // namespace workflow_ui
