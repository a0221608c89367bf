#pragma once
// The text rules of the two masked fields, apart from any widget: which
// texts are valid, what a value looks like as text, and which mask a field
// uses. The widgets in EditMasks.h apply them; tests check them directly.

#include <cstdint>
#include <optional>
#include <string>

namespace common_ui {

enum class EditMaskType { H24, H12, L90, L180, L360, LPlusMinus360, L10000 };

struct HMaskKind {
  const char* mask;       // the field's mask, in the classic masked-edit notation
  int largestWhole;       // largest whole part (absolute value for LPlusMinus360)
  double maxValue;        // MaxValue set with the kind
  const char* resetText;  // shown when the typed text is not valid
  int wholeDigits;        // digits of the whole part in the value's text
  bool hours;             // hour layout ("h m s") or degree layout
};

const HMaskKind& KindOf(EditMaskType type);

// The text that SetValue shows for the sexagesimal value x.
std::string HValueText(EditMaskType type, double x);

// The validity rule: the sexagesimal value of a valid text, or nothing.
std::optional<double> HParse(EditMaskType type, double maxValue, const std::string& text);

// Translates a classic mask ("!99  h 99 m  99 s;1;") into Qt's input-mask
// notation: '9' (optional digit) becomes '0', '#' stays, other letters are
// escaped, the leading '!' and the ";1;" tail are dropped.
std::string QtInputMask(const std::string& classicMask);

enum class LongType { L_User, L_1_12, L_1_31 };

// "##", then one '#' less than the characters of the wider bound, then ";1;".
std::string LongMask(std::int32_t minValue, std::int32_t maxValue);
int LongMaxLength(std::int32_t minValue, std::int32_t maxValue);
std::optional<std::int32_t> LongParse(std::int32_t minValue, std::int32_t maxValue,
                                      const std::string& text);

}  // namespace common_ui
