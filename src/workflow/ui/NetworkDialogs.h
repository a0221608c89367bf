#pragma once
// The network-file dialogs of the research module and the model dialog that
// replaces the whole network: "Read NN" with the read dialog
// TWKestrovaWriteNN, "Write NN" with its save dialog, and the natal events
// generator feeding the study. The main window calls these from its
// handlers and then refreshes what it shows (model list, "N Hidden",
// "Sheme", gauges, diagram).

#include <QDialog>
#include <QString>
#include <string>

#include "workflow/ui/StudyHeader.h"

class QListWidget;
class QPushButton;
class QTimer;

namespace natal_ui {
struct TGeneratorMemory;
}

namespace workflow_ui {

class TForm1;

// "Read Neuro Net": the complete network pairs of one folder (the user's
// data folder unless told otherwise), refilled every time it is shown; OK is
// enabled (every 300 ms) only while a name is selected. The class keeps its
// historical name although it is the dialog that READS a network.
class TWKestrovaWriteNN : public QDialog {
  Q_OBJECT
 public:
  explicit TWKestrovaWriteNN(QWidget* parent = nullptr);

  void SetFolder(const std::string& folder) { folder_ = folder; }
  const std::string& Folder() const { return folder_; }
  // Refills the list from the folder (done on showing).
  void RefillList();
  // The selected name without folder ("a.NN1"), or empty.
  std::string SelectedName() const;
  // The selected file with its folder, or empty.
  std::string SelectedPath() const;

  QListWidget* FileList() const { return list_; }
  QPushButton* OkButton() const { return okButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }
  QTimer* Timer() const { return timer_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Timer1Timer();
  std::string folder_;
  QListWidget* list_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
  QTimer* timer_;
};

// What "Read NN" did to the study.
enum class TReadNNOutcome {
  Cancelled,  // the dialog was cancelled: nothing changed
  Read,       // network, model, summary and "N Hidden" come from the pair
  Failed,     // the pair could not be read: the study has no network now
};

// Reads the pair `fileName` (.NN1 and .NN2) into the study. A pair that
// cannot be read leaves the study without a network (the model and the
// network settings stay) and returns the reason. While another operation
// of the study runs, nothing changes (the study refuses).
workflow::TNetFileResult ReadNetworkPair(workflow::TStudy& study, const std::string& fileName);

// "Read NN": the read dialog modally, then ReadNetworkPair; a failure is
// shown in a message box naming the file and the fault.
TReadNNOutcome ReadNetworkWithDialog(QWidget* parent, workflow::TStudy& study,
                                     TWKestrovaWriteNN& dialog);

// "Write NN": without a network nothing happens (false). Otherwise a save
// dialog ("Neuro Net|*.NN1") in `folder`, then WriteNetworkTo. True when
// both files were written.
bool WriteNetworkWithDialog(QWidget* parent, workflow::TStudy& study, const QString& folder);

// Writes the pair under `fileName` with whatever extension was typed
// replaced: name.NN1 (network, with a fresh "I don't know" level in its
// header; the progress window runs meanwhile) and name.NN2 (the model). A
// failure is shown in a message box; the result says how it ended.
workflow::TNetFileResult WriteNetworkTo(QWidget* parent, workflow::TStudy& study,
                                        const QString& fileName);

// The generator button: the generator dialog with the options file in
// `folder`; on OK the study's model becomes the generated events and the
// network is rebuilt for them. True when the model was replaced.
bool RunEventsGenerator(QWidget* parent, workflow::TStudy& study,
                        natal_ui::TGeneratorMemory& memory, const std::string& folder);

// Plugs these windows into the main window, once at start: the object-set
// picker and the read dialog are created for the program's run, the
// generator keeps its orbs and planet sets and the model editor its
// remembered selections, "Read NN", "Write NN", "Weights", the generator
// and the editor buttons get their hooks, and the network diagram fills the
// box "Neure Net", following networkChanged().
// `networkFolder` is where "Read NN" lists and "Write NN" proposes network
// pairs; `optionsFolder` holds the generator's defaults ("NatModel.$$$").
// The program passes the user's data and config folders; never the
// program's own folder, which is read-only when installed.
void InstallNetworkWindows(TForm1& form, const std::string& networkFolder,
                           const std::string& optionsFolder);
// One folder for both (tests and screenshots use a scratch folder).
inline void InstallNetworkWindows(TForm1& form, const std::string& folder) {
  InstallNetworkWindows(form, folder, folder);
}

// After "Read NN": the model list, "N Hidden" and "Sheme" show the study
// (without building a new network), the gauges and the diagram repaint.
void ShowReadNetwork(TForm1& form);

}  // namespace workflow_ui
