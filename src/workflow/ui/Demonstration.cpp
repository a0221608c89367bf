/*
 * Plays a scripted walk through the main window. TDemoRun builds a list of steps; each step moves
 * the pointer to a control, shows a yellow message beside it, or calls the form's handlers
 * directly. Run carries out the steps in order, lets events through after each one, and stops
 * early once the break flag is set. That happens when a break key is pressed, which an
 * application-wide TBreakKeys filter sees for as long as the run exists, or when the form is gone
 * or hidden. The real cursor is moved only on platforms that allow it; otherwise the run keeps its
 * own pointer position. A topmost TWW_DemoBr banner tells the user how to break.
 */
#include "workflow/ui/Demonstration.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <cmath>
#include <vector>

#include "common/Folders.h"
#include "workflow/ui/MainWindowInternal.h"
#include "workflow/ui/ReliabilityWindow.h"
#include "workflow/ui/TextBox.h"

namespace workflow_ui {

namespace {

constexpr int kBannerWidth = 230;
constexpr int kBannerHeight = 24;
// Wait sleeps in 20 ms slices so that events and the break check run often.
constexpr int kWaitSliceMs = 20;
// 300 steps of 4 ms make each pointer move last at least 1.2 seconds.
constexpr int kPointSteps = 300;
constexpr int kPointStepMs = 4;

QRect ScreenRect(const QWidget* w) {
  const QScreen* screen = w ? w->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  // With no screen at all, a 1024 by 768 area is assumed.
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// Whether a program may move the pointer on this platform.
bool PointerMovable() {
  // On these platform names the cursor is not moved, and the run tracks its pointer position
  // itself instead.
  const QString platform = QGuiApplication::platformName();
  return !platform.startsWith("offscreen") && !platform.startsWith("wayland") &&
         !platform.startsWith("minimal");
}

// Sets `flag` when a break key is pressed anywhere in the program (the
// window sees every key before its controls do).
class TBreakKeys : public QObject {
 public:
  explicit TBreakKeys(bool& flag) : flag_(flag) { qApp->installEventFilter(this); }
  ~TBreakKeys() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Returning true eats the key, so no control receives the break key as input.
    if (e->type() == QEvent::KeyPress && IsDemoBreakKey(*static_cast<QKeyEvent*>(e))) {
      flag_ = true;
      return true;
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  // This refers to TDemoRun::broken_. Because broken_ is declared before keys_, the flag exists
  // before the filter is installed and outlives its removal.
  bool& flag_;
};

class TDemoRun {
 public:
  TDemoRun(TForm1& form, const TDemoOptions& options)
      : form_(&form), options_(options), keys_(broken_), movesPointer_(PointerMovable()) {
    // Without a movable cursor, the walk starts at the form's centre, in global coordinates.
    pointer_ = movesPointer_ ? QCursor::pos() : form.mapToGlobal(form.rect().center());
  }

  bool Run();

 private:
  const TForm1Controls& C() const { return form_->Controls(); }
  workflow::TStudy& Study() { return form_->Study(); }
  bool Broken() {
    // form_ is a QPointer, so it becomes null when the form is deleted; a hidden form also ends
    // the run.
    if (!form_ || !form_->isVisible()) broken_ = true;  // the window went: nothing to show
    return broken_;
  }
  // The script runs on the GUI thread, so processing events here is what keeps the windows painted
  // and lets the break-key filter see key presses.
  void Breathe() { QCoreApplication::processEvents(QEventLoop::AllEvents); }
  void Sleep(int ms) {
    // A caller-supplied Sleep replaces real sleeping, for example to run the script without
    // delays.
    if (options_.Sleep)
      options_.Sleep(ms);
    else
      QThread::msleep(static_cast<unsigned long>(ms));
  }
  // Where the pointer is now: the user may have moved it during a long step.
  QPoint CurrentPointer() {
    if (movesPointer_) pointer_ = QCursor::pos();
    return pointer_;
  }
  void SetPointer(QPoint p) {
    pointer_ = p;
    if (movesPointer_) QCursor::setPos(p);
  }

  // DemoWait: the pointer held still at p while the user reads.
  void Wait(int ms, QPoint p) {
    // The loop runs ms / 20 + 1 slices, so 2000 ms gives 101 slices, about 2020 ms. The pointer is
    // set back to p in each slice, which undoes any move the user makes.
    for (int i = 0; i < ms / kWaitSliceMs + 1; ++i) {
      Sleep(kWaitSliceMs);
      Breathe();
      if (Broken()) return;
      SetPointer(p);
    }
  }

  // DemoSay
  void Say(const QString& text) {
    for (int i = 0; i < 3; ++i) Breathe();
    if (Broken()) return;
    const QPoint p = CurrentPointer();
    message_.Say(text, p);
    // The Said callback receives every message and its position as it is shown.
    if (options_.Said) options_.Said(text, p);
    // A message shows for 2 or 3 seconds, depending on its length.
    Wait(DemoMessageMs(text), p);
    message_.hide();
    for (int i = 0; i < 2; ++i) Breathe();
  }

  // DemoPointAt, DemoPointAtTab: from the current pointer to `target`.
  void PointTo(QPoint target) {
    if (Broken()) return;
    const QPoint start = CurrentPointer();
    // The what's-this cursor lasts only for the move; a break leaves the loop, so the restore
    // below still runs.
    QGuiApplication::setOverrideCursor(Qt::WhatsThisCursor);
    for (int i = 0; i <= kPointSteps; ++i) {
      // The pointer moves in a straight line: from (0, 0) to (300, 150), step 100 is (100, 50).
      SetPointer(
          QPoint(start.x() + static_cast<int>(std::lround((target.x() - start.x()) *
                                                          static_cast<double>(i) / kPointSteps)),
                 start.y() + static_cast<int>(std::lround((target.y() - start.y()) *
                                                          static_cast<double>(i) / kPointSteps))));
      Sleep(kPointStepMs);
      // Events are processed every 10 steps, about every 40 ms of sleep.
      if (i % 10 == 0) Breathe();
      if (Broken()) break;
    }
    QGuiApplication::restoreOverrideCursor();
  }
  void PointAt(const QWidget* to) {
    // A list: half its width across and 5 pixels down, where its first line is.
    const QPoint local = qobject_cast<const QAbstractItemView*>(to) ? QPoint(to->width() / 2, 5)
                                                                    : to->rect().center();
    PointTo(to->mapToGlobal(local));
  }
  void PointAtTab(int index) {
    const QTabBar* bar = C().PageControl->tabBar();
    // tabRect is in the tab bar's own coordinates, so it is mapped to global coordinates before
    // use.
    PointTo(bar->mapToGlobal(bar->tabRect(index).center()));
  }

  std::vector<std::function<void()>> Script();

  QPointer<TForm1> form_;
  TDemoOptions options_;
  bool broken_ = false;
  TBreakKeys keys_;
  bool movesPointer_;
  QPoint pointer_;
  TDemoMessage message_;
};

std::vector<std::function<void()>> TDemoRun::Script() {
  using workflow::TGroup;
  auto list = [this](TGroup g) { return C().GroupLists[static_cast<int>(g)]; };
  auto average = [this](TGroup g) { return C().WTexts[static_cast<int>(g)]; };
  // Answers yes to every confirmation the study asks for, so no dialog stops the script.
  auto agree = [](const std::string&) { return true; };  // the demonstration replaces the model
  // An empty option falls back to the data file of that name.
  const QString charts = options_.ChartFile.isEmpty()
                             ? QString::fromLocal8Bit(common::DataFile("earthqk.TSJ").c_str())
                             : options_.ChartFile;
  const QString model = options_.ModelFile.isEmpty()
                            ? QString::fromLocal8Bit(common::DataFile("earthqk.HYP").c_str())
                            : options_.ModelFile;
  // Run carries out one entry at a time and checks for a break only between entries, so an entry
  // that is already running finishes its remaining calls. Say and PointTo return early on their
  // own when the flag is set.
  return {
      [=, this] { Say("Let's create Neuro Net for the earthquakes"); },
      [=, this] { PointAt(C().ReadCharts); },
      [=, this] { Say("First of all let's load the charts for the earthquakes"); },
      [=, this] { Say("We can use the file 'earthqk.TSJ' to load 2500 charts of earthquakes"); },
      [=, this] {
        // These calls run the form's handlers directly, as a click would, before and after loading
        // the chart file.
        form_->BitBtn2Click();
        form_->LoadChartFile(charts);
        Study().UpdateChartStatistics();
        form_->Timer1Timer();
        PointAtTab(1);
        Say("Let's go to the 'Step 2' page");
        C().PageControl->setCurrentIndex(1);
      },
      [=, this] {
        // The form is refreshed only when ClearModel reports that the model really changed.
        if (Study().ClearModel(agree) == workflow::TStudy::TModelChange::Changed)
          form_->AfterModelChange();
        PointAt(C().OpenModel);
      },
      [=, this] { Say("Now we should choose the astrological model to analyze earthquakes"); },
      [=, this] { Say("Let's use the simplest - positions the planets in the zodiac and houses"); },
      [=, this] { Say("This model is in the file 'earthqk.HYP'"); },
      [=, this] {
        Study().OpenModelFile(FileNameBytes(model), agree);
        form_->AfterModelChange();
        PointAtTab(2);
        Say("Let's go to the 'Step 3' page");
        C().PageControl->setCurrentIndex(2);
      },
      [=, this] { PointAt(C().CreateGroups); },
      [=, this] {
        Say("Press this button");
        form_->Timer1Timer();
        form_->BitBtn1Click();
      },
      [=, this] {
        PointAt(list(TGroup::LearnYes));
        // The learning share is the remainder of the spin box value: a testing value of 20 shows
        // 80%.
        Say(QString("We use %1% charts to learn NN (Learning group)")
                .arg(100 - C().TestGroup->value()));
      },
      [=, this] {
        PointAt(list(TGroup::TestYes));
        Say(QString("and %1% charts to test our NN (testing group)").arg(C().TestGroup->value()));
      },
      [=, this] {
        PointAt(list(TGroup::LearnNo));
        Say(QString("Besides we've created %1 charts random way").arg(Study().ChartCount()));
      },
      [=, this] { Say("We suppose there are the charts when earthquake NO TAKES PLACE"); },
      [=, this] { Say("We called this group 'Group NOT'"); },
      [=, this] { Say("As in previous case we divide this group on 2 subgroups"); },
      [=, this] {
        PointAt(list(TGroup::LearnNo));
        Say("Learning 'Not group'");
      },
      [=, this] {
        PointAt(list(TGroup::TestNo));
        Say("Testing 'Not group'");
      },
      [=, this] {
        PointAt(C().Learn);
        Say("Now we will learn NN !");
      },
      [=, this] {
        PointAt(C().Break);
        Say("Please press this button after 50.000 steps !");
      },
      [=, this] {
        form_->Timer1Timer();
        form_->SpeedButton3Click();
        // The QPointer is checked before the form is used again.
        if (form_) form_->ReliabilityWindow().close();
      },
      [=, this] {
        PointAt(list(TGroup::LearnYes));
        Say("Each chart has own weight");
      },
      [=, this] { Say("It changes between 0 and 100"); },
      [=, this] { Say("0 point -it means 'NOT'- not earthquake"); },
      [=, this] { Say("100 points -it means 'YES'- earthquake"); },
      [=, this] { Say("50 points -'I don't know'"); },
      [=, this] {
        PointAt(average(TGroup::LearnYes));
        Say("Each group has own average 'YES/NO' index");
      },
      [=, this] { Say("For 'YES' group it should be more than 50"); },
      [=, this] {
        PointAt(average(TGroup::LearnNo));
        Say("For 'NO' group less than 50");
      },
      [=, this] { Say("For learnintg group it happens after appropriate count of steps"); },
      [=, this] {
        PointAt(average(TGroup::TestYes));
        Say("For testing group it happens if the astrological model is good");
      },
      [=, this] {
        PointAt(C().LearningReliability);
        Say("We use the parameter 'Reliability'");
      },
      [=, this] { Say("It's difference between average 'YES/NO' index for"); },
      [=, this] { Say("'Yes' and 'No' group"); },
      [=, this] { Say("For learning group Reliability goes to 100%"); },
      // The figure is the one this run reached, not a figure of another run.
      [=, this] {
        PointAt(C().TestReliability);
        // The figure is shown with one decimal: 0.734 becomes "73.4".
        Say(QString("For testing group this model reached %1% reliability")
                .arg(100 * Study().FSummary.TestReliability, 0, 'f', 1));
      },
      [=, this] {
        Say(QString("It means that this model gives %1%")
                .arg(100 * Study().FSummary.TestReliability, 0, 'f', 1));
        // This entry shows two messages one after the other, and the second is skipped if a break
        // comes during the first.
        Say("to predict earthquakes");
      },
  };
}

bool TDemoRun::Run() {
  // A QPointer is used because the button may be destroyed while the script runs; it is enabled
  // again only if it still exists.
  const QPointer<QToolButton> button = C().Demonstration;
  button->setEnabled(false);
  TWW_DemoBr banner;
  banner.show();

  Breathe();
  // The flag is cleared before the loop, but Broken sets it again at once if the form is already
  // hidden.
  broken_ = false;
  for (const auto& step : Script()) {
    step();
    Breathe();
    if (Broken()) break;
  }
  message_.hide();
  banner.close();
  if (button) button->setEnabled(true);
  // True only when every step ran without a break and the form was still shown.
  return !broken_;
}

}  // namespace

TWW_DemoBr::TWW_DemoBr(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
  setObjectName("WW_DemoBr");
  // Showing without activating leaves keyboard focus where it was; the break key is caught by the
  // application filter in any case.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(kBannerWidth, kBannerHeight);
  // With no parent, as in Run, the banner goes to the top-left of the primary screen.
  move(ScreenRect(parent).topLeft());
}

QString TWW_DemoBr::Caption() { return "Press 'X' to break Demo"; }

void TWW_DemoBr::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::yellow);
  QFont font("MS Sans Serif");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(15);
  font.setBold(true);
  font.setUnderline(true);
  painter.setFont(font);
  painter.setPen(Qt::red);
  painter.drawText(rect(), Qt::AlignCenter, Caption());
}

TDemoMessage::TDemoMessage(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
  setObjectName("DemoMessage");
  setAttribute(Qt::WA_ShowWithoutActivating);
}

void TDemoMessage::Say(const QString& text, QPoint pointer) {
  text_ = text;
  const QFontMetrics metrics(font());
  // The message box is one line of text plus 4 pixels on each side, the same margin that
  // paintEvent takes off before drawing the text.
  const QSize box = metrics.size(Qt::TextSingleLine, text) + QSize(8, 8);
  resize(box);
  move(DemoMessagePosition(pointer, box, ScreenRect(this)));
  show();

  update();
}

void TDemoMessage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::yellow);
  // Shrinking the rectangle by one pixel keeps the right and bottom edges of the one-pixel outline
  // inside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

QPoint DemoMessagePosition(QPoint pointer, QSize box, const QRect& screen) {
  int left = pointer.x() + 24;
  // The test uses the pointer's x, not the shifted left edge. For example, pointer 900, box 200
  // and screen right 1023 give 1100, which is over the edge, so left becomes 681. The result is
  // kept at least one pixel in from the screen's left, and the top stays at the pointer's y.
  if (pointer.x() + box.width() > screen.right()) left = pointer.x() - (box.width() + 19);
  return {std::max(left, screen.left() + 1), pointer.y()};
}

// Messages longer than 14 characters stay for 3000 ms, shorter ones for 2000 ms.
int DemoMessageMs(const QString& text) { return text.size() > 14 ? 3000 : 2000; }

bool IsDemoBreakKey(const QKeyEvent& e) {
  if (e.key() == Qt::Key_X) return true;
  const QString t = e.text();
  // The key code is checked first, then the typed text, so the key also works where the layout's
  // key code and typed character disagree.
  return t == "x" || t == "X" || t == QString(QChar(0x0447)) || t == QString(QChar(0x0427));
}

bool RunDemonstration(TForm1& form, const TDemoOptions& options) {
  // The run is destroyed on return, and its TBreakKeys member then removes the application filter.
  TDemoRun run(form, options);
  return run.Run();
}

}  // namespace workflow_ui
