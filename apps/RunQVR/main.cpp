// RunQVR: the launcher of the research module and the converter.
// "RunQVR --version" prints the version and the commit.

#include <QApplication>
#include <clocale>

#include "LauncherWindow.h"
#include "common/Version.h"

int main(int argc, char** argv) {
  if (const int code = common::PrintVersionIfAsked(argc, argv, "RunQVR"); code >= 0) return code;
  QApplication app(argc, argv);
  // QApplication took the user's locale; numbers in files and reports stay
  // in the C form whatever it is (a guard: the engine does not rely on it).
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Kestrova Analyser");
  QApplication::setApplicationVersion(QString::fromUtf8(common::VersionNumber()));
  QGuiApplication::setDesktopFileName("org.kestrova.RunQVR");
  launcher::TForm1 window;
  window.show();
  return app.exec();
}
