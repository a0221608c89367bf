#pragma once
// The launcher window: "Research Module" starts Neuro and "Convertor" starts
// VelConv, both from the launcher's own folder with the single argument
// Quorvanta. While a start is under way (and for a short while after, so
// that impatient repeated clicks arrive while it lasts) further clicks are
// ignored. A program that cannot be started is passed over in silence.

#include <QMainWindow>
#include <QStringList>
#include <functional>

class QPushButton;

namespace launcher {

inline constexpr const char* ArgumentWord = "Quorvanta";

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  // Starts `program` from `folder` with `arguments`, without waiting for
  // it; the result is not looked at. Tests replace it.
  std::function<bool(const QString& program, const QStringList& arguments, const QString& folder)>
      Starter;
  // The folder the programs are expected in (the launcher's own).
  QString ProgramFolder;
  // How long clicks stay ignored after a start, in milliseconds.
  int SettleMs = 400;

  bool Starting() const { return starting_; }
  QPushButton* ResearchButton() const { return research_; }
  QPushButton* ConverterButton() const { return converter_; }

  // Starts a program of the folder as a button click does.
  void StartProgram(const QString& fileName, const QString& parameters);

 private:
  void Clicked(const QString& fileName);

  bool starting_ = false;
  QPushButton* research_ = nullptr;
  QPushButton* converter_ = nullptr;
};

}  // namespace launcher
