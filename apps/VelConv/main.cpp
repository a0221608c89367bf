// VelConv: reads chart files of other astrology programs and writes them as
// Quintara or Zet files. Arguments are ignored, but for "VelConv --version",
// which prints the version and the commit.

#include <QApplication>
#include <clocale>

#include "common/Version.h"
#include "converter/ui/ConverterWindow.h"

int main(int argc, char** argv) {
  if (const int code = common::PrintVersionIfAsked(argc, argv, "VelConv"); code >= 0) return code;
  QApplication app(argc, argv);
  // QApplication took the user's locale; numbers in files and reports stay
  // in the C form whatever it is (a guard: the engine does not rely on it).
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Vellmar Conertor");
  QApplication::setApplicationVersion(QString::fromUtf8(common::VersionNumber()));
  QGuiApplication::setDesktopFileName("org.kestrova.VelConv");
  converter::TFormSolarFireConvert window;
  window.show();
  return app.exec();
}
