#pragma once
// The atlas dialog ("Atlas"): a country, one of its regions, one of its
// towns, or a town found by the search box across all countries ("zur":
// Zürich, Switzerland, ...); OK gives the town's name, coordinates and, when
// "Read Time Zone" is checked, the zone in force on the date asked for with
// the zone's history, so that a caller can take the zone of a clock time.

#include <QDialog>
#include <memory>
#include <string>

#include "chartdata/Atlas.h"
#include "chartdata/AtlasNames.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace chartdata_ui {

struct TTownChoice {
  std::string Place;        // the town's name, 1251 bytes (ASCII form)
  std::string Written;      // the town's name as written, UTF-8
  double Latitude = 1e10;   // sexagesimal, north positive
  double Longitude = 1e10;  // sexagesimal, east positive
  double Zone = 1e10;       // sexagesimal hours east; 1e10 when not asked for or unknown
  // With the zone: its history and the instants of its changes (ZoneHistory.h).
  std::string History, Changes;
};

class TDD_Towns : public QDialog {
  Q_OBJECT
 public:
  // `folder` holds TOWNS.NDX and TOWNS.ND; T is the chart time of the date.
  TDD_Towns(const std::string& folder, double T, QWidget* parent = nullptr);
  ~TDD_Towns() override;

  TTownChoice Choice() const;
  // What the atlas could not read (damaged lines), one message per line.
  QStringList Problems() const { return problems_; }

  QListWidget* Countries() const { return countries_; }
  QListWidget* Regions() const { return regions_; }
  QListWidget* Towns() const { return towns_; }
  // The search across all countries and regions, and what it found.
  QLineEdit* AllSearch() const { return allSearch_; }
  QListWidget* Found() const { return found_; }
  QCheckBox* ReadTimeZone() const { return readZone_; }
  QLabel* Information() const { return info_; }

 private:
  void ShowCountry(int row);
  void ShowRegion(int row);
  void ShowTown(int row);
  void Search(QListWidget* list, const QString& text, bool next);
  void SearchAll(const QString& text);
  void ShowFound(int row);
  QString TownText(int row) const;
  void Rebuild();
  void Remember();

  std::string folder_;
  double T_;
  chartdata::TAtlasIndex index_;
  std::unique_ptr<common::TMultiFile> file_;
  chartdata::TRegionTowns region_;
  chartdata::TAtlasNames names_;
  std::vector<const chartdata::TAtlasTown*> foundTowns_;
  QStringList problems_;
  QListWidget* countries_;
  QListWidget* regions_;
  QListWidget* towns_;
  QLineEdit* countrySearch_;
  QLineEdit* regionSearch_;
  QLineEdit* townSearch_;
  QLineEdit* allSearch_;
  QListWidget* found_;
  QLabel* info_;
  QCheckBox* readZone_;
};

// Runs the atlas modally; true on OK with a town chosen (its choice in
// `choice`). Remembers the country, region and town for the next call.
bool ChooseTown(QWidget* parent, double T, TTownChoice& choice);

}  // namespace chartdata_ui
