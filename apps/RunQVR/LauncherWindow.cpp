/*
 * Builds a window with two buttons, each starting a sibling program from the launcher's folder
 * through the replaceable Starter, with ArgumentWord as the one argument. A click sets starting_,
 * starts the program, then runs a local event loop for SettleMs, so that clicks queued meanwhile
 * arrive while starting_ still blocks them.
 */
#include "LauncherWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace launcher {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Form1");
  setWindowTitle("Kestrova Analyser");
  ProgramFolder = QCoreApplication::applicationDirPath();
  // The start is detached: the launcher neither waits for the program nor keeps a handle to it.
  Starter = [](const QString& program, const QStringList& arguments, const QString& folder) {
    return QProcess::startDetached(program, arguments, folder);
  };

  research_ = new QPushButton("Research Module");
  converter_ = new QPushButton("Convertor");
  for (QPushButton* b : {research_, converter_}) b->setMinimumSize(220, 48);
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->setSpacing(16);
  layout->addWidget(research_);
  layout->addWidget(converter_);
  setCentralWidget(central);

  connect(research_, &QPushButton::clicked, this, [this] { Clicked("Neuro"); });
  connect(converter_, &QPushButton::clicked, this, [this] { Clicked("VelConv"); });
}

void TForm1::StartProgram(const QString& fileName, const QString& parameters) {
  const QString program = QDir(ProgramFolder).filePath(fileName);
  Starter(program, QStringList{parameters}, ProgramFolder);  // a missing program is not reported
}

void TForm1::Clicked(const QString& fileName) {
  if (starting_) return;
  starting_ = true;
  StartProgram(fileName, ArgumentWord);
  // Let waiting messages run for a while, so that repeated clicks made
  // during the start reach the window now and are ignored.
  QPointer<TForm1> alive(this);
  QEventLoop settle;
  QTimer::singleShot(SettleMs, &settle, &QEventLoop::quit);
  settle.exec();
  // The nested loop may have let the window be destroyed; the QPointer makes sure the flag is
  // cleared only on a live window.
  if (alive) starting_ = false;
}

}  // namespace launcher
