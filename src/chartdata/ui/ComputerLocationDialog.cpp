/*
 * Edits and stores the computer's location. CurrentComputerLocation reads the stored file; when
 * that fails it builds a default from the system time zone id, the present UTC offset and the
 * system zone tables. The dialog's constructor loads that result into the place, angle and zone
 * fields and shows any read failure beneath them. OK writes the fields back through Store and
 * closes only if writing worked, and the Atlas button fills the fields from a chosen town.
 * EditComputerLocation runs the dialog modally.
 */
#include "chartdata/ui/ComputerLocationDialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimeZone>
#include <QVBoxLayout>

#include "chartdata/Atlas.h"
#include "chartdata/ui/TownsDialog.h"
#include "common/AtomicFile.h"
#include "common/CodePages.h"
#include "common/Folders.h"
#include "common/Sexagesimal.h"
#include "common/ui/UserFolders.h"

namespace chartdata_ui {
namespace {

// Stored place names are in code page 1251, while the Qt fields hold UTF-8.
QString FromWin(std::string_view s) { return QString::fromStdString(common::Win1251ToUtf8(s)); }

// Looks in the folder named by TZDIR, or in /usr/share/zoneinfo/ when TZDIR is unset or empty. The
// missing flag is ignored, so the caller gets whatever text the read produced, which is passed on
// as a zone table.
std::string ZoneTable(const char* name) {
  const QByteArray dir = qgetenv("TZDIR");
  // TZDIR is given without a trailing slash, so one is appended before the file name.
  const std::string folder = dir.isEmpty() ? "/usr/share/zoneinfo/" : dir.toStdString() + "/";
  std::string text;
  bool missing = false;
  common::ReadWholeFile(folder + name, text, missing, 1u << 20);
  return text;
}

chartdata::TComputerLocation SystemDefault() {
  const QDateTime now = QDateTime::currentDateTime();
  // offsetFromUtc is in seconds and dividing by 3600 gives decimal hours (19800 s gives 5.5).
  // DecToSex then turns that into the form the zone fields keep.
  const double zone = common::DecToSex(now.offsetFromUtc() / 3600.0);
  return chartdata::DefaultComputerLocation(QTimeZone::systemTimeZoneId().toStdString(), zone,
                                            ZoneTable("zone1970.tab"), ZoneTable("zone.tab"));
}

}  // namespace

std::string ComputerLocationPath() {
  // The file name is appended straight to the folder string returned for the user's configuration
  // folder.
  return common_ui::UserFolder(common::TUserFolderKind::Config) +
         std::string(chartdata::ComputerLocationFileName);
}

// problem receives the reader's message whatever the outcome. The constructor treats an empty
// message as no problem. A failed read replaces the location with SystemDefault.
chartdata::TComputerLocation CurrentComputerLocation(const std::string& path, QString* problem) {
  chartdata::TComputerLocation location;
  std::string message;
  if (!chartdata::ReadComputerLocation(path, location, message)) location = SystemDefault();
  if (problem) *problem = QString::fromStdString(message);
  return location;
}

TD_Computer_Location::TD_Computer_Location(const std::string& path, double T, QWidget* parent)
    : QDialog(parent), path_(path), T_(T) {
  setWindowTitle("Computer Location");
  PlaceEdit = new QLineEdit;
  // Kept in step with Location, which cuts the converted place to 78 bytes.
  PlaceEdit->setMaxLength(78);
  AtlasButton = new QPushButton("Atlas...");
  Problem = new QLabel;
  Problem->setWordWrap(true);
  Problem->setStyleSheet("color: darkred");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Place"), 0, 0);
  grid->addWidget(PlaceEdit, 0, 1, 1, 4);
  grid->addWidget(AtlasButton, 0, 5);
  // Puts one angle row on the grid: degrees, minutes and seconds in columns 1 to 3, and the sign
  // buttons in column 4.
  auto angleRow = [grid](int row, const QString& label, const TAngleFields& f) {
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(f.Deg, row, 1);
    grid->addWidget(f.Min, row, 2);
    grid->addWidget(f.Sec, row, 3);
    grid->addWidget(f.Signs(), row, 4);
  };
  angleRow(1, "Latitude (\u00B0 ' \")", Latitude);
  angleRow(2, "Longitude (\u00B0 ' \")", Longitude);
  grid->addWidget(new QLabel("Time zone (h m)"), 3, 0);
  grid->addWidget(Zone.Hours, 3, 1);
  grid->addWidget(Zone.Signs(), 3, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(Problem);
  layout->addWidget(buttons);

  // The button is usable only when atlas data exists in the data folder.
  AtlasButton->setEnabled(chartdata::AtlasPresent(common::DataFolder()));
  connect(AtlasButton, &QPushButton::clicked, this, &TD_Computer_Location::ChooseFromAtlas);
  // OK goes through Store, so if writing fails the warning appears and the dialog stays open with
  // the entered fields.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (Store()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  QString problem;
  SetLocation(CurrentComputerLocation(path_, &problem));
  Problem->setText(problem.isEmpty() ? QString()
                                     : "The stored location could not be read (" + problem +
                                           "); the computer's time zone gives these values.");
  Problem->setVisible(!problem.isEmpty());
}

void TD_Computer_Location::SetLocation(const chartdata::TComputerLocation& l) {
  PlaceEdit->setText(FromWin(l.Place));
  Latitude.Set(l.Latitude);
  Longitude.Set(l.Longitude);
  Zone.Set(l.Zone);
}

chartdata::TComputerLocation TD_Computer_Location::Location() const {
  chartdata::TComputerLocation l;
  // The place is converted to code page 1251 and cut to 78 bytes, the length the place field
  // allows.
  l.Place = common::Utf8ToWin1251(PlaceEdit->text().toStdString()).substr(0, 78);
  l.Latitude = Latitude.Value();
  l.Longitude = Longitude.Value();
  l.Zone = Zone.Value();
  return l;
}

bool TD_Computer_Location::Store() {
  const common::FileResult stored = chartdata::WriteComputerLocation(path_, Location());
  if (!stored) QMessageBox::warning(this, windowTitle(), QString::fromStdString(stored.Message));
  return stored.Ok;
}

void TD_Computer_Location::ChooseFromAtlas() {
  TTownChoice choice;
  if (!ChooseTown(this, T_, choice)) return;
  // If the town dialog is cancelled, or either coordinate equals 1e10, nothing changes. A zone of
  // 1e10 alone keeps the present zone while the place and coordinates are taken.
  if (choice.Latitude == 1e10 || choice.Longitude == 1e10) return;
  PlaceEdit->setText(FromWin(choice.Place));
  Latitude.Set(choice.Latitude);
  Longitude.Set(choice.Longitude);
  if (choice.Zone != 1e10) Zone.Set(choice.Zone);
}

// Returns true only when OK was pressed and Store succeeded, since OK does not close the dialog
// otherwise.
bool EditComputerLocation(QWidget* parent, double T, const std::string& path) {
  TD_Computer_Location dialog(path, T, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace chartdata_ui
