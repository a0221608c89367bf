// The main window over its study: enabling rules, the command line, reading
// charts, cleaning the chart set, the model tab and the splitters.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "WindowFixtures.h"
#include "common/Strings.h"
#include "workflow/ui/DistributionPlots.h"
#include "workflow/ui/MainWindow.h"
#include "workflow/ui/TextBox.h"

namespace workflow_ui {
namespace {

using window_test::Scratch;
using window_test::SpacedCharts;

// A window that was never shown already carries its caption, its 687 by 480 size, its four tabs in
// order and the default values of its fields.
TEST(MainWindow, CaptionSizeAndTabs) {
  TForm1 form;
  EXPECT_EQ(form.windowTitle(), "KVTL");
  EXPECT_EQ(form.size(), QSize(687, 480));
  // Every tab fits the window's size.
  EXPECT_LE(form.minimumSizeHint().width(), 687);
  EXPECT_LE(form.minimumSizeHint().height(), 480);
  const auto& c = form.Controls();
  // Asserted rather than expected, so that a wrong tab count stops the test before tabText is
  // asked for an index that may not exist.
  ASSERT_EQ(c.PageControl->count(), 4);
  EXPECT_EQ(c.PageControl->tabText(0), "Step 1: Load Natal Charts");
  EXPECT_EQ(c.PageControl->tabText(1), "Step 2: Create Neuro Net");
  EXPECT_EQ(c.PageControl->tabText(2), "Step 3,4: Create Control Group and Learning NN");
  EXPECT_EQ(c.PageControl->tabText(3), "Analyze");
  EXPECT_TRUE(c.AnalyzePages->isHidden());
  EXPECT_EQ(c.AnalyzePages->tabText(0), "Analyze a List of Charts");
  EXPECT_EQ(c.Mix->itemText(0), "Mix Year,Month ..");
  EXPECT_EQ(c.Scheme->itemText(1), "Simple Linear");
  EXPECT_EQ(c.NHidden->value(), 24);
  EXPECT_EQ(c.TestGroup->value(), 20);
  EXPECT_EQ(c.Recalculate->value(), 500);
  EXPECT_DOUBLE_EQ(c.DTMin->value(), 0.1);
  // DTMin shows two decimals and RandomizeDT four, so their values are compared to those
  // precisions.
  EXPECT_EQ(c.DTMin->decimals(), 2);
  EXPECT_EQ(c.RandomizeDT->decimals(), 4);
  EXPECT_EQ(c.WTexts[0]->text(), "W=");
}

// The timer's enabling rules for the chart and model counts of a study.
TEST(MainWindow, EnablingRulesFollowChartsEventsAndGroups) {
  // One row per study: how many charts and events it has, and whether the model buttons and "Step
  // 3" are expected to be enabled. The rows sit on each side of the limits the test checks. With
  // 10 charts the model buttons stay off and with 11 they are on. With 11 charts, 5 events leave
  // "Step 3" off and 6 turn it on.
  struct Case {
    int charts, events;
    bool modelButtons, step3;
  } cases[] = {
      {0, 0, false, false}, {10, 6, false, false}, {11, 5, true, false}, {11, 6, true, true}};
  // One scratch folder serves every case, so each case writes its file under a name built from its
  // chart count, such as c10.qnt.
  Scratch scratch;
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.charts << " charts, " << k.events << " events");
    TForm1 form;
    const QString charts = scratch.Charts(SpacedCharts(k.charts), QString("c%1.qnt").arg(k.charts));
    // With zero charts nothing is loaded, so that case checks the rules on an empty study.
    if (k.charts > 0) form.LoadChartFile(charts);
    // The events go straight into the model and bypass the window, so the network has to be
    // rebuilt by hand to match them.
    form.Study().FModel.Clear();
    for (int s = 1; s <= k.events; ++s) form.Study().FModel.Add(window_test::InSign(1, s));
    form.Study().RebuildNetwork();
    // The enabling rules are applied by calling the timer's handler directly, so the test never
    // waits for the timer.
    form.Timer1Timer();
    const auto& c = form.Controls();
    EXPECT_EQ(c.Generator->isEnabled(), k.modelButtons);
    EXPECT_EQ(c.OpenModel->isEnabled(), k.modelButtons);
    EXPECT_EQ(c.Editor->isEnabled(), k.modelButtons);
    // "Delete events" is enabled in every row, even with no events at all.
    EXPECT_TRUE(c.DeleteEvents->isEnabled());
    EXPECT_EQ(c.CreateGroups->isEnabled(), k.step3);
    // No case makes groups, so "Learn" stays off whatever the counts are.
    EXPECT_FALSE(c.Learn->isEnabled());  // no groups yet
    EXPECT_EQ(c.DelDouble->isEnabled(), k.charts > 0);
    EXPECT_EQ(c.DeleteClose->isEnabled(), k.charts > 0);
    EXPECT_EQ(c.EventsCount->text(), QString("%1 Events").arg(k.events));
    // An empty set shows exactly "0 Charts". Any other count is followed by " <T>=" and a value
    // the test does not pin down.
    if (k.charts == 0)
      EXPECT_EQ(c.ChartStatus->text(), "0 Charts");
    else
      EXPECT_TRUE(c.ChartStatus->text().startsWith(QString("%1 Charts <T>=").arg(k.charts)));
  }
}

// "Learn" needs all four groups to be non-empty, and "Delete" needs a selected chart.
TEST(MainWindow, LearnNeedsEveryGroupAndDeleteNeedsASelection) {
  Scratch scratch;
  TForm1 form;
  form.LoadChartFile(scratch.Charts(SpacedCharts(40)));
  auto& study = form.Study();
  for (int s = 1; s <= 6; ++s) study.FModel.Add(window_test::InSign(1, s));
  study.RebuildNetwork();
  // With half of the 40 charts set aside for testing, the testing groups get members as well,
  // which the asserts below confirm.
  form.Controls().TestGroup->setValue(50);
  form.BitBtn1Click();
  form.Timer1Timer();
  ASSERT_FALSE(study.FTestNo.empty());
  ASSERT_FALSE(study.FLearnYes.empty());
  EXPECT_TRUE(form.Controls().Learn->isEnabled());
  // List 0 shows the learning YES group row by row. List 3's tooltip gives the count of the
  // testing NO group.
  EXPECT_EQ(form.Controls().GroupLists[0]->model()->rowCount(),
            static_cast<int>(study.FLearnYes.size()));
  EXPECT_EQ(form.Controls().GroupLists[3]->toolTip(),
            QString("%1 Charts").arg(study.FTestNo.size()));
  // One empty group is enough to keep the run disabled.
  study.FTestNo.clear();
  form.Timer1Timer();
  EXPECT_FALSE(form.Controls().Learn->isEnabled());

  // No row is selected yet, so "Delete" is off.
  EXPECT_FALSE(form.Controls().Delete->isEnabled());
  form.Controls().Charts->setCurrentRow(3);
  // The timer has to run again before "Delete" turns on, because a disabled button ignores
  // click().
  form.Timer1Timer();
  EXPECT_TRUE(form.Controls().Delete->isEnabled());
  form.Controls().Delete->click();
  EXPECT_EQ(study.ChartCount(), 39);
  EXPECT_EQ(form.Controls().Charts->count(), 39);
  // Row 3 is removed, so the chart that was at row 4 moves up into its place.
  EXPECT_EQ(form.Controls().Charts->item(3)->text(), "Chart 4");
}

// The program's arguments: both non-empty names load, anything else nothing.
TEST(MainWindow, CommandLineCases) {
  // Each case gives the arguments, the chart and event counts expected afterwards, and whether a
  // network should exist.
  Scratch scratch;
  const QString charts = scratch.Charts(SpacedCharts(12));
  const QString model = scratch.MoonModel(7);
  const QString missing = scratch.File("missing.HYP");
  struct Case {
    const char* name;
    QStringList arguments;
    int charts, events;
    bool network;
  } cases[] = {
      {"chart and model file", {charts, model}, 12, 7, true},
      {"model file missing", {charts, missing}, 12, 0, false},
      {"chart file missing", {scratch.File("none.qnt"), model}, 0, 7, true},
      {"one argument", {charts}, 3, 0, false},
      {"empty second argument", {charts, ""}, 3, 0, false},
      {"no arguments", {}, 3, 0, false},
  };
  // The rows where 3 charts are expected are the ones where the three preset charts survive: one
  // argument, an empty second argument, or none at all. A missing chart file still drops them and
  // leaves 0 charts, while its model loads 7 events and a network.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    TForm1 form;
    // Charts loaded before the start stay unless the command line replaces them.
    form.Study().FCharts = SpacedCharts(3);
    form.SetCommandLine(k.arguments);
    form.show();
    EXPECT_EQ(form.Study().ChartCount(), k.charts);
    // The preset charts were put into the study directly, so the list never shows them. Where 3
    // charts are expected, the list count is 0.
    EXPECT_EQ(form.Controls().Charts->count(), k.charts == 3 ? 0 : k.charts);
    EXPECT_EQ(form.Study().EventCount(), k.events);
    EXPECT_EQ(form.Controls().Models->count(), k.events);
    // A network exists exactly in the cases where the model file loaded.
    EXPECT_EQ(form.Study().FNet != nullptr, k.network);
    // Only a chart file that actually loaded puts its path and " file loaded" in the status bar.
    if (k.charts == 12) {
      EXPECT_EQ(form.Controls().StatusBar->currentMessage(), charts + " file loaded");
    }
    EXPECT_EQ(form.Controls().Mix->currentIndex(), 0);
  }
}

// Loading the same 15-chart file twice appends it, giving 30. Removing doubles brings the count
// back to 15 and reports the 15 removed charts.
TEST(MainWindow, LoadingTwiceDoublesAndDelDoubleChartsUndoesIt) {
  Scratch scratch;
  const QString file = scratch.Charts(SpacedCharts(15));
  TForm1 form;
  form.LoadChartFile(file);
  form.LoadChartFile(file);
  EXPECT_EQ(form.Study().ChartCount(), 30);
  EXPECT_EQ(form.Controls().Charts->count(), 30);
  // The timer enables "DelDouble" once charts exist. Without this call the click would do nothing.
  form.Timer1Timer();
  form.Controls().DelDouble->click();
  EXPECT_EQ(form.Study().ChartCount(), 15);
  EXPECT_EQ(form.Controls().Charts->count(), 15);
  EXPECT_EQ(form.Controls().StatusBar->currentMessage(), "15 charts deleted");
  // The moment statistics follow the deletion and count 15 again.
  EXPECT_EQ(form.Study().FChartMoments.Count(), 15);
}

// A file that cannot be read shows its error, never "file loaded"; records
// the reader skipped are counted, and "Details" lists them.
TEST(MainWindow, LoadErrorsAndSkippedRecordsAreShown) {
  Scratch scratch;
  const QString chartFile = scratch.Charts(SpacedCharts(5));
  // The content of a good chart file under a .txt name loads no charts, just as a missing file
  // loads none.
  const QString other = scratch.File("charts.txt");
  ASSERT_TRUE(QFile::copy(chartFile, other));
  TForm1 form;
  form.show();
  const auto& c = form.Controls();
  for (const QString& name : {other, scratch.File("absent.qnt")}) {
    SCOPED_TRACE(name.toStdString());
    form.LoadChartFile(name);
    EXPECT_EQ(form.Study().ChartCount(), 0);
    const QString shown = c.StatusBar->currentMessage();
    EXPECT_FALSE(shown.contains("file loaded")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(name)) << shown.toStdString();
    // A failed load is not a skipped-record case, so "Details" stays hidden.
    EXPECT_FALSE(c.LoadDetails->isVisible());
  }

  // A DOS file whose name contains a space, with CRLF line endings. Its middle line is not a
  // chart, so 2 charts load and 1 record is skipped.
  const QString dos = scratch.File("some bad.ddd");
  {
    QFile f(dos);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A 1.6.1990.12:0000\r\nnot a chart\r\nB 2.6.1990.12:0000\r\n");
  }
  form.LoadChartFile(dos);
  EXPECT_EQ(form.Study().ChartCount(), 2);
  EXPECT_EQ(c.StatusBar->currentMessage(), "2 charts loaded, 1 records skipped (see details)");
  ASSERT_TRUE(c.LoadDetails->isVisible());
  QString details;
  // The handler runs when the next modal dialog opens. It keeps the box's detailed text and
  // accepts the box so that the click returns.
  window_test::WhenModal(&form, [&](QDialog* d) {
    if (auto* box = qobject_cast<QMessageBox*>(d)) details = box->detailedText();
    d->accept();
  });
  c.LoadDetails->click();
  EXPECT_EQ(details, "line 2: not a chart line");

  // A good file afterwards: "file loaded" and no details of the last one.
  form.LoadChartFile(chartFile);
  // A later good load replaces the message and hides "Details" again.
  EXPECT_EQ(c.StatusBar->currentMessage(), chartFile + " file loaded");
  EXPECT_FALSE(c.LoadDetails->isVisible());
}

// Charts above 66 degrees say that their houses are the twelve East Points,
// in the list and in the status line; a set with Pluto outside 1897..2050
// says that Pluto is approximate when the Swiss Ephemeris is missing.
TEST(MainWindow, PolarChartsAndApproximatePlutoAreNamed) {
  Scratch scratch;
  std::vector<chartdata::TChartRecord> charts = SpacedCharts(3);
  // The last argument sets the latitude. 69.39 is above 66, so this chart is expected to use the
  // East Point houses.
  charts.push_back(window_test::ChartAt(astro::DateToChartTime(1990, 1, 1, 12), "North", 69.39));
  // A chart in 1700 falls outside 1897..2050, which brings up the approximate Pluto note.
  charts.push_back(window_test::ChartAt(astro::DateToChartTime(1700, 1, 1, 12), "Old"));
  const QString file = scratch.Charts(charts);
  TForm1 form;
  // The note appears only when the Swiss Ephemeris is off. The second window below turns it on,
  // and the note is gone.
  form.Study().FSwissEphemeris = false;
  form.LoadChartFile(file);
  const auto& c = form.Controls();
  const QString shown = c.StatusBar->currentMessage();
  EXPECT_TRUE(shown.startsWith(file + " file loaded")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("1 above 66")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("East Point")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("Pluto approximate in 1")) << shown.toStdString();
  // The fourth entry, the polar chart, gets the East Point suffix and tooltip. The fifth keeps its
  // plain name, because the Pluto note appears only in the status line.
  EXPECT_EQ(c.Charts->item(3)->text(), "North  [East Point houses]");
  EXPECT_TRUE(c.Charts->item(3)->toolTip().contains("twelve East Points"));
  EXPECT_EQ(c.Charts->item(4)->text(), "Old");

  TForm1 withSwiss;
  withSwiss.Study().FSwissEphemeris = true;
  withSwiss.LoadChartFile(file);
  EXPECT_FALSE(withSwiss.Controls().StatusBar->currentMessage().contains("Pluto"));
}

TEST(MainWindow, ReadChartsDialogOffersTheFourKindsInTheProgramFolder) {
  Scratch scratch;
  // Written with an upper-case extension, the file still loads as Quintara: 4 charts.
  const QString file = scratch.Charts(SpacedCharts(4), "four.QNT");
  TForm1 form;
  QStringList filters;
  QString folder;
  window_test::WhenModal(&form, [&](QDialog* d) {
    auto* dialog = qobject_cast<QFileDialog*>(d);
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    folder = dialog->directory().absolutePath();
    // ChooseFile picks the file in the dialog, and the test then expects its 4 charts to be
    // loaded.
    testing_support::ChooseFile(dialog, file);
  });
  form.Controls().ReadCharts->click();
  EXPECT_TRUE(filters.contains("Quintara (*.qnt)"));
  EXPECT_TRUE(filters.contains("Vellmar Windows (*.wdd)"));
  EXPECT_TRUE(filters.contains("Tarvex (*.tsj)"));
  EXPECT_TRUE(filters.contains("Vellmar Dos (*.ddd)"));
  EXPECT_EQ(QDir(folder), QDir(QString::fromStdString(common::ProgramFolder())));
  EXPECT_EQ(form.Study().ChartCount(), 4);
  // Cancelled: nothing more, the statistics are computed all the same.
  window_test::WhenModal(&form, [](QDialog* d) { d->reject(); });
  form.Controls().ReadCharts->click();
  EXPECT_EQ(form.Study().ChartCount(), 4);
  // The cancelled read still leaves a mean distance computed from the 4 charts already loaded.
  EXPECT_GT(form.Study().FMeanDistance, 0);
}

TEST(MainWindow, DeleteCloseChartsUsesDTMinAndHidesItsBar) {
  Scratch scratch;
  std::vector<chartdata::TChartRecord> charts = SpacedCharts(10);
  // Three more charts, 0.05 and 0.2 days after the first one.
  const double t0 = workflow::TStudy::ChartMoment(charts[0]);
  // The two extra charts come 0.05 and 0.2 days after the first one. With DTMin 0.1 only "near" is
  // closer than the limit, so 12 charts become 11.
  charts.push_back(window_test::ChartAt(t0 + 0.05 * astro::OneDay, "near"));
  charts.push_back(window_test::ChartAt(t0 + 0.2 * astro::OneDay, "farther"));
  TForm1 form;
  form.LoadChartFile(scratch.Charts(charts));
  // The timer enables "DeleteClose" now that charts are loaded.
  form.Timer1Timer();
  form.Controls().DTMin->setValue(0.1);
  form.Controls().DeleteClose->click();
  EXPECT_EQ(form.Study().ChartCount(), 11);
  EXPECT_EQ(form.Controls().StatusBar->currentMessage(), "1 charts deleted");
  EXPECT_TRUE(form.Controls().CloseProgress->isHidden());
  // Raising the limit to 0.25 days also catches "farther", at 0.2 days, which leaves 10 charts.
  form.Controls().DTMin->setValue(0.25);
  form.Controls().DeleteClose->click();
  EXPECT_EQ(form.Study().ChartCount(), 10);
}

TEST(MainWindow, DragOnDataDistributionZoomsOnlyOverMoreThanADay) {
  Scratch scratch;
  TForm1 form;
  form.LoadChartFile(scratch.Charts(SpacedCharts(40, 30)));
  form.show();
  auto* plot = form.Controls().DataDistribution;
  plot->resize(400, 200);
  auto& study = form.Study();
  const double min = study.FViewMin, max = study.FViewMax;
  const common::RectI area = plot->HistogramRect();

  // Less than one day: 40 charts 30 days apart over 360 pixels is about
  // 3 days a pixel, so the same column is less than a day.
  QTest::mousePress(plot, Qt::LeftButton, {}, QPoint(area.Left + 50, 20));
  // Pressing and releasing in the same column spans less than a day, so the view stays as it was
  // and DragX0 returns to -1000.
  QTest::mouseRelease(plot, Qt::LeftButton, {}, QPoint(area.Left + 50, 40));
  EXPECT_EQ(study.FViewMin, min);
  EXPECT_EQ(study.FViewMax, max);
  EXPECT_EQ(plot->DragX0(), -1000);

  QTest::mousePress(plot, Qt::LeftButton, {}, QPoint(area.Right - 10, 20));
  QTest::mouseMove(plot, QPoint(area.Left + 100, 60));
  // The drag runs from right to left, yet the rectangle is ordered: its left edge is the later x,
  // its top is the press y of 20 and its bottom is 60.
  EXPECT_EQ(plot->DragRect(), QRect(QPoint(area.Left + 100, 20), QPoint(area.Right - 10, 60)));
  QTest::mouseRelease(plot, Qt::LeftButton, {}, QPoint(area.Left + 100, 60));
  // The zoom narrows the view on both sides.
  EXPECT_GT(study.FViewMin, min);
  EXPECT_LT(study.FViewMax, max);
  EXPECT_FALSE(form.Controls().MouseMoment->text().isEmpty());

  // Charts outside the zoomed view are deleted. Some lie inside it, so the set neither stays at 40
  // nor becomes empty.
  form.Controls().DeleteOutside->click();
  EXPECT_LT(study.ChartCount(), 40);
  EXPECT_GT(study.ChartCount(), 0);
  const int kept = study.ChartCount();
  form.Controls().TMinTMax->click();
  // After "TMinTMax", deleting outside the view removes nothing, because the view covers every
  // chart again.
  form.Controls().DeleteOutside->click();
  EXPECT_EQ(study.ChartCount(), kept);  // nothing outside the whole range
}

// "Clear" leaves no figure of the set that is gone.
TEST(MainWindow, ClearEmptiesChartsListAndPlots) {
  Scratch scratch;
  TForm1 form;
  form.LoadChartFile(scratch.Charts(SpacedCharts(8)));
  // Computing the statistics makes the status line show "<T>=" before the clear.
  form.Study().UpdateChartStatistics();
  form.Timer1Timer();
  ASSERT_TRUE(form.Controls().ChartStatus->text().startsWith("8 Charts <T>="));
  form.Controls().Clear->click();
  EXPECT_EQ(form.Study().ChartCount(), 0);
  EXPECT_EQ(form.Controls().Charts->count(), 0);
  // Both the moment and hour statistics have to empty along with the list, otherwise the plots
  // would still show the old set.
  EXPECT_EQ(form.Study().FChartMoments.Count(), 0);
  EXPECT_EQ(form.Study().FChartHours.Count(), 0);
  EXPECT_EQ(form.Controls().ChartStatus->text(), "0 Charts");
  EXPECT_EQ(form.Controls().StatusBar->currentMessage(), "");
}

// Every connection weight of a network, layer by layer.
std::vector<double> AllWeights(const neural::TNeuroNet& net) {
  // Layers, neurons and slots are counted from 1. The weights are flattened in that order, so two
  // networks compare equal only when they have the same shape and the same weights.
  std::vector<double> weights;
  for (int layer = 1; layer <= net.LayerCount(); ++layer)
    for (int n = 1; n <= net.LayerSize(layer); ++n)
      for (int slot = 1; slot <= net.ConnectionCount(layer, n); ++slot)
        weights.push_back(net.GetConnection(layer, n, slot).Weight);
  return weights;
}

TEST(ModelTab, OpenTwiceDeleteSelectedAndClear) {
  Scratch scratch;
  const QString model = scratch.MoonModel(6);
  TForm1 form;
  form.LoadChartFile(scratch.Charts(SpacedCharts(11)));
  form.Timer1Timer();
  auto openModel = [&] {
    window_test::WhenModal(&form, [&](QDialog* d) {
      auto* dialog = qobject_cast<QFileDialog*>(d);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->nameFilters(), QStringList{"Model (*.HYP)"});
      testing_support::ChooseFile(dialog, model);
    });
    form.Controls().OpenModel->click();
  };
  openModel();
  // Opening the 6-event model twice appends it, giving 12 events.
  openModel();
  auto& study = form.Study();
  EXPECT_EQ(study.EventCount(), 12);
  EXPECT_EQ(form.Controls().Models->count(), 12);
  ASSERT_TRUE(study.FNet);

  // Each event line shows the glyphs as symbols: the Moon and a sign.
  const QString line = form.Controls().Models->item(0)->text();
  EXPECT_TRUE(line.contains(QChar(0x263D))) << line.toStdString();
  EXPECT_TRUE(line.contains(QChar(0x2648))) << line.toStdString();

  form.Controls().Models->item(0)->setSelected(true);
  form.Controls().Models->item(7)->setSelected(true);
  // Both selected rows go in one click, so 12 events become 10.
  form.Controls().DeleteEvents->click();
  EXPECT_EQ(study.EventCount(), 10);
  EXPECT_EQ(form.Controls().Models->count(), 10);

  // A cancelled open keeps the model and the network: the same weights (an
  // address would not tell, a new network may land where the old one was
  // freed).
  const std::vector<double> before = AllWeights(*study.FNet);
  window_test::WhenModal(&form, [](QDialog* d) { d->reject(); });
  form.Controls().OpenModel->click();
  EXPECT_EQ(study.EventCount(), 10);
  ASSERT_TRUE(study.FNet);
  EXPECT_EQ(AllWeights(*study.FNet), before);

  form.Controls().ClearModel->click();
  EXPECT_EQ(study.EventCount(), 0);
  EXPECT_EQ(form.Controls().Models->count(), 0);
}

TEST(ModelTab, GeneratorAndEditorHooks) {
  TForm1 form;
  auto& study = form.Study();
  // Three events go into the model before either hook runs.
  for (int s = 1; s <= 3; ++s) study.FModel.Add(window_test::InSign(0, s));
  form.Hooks().Generator = [](TForm1&) {
    return std::optional<std::vector<natal::TEvRecord>>(
        {window_test::InSign(1, 1), window_test::InSign(1, 2)});
  };
  form.Hooks().Editor = [](TForm1&) {
    return std::optional<std::vector<natal::TEvRecord>>({window_test::InSign(2, 5)});
  };
  int diagramRepaints = 0;
  // Counts how often networkChanged fires. It fires once for the generator and once for the
  // editor, 2 in all.
  QObject::connect(&form, &TForm1::networkChanged, [&] { ++diagramRepaints; });
  form.SpeedButton2Click();  // the generator's events replace the model
  EXPECT_EQ(study.EventCount(), 2);
  form.SpeedButton14Click();  // the editor's are appended
  EXPECT_EQ(study.EventCount(), 3);
  EXPECT_EQ(form.Controls().Models->count(), 3);
  EXPECT_EQ(diagramRepaints, 2);
  // An editor that returns no value counts as cancelled and leaves the 3 events as they are.
  form.Hooks().Editor = [](TForm1&) { return std::optional<std::vector<natal::TEvRecord>>(); };
  form.SpeedButton14Click();  // cancelled
  EXPECT_EQ(study.EventCount(), 3);
}

TEST(ModelTab, SimpleLinearSetsOneHiddenNeuronAndDisablesTheField) {
  TForm1 form;
  auto& c = form.Controls();
  c.NHidden->setValue(30);
  // A new hidden count reaches the study's options as soon as the value changes.
  EXPECT_EQ(form.Study().FOptions.HiddenCount, 30);
  c.Scheme->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which only user interaction does, so the signal is
  // emitted by hand.
  emit c.Scheme->activated(1);
  form.Timer1Timer();
  EXPECT_EQ(c.NHidden->value(), 1);
  EXPECT_EQ(form.Study().FOptions.HiddenCount, 1);
  EXPECT_FALSE(c.NHidden->isEnabled());
  c.Scheme->setCurrentIndex(0);
  emit c.Scheme->activated(0);
  form.Timer1Timer();
  EXPECT_TRUE(c.NHidden->isEnabled());
  // Going back to the first scheme enables the field again but keeps 1. The earlier 30 is not
  // restored.
  EXPECT_EQ(c.NHidden->value(), 1);
}

// At the default size and larger the reliability texts are drawn whole: a
// text wider than its box is drawn smaller, never with its first letters
// cut off.
TEST(GroupsTab, ReliabilityTextsAreDrawnWhole) {
  // Checked at the default size and at a larger one.
  for (const QSize size : {QSize(687, 480), QSize(1000, 700)}) {
    SCOPED_TRACE(size.width());
    TForm1 form;
    form.resize(size);
    form.show();
    // Index 2 is the "Step 3,4" tab, which holds the reliability texts.
    form.Controls().PageControl->setCurrentIndex(2);
    // Lets the layout settle, so the boxes have their final widths before they are measured.
    QApplication::processEvents();
    for (TTextBox* box : {form.Controls().LearningReliability, form.Controls().TestReliability,
                          form.Controls().WTexts[0]}) {
      // The W box gets the widest W text and the others the widest reliability text, a negative
      // value with a decimal point.
      box->setText(box == form.Controls().WTexts[0] ? "Av \"YES\"=100.00 points"
                                                    : "Learning Reliability=-10.0%");
      const QFont drawn = box->DrawingFont();
      // The text has to fit within the box width less 2 pixels.
      EXPECT_LE(QFontMetrics(drawn).horizontalAdvance(box->text()), box->width() - 2)
          << box->text().toStdString() << " in " << box->width();
      // A font shrunk to fit still stays at 9 pixels or more.
      EXPECT_GE(QFontInfo(drawn).pixelSize(), 9);
    }
  }
}

TEST(GroupsTab, SplittersKeepTheTestingBoxesLevel) {
  TForm1 form;
  form.show();
  auto* yes = form.Controls().YesSplitter;
  auto* no = form.Controls().NoSplitter;
  const QList<int> sizes = yes->sizes();
  ASSERT_EQ(sizes.size(), 2);
  // The new sizes are taken from the current total so that the splitter keeps its length. A total
  // of 300, for example, becomes 100 and 200.
  const int total = sizes[0] + sizes[1];
  yes->setSizes({total / 3, total - total / 3});
  // setSizes does not emit splitterMoved, so the signal is emitted here to make the other splitter
  // follow, and the check then runs in the opposite direction.
  emit yes->splitterMoved(total / 3, 1);
  EXPECT_EQ(no->sizes(), yes->sizes());
  no->setSizes({total / 2, total - total / 2});
  emit no->splitterMoved(total / 2, 1);
  EXPECT_EQ(yes->sizes(), no->sizes());
}

}  // namespace
}  // namespace workflow_ui
