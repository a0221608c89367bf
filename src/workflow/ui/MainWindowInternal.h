#pragma once
// Shared by the source files of TForm1 only.

#include "workflow/ui/MainWindow.h"

class QPushButton;

namespace workflow_ui {

// Marks a long operation of the window: the panels that could change what
// it works on are disabled at once (not only at the next timer tick), and a
// close asked for meanwhile happens when the last operation ends.
class TForm1::TBusyScope {
 public:
  explicit TBusyScope(TForm1& form);
  ~TBusyScope();
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  TForm1& form_;
};

// A push button with its caption and object name.
QPushButton* NamedButton(const QString& caption, const char* name, QWidget* parent);

// Engine file names are the local 8-bit form of the user's names.
std::string FileNameBytes(const QString& name);

// The folder of the shipped chart and model files, where the file dialogs
// open: the program's folder in the build tree, share/kestrova when installed.
QString ProgramFolderName();

}  // namespace workflow_ui
