// "Save report": the study report of the window's groups and network.

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QSpinBox>

#include "WindowFixtures.h"
#include "workflow/ui/MainWindow.h"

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
                           "bootstrap 95 % interval"})
    EXPECT_TRUE(html.contains(text)) << text;
  EXPECT_FALSE(html.contains("<script"));

  const QString error = form.SaveReportTo(scratch.File("no such folder/report.html"));
  EXPECT_TRUE(error.contains("no such folder")) << error.toStdString();
}

}  // namespace
}  // namespace workflow_ui
