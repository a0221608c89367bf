#pragma once
// The object-set picker TDD_ObjSet: one check box per offered element, quick
// toggles, "All", "Clear", OK and Cancel. The dialogs that build events call
// it through PickObjectSet; every call rebuilds the boxes from its arguments.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <vector>

#include "natal/EventRecord.h"
#include "natal/ui/ObjSetRules.h"

class QCheckBox;
class QPushButton;
class QWidget;

namespace natal_ui {

class TDD_ObjSet : public QDialog {
  Q_OBJECT
 public:
  explicit TDD_ObjSet(QWidget* parent = nullptr);

  // Rebuilds the boxes for one call: `set` gives the checked boxes,
  // `offered` (with `mode`) the boxes, `limit` the largest number of
  // checked boxes.
  void Setup(const natal::TEvSet& set, const natal::TEvSet& offered, const QString& caption,
             int limit, TObjSetMode mode);
  // The checked elements (elements that were not offered are never in it).
  natal::TEvSet Checked() const;

  // The widgets, for the window tests.
  const std::vector<QCheckBox*>& Boxes() const { return boxes_; }
  const std::vector<int>& Elements() const { return elements_; }
  QCheckBox* BoxOf(int element) const;
  QPushButton* ToggleButton(const QString& caption) const;
  QPushButton* AllButton() const { return allButton_; }
  QPushButton* ClearButton() const { return clearButton_; }
  QPushButton* OkButton() const { return okButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }
  QWidget* BoxPanel() const { return panel_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BoxClicked(int index);
  void ToggleClicked(int toggle, bool down);
  void SetAll(bool on);
  void Enforce(int clicked);
  void LayoutBoxesNow();

  QWidget* panel_;
  std::vector<QPushButton*> toggleButtons_;  // one per QuickToggles() entry
  QPushButton* allButton_;
  QPushButton* clearButton_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
  std::vector<QCheckBox*> boxes_;
  std::vector<int> elements_;  // the element of each box
  int limit_ = 1;
};

// The program's picker: the main window creates one at start and installs
// it; PickObjectSet reuses it. Without one, each call uses a dialog of its own.
void InstallObjectSetPicker(TDD_ObjSet* picker);
TDD_ObjSet* InstalledObjectSetPicker();

// Shows the picker modally. OK replaces `set` by the checked elements and
// returns true; Cancel leaves `set` as it was and returns false.
bool PickObjectSet(natal::TEvSet& set, const natal::TEvSet& offered, const QString& caption,
                   int limit, TObjSetMode mode, QWidget* parent = nullptr);

}  // namespace natal_ui
