/*
 * Renders the network and model dialogs off screen and writes each as a PNG into a given folder.
 * SaveNnWindowScreenshots creates that folder and a temporary scratch folder, then builds each
 * window, grabs it through Grab and writes it through Save. A failed write is reported but the
 * remaining pictures are still tried, and the result is false if any failed. The generator and the
 * read dialog get the scratch path, so their files stay out of the program's folder.
 */
#include "workflow/ui/NetworkDialogsScreenshots.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "natal/Generator.h"
#include "natal/ui/GeneratorDialog.h"
#include "natal/ui/ObjSetPicker.h"
#include "workflow/ui/NetworkDialogs.h"
#include "workflow/ui/Weights.h"

namespace workflow_ui {

namespace {

// Showing the widget and processing pending events lets layout and painting settle before the
// grab.
QPixmap Grab(QWidget& w) {
  w.show();
  QApplication::processEvents();
  return w.grab();
}

bool Save(const QPixmap& picture, const QDir& dir, const char* name) {
  const QString path = dir.filePath(QString::fromUtf8(name));
  if (picture.save(path)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

// Puts a at the left and b to its right with an 8-pixel white gap, as tall as the taller one:
// 300x200 and 280x240 give 588x240, with white under the shorter.
QPixmap SideBySide(const QPixmap& a, const QPixmap& b) {
  QPixmap both(a.width() + b.width() + 8, std::max(a.height(), b.height()));
  both.fill(Qt::white);
  QPainter p(&both);
  p.drawPixmap(0, 0, a);
  p.drawPixmap(a.width() + 8, 0, b);
  return both;
}

// Grabs the first tab, then the second tab with the first hidden-list row selected when there is
// one, and joins both.
QPixmap WeightsPicture(workflow::TStudy& study) {
  TWNeuroWeights window(study);
  const QPixmap summary = Grab(window);
  window.Tabs()->setCurrentIndex(1);
  if (window.HiddenList()->count() > 0) window.HiddenList()->setCurrentRow(0);
  return SideBySide(summary, Grab(window));
}

// Empty files with these names give the dialog's file list entries to show; a file that cannot be
// opened is skipped.
QPixmap ReadDialogPicture(const QString& folder) {
  for (const char* name : {"earthquakes.NN1", "earthquakes.NN2", "notables-1990.NN1",
                           "notables-1990.NN2", "study.NN1", "study.NN2", "unpaired.NN1"}) {
    QFile f(QDir(folder).filePath(QString::fromUtf8(name)));
    if (f.open(QIODevice::WriteOnly)) f.close();
  }
  TWKestrovaWriteNN dialog;
  dialog.SetFolder(QFile::encodeName(folder).toStdString());
  dialog.show();
  if (dialog.FileList()->count() > 0) dialog.FileList()->setCurrentRow(0);
  // One tick of the dialog's 300 ms timer enables OK for the selection.
  QEventLoop wait;
  // The extra 50 ms lets that tick fire before the loop quits.
  QTimer::singleShot(dialog.Timer()->interval() + 50, &wait, &QEventLoop::quit);
  wait.exec();
  return Grab(dialog);
}

}  // namespace

bool SaveNnWindowScreenshots(const QString& dirName, workflow::TStudy& study) {
  const QDir dir(dirName);
  if (!QDir().mkpath(dir.path())) {
    std::fprintf(stderr, "cannot create %s\n", qPrintable(dirName));
    return false;
  }
  QTemporaryDir scratch;
  if (!scratch.isValid()) {
    std::fprintf(stderr, "cannot create a temporary folder\n");
    return false;
  }

  // Each later Save is written before "&& ok", so it still runs after an earlier failure.
  bool ok = Save(WeightsPicture(study), dir, "weights.png");
  {
    // The events' importance beside the event test's figures.
    TWNeuroWeights window(study);
    window.resize(760, 420);
    window.Tabs()->setCurrentWidget(window.ImportanceGrid());
    ok = Save(Grab(window), dir, "weights-importance.png") && ok;
  }

  // memory outlives the generator window and the picker, which reads its ZodiacPlanets set.
  natal_ui::TGeneratorMemory memory;
  {
    natal_ui::TNeuroNeuroNetMaster1 generator(memory,
                                              QFile::encodeName(scratch.path()).toStdString());
    ok = Save(Grab(generator), dir, "generator.png") && ok;
  }
  {
    natal_ui::TDD_ObjSet picker;
    picker.resize(420, 260);
    picker.Setup(memory.Sets.ZodiacPlanets, natal::GeneratorOfferedObjects,
                 "Natal Planets in Zodiac", 40, natal_ui::TObjSetMode::Objects);
    ok = Save(Grab(picker), dir, "picker.png") && ok;
  }
  ok = Save(ReadDialogPicture(scratch.path()), dir, "read-network.png") && ok;
  return ok;
}

}  // namespace workflow_ui
