/*
 * The chart data entry dialog edits one chart record's name, date, local time, zone, place and
 * coordinates. Helpers fill these fields from the clock, the stored computer location, an atlas
 * town, the external Qzm.exe program or a database panel. SetRecord copies a record into the
 * widgets and keeps it as base_; Record rebuilds a record from base_ with the edited fields laid
 * over it, so record fields the dialog doesn't show survive the edit. Signal connections made in
 * the constructor keep the date spins, month list, calendar, 12/24-hour time and zone list
 * consistent with each other. A 300 ms timer refreshes button states and the notes marker, and a
 * local server named after the title takes link messages that make the dialog read place data from
 * a file.
 */
#include "chartdata/ui/DataDialog.h"

#include <QCalendar>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>
#include <cmath>
#include <cstring>

#include "astro/TimeScales.h"
#include "chartdata/Atlas.h"
#include "chartdata/ChartFileLoader.h"
#include "chartdata/ChartFileWriter.h"
#include "chartdata/StandardDatabase.h"
#include "chartdata/ZoneHistory.h"
#include "chartdata/ui/ComputerLocationDialog.h"
#include "chartdata/ui/DateCalendar.h"
#include "chartdata/ui/FindRecordDialog.h"
#include "chartdata/ui/StandardDbDialog.h"
#include "chartdata/ui/TownsDialog.h"
#include "common/AtomicFile.h"
#include "common/CodePages.h"
#include "common/Folders.h"
#include "common/Latin.h"
#include "common/Sexagesimal.h"
#include "common/Strings.h"
#include "common/ui/UserFolders.h"

namespace chartdata_ui {
namespace {

// Record text is in code page 1251, while the widgets hold UTF-8.
QString FromWin(std::string_view s) { return QString::fromStdString(common::Win1251ToUtf8(s)); }
// Letters the code page lacks are written in Latin letters (common/Latin.h).
std::string ToWin(const QString& s) { return common::Utf8ToWin1251Latin(s.toStdString()).Text; }

// Converts day d at noon to chart time and back. A day past the month's end comes back as a
// different date, so the first d from 31 down that survives the round trip is the last day. For
// February 2023, days 31, 30 and 29 all fail, the loop ends, and 28 is returned.
int DaysInMonth(int year, int month) {
  for (int d = 31; d > 28; --d) {
    const astro::TCalendarDate back =
        astro::ChartTimeToDate(astro::DateToChartTime(year, month, d, 12));
    if (back.Month == month && back.Day == d) return d;
  }
  return 28;
}

// Each part is clamped so that out-of-range stored parts still make a valid QTime; an hour part of
// 25 shows as 23.
QTime SexToTime(double sex) {
  const common::SexParts p = common::SplitSexParts(sex);
  return QTime(std::min(p.Whole, 23), std::min(p.Minutes, 59), std::min(p.Seconds, 59));
}

// The inverse of SexToTime, used by Record and for the local-time zone lookup.
double TimeToSex(const QTime& t) { return common::MakeSex(t.hour(), t.minute(), t.second()); }

// The year field: its spin buttons change the year only while the new year
// stays strictly inside the range; the limits themselves can be typed.
class TYearSpin : public QSpinBox {
 public:
  // With the range -2500..3500, a step from 3499 upward is refused because 3500 is not strictly
  // inside the range. Any multi-step jump whose target reaches a limit is refused as well.
  void stepBy(int steps) override {
    const int next = value() + steps;
    if (next > minimum() && next < maximum()) QSpinBox::stepBy(steps);
  }
};

QString ProgramFolder() { return QString::fromStdString(common::ProgramFolder()); }

// The Notes and Address editors: a text with OK and Cancel.
bool EditText(QWidget* parent, const QString& caption, QString& text, QString* email) {
  // With email null, the address line is hidden and left out of the layout. text and email change
  // only when OK is pressed.
  QDialog d(parent);
  d.setWindowTitle(caption);
  auto* edit = new QPlainTextEdit(text);
  // Parented to d so that it is deleted with the dialog even when it is not added to the layout.
  auto* mail = new QLineEdit(email ? *email : QString(), &d);
  mail->setVisible(email != nullptr);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  auto* layout = new QVBoxLayout(&d);
  layout->addWidget(edit);
  if (email) layout->addWidget(mail);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  if (d.exec() != QDialog::Accepted) return false;
  text = edit->toPlainText();
  if (email) *email = mail->text();
  return true;
}

}  // namespace

// The rows of ComboBox1 follow this order. Index 0 is the hand-set entry; ZoneItem starts its
// search at index 1, so entry 0's value is never matched.
const std::vector<TNamedZone>& NamedZones() {
  static const std::vector<TNamedZone> zones = {
      {100, "Setting by User"},
      {10.0, "GST or AEST"},
      {9.0, "JST"},
      {9.3, "ACST"},
      {8.0, "AWST or CCT"},
      {7.3, "JT"},
      {7.0, "SSUT"},
      {5.3, "IST"},
      {0.0, "Greenwich mean time"},
      {1.0, "Central Europe Time"},
      {2.0, "Eastern Europe Time"},
      {3.0, "Moscow Winter Time"},
      {4.0, "Moscow Summer Time"},
      {-3.3, "NST or ADT"},
      {-4.0, "EDT or EWT"},
      {-5.0, "EST"},
      {-5.0, "CDT or CWT"},
      {-6.0, "CST or MDT or MWT"},
      {-7.0, "MST or PDT or PWT"},
      {-8.0, "PST"},
      {-10.0, "AHST"},
      {-10.3, "HST"},
  };
  return zones;
}

// Compares doubles exactly and returns the first match, so -5.0 always selects EST, never CDT. A
// zone not in the list gives 0, the hand-set row.
int ZoneItem(double zone) {
  const auto& zones = NamedZones();
  for (std::size_t i = 1; i < zones.size(); ++i)
    if (zones[i].Value == zone) return static_cast<int>(i);
  return 0;
}

// Combines a fixed prefix with the title the constructor passes, which already has its spaces
// replaced, so each title gets its own link server.
QString DataLinkServerName(const QString& caption) { return "Kestrova_Data_" + caption; }

TDATA_DLG::TDATA_DLG(const QString& caption, bool showAddress, bool dbAllowed, bool showDb,
                     QWidget* parent)
    : QDialog(parent), dbAllowed_(dbAllowed) {
  // The same title, with underscores for spaces, names the link server and is handed to Qzm.exe as
  // an argument.
  QString title = caption.isEmpty() ? QString("Data") : caption;
  title.replace(' ', '_');
  setWindowTitle(title);

  NameEdit = new QLineEdit;
  NameEdit->setMaxLength(100);
  YearEdit = new TYearSpin;
  // TYearSpin refuses arrow steps that reach -2500 or 3500, but these limits can still be typed.
  YearEdit->setRange(-2500, 3500);
  YearEdit->setValue(1995);
  MonthEdit = new QSpinBox;
  MonthEdit->setRange(1, 12);
  DayEdit = new QSpinBox;
  DayEdit->setRange(1, 31);
  ComboBox3 = new QComboBox;
  ComboBox3->addItems(
      {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"});
  Calendar1 = new QCalendarWidget;
  // The calendar starts at 1 January of year 1 in the Julian calendar; UpdateCalendar hides it for
  // years below 1.
  Calendar1->setDateRange(QDate(1, 1, 1, QCalendar(QCalendar::System::Julian)),
                          QDate(3500, 12, 31));
  Calendar1->setGridVisible(true);
  TimeEdit = new QTimeEdit(QTime(12, 0));
  TimeEdit->setDisplayFormat("HH:mm:ss");
  ComboBox2 = new QComboBox;
  ComboBox2->addItems({"0..12", "0..24"});
  // Index 1 is the 24-hour format, matching the HH display format set above.
  ComboBox2->setCurrentIndex(1);
  RadioButton_am = new QRadioButton("am");
  RadioButton_pm = new QRadioButton("pm");
  // These public pointers alias widgets owned by the zone_, lat_ and lon_ field groups; setting
  // values goes through the groups.
  GreenEdit = zone_.Hours;
  RadioButton1 = zone_.East;
  RadioButton2 = zone_.West;
  ComboBox1 = new QComboBox;
  for (const TNamedZone& z : NamedZones()) ComboBox1->addItem(z.Text);
  PlaceEdit = new QLineEdit;
  PlaceEdit->setMaxLength(78);
  LatDeg = lat_.Deg;
  LatMin = lat_.Min;
  LatSec = lat_.Sec;
  RadioN = lat_.Plus;
  RadioS = lat_.Minus;
  LongDeg = lon_.Deg;
  LongMin = lon_.Min;
  LongSec = lon_.Sec;
  RadioE = lon_.Plus;
  RadioW = lon_.Minus;
  AtlasButton = new QPushButton("Atlas...");
  QzmButton = new QPushButton("Qzm...");
  auto* nowButton = new QPushButton("Now");
  LocationButton = new QPushButton("Computer Location...");
  auto* notesButton = new QPushButton("Notes...");
  auto* addressButton = new QPushButton("Address...");
  addressButton->setVisible(showAddress);
  CodePageNote = new QLabel;
  CodePageNote->setWordWrap(true);
  CodePageNote->setVisible(false);
  ZoneNote = new QLabel;
  ZoneNote->setWordWrap(true);
  ZoneChoice1 = new QPushButton;
  ZoneChoice2 = new QPushButton;
  // The zone question stays hidden until ZoneOfTheClockTime finds a gap or an overlap.
  ShowZoneChoice(false);
  NotesMarker = new QLabel("\u25CF");
  NotesMarker->setStyleSheet("color: red");

  auto* form = new QGridLayout;
  int row = 0;
  form->addWidget(new QLabel("Name"), row, 0);
  form->addWidget(NameEdit, row, 1, 1, 4);
  form->addWidget(NotesMarker, row, 5);
  form->addWidget(notesButton, row++, 6);
  form->addWidget(new QLabel("Date (Y M D)"), row, 0);
  form->addWidget(YearEdit, row, 1);
  form->addWidget(MonthEdit, row, 2);
  form->addWidget(ComboBox3, row, 3);
  form->addWidget(DayEdit, row, 4);
  form->addWidget(nowButton, row++, 6);
  form->addWidget(new QLabel("Local time"), row, 0);
  form->addWidget(TimeEdit, row, 1);
  form->addWidget(ComboBox2, row, 2);
  form->addWidget(SideBySide(RadioButton_am, RadioButton_pm), row++, 3);
  form->addWidget(new QLabel("Time zone"), row, 0);
  form->addWidget(GreenEdit, row, 1);
  form->addWidget(zone_.Signs(), row, 2);
  form->addWidget(ComboBox1, row, 3, 1, 2);
  form->addWidget(LocationButton, row++, 6);
  form->addWidget(ZoneNote, row, 1, 1, 3);
  form->addWidget(ZoneChoice1, row, 4);
  form->addWidget(ZoneChoice2, row++, 5);
  form->addWidget(new QLabel("Place"), row, 0);
  form->addWidget(PlaceEdit, row, 1, 1, 4);
  form->addWidget(AtlasButton, row++, 6);
  form->addWidget(CodePageNote, row++, 1, 1, 5);
  form->addWidget(new QLabel("Latitude (\u00B0 ' \")"), row, 0);
  form->addWidget(LatDeg, row, 1);
  form->addWidget(LatMin, row, 2);
  form->addWidget(LatSec, row, 3);
  form->addWidget(lat_.Signs(), row, 4);
  form->addWidget(QzmButton, row++, 6);
  form->addWidget(new QLabel("Longitude (\u00B0 ' \")"), row, 0);
  form->addWidget(LongDeg, row, 1);
  form->addWidget(LongMin, row, 2);
  form->addWidget(LongSec, row, 3);
  form->addWidget(lon_.Signs(), row, 4);
  form->addWidget(addressButton, row++, 6);

  // The database panel.
  ShowDb = new QCheckBox("Show DB");
  DbFile = new QLineEdit;
  DbFile->setReadOnly(true);
  Records = new QListWidget;
  Lists = new TChartFileLists;
  FindButton = new QPushButton("Find");
  Glide = new TPointerGlide(this);
  DataBankButton = new QPushButton("Data Bank");
  ExportButton = new QPushButton("\u2190 Export Record");
  ExportButton->setToolTip("Export Record");
  auto* newDbButton = new QPushButton("New DB");
  AddToDbButton = new QPushButton("Add to DB");
  auto* panel = new QWidget;
  auto* panelLayout = new QGridLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(Lists, 0, 0, 6, 1);
  panelLayout->addWidget(new QLabel("Records of DB File"), 0, 1);
  panelLayout->addWidget(DbFile, 1, 1);
  panelLayout->addWidget(Records, 2, 1, 3, 1);
  panelLayout->addWidget(FindButton, 2, 2);
  panelLayout->addWidget(DataBankButton, 3, 2);
  panelLayout->addWidget(ExportButton, 4, 2, Qt::AlignTop);
  auto* addPanel = new QWidget;
  auto* addLayout = new QHBoxLayout(addPanel);
  addLayout->setContentsMargins(0, 0, 0, 0);
  addLayout->addWidget(newDbButton);
  addLayout->addWidget(AddToDbButton);
  panelLayout->addWidget(addPanel, 5, 1, 1, 2);
  panelLayout->setColumnStretch(0, 2);
  panelLayout->setColumnStretch(1, 3);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  auto* top = new QHBoxLayout;
  top->addLayout(form);
  top->addWidget(Calendar1, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(ShowDb);
  layout->addWidget(panel);
  layout->addWidget(buttons);

  // The panel is available only when dbAllowed and showDb are both true. Otherwise the check box
  // is disabled and unchecked and the panel is hidden.
  ShowDb->setEnabled(dbAllowed && showDb);
  ShowDb->setChecked(dbAllowed && showDb);
  panel->setVisible(ShowDb->isChecked());
  // adjustSize lets the dialog shrink again when the panel is hidden.
  connect(ShowDb, &QCheckBox::toggled, this, [this, panel](bool on) {
    panel->setVisible(on);
    adjustSize();
  });

  // Date: the day's range follows the month; the month list follows the month.
  connect(YearEdit, &QSpinBox::valueChanged, this, &TDATA_DLG::UpdateDays);
  // The month spin sets the month list and the list sets the spin. Because setValue with an
  // unchanged value emits nothing, this loop stops after one round. UpdateDays then fits the day's
  // maximum to the new month.
  connect(MonthEdit, &QSpinBox::valueChanged, this, [this](int m) {
    ComboBox3->setCurrentIndex(m - 1);
    UpdateDays();
  });
  connect(DayEdit, &QSpinBox::valueChanged, this, &TDATA_DLG::UpdateCalendar);
  connect(Calendar1, &QCalendarWidget::selectionChanged, this, &TDATA_DLG::CalendarChosen);
  connect(ComboBox3, &QComboBox::currentIndexChanged, this,
          [this](int i) { MonthEdit->setValue(i + 1); });
  // Index 0 switches to the 12-hour display with an AM/PM part.
  connect(ComboBox2, &QComboBox::currentIndexChanged, this,
          [this](int i) { TimeEdit->setDisplayFormat(i == 0 ? "hh:mm:ss AP" : "HH:mm:ss"); });
  // The am/pm buttons follow the hour whenever the time changes, whichever way it was set.
  connect(TimeEdit, &QTimeEdit::timeChanged, this, [this](const QTime& t) {
    (t.hour() >= 12 ? RadioButton_pm : RadioButton_am)->setChecked(true);
  });
  connect(RadioButton_pm, &QRadioButton::clicked, this, [this] {
    // Only morning times move: 09:15 becomes 21:15, while 21:15 stays as it is.
    if (TimeEdit->time().hour() < 12) TimeEdit->setTime(TimeEdit->time().addSecs(12 * 3600));
  });
  connect(RadioButton_am, &QRadioButton::clicked, this, [this] {
    if (TimeEdit->time().hour() >= 12) TimeEdit->setTime(TimeEdit->time().addSecs(-12 * 3600));
  });
  // activated is emitted only for user choices, so setCurrentIndex in SetZone does not come back
  // here. Row 0 changes nothing.
  connect(ComboBox1, &QComboBox::activated, this, [this](int i) {
    if (i > 0) SetZone(NamedZones()[static_cast<std::size_t>(i)].Value);
  });
  // Editing the hours or the east/west sign reselects the matching named zone, or row 0 when none
  // matches.
  auto reselect = [this] { ComboBox1->setCurrentIndex(ZoneItem(Zone())); };
  connect(GreenEdit, &QTimeEdit::timeChanged, this, reselect);
  connect(RadioButton1, &QRadioButton::toggled, this, reselect);
  const std::string folder = common::DataFolder();
  AtlasButton->setEnabled(chartdata::AtlasPresent(folder));
  connect(AtlasButton, &QPushButton::clicked, this, &TDATA_DLG::ChooseFromAtlas);
  connect(NameEdit, &QLineEdit::textChanged, this, &TDATA_DLG::UpdateCodePageNote);
  connect(PlaceEdit, &QLineEdit::textChanged, this, &TDATA_DLG::UpdateCodePageNote);
  // Each button carries the zone that ZoneOfTheClockTime stored in its "zone" property. Choosing
  // one applies that zone and hides the question.
  for (QPushButton* b : {ZoneChoice1, ZoneChoice2})
    connect(b, &QPushButton::clicked, this, [this, b] {
      SetZone(b->property("zone").toDouble());
      ShowZoneChoice(false);
    });
  // Checked once here; StartQzm checks again at click time in case the program was removed.
  const bool qzm = QFileInfo::exists(ProgramFolder() + "Qzm.exe");
  QzmButton->setEnabled(qzm);
  QzmButton->setToolTip(qzm ? "Find the place with the external chart program Qzm.exe"
                            : "The external chart program Qzm.exe is not installed in " +
                                  ProgramFolder());
  connect(QzmButton, &QPushButton::clicked, this, &TDATA_DLG::StartQzm);
  auto* nowMenu = new QMenu(this);
  nowMenu->addAction("Here and Now", this, [this] { Now(true); });
  nowMenu->addAction("Now Only", this, [this] { Now(false); });
  nowButton->setMenu(nowMenu);
  connect(notesButton, &QPushButton::clicked, this, &TDATA_DLG::EditNotes);
  connect(LocationButton, &QPushButton::clicked, this, &TDATA_DLG::EditLocation);
  // The stored address uses CR (13) line breaks, which become \n for editing and are turned back
  // on saving. Cancel leaves base_ untouched; the email is stored in its own field.
  connect(addressButton, &QPushButton::clicked, this, [this] {
    const std::string email(base_.EMail.View());
    QString text = FromWin(chartdata::AddressText(base_));
    QString mail = FromWin(email);
    text.replace(QChar(13), '\n');
    if (!EditText(this, "Address", text, &mail)) return;
    base_.EMail.Assign(ToWin(mail));
    QString stored = text;
    stored.replace('\n', QChar(13));
    chartdata::SetAddressText(base_, ToWin(stored));
  });

  connect(Lists, &TChartFileLists::fileChosen, this, &TDATA_DLG::OpenChartFile);
  connect(newDbButton, &QPushButton::clicked, this, &TDATA_DLG::NewDb);
  connect(AddToDbButton, &QPushButton::clicked, this, &TDATA_DLG::AddToDb);
  connect(ExportButton, &QPushButton::clicked, this, &TDATA_DLG::ExportRecord);
  connect(Records, &QListWidget::itemDoubleClicked, this, &TDATA_DLG::ExportRecord);
  // The tooltip repeats the current record's full text for lines too long to read in the list.
  connect(Records, &QListWidget::currentRowChanged, this, [this](int r) {
    if (r >= 0) Records->setToolTip(Records->item(r)->text());
  });
  // The records chosen from the data bank replace the list, and an empty choice keeps the present
  // list. Clearing DbFile also makes PeriodicUpdate disable "Add to DB".
  connect(DataBankButton, &QPushButton::clicked, this, [this] {
    std::vector<chartdata::TChartRecord> chosen;
    SelectStandardCharts(this, chosen);
    if (chosen.empty()) return;
    records_ = chosen;
    DbFile->clear();
    const QSignalBlocker block(Lists->Files);
    Lists->Files->setCurrentRow(-1);  // "Add to DB" must not write these into a file
    ShowRecords();
  });
  connect(FindButton, &QPushButton::clicked, this, &TDATA_DLG::FindClicked);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // The link file is read from the program folder, where Qzm.exe is run.
  LinkFolder = ProgramFolder();
  LocationFile = ComputerLocationPath();
  NotesFolder = QString::fromStdString(common_ui::UserFolder(common::TUserFolderKind::Data));
  OldNotesFolder = ProgramFolder();
  server_ = new QLocalServer(this);
  // removeServer clears a leftover server of the same name so that listen can take the name.
  QLocalServer::removeServer(DataLinkServerName(title));
  server_->listen(DataLinkServerName(title));
  connect(server_, &QLocalServer::newConnection, this, &TDATA_DLG::OnLinkMessage);

  RestorePanel();
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, &TDATA_DLG::PeriodicUpdate);
  timer->start(300);
  // These run once now so that the day range, calendar and button states are right before the
  // timer's first tick.
  UpdateDays();
  PeriodicUpdate();
}

// setMaximum clamps the day: 31 January followed by February 2023 leaves the day at 28.
void TDATA_DLG::UpdateDays() {
  const int days = DaysInMonth(YearEdit->value(), MonthEdit->value());
  DayEdit->setMaximum(days);
  UpdateCalendar();
}

void TDATA_DLG::UpdateCalendar() {
  // calendarLive_ is false for years below 1 or when CalendarDay gives no date. While it is false,
  // CalendarChosen ignores selection changes, so the calendar cannot overwrite the entered date.
  Calendar1->setVisible(YearEdit->value() > 0);
  const std::optional<QDate> day =
      CalendarDay(YearEdit->value(), MonthEdit->value(), DayEdit->value());
  calendarLive_ = day.has_value() && YearEdit->value() > 0;
  if (calendarLive_) ShowCalendarDay(Calendar1, *day);
}

// A day chosen in the calendar sets the whole date: the calendar may have
// been paged to another month or year before the click.
void TDATA_DLG::CalendarChosen() {
  // A selection made while the calendar is not live is ignored.
  if (!calendarLive_) return;
  const astro::TCalendarDate date = DateOfDay(Calendar1->selectedDate());
  // Dates before year 1 are not taken from the calendar.
  if (date.Year < 1) return;
  YearEdit->setValue(date.Year);
  MonthEdit->setValue(date.Month);
  // UpdateDays runs before the day is set, so that choosing 31 March while February is shown is
  // not clamped to February's maximum.
  UpdateDays();
  DayEdit->setValue(date.Day);
}

void TDATA_DLG::SetZone(double zone) {
  // The zone fields and the named zone list are set together, so the list shows the named zone or
  // the hand-set row.
  zone_.Set(zone);
  ComboBox1->setCurrentIndex(ZoneItem(zone));
}

double TDATA_DLG::Zone() const { return zone_.Value(); }

void TDATA_DLG::SetCoordinates(double latitude, double longitude) {
  lat_.Set(latitude);
  lon_.Set(longitude);
}

void TDATA_DLG::SetRecord(const chartdata::TChartRecord& r) {
  base_ = r;
  NameEdit->setText(FromWin(r.Name.View()));
  YearEdit->setValue(r.Year);
  // An out-of-range stored month is clamped to 1..12 before it fills the month list.
  MonthEdit->setValue(std::clamp<int>(r.Month, 1, 12));
  ComboBox3->setCurrentIndex(MonthEdit->value() - 1);
  // The day's maximum is fitted to the new month before the day is set; otherwise the previous
  // month's maximum could clamp it.
  UpdateDays();
  DayEdit->setValue(r.Day);
  TimeEdit->setTime(SexToTime(r.Time));
  SetZone(r.Zone);
  PlaceEdit->setText(FromWin(r.Place.View()));
  SetCoordinates(r.Latitude, r.Longitude);
}

chartdata::TChartRecord TDATA_DLG::Record() const {
  // Starts from base_ so that record fields the dialog doesn't edit, such as the address and
  // email, carry over unchanged.
  chartdata::TChartRecord r = base_;
  r.Name.Assign(ToWin(NameEdit->text()));
  r.Year = static_cast<std::int16_t>(YearEdit->value());
  r.Month = static_cast<std::int16_t>(MonthEdit->value());
  r.Day = static_cast<std::int16_t>(DayEdit->value());
  r.Time = TimeToSex(TimeEdit->time());
  r.Zone = Zone();
  r.Place.Assign(ToWin(PlaceEdit->text()));
  r.Latitude = lat_.Value();
  r.Longitude = lon_.Value();
  return r;
}

void TDATA_DLG::ChooseFromAtlas() {
  // The atlas is asked for the zone at noon of the entered date; the exact clock time is applied
  // afterwards.
  const double T =
      astro::DateToChartTime(YearEdit->value(), MonthEdit->value(), DayEdit->value(), 12);
  TTownChoice choice;
  if (!ChooseTown(this, T, choice)) return;
  if (choice.Latitude == 1e10 || choice.Longitude == 1e10) return;
  // The town's Written text, when present, is used in preference to its code-page place name.
  PlaceEdit->setText(choice.Written.empty() ? FromWin(choice.Place)
                                            : QString::fromStdString(choice.Written));
  SetCoordinates(choice.Latitude, choice.Longitude);
  // A zone of 1e10 leaves the zone as it was. Otherwise the zone is chosen for the entered clock
  // time, not for noon.
  if (choice.Zone != 1e10) ZoneOfTheClockTime(choice);
}

// The zone in force at the entered local date and clock time, from the
// exact instants of the zone's changes (as the CSV import takes it), not
// at noon of the date.
void TDATA_DLG::ZoneOfTheClockTime(const TTownChoice& choice) {
  // The entered clock time is converted to decimal hours and combined with the date into one local
  // chart time.
  const double localT =
      astro::DateToChartTime(YearEdit->value(), MonthEdit->value(), DayEdit->value(),
                             common::SexToDec(TimeToSex(TimeEdit->time())));
  const chartdata::TLocalZone zone = chartdata::ZoneOfLocalTime(
      chartdata::ParseZoneHistory(choice.History), choice.Changes, localT, choice.Longitude);
  // In a gap or an overlap, one clock time fits two zones, so the user is asked to choose.
  const bool twoZones = zone.Result == chartdata::TLocalZone::Status::Gap ||
                        zone.Result == chartdata::TLocalZone::Status::Overlap;
  ShowZoneChoice(twoZones);
  // Without a zone history, the atlas's own zone for the date is used.
  if (zone.Result == chartdata::TLocalZone::Status::NoHistory) {
    SetZone(choice.Zone);
    return;
  }
  if (!twoZones) {
    SetZone(zone.Zone);
    return;
  }
  const bool gap = zone.Result == chartdata::TLocalZone::Status::Gap;
  // Gap: the zone before the jump, then the one after; overlap: the earlier
  // zone, then the later one.
  const double first = gap ? zone.OtherZone : zone.Zone;
  const double second = gap ? zone.Zone : zone.OtherZone;
  const QString a = QString::fromStdString(chartdata::ZoneClockText(first));
  const QString b = QString::fromStdString(chartdata::ZoneClockText(second));
  ZoneNote->setText(gap ? "This local time did not exist there: the clocks went from " + a +
                              " to " + b + " over it. Which zone?"
                        : "This local time happened twice there, at " + a + " and then at " + b +
                              ". Which zone?");
  ZoneChoice1->setText(a);
  ZoneChoice1->setProperty("zone", first);
  ZoneChoice2->setText(b);
  ZoneChoice2->setProperty("zone", second);
  // The first zone is applied at once, so the record is complete even if the user never answers.
  SetZone(first);
}

void TDATA_DLG::ShowZoneChoice(bool shown) {
  ZoneNote->setVisible(shown);
  ZoneChoice1->setVisible(shown);
  ZoneChoice2->setVisible(shown);
}

// Both fields are converted as they will be stored. The note lists each converted text that
// differs from the entry; if both differ, it ends with "(2 names changed)".
void TDATA_DLG::UpdateCodePageNote() {
  const common::TCodePageText name = common::Utf8ToWin1251Latin(NameEdit->text().toStdString());
  const common::TCodePageText place = common::Utf8ToWin1251Latin(PlaceEdit->text().toStdString());
  const int changed = int{name.Changed} + int{place.Changed};
  CodePageNote->setVisible(changed > 0);
  if (changed == 0) return;
  QString stored;
  if (name.Changed) stored += "\"" + FromWin(name.Text) + "\"";
  if (place.Changed) stored += (stored.isEmpty() ? "\"" : " and \"") + FromWin(place.Text) + "\"";
  CodePageNote->setText(QString("The chart record's code page lacks some letters: stored as %1 "
                                "(%2 changed).")
                            .arg(stored, changed == 1 ? "1 name" : "2 names"));
}

void TDATA_DLG::StartQzm() {
  const QString program = ProgramFolder() + "Qzm.exe";
  if (!QFileInfo::exists(program)) {
    QMessageBox::information(
        this, windowTitle(),
        "The external chart program Qzm.exe is not installed in " + ProgramFolder());
    return;
  }
  const chartdata::TChartRecord r = Record();
  // The arguments are the day, month, year, window title, and then latitude and longitude in
  // decimal degrees, each formatted by RealToStr with 8 and 4. Qzm.exe is started detached with
  // the program folder as its working folder.
  const QStringList args = {
      QString::number(r.Day),
      QString::number(r.Month),
      QString::number(r.Year),
      windowTitle(),
      QString::fromStdString(common::RealToStr(common::SexToDec(r.Latitude), 8, 4)),
      QString::fromStdString(common::RealToStr(common::SexToDec(r.Longitude), 8, 4))};
  if (!QProcess::startDetached(program, args, ProgramFolder()))
    QMessageBox::warning(this, windowTitle(), "Qzm.exe could not be started");
}

void TDATA_DLG::OnLinkMessage() {
  // Handles every pending connection. Each socket is deleted when it disconnects, and each
  // complete line it sends is split into words.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      while (socket->canReadLine()) {
        const QList<QByteArray> words = socket->readLine().simplified().split(' ');
        // Only a line made of exactly these two words makes the dialog read the link file from
        // LinkFolder; all other lines are ignored.
        if (words.size() == 2 && words[0] == "650" && words[1] == "1000")
          ReadLinkFile(LinkFolder + "QZM_Link.$$$");
      }
    });
  }
}

// The link file's first 125 bytes hold the following: byte 0 is the place length (capped at 100),
// bytes 1 to 100 are the place in code page 1251, and the doubles at offsets 101, 109 and 117 are
// the zone, latitude and longitude.
void TDATA_DLG::ReadLinkFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    QMessageBox::warning(this, windowTitle(), "Cannot read " + path + ": " + f.errorString());
    return;
  }
  const QByteArray bytes = f.read(125);
  if (bytes.size() < 125) {
    QMessageBox::warning(this, windowTitle(), path + " is shorter than 125 bytes");
    return;
  }
  auto number = [&](int offset) {
    double v = 0;
    std::memcpy(&v, bytes.constData() + offset, sizeof v);  // little-endian, as written
    // A non-finite double reads as 0, which passes the range checks below.
    return std::isfinite(v) ? v : 0.0;
  };
  const int length = std::min<int>(static_cast<unsigned char>(bytes[0]), 100);
  PlaceEdit->setText(
      FromWin(std::string_view(bytes.constData() + 1, static_cast<std::size_t>(length))));
  const double zone = number(101), lat = number(109), lon = number(117);
  // Coordinates are taken only as a pair. A latitude of 95 rejects both and keeps the present
  // ones. The sign buttons follow the signs, with 0 counting as N and E.
  if (std::fabs(lat) <= 90 && std::fabs(lon) <= 180) {
    SetCoordinates(lat, lon);
    (lat >= 0 ? RadioN : RadioS)->setChecked(true);
    (lon >= 0 ? RadioE : RadioW)->setChecked(true);
  }
  // A zone outside ±24 is ignored, while the place and coordinates are still taken.
  if (std::fabs(zone) <= 24) SetZone(zone);
}

// "Here and Now" gives the moment in the stored zone (universal time now
// plus that zone), so that the chart is of this moment also when the
// computer's clock keeps another zone or summer time has begun since the
// location was stored.
void TDATA_DLG::Now(bool here) {
  // The stored zone is added to universal time: with zone 3.0 and a UTC time of 10:00, 10800 s are
  // added and 13:00 is shown.
  const QDateTime now = Clock();
  QDateTime shown = now.toLocalTime();
  chartdata::TComputerLocation location;
  if (here) {
    location = CurrentComputerLocation(LocationFile);
    shown = now.toUTC().addSecs(std::lround(common::SexToDec(location.Zone) * 3600));
  }
  NameEdit->setText(here ? "Here and now..." : "Now...");
  YearEdit->setValue(shown.date().year());
  MonthEdit->setValue(shown.date().month());
  // UpdateDays runs before the day is set, so that today's day is not clamped to the maximum of
  // the previously entered month.
  UpdateDays();
  DayEdit->setValue(shown.date().day());
  TimeEdit->setTime(QTime(shown.time().hour(), shown.time().minute(), shown.time().second()));
  // "Now Only" stops here and keeps the entered place, coordinates and zone.
  if (!here) return;
  SetCoordinates(location.Latitude, location.Longitude);
  PlaceEdit->setText(FromWin(location.Place));
  SetZone(location.Zone);
}

void TDATA_DLG::EditLocation() {
  // The location dialog's atlas uses noon of the entered date. Its result is not copied into this
  // dialog; "Here and Now" reads the stored file later.
  const double T =
      astro::DateToChartTime(YearEdit->value(), MonthEdit->value(), DayEdit->value(), 12);
  EditComputerLocation(this, T, LocationFile);
}

QString TDATA_DLG::NotesFile() const {
  // The file name comes from the name and date currently entered, so editing them switches to
  // another notes file.
  const chartdata::TChartRecord r = Record();
  return NotesFolder + FromWin(chartdata::NotesFileName(r.Name.View(), r.Year, r.Month, r.Day));
}

// Looks in the user data folder first, then in the old folder under the same file name. Returns
// empty when neither file exists.
QString TDATA_DLG::ExistingNotesFile() const {
  const QString own = NotesFile();
  if (QFileInfo::exists(own)) return own;
  const QString old = OldNotesFolder + QFileInfo(own).fileName();
  return !OldNotesFolder.isEmpty() && QFileInfo::exists(old) ? old : QString();
}

void TDATA_DLG::EditNotes() {
  const QString existing = ExistingNotesFile();
  QFile f(existing);
  // The notes are read as UTF-8; a file that cannot be opened gives an empty text.
  QString text = !existing.isEmpty() && f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll())
                                                                    : QString();
  f.close();
  // Cancel leaves the file as it is, and so does an empty text after OK: nothing is written and
  // nothing is deleted.
  if (!EditText(this, "Notes", text, nullptr) || text.isEmpty()) return;
  // Saving always goes to the user data folder, even when the notes were read from the old folder.
  const QString path = NotesFile();
  const common::FileResult saved = common::WriteFileAtomically(
      QFile::encodeName(path).toStdString(), text.toUtf8().toStdString());
  if (!saved) QMessageBox::warning(this, "Notes", QString::fromStdString(saved.Message));
}

// Runs every 300 ms, so the button states follow the fields and files without their own signals.
// The notes marker rechecks the file's existence on each tick.
void TDATA_DLG::PeriodicUpdate() {
  AddToDbButton->setEnabled(!DbFile->text().isEmpty());
  ExportButton->setEnabled(Records->count() > 0 && Records->currentRow() >= 0);
  DataBankButton->setEnabled(chartdata::StandardDbPresent(common::DataFolder()));
  RadioButton_am->setEnabled(ComboBox2->currentIndex() == 0);
  RadioButton_pm->setEnabled(ComboBox2->currentIndex() == 0);
  NotesMarker->setVisible(!ExistingNotesFile().isEmpty());
}

// record is changed only when the dialog is accepted with OK.
bool EditChartData(QWidget* parent, chartdata::TChartRecord& record, const QString& caption,
                   bool showAddress, bool dbAllowed, bool showDb) {
  TDATA_DLG dialog(caption, showAddress, dbAllowed, showDb, parent);
  dialog.SetRecord(record);
  if (dialog.exec() != QDialog::Accepted) return false;
  record = dialog.Record();
  return true;
}

}  // namespace chartdata_ui
