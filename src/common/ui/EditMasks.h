#pragma once
// Masked fields for sexagesimal values (hours or degrees with minutes and
// seconds) and for whole numbers within bounds. A text that is not valid
// when the field loses the focus is replaced (reset text, or the last value
// set from outside) and the system beeps.

#include <QLineEdit>
#include <cstdint>

#include "common/ui/EditMaskRules.h"

namespace common_ui {

class THEditMask : public QLineEdit {
  Q_OBJECT
 public:
  explicit THEditMask(QWidget* parent = nullptr, EditMaskType type = EditMaskType::H24);

  void SetHEditMaskType(EditMaskType type);
  EditMaskType GetHEditMaskType() const { return type_; }
  void SetValue(double x);
  double GetValue() const { return value_; }
  double GetRealValue() const;
  void SetMaxValue(double x);
  double GetMaxValue() const { return maxValue_; }
  // The classic mask of the current kind (as shown in the kind table).
  QString EditMask() const;

  // Runs the validity rule on the current text: stores the value when valid,
  // shows the reset text otherwise. Returns whether the text was valid.
  bool Validate();

 signals:
  void beeped();

 protected:
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void ShowResetText();
  EditMaskType type_;
  double value_ = 0;
  double maxValue_ = 24;
};

class TLongEditMask : public QLineEdit {
  Q_OBJECT
 public:
  explicit TLongEditMask(QWidget* parent = nullptr);

  void SetValue(std::int32_t n);
  std::int32_t GetValue() const { return value_; }
  void SetMaxValue(std::int32_t n);
  std::int32_t GetMaxValue() const { return maxValue_; }
  void SetMinValue(std::int32_t n);
  std::int32_t GetMinValue() const { return minValue_; }
  void SetLongType(LongType type);
  LongType GetLongType() const { return longType_; }
  QString EditMask() const;

  bool Validate();

 signals:
  void beeped();

 protected:
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void ApplyBounds();
  std::int32_t value_ = 0;
  std::int32_t restoreValue_ = 0;
  std::int32_t minValue_ = 0;
  std::int32_t maxValue_ = 0;
  LongType longType_ = LongType::L_User;
};

}  // namespace common_ui
