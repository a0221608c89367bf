/*
 * Shows the atlas as three linked lists. Picking a country fills its regions, picking a region
 * reads that region's towns from the town file into region_, and picking a town parses its line
 * and shows its name, coordinates and zone in info_. The constructor reads the index, opens the
 * town file and reads the written names, gathers every failure into problems_, and then restores
 * the choice remembered from an earlier OK. A second search folds the typed text and matches it
 * against every town in names_, and picking a hit drives the same three lists. Choice parses the
 * selected town line again for the caller.
 */
#include "chartdata/ui/TownsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <string_view>
#include <unordered_map>

#include "chartdata/ZoneHistory.h"
#include "common/CodePages.h"
#include "common/Folders.h"
#include "common/Latin.h"
#include "common/NumberText.h"
#include "common/Strings.h"

namespace chartdata_ui {
namespace {

// Atlas strings are Windows-1251 bytes; they pass through UTF-8 to become a QString.
QString Text(const std::string& win1251) {
  return QString::fromStdString(common::Win1251ToUtf8(win1251));
}

// Remembered for the program's run.
struct Remembered {
  std::string Country, Region, Town;
};
// A function-local static, so every dialog in the process shares one memory: Remember writes it on
// OK, and the constructor reads it back.
Remembered& Memory() {
  static Remembered m;
  return m;
}

// Writes the magnitude with common::Fixed and the hemisphere letter after it: -37.3704 gets the
// negative letter, and zero counts as positive.
QString Coordinate(double v, char positive, char negative) {
  return QString::fromStdString(common::Fixed(v < 0 ? -v : v, 4, 8) +
                                (v >= 0 ? positive : negative));
}

}  // namespace

TDD_Towns::TDD_Towns(const std::string& folder, double T, QWidget* parent)
    : QDialog(parent), folder_(folder), T_(T) {
  setWindowTitle("Atlas");
  countries_ = new QListWidget;
  regions_ = new QListWidget;
  towns_ = new QListWidget;
  countrySearch_ = new QLineEdit;
  regionSearch_ = new QLineEdit;
  townSearch_ = new QLineEdit;
  allSearch_ = new QLineEdit;
  allSearch_->setPlaceholderText("Town in any country (case and accents ignored)");
  found_ = new QListWidget;
  found_->setMaximumHeight(120);
  info_ = new QLabel;
  info_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  readZone_ = new QCheckBox("Read Time Zone");
  readZone_->setChecked(true);
  // Disabled until a town with a known zone is shown; Choice takes the zone only while this box is
  // enabled and checked.
  readZone_->setEnabled(false);

  // Returns the column's layout together with its Find Next button, so the caller can connect the
  // button to the search of that list.
  auto column = [](QListWidget* list, QLineEdit* search, const char* next) {
    auto* box = new QVBoxLayout;
    auto* row = new QHBoxLayout;
    row->addWidget(search);
    auto* button = new QPushButton(next);
    row->addWidget(button);
    box->addLayout(row);
    box->addWidget(list);
    return std::make_pair(box, button);
  };
  auto* countryGroup = new QGroupBox("Country and States");
  auto* countryBox = new QHBoxLayout(countryGroup);
  auto [cBox, cNext] = column(countries_, countrySearch_, "Find Next");
  auto [rBox, rNext] = column(regions_, regionSearch_, "Find Next");
  countryBox->addLayout(cBox);
  countryBox->addLayout(rBox);
  auto* townGroup = new QGroupBox("Towns");
  auto [tBox, tNext] = column(towns_, townSearch_, "Find Next");
  townGroup->setLayout(tBox);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  auto* rebuild = buttons->addButton("Rebuild Index", QDialogButtonBox::ActionRole);
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  lists->addWidget(countryGroup, 3);
  lists->addWidget(townGroup, 2);
  auto* searchGroup = new QGroupBox("Search all countries");
  auto* searchBox = new QVBoxLayout(searchGroup);
  searchBox->addWidget(allSearch_);
  searchBox->addWidget(found_);
  layout->addWidget(searchGroup);
  layout->addLayout(lists);
  layout->addWidget(info_);
  layout->addWidget(readZone_);
  layout->addWidget(buttons);
  resize(860, 480);

  // These three connections chain the lists: setting a row in one list refills the next. The
  // constructor and ShowFound rely on this happening at once, inside setCurrentRow.
  connect(countries_, &QListWidget::currentRowChanged, this, &TDD_Towns::ShowCountry);
  connect(regions_, &QListWidget::currentRowChanged, this, &TDD_Towns::ShowRegion);
  connect(towns_, &QListWidget::currentRowChanged, this, &TDD_Towns::ShowTown);
  connect(countrySearch_, &QLineEdit::textEdited, this,
          [this](const QString& t) { Search(countries_, t, false); });
  connect(regionSearch_, &QLineEdit::textEdited, this,
          [this](const QString& t) { Search(regions_, t, false); });
  connect(townSearch_, &QLineEdit::textEdited, this,
          [this](const QString& t) { Search(towns_, t, false); });
  connect(cNext, &QPushButton::clicked, this,
          [this] { Search(countries_, countrySearch_->text(), true); });
  connect(rNext, &QPushButton::clicked, this,
          [this] { Search(regions_, regionSearch_->text(), true); });
  connect(tNext, &QPushButton::clicked, this,
          [this] { Search(towns_, townSearch_->text(), true); });
  connect(allSearch_, &QLineEdit::textEdited, this, &TDD_Towns::SearchAll);
  connect(found_, &QListWidget::currentRowChanged, this, &TDD_Towns::ShowFound);
  connect(rebuild, &QPushButton::clicked, this, &TDD_Towns::Rebuild);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    Remember();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  index_ = chartdata::ReadAtlasIndex(folder_ + std::string(chartdata::AtlasIndexFile));
  // A failed index read and each damaged index line add one problem message each; the dialog still
  // opens with what was read.
  if (!index_.Result) problems_ << QString::fromStdString(index_.Result.Message);
  for (const std::string& p : index_.Problems) problems_ << QString::fromStdString(p);
  file_ = std::make_unique<common::TMultiFile>(folder_ + std::string(chartdata::AtlasTownFile));
  if (!file_->OpenResult()) problems_ << QString::fromStdString(file_->OpenResult().Message);
  names_ =
      chartdata::ReadAtlasNames(index_, *file_, folder_ + std::string(chartdata::AtlasNamesFile));
  for (const std::string& p : names_.Problems)
    if (!problems_.contains(QString::fromStdString(p))) problems_ << QString::fromStdString(p);
  for (const chartdata::TCountry& c : index_.Countries) countries_->addItem(Text(c.Name));

  // The remembered choice.
  const Remembered& m = Memory();
  // Every country with the remembered name is selected in turn, so with duplicate names the last
  // one stays current.
  for (int i = 0; i < countries_->count(); ++i)
    if (index_.Countries[static_cast<std::size_t>(i)].Name == m.Country)
      countries_->setCurrentRow(i);
  if (countries_->currentRow() >= 0) {
    const auto& regions =
        index_.Countries[static_cast<std::size_t>(countries_->currentRow())].Regions;
    // Selecting the country above has already filled regions_ through ShowCountry. Selecting this
    // region reads region_ through ShowRegion, which the town loop below needs.
    for (std::size_t i = 0; i < regions.size(); ++i)
      if (regions[i] == m.Region) regions_->setCurrentRow(static_cast<int>(i));
    for (std::size_t i = 0; i < region_.Names.size() && !m.Town.empty(); ++i)
      if (region_.TownLines[i].rfind(m.Town, 0) == 0) {
        towns_->setCurrentRow(static_cast<int>(i));
        break;
      }
  }
}

TDD_Towns::~TDD_Towns() = default;

// Row -1 arrives when the country list is cleared or loses its selection; the region and town
// lists are then left empty.
void TDD_Towns::ShowCountry(int row) {
  regions_->clear();
  towns_->clear();
  region_ = {};
  if (row < 0 || row >= static_cast<int>(index_.Countries.size())) return;
  const auto& regions = index_.Countries[static_cast<std::size_t>(row)].Regions;
  for (std::size_t r = 0; r < regions.size(); ++r)
    regions_->addItem(
        static_cast<std::size_t>(row) < names_.RegionsWritten.size()
            ? QString::fromStdString(names_.RegionsWritten[static_cast<std::size_t>(row)][r])
            : Text(chartdata::RegionName(regions[r])));
}

void TDD_Towns::ShowRegion(int row) {
  towns_->clear();
  region_ = {};
  info_->clear();
  readZone_->setEnabled(false);
  const int country = countries_->currentRow();
  if (row < 0 || country < 0) return;
  const std::string& line =
      index_.Countries[static_cast<std::size_t>(country)].Regions[static_cast<std::size_t>(row)];
  setCursor(Qt::WaitCursor);
  region_ = chartdata::ReadRegionTowns(*file_, chartdata::RegionSection(line));
  unsetCursor();
  for (const std::string& p : region_.Problems) problems_ << QString::fromStdString(p);
  // The names as written where the atlas has them, matched by line.
  std::unordered_map<std::string_view, const std::string*> written;
  // The keys are views into names_.Towns, which stays unchanged while this map is in use.
  for (const chartdata::TAtlasTown& t : names_.Towns)
    if (t.Country == country && t.Region == row) written.emplace(t.Line, &t.Written);
  QStringList names;
  names.reserve(static_cast<int>(region_.Names.size()));
  for (std::size_t i = 0; i < region_.Names.size(); ++i) {
    const auto it = written.find(region_.TownLines[i]);
    // A town whose line is in the names file shows its written form; any other town shows its 1251
    // name, converted.
    names << (it != written.end() ? QString::fromStdString(*it->second) : Text(region_.Names[i]));
  }
  towns_->addItems(names);
  // Only the first problem is shown in info_, with " (and more)" when there are others; all of
  // them are in problems_.
  if (!region_.Problems.empty())
    info_->setText(QString::fromStdString(region_.Problems.front()) +
                   (region_.Problems.size() > 1 ? " (and more)" : ""));
}

void TDD_Towns::ShowTown(int row) {
  // The town list is filled from region_, so a row outside region_.TownLines means that no town is
  // shown.
  if (row < 0 || row >= static_cast<int>(region_.TownLines.size())) {
    info_->clear();
    readZone_->setEnabled(false);
    return;
  }
  const chartdata::TTownInfo t = chartdata::ParseTownLine(
      region_.TownLines[static_cast<std::size_t>(row)], region_.TimeLines, T_);
  QString text = TownText(row);
  // 1e10 marks a value the line does not give: the coordinates are left out then, and Read Time
  // Zone is enabled only when the zone is known.
  if (t.Latitude != 1e10)
    text +=
        "  Lat=" + Coordinate(t.Latitude, 'N', 'S') + ", Long=" + Coordinate(t.Longitude, 'E', 'W');
  text += " DT=" + QString::fromStdString(chartdata::ZoneText(t.Zone, t.Kind));
  if (!t.ZoneId.empty()) text += "  (" + QString::fromStdString(t.ZoneId) + ")";
  if (t.BeyondHistory) text += "  date after the zone's history: its last rule is used";
  if (t.ZoneUnknown) text += "  unknown zone " + QString::fromStdString(t.ZoneField);
  info_->setText(text);
  readZone_->setEnabled(t.Zone != 1e10);
}

void TDD_Towns::Search(QListWidget* list, const QString& text, bool next) {
  const QString wanted = text.toUpper();
  if (wanted.isEmpty()) return;
  // Typed text searches from the top, while Find Next starts after the current row, or at the top
  // when none is current (-1 + 1 = 0). There is no wrap: with A, MOSCOW, MOZHAISK and MOSCOW
  // current, Find Next on "MO" goes to MOZHAISK, and one more press leaves MOZHAISK selected.
  const int start = next ? list->currentRow() + 1 : 0;
  for (int i = std::max(start, 0); i < list->count(); ++i) {
    // Matching is a case-insensitive prefix test on the shown text.
    if (list->item(i)->text().toUpper().startsWith(wanted)) {
      list->setCurrentRow(i);
      return;
    }
  }
}

QString TDD_Towns::TownText(int row) const {
  return row >= 0 && row < towns_->count() ? towns_->item(row)->text() : QString();
}

void TDD_Towns::SearchAll(const QString& text) {
  found_->clear();
  foundTowns_.clear();
  // FoldName makes the key that the atlas keys are compared with; input that folds to nothing
  // leaves the results empty.
  const std::string wanted = common::FoldName(text.toStdString());
  if (wanted.empty()) return;
  constexpr std::size_t kMost = 500;
  const auto begins = [&](const std::string& key) {
    return key.compare(0, wanted.size(), wanted) == 0;
  };
  std::vector<const chartdata::TAtlasTown*> prefix;
  // Exact matches on either key come first and prefix matches after them, each group in names_
  // order.
  for (const chartdata::TAtlasTown& t : names_.Towns) {
    if (t.Key == wanted || t.WrittenKey == wanted)
      foundTowns_.push_back(&t);
    else if (begins(t.Key) || begins(t.WrittenKey))
      prefix.push_back(&t);
  }
  foundTowns_.insert(foundTowns_.end(), prefix.begin(), prefix.end());
  // At most 500 hits are kept, so exact matches are never cut before prefix matches.
  if (foundTowns_.size() > kMost) foundTowns_.resize(kMost);
  QStringList items;
  // foundTowns_ points into names_.Towns, so it must be rebuilt whenever names_ is replaced; each
  // hit reads as written name, written region name and country name.
  for (const chartdata::TAtlasTown* t : foundTowns_) {
    const auto c = static_cast<std::size_t>(t->Country);
    items << QString::fromStdString(t->Written + ", " +
                                    names_.RegionsWritten[c][static_cast<std::size_t>(t->Region)] +
                                    ", " + index_.Countries[c].Name);
  }
  found_->addItems(items);
}

void TDD_Towns::ShowFound(int row) {
  if (row < 0 || row >= static_cast<int>(foundTowns_.size())) return;
  const chartdata::TAtlasTown& t = *foundTowns_[static_cast<std::size_t>(row)];
  // Selecting the country and then the region loads region_ through the chained slots; only after
  // that can the town be found by its raw line.
  countries_->setCurrentRow(t.Country);
  regions_->setCurrentRow(t.Region);
  for (std::size_t i = 0; i < region_.TownLines.size(); ++i)
    if (region_.TownLines[i] == t.Line) {
      towns_->setCurrentRow(static_cast<int>(i));
      break;
    }
}

void TDD_Towns::Rebuild() {
  // Rebuilds the index by scanning the town file, showing each section name in info_ as it goes,
  // and then writes it to the index file.
  const std::vector<chartdata::TCountry> countries = chartdata::RebuildAtlasIndex(
      *file_,
      [this](const std::string& section) { info_->setText(QString::fromStdString(section)); });
  const common::FileResult written =
      chartdata::WriteAtlasIndex(folder_ + std::string(chartdata::AtlasIndexFile), countries);
  info_->clear();
  // When the index cannot be written, the warning is shown and the old index, names and lists stay
  // in use.
  if (!written) {
    QMessageBox::warning(this, "Atlas", QString::fromStdString(written.Message));
    return;
  }
  index_.Countries = countries;
  names_ =
      chartdata::ReadAtlasNames(index_, *file_, folder_ + std::string(chartdata::AtlasNamesFile));
  // Rerunning the search rebuilds foundTowns_, whose pointers referred into the names_ just
  // replaced.
  SearchAll(allSearch_->text());
  countries_->clear();
  for (const chartdata::TCountry& c : index_.Countries) countries_->addItem(Text(c.Name));
}

TTownChoice TDD_Towns::Choice() const {
  TTownChoice choice;
  const int row = towns_->currentRow();
  // With no town selected, the choice keeps every number at 1e10 and every string empty.
  if (row < 0 || row >= static_cast<int>(region_.TownLines.size())) return choice;
  const chartdata::TTownInfo t = chartdata::ParseTownLine(
      region_.TownLines[static_cast<std::size_t>(row)], region_.TimeLines, T_);
  // The line is parsed again, so the values match the selected town; Place is cut to at most 90
  // bytes.
  choice.Place = t.Name.substr(0, 90);
  choice.Written = TownText(row).toStdString();
  choice.Latitude = t.Latitude;
  choice.Longitude = t.Longitude;
  if (readZone_->isEnabled() && readZone_->isChecked()) {
    choice.Zone = t.Zone;
    choice.History = t.History;
    choice.Changes = t.Changes;
  }
  return choice;
}

void TDD_Towns::Remember() {
  Remembered& m = Memory();
  const int c = countries_->currentRow();
  const int r = regions_->currentRow();
  const int t = towns_->currentRow();
  // Stops at the first level not chosen; the levels below it keep what an earlier OK remembered.
  if (c < 0) return;
  m.Country = index_.Countries[static_cast<std::size_t>(c)].Name;
  if (r < 0) return;
  m.Region = index_.Countries[static_cast<std::size_t>(c)].Regions[static_cast<std::size_t>(r)];
  if (t >= 0 && t < static_cast<int>(region_.Names.size()))
    m.Town = region_.Names[static_cast<std::size_t>(t)];
}

// Each call makes a new dialog on the data folder; `choice` is written only on OK.
bool ChooseTown(QWidget* parent, double T, TTownChoice& choice) {
  TDD_Towns dialog(common::DataFolder(), T, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  choice = dialog.Choice();
  return true;
}

}  // namespace chartdata_ui
