// VelConv: reads chart files of other astrology programs and writes them as
// Quintara or Zet files. Arguments are ignored.

#include <QApplication>

#include "converter/ui/ConverterWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Vellmar Conertor");
  converter::TFormSolarFireConvert window;
  window.show();
  return app.exec();
}
