// The guided demonstration: its script driving the real window on the
// shipped earthquake files with a clock that does not wait, the key that
// breaks it, and where its messages go.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "WindowFixtures.h"
#include "common/Folders.h"
#include "workflow/ui/Demonstration.h"
#include "workflow/ui/MainWindow.h"
#include "workflow/ui/ReliabilityWindow.h"

namespace workflow_ui {
namespace {

bool BannerShown() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "WW_DemoBr" && w->isVisible()) return true;
  return false;
}

TEST(Demonstration, MessagesStandBesideThePointerAndLongerWhenLonger) {
  const QRect screen(0, 0, 1024, 768);
  struct Case {
    QPoint pointer;
    QSize box;
    QPoint expected;
  };
  const Case cases[] = {
      {{100, 200}, {300, 20}, {124, 200}},  // right of the pointer
      {{900, 50}, {300, 20}, {581, 50}},    // near the right edge: left of it
      {{100, 50}, {1000, 20}, {1, 50}},     // never off the left edge
  };
  for (const Case& c : cases)
    EXPECT_EQ(DemoMessagePosition(c.pointer, c.box, screen), c.expected) << c.pointer.x();
  EXPECT_EQ(DemoMessageMs("Press this but"), 2000);   // 14 characters
  EXPECT_EQ(DemoMessageMs("Press this butt"), 3000);  // 15 characters
}

TEST(Demonstration, XAndTheCyrillicLetterOnItsKeyBreak) {
  struct Case {
    int key;
    QString text;
    bool breaks;
  };
  const Case cases[] = {{Qt::Key_X, "x", true},
                        {Qt::Key_X, "X", true},
                        {0, QString(QChar(0x0447)), true},  // 0xF7 in Windows-1251
                        {0, QString(QChar(0x0427)), true},  // 0xD7
                        {Qt::Key_Y, "y", false},
                        {Qt::Key_Escape, "", false}};
  for (const Case& c : cases) {
    const QKeyEvent e(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
    EXPECT_EQ(IsDemoBreakKey(e), c.breaks) << c.text.toStdString();
  }
}

class DemonstrationRun : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    options.Sleep = [](int) {};  // the script's time passes at once
    options.Said = [this](const QString& text, QPoint) {
      said << text;
      if (onSaid) onSaid(text);
    };
    form.Hooks().Demonstration = [this](TForm1& f) { finished = RunDemonstration(f, options); };
  }

  // Presses the picture button; true when the banner was on screen meanwhile.
  void Start() {
    window_test::WhenTrue(
        &form, [] { return BannerShown(); }, [this] { bannerSeen = true; });
    form.Controls().Demonstration->click();
    QApplication::processEvents();
  }

  TForm1 form;
  TDemoOptions options;
  QStringList said;
  std::function<void(const QString&)> onSaid;
  bool finished = false;
  bool bannerSeen = false;
};

TEST_F(DemonstrationRun, RunsItsScriptToTheEndOnTheShippedFiles) {
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(common::DataFile("earthqk.TSJ"))));
  auto& s = form.Study();
  // The learning run lasts until "Break", as the message asks.
  bool learnedInDemo = false;
  window_test::WhenTrue(
      &form, [&] { return s.FLearning && s.FStep > 1000; },
      [&] {
        learnedInDemo = true;
        EXPECT_FALSE(form.Controls().Demonstration->isEnabled());
        EXPECT_TRUE(form.ReliabilityWindow().isVisible());
        form.Controls().Break->click();
      });
  Start();
  EXPECT_TRUE(finished);
  EXPECT_TRUE(bannerSeen);
  EXPECT_TRUE(learnedInDemo);
  EXPECT_FALSE(BannerShown());
  EXPECT_EQ(s.ChartCount(), 2500);
  EXPECT_GT(s.EventCount(), 5);
  EXPECT_FALSE(s.FLearnYes.empty());
  EXPECT_FALSE(s.FTestNo.empty());
  EXPECT_GT(s.FStep, 1000);
  EXPECT_FALSE(form.ReliabilityWindow().isVisible());
  EXPECT_EQ(form.Controls().PageControl->currentIndex(), 2);
  EXPECT_TRUE(form.Controls().Demonstration->isEnabled());
  ASSERT_EQ(said.size(), 36) << said.join('\n').toStdString();
  EXPECT_EQ(said.first(), "Let's create Neuro Net for the earthquakes");
  EXPECT_TRUE(said.contains("We use 80% charts to learn NN (Learning group)"));
  EXPECT_TRUE(said.contains("Besides we've created 2500 charts random way"));
  EXPECT_EQ(said.last(), "to predict earthquakes");
}

TEST_F(DemonstrationRun, XBreaksItAtTheNextPauseAndTheWindowStaysUsable) {
  onSaid = [this](const QString&) { QTest::keyClick(&form, Qt::Key_X); };
  Start();
  EXPECT_FALSE(finished);
  EXPECT_EQ(said, QStringList{"Let's create Neuro Net for the earthquakes"});
  EXPECT_FALSE(BannerShown());
  EXPECT_EQ(form.Study().ChartCount(), 0);  // broken before the charts were loaded
  form.Timer1Timer();
  EXPECT_TRUE(form.Controls().Demonstration->isEnabled());
  EXPECT_TRUE(form.Controls().Step1Panel->isEnabled());
  // The key X reaches the controls again.
  QLineEdit edit;
  edit.show();
  QTest::keyClick(&edit, Qt::Key_X);
  EXPECT_EQ(edit.text(), "x");
  // And a second demonstration starts afresh.
  said.clear();
  Start();
  EXPECT_EQ(said.size(), 1);
}

}  // namespace
}  // namespace workflow_ui
