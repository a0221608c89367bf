/*
 * Builds the network-options dialog from a TNetSettings value and reads the edited values back.
 * The constructor fills four spin boxes and two activation combo boxes from the settings; Edited
 * lays them over a copy of given settings, and EditNetOptions runs the dialog modally and writes
 * that copy back only on OK.
 */
#include "workflow/ui/OptionsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace workflow_ui {

namespace {

// The range is set before the value, so the value is clamped to [min, max]: a learning rate of 150
// shows as 100.
QDoubleSpinBox* NumberField(double min, double max, int decimals, double value) {
  auto* field = new QDoubleSpinBox;
  field->setRange(min, max);
  field->setDecimals(decimals);
  field->setValue(value);
  return field;
}

// The names are added in kind order, so a combo index equals its kind number. A kind at or past
// ActivationKindCount gets index -1, no selection, rather than a wrong entry.
QComboBox* KindBox(std::uint8_t kind) {
  auto* box = new QComboBox;
  for (int k = 0; k < neural::ActivationKindCount; ++k)
    box->addItem(
        QString::fromUtf8(neural::ActivationKindName(static_cast<std::uint8_t>(k)).data()));
  box->setCurrentIndex(kind < neural::ActivationKindCount ? kind : -1);
  return box;
}

// With no selection the kind is left untouched, so an out-of-range kind from the settings survives
// OK.
void StoreKind(const QComboBox* box, std::uint8_t& kind) {
  if (box->currentIndex() >= 0) kind = static_cast<std::uint8_t>(box->currentIndex());
}

}  // namespace

TWKestrovaOpt::TWKestrovaOpt(const neural::TNetSettings& settings, QWidget* parent)
    : TAjustXForm(parent) {
  setObjectName("WKestrovaOpt");
  setWindowTitle("Neuro Net Options");
  learningRate_ = NumberField(0, 100, 5, settings.LearningRate);
  momentum_ = NumberField(0, 100, 5, settings.Momentum);
  noise_ = NumberField(0, 100, 5, settings.Noise);
  sigmoid_ = NumberField(0.01, 100, 4, settings.SigmoidCoefficient);
  inputHidden_ = KindBox(settings.ActivationKinds[0]);
  hiddenOutput_ = KindBox(settings.ActivationKinds[1]);

  auto* form = new QFormLayout;
  form->addRow("Learning Rate", learningRate_);
  form->addRow("Momentum", momentum_);
  form->addRow("Noise", noise_);
  auto* activation = new QGroupBox("Activation");
  auto* kinds = new QFormLayout(activation);
  kinds->addRow("Input-Hidden", inputHidden_);
  kinds->addRow("Hidden-Output", hiddenOutput_);
  auto* sigmoidRow = new QFormLayout;
  sigmoidRow->addRow("Sigmoid Coof.=", sigmoid_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(activation);
  layout->addLayout(sigmoidRow);
  layout->addWidget(buttons);
}

// Starting from a copy keeps every setting the dialog does not show.
neural::TNetSettings TWKestrovaOpt::Edited(const neural::TNetSettings& settings) const {
  neural::TNetSettings s = settings;
  s.LearningRate = learningRate_->value();
  s.Momentum = momentum_->value();
  s.Noise = noise_->value();
  s.SigmoidCoefficient = sigmoid_->value();
  StoreKind(inputHidden_, s.ActivationKinds[0]);
  StoreKind(hiddenOutput_, s.ActivationKinds[1]);
  return s;
}

bool EditNetOptions(neural::TNetSettings& settings, QWidget* parent) {
  TWKestrovaOpt dialog(settings, parent);
  if (parent) dialog.setFont(parent->font());
  // On Cancel or close, settings is not touched.
  if (dialog.exec() != QDialog::Accepted) return false;
  settings = dialog.Edited(settings);
  return true;
}

}  // namespace workflow_ui
