// The network's input source over a natal person.

#include <gtest/gtest.h>

#include "StudyFixtures.h"
#include "chartdata/ChartRecord.h"
#include "common/Sexagesimal.h"
#include "natal/NatalPerson.h"
#include "workflow/NatalPersonInput.h"

namespace workflow {
namespace {

using common::NotComputed;

TEST(NatalPersonInput, CountFollowsTheModelValuesTheFactors) {
  natal::TNatalPerson p = natal::TNatalPerson::Create();
  TNatalPersonInput none(p);
  EXPECT_EQ(none.InputCount(), 0);

  natal::TEvList model;
  natal::TEvRecord anySign = testing::InSign(astro::ObjSun, 1);
  anySign.Position.P3 = natal::TEvSet::Range(1, 12);
  model.Add(anySign);
  model.Add(testing::InSign(astro::ObjSun, 5));  // not in Leo in December
  p = natal::TNatalPerson::CreateFromChart(testing::Chart(1950, 12, 24, 14.3, "Test", 1.0),
                                           NotComputed, 0, 0);
  p.ComputeFactors(model);
  TNatalPersonInput input(p);
  EXPECT_EQ(input.InputCount(), 2);
  EXPECT_EQ(input.InputValue(1), 1.0);
  EXPECT_EQ(input.InputValue(2), 0.0);
  EXPECT_EQ(input.InputName(1), "Test");
  ASSERT_NE(input.InputBytes(), nullptr);
  EXPECT_EQ(input.InputBytes()[0], 1);

  // The model grows before the factors are recomputed: the count follows the
  // model, the missing value reads 0 and the byte view is withheld.
  model.Add(testing::InSign(astro::ObjMoon, 3));
  EXPECT_EQ(input.InputCount(), 3);
  EXPECT_EQ(input.InputValue(3), 0.0);
  EXPECT_EQ(input.InputValue(0), 0.0);
  EXPECT_EQ(input.InputBytes(), nullptr);
}

}  // namespace
}  // namespace workflow
