#pragma once
// One "Yes"/"No" gauge of a group box (PaintBox4, 5, 7, 8): 320 by 24 pixels.

#include <QWidget>
#include <functional>

namespace workflow_ui {

class TGaugeBox : public QWidget {
  Q_OBJECT
 public:
  // `value` and `level` give W and the "I don't know" level, in percent,
  // each time the gauge paints.
  TGaugeBox(std::function<double()> value, std::function<double()> level,
            QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::function<double()> value_, level_;
};

}  // namespace workflow_ui
