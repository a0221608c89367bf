#pragma once
// The chart data entry dialog ("Input Data"): name, date, local time, zone,
// place, latitude and longitude of one chart, typed in or taken from the
// atlas, the clock, a chart file or the standard database; its database
// panel appends the typed chart to a chart file.
//
// The external chart program (Qzm.exe in the program folder) is started with
// the dialog's caption on its command line; when it has found a place it
// writes QZM_Link.$$$ and sends the line "650 1000" to the local socket named
// by DataLinkServerName(caption).

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <vector>

#include "chartdata/ChartRecord.h"
#include "chartdata/ui/ChartFileLists.h"
#include "chartdata/ui/PlaceFields.h"
#include "chartdata/ui/PointerGlide.h"

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QLocalServer;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;
class QWidget;

namespace chartdata_ui {

struct TTownChoice;  // TownsDialog.h

// The named zones of the zone list, in order: item 0 "Setting by User".
struct TNamedZone {
  double Value;  // sexagesimal hours east; 100 for item 0
  const char* Text;
};
const std::vector<TNamedZone>& NamedZones();
// The first item 1..21 whose value equals the zone exactly, else 0.
int ZoneItem(double zone);

QString DataLinkServerName(const QString& caption);

class TDATA_DLG : public QDialog {
  Q_OBJECT
 public:
  TDATA_DLG(const QString& caption, bool showAddress, bool dbAllowed, bool showDb,
            QWidget* parent = nullptr);
  // Remembers the panel's folder, file and record for the next opening.
  ~TDATA_DLG() override;

  void SetRecord(const chartdata::TChartRecord& record);
  chartdata::TChartRecord Record() const;

  // The database panel: the chart file whose records are listed.
  void OpenChartFile(const QString& path);
  bool AddToDb();                          // appends the typed chart to the open file
  void ExportRecord();                     // fills the fields from the selected record
  void ReadLinkFile(const QString& path);  // the external program's answer
  void NewDb();                            // an empty chart file of a chosen name

  QLineEdit* NameEdit;
  QSpinBox* YearEdit;
  QSpinBox* MonthEdit;
  QSpinBox* DayEdit;
  QComboBox* ComboBox3;  // months
  // Shown for years above 0; choosing a day there sets the date.
  QCalendarWidget* Calendar1;
  QTimeEdit* TimeEdit;
  QComboBox* ComboBox2;  // 12- or 24-hour clock
  QRadioButton* RadioButton_am;
  QRadioButton* RadioButton_pm;
  QTimeEdit* GreenEdit;        // zone magnitude
  QRadioButton* RadioButton1;  // zone E
  QRadioButton* RadioButton2;  // zone W
  QComboBox* ComboBox1;        // named zones
  QLineEdit* PlaceEdit;
  QSpinBox* LatDeg;
  QSpinBox* LatMin;
  QSpinBox* LatSec;
  QRadioButton* RadioN;
  QRadioButton* RadioS;
  QSpinBox* LongDeg;
  QSpinBox* LongMin;
  QSpinBox* LongSec;
  QRadioButton* RadioE;
  QRadioButton* RadioW;
  QPushButton* AtlasButton;
  QPushButton* QzmButton;
  QPushButton* FindButton;
  QPushButton* DataBankButton;
  QPushButton* AddToDbButton;
  QPushButton* ExportButton;  // "Export Record": the selected record into the fields
  QCheckBox* ShowDb;
  QLineEdit* DbFile;
  QListWidget* Records;
  TChartFileLists* Lists;  // places, folders and chart files
  QLabel* NotesMarker;
  // Shows the pointer the way to the record that "Find" chose.
  TPointerGlide* Glide;
  QPushButton* LocationButton;  // "Computer Location..."
  // Says how the name and place are written in the chart record's code page
  // when it lacks some of their letters (hidden otherwise).
  QLabel* CodePageNote;
  // After "Atlas...": a local time that a summer-time change skipped or
  // repeated, said in ZoneNote, with both zones offered (hidden otherwise).
  QLabel* ZoneNote;
  QPushButton* ZoneChoice1;
  QPushButton* ZoneChoice2;
  // Where the external program writes QZM_Link.$$$ (the program folder).
  QString LinkFolder;
  // The stored computer location that "Here and Now" uses.
  std::string LocationFile;
  // Notes files are written to NotesFolder (the user's data folder); one
  // found only in OldNotesFolder (beside the program, where they were kept
  // before) is still read, and saved to NotesFolder when edited.
  QString NotesFolder;
  QString OldNotesFolder;
  // The computer clock of "Now".
  std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };

  // The notes file of the fields' name and date to read: the one in
  // NotesFolder, else the old one, else empty.
  QString ExistingNotesFile() const;
  QString NotesFile() const;  // the one to write
  // "Now Only" (here false) and "Here and Now" (true).
  void Now(bool here);
  // The "Notes" editor on the chart's notes file.
  void EditNotes();

 private:
  void SetZone(double zone);
  double Zone() const;
  void SetCoordinates(double latitude, double longitude);
  void UpdateDays();
  void UpdateCalendar();
  void CalendarChosen();
  void ChooseFromAtlas();
  void ZoneOfTheClockTime(const TTownChoice& choice);
  void ShowZoneChoice(bool shown);
  void UpdateCodePageNote();
  void StartQzm();
  void FindClicked();
  void EditLocation();
  void OnLinkMessage();
  void ShowRecords();
  void RestorePanel();
  void RememberPanel();
  void PeriodicUpdate();

  TAngleFields lat_{90, "N", "S"};
  TAngleFields lon_{180, "E", "W"};
  TZoneFields zone_;
  chartdata::TChartRecord base_;  // the fields the dialog does not show (contact block ...)
  std::vector<chartdata::TChartRecord> records_;
  std::size_t unread_ = 0;  // records of the listed file that could not be read
  QLocalServer* server_ = nullptr;
  bool dbAllowed_;
  // False while the fields hold a date the calendar does not have: its
  // choices are then ignored until a later date is shown.
  bool calendarLive_ = true;
};

// The entry point: shows the dialog on `record` and, on OK, returns true
// with the record changed. Usable without the research module's window.
bool EditChartData(QWidget* parent, chartdata::TChartRecord& record, const QString& caption,
                   bool showAddress = false, bool dbAllowed = true, bool showDb = true);

}  // namespace chartdata_ui
