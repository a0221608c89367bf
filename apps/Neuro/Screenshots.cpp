#include "Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <vector>

#include "chartdata/ChartFileWriter.h"
#include "chartdata/ui/Screenshots.h"
#include "common/Folders.h"
#include "common/Random.h"
#include "common/Strings.h"
#include "common/ui/ProgressWindow.h"
#include "natal/Generator.h"
#include "natal/ui/EditorScreenshots.h"
#include "workflow/ui/Demonstration.h"
#include "workflow/ui/DistributionPlots.h"
#include "workflow/ui/MainWindow.h"
#include "workflow/ui/NetworkDialogs.h"
#include "workflow/ui/NetworkDialogsScreenshots.h"
#include "workflow/ui/OptionsDialog.h"
#include "workflow/ui/ReliabilityWindow.h"
#include "workflow/ui/SpanPlot.h"

namespace neuro {

namespace {

constexpr std::int64_t kLearningSteps = 20000;

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

bool Save(QWidget& w, const QDir& out, const QString& name) {
  Settle();
  const QString path = out.filePath(name);
  if (w.grab().save(path)) {
    std::printf("%s\n", qPrintable(path));
    return true;
  }
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

// 400 charts spread over the 20th century, for a tree without the
// demonstration files.
QString MakeCharts(const QTemporaryDir& dir) {
  common::TRandom random(7);
  std::vector<chartdata::TChartRecord> charts(400);
  int i = 0;
  for (auto& c : charts) {
    c.Year = static_cast<std::int16_t>(1900 + random.Below(100));
    c.Month = static_cast<std::int16_t>(1 + random.Below(12));
    c.Day = static_cast<std::int16_t>(1 + random.Below(28));
    c.Time = static_cast<double>(random.Below(24)) + static_cast<double>(random.Below(60)) / 100;
    c.Zone = static_cast<double>(random.Below(25)) - 12;
    c.Latitude = static_cast<double>(random.Below(120)) - 60;
    c.Longitude = static_cast<double>(random.Below(360)) - 180;
    c.Name.Assign("Chart " + std::to_string(++i));
  }
  const QString name = dir.filePath("charts.qnt");
  return chartdata::WriteChartFile(charts, name.toStdString()).Ok() ? name : QString();
}

QString MakeModel(const QTemporaryDir& dir) {
  natal::TEvList model;
  natal::GenerateModel(natal::TGeneratorOptions{}, natal::TGeneratorOrbs{}, natal::TGeneratorSets{},
                       model);
  const QString name = dir.filePath("model.HYP");
  return model.SaveToFile(name.toStdString()) ? name : QString();
}

// Moves the mouse over the middle of the "Data Distribution" plot, so that
// its moment text shows.
void HoverDistribution(workflow_ui::TDataDistributionBox* box) {
  const QPointF centre(box->width() / 2.0, box->height() / 3.0);
  QMouseEvent move(QEvent::MouseMove, centre, box->mapToGlobal(centre), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(box, &move);
}

// The analysis pages: the chart file judged by the network that has just
// learned, and the curve over one week of January 2024 in New York.
bool SaveAnalysisPages(workflow_ui::TForm1& form, const QString& charts, const QDir& out) {
  const auto& c = form.Controls();
  bool ok = true;
  c.PageControl->setCurrentIndex(3);
  c.AnalyzePages->setCurrentIndex(0);
  form.LoadAnalysisChartFile(charts);
  form.BitBtn6Click();
  ok &= Save(form, out, "neuro-analyze-list.png");

  common::TBirthData start = form.Study().FSpanStart;
  start.Year = 2024;
  start.Month = 1;
  start.Day = 1;
  start.Time = 0;
  form.Study().SetSpanStart(start);
  common::TBirthData end = start;
  end.Day = 8;
  form.Study().SetSpanEnd(end);
  form.ShowSpanEnds();
  c.AnalyzePages->setCurrentIndex(1);
  c.NPoints->setValue(1000);
  Settle();
  form.BitBtn12Click();
  Settle();
  const QRect plot = c.SpanPlot->rect();
  const QPointF at(plot.width() * 0.6, plot.height() / 3.0);
  QMouseEvent move(QEvent::MouseMove, at, c.SpanPlot->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(c.SpanPlot, &move);
  ok &= Save(form, out, "neuro-analyze-span.png");
  return ok;
}

// The screen during the demonstration, once its groups exist: the window,
// the banner at the top left corner and the message beside the pointer,
// each where it stands on the screen. The demonstration is then broken.
bool SaveDemonstration(const QString& charts, const QString& model, const QDir& out) {
  workflow_ui::TForm1 form;
  form.show();
  Settle();
  bool ok = false;
  workflow_ui::TDemoOptions options;
  options.ChartFile = charts;
  options.ModelFile = model;
  options.Sleep = [](int) {};
  options.Said = [&](const QString& text, QPoint pointer) {
    if (!text.startsWith("We use ")) return;
    Settle();
    const QRect screen = form.screen()->geometry();
    QImage shot(screen.size(), QImage::Format_RGB32);
    shot.fill(QColor(0x3a, 0x6e, 0xa5));
    QPainter painter(&shot);
    // The window first: the banner and the message stay on top of it.
    painter.drawPixmap(form.frameGeometry().topLeft() - screen.topLeft(), form.grab());
    for (QWidget* w : QApplication::topLevelWidgets()) {
      const QString name = w->objectName();
      if (name != "WW_DemoBr" && name != "DemoMessage") continue;
      if (!w->isVisible()) continue;
      painter.drawPixmap(w->geometry().topLeft() - screen.topLeft(), w->grab());
    }
    // The pointer, which an offscreen screen does not draw.
    const QPoint tip = pointer - screen.topLeft();
    const QPolygon arrow({tip, tip + QPoint(0, 17), tip + QPoint(4, 13), tip + QPoint(7, 20),
                          tip + QPoint(9, 19), tip + QPoint(6, 12), tip + QPoint(11, 12)});
    painter.setPen(Qt::white);
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow);
    painter.end();
    const QString path = out.filePath("neuro-demo.png");
    ok = shot.save(path);
    std::printf("%s\n", qPrintable(path));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(&form, &press);
  };
  workflow_ui::RunDemonstration(form, options);
  if (!ok) std::fprintf(stderr, "cannot write neuro-demo.png\n");
  return ok;
}

}  // namespace

int SaveScreenshots(const QString& folder) {
  const QDir out(folder);
  if (!QDir().mkpath(out.path())) {
    std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
    return 1;
  }
  QString charts = QString::fromLocal8Bit(common::DataFile("earthqk.TSJ").c_str());
  QString model = QString::fromLocal8Bit(common::DataFile("earthqk.HYP").c_str());
  QTemporaryDir made;
  if (!QFileInfo(charts).isFile() || !QFileInfo(model).isFile()) {
    charts = MakeCharts(made);
    model = MakeModel(made);
    if (charts.isEmpty() || model.isEmpty()) {
      std::fprintf(stderr, "cannot make the sample files\n");
      return 1;
    }
  }
  // Says which files it shows, so that a check can tell the installed
  // demonstration from the files made on the spot.
  std::fprintf(stderr, "charts %s, model %s\n", qPrintable(charts), qPrintable(model));

  workflow_ui::TForm1 form;
  // The dialogs' files (generator options, network pairs) go to a scratch
  // folder, never beside the program.
  QTemporaryDir dialogFolder;
  workflow_ui::InstallNetworkWindows(form, dialogFolder.path().toStdString());
  form.SetCommandLine({charts, model});
  form.show();
  Settle();
  const auto& c = form.Controls();
  bool ok = true;

  c.PageControl->setCurrentIndex(0);
  Settle();
  HoverDistribution(c.DataDistribution);
  ok &= Save(form, out, "neuro-step1.png");
  c.PageControl->setCurrentIndex(1);
  ok &= Save(form, out, "neuro-step2.png");

  common_ui::ShowProgress("", "Calculate ...", true);
  common_ui::SetProgress(40);
  ok &= Save(common_ui::TTT_Progr::Instance(), out, "neuro-progress.png");
  common_ui::CloseProgress();

  c.PageControl->setCurrentIndex(2);
  form.Timer1Timer();
  form.BitBtn1Click();
  // A short run that neither the threshold's message box nor the user ends.
  form.ReliabilityWindow().TestingThresholdEdit()->setValue(80);
  form.ReliabilityWindow().LearningThresholdEdit()->setValue(99);
  form.Study().FOptions.MaxSteps = kLearningSteps;
  form.Timer1Timer();
  form.SpeedButton3Click();
  form.BitBtn15Click();
  form.Timer1Timer();
  ok &= Save(form, out, "neuro-step34.png");
  ok &= Save(form.ReliabilityWindow(), out, "neuro-reliability.png");

  {
    workflow_ui::TWKestrovaOpt options(form.Study().FSettings, &form);
    options.show();
    ok &= Save(options, out, "neuro-options.png");
  }
  c.PageControl->setCurrentIndex(3);
  ok &= Save(form, out, "neuro-analyze.png");
  ok &= SaveAnalysisPages(form, charts, out);
  // The network windows: weights, generator, object-set picker, read dialog.
  ok &= workflow_ui::SaveNnWindowScreenshots(out.path(), form.Study());
  // The model editor and its status and harmonics dialogs.
  ok &= natal_ui::SaveEditorScreenshots(out.path());
  form.ReliabilityWindow().close();
  ok &= SaveDemonstration(charts, model, out);
  // The chart data dialogs: atlas, data entry, standard database, record finder.
  ok &= chartdata_ui::SaveChartDataScreenshots(out.path());
  return ok ? 0 : 1;
}

}  // namespace neuro
