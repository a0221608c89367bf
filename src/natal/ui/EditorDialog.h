#pragma once
// The model editor TWWEv_Iter ("Choices of Criteria"): one tab page per
// family of criteria, built from the editor's rules (natal/EditorRules.h);
// "Add to List" turns the active page into events of the editor's own list.
// Its two small dialogs: "Planets Status" (TW_EdEvStatus, a status
// qualifier) and "Harmonics" (TSS_S50_Master_PickH).

#include <QDialog>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "natal/EditorRules.h"
#include "natal/EvList.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;

namespace common_ui {
class THEditMask;
class TLongEditMask;
}  // namespace common_ui

namespace natal_ui {

class TWWEv_Iter : public QDialog {
  Q_OBJECT
 public:
  // `target` receives nothing until the caller takes the list on OK; the
  // list shows its events at opening. `memory` holds the remembered sets and
  // status qualifiers; `natalDefaults` starts every chart selector on "Natal".
  TWWEv_Iter(natal::TEditorMemory& memory, natal::TEvList& target, bool natalDefaults,
             QWidget* parent = nullptr);

  // The choices of a page as its controls show them now.
  const natal::TEditorChoices& Choices(natal::TEditorPage page) const {
    return choices_[static_cast<std::size_t>(page)];
  }

  // "Add to List" on the active page; the number of events added.
  int AddToList();
  void SetActivePage(natal::TEditorPage page);

  // The widgets, for the window tests and the screenshots.
  QTabWidget* Pages() const { return tabs_; }
  QWidget* Control(natal::TEditorPage page, std::string_view key) const;
  QPushButton* AddButton() const { return addButton_; }
  QPushButton* ClearButton() const { return clearButton_; }
  QPushButton* DeleteButton() const { return deleteButton_; }
  QPushButton* OkButton() const { return okButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }
  QListWidget* EventsList() const { return list_; }
  QLabel* CountLabel() const { return countLabel_; }
  QProgressBar* Progress() const { return progress_; }
  QTimer* Timer() const { return timer_; }
  const std::vector<QCheckBox*>& PresenceBoxes() const { return presence_; }

  // The 300 ms timer's work: "N=" and the count, OK only with events, the
  // "Presence" boxes only with a chart list (never given).
  void Timer1Timer();
  // Refills the list from the editor's event list.
  void ShowList();
  // Refreshes the picker and status buttons' captions.
  void ShowButtons();

 private:
  QWidget* BuildPage(const natal::TEditorPageInfo& info);
  QWidget* BuildControl(const natal::TEditorPageInfo& info, const natal::TEditorControl& c,
                        QWidget* parent);
  void PickSet(natal::TEditorPage page, const natal::TEditorControl& c);
  void EditSideStatus(std::string_view key);
  void DeleteSelected();
  void ShowRefusal(natal::TEditorPage page, const std::string& message);
  void ReadNumberFields();

  natal::TEditorMemory& memory_;
  natal::TEvList& list_events_;
  std::array<natal::TEditorChoices, natal::EditorPageCount> choices_;
  std::map<std::string, QWidget*, std::less<>> controls_;  // "<page word>/<key>"
  QTabWidget* tabs_ = nullptr;
  QPushButton* addButton_ = nullptr;
  QPushButton* clearButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QListWidget* list_ = nullptr;
  QLabel* countLabel_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTimer* timer_ = nullptr;
  std::vector<QCheckBox*> presence_;
};

// EditEvents: the editor modally on `target`; true when closed with OK
// (the target then holds the editor's list).
bool EditEvents(natal::TEditorMemory& memory, natal::TEvList& target, bool natalDefaults,
                QWidget* parent = nullptr);

// The model editor button of the main window: the editor on a new empty
// list with natal defaults; the events on OK, nothing on Cancel.
std::optional<std::vector<natal::TEvRecord>> RunEditorDialog(QWidget* parent,
                                                             natal::TEditorMemory& memory);

// "Planets Status": rows for the sign, house and ruled-house filters, the
// direction and the logic, each with a "Use" box.
class TW_EdEvStatus : public QDialog {
  Q_OBJECT
 public:
  explicit TW_EdEvStatus(const natal::TEvQualifier& q, QWidget* parent = nullptr);
  // The qualifier OK stores: chart bytes, logic and direction from the
  // lists; each filter whose "Use" box is unchecked emptied.
  natal::TEvQualifier Result() const;
  // What the dialog holds now (the sets as picked, the lists as shown).
  const natal::TEvQualifier& Current() const { return q_; }

  void ClearStatus();  // "Clear Status"

  QCheckBox* UseBox(int row) const { return use_[static_cast<std::size_t>(row)]; }
  QPushButton* SetButton(int row) const { return setButtons_[static_cast<std::size_t>(row)]; }
  QComboBox* HouseChart() const { return houseChart_; }
  QComboBox* RuledChart() const { return ruledChart_; }
  QComboBox* Velocity() const { return velocity_; }
  QComboBox* Logic() const { return logic_; }
  const std::array<QLabel*, 3>& Connectors() const { return connectors_; }
  QPushButton* ClearButton() const { return clearButton_; }
  QPushButton* OkButton() const { return okButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }
  void ShowCaptions();  // the 300 ms timer's work

 private:
  void Pick(int row);
  void ShowLogic();
  natal::TEvQualifier q_;
  std::array<QCheckBox*, 4> use_{};
  std::array<QPushButton*, 3> setButtons_{};
  std::array<QLabel*, 3> connectors_{};
  QComboBox* houseChart_ = nullptr;
  QComboBox* ruledChart_ = nullptr;
  QComboBox* velocity_ = nullptr;
  QComboBox* logic_ = nullptr;
  QPushButton* clearButton_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

// EditStatus: "Planets Status" modally; OK stores the edited qualifier and
// returns true, Cancel leaves it as it was.
bool EditStatus(natal::TEvQualifier& q, QWidget* parent = nullptr);

// "Harmonics": one box "H n" per harmonic 1..count, checked from the set.
class TSS_S50_Master_PickH : public QDialog {
  Q_OBJECT
 public:
  TSS_S50_Master_PickH(int count, const natal::TEvSet& set, QWidget* parent = nullptr);
  natal::TEvSet Checked() const;
  QListWidget* Items() const { return items_; }
  QPushButton* OkButton() const { return okButton_; }

 private:
  QListWidget* items_;
  QPushButton* okButton_;
};

// PickHarmonics: OK replaces the set by the checked numbers.
bool PickHarmonics(int count, natal::TEvSet& set, QWidget* parent = nullptr);

}  // namespace natal_ui
