// "Planets Status" (TW_EdEvStatus) and "Harmonics" (TSS_S50_Master_PickH),
// the model editor's two small dialogs.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "natal/EventText.h"
#include "natal/Glyphs.h"
#include "natal/ui/EditorDialog.h"
#include "natal/ui/ObjSetPicker.h"

namespace natal_ui {

namespace {

// Rows of the dialog; the first three hold a set.
enum Row { SignRow = 0, HouseRow = 1, RuledRow = 2, VelocityRow = 3 };

// The largest number of signs or houses a filter may hold.
constexpr int StatusPickLimit = 100;

// Only bits 1..12 are read; any other bit of the mask is ignored.
natal::TEvSet ToSet(std::uint16_t bits) {
  natal::TEvSet s;
  for (int n = 1; n <= 12; ++n)
    if (natal::TEvQualifier::Has(bits, n)) s.Include(n);
  return s;
}

// The inverse of ToSet; set elements outside 1..12 are dropped.
std::uint16_t ToBits(const natal::TEvSet& s) {
  std::uint16_t bits = 0;
  for (int n = 1; n <= 12; ++n)
    if (s.Contains(n)) natal::TEvQualifier::Put(bits, n);
  return bits;
}

// Any row other than the sign or house row maps to RuledHouses. The returned reference lets Pick
// write straight into q_.
std::uint16_t& RowSet(natal::TEvQualifier& q, int row) {
  return row == SignRow ? q.Signs : row == HouseRow ? q.Houses : q.RuledHouses;
}

// The index is the chart choice, 0 for Natal and 1 for Transit, and Result stores currentIndex
// back.
QComboBox* ChartList(QWidget* parent, int index) {
  auto* box = new QComboBox(parent);
  box->addItems({"Natal", "Transit"});
  box->setCurrentIndex(index);
  return box;
}

QString GlyphText(const std::string& engineText) {
  return QString::fromStdString(natal::EventTextToUtf8(engineText));
}

}  // namespace

// q_ is a working copy: Pick and ClearStatus change it, and the caller's qualifier changes only
// through Result after OK.
TW_EdEvStatus::TW_EdEvStatus(const natal::TEvQualifier& q, QWidget* parent)
    : QDialog(parent), q_(q) {
  setObjectName("W_EdEvStatus");
  setWindowTitle("Planets Status");
  setModal(true);

  auto* grid = new QGridLayout;
  const char* titles[] = {"The planet is in sign", "The planet is in the house",
                          "The planet rules the house", "Velocity"};
  // Each row takes two grid rows. The odd grid row under each of the three set rows holds a label
  // showing the chosen logic, and the velocity row has no set button.
  for (int row = 0; row < 4; ++row) {
    use_[static_cast<std::size_t>(row)] = new QCheckBox("Use", this);
    use_[static_cast<std::size_t>(row)]->setObjectName(QStringLiteral("Use%1").arg(row));
    grid->addWidget(use_[static_cast<std::size_t>(row)], row * 2, 0);
    grid->addWidget(new QLabel(titles[row], this), row * 2, 1);
    if (row < 3) {
      auto* b = new QPushButton("...", this);
      b->setAutoDefault(false);
      QFont f("DejaVu Sans");
      b->setFont(f);
      b->setMinimumWidth(140);
      connect(b, &QPushButton::clicked, this, [this, row] { Pick(row); });
      setButtons_[static_cast<std::size_t>(row)] = b;
      grid->addWidget(b, row * 2, 2);
      connectors_[static_cast<std::size_t>(row)] = new QLabel(this);
      grid->addWidget(connectors_[static_cast<std::size_t>(row)], row * 2 + 1, 1);
    }
  }
  houseChart_ = ChartList(this, q_.HouseChart);
  ruledChart_ = ChartList(this, q_.RuledChart);
  grid->addWidget(houseChart_, HouseRow * 2, 3);
  grid->addWidget(ruledChart_, RuledRow * 2, 3);
  velocity_ = new QComboBox(this);
  velocity_->addItems({"It doesn't matter", "Direct", "Retrograde"});
  // A stored Direction above 2 is shown as "It doesn't matter".
  velocity_->setCurrentIndex(q_.Direction <= 2 ? q_.Direction : 0);
  grid->addWidget(velocity_, VelocityRow * 2, 2);
  logic_ = new QComboBox(this);
  logic_->addItems({"OR", "AND"});
  // Any Logic value other than 1 is shown as OR.
  logic_->setCurrentIndex(q_.Logic == 1 ? 1 : 0);
  grid->addWidget(new QLabel("Logic", this), 8, 1);
  grid->addWidget(logic_, 8, 2);
  connect(logic_, &QComboBox::currentIndexChanged, this, [this] { ShowLogic(); });

  // Each Use box starts checked only when its stored set or direction is non-zero.
  use_[SignRow]->setChecked(q_.Signs != 0);
  use_[HouseRow]->setChecked(q_.Houses != 0);
  use_[RuledRow]->setChecked(q_.RuledHouses != 0);
  use_[VelocityRow]->setChecked(q_.Direction != 0);

  clearButton_ = new QPushButton("Clear Status", this);
  okButton_ = new QPushButton("OK", this);
  cancelButton_ = new QPushButton("Cancel", this);
  clearButton_->setAutoDefault(false);
  cancelButton_->setAutoDefault(false);
  okButton_->setDefault(true);
  connect(clearButton_, &QPushButton::clicked, this, &TW_EdEvStatus::ClearStatus);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(clearButton_);
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  // The timer is parented to the dialog, so it stops when the dialog is destroyed. It redraws the
  // three set captions from q_ every 300 ms.
  auto* timer = new QTimer(this);
  timer->setInterval(300);
  connect(timer, &QTimer::timeout, this, &TW_EdEvStatus::ShowCaptions);
  timer->start();
  ShowLogic();
  ShowCaptions();
}

void TW_EdEvStatus::Pick(int row) {
  natal::TEvSet set = ToSet(RowSet(q_, row));
  // Every sign or house 1..12 is offered, and the limit of 100 exceeds the 12 boxes, so the
  // picker's limit rule never unchecks anything here. The ruled row also uses house mode. On
  // Cancel q_ keeps its set, and the captions are still redrawn.
  if (PickObjectSet(set, natal::TEvSet::Range(1, 12), row == SignRow ? "Signs" : "Houses",
                    StatusPickLimit, row == SignRow ? TObjSetMode::Signs : TObjSetMode::Houses,
                    this))
    RowSet(q_, row) = ToBits(set);
  ShowCaptions();
}

void TW_EdEvStatus::ShowLogic() {
  // All three labels show the same word, the current text of the logic box.
  for (QLabel* l : connectors_) l->setText(logic_->currentText());
}

void TW_EdEvStatus::ShowCaptions() {
  setButtons_[SignRow]->setText(GlyphText(natal::SignsText(ToSet(q_.Signs))));
  setButtons_[HouseRow]->setText(GlyphText(natal::HousesText(ToSet(q_.Houses))));
  setButtons_[RuledRow]->setText(GlyphText(natal::HousesText(ToSet(q_.RuledHouses))));
  // An empty set gives empty text, and such a button shows "..." so that it stays visible and
  // clickable.
  for (QPushButton* b : setButtons_)
    if (b->text().isEmpty()) b->setText("...");
}

void TW_EdEvStatus::ClearStatus() {
  // The chart and logic choices are left as they were; only the sets, the direction and the Use
  // boxes are reset.
  q_.Signs = q_.Houses = q_.RuledHouses = 0;
  q_.Direction = 0;
  velocity_->setCurrentIndex(0);
  for (QCheckBox* box : use_) box->setChecked(false);
  ShowCaptions();
}

// The combo boxes override the matching fields of q_. An unchecked Use box zeroes its field even
// when a set was picked, so a picked set takes effect only with its Use box checked.
natal::TEvQualifier TW_EdEvStatus::Result() const {
  natal::TEvQualifier q = q_;
  q.HouseChart = static_cast<std::uint8_t>(houseChart_->currentIndex());
  q.RuledChart = static_cast<std::uint8_t>(ruledChart_->currentIndex());
  q.Logic = static_cast<std::uint8_t>(logic_->currentIndex());
  q.Direction = static_cast<std::uint8_t>(velocity_->currentIndex());
  if (!use_[SignRow]->isChecked()) q.Signs = 0;
  if (!use_[HouseRow]->isChecked()) q.Houses = 0;
  if (!use_[RuledRow]->isChecked()) q.RuledHouses = 0;
  if (!use_[VelocityRow]->isChecked()) q.Direction = 0;
  return q;
}

bool EditStatus(natal::TEvQualifier& q, QWidget* parent) {
  TW_EdEvStatus dialog(q, parent);
  // When the dialog is not accepted, `q` is left untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  q = dialog.Result();
  return true;
}

TSS_S50_Master_PickH::TSS_S50_Master_PickH(int count, const natal::TEvSet& set, QWidget* parent)
    : QDialog(parent) {
  setObjectName("SS_S50_Master_PickH");
  setWindowTitle("Harmonics");
  setModal(true);
  items_ = new QListWidget(this);
  items_->setFlow(QListView::TopToBottom);
  items_->setWrapping(true);
  items_->setResizeMode(QListView::Adjust);
  // List row r stands for harmonic r + 1. Elements of `set` above `count` get no item, so OK drops
  // them.
  for (int h = 1; h <= count; ++h) {
    auto* item = new QListWidgetItem(QStringLiteral("H %1").arg(h), items_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(set.Contains(h) ? Qt::Checked : Qt::Unchecked);
  }
  okButton_ = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setAutoDefault(false);
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(items_, 1);
  layout->addLayout(buttons);
  resize(420, 360);
}

natal::TEvSet TSS_S50_Master_PickH::Checked() const {
  natal::TEvSet s;
  for (int row = 0; row < items_->count(); ++row)
    if (items_->item(row)->checkState() == Qt::Checked) s.Include(row + 1);
  return s;
}

bool PickHarmonics(int count, natal::TEvSet& set, QWidget* parent) {
  TSS_S50_Master_PickH dialog(count, set, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The set is replaced as a whole by the checked harmonics, which may be none.
  set = dialog.Checked();
  return true;
}

}  // namespace natal_ui
