/*
 * A modal "Events" dialog whose check boxes, orb fields and two planet-set buttons define a
 * generated model. The constructor builds the widgets and loads the defaults file into the check
 * boxes. It then copies the orbs from the shared TGeneratorMemory into the fields. Each box is
 * stored in boxes_ at its TGeneratorOption index. Every toggle reruns UpdateControls, which
 * enables, hides and frames the dependent controls. Planet picks write into the shared memory at
 * once, while orbs are copied back only in accept. RunGeneratorDialog calls GeneratedEvents after
 * OK, so generation sees the orbs just entered.
 */
#include "natal/ui/GeneratorDialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "common/Sexagesimal.h"
#include "common/ui/EditMasks.h"
#include "natal/EventText.h"
#include "natal/Glyphs.h"
#include "natal/ui/ObjSetPicker.h"

namespace natal_ui {

namespace {

using natal::TGeneratorOption;

// The largest number of planets a group's picker lets through: all offered.
constexpr int PlanetPickLimit = 40;

QCheckBox* Box(const char* caption, QWidget* parent) {
  return new QCheckBox(QString::fromUtf8(caption), parent);
}

// A bold caption used as the first row of each group frame.
QLabel* Title(const char* caption, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  return label;
}

// Button caption for a planet set, built by natal::ObjectsText and converted to UTF-8 text.
QString PlanetsText(const natal::TEvSet& set) {
  return QString::fromStdString(natal::EventTextToUtf8(natal::ObjectsText(set)));
}

}  // namespace

// BuildControls must come first, because SetOptions and the orb loop dereference boxes_ and
// orbFields_, which only it fills.
TNeuroNeuroNetMaster1::TNeuroNeuroNetMaster1(TGeneratorMemory& memory, std::string folder,
                                             QWidget* parent)
    : QDialog(parent), memory_(memory), folder_(std::move(folder)) {
  setObjectName("NeuroNeuroNetMaster1");
  setWindowTitle("Events");
  setModal(true);
  BuildControls();

  natal::TGeneratorOptions options;
  const natal::TGeneratorFileResult r = natal::LoadGeneratorOptions(DefaultsFile(), options);
  // A missing defaults file is silent and leaves the default options. Any other failure discards
  // whatever was read and keeps the message for showEvent, since no window exists yet to own a
  // message box.
  if (!r && !r.Missing) {
    loadError_ = r.Message;
    options = natal::TGeneratorOptions{};
  }
  SetOptions(options);

  const natal::TGeneratorOrbs& o = memory_.Orbs;
  // Same order as orbFields_ indices 0 to 5, so orbs[i] goes into field i.
  const std::array<double, 6> orbs = {o.Main,     o.Moon,       o.Ptolemaic,
                                      o.Quintile, o.Semi30_150, o.Semi45_135};
  for (std::size_t i = 0; i < orbs.size(); ++i) orbFields_[i]->SetValue(common::DecToSex(orbs[i]));
  ShowPlanetSets();
}

void TNeuroNeuroNetMaster1::BuildControls() {
  using namespace natal;
  // Names the box after its GeneratorOptionKeys entry and stores it at the option's index.
  // Options, SetOptions and UpdateControls dereference every boxes_ entry, so each option needs
  // exactly one makeBox call.
  auto makeBox = [this](TGeneratorOption o, const char* caption, QWidget* parent) {
    QCheckBox* b = Box(caption, parent);
    b->setObjectName(QString::fromUtf8(
        GeneratorOptionKeys[static_cast<std::size_t>(o)].data(),
        static_cast<int>(GeneratorOptionKeys[static_cast<std::size_t>(o)].size())));
    boxes_[static_cast<std::size_t>(o)] = b;
    connect(b, &QCheckBox::toggled, this, &TNeuroNeuroNetMaster1::UpdateControls);
    return b;
  };
  // The frame's object name, e.g. "frame3", is used as the stylesheet selector in UpdateControls.
  // This keeps the border off the QLabel children, which are QFrames too. The colour is kept as a
  // dynamic property, and frames_ pairs the frame with its "Use" option.
  auto makeFrame = [this](TGeneratorOption use, const char* title, const char* colour) {
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame%1").arg(static_cast<int>(use)));
    frame->setProperty("frameColour", QString::fromUtf8(colour));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    layout->addWidget(Title(title, frame));
    frames_.emplace_back(use, frame);
    return frame;
  };
  // `index` fixes the field's slot in orbFields_ and must match the order in which accept copies
  // orbs into TGeneratorOrbs.
  auto makeOrb = [this](int index, QWidget* parent) {
    auto* field = new common_ui::THEditMask(parent, common_ui::EditMaskType::L90);
    field->setObjectName(QStringLiteral("orb%1").arg(index));
    field->setMaximumWidth(120);
    orbFields_[static_cast<std::size_t>(index)] = field;
    return field;
  };

  // Natal Houses in Zodiac
  QFrame* houses = makeFrame(goHousesInZod, "Natal Houses in Zodiac", "#1f5fbf");
  houses->layout()->addWidget(makeBox(goHousesInZod, "Use", houses));
  houses->layout()->addWidget(makeBox(goUseNoCardinalHouses, "Use no Cardinal Houses", houses));

  // The two planet groups: "Use", a label and the button showing the set.
  auto planetGroup = [&](TGeneratorOption use, const char* title, const char* colour,
                         QPushButton*& button, QLabel*& label, natal::TEvSet& set) {
    QFrame* frame = makeFrame(use, title, colour);
    frame->layout()->addWidget(makeBox(use, "Use", frame));
    auto* row = new QHBoxLayout;
    label = new QLabel("Planets:", frame);
    button = new QPushButton(frame);
    button->setAutoDefault(false);
    button->setMinimumWidth(140);
    const QString caption = QString::fromUtf8(title);
    connect(button, &QPushButton::clicked, this,
            [this, &set, caption] { PickPlanets(set, caption); });
    row->addWidget(label);
    row->addWidget(button, 1);
    // The cast is valid because makeFrame always gives the frame a QVBoxLayout, and addLayout is
    // not on QLayout.
    static_cast<QVBoxLayout*>(frame->layout())->addLayout(row);
    return frame;
  };
  QFrame* inHouses =
      planetGroup(goPlanetsInHouses, "Natal Planets in Natal Houses", "#2e8b3a",
                  housePlanetsButton_, housePlanetsLabel_, memory_.Sets.HousePlanets);
  QFrame* inZodiac =
      planetGroup(goPlanetsInZod, "Natal Planets in Zodiac", "#c0392b", zodiacPlanetsButton_,
                  zodiacPlanetsLabel_, memory_.Sets.ZodiacPlanets);

  QFrame* phases = makeFrame(goPlanetaryPhases, "Planetary Phases", "#8e44ad");
  phases->layout()->addWidget(makeBox(goPlanetaryPhases, "Use", phases));
  phases->layout()->addWidget(makeBox(goActivePhaseSubdiv, "Use Subdivision", phases));

  QFrame* retro = makeFrame(goPlanetRetrograde, "Planets are Retrograde", "#d35400");
  retro->layout()->addWidget(makeBox(goPlanetRetrograde, "Use", retro));

  // Natal  Aspects: every control but "Use" follows "Use".
  QFrame* aspects = makeFrame(goUseAspects, "Natal  Aspects", "#138d90");
  aspects->layout()->addWidget(makeBox(goUseAspects, "Use", aspects));
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(2);
  // Each widget added here lands in aspectControls_, which UpdateControls enables together with
  // "Use". The "Use" box itself is not added, so it stays clickable.
  auto add = [&](QWidget* w, int row, int column, int span = 1) {
    grid->addWidget(w, row, column, 1, span);
    aspectControls_.push_back(w);
  };
  add(makeBox(goActiveAspects, "Create Aspect Events", aspects), 0, 0, 2);
  add(makeBox(goActiveBackFront, "Create Back/Front position events", aspects), 1, 0, 2);
  add(makeBox(goActiveGeo, "Geo Aspects", aspects), 2, 0);
  add(makeBox(goActiveHelio, "Helio Aspects", aspects), 2, 1);
  add(new QLabel("Orb =", aspects), 3, 0);
  add(makeOrb(0, aspects), 3, 1);
  add(new QLabel("Orb for Moon =", aspects), 4, 0);
  add(makeOrb(1, aspects), 4, 1);
  makeAspectsLabel_ = Title("Make Aspects", aspects);
  add(makeAspectsLabel_, 5, 0, 2);
  add(makeBox(goAspectsUseSunMoon, "Sun,Moon", aspects), 6, 0);
  add(makeBox(goAspectsUseMercSatNode, "Mercury..Saturn", aspects), 7, 0);
  add(makeBox(goAspectsUseMercUranPluto, "Uranus..Pluto", aspects), 8, 0);
  add(makeBox(goAspectsUseConj, "Conjunction Only", aspects), 9, 0);
  add(makeBox(goAspectsUsePtolem, "Ptolemey Aspects", aspects), 10, 0);
  add(makeOrb(2, aspects), 10, 1);
  add(makeBox(goAspectsUse72, "72,36,144", aspects), 11, 0);
  add(makeOrb(3, aspects), 11, 1);
  add(makeBox(goAspectsUse30_150, "30,150", aspects), 12, 0);
  add(makeOrb(4, aspects), 12, 1);
  add(makeBox(goAspectsUse45_135, "45,135", aspects), 13, 0);
  add(makeOrb(5, aspects), 13, 1);
  static_cast<QVBoxLayout*>(aspects->layout())->addLayout(grid);
  static_cast<QVBoxLayout*>(aspects->layout())->addStretch();

  auto* left = new QVBoxLayout;
  for (QFrame* f : {houses, inHouses, inZodiac, phases, retro}) left->addWidget(f);
  left->addStretch();
  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 1);
  columns->addWidget(aspects, 1);

  auto* openButton = new QPushButton("Open Model", this);
  auto* saveButton = new QPushButton("Save Model", this);
  asDefaultButton_ = new QPushButton("As Default", this);
  okButton_ = new QPushButton("OK", this);
  cancelButton_ = new QPushButton("Cancel", this);
  // Only OK keeps auto-default, so Enter in an orb field triggers OK and not another button.
  for (QPushButton* b : {openButton, saveButton, asDefaultButton_, cancelButton_})
    b->setAutoDefault(false);
  okButton_->setDefault(true);
  const QString filter = "Natal Events (*.natal_events)";
  connect(openButton, &QPushButton::clicked, this, [this, filter] {
    const QString name =
        QFileDialog::getOpenFileName(this, "Open Model", QString::fromStdString(folder_), filter);
    // An empty name means the file dialog was cancelled.
    if (!name.isEmpty()) OpenModelFrom(name);
  });
  connect(saveButton, &QPushButton::clicked, this, [this, filter] {
    const QString name =
        QFileDialog::getSaveFileName(this, "Save Model", QString::fromStdString(folder_), filter);
    if (!name.isEmpty()) SaveModelTo(name);
  });
  connect(asDefaultButton_, &QPushButton::clicked, this, [this] { WriteDefaults(); });
  // Connects to the overridden accept, so OK stores the orbs and writes defaults before closing;
  // Cancel skips both.
  connect(okButton_, &QPushButton::clicked, this, &TNeuroNeuroNetMaster1::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(openButton);
  buttons->addWidget(saveButton);
  buttons->addWidget(asDefaultButton_);
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(buttons);
}

natal::TGeneratorOptions TNeuroNeuroNetMaster1::Options() const {
  natal::TGeneratorOptions options;
  // Copies each box's state into On by option index; no other option state exists outside the
  // boxes.
  for (std::size_t i = 0; i < boxes_.size(); ++i) options.On[i] = boxes_[i]->isChecked();
  return options;
}

void TNeuroNeuroNetMaster1::SetOptions(const natal::TGeneratorOptions& options) {
  // setChecked already triggers UpdateControls for boxes that change. The explicit call also
  // covers the case where no box changed state.
  for (std::size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->setChecked(options.On[i]);
  UpdateControls();
}

QFrame* TNeuroNeuroNetMaster1::GroupFrame(natal::TGeneratorOption useOption) const {
  // Linear search; the result is nullptr for options that do not head a group, such as
  // goActiveGeo.
  for (const auto& [use, frame] : frames_)
    if (use == useOption) return frame;
  return nullptr;
}

void TNeuroNeuroNetMaster1::UpdateControls() {
  using namespace natal;
  const auto on = [this](TGeneratorOption o) {
    return boxes_[static_cast<std::size_t>(o)]->isChecked();
  };
  OptionBox(goUseNoCardinalHouses)->setEnabled(on(goHousesInZod));
  housePlanetsButton_->setEnabled(on(goPlanetsInHouses));
  housePlanetsLabel_->setEnabled(on(goPlanetsInHouses));
  zodiacPlanetsButton_->setEnabled(on(goPlanetsInZod));
  zodiacPlanetsLabel_->setEnabled(on(goPlanetsInZod));
  // Hidden, not disabled: the subdivision means nothing without phases.
  OptionBox(goActivePhaseSubdiv)->setVisible(on(goPlanetaryPhases));
  for (QWidget* w : aspectControls_) w->setEnabled(on(goUseAspects));
  for (const auto& [use, frame] : frames_) {
    // A transparent 2px border keeps the frame's size when "Use" is off, so the layout does not
    // jump on toggling.
    const QString colour =
        on(use) ? frame->property("frameColour").toString() : QStringLiteral("transparent");
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: 2px solid %2; border-radius: 3px; }")
                             .arg(frame->objectName(), colour));
    // Records whether the coloured border is shown, for reading back without parsing the
    // stylesheet.
    frame->setProperty("frameShown", on(use));
  }
}

std::vector<natal::TEvRecord> TNeuroNeuroNetMaster1::GeneratedEvents() const {
  // Reads the current check boxes together with memory_'s orbs. Those orbs reflect the fields only
  // after accept has run.
  return natal::GenerateEvents(Options(), memory_.Orbs, memory_.Sets);
}

std::string TNeuroNeuroNetMaster1::DefaultsFile() const {
  // For example, folder_ "/app" joined with GeneratorDefaultsFileName gives the path inside that
  // folder.
  return (std::filesystem::path(folder_) / std::string(natal::GeneratorDefaultsFileName)).string();
}

void TNeuroNeuroNetMaster1::ShowFileError(const QString& what, const std::string& message) {
  QMessageBox::warning(this, what, QString::fromStdString(message));
}

bool TNeuroNeuroNetMaster1::WriteDefaults() {
  const natal::TGeneratorFileResult r = natal::SaveGeneratorOptions(DefaultsFile(), Options());
  if (!r) ShowFileError("As Default", r.Message);
  return r.Ok;
}

bool TNeuroNeuroNetMaster1::SaveModelTo(const QString& fileName) {
  // The extension is applied before saving, so the name written may differ from the one picked.
  const std::string name = natal::WithOptionsExtension(fileName.toStdString());
  const natal::TGeneratorFileResult r = natal::SaveGeneratorOptions(name, Options());
  if (!r) ShowFileError("Save Model", r.Message);
  return r.Ok;
}

bool TNeuroNeuroNetMaster1::OpenModelFrom(const QString& fileName) {
  // Loads into a copy of the current options. The check boxes change only after a successful load,
  // and a failed load leaves them as they were.
  natal::TGeneratorOptions options = Options();
  const natal::TGeneratorFileResult r =
      natal::LoadGeneratorOptions(fileName.toStdString(), options);
  if (!r) {
    ShowFileError("Open Model", r.Message);
    return false;
  }
  SetOptions(options);
  return true;
}

void TNeuroNeuroNetMaster1::accept() {
  std::array<double, 6> orbs{};
  for (std::size_t i = 0; i < orbs.size(); ++i) {
    // Validate runs before GetRealValue so each field is checked before its number is read.
    orbFields_[i]->Validate();
    orbs[i] = orbFields_[i]->GetRealValue();
  }
  natal::TGeneratorOrbs& o = memory_.Orbs;
  o.Main = orbs[0];
  o.Moon = orbs[1];
  o.Ptolemaic = orbs[2];
  o.Quintile = orbs[3];
  o.Semi30_150 = orbs[4];
  o.Semi45_135 = orbs[5];
  // A defaults file that cannot be written is reported; the model is still made.
  WriteDefaults();
  QDialog::accept();
}

void TNeuroNeuroNetMaster1::PickPlanets(natal::TEvSet& set, const QString& caption) {
  // PickObjectSet writes `set` only when its picker is confirmed. The button captions are
  // refreshed either way.
  PickObjectSet(set, natal::GeneratorOfferedObjects, caption, PlanetPickLimit, TObjSetMode::Objects,
                this);
  ShowPlanetSets();
}

void TNeuroNeuroNetMaster1::ShowPlanetSets() {
  housePlanetsButton_->setText(PlanetsText(memory_.Sets.HousePlanets));
  zodiacPlanetsButton_->setText(PlanetsText(memory_.Sets.ZodiacPlanets));
}

void TNeuroNeuroNetMaster1::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The copy is cleared before scheduling, so the load error appears on the first show only.
  if (loadError_.empty()) return;
  const std::string message = loadError_;
  loadError_.clear();
  // The zero-delay timer shows the message box after the dialog is on screen, not during its show
  // event.
  QTimer::singleShot(0, this, [this, message] { ShowFileError("Events", message); });
}

std::optional<std::vector<natal::TEvRecord>> RunGeneratorDialog(QWidget* parent,
                                                                TGeneratorMemory& memory,
                                                                const std::string& folder) {
  // The dialog lives on the stack. Its constructor reads the defaults file, and exec blocks until
  // OK or Cancel.
  TNeuroNeuroNetMaster1 dialog(memory, folder, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.GeneratedEvents();
}

}  // namespace natal_ui
