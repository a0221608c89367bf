// "Step 2: Create Neuro Net": the model of events, its list and the network
// built for it.

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "workflow/ui/MainWindowInternal.h"
#include "workflow/ui/TextBox.h"

namespace workflow_ui {

namespace {

// Makes a tool button with an icon from the parent's style at 22×22 and a tooltip, so parent must
// not be null.
QToolButton* PictureButton(QStyle::StandardPixmap icon, const QString& hint, const char* name,
                           QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setIconSize(QSize(22, 22));
  b->setToolTip(hint);
  return b;
}

}  // namespace

// Builds Step 2. A row holds the model buttons, Read/Write NN, N Hidden and the scheme choice.
// Below it the model event list sits beside the network diagram box.
QWidget* TForm1::BuildStep2() {
  auto* page = new QWidget;
  c_.Step2Panel = new QWidget(page);
  c_.Step2Panel->setObjectName("Panel2");
  auto* buttons = new QHBoxLayout(c_.Step2Panel);
  buttons->setContentsMargins(0, 0, 0, 0);
  c_.Generator = PictureButton(QStyle::SP_FileDialogNewFolder, "Natal events generator",
                               "SpeedButton2", c_.Step2Panel);
  c_.OpenModel = PictureButton(QStyle::SP_DialogOpenButton, "Open a model file", "SpeedButton13",
                               c_.Step2Panel);
  c_.Editor = PictureButton(QStyle::SP_FileDialogDetailedView, "Model editor", "SpeedButton14",
                            c_.Step2Panel);
  c_.DeleteEvents =
      PictureButton(QStyle::SP_TrashIcon, "Delete the selected events", "BitBtn17", c_.Step2Panel);
  c_.ClearModel = PictureButton(QStyle::SP_DialogResetButton, "Clear the model", "SpeedButton16",
                                c_.Step2Panel);
  c_.ReadNN = new QPushButton("Read NN", c_.Step2Panel);
  c_.ReadNN->setObjectName("ReadNN");
  c_.WriteNN = new QPushButton("Write NN", c_.Step2Panel);
  c_.WriteNN->setObjectName("WriteNN");
  for (QWidget* w : std::initializer_list<QWidget*>{c_.Generator, c_.OpenModel, c_.Editor,
                                                    c_.DeleteEvents, c_.ClearModel})
    buttons->addWidget(w);
  buttons->addSpacing(12);
  buttons->addWidget(c_.ReadNN);
  buttons->addWidget(c_.WriteNN);
  buttons->addStretch(1);

  c_.NHidden = new QSpinBox(c_.Step2Panel);
  c_.NHidden->setObjectName("SpinEdit1");
  c_.NHidden->setRange(1, 3000);
  // The 1–3000 range clamps the value. The valueChanged connection comes later, so this does not
  // run SpinEdit1Change.
  c_.NHidden->setValue(study_.FOptions.HiddenCount);
  c_.Scheme = new QComboBox(c_.Step2Panel);
  c_.Scheme->setObjectName("ComboBox1");
  c_.Scheme->addItems({"Non Linear", "Simple Linear"});
  c_.Scheme->setCurrentIndex(study_.SchemeIndex());
  buttons->addWidget(new QLabel("N Hidden", c_.Step2Panel));
  buttons->addWidget(c_.NHidden);
  buttons->addWidget(new QLabel("Sheme", c_.Step2Panel));
  buttons->addWidget(c_.Scheme);

  auto* modelsBox = new QGroupBox("Models", page);
  auto* modelsLayout = new QVBoxLayout(modelsBox);
  c_.Models = new QListWidget(modelsBox);
  c_.Models->setObjectName("Models");
  // Several rows can be selected for BitBtn17Click.
  c_.Models->setSelectionMode(QAbstractItemView::ExtendedSelection);
  c_.Models->setProperty("velFont", true);
  QFont glyphFont("DejaVu Sans");
  glyphFont.setPixelSize(14);
  c_.Models->setFont(glyphFont);
  modelsLayout->addWidget(c_.Models);
  c_.EventsCount = new TTextBox("", "0000 Events", modelsBox);
  c_.EventsCount->setObjectName("EventsCount");
  modelsLayout->addWidget(c_.EventsCount);

  c_.NetworkDiagram = new QGroupBox("Neure Net", page);
  c_.NetworkDiagram->setObjectName("NetworkDiagram");
  // The group box owns this layout, which is left empty here.
  new QVBoxLayout(c_.NetworkDiagram);

  auto* columns = new QHBoxLayout;
  columns->addWidget(modelsBox, 3);
  columns->addWidget(c_.NetworkDiagram, 2);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(c_.Step2Panel);
  layout->addLayout(columns, 1);

  connect(c_.Generator, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
  connect(c_.OpenModel, &QToolButton::clicked, this, &TForm1::SpeedButton13Click);
  connect(c_.Editor, &QToolButton::clicked, this, &TForm1::SpeedButton14Click);
  connect(c_.DeleteEvents, &QToolButton::clicked, this, &TForm1::BitBtn17Click);
  connect(c_.ClearModel, &QToolButton::clicked, this, &TForm1::SpeedButton16Click);
  connect(c_.ReadNN, &QPushButton::clicked, this, &TForm1::ReadNNClick);
  connect(c_.WriteNN, &QPushButton::clicked, this, &TForm1::WriteNNClick);
  connect(c_.NHidden, &QSpinBox::valueChanged, this, &TForm1::SpinEdit1Change);
  // activated fires only on a choice by the user, not on setCurrentIndex.
  connect(c_.Scheme, &QComboBox::activated, this, &TForm1::ComboBox1Click);
  return page;
}

// Runs after each model change: refreshes the model list, emits networkChanged and runs
// Timer1Timer.
void TForm1::AfterModelChange() {
  ShowModel();
  emit networkChanged();
  Timer1Timer();
}

// The question before a trained network is discarded; the study asks it
// only when a change would really rebuild such a network.
workflow::TStudy::TConfirmFn TForm1::DiscardNetworkConfirm() {
  // No is the default button, and any answer but Yes keeps the network.
  return [this](const std::string& question) {
    return QMessageBox::question(this, windowTitle(), QString::fromStdString(question),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
}

// A cancelled dialog changes nothing: the model and the network stay.
void TForm1::SpeedButton2Click() {
  // Nothing happens when the hook is unset, the dialog returns no events, or the study reports no
  // change.
  std::optional<std::vector<natal::TEvRecord>> events;
  if (hooks_.Generator) events = hooks_.Generator(*this);
  if (events && study_.ReplaceModelEvents(*events, DiscardNetworkConfirm()) ==
                    workflow::TStudy::TModelChange::Changed)
    AfterModelChange();
}

void TForm1::SpeedButton13Click() {
  QFileDialog dialog(this, QString(), ProgramFolderName());
  dialog.setObjectName("OpenDialog2");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter("Model (*.HYP)");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  workflow::TStudy::TModelChange change = workflow::TStudy::TModelChange::Unchanged;
  const natal::TEvFileResult result = study_.OpenModelFile(
      FileNameBytes(dialog.selectedFiles().constFirst()), DiscardNetworkConfirm(), &change);
  // An error is shown and a reported change is applied independently, so a failing file may still
  // refresh the view.
  if (!result)
    QMessageBox::critical(this, QString(), QString::fromLocal8Bit(result.Message.c_str()));
  if (change == workflow::TStudy::TModelChange::Changed) AfterModelChange();
}

void TForm1::SpeedButton14Click() {
  std::optional<std::vector<natal::TEvRecord>> events;
  if (hooks_.Editor) events = hooks_.Editor(*this);
  if (events && study_.AppendModelEvents(*events, DiscardNetworkConfirm()) ==
                    workflow::TStudy::TModelChange::Changed)
    AfterModelChange();
}

// Gathers the selected rows in ascending order as event indices, which relies on the list
// following the model's event order. An empty selection is still passed on.
void TForm1::BitBtn17Click() {
  std::vector<int> selected;
  for (int row = 0; row < c_.Models->count(); ++row)
    if (c_.Models->item(row)->isSelected()) selected.push_back(row);
  if (study_.DeleteModelEvents(selected, DiscardNetworkConfirm()) ==
      workflow::TStudy::TModelChange::Changed)
    AfterModelChange();
}

void TForm1::SpeedButton16Click() {
  if (study_.ClearModel(DiscardNetworkConfirm()) == workflow::TStudy::TModelChange::Changed)
    AfterModelChange();
}

// Returns early when the value already matches, which covers values set back by program code. If
// the network has learned and the user declines, the box is reset with signals blocked so the
// reset does not come back here. Otherwise the hidden count changes and networkChanged is emitted.
void TForm1::SpinEdit1Change(int hidden) {
  if (hidden == study_.FOptions.HiddenCount) return;
  if (study_.NetworkHasLearned() && !DiscardNetworkConfirm()(study_.DiscardNetworkQuestion())) {
    const QSignalBlocker blocker(c_.NHidden);
    c_.NHidden->setValue(study_.FOptions.HiddenCount);
    return;
  }
  study_.SetHiddenCount(hidden);
  emit networkChanged();
}

// Only switching to Simple Linear while N Hidden is not 1 and the network has learned asks first.
// For example: hidden is 20, Simple Linear is chosen and Yes is answered. SetScheme(1) then makes
// HiddenCount 1, the box shows 1 with signals blocked so SpinEdit1Change does not ask again, and
// networkChanged is emitted.
void TForm1::ComboBox1Click(int index) {
  const int hidden = study_.FOptions.HiddenCount;
  // "Simple Linear" sets "N Hidden" to 1, which rebuilds the network.
  if (index == 1 && hidden != 1 && study_.NetworkHasLearned() &&
      !DiscardNetworkConfirm()(study_.DiscardNetworkQuestion())) {
    const QSignalBlocker blocker(c_.Scheme);
    // Restores the study's scheme without emitting signals.
    c_.Scheme->setCurrentIndex(study_.SchemeIndex());
    return;
  }
  study_.SetScheme(index);
  if (study_.FOptions.HiddenCount != hidden) {
    c_.NHidden->blockSignals(true);
    c_.NHidden->setValue(study_.FOptions.HiddenCount);
    c_.NHidden->blockSignals(false);
    emit networkChanged();
  }
  Timer1Timer();
}

}  // namespace workflow_ui
