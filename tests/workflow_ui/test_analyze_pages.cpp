// The "Analyze" tab: further charts judged by the network in the window,
// and the answer over a span of birth moments, against the command line
// on the same files.

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <sstream>

#include "WindowFixtures.h"
#include "astro/TimeScales.h"
#include "chartdata/ui/DataDialog.h"
#include "cli/CliTestSupport.h"
#include "common/Folders.h"
#include "common/ui/ProgressWindow.h"
#include "workflow/ui/MainWindow.h"
#include "workflow/ui/SpanPlot.h"

namespace workflow_ui {
namespace {

using window_test::Scratch;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

QStringList ListLines(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

// A window over 40 charts and a Moon-in-signs model, whose network (random
// weights, as built) is also written to `net` for the command line.
class AnalyzeReady : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    form.Timer1Timer();
    // No model yet, so no network: the pages wait, nothing can be judged.
    ASSERT_FALSE(form.Study().FNet);
    EXPECT_TRUE(c().AnalyzePages->isHidden());
    EXPECT_FALSE(c().AnalyzeWaiting->isHidden());
    EXPECT_FALSE(c().Analyze->isEnabled());
    EXPECT_FALSE(c().Calculate->isEnabled());

    form.SetCommandLine({scratch.Charts(window_test::SpacedCharts(40)), scratch.MoonModel(12)});
    form.LoadCommandLine();
    ASSERT_TRUE(form.Study().FNet);
    form.Timer1Timer();
    EXPECT_FALSE(c().AnalyzePages->isHidden());
    EXPECT_TRUE(c().Analyze->isEnabled());
    EXPECT_TRUE(c().Calculate->isEnabled());
    net = scratch.File("net").toStdString();
    ASSERT_TRUE(form.Study().WriteNN(net));
  }
  const TForm1Controls& c() const { return form.Controls(); }

  // "Load Charts" with `file` chosen in its dialog.
  void LoadCharts(const QString& file) {
    window_test::WhenModal<QFileDialog>(
        &form, [&](QFileDialog* dialog) { testing_support::ChooseFile(dialog, file); });
    c().LoadAnalysisCharts->click();
  }

  // "TMin" or "TMax" entered in the data entry dialog: `day` of March 2000
  // at `hours` in zone `zone`, at 51.30 N 0.07 W.
  void EnterSpanEnd(QPushButton* button, int day, double hours, double zone = 0) {
    bool seen = false;
    window_test::WhenModal<chartdata_ui::TDATA_DLG>(&form, [&](chartdata_ui::TDATA_DLG* d) {
      seen = true;
      chartdata::TChartRecord r = d->Record();
      r.Year = 2000;
      r.Month = 3;
      r.Day = static_cast<std::int16_t>(day);
      r.Time = hours;
      r.Zone = zone;
      r.Latitude = 51.30;
      r.Longitude = -0.07;
      r.Place.Assign("London");
      d->SetRecord(r);
      d->accept();
    });
    button->click();
    EXPECT_TRUE(seen);
  }

  Scratch scratch;
  TForm1 form;
  std::string net;
};

TEST_F(AnalyzeReady, FurtherChartsGetTheAnswersOfTheCommandLine) {
  const QString further = scratch.Charts(
      {window_test::ChartAt(astro::DateToChartTime(1971, 2, 9, 14), "San Fernando"),
       window_test::ChartAt(astro::DateToChartTime(1989, 10, 18, 0), "Loma Prieta", 37.02, -121.53),
       window_test::ChartAt(astro::DateToChartTime(2011, 3, 11, 5.77), "Tohoku", 38.18, 142.22)},
      "further.qnt");
  LoadCharts(further);
  EXPECT_EQ(ListLines(c().AnalysisList),
            QStringList({"San Fernando  WEIGHT=0.00 points", "Loma Prieta  WEIGHT=0.00 points",
                         "Tohoku  WEIGHT=0.00 points"}));
  EXPECT_TRUE(c().AnalysisStatus->text().endsWith("further.qnt file loaded"))
      << c().AnalysisStatus->text().toStdString();

  c().Analyze->click();
  const cli_test::CliRun cli =
      cli_test::Kestrova({"analyze", "--net", net, "--charts", further.toStdString()});
  ASSERT_EQ(cli.code, 0) << cli.err;
  QStringList expected;
  for (const std::string& line : Lines(cli.out)) expected << QString::fromStdString(line);
  ASSERT_EQ(expected.size(), 3);
  EXPECT_EQ(ListLines(c().AnalysisList), expected);
  EXPECT_FALSE(expected[0].endsWith("WEIGHT=0.00 points"));

  // A second file appends its charts and every answer goes back to 0.
  LoadCharts(further);
  ASSERT_EQ(c().AnalysisList->count(), 6);
  for (const QString& line : ListLines(c().AnalysisList))
    EXPECT_TRUE(line.endsWith("WEIGHT=0.00 points")) << line.toStdString();
  c().ClearAnalysis->click();
  EXPECT_EQ(c().AnalysisList->count(), 0);
}

TEST_F(AnalyzeReady, BreakInTheProgressWindowKeepsTheAnswersMadeSoFar) {
  // The demonstration charts four times over: a run long enough to break.
  for (int i = 0; i < 4; ++i) LoadCharts(QString::fromStdString(common::DataFile("earthqk.TSJ")));
  ASSERT_EQ(c().AnalysisList->count(), 10000);
  auto& progress = common_ui::TTT_Progr::Instance();
  window_test::WhenTrue(
      &form,
      [&] {
        return progress.isVisible() && form.Study().Busy() &&
               form.Study().FAnalysisWeights.Items(0) != 0;
      },
      [&] { progress.BreakClicked(); });
  c().Analyze->click();
  EXPECT_FALSE(progress.isVisible());
  const auto& answers = form.Study().FAnalysisWeights.Values();
  ASSERT_EQ(answers.size(), 10000u);
  EXPECT_NE(answers.front(), 0);
  EXPECT_EQ(answers.back(), 0);  // never reached
  EXPECT_TRUE(c().AnalysisList->item(0)->text().contains("WEIGHT="));
  EXPECT_TRUE(c().Analyze->isEnabled());
}

TEST_F(AnalyzeReady, GroupsOfAnotherModelDisableBothAnalysesAndSayWhy) {
  form.BitBtn1Click();
  ASSERT_FALSE(form.Study().FLearnYes.empty());
  const std::vector<int> first{0};
  form.Study().DeleteModelEvents(first);
  form.AfterModelChange();
  ASSERT_TRUE(form.Study().GroupsStale());
  EXPECT_FALSE(c().Analyze->isEnabled());
  EXPECT_FALSE(c().Calculate->isEnabled());
  EXPECT_FALSE(c().AnalyzeWarning->isHidden());
  EXPECT_EQ(c().AnalyzeWarning->text(), workflow::StaleGroupsMessage);
  EXPECT_TRUE(c().LoadAnalysisCharts->isEnabled());  // charts may still be loaded
  // Step 3 again: the groups are of the model, both analyses can run.
  form.BitBtn1Click();
  EXPECT_TRUE(c().Analyze->isEnabled());
  EXPECT_TRUE(c().AnalyzeWarning->isHidden());
}

TEST_F(AnalyzeReady, TenPointsOverOneDayRunFromTMinToTMax) {
  EnterSpanEnd(c().TMin, 1, 0);
  EnterSpanEnd(c().TMax, 2, 0);
  EXPECT_EQ(c().TMinText->text(), "TMin: 03.01.2000  12:00 AM (zone 0) London");
  EXPECT_EQ(c().TMaxText->text(), "TMax: 03.02.2000  12:00 AM (zone 0) London");
  c().NPoints->setValue(10);
  c().Calculate->click();
  const auto& curve = form.Study().FSpanCurve;
  ASSERT_EQ(curve.Count(), 10);

  // The command line on the same network and span lists the moments it
  // evaluated: 2 h 40 min apart from "TMin" to "TMax"; its answers are the
  // window's.
  const cli_test::CliRun cli = cli_test::Kestrova(
      {"analyze", "--net", net, "--span", "--from", "2000-03-01 00:00", "--to", "2000-03-02 00:00",
       "--zone", "0", "--lat", "51.5", "--lon", "-0.116667", "--points", "10", "--csv"});
  ASSERT_EQ(cli.code, 0) << cli.err;
  const std::vector<std::string> rows = Lines(cli.out);
  ASSERT_EQ(rows.size(), 11u);
  for (int a = 0; a < 10; ++a) {
    SCOPED_TRACE(rows[a + 1]);
    const int minutes = a * 160;
    char moment[32];
    std::snprintf(moment, sizeof moment, "2000-03-%02d %02d:%02d:00", 1 + minutes / 1440,
                  minutes % 1440 / 60, minutes % 60);
    EXPECT_EQ(rows[a + 1].rfind(moment, 0), 0u);
    const double points = std::stod(rows[a + 1].substr(rows[a + 1].rfind(',') + 1));
    EXPECT_NEAR(100 * curve.Items(a), points, 1e-9);
  }

  // The moment under the mouse, beside "Calculate": "TMin" at the curve's
  // left edge, "TMax" at its right edge.
  auto hover = [&](int x) {
    const QPointF at(x, c().SpanPlot->CurveRect().Top + 5);
    QMouseEvent move(QEvent::MouseMove, at, c().SpanPlot->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(c().SpanPlot, &move);
    return c().SpanMoment->text();
  };
  EXPECT_EQ(hover(c().SpanPlot->CurveRect().Left), "03.01.2000  12:00 AM");
  EXPECT_EQ(hover(c().SpanPlot->CurveRect().Right), "03.02.2000  12:00 AM");
}

TEST_F(AnalyzeReady, TMinAfterTMaxExchangesThemAndTheLastPlaceHolds) {
  EnterSpanEnd(c().TMin, 1, 0);
  EnterSpanEnd(c().TMax, 2, 0);
  // "TMin" three days after "TMax", in zone +3: the two ends change places,
  // both in zone +3, and the curve still runs forward in time.
  EnterSpanEnd(c().TMin, 5, 12, 3);
  const auto& s = form.Study();
  EXPECT_LT(astro::ChartUT(s.FSpanStart), astro::ChartUT(s.FSpanEnd));
  EXPECT_EQ(c().TMinText->text(), "TMin: 03.02.2000  03:00 AM (zone 3) London");
  EXPECT_EQ(c().TMaxText->text(), "TMax: 03.05.2000  12:00 PM (zone 3) London");
  // Cancelled: nothing changes.
  window_test::WhenModal<chartdata_ui::TDATA_DLG>(&form,
                                                  [](chartdata_ui::TDATA_DLG* d) { d->reject(); });
  c().TMax->click();
  EXPECT_EQ(c().TMaxText->text(), "TMax: 03.05.2000  12:00 PM (zone 3) London");
}

}  // namespace
}  // namespace workflow_ui
