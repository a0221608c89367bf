#include <gtest/gtest.h>

#include "CliTestSupport.h"

namespace {

using cli_test::CliRun;
using cli_test::Kestrova;

// The shipped atlas beside the test program; zones quoted from tzdata 2025b.
TEST(AtlasCommand, TownsWithTheZoneOfTheDate) {
  struct Case {
    std::vector<std::string> args;
    const char* line;  // expected in the output
  } cases[] = {
      {{"atlas", "Moscow, Russia", "--date", "1980-06-15"},
       "Moscow\tMoscow\tRussia\t55.75194\t37.61778\t+3:00\tStandart\tEurope/Moscow\n"},
      {{"atlas", "moscow", "--country", "Rus", "--date", "1982-06-15"}, "\t+4:00\tSummer\t"},
      {{"atlas", "Kathmandu", "--date", "1990-01-01"}, "\t+5:45\tStandart\tAsia/Kathmandu\n"},
      {{"atlas", "Paris, France", "--date", "1880-06-15"}, "\t+0:09:24\tLMT\tEurope/Paris\n"},
      {{"atlas", "Sydney, Australia", "--date", "2000-01-15"}, "\t+11:00\tSummer\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const CliRun r = Kestrova(c.args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("United States"), std::string::npos);  // the country filter holds
  }
}

TEST(AtlasCommand, JsonPrefixesNotesAndErrors) {
  CliRun r = Kestrova({"atlas", "London", "--date", "1950-07-15", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("{\"name\":\"London\",\"region\":\"England\",\"country\":\"United Kingdom\","
                       "\"latitude\":51.5086"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"zone\":1,\"kind\":\"Summer\",\"zoneId\":\"Europe/London\","
                       "\"beyondHistory\":false}"),
            std::string::npos)
      << r.out;

  r = Kestrova({"atlas", "Kathman", "--date", "2000-01-01"});  // no exact name: the prefix
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.rfind("Kathmandu\t", 0), 0u) << r.out;

  r = Kestrova({"atlas", "Berlin, Germany", "--date", "2050-07-01"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.err.find("after the end of the zone history of Europe/Berlin"), std::string::npos);

  r = Kestrova({"atlas", "Xyzzyville", "--date", "2000-01-01"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("no town \"Xyzzyville\" in the atlas"), std::string::npos);
  EXPECT_EQ(Kestrova({"atlas", "Paris", "--date", "2001-02-29"}).code, 2);
  EXPECT_EQ(Kestrova({"atlas"}).code, 2);
  r = Kestrova({"atlas", "Paris", "--atlas", "/nonexistent"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("no atlas in /nonexistent/"), std::string::npos);
}

}  // namespace
