/*
 * A modal check-box picker for a subset of offered elements, capped at a limit. Setup rebuilds one
 * box per offered element, checks those already in the set, and trims the result to the limit. Box
 * clicks, quick toggles, All and Clear all pass the box states through Enforce and ApplyLimit.
 * Boxes are placed by hand on panel_ through LayoutBoxes, again on every panel resize.
 * PickObjectSet reuses an installed picker if one is alive, otherwise a temporary one, and copies
 * Checked back only on OK.
 */
#include "natal/ui/ObjSetPicker.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace natal_ui {

namespace {

// Function-local static QPointer. It turns null when the installed picker is destroyed, and
// PickObjectSet then falls back to a temporary picker.
QPointer<TDD_ObjSet>& Installed() {
  static QPointer<TDD_ObjSet> picker;
  return picker;
}

}  // namespace

TDD_ObjSet::TDD_ObjSet(QWidget* parent) : QDialog(parent) {
  setObjectName("DD_ObjSet");
  setModal(true);
  resize(420, 300);

  panel_ = new QWidget(this);
  panel_->setObjectName("boxPanel");
  panel_->setMinimumHeight(40);
  // The filter catches panel_ resizes, so the hand-placed boxes are laid out again.
  panel_->installEventFilter(this);

  auto* toggleRow = new QHBoxLayout;
  const auto& toggles = QuickToggles();
  // One button for every quick toggle of every mode is built once here; Setup shows only those
  // matching the current mode.
  for (std::size_t t = 0; t < toggles.size(); ++t) {
    auto* button = new QPushButton(QString::fromUtf8(toggles[t].Caption), this);
    button->setCheckable(true);
    button->setAutoDefault(false);
    const int index = static_cast<int>(t);
    connect(button, &QPushButton::clicked, this,
            [this, index](bool down) { ToggleClicked(index, down); });
    toggleButtons_.push_back(button);
    toggleRow->addWidget(button);
  }
  toggleRow->addStretch();

  allButton_ = new QPushButton("All", this);
  clearButton_ = new QPushButton("Clear", this);
  okButton_ = new QPushButton("OK", this);
  cancelButton_ = new QPushButton("Cancel", this);
  for (QPushButton* b : {allButton_, clearButton_, cancelButton_}) b->setAutoDefault(false);
  okButton_->setDefault(true);
  connect(allButton_, &QPushButton::clicked, this, [this] { SetAll(true); });
  connect(clearButton_, &QPushButton::clicked, this, [this] { SetAll(false); });
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addWidget(allButton_);
  buttonRow->addWidget(clearButton_);
  buttonRow->addStretch();
  buttonRow->addWidget(okButton_);
  buttonRow->addWidget(cancelButton_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel_, 1);
  layout->addLayout(toggleRow);
  layout->addLayout(buttonRow);
}

void TDD_ObjSet::Setup(const natal::TEvSet& set, const natal::TEvSet& offered,
                       const QString& caption, int limit, TObjSetMode mode) {
  setWindowTitle(caption);
  // A limit below 1 is raised to 1, so 0 or -3 both allow a single element.
  limit_ = std::max(limit, 1);
  // The picker can be reused, so boxes from a previous Setup are deleted before the new ones are
  // built.
  for (QCheckBox* box : boxes_) delete box;
  boxes_.clear();
  elements_ = OfferedElements(mode, offered);

  for (std::size_t i = 0; i < elements_.size(); ++i) {
    const int e = elements_[i];
    auto* box = new QCheckBox(QString::fromStdString(ElementCaption(mode, e)), panel_);
    box->setChecked(set.Contains(e));
    const int index = static_cast<int>(i);
    connect(box, &QCheckBox::clicked, this, [this, index] { BoxClicked(index); });
    box->show();
    boxes_.push_back(box);
  }
  // A preset set may hold more elements than the limit, so it is trimmed at once with no box
  // marked as clicked (-1).
  Enforce(-1);

  const auto& toggles = QuickToggles();
  for (std::size_t t = 0; t < toggles.size(); ++t) {
    QPushButton* button = toggleButtons_[t];
    button->setChecked(false);
    button->setVisible(toggles[t].Mode == mode);
    button->setEnabled(ToggleEnabled(toggles[t], elements_));
  }
  // With a limit of 1, All and Clear are disabled.
  allButton_->setEnabled(limit_ != 1);
  clearButton_->setEnabled(limit_ != 1);
  // Lays out now, since a reused picker may get no resize event before it is shown.
  LayoutBoxesNow();
}

// Reports the checked boxes' elements by position; elements_ and boxes_ stay index-aligned.
natal::TEvSet TDD_ObjSet::Checked() const {
  natal::TEvSet result;
  for (std::size_t i = 0; i < boxes_.size(); ++i)
    if (boxes_[i]->isChecked()) result.Include(elements_[i]);
  return result;
}

QCheckBox* TDD_ObjSet::BoxOf(int element) const {
  const auto it = std::find(elements_.begin(), elements_.end(), element);
  // nullptr when the element was not offered.
  return it == elements_.end() ? nullptr : boxes_[static_cast<std::size_t>(it - elements_.begin())];
}

QPushButton* TDD_ObjSet::ToggleButton(const QString& caption) const {
  for (QPushButton* b : toggleButtons_)
    if (b->text() == caption) return b;
  return nullptr;
}

void TDD_ObjSet::BoxClicked(int index) { Enforce(index); }

void TDD_ObjSet::ToggleClicked(int toggle, bool down) {
  const TQuickToggle& t = QuickToggles()[static_cast<std::size_t>(toggle)];
  // Sets every box whose element belongs to the toggle to the button's new state, then applies the
  // limit to the combined result.
  for (std::size_t i = 0; i < boxes_.size(); ++i)
    if (t.Elements.Contains(elements_[i])) boxes_[i]->setChecked(down);
  Enforce(-1);
}

void TDD_ObjSet::SetAll(bool on) {
  for (QCheckBox* box : boxes_) box->setChecked(on);
  Enforce(-1);
}

// "All" and the quick toggles obey the limit as a click does, so OK never
// returns more elements than the caller allows.
void TDD_ObjSet::Enforce(int clicked) {
  // Takes a snapshot of the boxes, lets ApplyLimit adjust it with the index of the box just
  // clicked (-1 for none), and writes every state back.
  std::vector<bool> checked;
  checked.reserve(boxes_.size());
  for (QCheckBox* box : boxes_) checked.push_back(box->isChecked());
  ApplyLimit(checked, clicked, limit_);
  for (std::size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->setChecked(checked[i]);
}

void TDD_ObjSet::LayoutBoxesNow() {
  const QFontMetrics fm(panel_->font());
  // All boxes share one cell size: the widest and tallest size hint, with at least InitialBoxWidth
  // and one pixel more than the font height.
  int width = InitialBoxWidth;
  int height = fm.height() + 1;
  for (QCheckBox* box : boxes_) {
    width = std::max(width, box->sizeHint().width());
    height = std::max(height, box->sizeHint().height());
  }
  const TBoxLayout layout =
      LayoutBoxes(static_cast<int>(boxes_.size()), width, height, panel_->height());
  for (std::size_t i = 0; i < boxes_.size(); ++i)
    boxes_[i]->setGeometry(layout.Cells[i].X, layout.Cells[i].Y, width, height);
}

bool TDD_ObjSet::eventFilter(QObject* watched, QEvent* event) {
  if (watched == panel_ && event->type() == QEvent::Resize) LayoutBoxesNow();
  // The event is passed on, so the panel still handles its own resize.
  return QDialog::eventFilter(watched, event);
}

void InstallObjectSetPicker(TDD_ObjSet* picker) { Installed() = picker; }

TDD_ObjSet* InstalledObjectSetPicker() { return Installed().data(); }

bool PickObjectSet(natal::TEvSet& set, const natal::TEvSet& offered, const QString& caption,
                   int limit, TObjSetMode mode, QWidget* parent) {
  // `own` deletes the temporary picker when this function returns; an installed picker is reused
  // and kept.
  std::unique_ptr<TDD_ObjSet> own;
  TDD_ObjSet* picker = Installed().data();
  if (!picker) {
    own = std::make_unique<TDD_ObjSet>(parent);
    picker = own.get();
  }
  picker->Setup(set, offered, caption, limit, mode);
  // On Cancel, `set` is left unchanged.
  if (picker->exec() != QDialog::Accepted) return false;
  set = picker->Checked();
  return true;
}

}  // namespace natal_ui
