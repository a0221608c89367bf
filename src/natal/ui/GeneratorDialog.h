#pragma once
// The natal events generator TNeuroNeuroNetMaster1 ("Events"): the 20
// choices, the six orbs and the two planet sets of a generated model. The
// generation itself is natal::GenerateEvents; the caller puts the events
// into its model when the dialog was confirmed.

#include <QDialog>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "natal/EventRecord.h"
#include "natal/Generator.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace common_ui {
class THEditMask;
}

namespace natal_ui {

// What the generator keeps for the life of the program (not in its files):
// the orbs and the two planet sets. The main window owns one.
struct TGeneratorMemory {
  natal::TGeneratorOrbs Orbs;
  natal::TGeneratorSets Sets;
};

class TNeuroNeuroNetMaster1 : public QDialog {
  Q_OBJECT
 public:
  // `folder` is the program's folder, where "NatModel.$$$" lives; its
  // options, when the file exists, set the check boxes.
  TNeuroNeuroNetMaster1(TGeneratorMemory& memory, std::string folder, QWidget* parent = nullptr);

  natal::TGeneratorOptions Options() const;
  void SetOptions(const natal::TGeneratorOptions& options);
  // The events of the confirmed choices (the orbs and sets in memory).
  std::vector<natal::TEvRecord> GeneratedEvents() const;

  // The file actions behind "As Default", "Save Model" and "Open Model",
  // after their file dialogs. Each shows a message box on a file error and
  // returns whether it succeeded. SaveModelTo forces ".natal_events".
  bool WriteDefaults();
  bool SaveModelTo(const QString& fileName);
  bool OpenModelFrom(const QString& fileName);
  std::string DefaultsFile() const;

  // The widgets, for the window tests.
  QCheckBox* OptionBox(natal::TGeneratorOption option) const {
    return boxes_[static_cast<std::size_t>(option)];
  }
  QFrame* GroupFrame(natal::TGeneratorOption useOption) const;
  QPushButton* HousePlanetsButton() const { return housePlanetsButton_; }
  QPushButton* ZodiacPlanetsButton() const { return zodiacPlanetsButton_; }
  QLabel* HousePlanetsLabel() const { return housePlanetsLabel_; }
  QLabel* ZodiacPlanetsLabel() const { return zodiacPlanetsLabel_; }
  // Orb fields in the order of TGeneratorOrbs: main, Moon, Ptolemaic,
  // "72,36,144", "30,150", "45,135".
  common_ui::THEditMask* OrbField(int index) const {
    return orbFields_[static_cast<std::size_t>(index)];
  }
  QLabel* MakeAspectsLabel() const { return makeAspectsLabel_; }
  QPushButton* OkButton() const { return okButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }
  QPushButton* AsDefaultButton() const { return asDefaultButton_; }

  // Applies the enabling and frame rules to the current check boxes.
  void UpdateControls();

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void BuildControls();
  void PickPlanets(natal::TEvSet& set, const QString& caption);
  void ShowPlanetSets();
  void ShowFileError(const QString& what, const std::string& message);

  TGeneratorMemory& memory_;
  std::string folder_;
  std::string loadError_;
  std::array<QCheckBox*, natal::GeneratorOptionCount> boxes_{};
  std::array<common_ui::THEditMask*, 6> orbFields_{};
  std::vector<std::pair<natal::TGeneratorOption, QFrame*>> frames_;
  std::vector<QWidget*> aspectControls_;
  QPushButton* housePlanetsButton_ = nullptr;
  QPushButton* zodiacPlanetsButton_ = nullptr;
  QLabel* housePlanetsLabel_ = nullptr;
  QLabel* zodiacPlanetsLabel_ = nullptr;
  QLabel* makeAspectsLabel_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* asDefaultButton_ = nullptr;
};

// The generator button: the dialog modally; the generated events on OK,
// nothing on Cancel. `folder` holds "NatModel.$$$".
std::optional<std::vector<natal::TEvRecord>> RunGeneratorDialog(QWidget* parent,
                                                                TGeneratorMemory& memory,
                                                                const std::string& folder);

}  // namespace natal_ui
