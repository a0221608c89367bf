/*
 * Tests the edit-mask rules and the two Qt mask fields. HParse checks sexagesimal texts against
 * each mask kind's limits. Mask strings are converted to Qt input-mask notation. THEditMask and
 * TLongEditMask are checked for what they show, the value they keep, and the beeped signal when a
 * text fails Validate.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "common/ui/EditMasks.h"

using common_ui::EditMaskType;

namespace {

// The masks end in a blank cell; compare what the user reads.
std::string Shown(const QLineEdit& f) { return f.text().trimmed().toStdString(); }

// value is in sexagesimal form: 23.60 means 23 h 60 min, not a decimal fraction.
struct HCase {
  const char* name;
  EditMaskType type;
  const char* text;
  bool valid;
  double value;
};

TEST(EditMaskRules, SexagesimalTextsAgainstTheKindLimits) {
  const HCase cases[] = {
      {"45 deg 61 min is not an angle", EditMaskType::L90, "45  \xC2\xB0 61 '  00 \"", false, 0},
      {"24 h is above the largest hour", EditMaskType::H24, "24  h 00 m  00 s", false, 0},
      {"23 h 60 min passes", EditMaskType::H24, "23  h 60 m  00 s", true, 23.60},
      {"60 seconds pass", EditMaskType::L360, "010  \xC2\xB0 00 '  60 \"", true, 10.0060},
      {"12 h on the 12-hour clock", EditMaskType::H12, "12  h 00 m  00 s", false, 0},
      {"negative degrees", EditMaskType::LPlusMinus360, "-120  \xC2\xB0 30 '  00 \"", true,
       -120.30},
      {"-360 is too far", EditMaskType::LPlusMinus360, "-360  \xC2\xB0 00 '  00 \"", false, 0},
      {"10000 degrees is the most", EditMaskType::L10000, "10000  \xC2\xB0 00 '  00 \"", true,
       10000},
      {"above MaxValue", EditMaskType::L10000, "10000  \xC2\xB0 00 '  01 \"", false, 0},
      {"empty", EditMaskType::H24, "", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The limit passed in is the kind's own maxValue from KindOf, so each case tests that table
    // entry.
    auto v = common_ui::HParse(c.type, common_ui::KindOf(c.type).maxValue, c.text);
    ASSERT_EQ(v.has_value(), c.valid);
    if (c.valid) {
      EXPECT_NEAR(*v, c.value, 1e-9);
    }
  }
}

TEST(EditMaskRules, MasksInQtNotation) {
  // In this conversion '9' becomes '0', the letters h, m and s are escaped, the leading '!' is
  // dropped, and the ";1;" tail becomes "; ".
  EXPECT_EQ(common_ui::QtInputMask("!99  h 99 m  99 s;1;"), "00  \\h 00 \\m  00 \\s; ");
  EXPECT_EQ(common_ui::LongMask(0, 3500), "#####;1;");
  EXPECT_EQ(common_ui::LongMask(1, 12), "###;1;");
  EXPECT_EQ(common_ui::LongMaxLength(-20000, 5), 5);
}

TEST(THEditMask, ValueTextsAndResetOnLeaving) {
  common_ui::THEditMask f(nullptr, EditMaskType::L90);
  f.SetValue(45.3015);
  EXPECT_EQ(Shown(f), "45  \xC2\xB0 30 '  15 \"");
  EXPECT_NEAR(f.GetRealValue(), 45 + 30 / 60.0 + 15 / 3600.0, 1e-12);

  QSignalSpy beeps(&f, &common_ui::THEditMask::beeped);
  f.setText("45  \xC2\xB0 61 '  00 \"");
  EXPECT_FALSE(f.Validate());
  EXPECT_EQ(Shown(f), "00  \xC2\xB0 00 '  00 \"");
  EXPECT_EQ(beeps.count(), 1);

  common_ui::THEditMask h(nullptr, EditMaskType::H24);
  h.setText("23  h 60 m  00 s");
  EXPECT_TRUE(h.Validate());
  EXPECT_NEAR(h.GetValue(), 23.60, 1e-12);
  // GetValue keeps the sexagesimal 23.60, while GetRealValue converts it: 23 + 60/60 = 24 hours.
  EXPECT_NEAR(h.GetRealValue(), 24.0, 1e-12);
  h.SetValue(24.0);  // not a valid text: the reset text shows, the value stays
  EXPECT_EQ(Shown(h), "12  h 00 m  00 s");
  EXPECT_EQ(h.GetValue(), 24.0);
}

TEST(THEditMask, MaxValueZeroIsIgnored) {
  common_ui::THEditMask f(nullptr, EditMaskType::L180);
  EXPECT_EQ(f.GetMaxValue(), 180);
  // A maximum of 0 is ignored and the kind's default of 180 stays. Any other value replaces it.
  f.SetMaxValue(0);
  EXPECT_EQ(f.GetMaxValue(), 180);
  f.SetMaxValue(100);
  EXPECT_EQ(f.GetMaxValue(), 100);
}

TEST(TLongEditMask, OutOfRangeRestoresTheLastValueSet) {
  common_ui::TLongEditMask f;
  // The L_1_12 type allows 1..12, so the field also takes at most 2 characters (checked below).
  f.SetLongType(common_ui::LongType::L_1_12);
  f.SetValue(7);
  QSignalSpy beeps(&f, &common_ui::TLongEditMask::beeped);
  f.setText("13");
  EXPECT_FALSE(f.Validate());
  // A failed Validate restores the last value set through SetValue, here 7, not the last valid
  // text.
  EXPECT_EQ(f.text(), "7");
  EXPECT_EQ(f.GetValue(), 7);
  EXPECT_EQ(beeps.count(), 1);
  f.setText("12");
  EXPECT_TRUE(f.Validate());
  EXPECT_EQ(f.GetValue(), 12);
  EXPECT_EQ(f.maxLength(), 2);
}

}  // namespace
