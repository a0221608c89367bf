#pragma once
// The guided demonstration: a whole study on the shipped earthquake charts
// (earthqk.TSJ) and model (earthqk.HYP), made by the real main window while
// the pointer travels to each control and a yellow message beside it says
// what happens. A banner on top of the screen tells how to break it: the
// key X (or the Cyrillic letter on the same key) ends it at the next pause.
//
// The messages are an always-on-top frameless window of their own; the
// pointer is moved with QCursor::setPos where the platform lets a program
// do so (not offscreen, not on Wayland): elsewhere the demonstration keeps
// its own pointer position and runs all the same.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace workflow_ui {

class TForm1;

struct TDemoOptions {
  // Lets `ms` milliseconds of the script's time pass; empty: sleeps. Tests
  // pass a function that returns at once (every pause still lets the window
  // process its messages).
  std::function<void(int ms)> Sleep;
  // Called with each message while it is on screen, and the pointer it
  // stands beside, in screen coordinates (tests, screenshots).
  std::function<void(const QString& text, QPoint pointer)> Said;
  // The demonstration files; empty: earthqk.TSJ and earthqk.HYP of the
  // program's data folder.
  QString ChartFile, ModelFile;
};

// TWW_DemoBr: "Press 'X' to break Demo", 230 by 24 pixels, at the top left
// corner of the screen, on top of every window.
class TWW_DemoBr : public QWidget {
 public:
  explicit TWW_DemoBr(QWidget* parent = nullptr);
  static QString Caption();

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// The yellow message beside the pointer.
class TDemoMessage : public QWidget {
 public:
  explicit TDemoMessage(QWidget* parent = nullptr);
  // Shows `text` in a box placed for the pointer at `pointer`.
  void Say(const QString& text, QPoint pointer);
  const QString& Text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QString text_;
};

// The box's top left corner for a pointer at `pointer`: 24 pixels right of
// it, or left of it (box width + 19 pixels) when the box would pass the
// screen's right edge, never left of the screen's left edge + 1; its top at
// the pointer.
QPoint DemoMessagePosition(QPoint pointer, QSize box, const QRect& screen);

// How long a message stays: 3000 ms when it has more than 14 characters,
// else 2000 ms.
int DemoMessageMs(const QString& text);

// The keys that break the demonstration: x, X and the letters the same key
// gives on a Cyrillic layout (Windows-1251 0xF7 and 0xD7).
bool IsDemoBreakKey(const QKeyEvent& e);

// BitBtn8Click: runs the script on the window. True when it ran to its end,
// false when it was broken. The demonstration button is disabled meanwhile.
bool RunDemonstration(TForm1& form, const TDemoOptions& options = {});

}  // namespace workflow_ui
