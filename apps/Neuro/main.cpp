// Neuro, the research module: one main window over one study.
//
//   Neuro [CHARTFILE MODELFILE]   loads both files at start (both arguments
//                                 non-empty); anything else loads nothing.
//   Neuro --screenshots FOLDER    (for scripts/screenshots) walks through the
//                                 windows offscreen with the demonstration
//                                 files and saves one PNG per tab and window.

#include <QApplication>

#include "Screenshots.h"
#include "common/Strings.h"
#include "workflow/ui/MainWindow.h"
#include "workflow/ui/NetworkDialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Neuro");
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  if (arguments.size() == 2 && arguments[0] == "--screenshots")
    return neuro::SaveScreenshots(arguments[1]);

  workflow_ui::TForm1 form(nullptr, workflow::ClockSeed());
  workflow_ui::InstallNetworkWindows(form, common::ProgramFolder());
  form.SetCommandLine(arguments);
  form.show();
  return app.exec();
}
