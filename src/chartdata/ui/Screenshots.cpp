/*
 * Builds each chart data dialog on the data files from common::DataFolder, puts it into a sample
 * state through its public accessors and actions, and saves a grab of it as a PNG in `folder`.
 * Each dialog lives in its own block, so it is destroyed before the next one is built. A failed
 * save only clears the result, and the remaining pictures are still written.
 */
#include "chartdata/ui/Screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <cstdio>

#include "astro/TimeScales.h"
#include "chartdata/ChartFileLoader.h"
#include "chartdata/ChartFileWriter.h"
#include "chartdata/ComputerLocation.h"
#include "chartdata/StandardDatabase.h"
#include "chartdata/ui/ComputerLocationDialog.h"
#include "chartdata/ui/DataDialog.h"
#include "chartdata/ui/FindRecordDialog.h"
#include "chartdata/ui/StandardDbDialog.h"
#include "chartdata/ui/TownsDialog.h"
#include "common/Folders.h"
#include "common/Strings.h"

namespace chartdata_ui {
namespace {

// The widget is shown and pending events are processed before the grab, so that its layout is
// done. A failed save prints the path to stderr and gives false.
bool Save(QWidget& w, const QString& folder, const QString& name) {
  w.show();
  QApplication::processEvents();
  const QString path = QDir(folder).filePath(name);
  if (w.grab().save(path)) return true;
  std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
  return false;
}

// Selects the first item whose text equals `text` exactly; without a match the selection stays as
// it was.
void Select(QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text) {
      list->setCurrentRow(i);
      return;
    }
}

}  // namespace

bool SaveChartDataScreenshots(const QString& folder) {
  const std::string data = common::DataFolder();
  bool ok = true;
  {
    TDD_Towns atlas(data, astro::DateToChartTime(1982, 6, 15, 12));
    // The order matters: each selection fills the next list, so the region and town can only be
    // found after their country and region are chosen.
    Select(atlas.Countries(), "Russia");
    Select(atlas.Regions(), "Moscow");
    Select(atlas.Towns(), "Moscow");
    ok &= Save(atlas, folder, "atlas.png");
  }
  // Holds the sample chart file and the location file for the blocks below, and is removed with
  // its files when the function returns.
  QTemporaryDir scratch;
  {
    const chartdata::TChartFileContents db =
        chartdata::ReadChartFile(data + std::string(chartdata::StandardDbFile));
    // At most the first 12 records; a shorter file is taken whole.
    std::vector<chartdata::TChartRecord> some(
        db.Records.begin(), db.Records.begin() + std::min<std::size_t>(12, db.Records.size()));
    const QString file = scratch.filePath("sample.qnt");
    chartdata::WriteChartFile(some, file.toStdString());
    TDATA_DLG entry("Input Data", true, true, true);
    entry.OpenChartFile(file);
    entry.Records->setCurrentRow(0);
    entry.ExportRecord();
    ok &= Save(entry, folder, "data-entry.png");
  }
  {
    const std::string stored = scratch.filePath("ComputerLocation.ini").toStdString();
    chartdata::WriteComputerLocation(stored, {"Moscow", 55.4507, 37.3704, 3.0});
    TD_Computer_Location location(stored, astro::DateToChartTime(2025, 1, 15, 12));
    ok &= Save(location, folder, "computer-location.png");
  }
  {
    TWW_Standard_DB browser(data + std::string(chartdata::StandardDbFile));
    browser.Categories()->item(1)->setCheckState(Qt::Checked);
    browser.SelectByCriteria(true);
    ok &= Save(browser, folder, "database.png");
  }
  {
    // Scan runs before Find, and the file list is only selected after the search has filled it.
    TD_FindRecord finder(QString::fromStdString(data));
    finder.Scan();
    finder.SearchText()->setText("Pasteur");
    finder.Find();
    Select(finder.Files(), QString::fromStdString(data + std::string(chartdata::StandardDbFile)));
    ok &= Save(finder, folder, "find-record.png");
  }
  return ok;
}

}  // namespace chartdata_ui
