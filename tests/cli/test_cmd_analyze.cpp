// kestrova analyze: a saved network judges further charts.

#include <gtest/gtest.h>

#include <sstream>

#include "../workflow/StudyFixtures.h"
#include "CliTestSupport.h"
#include "commands/Command.h"

namespace {

using namespace workflow::testing;

using cli_test::CliRun;
using cli_test::Kestrova;

TEST(AnalyzeCommand, SavedNetworkAnswersEveryChart) {
  ScratchDir dir;
  WriteCharts(dir.File("c.qnt"), RandomCharts(30, 8, 1));
  ASSERT_TRUE(SignModel(astro::ObjMoon).SaveToFile(dir.File("m.HYP")));
  const CliRun study =
      Kestrova({"study", "--charts", dir.File("c.qnt"), "--model", dir.File("m.HYP"), "--steps",
                "2000", "--seed", "3", "--save", dir.File("moon")});
  ASSERT_EQ(study.code, 0) << study.err;

  // Charts with the Moon in Aries (what the network learnt) and others.
  auto further = RandomCharts(3, 50, 1);
  for (const auto& c : RandomCharts(3, 51, 7)) further.push_back(c);
  further[0].Name.Assign("\xCC\xEE\xF1\xEA\xE2\xE0");  // "Москва" in 1251
  WriteCharts(dir.File("f.qnt"), further);

  const CliRun json =
      Kestrova({"analyze", "--net", dir.File("moon"), "--charts", dir.File("f.qnt"), "--json"});
  ASSERT_EQ(json.code, 0) << json.err;
  EXPECT_EQ(json.out.rfind("[\n {\"Name\":\"Москва\",\"points\":", 0), 0u) << json.out;
  EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '{'), 6);

  const CliRun text =
      Kestrova({"analyze", "--net", dir.File("moon.NN1"), "--charts", dir.File("f.qnt")});
  ASSERT_EQ(text.code, 0) << text.err;
  std::istringstream lines(text.out);
  std::vector<double> points;
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find("  WEIGHT=");
    ASSERT_NE(at, std::string::npos) << line;
    ASSERT_EQ(line.substr(line.size() - 7), " points");
    points.push_back(std::stod(line.substr(at + 9)));
  }
  ASSERT_EQ(points.size(), 6u);
  EXPECT_EQ(text.out.rfind("Москва  WEIGHT=", 0), 0u);
  // The network calls the Aries charts "Yes" more than the others.
  EXPECT_GT(points[0] + points[1] + points[2], points[3] + points[4] + points[5]);
  // The same files give the same answers.
  EXPECT_EQ(Kestrova({"analyze", "--net", dir.File("moon"), "--charts", dir.File("f.qnt")}).out,
            text.out);
}

TEST(AnalyzeCommand, BadInputGivesOneLineAndCodeTwo) {
  ScratchDir dir;
  WriteCharts(dir.File("c.qnt"), DailyCharts(2));
  const std::vector<std::vector<std::string>> cases = {
      {"analyze", "--charts", dir.File("c.qnt")},
      {"analyze", "--net", dir.File("none"), "--charts", dir.File("c.qnt")},
      {"analyze", "--net", dir.File("none"), "--charts", dir.File("c.qnt"), "extra"},
  };
  for (const auto& args : cases) {
    const CliRun r = Kestrova(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.rfind("kestrova analyze: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_NE(Kestrova({"analyze", "--help"}).out.find("BASE.NN1"), std::string::npos);
}

}  // namespace
