/*
 * Wires the text rules of EditMaskRules into two QLineEdit fields. Each field keeps its value
 * apart from its text: the setters write the text, and Validate, run on every focus loss before
 * the base handler, reads the text back, storing a valid value or showing a fallback text and
 * emitting beeped.
 */
#include "common/ui/EditMasks.h"

#include <QApplication>
#include <QFocusEvent>

#include "common/Sexagesimal.h"

namespace common_ui {

THEditMask::THEditMask(QWidget* parent, EditMaskType type) : QLineEdit(parent), type_(type) {
  // The kind goes first: it sets type_ and maxValue_, which SetValue's formatting and check read.
  SetHEditMaskType(type);
  SetValue(0);
}

void THEditMask::SetHEditMaskType(EditMaskType type) {
  type_ = type;
  const HMaskKind& k = KindOf(type);
  setInputMask(QString::fromStdString(QtInputMask(k.mask)));
  maxValue_ = k.maxValue;
  if (!HParse(type_, maxValue_, text().toStdString())) ShowResetText();
}

void THEditMask::SetValue(double x) {
  value_ = x;
  const std::string t = HValueText(type_, x);
  // x is stored even when its own text fails the rule, so value_ can differ from the reset text
  // then shown.
  if (HParse(type_, maxValue_, t)) {
    setText(QString::fromStdString(t));
  } else {
    ShowResetText();
  }
}

double THEditMask::GetRealValue() const { return common::SexToDec(value_); }

void THEditMask::SetMaxValue(double x) {
  // Zero is ignored, leaving the previous maximum.
  if (x != 0) maxValue_ = x;
}

QString THEditMask::EditMask() const { return QString::fromUtf8(KindOf(type_).mask); }

void THEditMask::ShowResetText() { setText(QString::fromUtf8(KindOf(type_).resetText)); }

bool THEditMask::Validate() {
  if (auto v = HParse(type_, maxValue_, text().toStdString())) {
    value_ = *v;
    return true;
  }
  ShowResetText();
  QApplication::beep();
  emit beeped();
  return false;
}

void THEditMask::focusOutEvent(QFocusEvent* e) {
  Validate();
  QLineEdit::focusOutEvent(e);
}

TLongEditMask::TLongEditMask(QWidget* parent) : QLineEdit(parent) { ApplyBounds(); }

void TLongEditMask::SetValue(std::int32_t n) {
  value_ = n;
  // A value set from outside is also the fallback that Validate restores on a bad text.
  restoreValue_ = n;
  setText(QString::number(n));
}

void TLongEditMask::SetMaxValue(std::int32_t n) {
  maxValue_ = n;
  ApplyBounds();
}

void TLongEditMask::SetMinValue(std::int32_t n) {
  minValue_ = n;
  ApplyBounds();
}

void TLongEditMask::SetLongType(LongType type) {
  longType_ = type;
  if (type == LongType::L_1_12) {
    minValue_ = 1;
    maxValue_ = 12;
  } else if (type == LongType::L_1_31) {
    minValue_ = 1;
    maxValue_ = 31;
  }
  // For L_User the bounds set earlier stay; in every case the maximum length follows the bounds.
  ApplyBounds();
}

QString TLongEditMask::EditMask() const {
  return QString::fromStdString(LongMask(minValue_, maxValue_));
}

// Bounds 1 and 12 give a maximum length of 2 characters.
void TLongEditMask::ApplyBounds() { setMaxLength(LongMaxLength(minValue_, maxValue_)); }

bool TLongEditMask::Validate() {
  if (auto v = LongParse(minValue_, maxValue_, text().toStdString())) {
    value_ = *v;
    return true;
  }
  setText(QString::number(restoreValue_));
  value_ = restoreValue_;
  QApplication::beep();
  emit beeped();
  return false;
}

void TLongEditMask::focusOutEvent(QFocusEvent* e) {
  Validate();
  QLineEdit::focusOutEvent(e);
}

}  // namespace common_ui
