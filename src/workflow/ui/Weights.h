#pragma once
// The weights window TWNeuroWeights ("Weights"): what the trained network
// makes of each event. "Summary input weights" lists every event with the
// network's answer for that event alone, largest first; "NN Structure" lists
// the hidden neurons by the output neuron's weight from each and, for the
// one clicked, the weights of its inputs; "Event importance" lists the
// drop of the testing AUC when each event is shuffled among the testing
// persons, strongest first (computed when the page is first opened: it
// judges every testing person once per event). Computed when shown; it does
// not follow later learning.

#include <QDialog>

#include "common/VelLists.h"
#include "workflow/ui/StudyHeader.h"

class QLabel;
class QListWidget;
class QTableWidget;
class QTabWidget;

namespace workflow_ui {

class TWNeuroWeights : public QDialog {
  Q_OBJECT
 public:
  // The window reads the study's network and model; it owns neither.
  explicit TWNeuroWeights(workflow::TStudy& study, QWidget* parent = nullptr);

  // Fills "Summary input weights" and "Influence of the hidden neurons"
  // (done when the window is shown).
  void FormShow();
  // A click in the hidden-neuron list: that neuron's "Input influence".
  void ListBox1Click();

  QTabWidget* Tabs() const { return tabs_; }
  QTableWidget* SummaryGrid() const { return summaryGrid_; }  // row 0 is the header row
  QListWidget* HiddenList() const { return hiddenList_; }
  QLabel* TitlePanel() const { return titlePanel_; }
  QTableWidget* InputGrid() const { return inputGrid_; }
  QTableWidget* ImportanceGrid() const { return importanceGrid_; }
  // Fills "Event importance" (done when its page is first opened).
  void FillImportance();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  workflow::TStudy& study_;
  common::TVelDoubleAndStringList inputWeights_;
  common::TVelDoubleAndStringList hiddenInfluences_;
  common::TVelDoubleAndStringList neuronInputs_;
  QTabWidget* tabs_;
  QTableWidget* summaryGrid_;
  QListWidget* hiddenList_;
  QLabel* titlePanel_;
  QTableWidget* inputGrid_;
  QTableWidget* importanceGrid_;
  bool importanceDone_ = false;
};

// "Weights": a new window over the study, shown modally.
void ShowWeightsWindow(QWidget* parent, workflow::TStudy& study);

}  // namespace workflow_ui
