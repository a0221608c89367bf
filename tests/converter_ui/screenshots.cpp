// Renders the converter window (with a sample file read) and the launcher
// offscreen to velconv.png and runqvr.png in the folder given as argument.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <cstdio>

#include "LauncherWindow.h"
#include "converter/ui/ConverterWindow.h"

namespace {

// Pending events are processed first so that layout and painting finish before the grab. If the
// PNG cannot be written, the path goes to stderr and false is returned.
bool Save(QWidget& w, const QString& path) {
  QApplication::processEvents();
  if (w.grab().save(path)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // This must happen before QApplication is built, and it selects the offscreen platform only when
  // the caller has not set one, so the program runs without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");  // as the programs do
  if (argc != 2) {
    std::fprintf(stderr, "usage: converter_screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  // The output folder and its parents are created when missing; if that fails, the program exits
  // with status 1.
  if (!QDir().mkpath(out.path())) return 1;

  // The sample folder and its files are deleted when samples goes out of scope at the end of main.
  QTemporaryDir samples;
  QFile zet(samples.filePath("notables.zbs"));
  if (!zet.open(QIODevice::WriteOnly)) return 1;
  zet.write(
      "Chart 1; 5.3.1960 ; 09:15:00; 03:00; Town; 55\xB0"
      "45'00\"N; 37\xB0"
      "37'00\"E\r\n"
      "Ann Example; 1.2.1980; 10:00; 1:00; Bern; 46N57; 7E26\r\n"
      "Bob Example; 3.4.1970; 11:30; -5:00; Boston; 42N21; 71W03\r\n"
      "Carla; 31.12.1999; 23:59:59; -03:00; Recife; 8S03; 34W52\r\n"
      "this line has no date\r\n");
  zet.close();
  // The empty second file gives the file list more than one entry; the unnamed QFile closes as the
  // statement ends.
  QFile(samples.filePath("other.zbs")).open(QIODevice::WriteOnly);

  converter::TFormSolarFireConvert converterWindow;
  converterWindow.show();
  // Row 5 is the format whose mask lists .zbs files, as the window tests show.
  converterWindow.FormatList()->setCurrentRow(5);
  converterWindow.SetFolder(samples.path());
  QTest::qWait(300);  // the folder tree fills in the background
  const auto items = converterWindow.FileList()->findItems("notables.zbs", Qt::MatchExactly);
  // The file is selected in the list so the picture shows it highlighted; ReadFile then fills the
  // names and errors.
  if (!items.isEmpty()) converterWindow.FileList()->setCurrentItem(items[0]);
  converterWindow.ReadFile(samples.filePath("notables.zbs"));

  launcher::TForm1 launcherWindow;
  launcherWindow.show();

  // Because of &&, the launcher image is not saved if the converter image fails.
  const bool ok = Save(converterWindow, out.filePath("velconv.png")) &&
                  Save(launcherWindow, out.filePath("runqvr.png"));
  return ok ? 0 : 1;
}
