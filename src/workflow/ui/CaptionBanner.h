#pragma once
// The caption banner: the window manager owns the title bar, so the bar and
// the program's name are drawn as a strip across the top of the window.

#include <QWidget>

namespace workflow_ui {

class TCaptionBanner : public QWidget {
  Q_OBJECT
 public:
  explicit TCaptionBanner(QString text, QWidget* parent = nullptr);
  const QString& Text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QString text_;
};

}  // namespace workflow_ui
