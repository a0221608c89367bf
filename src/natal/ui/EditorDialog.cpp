/*
 * Builds the "Choices of Criteria" dialog from the page and control descriptions in
 * natal::EditorPages, and turns the active page into events with natal::AddToList. Every control
 * is registered in controls_ under "<page word>/<key>", and ShowButtons, ReadNumberFields and
 * ShowRefusal find widgets there. Lists, checks and split toggles write into choices_ as they
 * change; number fields are copied in only when "Add to List" runs. Set and status buttons edit
 * memory_ through small modal dialogs and then refresh their captions, while a 300 ms timer keeps
 * the count and the OK button current.
 */
#include "natal/ui/EditorDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Sexagesimal.h"
#include "common/ui/EditMasks.h"
#include "natal/EventText.h"
#include "natal/Glyphs.h"
#include "natal/ui/ObjSetPicker.h"

namespace natal_ui {

namespace {

using natal::TEditorControl;
using natal::TEditorControlKind;
using natal::TEditorPage;
using natal::TEditorSetMode;

// Converts by explicit size, so the view need not be null-terminated.
QString Q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Engine text goes through EventTextToUtf8 before Qt sees it, so glyph codes show as symbols.
QString Glyphs(const std::string& engineText) {
  return QString::fromStdString(natal::EventTextToUtf8(engineText));
}

// pointSizeF() is -1 when the base font was sized in pixels; 10 points is used then.
QFont GlyphFont(const QFont& base) {
  QFont f("DejaVu Sans");
  f.setPointSizeF(base.pointSizeF() > 0 ? base.pointSizeF() : 10);
  return f;
}

// Harmonic numbers are plain text and skip the glyph conversion. A value outside the enum falls
// through to an empty caption.
QString SetCaption(TEditorSetMode mode, const natal::TEvSet& set) {
  switch (mode) {
    case TEditorSetMode::Objects:
      return Glyphs(natal::ObjectsText(set));
    case TEditorSetMode::Aspects:
      return Glyphs(natal::AspectsText(set));
    case TEditorSetMode::Signs:
      return Glyphs(natal::SignsText(set));
    case TEditorSetMode::Houses:
      return Glyphs(natal::HousesText(set));
    case TEditorSetMode::Harmonics:
      return Q(natal::HarmonicsText(set));
  }
  return {};
}

// Harmonics never reach this, because PickSet handles them first; default therefore covers only
// Objects here.
TObjSetMode PickerMode(TEditorSetMode mode) {
  switch (mode) {
    case TEditorSetMode::Aspects:
      return TObjSetMode::Aspects;
    case TEditorSetMode::Signs:
      return TObjSetMode::Signs;
    case TEditorSetMode::Houses:
      return TObjSetMode::Houses;
    default:
      return TObjSetMode::Objects;
  }
}

// A word "W" and the key "signs" give "W/signs"; the same key may repeat on different pages
// without clashing.
std::string ControlKey(const natal::TEditorPageInfo& info, std::string_view key) {
  return std::string(info.Word) + "/" + std::string(key);
}

}  // namespace

TWWEv_Iter::TWWEv_Iter(natal::TEditorMemory& memory, natal::TEvList& target, bool natalDefaults,
                       QWidget* parent)
    : QDialog(parent), memory_(memory), list_events_(target) {
  setObjectName("WWEv_Iter");
  setWindowTitle("Choices of Criteria");
  setModal(true);
  // choices_ must be filled before the pages are built, because BuildControl reads each control's
  // starting value from it.
  for (const natal::TEditorPageInfo& info : natal::EditorPages())
    choices_[static_cast<std::size_t>(info.Page)] = natal::DefaultChoices(info.Page, natalDefaults);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("PageControl1");
  // Tabs are added in EditorPages order, and AddToList and SetActivePage cast the tab index
  // straight to TEditorPage, so that order must match the enum values.
  for (const natal::TEditorPageInfo& info : natal::EditorPages())
    tabs_->addTab(BuildPage(info), Q(info.Caption));

  addButton_ = new QPushButton("Add to List", this);
  clearButton_ = new QPushButton("Clear List", this);
  deleteButton_ = new QPushButton("Delete", this);
  okButton_ = new QPushButton("OK", this);
  cancelButton_ = new QPushButton("Cancel", this);
  // Only OK is the default button, so Enter in a field accepts the dialog instead of pressing Add,
  // Clear or Delete.
  for (QPushButton* b : {addButton_, clearButton_, deleteButton_, cancelButton_})
    b->setAutoDefault(false);
  okButton_->setDefault(true);
  connect(addButton_, &QPushButton::clicked, this, [this] { AddToList(); });
  connect(clearButton_, &QPushButton::clicked, this, [this] {
    list_events_.Clear();
    ShowList();
  });
  connect(deleteButton_, &QPushButton::clicked, this, &TWWEv_Iter::DeleteSelected);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  auto* listBox = new QVBoxLayout;
  listBox->addWidget(new QLabel("Events List", this));
  list_ = new QListWidget(this);
  list_->setObjectName("EventsList");
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setFont(GlyphFont(font()));
  list_->setProperty("velFont", true);
  listBox->addWidget(list_, 1);
  countLabel_ = new QLabel("N=0", this);
  countLabel_->setObjectName("CountLabel");
  progress_ = new QProgressBar(this);
  // The range 0..100 matches the share * 100 that the AddToList callback sets.
  progress_->setRange(0, 100);
  progress_->hide();
  auto* countRow = new QHBoxLayout;
  countRow->addWidget(countLabel_);
  countRow->addWidget(progress_, 1);
  listBox->addLayout(countRow);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(addButton_);
  buttons->addWidget(clearButton_);
  buttons->addWidget(deleteButton_);
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);

  auto* columns = new QHBoxLayout;
  columns->addWidget(tabs_, 3);
  columns->addLayout(listBox, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addLayout(buttons);
  resize(900, 480);

  // Started after all controls exist. ShowList also calls Timer1Timer, and ShowButtons needs
  // controls_ filled by the BuildPage calls above.
  timer_ = new QTimer(this);
  timer_->setInterval(300);
  connect(timer_, &QTimer::timeout, this, &TWWEv_Iter::Timer1Timer);
  timer_->start();
  ShowList();
  ShowButtons();
  Timer1Timer();
}

QWidget* TWWEv_Iter::BuildPage(const natal::TEditorPageInfo& info) {
  auto* page = new QWidget;
  page->setObjectName(Q(info.Word));
  auto* form = new QFormLayout(page);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  if (info.Page == TEditorPage::AngleBetween)
    form->addRow(new QLabel("The Angle Between Any Two Planets Is:", page));
  // A set, its split toggle and its status button share one row.
  QHBoxLayout* setRow = nullptr;
  for (const TEditorControl& c : info.Controls) {
    QWidget* w = BuildControl(info, c, page);
    // Every control is registered, including the number fields that have no signal connected.
    controls_[ControlKey(info, c.Key)] = w;
    // A Set starts a new row, and the Split and Status controls after it join that row. One that
    // comes before any Set falls through to the last branch and gets its own captioned row.
    if (c.Kind == TEditorControlKind::Set) {
      setRow = new QHBoxLayout;
      setRow->addWidget(w, 1);
      form->addRow(Q(c.Caption), setRow);
    } else if ((c.Kind == TEditorControlKind::Split || c.Kind == TEditorControlKind::Status) &&
               setRow) {
      setRow->addWidget(w);
    } else if (c.Kind == TEditorControlKind::Check) {
      form->addRow(QString(), w);
    } else if (c.Kind == TEditorControlKind::Chart) {
      form->addRow(Q(c.Caption) + " chart", w);
    } else {
      form->addRow(Q(c.Caption), w);
    }
  }
  if (info.Page == TEditorPage::Position) {
    // Quick settings of the sign and house sets.
    auto* row = new QHBoxLayout;
    // These buttons write straight into memory_ under the Position page. Their keys must equal the
    // set controls' keys for ShowButtons to show the change. `key` points to a string literal, and
    // `value` is copied into the slot.
    const auto quick = [&](const char* caption, const char* key, natal::TEvSet value) {
      auto* b = new QPushButton(caption, page);
      b->setAutoDefault(false);
      b->setObjectName(QString::fromUtf8(caption));
      connect(b, &QPushButton::clicked, this, [this, key, value] {
        memory_.Set(TEditorPage::Position, key) = value;
        ShowButtons();
      });
      row->addWidget(b);
    };
    quick("No Signs", "signs", {});
    quick("All Signs", "signs", natal::TEvSet::Range(1, 12));
    quick("All Houses", "houses", natal::TEvSet::Range(1, 12));
    quick("No Houses", "houses", {});
    form->addRow(QString(), row);
  }
  if (info.Page == TEditorPage::Coordinates || info.Page == TEditorPage::AngleBetween) {
    // Created disabled, and Timer1Timer keeps every presence box disabled.
    auto* presence = new QCheckBox("Presence", page);
    presence->setEnabled(false);
    presence_.push_back(presence);
    form->addRow(QString(), presence);
  }
  return page;
}

QWidget* TWWEv_Iter::BuildControl(const natal::TEditorPageInfo& info, const TEditorControl& c,
                                  QWidget* parent) {
  const TEditorPage page = info.Page;
  natal::TEditorChoices& choices = choices_[static_cast<std::size_t>(page)];
  const std::string key(c.Key);
  QWidget* w = nullptr;
  switch (c.Kind) {
    case TEditorControlKind::Set: {
      auto* b = new QPushButton(parent);
      b->setAutoDefault(false);
      b->setFont(GlyphFont(font()));
      b->setMinimumWidth(160);
      // `c` is captured by reference, so the control description must outlive the dialog; `key`
      // elsewhere is captured by value.
      connect(b, &QPushButton::clicked, this, [this, page, &c] { PickSet(page, c); });
      w = b;
      break;
    }
    case TEditorControlKind::Status: {
      auto* b = new QPushButton(parent);
      b->setAutoDefault(false);
      b->setFont(GlyphFont(font()));
      b->setMinimumWidth(70);
      connect(b, &QPushButton::clicked, this, [this, key] { EditSideStatus(key); });
      w = b;
      break;
    }
    case TEditorControlKind::Chart:
    case TEditorControlKind::List: {
      auto* box = new QComboBox(parent);
      for (std::string_view item : c.Items) box->addItem(Q(item));
      box->setCurrentIndex(choices.Int(key));
      // The stored value is the combo index, the same thing choices.Int(key) gave back at build
      // time.
      connect(box, &QComboBox::currentIndexChanged, this, [this, page, key](int index) {
        choices_[static_cast<std::size_t>(page)].Values[key] = index;
        ShowButtons();
      });
      w = box;
      break;
    }
    case TEditorControlKind::Check: {
      auto* box = new QCheckBox(Q(c.Caption), parent);
      box->setChecked(choices.On(key));
      // Checks and split toggles only store 1 or 0; they change no caption, so ShowButtons is not
      // called.
      connect(box, &QCheckBox::toggled, this, [this, page, key](bool on) {
        choices_[static_cast<std::size_t>(page)].Values[key] = on ? 1 : 0;
      });
      w = box;
      break;
    }
    case TEditorControlKind::Split: {
      auto* b = new QToolButton(parent);
      b->setText(Q(c.Caption));
      b->setToolTip("Down: one event per element");
      b->setCheckable(true);
      b->setChecked(choices.On(key));
      connect(b, &QToolButton::toggled, this, [this, page, key](bool down) {
        choices_[static_cast<std::size_t>(page)].Values[key] = down ? 1 : 0;
      });
      w = b;
      break;
    }
    // Number fields get no signal; ReadNumberFields copies them into choices_ on "Add to List". A
    // degree field with Max 30 uses the L90 mask, and one with Max 120 uses L180. Both start at
    // c.Default, not at the value in choices_.
    case TEditorControlKind::Number:
      if (c.Degrees) {
        auto* field = new common_ui::THEditMask(
            parent, c.Max > 90 ? common_ui::EditMaskType::L180 : common_ui::EditMaskType::L90);
        field->SetMaxValue(c.Max);
        field->SetValue(common::DecToSex(c.Default));
        field->setMaximumWidth(140);
        w = field;
      } else {
        auto* field = new common_ui::TLongEditMask(parent);
        field->SetMinValue(static_cast<std::int32_t>(c.Min));
        field->SetMaxValue(static_cast<std::int32_t>(c.Max));
        field->SetValue(static_cast<std::int32_t>(c.Default));
        field->setMaximumWidth(100);
        w = field;
      }
      break;
  }
  // The key becomes the object name, so a widget can also be found by key.
  w->setObjectName(Q(c.Key));
  return w;
}

// Returns null when the page has no control with that key.
QWidget* TWWEv_Iter::Control(TEditorPage page, std::string_view key) const {
  const auto it = controls_.find(ControlKey(natal::EditorPage(page), key));
  return it == controls_.end() ? nullptr : it->second;
}

void TWWEv_Iter::SetActivePage(TEditorPage page) { tabs_->setCurrentIndex(static_cast<int>(page)); }

void TWWEv_Iter::PickSet(TEditorPage page, const TEditorControl& c) {
  // The reference lets the pickers change the remembered set in place.
  natal::TEvSet& set = memory_.Set(page, c.Key);
  if (c.SetMode == TEditorSetMode::Harmonics) {
    PickHarmonics(natal::StelliumHarmonicCount, set, this);
  } else {
    // Only the objects allowed by the page's current choices and memory_ are offered, with at most
    // c.Limit picks.
    const natal::TEvSet offered =
        natal::OfferedSet(c, choices_[static_cast<std::size_t>(page)], memory_);
    PickObjectSet(set, offered, Q(c.Caption), c.Limit, PickerMode(c.SetMode), this);
  }
  ShowButtons();
}

void TWWEv_Iter::EditSideStatus(std::string_view key) {
  // "status1" edits FirstStatus; any other status key edits SecondStatus.
  EditStatus(key == "status1" ? memory_.FirstStatus : memory_.SecondStatus, this);
  ShowButtons();
}

void TWWEv_Iter::ShowButtons() {
  for (const natal::TEditorPageInfo& info : natal::EditorPages())
    for (const TEditorControl& c : info.Controls) {
      // qobject_cast gives null for combos, check boxes, tool buttons and number fields, so only
      // set and status buttons are touched.
      auto* b = qobject_cast<QPushButton*>(Control(info.Page, c.Key));
      if (!b) continue;
      if (c.Kind == TEditorControlKind::Set)
        b->setText(SetCaption(c.SetMode, memory_.Set(info.Page, c.Key)));
      else if (c.Kind == TEditorControlKind::Status)
        b->setText(Glyphs(
            natal::QualifierText(c.Key == "status1" ? memory_.FirstStatus : memory_.SecondStatus)));
      // An empty qualifier text would leave a blank button, so "Status" is shown instead.
      if (c.Kind == TEditorControlKind::Status && b->text().isEmpty()) b->setText("Status");
    }
}

// The number fields are read when "Add to List" is pressed; a text that is
// not valid shows the field's reset text, never a different number.
void TWWEv_Iter::ReadNumberFields() {
  // Every number field on every page is rewritten, not only those of the active page. A widget of
  // neither mask type keeps c.Default.
  for (const natal::TEditorPageInfo& info : natal::EditorPages())
    for (const TEditorControl& c : info.Controls) {
      if (c.Kind != TEditorControlKind::Number) continue;
      QWidget* w = Control(info.Page, c.Key);
      double value = c.Default;
      if (auto* deg = qobject_cast<common_ui::THEditMask*>(w)) {
        // Validate runs before the read, so an invalid text yields the field's reset value.
        deg->Validate();
        value = deg->GetRealValue();
      } else if (auto* whole = qobject_cast<common_ui::TLongEditMask*>(w)) {
        whole->Validate();
        value = whole->GetValue();
      }
      choices_[static_cast<std::size_t>(info.Page)].Values[std::string(c.Key)] = value;
    }
}

int TWWEv_Iter::AddToList() {
  ReadNumberFields();
  const auto page = static_cast<TEditorPage>(tabs_->currentIndex());
  // Only the Coordinates and AngleBetween pages show the progress bar.
  const bool showProgress = page == TEditorPage::Coordinates || page == TEditorPage::AngleBetween;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (showProgress) {
    progress_->setValue(0);
    progress_->show();
  }
  QElapsedTimer shown;
  shown.start();
  const natal::TEditorAddResult r = natal::AddToList(
      choices_[static_cast<std::size_t>(page)], memory_, list_events_, [&](double share) {
        progress_->setValue(static_cast<int>(share * 100));
        if (shown.elapsed() > 15) {
          QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
          shown.restart();
        }
      });
  // The list is refilled and the cursor restored before any refusal appears, so the message box
  // does not show the wait cursor.
  progress_->hide();
  ShowList();
  QApplication::restoreOverrideCursor();
  if (!r.Error.empty()) ShowRefusal(page, r.Error);
  return r.Added;
}

// Choices the rules refuse (a set holding objects its chart does not
// offer) add nothing and say why, naming the control by its caption.
void TWWEv_Iter::ShowRefusal(TEditorPage page, const std::string& message) {
  // Example: the message "--signs holds…", where the control "signs" has the caption "Signs",
  // becomes "\"Signs\" holds…". A message that starts with no option prefix is shown unchanged.
  QString text = QString::fromStdString(message);
  for (const TEditorControl& c : natal::EditorPage(page).Controls) {
    const QString option = "--" + Q(c.Key) + " ";
    if (text.startsWith(option)) text = "\"" + Q(c.Caption) + "\" " + text.mid(option.size());
  }
  QMessageBox::warning(this, windowTitle(), text);
}

void TWWEv_Iter::DeleteSelected() {
  // Rows are collected in ascending order. Row numbers match list_events_ indices only because
  // ShowList fills list_ from ListTo in the same order.
  std::vector<int> rows;
  for (int row = 0; row < list_->count(); ++row)
    if (list_->item(row)->isSelected()) rows.push_back(row);
  list_events_.DeleteIndices(rows);
  ShowList();
}

void TWWEv_Iter::ShowList() {
  std::vector<std::string> lines;
  list_events_.ListTo(lines);
  // Clearing and refilling drops the current selection.
  list_->clear();
  for (const std::string& line : lines) list_->addItem(Glyphs(line));
  Timer1Timer();
}

void TWWEv_Iter::Timer1Timer() {
  // Runs every 300 ms and after each ShowList, so OK is enabled only while the list has events.
  countLabel_->setText(QStringLiteral("N=%1").arg(list_events_.Count()));
  okButton_->setEnabled(list_events_.Count() > 0);
  for (QCheckBox* box : presence_) box->setEnabled(false);  // no chart list is ever given
}

bool EditEvents(natal::TEditorMemory& memory, natal::TEvList& target, bool natalDefaults,
                QWidget* parent) {
  // The dialog edits a copy, so Cancel or closing the window leaves `target` untouched. On OK the
  // copy is moved in.
  natal::TEvList work = target;
  TWWEv_Iter dialog(memory, work, natalDefaults, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  target = std::move(work);
  return true;
}

std::optional<std::vector<natal::TEvRecord>> RunEditorDialog(QWidget* parent,
                                                             natal::TEditorMemory& memory) {
  natal::TEvList events;
  // Starts from an empty list with chart selectors on their natal defaults, and copies out each
  // entry's event record.
  if (!EditEvents(memory, events, true, parent)) return std::nullopt;
  std::vector<natal::TEvRecord> out;
  for (const natal::TEvEntry& e : events.Entries()) out.push_back(e.Event);
  return out;
}

}  // namespace natal_ui
