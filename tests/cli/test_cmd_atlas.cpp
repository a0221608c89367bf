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
  EXPECT_NE(r.out.find("{\"name\":\"London\",\"ascii\":\"London\",\"region\":\"England\","
                       "\"country\":\"United Kingdom\",\"latitude\":51.5086"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"zone\":1,\"kind\":\"Summer\",\"zoneId\":\"Europe/London\","
                       "\"beyondHistory\":false,\"exact\":true}"),
            std::string::npos)
      << r.out;

  r = Kestrova({"atlas", "Kathman", "--date", "2000-01-01"});  // no exact name: the prefix
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.rfind("Kathmandu\t", 0), 0u) << r.out;

  r = Kestrova({"atlas", "Berlin, Germany", "--date", "2150-07-01"});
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

// A refused --date says why: its form, the atlas's years, or the day.
TEST(AtlasCommand, ARefusedDateSaysWhy) {
  const struct {
    const char *date, *says;
  } cases[] = {
      {"9000-01-01", "is outside the years -4000 to 8000 the atlas covers"},
      {"-4500-06-15", "is outside the years -4000 to 8000"},
      {"2001-02-29", "day 29 does not exist in month 2 of 2001"},
      {"2001-13-01", "is not a date YYYY-MM-DD"},
      {"1 May 2001", "is not a date YYYY-MM-DD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    const CliRun r = Kestrova({"atlas", "Paris", "--date", c.date});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

// Names as researchers write them, against GeoNames' names as written
// (cities.csv) and tzdata 2025b.
TEST(AtlasCommand, NamesAsWrittenAndCountryAliases) {
  struct Case {
    std::vector<std::string> args;
    const char* first;  // the first line of the output begins with it
  } cases[] = {
      {{"atlas", "Köln"}, "Köln\tNorth Rhine-Westphalia\tGermany\t"},
      {{"atlas", "Koeln"}, "Köln\tNorth Rhine-Westphalia\tGermany\t"},
      {{"atlas", "Zürich"}, "Zürich\tZurich\tSwitzerland\t"},
      {{"atlas", "Zurich"}, "Zürich\tZurich\tSwitzerland\t"},
      {{"atlas", "ZUERICH"}, "Zürich\tZurich\tSwitzerland\t"},
      {{"atlas", "São Paulo"}, "São Paulo\tSão Paulo\tBrazil\t"},
      {{"atlas", "Sao Paulo"}, "São Paulo\tSão Paulo\tBrazil\t"},
      {{"atlas", "Bogotá"}, "Bogotá\tBogota D.C.\tColombia\t"},
      {{"atlas", "Thanh Hóa"}, "Thanh Hóa\tThanh Hóa Province\tVietnam\t"},
      {{"atlas", "Amsterdam", "--country", "Netherlands"}, "Amsterdam\tNorth Holland\t"},
      {{"atlas", "Amsterdam, NL"}, "Amsterdam\tNorth Holland\tThe Netherlands\t"},
      {{"atlas", "Lyon", "--country", "FRA"}, "Lyon\t"},
      // Summer time after 2037 (tzdata: EDT, -4 h, from 2040-03-11).
      {{"atlas", "New York City", "--date", "2040-07-01"},
       "New York City\tNew York\tUnited States"
       "\t40.71417\t-74.00583\t-4:00\tSummer"},
      // Local mean time across the date line: tzdata's Apia LMT +12:33:04
      // until 1892-07-04, then -11:26:56.
      {{"atlas", "Apia", "--date", "1890-06-01"},
       "Apia\tTuamasaga\tSamoa\t-13.83333\t-171.76667"
       "\t+12:33:04\tLMT\t"},
      {{"atlas", "Apia", "--date", "1893-06-01"},
       "Apia\tTuamasaga\tSamoa\t-13.83333\t-171.76667"
       "\t-11:27:04\tLMT\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const CliRun r = Kestrova(c.args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind(c.first, 0), 0u) << r.out;
    EXPECT_EQ(r.err.find("after the end of the zone history"), std::string::npos) << r.err;
  }

  // The exact name first, then the names that begin with it.
  CliRun r = Kestrova({"atlas", "Paris"});
  EXPECT_EQ(r.out.rfind("Paris\tÎle-de-France\tFrance\t", 0), 0u) << r.out;
  EXPECT_LT(r.out.find("Paris\tTexas"), r.out.find("Paris 10e Arrondissement"));
  // The atlas has no names of other languages: Wien is only the start of a name.
  r = Kestrova({"atlas", "Wien"});
  EXPECT_NE(r.err.find("no town is named \"Wien\"; the towns whose names begin with it"),
            std::string::npos)
      << r.err;
}

}  // namespace
