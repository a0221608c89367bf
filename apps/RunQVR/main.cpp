// RunQVR: the launcher of the research module and the converter.

#include <QApplication>

#include "LauncherWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Kestrova Analyser");
  launcher::TForm1 window;
  window.show();
  return app.exec();
}
