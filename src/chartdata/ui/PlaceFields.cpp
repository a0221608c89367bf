/*
 * Builds the spin boxes, time edit and radio pairs of an angle and a zone, and converts between
 * them and signed sexagesimal values, the sign being held by the radio choice.
 */
#include "chartdata/ui/PlaceFields.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <algorithm>
#include <cmath>

#include "common/Sexagesimal.h"

namespace chartdata_ui {
namespace {

QSpinBox* Spin(int max) {
  auto* s = new QSpinBox;
  s->setRange(0, max);
  return s;
}

}  // namespace

QWidget* SideBySide(QWidget* a, QWidget* b) {
  auto* w = new QWidget;
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(a);
  l->addWidget(b);
  return w;
}

TAngleFields::TAngleFields(int maxDegrees, const QString& plus, const QString& minus)
    : Deg(Spin(maxDegrees)),
      Min(Spin(59)),
      Sec(Spin(59)),
      Plus(new QRadioButton(plus)),
      Minus(new QRadioButton(minus)) {
  Plus->setChecked(true);
  QSpinBox* min = Min;
  QSpinBox* sec = Sec;
  // Reaching the limit lowers the minutes' and seconds' maximum to 0, which clamps them, so 90
  // degrees of latitude cannot carry minutes.
  QObject::connect(Deg, &QSpinBox::valueChanged, Deg, [min, sec, maxDegrees](int d) {
    min->setMaximum(d == maxDegrees ? 0 : 59);
    sec->setMaximum(d == maxDegrees ? 0 : 59);
  });
}

void TAngleFields::Set(double value) {
  const common::SexParts p = common::SplitSexParts(value);
  // Degrees are set first so the limit on minutes and seconds is lifted beforehand: with 90 shown,
  // setting 30 minutes before 45 degrees would clamp the minutes to 0.
  Deg->setValue(p.Whole);
  Min->setValue(p.Minutes);
  Sec->setValue(p.Seconds);
  (value > 0 ? Plus : Minus)->setChecked(true);
}

double TAngleFields::Value() const {
  const double v = common::MakeSex(Deg->value(), Min->value(), Sec->value());
  return Minus->isChecked() ? -v : v;
}

QWidget* TAngleFields::Signs() const { return SideBySide(Plus, Minus); }

TZoneFields::TZoneFields()
    : Hours(new QTimeEdit(QTime(0, 0))), East(new QRadioButton("E")), West(new QRadioButton("W")) {
  Hours->setDisplayFormat("HH:mm");
  East->setChecked(true);
}

void TZoneFields::Set(double zone) {
  const common::SexParts p = common::SplitSexParts(std::fabs(zone));
  // Each part is capped to what QTime holds, so a magnitude of 24 hours or more shows as 23 hours.
  Hours->setTime(QTime(std::min(p.Whole, 23), std::min(p.Minutes, 59), std::min(p.Seconds, 59)));
  (zone >= 0 ? East : West)->setChecked(true);
}

double TZoneFields::Value() const {
  const QTime t = Hours->time();
  const double z = common::MakeSex(t.hour(), t.minute(), t.second());
  return West->isChecked() ? -z : z;
}

QWidget* TZoneFields::Signs() const { return SideBySide(East, West); }

}  // namespace chartdata_ui
