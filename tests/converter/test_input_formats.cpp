// The command line's choice of an input format: by name, by extension, and
// by the Solar Fire record-size rule for ".cht" files.

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "converter/InputFormats.h"

namespace converter {
namespace {

TEST(InputFormats, ChosenByNameOrExtension) {
  converter_test::TempDir dir;
  struct Case {
    const char* file;
    std::optional<std::string> from;
    const char* expected;  // nullptr: refused
  };
  const std::string size115 = std::string(115 * 2, '\0');  // only 115 divides 230
  const std::string size0 = "";                            // every size divides 0
  // For .cht files the size decides. 230 bytes is 2 × 115 and fits only variant 1-2. 0 bytes fits
  // every variant and is refused, and so is a missing file.
  converter_test::WriteBytes(dir / "a.cht", size115);
  converter_test::WriteBytes(dir / "b.CHT", size0);
  // Extensions match in any letter case. A .txt needs a format name, which also ignores case and
  // maps "ZET" to "zbs". A given name beats the extension, and an unknown name is refused with an
  // error.
  const Case cases[] = {
      {"x.asc", std::nullopt, "asc"},         {"x.QCK", std::nullopt, "qck"},
      {"x.zbs", std::nullopt, "zbs"},         {"x.qnt", std::nullopt, "qnt"},
      {"x.wdd", std::nullopt, "wdd"},         {"x.TSJ", std::nullopt, "tsj"},
      {"x.ddd", std::nullopt, "ddd"},         {"x.csv", std::nullopt, "csv"},
      {"x.txt", std::nullopt, nullptr},       {"x.txt", std::string("ZET"), "zbs"},
      {"x.asc", std::string("sf5"), "sf5"},   {"x.asc", std::string("nope"), nullptr},
      {"a.cht", std::nullopt, "sf12"},        {"b.CHT", std::nullopt, nullptr},
      {"missing.cht", std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    const TInputFormat* f = ChooseInputFormat(dir / c.file, c.from, error);
    if (c.expected) {
      ASSERT_NE(f, nullptr) << error;
      EXPECT_EQ(f->Name, c.expected);
    } else {
      EXPECT_EQ(f, nullptr);
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(InputFormats, RecordVariantOnlyWhenTheSizeLeavesNoDoubt) {
  // 330 = 3 × 110 but is no multiple of 115 or 292. 584 = 2 × 292 only. 12650 is a multiple of
  // both 115 and 110.
  EXPECT_EQ(RecordVariantOfSize(110 * 3), TSourceFormat::SolarFireV34);
  EXPECT_EQ(RecordVariantOfSize(292 * 2), TSourceFormat::SolarFireV5);
  EXPECT_EQ(RecordVariantOfSize(115 * 110), std::nullopt);  // both divide
  EXPECT_EQ(RecordVariantOfSize(7), std::nullopt);          // none divides
}

}  // namespace
}  // namespace converter
