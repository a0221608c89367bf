#pragma once
// TWKestrovaOpt, "Neuro Net Options": the network settings of the study.
// OK stores all six; Cancel stores nothing. The network is not rebuilt: its
// next forward pass and learning step use the new settings.

#include "common/ui/VelFontForm.h"
#include "neural/NetSettings.h"

class QComboBox;
class QDoubleSpinBox;

namespace workflow_ui {

class TWKestrovaOpt : public common_ui::TAjustXForm {
  Q_OBJECT
 public:
  TWKestrovaOpt(const neural::TNetSettings& settings, QWidget* parent = nullptr);

  // The settings as the controls show them, on top of `settings`: a combo
  // box with no selection leaves its kind as it was.
  neural::TNetSettings Edited(const neural::TNetSettings& settings) const;

  QDoubleSpinBox* LearningRateEdit() const { return learningRate_; }
  QDoubleSpinBox* MomentumEdit() const { return momentum_; }
  QDoubleSpinBox* NoiseEdit() const { return noise_; }
  QDoubleSpinBox* SigmoidEdit() const { return sigmoid_; }
  QComboBox* InputHiddenBox() const { return inputHidden_; }
  QComboBox* HiddenOutputBox() const { return hiddenOutput_; }

 private:
  QDoubleSpinBox* learningRate_;
  QDoubleSpinBox* momentum_;
  QDoubleSpinBox* noise_;
  QDoubleSpinBox* sigmoid_;
  QComboBox* inputHidden_;
  QComboBox* hiddenOutput_;
};

// " Options": shows the dialog modally with the parent's font and stores
// its settings into `settings` on OK. Returns whether OK was pressed.
bool EditNetOptions(neural::TNetSettings& settings, QWidget* parent);

}  // namespace workflow_ui
