// "Save report": the study report of the window's groups and network; the
// weights window's "Event importance".

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include "WindowFixtures.h"
#include "natal/Glyphs.h"
#include "workflow/ui/MainWindow.h"
#include "workflow/ui/Weights.h"

namespace workflow_ui {
namespace {

TEST(SaveReport, WritesThePageOnceTheNetworkHasLearnt) {
  window_test::Scratch scratch;
  TForm1 form;
  form.SetCommandLine(
      {scratch.Charts(window_test::MoonInSignCharts(40, 1)), scratch.MoonModel(12)});
  form.show();
  ASSERT_NE(form.Controls().SaveReport, nullptr);
  EXPECT_EQ(form.Controls().SaveReport->text(), "Save report");
  const QString file = scratch.File("report.html");
  // No groups yet: a message, no file.
  EXPECT_TRUE(form.SaveReportTo(file).contains("make the groups"));
  EXPECT_FALSE(QFile::exists(file));

  form.Controls().TestGroup->setValue(50);
  form.BitBtn1Click();
  auto& study = form.Study();
  study.FOptions.MaxSteps = 500;
  study.FOptions.RecalculateAfter = 100;
  study.LearnNeuroNet();
  EXPECT_EQ(form.SaveReportTo(file), QString());
  QFile page(file);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QByteArray html = page.readAll();
  for (const char* text : {"<!DOCTYPE html>", "<svg", "Control check", "Events that matter most",
                           "bootstrap 95 % interval", "Event test", "event test: events at q"})
    EXPECT_TRUE(html.contains(text)) << text;
  EXPECT_FALSE(html.contains("<script"));

  const QString error = form.SaveReportTo(scratch.File("no such folder/report.html"));
  EXPECT_TRUE(error.contains("no such folder")) << error.toStdString();
}

TEST(SaveReport, WeightsWindowRanksThePlantedEventFirst) {
  window_test::Scratch scratch;
  TForm1 form;
  // Every chart has the Moon in Aries, the first event of the model.
  form.SetCommandLine(
      {scratch.Charts(window_test::MoonInSignCharts(40, 1)), scratch.MoonModel(12)});
  form.show();
  form.Controls().TestGroup->setValue(50);
  form.BitBtn1Click();
  auto& study = form.Study();
  study.FOptions.MaxSteps = 2000;
  study.FOptions.RecalculateAfter = 100;
  study.FOptions.StopTestReliability = 80;
  study.LearnNeuroNet();
  TWNeuroWeights window(study);
  window.FormShow();
  EXPECT_EQ(window.ImportanceGrid()->item(1, 0), nullptr);  // not computed before it is opened
  window.Tabs()->setCurrentWidget(window.ImportanceGrid());
  QTableWidget* grid = window.ImportanceGrid();
  ASSERT_EQ(grid->rowCount(), 13);
  EXPECT_EQ(grid->item(0, 1)->text(), "AUC drop");
  EXPECT_EQ(grid->item(1, 0)->text().toStdString(), natal::EventTextToUtf8(study.ModelLines()[0]));
  EXPECT_GT(grid->item(1, 1)->text().toDouble(), 0.05);
  // The event test beside it: every chart holds the event, far above its
  // expected rate, at q < 0.05.
  EXPECT_EQ(grid->item(0, 5)->text(), "q");
  EXPECT_EQ(grid->item(1, 2)->text(), "100.0 %");
  ASSERT_NE(grid->item(1, 5), nullptr);
  EXPECT_LT(grid->item(1, 5)->text().toDouble(), 0.05);
}

}  // namespace
}  // namespace workflow_ui
