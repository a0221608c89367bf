/*
 * Connects the study's network file operations to the main window. The read dialog lists the
 * network pairs of one folder and hands back the chosen path. ReadNetworkPair and WriteNetworkTo
 * wrap the study's ReadNN and WriteNN with rollback, progress and error messages.
 * InstallNetworkWindows, called once, creates the long-lived dialogs and the generator and editor
 * memories. It then installs the form's hooks, which refuse read and write while the form or the
 * study is busy or learning, and adds the diagram box that follows networkChanged. ShowReadNetwork
 * refreshes the form's controls after a read without triggering a rebuild.
 */
#include "workflow/ui/NetworkDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>

#include "common/Strings.h"
#include "common/ui/ProgressWindow.h"
#include "common/ui/UserFolders.h"
#include "natal/ui/EditorDialog.h"
#include "natal/ui/GeneratorDialog.h"
#include "natal/ui/ObjSetPicker.h"
#include "workflow/ui/MainWindow.h"
#include "workflow/ui/NetworkDiagram.h"
#include "workflow/ui/Weights.h"

namespace workflow_ui {

// The folder starts as the user's data folder until SetFolder replaces it.
TWKestrovaWriteNN::TWKestrovaWriteNN(QWidget* parent)
    : QDialog(parent), folder_(common_ui::UserFolder(common::TUserFolderKind::Data)) {
  setObjectName("WKestrovaWriteNN");
  setWindowTitle("Read Neuro Net");
  setModal(true);
  setFixedSize(406, 287);

  list_ = new QListWidget(this);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  okButton_ = new QPushButton("OK", this);
  cancelButton_ = new QPushButton("Cancel", this);
  // OK starts disabled, and the timer enables it once a list item is selected.
  okButton_->setEnabled(false);
  okButton_->setDefault(true);
  cancelButton_->setAutoDefault(false);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  // Double-clicking an item accepts at once, without waiting for OK to be enabled.
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);

  // Polls the selection every 300 ms rather than listening to selection signals, and runs for the
  // dialog's whole lifetime, shown or hidden.
  timer_ = new QTimer(this);
  timer_->setInterval(300);
  connect(timer_, &QTimer::timeout, this, &TWKestrovaWriteNN::Timer1Timer);
  timer_->start();
}

void TWKestrovaWriteNN::RefillList() {
  // Clearing drops the selection, and the final Timer1Timer call disables OK at once instead of on
  // the next tick.
  list_->clear();
  for (const std::string& name : workflow::ListNetworkPairs(folder_))
    list_->addItem(QFile::decodeName(QByteArray::fromStdString(name)));
  Timer1Timer();
}

std::string TWKestrovaWriteNN::SelectedName() const {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  // In single selection mode at most one item is selected, and the first one is taken.
  return selected.isEmpty() ? std::string()
                            : QFile::encodeName(selected.front()->text()).toStdString();
}

std::string TWKestrovaWriteNN::SelectedPath() const {
  const std::string name = SelectedName();
  // No selection gives an empty path, which ReadNetworkWithDialog treats as cancelled.
  return name.empty() ? std::string() : (std::filesystem::path(folder_) / name).string();
}

void TWKestrovaWriteNN::showEvent(QShowEvent* e) {
  // The list is refilled before the base showEvent, so it shows the folder's current files each
  // time the dialog opens.
  RefillList();
  QDialog::showEvent(e);
}

void TWKestrovaWriteNN::Timer1Timer() { okButton_->setEnabled(!list_->selectedItems().isEmpty()); }

workflow::TNetFileResult ReadNetworkPair(workflow::TStudy& study, const std::string& fileName) {
  // Under a running operation the study refuses, and its network is in use.
  if (study.Busy()) return study.ReadNN(fileName);
  // Copied before the read so that a failure can restore the settings exactly.
  const neural::TNetSettings settingsBefore = study.FSettings;
  const workflow::TNetFileResult r = study.ReadNN(fileName);
  if (!r) {
    // The user asked for that network: going on with the one before would
    // let its answers pass for the file's. Without a network the study's
    // network operations stand still until one is built or read. A header
    // read before the fault must not leave its activation kinds behind.
    study.FNet.reset();
    study.FSettings = settingsBefore;
  }
  return r;
}

TReadNNOutcome ReadNetworkWithDialog(QWidget* parent, workflow::TStudy& study,
                                     TWKestrovaWriteNN& dialog) {
  // Any result but OK, including closing the window, counts as cancelled and leaves the study
  // untouched.
  if (dialog.exec() != QDialog::Accepted) return TReadNNOutcome::Cancelled;
  const std::string path = dialog.SelectedPath();
  if (path.empty()) return TReadNNOutcome::Cancelled;
  const workflow::TNetFileResult r = ReadNetworkPair(study, path);
  if (r) return TReadNNOutcome::Read;
  QMessageBox::warning(
      parent, "Read NN",
      QString("The network could not be read:\n%1").arg(QString::fromStdString(r.Message)));
  return TReadNNOutcome::Failed;
}

bool WriteNetworkWithDialog(QWidget* parent, workflow::TStudy& study, const QString& folder) {
  // Without a network no save dialog opens at all.
  if (!study.FNet) return false;
  const QString name =
      QFileDialog::getSaveFileName(parent, "Write NN", folder, "Neuro Net (*.NN1)");
  // An empty name means the save dialog was cancelled.
  if (name.isEmpty()) return false;
  return WriteNetworkTo(parent, study, name).Ok;
}

workflow::TNetFileResult WriteNetworkTo(QWidget* parent, workflow::TStudy& study,
                                        const QString& fileName) {
  // The window stays closed to input while the level is computed: the
  // computation yields to the event loop and reads the charts and network.
  QWidget* window = parent ? parent->window() : nullptr;
  // The previous enabled state is restored afterwards, so a window that was already disabled stays
  // disabled.
  const bool wasEnabled = window && window->isEnabled();
  if (window) window->setEnabled(false);
  common_ui::ShowProgress("Write NN", "Calculating the \"I don't know\" level", true);
  workflow::TStudyCallbacks callbacks;
  // Reports each percent to the progress window and returns whether the user asked for a break,
  // and the study receives that as the callback's answer.
  callbacks.Progress = [](int percent) {
    common_ui::SetProgress(percent);
    return common_ui::BreakRequested();
  };
  // Lets the event loop run during the computation, so the progress window repaints and can
  // register a break request. Meanwhile the disabled window keeps the user from starting other
  // actions.
  callbacks.Breathe = [] { QApplication::processEvents(); };
  const workflow::TNetFileResult r =
      study.WriteNN(QFile::encodeName(fileName).toStdString(), callbacks);
  // The progress window closes and the window is re-enabled before any warning, so the message box
  // appears only after both.
  common_ui::CloseProgress();
  if (window) window->setEnabled(wasEnabled);
  if (!r)
    QMessageBox::warning(
        parent, "Write NN",
        QString("The network could not be written:\n%1").arg(QString::fromStdString(r.Message)));
  return r;
}

bool RunEventsGenerator(QWidget* parent, workflow::TStudy& study,
                        natal_ui::TGeneratorMemory& memory, const std::string& folder) {
  // events is empty when the generator dialog is cancelled, and the study's model then stays as it
  // was.
  const auto events = natal_ui::RunGeneratorDialog(parent, memory, folder);
  if (!events) return false;
  study.ReplaceModelEvents(*events);
  return true;
}

void ShowReadNetwork(TForm1& form) {
  const workflow::TStudy& study = form.Study();
  const TForm1Controls& c = form.Controls();
  form.ShowModel();
  // Shown, not applied: a valueChanged here would build a new network.
  {
    // The blockers end at the closing brace, so later changes to these controls emit their signals
    // normally.
    const QSignalBlocker hiddenBlocker(c.NHidden);
    c.NHidden->setValue(study.FOptions.HiddenCount);
    const QSignalBlocker schemeBlocker(c.Scheme);
    c.Scheme->setCurrentIndex(study.SchemeIndex());
  }
  form.ShowGroups();
  form.RepaintGauges();
  // networkChanged drives the diagram box connected in InstallNetworkWindows.
  emit form.networkChanged();
  form.Timer1Timer();
}

void InstallNetworkWindows(TForm1& form, const std::string& networkFolder,
                           const std::string& optionsFolder) {
  // Created with the form as parent, so these windows last as long as the form and keep their
  // state between uses.
  natal_ui::InstallObjectSetPicker(new natal_ui::TDD_ObjSet(&form));
  auto* readDialog = new TWKestrovaWriteNN(&form);
  readDialog->SetFolder(networkFolder);
  // The hook captures this shared pointer, so the generator's settings carry over from one run to
  // the next.
  auto memory = std::make_shared<natal_ui::TGeneratorMemory>();

  TForm1Hooks& hooks = form.Hooks();
  hooks.Generator = [memory, optionsFolder](TForm1& f) {
    return natal_ui::RunGeneratorDialog(&f, *memory, optionsFolder);
  };
  // The model editor's remembered selections, for the program's run.
  auto editorMemory = std::make_shared<natal::TEditorMemory>();
  hooks.Editor = [editorMemory](TForm1& f) { return natal_ui::RunEditorDialog(&f, *editorMemory); };
  hooks.ReadNN = [readDialog](TForm1& f) {
    // Ignored while the form or the study is busy or learning, so a read never replaces a network
    // that is in use.
    if (f.Busy() || f.Study().Busy() || f.Study().FLearning) return;
    // Also refreshes on Failed, because a failed read has reset the study's network and the
    // controls and diagram must show that.
    if (ReadNetworkWithDialog(&f, f.Study(), *readDialog) != TReadNNOutcome::Cancelled)
      ShowReadNetwork(f);
  };
  hooks.WriteNN = [networkFolder](TForm1& f) {
    if (f.Busy() || f.Study().Busy() || f.Study().FLearning) return;
    // Writing is refused while the groups are stale, and the user sees the study's standard
    // message.
    if (f.Study().GroupsStale()) {
      QMessageBox::warning(&f, "Write NN", workflow::StaleGroupsMessage);
      return;
    }
    WriteNetworkWithDialog(&f, f.Study(),
                           QFile::decodeName(QByteArray::fromStdString(networkFolder)));
    // The gauges repaint after every attempt, whether the network was written, the dialog
    // cancelled or the write failed.
    f.RepaintGauges();
  };
  hooks.Weights = [](TForm1& f) { ShowWeightsWindow(&f, f.Study()); };

  QWidget* host = form.NetworkDiagramHost();
  auto* diagram = new TNetworkDiagramBox(host);
  // The box joins the host's layout only if the host has one; otherwise it is just a child of
  // host.
  if (host->layout()) host->layout()->addWidget(diagram);
  // Captures form by reference, and because the connection is tied to diagram it ends when diagram
  // is destroyed. With a network the problem text is cleared and the diagram shows; without one,
  // the study's reason is shown instead.
  const auto follow = [&form, diagram] {
    const workflow::TStudy& study = form.Study();
    diagram->SetCounts(study.EventCount(), study.FOptions.HiddenCount);
    diagram->SetProblem(study.FNet ? QString() : QString::fromStdString(study.NetworkProblem()));
  };
  QObject::connect(&form, &TForm1::networkChanged, diagram, follow);
  // Called once now, so the box shows the current state before any networkChanged.
  follow();
}

}  // namespace workflow_ui
