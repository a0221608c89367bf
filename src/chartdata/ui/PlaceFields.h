#pragma once
// The fields of a place shared by the data entry dialog and the computer
// location dialog: an angle as degrees, minutes and seconds with its two
// sign choices (N/S, E/W), and a zone as hours and minutes with E/W. Values
// are sexagesimal, as in the chart record.

#include <QString>

class QRadioButton;
class QSpinBox;
class QTimeEdit;
class QWidget;

namespace chartdata_ui {

struct TAngleFields {
  QSpinBox* Deg;
  QSpinBox* Min;
  QSpinBox* Sec;
  QRadioButton* Plus;   // N or E
  QRadioButton* Minus;  // S or W

  // Up to maxDegrees (90 or 180); at the limit minutes and seconds are 0.
  TAngleFields(int maxDegrees, const QString& plus, const QString& minus);
  // The magnitude and the sign; the plus choice only for values above 0.
  void Set(double value);
  double Value() const;
  // The two sign choices side by side, exclusive of each other only.
  QWidget* Signs() const;
};

struct TZoneFields {
  QTimeEdit* Hours;    // the magnitude
  QRadioButton* East;  // "E"
  QRadioButton* West;  // "W"

  TZoneFields();
  // The magnitude; E for zero or more.
  void Set(double zone);
  double Value() const;
  QWidget* Signs() const;
};

// Two widgets side by side in one borderless row (a radio pair).
QWidget* SideBySide(QWidget* a, QWidget* b);

}  // namespace chartdata_ui
