#pragma once
// The computer's location ("Computer Location"): the place, coordinates and
// zone that "Here and Now" of the data entry dialog puts on a chart. It is a
// setting of the user, stored in the user's configuration folder
// (chartdata/ComputerLocation.h).

#include <QDialog>
#include <string>

#include "chartdata/ComputerLocation.h"
#include "chartdata/ui/PlaceFields.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace chartdata_ui {

// The file of the stored location: ComputerLocation.ini in the user's
// configuration folder (created when missing).
std::string ComputerLocationPath();

// The location the computer is at: the stored one, or (nothing stored, or a
// damaged file, whose reason goes to `problem`) the default of the
// computer's time zone now.
chartdata::TComputerLocation CurrentComputerLocation(const std::string& path,
                                                     QString* problem = nullptr);

class TD_Computer_Location : public QDialog {
  Q_OBJECT
 public:
  // T: the chart time of the date whose zone the atlas gives.
  TD_Computer_Location(const std::string& path, double T, QWidget* parent = nullptr);

  void SetLocation(const chartdata::TComputerLocation& location);
  chartdata::TComputerLocation Location() const;
  // Stores the fields; false (with the reason shown) when that failed.
  bool Store();

  QLineEdit* PlaceEdit;
  TAngleFields Latitude{90, "N", "S"};
  TAngleFields Longitude{180, "E", "W"};
  TZoneFields Zone;
  QPushButton* AtlasButton;
  QLabel* Problem;  // why the stored location could not be read

 private:
  void ChooseFromAtlas();

  std::string path_;
  double T_;
};

// Shows the dialog on the stored location; OK stores the fields. True on OK
// with the location stored.
bool EditComputerLocation(QWidget* parent, double T, const std::string& path);

}  // namespace chartdata_ui
