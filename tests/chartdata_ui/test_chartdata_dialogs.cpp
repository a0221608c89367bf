#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendar>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <span>

#include "astro/TimeScales.h"
#include "chartdata/ChartFileLoader.h"
#include "chartdata/ChartFileWriter.h"
#include "chartdata/ComputerLocation.h"
#include "chartdata/ui/ComputerLocationDialog.h"
#include "chartdata/ui/DataDialog.h"
#include "chartdata/ui/FindRecordDialog.h"
#include "chartdata/ui/StandardDbDialog.h"
#include "chartdata/ui/TownsDialog.h"
#include "common/CodePages.h"
#include "common/ui/ProgressWindow.h"
#include "support/QtWait.h"
#include "support/TempFolder.h"

namespace {

using namespace chartdata_ui;

const std::string kData = std::string(KESTROVA_SOURCE_DIR) + "/data/";

// The user's folders of these tests: a fresh folder, never the real home.
struct UserFoldersInTemp {
  testing_support::TempFolder root;
  UserFoldersInTemp() {
    setenv("XDG_CONFIG_HOME", root.File("config").c_str(), 1);
    setenv("XDG_DATA_HOME", root.File("data").c_str(), 1);
  }
};
const UserFoldersInTemp userFolders;

// A chart of a possible birth (impossible records are never read back).
chartdata::TChartRecord PossibleChart(const char* name = "") {
  chartdata::TChartRecord chart;
  chart.Name.Assign(name);
  chart.Year = 1990;
  chart.Month = 5;
  chart.Day = 17;
  chart.Time = 12.0;
  return chart;
}

int RowOf(QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text) return i;
  return -1;
}

// The atlas: choose a country, a region and a town; OK gives coordinates
// and the zone of the date (tzdata 2025b: Moscow kept summer time, +4, in
// June 1982).
TEST(AtlasDialog, CountryRegionTownGiveCoordinatesAndZone) {
  TDD_Towns atlas(kData, astro::DateToChartTime(1982, 6, 15, 12));
  EXPECT_TRUE(atlas.Problems().isEmpty());
  atlas.Countries()->setCurrentRow(RowOf(atlas.Countries(), "Russia"));
  ASSERT_GE(atlas.Regions()->count(), 80);
  atlas.Regions()->setCurrentRow(RowOf(atlas.Regions(), "Moscow"));
  const int moscow = RowOf(atlas.Towns(), "Moscow");
  ASSERT_GE(moscow, 0);
  atlas.Towns()->setCurrentRow(moscow);
  EXPECT_TRUE(atlas.Information()->text().startsWith("Moscow  Lat= 55.4507N, Long= 37.3704E DT="))
      << atlas.Information()->text().toStdString();
  EXPECT_TRUE(atlas.Information()->text().contains("  4.0000E Summer"));
  ASSERT_TRUE(atlas.ReadTimeZone()->isEnabled());

  TTownChoice choice = atlas.Choice();
  EXPECT_EQ(choice.Place, "Moscow");
  EXPECT_NEAR(choice.Latitude, 55.4507, 1e-9);
  EXPECT_NEAR(choice.Longitude, 37.3704, 1e-9);
  EXPECT_DOUBLE_EQ(choice.Zone, 4.0);

  atlas.ReadTimeZone()->setChecked(false);  // coordinates only
  EXPECT_EQ(atlas.Choice().Zone, 1e10);
  atlas.Towns()->setCurrentRow(-1);
  EXPECT_EQ(atlas.Choice().Latitude, 1e10);
}

// One search box across all countries: case and accents ignored, the equal
// names first; choosing a found town selects its country, region and town.
TEST(AtlasDialog, SearchAcrossAllCountries) {
  TDD_Towns atlas(kData, astro::DateToChartTime(1990, 6, 1, 12));
  EXPECT_TRUE(atlas.Problems().isEmpty()) << atlas.Problems().join("\n").toStdString();
  atlas.AllSearch()->setText("zur");
  emit atlas.AllSearch()->textEdited("zur");
  ASSERT_GT(atlas.Found()->count(), 1);
  const int zurich = RowOf(atlas.Found(), "Zürich, Zurich, Switzerland");
  ASSERT_GE(zurich, 0);
  atlas.AllSearch()->setText("ZURICH");
  emit atlas.AllSearch()->textEdited("ZURICH");
  EXPECT_EQ(atlas.Found()->item(0)->text(), "Zürich, Zurich, Switzerland");  // the equal name first
  atlas.Found()->setCurrentRow(0);
  EXPECT_EQ(atlas.Countries()->currentItem()->text(), "Switzerland");
  EXPECT_EQ(atlas.Regions()->currentItem()->text(), "Zurich");
  EXPECT_EQ(atlas.Towns()->currentItem()->text(), "Zürich");
  const TTownChoice choice = atlas.Choice();
  EXPECT_EQ(choice.Place, "Zuerich");
  EXPECT_EQ(choice.Written, "Zürich");
  EXPECT_DOUBLE_EQ(choice.Zone, 2.0);
  // The region lists are still there.
  atlas.Regions()->setCurrentRow(RowOf(atlas.Regions(), "Geneva"));
  EXPECT_GE(RowOf(atlas.Towns(), "Genève"), 0);
}

// "Atlas..." takes the zone of the entered clock time from the instants of
// the changes (tzdata 2025b: Europe/London went to BST on 1972-03-19 at
// 02:00 GMT, back to GMT on 1972-10-29 at 02:00 GMT, 03:00 BST), not of noon.
TEST(DataDialog, AtlasZoneOfTheEnteredClockTime) {
  struct Case {
    int month, day, hour, minute;
    double zone;
    bool offered;  // a gap or an overlap: both zones offered
  } cases[] = {
      {3, 19, 1, 0, 0.0, false},                              // GMT until 02:00, though BST at noon
      {3, 19, 3, 0, 1.0, false},  {3, 19, 2, 30, 0.0, true},  // skipped: +0:00 or +1:00
      {10, 29, 2, 30, 1.0, true},                             // repeated: +1:00 first, then +0:00
      {10, 29, 3, 0, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "-" + std::to_string(c.day) + " " +
                 std::to_string(c.hour) + ":" + std::to_string(c.minute));
    TDATA_DLG dialog("Zone", false, true, true);
    dialog.YearEdit->setValue(1972);
    dialog.MonthEdit->setValue(c.month);
    dialog.DayEdit->setValue(c.day);
    dialog.TimeEdit->setTime(QTime(c.hour, c.minute));
    QObject scope;
    testing_support::WhenModal<TDD_Towns>(&scope, [](TDD_Towns* atlas) {
      atlas->AllSearch()->setText("London, England");
      emit atlas->AllSearch()->textEdited("London");
      atlas->Found()->setCurrentRow(RowOf(atlas->Found(), "London, England, United Kingdom"));
      atlas->accept();
    });
    dialog.AtlasButton->click();
    EXPECT_EQ(dialog.PlaceEdit->text(), "London");
    EXPECT_DOUBLE_EQ(dialog.Record().Zone, c.zone);
    EXPECT_EQ(dialog.ZoneNote->isVisibleTo(&dialog), c.offered);
    if (c.offered) {
      EXPECT_EQ(dialog.ZoneChoice1->text(), c.zone == 0 ? "+0:00" : "+1:00");
      EXPECT_EQ(dialog.ZoneChoice2->text(), c.zone == 0 ? "+1:00" : "+0:00");
      dialog.ZoneChoice2->click();
      EXPECT_DOUBLE_EQ(dialog.Record().Zone, 1.0 - c.zone);
      EXPECT_FALSE(dialog.ZoneNote->isVisibleTo(&dialog));
    }
  }
}

// Letters the chart record's code page lacks are written in Latin, and the
// dialog says so.
TEST(DataDialog, NamesOutsideTheCodePageAreWrittenInLatin) {
  TDATA_DLG dialog("Names", false, true, true);
  dialog.NameEdit->setText("Пётр Ильич");  // the page holds it
  EXPECT_FALSE(dialog.CodePageNote->isVisibleTo(&dialog));
  EXPECT_EQ(dialog.Record().Name.Str(), common::Utf8ToWin1251("Пётр Ильич"));
  dialog.NameEdit->setText("Zoë Müller");
  dialog.PlaceEdit->setText("Zürich");
  EXPECT_EQ(dialog.Record().Name.Str(), "Zoe Mueller");
  EXPECT_EQ(dialog.Record().Place.Str(), "Zuerich");
  EXPECT_TRUE(dialog.CodePageNote->isVisibleTo(&dialog));
  EXPECT_EQ(dialog.CodePageNote->text(),
            "The chart record's code page lacks some letters: stored as \"Zoe Mueller\" and "
            "\"Zuerich\" (2 names changed).");
}

TEST(DataDialog, NamedZonesAndCaption) {
  EXPECT_EQ(ZoneItem(5.3), 7);    // IST
  EXPECT_EQ(ZoneItem(-5.0), 15);  // EST, the first of the two
  EXPECT_EQ(ZoneItem(5.45), 0);
  EXPECT_EQ(TDATA_DLG("", false, true, true).windowTitle(), "Data");
  EXPECT_EQ(TDATA_DLG("T Min", false, true, true).windowTitle(), "T_Min");
}

// Type a chart, append it to a chart file, read it back.
TEST(DataDialog, TypedChartAppendedToAFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath("charts.qnt");
  ASSERT_TRUE(chartdata::WriteChartFile({}, file.toStdString()).Ok());

  TDATA_DLG dialog("Input", false, true, true);
  dialog.NameEdit->setText("Test Person");
  dialog.YearEdit->setValue(1981);
  dialog.MonthEdit->setValue(2);
  EXPECT_EQ(dialog.DayEdit->maximum(), 28);  // no 29 February in 1981
  dialog.YearEdit->setValue(1980);
  EXPECT_EQ(dialog.DayEdit->maximum(), 29);
  dialog.MonthEdit->setValue(6);
  EXPECT_EQ(dialog.ComboBox3->currentText(), "Jun");
  dialog.DayEdit->setValue(15);
  dialog.TimeEdit->setTime(QTime(12, 30, 15));
  dialog.GreenEdit->setTime(QTime(4, 0));
  EXPECT_EQ(dialog.ComboBox1->currentText(), "Moscow Summer Time");
  dialog.RadioButton2->setChecked(true);  // 4 h west
  EXPECT_EQ(dialog.ComboBox1->currentText(), "EDT or EWT");
  dialog.PlaceEdit->setText("Somewhere");
  dialog.LatDeg->setValue(33);
  dialog.LatMin->setValue(52);
  dialog.LatSec->setValue(4);
  dialog.RadioS->setChecked(true);
  dialog.LongDeg->setValue(151);
  dialog.LongMin->setValue(12);
  dialog.LongSec->setValue(26);
  dialog.LatDeg->setValue(90);
  EXPECT_EQ(dialog.LatMin->value(), 0);  // no minutes beyond the pole
  dialog.LatDeg->setValue(33);
  dialog.LatMin->setValue(52);
  dialog.LatSec->setValue(4);

  dialog.OpenChartFile(file);
  ASSERT_TRUE(dialog.AddToDb());
  dialog.NameEdit->setText("Second");
  ASSERT_TRUE(dialog.AddToDb());
  EXPECT_EQ(dialog.Records->count(), 2);

  const chartdata::TChartFileContents back = chartdata::ReadChartFile(file.toStdString());
  ASSERT_EQ(back.Records.size(), 2u);
  const chartdata::TChartRecord& r = back.Records[0];
  EXPECT_EQ(r.Name.Str(), "Test Person");
  EXPECT_EQ(r.Year, 1980);
  EXPECT_EQ(r.Month, 6);
  EXPECT_EQ(r.Day, 15);
  EXPECT_DOUBLE_EQ(r.Time, 12.3015);
  EXPECT_DOUBLE_EQ(r.Zone, -4.0);
  EXPECT_EQ(r.Place.Str(), "Somewhere");
  EXPECT_DOUBLE_EQ(r.Latitude, -33.5204);
  EXPECT_DOUBLE_EQ(r.Longitude, 151.1226);
  EXPECT_EQ(back.Records[1].Name.Str(), "Second");

  // Exporting the first record back into the fields.
  TDATA_DLG other("Other", false, true, true);
  other.OpenChartFile(file);
  other.Records->setCurrentRow(0);
  other.ExportRecord();
  EXPECT_EQ(other.Record().Name.Str(), "Test Person");
  EXPECT_DOUBLE_EQ(other.Record().Latitude, -33.5204);
}

// The entry point takes and gives a record, without any main window.
TEST(DataDialog, EditChartDataReturnsTheRecord) {
  chartdata::TChartRecord record;
  record.Year = 1950;
  record.Month = 7;
  record.Day = 15;
  record.Time = 9.15;
  record.Zone = 1.0;
  record.Name.Assign("Before");
  record.EMail.Assign("kept@example.org");
  bool seen = false;
  std::function<void(int)> poll = [&](int tries) {
    QTimer::singleShot(10, qApp, [&, tries] {
      if (auto* d = qobject_cast<TDATA_DLG*>(QApplication::activeModalWidget())) {
        seen = true;
        EXPECT_EQ(d->windowTitle(), "TMin");
        EXPECT_EQ(d->TimeEdit->time(), QTime(9, 15));
        d->NameEdit->setText("After");
        d->accept();
      } else if (tries > 0) {
        poll(tries - 1);
      }
    });
  };
  poll(3000);
  ASSERT_TRUE(EditChartData(nullptr, record, "TMin", false, true, true));
  EXPECT_TRUE(seen);
  EXPECT_EQ(record.Name.Str(), "After");
  EXPECT_EQ(record.Year, 1950);
  EXPECT_DOUBLE_EQ(record.Zone, 1.0);
  EXPECT_EQ(record.EMail.Str(), "kept@example.org");
}

TEST(StandardDbDialog, TicksByCategoryAndHandsThemBack) {
  TWW_Standard_DB db(kData + "Tyb_db.qnt");
  ASSERT_EQ(db.Charts()->count(), 18387);
  EXPECT_FALSE(db.GetSelected()->isEnabled());
  db.Categories()->item(1)->setCheckState(Qt::Checked);  // MU,Musician
  db.SelectByCriteria(true);
  db.SetAll(-1);
  db.SetAll(-1);  // inverse twice restores the ticks
  int ticked = 0;
  for (int i = 0; i < db.Charts()->count(); ++i)
    ticked += db.Charts()->item(i)->checkState() == Qt::Checked;
  EXPECT_EQ(ticked, 1269);
  db.GetSelected()->click();
  ASSERT_EQ(db.Selected().size(), 1269u);
  for (const auto& r : db.Selected()) ASSERT_TRUE(r.Name.Str().ends_with("@MU,Musician"));
}

// The external program's answer: the link file, then "650 1000" on the
// dialog's local socket; another parameter is ignored.
TEST(DataDialog, ExternalProgramLinkSetsThePlace) {
  QTemporaryDir dir;
  QByteArray link(125, '\0');
  const char place[] = "Kathmandu";
  link[0] = static_cast<char>(std::strlen(place));
  std::memcpy(link.data() + 1, place, std::strlen(place));
  const double zone = 5.45, lat = 27.4206, lon = -85.1914;
  std::memcpy(link.data() + 101, &zone, 8);
  std::memcpy(link.data() + 109, &lat, 8);
  std::memcpy(link.data() + 117, &lon, 8);
  QFile f(dir.filePath("QZM_Link.$$$"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(link);
  f.close();

  TDATA_DLG dialog("Link Test", false, true, true);
  dialog.LinkFolder = dir.path() + "/";
  auto send = [](const QByteArray& line) {
    QLocalSocket socket;
    socket.connectToServer(DataLinkServerName("Link_Test"));
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write(line);
    ASSERT_TRUE(socket.waitForBytesWritten(5000));
    socket.disconnectFromServer();
  };
  send("650 999\n");
  send("650 1000\n");
  QElapsedTimer waited;
  waited.start();
  while (dialog.PlaceEdit->text().isEmpty() && waited.elapsed() < 60000)
    QApplication::processEvents();
  EXPECT_EQ(dialog.PlaceEdit->text(), "Kathmandu");
  const chartdata::TChartRecord r = dialog.Record();
  EXPECT_DOUBLE_EQ(r.Zone, 5.45);
  EXPECT_DOUBLE_EQ(r.Latitude, 27.4206);
  EXPECT_DOUBLE_EQ(r.Longitude, -85.1914);
  EXPECT_FALSE(dialog.QzmButton->isEnabled());  // no Qzm.exe beside the tests
  EXPECT_TRUE(dialog.QzmButton->toolTip().contains("not installed"));
}

TEST(FindRecordDialog, MarksFilesAndSelectsMatchingRecords) {
  QTemporaryDir dir;
  const std::vector<chartdata::TChartRecord> records = {
      PossibleChart("Smith John"), PossibleChart("Ivanov Petr"), PossibleChart("Ivanova Anna")};
  ASSERT_TRUE(chartdata::WriteChartFile(records, dir.filePath("a.qnt").toStdString()).Ok());
  ASSERT_TRUE(chartdata::WriteChartFile({}, dir.filePath("b.wdd").toStdString()).Ok());
  TD_FindRecord finder(dir.path());
  finder.Scan();
  ASSERT_EQ(finder.Files()->count(), 2);
  finder.SearchText()->setText("ivan");
  finder.Find();
  EXPECT_TRUE(finder.Files()->item(0)->data(Qt::UserRole).toBool());
  EXPECT_FALSE(finder.Files()->item(1)->data(Qt::UserRole).toBool());
  finder.Files()->setCurrentRow(0);
  EXPECT_EQ(finder.ChosenRecord(), 1);
  finder.Next();
  EXPECT_EQ(finder.ChosenRecord(), 2);
  finder.Next();  // no further match: the selection stays
  EXPECT_EQ(finder.ChosenRecord(), 2);
}

}  // namespace

namespace {

using testing_support::TempFolder;
using testing_support::WhenModal;

// The stored location is shown; its atlas button fills the fields (the
// zone of the date asked for); OK stores them with their signs.
TEST(ComputerLocationDialog, ShowsAndStoresTheLocation) {
  TempFolder folder;
  const std::string path = folder.File("ComputerLocation.ini");
  ASSERT_TRUE(chartdata::WriteComputerLocation(path, {"Sydney", -33.5204, 151.1226, 10.0}));
  QObject scope;
  bool seen = false;
  WhenModal<TD_Computer_Location>(&scope, [&](TD_Computer_Location* d) {
    seen = true;
    EXPECT_EQ(d->windowTitle(), "Computer Location");
    EXPECT_EQ(d->PlaceEdit->text(), "Sydney");
    EXPECT_TRUE(d->Latitude.Minus->isChecked());
    EXPECT_EQ(d->Latitude.Deg->value(), 33);
    EXPECT_EQ(d->Longitude.Sec->value(), 26);
    EXPECT_TRUE(d->Zone.East->isChecked());
    EXPECT_FALSE(d->Problem->isVisibleTo(d));
    ASSERT_TRUE(d->AtlasButton->isEnabled());
    WhenModal<TDD_Towns>(&scope, [](TDD_Towns* atlas) {
      atlas->Countries()->setCurrentRow(RowOf(atlas->Countries(), "Russia"));
      atlas->Regions()->setCurrentRow(RowOf(atlas->Regions(), "Moscow"));
      atlas->Towns()->setCurrentRow(RowOf(atlas->Towns(), "Moscow"));
      atlas->accept();
    });
    d->AtlasButton->click();
    EXPECT_EQ(d->PlaceEdit->text(), "Moscow");
    EXPECT_DOUBLE_EQ(d->Location().Latitude, 55.4507);
    EXPECT_DOUBLE_EQ(d->Location().Zone, 4.0);  // summer time of June 1982
    d->Longitude.Minus->setChecked(true);       // the stored signs follow the choices
    d->Zone.West->setChecked(true);
    d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(EditComputerLocation(nullptr, astro::DateToChartTime(1982, 6, 15, 12), path));
  EXPECT_TRUE(seen);
  chartdata::TComputerLocation stored;
  std::string message;
  ASSERT_TRUE(chartdata::ReadComputerLocation(path, stored, message)) << message;
  EXPECT_EQ(stored.Place, "Moscow");
  EXPECT_DOUBLE_EQ(stored.Latitude, 55.4507);
  EXPECT_DOUBLE_EQ(stored.Longitude, -37.3704);
  EXPECT_DOUBLE_EQ(stored.Zone, -4.0);

  // A damaged file: the dialog says so and offers the computer's default.
  TempFolder::Write(path, "[Location]\nLatitude=123\nLongitude=0\nZone=0\n");
  TD_Computer_Location damaged(path, 0);
  EXPECT_TRUE(damaged.Problem->isVisibleTo(&damaged));
  EXPECT_TRUE(damaged.Problem->text().contains("Latitude is beyond 90"));
  EXPECT_DOUBLE_EQ(damaged.Location().Latitude, CurrentComputerLocation(path).Latitude);

  // The setting lives in the user's configuration folder.
  EXPECT_EQ(ComputerLocationPath(),
            userFolders.root.File("config") + "/kestrova/ComputerLocation.ini");
}

// "Here and Now" takes the stored place and gives this moment in its zone;
// "Now Only" takes the computer's clock as it reads.
TEST(DataDialog, HereAndNowUsesTheStoredLocation) {
  TempFolder folder;
  TDATA_DLG dialog("Now", false, true, true);
  dialog.LocationFile = folder.File("ComputerLocation.ini");
  ASSERT_TRUE(
      chartdata::WriteComputerLocation(dialog.LocationFile, {"Kathmandu", 27.4206, 85.1914, 5.45}));
  const QDateTime moment(QDate(2024, 12, 31), QTime(20, 30, 7), Qt::UTC);
  dialog.Clock = [moment] { return moment; };

  dialog.Now(true);
  chartdata::TChartRecord r = dialog.Record();
  EXPECT_EQ(r.Name.Str(), "Here and now...");
  EXPECT_EQ(r.Year, 2025);
  EXPECT_EQ(r.Month, 1);
  EXPECT_EQ(r.Day, 1);
  EXPECT_DOUBLE_EQ(r.Time, 2.1507);
  EXPECT_DOUBLE_EQ(r.Zone, 5.45);
  EXPECT_EQ(dialog.ComboBox1->currentIndex(), 0);  // no named zone of +5:45
  EXPECT_EQ(r.Place.Str(), "Kathmandu");
  EXPECT_DOUBLE_EQ(r.Latitude, 27.4206);
  EXPECT_DOUBLE_EQ(r.Longitude, 85.1914);

  dialog.Now(false);
  r = dialog.Record();
  const QDateTime local = moment.toLocalTime();
  EXPECT_EQ(r.Name.Str(), "Now...");
  EXPECT_EQ(r.Day, local.date().day());
  EXPECT_EQ(dialog.TimeEdit->time(), local.time());
  EXPECT_EQ(r.Place.Str(), "Kathmandu");  // the place is left as it was
}

// Notes go to the user's folder; an old notes file beside the program is
// still read and shown, and stays as it was when the notes are saved.
TEST(DataDialog, NotesAreWrittenToTheUsersFolder) {
  TempFolder folder;
  std::filesystem::create_directories(folder.File("own"));
  std::filesystem::create_directories(folder.File("old"));
  TDATA_DLG dialog("Notes", false, true, true);
  EXPECT_EQ(dialog.NotesFolder.toStdString(), userFolders.root.File("data") + "/kestrova/");
  dialog.NotesFolder = QString::fromStdString(folder.File("own/"));
  dialog.OldNotesFolder = QString::fromStdString(folder.File("old/"));
  dialog.NameEdit->setText("A/B");
  dialog.YearEdit->setValue(1995);
  dialog.MonthEdit->setValue(1);
  dialog.DayEdit->setValue(1);
  const std::string name = "A$RegSl$B@1995_1_1.NTS";
  EXPECT_EQ(dialog.NotesFile().toStdString(), folder.File("own/" + name));
  EXPECT_TRUE(dialog.ExistingNotesFile().isEmpty());
  EXPECT_TRUE(testing_support::WaitUntil([&] { return dialog.NotesMarker->isHidden(); }));

  TempFolder::Write(folder.File("old/" + name), "written long ago");
  EXPECT_TRUE(testing_support::WaitUntil([&] { return !dialog.NotesMarker->isHidden(); }));
  QObject scope;
  QString shown;
  WhenModal<QDialog>(&scope, [&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Notes");
    auto* edit = d->findChild<QPlainTextEdit*>();
    shown = edit->toPlainText();
    edit->setPlainText(shown + "\nand today");
    d->accept();
  });
  dialog.EditNotes();
  EXPECT_EQ(shown, "written long ago");
  EXPECT_EQ(TempFolder::Read(folder.File("own/" + name)), "written long ago\nand today");
  EXPECT_EQ(TempFolder::Read(folder.File("old/" + name)), "written long ago");
  EXPECT_EQ(dialog.ExistingNotesFile().toStdString(), folder.File("own/" + name));

  // Cancel, or an empty text, writes nothing.
  dialog.NameEdit->setText("Nobody");
  WhenModal<QDialog>(&scope, [](QDialog* d) { d->accept(); });
  dialog.EditNotes();
  EXPECT_TRUE(dialog.ExistingNotesFile().isEmpty());
}

}  // namespace

namespace {

// The month calendar follows the date in the program's own calendar (Julian
// up to 1582 October 4, Gregorian from October 15) and sets it when a day is
// chosen; a date that calendar lacks leaves it as it was and deaf.
TEST(DataDialog, CalendarFollowsAndSetsTheDate) {
  TDATA_DLG dialog("Calendar", false, true, true);
  auto setDate = [&](int y, int m, int d) {
    dialog.YearEdit->setValue(y);
    dialog.MonthEdit->setValue(m);
    dialog.DayEdit->setValue(d);
  };
  auto fields = [&] {
    return QDate(dialog.YearEdit->value(), dialog.MonthEdit->value(), dialog.DayEdit->value(),
                 QCalendar(QCalendar::System::Julian));
  };
  const QCalendar julian(QCalendar::System::Julian);
  ASSERT_TRUE(julian.isValid());
  struct Case {
    int y, m, d;
    qint64 day;  // Julian Day Number (Meeus, ch. 7)
    const char* calendar;
  } cases[] = {
      {1995, 1, 1, 2449719, "Gregorian"},
      {1582, 10, 15, 2299161, "Gregorian"},
      {1582, 10, 4, 2299160, "Julian"},
      {1000, 3, 1, 2086368, "Julian"},  // Julian 1000 is a leap year
      {1, 1, 1, 1721424, "Julian"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    setDate(c.y, c.m, c.d);
    EXPECT_FALSE(dialog.Calendar1->isHidden());
    EXPECT_EQ(dialog.Calendar1->selectedDate().toJulianDay(), c.day);
    EXPECT_EQ(dialog.Calendar1->calendar().name(), c.calendar);
    EXPECT_EQ(dialog.Calendar1->monthShown(), c.m);
    EXPECT_EQ(dialog.Calendar1->yearShown(), c.y);
  }

  setDate(1582, 10, 4);
  setDate(1582, 10, 10);  // not a date of the calendar: it keeps October 4
  EXPECT_EQ(dialog.Calendar1->selectedDate().toJulianDay(), 2299160);
  dialog.Calendar1->setSelectedDate(QDate::fromJulianDay(2299150));
  EXPECT_EQ(dialog.DayEdit->value(), 10) << "a choice is ignored until the date is possible";

  setDate(1999, 12, 31);
  dialog.Calendar1->setSelectedDate(QDate(2000, 2, 29));  // paged to another year and chosen
  EXPECT_EQ(dialog.YearEdit->value(), 2000);
  EXPECT_EQ(dialog.MonthEdit->value(), 2);
  EXPECT_EQ(dialog.ComboBox3->currentText(), "Feb");
  EXPECT_EQ(dialog.DayEdit->value(), 29);
  setDate(1582, 10, 15);
  dialog.Calendar1->setSelectedDate(QDate::fromJulianDay(2299159));  // the day before, Julian
  EXPECT_EQ(fields(), QDate(1582, 10, 3, julian));

  for (const int year : {0, -2499}) {
    dialog.YearEdit->setValue(year);
    EXPECT_TRUE(dialog.Calendar1->isHidden()) << year;
  }
  // The year's spin buttons stop short of its limits, which only typing reaches.
  dialog.YearEdit->setValue(-2499);
  dialog.YearEdit->stepDown();
  EXPECT_EQ(dialog.YearEdit->value(), -2499);
  dialog.YearEdit->setValue(-2500);
  EXPECT_EQ(dialog.YearEdit->value(), -2500);
  dialog.YearEdit->setValue(3499);
  dialog.YearEdit->stepUp();
  EXPECT_EQ(dialog.YearEdit->value(), 3499);
  dialog.YearEdit->stepDown();
  EXPECT_EQ(dialog.YearEdit->value(), 3498);
}

}  // namespace

namespace {

// The browser's long work shows the progress window from 0 to the end and
// closes it: reading the database, ticking by criteria, the whole-list
// buttons and handing the charts back.
TEST(StandardDbDialog, LongWorkShowsTheProgressWindow) {
  common_ui::TTT_Progr& window = common_ui::TTT_Progr::Instance();
  QList<int> gauge;
  int hiddenSteps = 0;
  const QMetaObject::Connection watch =
      QObject::connect(window.Gauge1(), &QProgressBar::valueChanged, [&](int value) {
        gauge << value;
        hiddenSteps += value > 0 && window.isHidden();
      });
  auto ranToTheEnd = [&](const char* work) {
    SCOPED_TRACE(work);
    EXPECT_GE(gauge.size(), 50) << "one gauge value per percent";
    EXPECT_TRUE(std::is_sorted(gauge.begin(), gauge.end()));
    EXPECT_EQ(gauge.value(0, -1), 0);
    EXPECT_GE(gauge.value(gauge.size() - 1), 99);
    EXPECT_EQ(hiddenSteps, 0);
    EXPECT_TRUE(window.isHidden()) << "closed at the end";
    EXPECT_FALSE(window.BitBtn1()->isVisibleTo(&window)) << "no Break: the list would be cut";
    gauge.clear();
    hiddenSteps = 0;
  };
  TWW_Standard_DB db(kData + "Tyb_db.qnt", nullptr, 0);
  ASSERT_EQ(db.Charts()->count(), 18387);
  ranToTheEnd("reading");
  db.Categories()->item(1)->setCheckState(Qt::Checked);
  db.SelectByCriteria(true);
  ranToTheEnd("select by criteria");
  db.SetAll(-1);
  ranToTheEnd("inverse");
  db.SetAll(0);
  db.SetAll(1);
  gauge.clear();
  db.GetSelected()->click();
  ranToTheEnd("get selected charts");
  EXPECT_EQ(db.Selected().size(), 18387u);
  QObject::disconnect(watch);

  // Short work does not flash the window.
  TWW_Standard_DB quiet(kData + "Tyb_db.qnt", nullptr, 600000);
  quiet.SetAll(1);
  EXPECT_TRUE(window.isHidden());
}

}  // namespace

namespace {

TEST(PointerGlide, StepsOnTheStraightLine) {
  const QPoint from(100, 200), to(400, 80);
  EXPECT_EQ(GlidePoint(from, to, 0), from);
  EXPECT_EQ(GlidePoint(from, to, 1), QPoint(105, 198));
  EXPECT_EQ(GlidePoint(from, to, 30), QPoint(250, 140));
  EXPECT_EQ(GlidePoint(from, to, GlideSteps), to);
  EXPECT_EQ(GlidePoint(to, to, 17), to);
}

// After "Find" the records list shows the chosen record and the pointer
// glides to the list; a key x (or che) stops it; offscreen there is no
// glide at all.
TEST(DataDialog, FindSelectsTheRecordAndGlidesThePointer) {
  TempFolder folder;
  const std::vector<chartdata::TChartRecord> records = {
      PossibleChart("Smith John"), PossibleChart("Ivanov Petr"), PossibleChart("Ivanova Anna")};
  const std::string file = folder.File("a.qnt");
  ASSERT_TRUE(chartdata::WriteChartFile(records, file).Ok());

  TDATA_DLG dialog("Find", false, true, true);
  dialog.resize(900, 600);
  EXPECT_FALSE(static_cast<bool>(dialog.Glide->Move)) << "offscreen: no pointer to move";
  QList<QPoint> moves;
  dialog.Glide->Move = [&moves](const QPoint& p) { moves << p; };
  dialog.Glide->Where = [] { return QPoint(3, 4); };
  dialog.OpenChartFile(QString::fromStdString(file));
  QObject scope;
  WhenModal<TD_FindRecord>(&scope, [](TD_FindRecord* finder) {
    finder->SearchText()->setText("Ivanova");
    finder->Find();
    finder->Files()->setCurrentRow(0);
    finder->accept();
  });
  dialog.FindButton->click();
  EXPECT_EQ(dialog.Records->currentRow(), 2);
  ASSERT_TRUE(testing_support::WaitUntil([&] { return !dialog.Glide->Running(); }));
  ASSERT_EQ(moves.size(), GlideSteps + 1);
  const QPoint target = dialog.Records->mapToGlobal(QPoint(dialog.Records->width() / 2, 5));
  EXPECT_EQ(moves.front(), QPoint(3, 4));
  EXPECT_EQ(moves.back(), target);
  EXPECT_EQ(moves[30], GlidePoint(QPoint(3, 4), target, 30));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the help shape is taken back";

  struct Key {
    Qt::Key key;
    QString text;
    bool stops;
  } keys[] = {
      {Qt::Key_X, "x", true},
      {Qt::Key_X, "X", true},
      {Qt::Key_unknown, QString(QChar(0x0447)), true},
      {Qt::Key_unknown, QString(QChar(0x0427)), true},
      {Qt::Key_A, "a", false},
  };
  for (const Key& k : keys) {
    SCOPED_TRACE(k.text.toStdString());
    moves.clear();
    dialog.Glide->Start(target + QPoint(200, 200));
    ASSERT_TRUE(dialog.Glide->Running());
    QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, k.text);
    QApplication::sendEvent(dialog.Records, &press);
    EXPECT_EQ(dialog.Glide->Running(), !k.stops);
    EXPECT_EQ(moves.size(), 1) << "stopped at once";
    dialog.Glide->Stop();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
}

}  // namespace

namespace {

// The panel's lists: the chart files of a folder in any case, its subfolders
// to go down into and the path to go up; a click on a file lists its
// records; the panel's place is remembered for the next opening.
TEST(DataDialog, FolderAndFileListsOfThePanel) {
  TempFolder folder;
  const chartdata::TChartRecord chart = PossibleChart();
  std::vector<chartdata::TChartRecord> charts(3, chart);
  charts[1].Name.Assign("Second");
  ASSERT_TRUE(chartdata::WriteChartFile(charts, folder.File("b.qnt")).Ok());
  ASSERT_TRUE(chartdata::WriteChartFile(std::span(&chart, 1), folder.File("A.WDD")).Ok());
  for (const char* other : {"c.tsj", "d.DDD", "notes.txt", "qnt"})
    TempFolder::Write(folder.File(other), "");
  for (const char* sub : {"sub", ".hidden"}) std::filesystem::create_directories(folder.File(sub));
  ASSERT_TRUE(chartdata::WriteChartFile(std::span(&chart, 1), folder.File("sub/e.qnt")).Ok());
  const QString root = QString::fromStdString(folder.Path().string());
  EXPECT_EQ(ChartFilesIn(root), QStringList({"A.WDD", "b.qnt", "c.tsj", "d.DDD"}));

  auto texts = [](QListWidget* list) {
    QStringList t;
    for (int i = 0; i < list->count(); ++i) t << list->item(i)->text().trimmed();
    return t;
  };
  {
    TDATA_DLG dialog("Lists", false, true, true);
    TChartFileLists& lists = *dialog.Lists;
    ASSERT_TRUE(lists.SetFolder(root));
    EXPECT_EQ(texts(lists.Files), QStringList({"A.WDD", "b.qnt", "c.tsj", "d.DDD"}));
    const QStringList folders = texts(lists.Folders);
    EXPECT_EQ(folders.front(), "/");
    EXPECT_EQ(folders.back(), "sub") << "hidden folders are not offered";
    EXPECT_EQ(lists.Folders->currentItem()->text().trimmed(), QFileInfo(root).fileName());
    EXPECT_FALSE(lists.SetFolder(root + "/nothing"));
    EXPECT_EQ(lists.Folder(), root);

    emit lists.Folders->itemActivated(lists.Folders->item(lists.Folders->count() - 1));
    EXPECT_EQ(lists.Folder(), root + "/sub");
    EXPECT_EQ(texts(lists.Files), QStringList({"e.qnt"}));
    const int up = lists.Folders->count() - 2;  // the parent, just above "sub"
    emit lists.Folders->itemActivated(lists.Folders->item(up));
    EXPECT_EQ(lists.Folder(), root);

    lists.Files->setCurrentRow(1);  // a click on b.qnt
    EXPECT_EQ(dialog.DbFile->text(), root + "/b.qnt");
    ASSERT_EQ(dialog.Records->count(), 3);
    dialog.Records->setCurrentRow(1);
    EXPECT_TRUE(testing_support::WaitUntil(
        [&] { return dialog.AddToDbButton->isEnabled() && dialog.ExportButton->isEnabled(); }));
    dialog.Records->setCurrentRow(-1);
    EXPECT_TRUE(testing_support::WaitUntil([&] { return !dialog.ExportButton->isEnabled(); }));
    dialog.Records->setCurrentRow(1);
  }
  {
    TDATA_DLG again("Lists", false, true, true);
    EXPECT_EQ(again.Lists->Folder(), root);
    EXPECT_EQ(again.Lists->CurrentFile(), root + "/b.qnt");
    EXPECT_EQ(again.Records->currentItem()->text(), "Second");

    // "Find" moves the lists to the found file's folder.
    QObject scope;
    WhenModal<TD_FindRecord>(&scope, [](TD_FindRecord* finder) {
      for (int i = 0; i < finder->Files()->count(); ++i)
        if (finder->Files()->item(i)->text().endsWith("e.qnt")) finder->Files()->setCurrentRow(i);
      finder->accept();
    });
    again.FindButton->click();
    again.Glide->Stop();
    EXPECT_EQ(again.Lists->Folder(), root + "/sub");
    EXPECT_EQ(again.Lists->CurrentFile(), root + "/sub/e.qnt");
  }
  std::filesystem::remove_all(folder.File("sub"));
  TDATA_DLG gone("Lists", false, true, true);  // a remembered place that went: no error
  EXPECT_TRUE(gone.DbFile->text().isEmpty());
  EXPECT_EQ(gone.Records->count(), 0);
}

}  // namespace

namespace {

// A Vellmar Dos file with a line that does not parse lists the lines that
// do; "Add to DB" would write the file again from that list and lose the
// bad line, so it refuses and the file stays as it was. A clean file is
// written whole with the new chart at the end.
TEST(DataDialog, AddToDbNeverDropsUnreadRecords) {
  TempFolder folder;
  const chartdata::TChartRecord chart = PossibleChart("Good");
  const std::string clean = folder.File("clean.ddd");
  ASSERT_TRUE(chartdata::WriteChartFile(std::span(&chart, 1), clean).Ok());
  const std::string good = TempFolder::Read(clean);
  const std::string damaged = folder.File("damaged.ddd");
  TempFolder::Write(damaged, good + "this line is no chart\r\n" + good);

  TDATA_DLG dialog("Add", false, true, true);
  dialog.NameEdit->setText("New");
  dialog.OpenChartFile(QString::fromStdString(damaged));
  EXPECT_EQ(dialog.Records->count(), 2);
  QObject scope;
  QString warning;
  WhenModal<QMessageBox>(&scope, [&warning](QMessageBox* box) {
    warning = box->text();
    box->accept();
  });
  EXPECT_FALSE(dialog.AddToDb());
  EXPECT_TRUE(warning.startsWith("1 record(s) of")) << warning.toStdString();
  EXPECT_EQ(TempFolder::Read(damaged), good + "this line is no chart\r\n" + good);

  dialog.OpenChartFile(QString::fromStdString(clean));
  ASSERT_TRUE(dialog.AddToDb());
  const chartdata::TChartFileContents back = chartdata::ReadChartFile(clean);
  ASSERT_EQ(back.Records.size(), 2u);
  EXPECT_EQ(back.Records[1].Name.Str(), "New");
}

}  // namespace

namespace {

// The engine's numbers never follow the process locale: with LC_NUMERIC set
// to a decimal-comma locale and no guard (the programs set it back to "C"
// after QApplication, this test does not), the Vellmar Dos writer still
// writes "12:3015" and "52.1830N", and "Add to DB" on a readable file leaves
// every record readable.
TEST(DataDialog, VellmarDosFileUnderADecimalCommaLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not generated";
  struct Restore {
    std::string name;
    ~Restore() { std::setlocale(LC_NUMERIC, name.c_str()); }
  } restore{saved};
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  ASSERT_STREQ(probe, "0,5");  // the C library does follow the locale now

  TempFolder folder;
  const std::string file = folder.File("charts.ddd");
  std::vector<chartdata::TChartRecord> charts;
  for (const char* name : {"First", "Second", "Third"}) {
    charts.push_back(PossibleChart(name));
    charts.back().Time = 12.3015;
    charts.back().Latitude = 52.1830;
    charts.back().Longitude = -13.2415;
  }
  ASSERT_TRUE(chartdata::WriteChartFile(charts, file).Ok());
  EXPECT_NE(TempFolder::Read(file).find("17.5.1990.12:3015(52.1830N,13.2415W)"), std::string::npos)
      << TempFolder::Read(file);

  TDATA_DLG dialog("Locale", false, true, true);
  dialog.NameEdit->setText("Typed");
  dialog.YearEdit->setValue(2001);
  dialog.MonthEdit->setValue(3);
  dialog.DayEdit->setValue(4);
  dialog.TimeEdit->setTime(QTime(6, 7, 8));
  dialog.GreenEdit->setTime(QTime(0, 0));
  dialog.LatDeg->setValue(48);
  dialog.LatMin->setValue(8);
  dialog.LatSec->setValue(12);
  dialog.LongDeg->setValue(11);
  dialog.LongMin->setValue(34);
  dialog.LongSec->setValue(56);
  dialog.OpenChartFile(QString::fromStdString(file));
  ASSERT_EQ(dialog.Records->count(), 3);
  ASSERT_TRUE(dialog.AddToDb());

  const chartdata::TChartFileContents back = chartdata::ReadChartFile(file);
  EXPECT_TRUE(back.Unread.empty()) << TempFolder::Read(file);
  ASSERT_EQ(back.Records.size(), 4u) << TempFolder::Read(file);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(back.Records[i].Name.Str());
    EXPECT_EQ(back.Records[i].Name.Str(), charts[i].Name.Str());
    EXPECT_DOUBLE_EQ(back.Records[i].Time, 12.3015);
    EXPECT_DOUBLE_EQ(back.Records[i].Latitude, 52.1830);
    EXPECT_DOUBLE_EQ(back.Records[i].Longitude, -13.2415);
  }
  const chartdata::TChartRecord& typed = back.Records[3];
  EXPECT_EQ(typed.Name.Str(), "Typed");
  EXPECT_EQ(typed.Year, 2001);
  EXPECT_EQ(typed.Month, 3);
  EXPECT_EQ(typed.Day, 4);
  EXPECT_DOUBLE_EQ(typed.Time, 6.0708);
  EXPECT_DOUBLE_EQ(typed.Latitude, 48.0812);
  EXPECT_DOUBLE_EQ(typed.Longitude, 11.3456);
}

}  // namespace

namespace {

// Presses "Break" as soon as the progress window shows.
class BreakOnShow : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) common_ui::TTT_Progr::Instance().BreakClicked();
    return QObject::eventFilter(watched, event);
  }
};

// The finder scans the folder chosen in its folder list; a long scan shows
// the progress window, whose "Break" stops it with the files found so far,
// and the finder says the list is not complete.
TEST(FindRecordDialog, FolderListsScanAndBreakStopsALongScan) {
  TempFolder folder;
  const chartdata::TChartRecord chart = PossibleChart();
  for (const char* file : {"a.qnt", "one/b.qnt", "two/c.qnt", "two/three/d.qnt"}) {
    std::filesystem::create_directories(std::filesystem::path(folder.File(file)).parent_path());
    ASSERT_TRUE(chartdata::WriteChartFile(std::span(&chart, 1), folder.File(file)).Ok());
  }
  const QString root = QString::fromStdString(folder.Path().string());
  TD_FindRecord whole(root);
  whole.Scan();
  EXPECT_EQ(whole.Files()->count(), 4);
  EXPECT_TRUE(whole.ScanNote()->isHidden());

  // Going down a folder in the finder's folder list scans that folder.
  QListWidget* folders = whole.Lists()->Folders;
  EXPECT_EQ(whole.Lists()->Folder(), root);
  EXPECT_TRUE(whole.Lists()->Files->isHidden());
  emit folders->itemActivated(folders->item(folders->count() - 1));  // "two", the last
  ASSERT_EQ(whole.Files()->count(), 2);
  EXPECT_EQ(whole.Files()->item(0)->text(), root + "/two/c.qnt");
  EXPECT_EQ(whole.Files()->item(1)->text(), root + "/two/three/d.qnt");

  BreakOnShow breaker;
  common_ui::TTT_Progr::Instance().installEventFilter(&breaker);
  TD_FindRecord cut(root);
  cut.ProgressDelayMs = 0;  // as if the scan had run long
  cut.Scan();
  common_ui::TTT_Progr::Instance().removeEventFilter(&breaker);
  EXPECT_EQ(cut.Files()->count(), 1);
  EXPECT_FALSE(cut.ScanNote()->isHidden());
  EXPECT_TRUE(cut.ScanNote()->text().startsWith("The search was stopped"));
  EXPECT_TRUE(common_ui::TTT_Progr::Instance().isHidden());
}

}  // namespace
