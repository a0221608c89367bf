// The reasons a chart's date is refused: a day its month lacks, or a date
// before the calendar computations' first year, named as such.

#include <gtest/gtest.h>

#include "astro/BirthCheck.h"

namespace astro {
namespace {

TEST(BirthCheck, ARefusedDateNamesItsReason) {
  const struct {
    int year, month, day;
    const char* problem;
  } cases[] = {
      {2001, 2, 29, "day 29 does not exist in month 2 of 2001"},
      {1990, 4, 31, "day 31 does not exist in month 4 of 1990"},
      {-4800, 6, 15, "the date -4800-6-15 is before -4713, the first year the calendar"},
      {-9999, 12, 31, "the date -9999-12-31 is before -4713"},
      {-4800, 6, 31, "day 31 does not exist in month 6 of -4800"},
      {-4713, 6, 15, ""},
      {2024, 2, 29, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                 std::to_string(c.day));
    common::TBirthData b;
    b.Year = c.year;
    b.Month = c.month;
    b.Day = c.day;
    b.Time = 12;
    const std::string problem = BirthDataProblem(b);
    if (*c.problem == '\0')
      EXPECT_EQ(problem, "");
    else
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

}  // namespace
}  // namespace astro
