// Neuro, the research module: one main window over one study.
//
//   Neuro [CHARTFILE MODELFILE]   loads both files at start (both arguments
//                                 non-empty); anything else loads nothing.
//   Neuro --version               prints the version and the commit.
//   Neuro --screenshots FOLDER    (for scripts/screenshots) walks through the
//                                 windows offscreen with the demonstration
//                                 files and saves one PNG per tab and window.
//
// Network pairs go to the user's data folder, the generator's defaults to
// the user's config folder (~/.local/share/kestrova, ~/.config/kestrova).

#include <QApplication>
#include <clocale>

#include "Screenshots.h"
#include "common/Version.h"
#include "common/ui/UserFolders.h"
#include "workflow/ui/MainWindow.h"
#include "workflow/ui/NetworkDialogs.h"

int main(int argc, char** argv) {
  if (const int code = common::PrintVersionIfAsked(argc, argv, "Neuro"); code >= 0) return code;
  QApplication app(argc, argv);
  // QApplication took the user's locale; numbers in files and reports stay
  // in the C form whatever it is (a guard: the engine does not rely on it).
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Neuro");
  QApplication::setApplicationVersion(QString::fromUtf8(common::VersionNumber()));
  QGuiApplication::setDesktopFileName("org.kestrova.Neuro");
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  if (arguments.size() == 2 && arguments[0] == "--screenshots")
    return neuro::SaveScreenshots(arguments[1]);

  workflow_ui::TForm1 form(nullptr, workflow::ClockSeed());
  workflow_ui::InstallNetworkWindows(form, common_ui::UserFolder(common::TUserFolderKind::Data),
                                     common_ui::UserFolder(common::TUserFolderKind::Config));
  form.SetCommandLine(arguments);
  form.show();
  return app.exec();
}
