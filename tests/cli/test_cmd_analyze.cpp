// kestrova analyze: a saved network judges further charts.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "../workflow/StudyFixtures.h"
#include "CliTestSupport.h"
#include "commands/Command.h"
#include "common/NumberText.h"

namespace {

// The number at the start of `text` ("51.23 points").
double Leading(std::string_view text) {
  // An argument with no space makes find return npos, so substr takes the whole text; an
  // unparsable number records a non-fatal failure and yields 0, so the caller's loop goes on.
  double v = 0;
  EXPECT_TRUE(common::ParseNumber(text.substr(0, text.find(' ')), v)) << text;
  return v;
}

using namespace workflow::testing;

using cli_test::CliRun;
using cli_test::Kestrova;

// A network trained on Moon-in-Aries charts, saved as dir/moon.
void SaveMoonNetwork(const ScratchDir& dir) {
  // study reads both the charts and the model from disk, so each is written into the scratch
  // directory first.
  WriteCharts(dir.File("c.qnt"), RandomCharts(30, 8, 1));
  ASSERT_TRUE(SignModel(astro::ObjMoon).SaveToFile(dir.File("m.HYP")));
  // The fixed --steps and --seed make the training repeat, so the saved network gives the same
  // answers on each run.
  const CliRun study =
      Kestrova({"study", "--charts", dir.File("c.qnt"), "--model", dir.File("m.HYP"), "--steps",
                "2000", "--seed", "3", "--save", dir.File("moon")});
  // An ASSERT in a void helper only leaves the helper, which is why callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_EQ(study.code, 0) << study.err;
}

TEST(AnalyzeCommand, SavedNetworkAnswersEveryChart) {
  ScratchDir dir;
  // Stops the test here if the helper failed, since without a saved network every later check
  // would fail for an unrelated reason.
  ASSERT_NO_FATAL_FAILURE(SaveMoonNetwork(dir));

  // Charts with the Moon in Aries (what the network learnt) and others.
  auto further = RandomCharts(3, 50, 1);
  // Three more charts go after the first three, six in all; the sums compared below rely on the
  // Aries charts staying at indices 0 to 2.
  for (const auto& c : RandomCharts(3, 51, 7)) further.push_back(c);
  further[0].Name.Assign("\xCC\xEE\xF1\xEA\xE2\xE0");  // "Москва" in 1251
  WriteCharts(dir.File("f.qnt"), further);

  // --net takes the base name here and the name with .NN1 below, and the two outputs are compared
  // at the end.
  const CliRun json =
      Kestrova({"analyze", "--net", dir.File("moon"), "--charts", dir.File("f.qnt"), "--json"});
  ASSERT_EQ(json.code, 0) << json.err;
  // rfind(prefix, 0) == 0 is a starts-with test: the output must open with the renamed first
  // chart, its name printed as UTF-8.
  EXPECT_EQ(json.out.rfind("[\n {\"Name\":\"Москва\",\"points\":", 0), 0u) << json.out;
  // One JSON object per chart, six in all, as long as no printed name holds a brace.
  EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '{'), 6);

  const CliRun text =
      Kestrova({"analyze", "--net", dir.File("moon.NN1"), "--charts", dir.File("f.qnt")});
  ASSERT_EQ(text.code, 0) << text.err;
  std::istringstream lines(text.out);
  std::vector<double> points;
  for (std::string line; std::getline(lines, line);) {
    // Each text line reads "NAME  WEIGHT=<number> points"; at + 9 skips the two spaces and the
    // seven characters of "WEIGHT=".
    const auto at = line.find("  WEIGHT=");
    ASSERT_NE(at, std::string::npos) << line;
    ASSERT_EQ(line.substr(line.size() - 7), " points");
    points.push_back(Leading(std::string_view(line).substr(at + 9)));
  }
  ASSERT_EQ(points.size(), 6u);
  EXPECT_EQ(text.out.rfind("Москва  WEIGHT=", 0), 0u);
  // The network calls the Aries charts "Yes" more than the others.
  EXPECT_GT(points[0] + points[1] + points[2], points[3] + points[4] + points[5]);
  // The same files give the same answers.
  EXPECT_EQ(Kestrova({"analyze", "--net", dir.File("moon"), "--charts", dir.File("f.qnt")}).out,
            text.out);
}

// Each case must fail with exit code 2 and exactly one line on stderr that starts with the
// command's prefix: no --net, a --net file that does not exist, and a stray positional argument.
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

// getline drops the final newline without adding an empty element, so the count equals the number
// of printed lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(AnalyzeCommand, SpanGivesOneAnswerPerEvenlySpacedMoment) {
  ScratchDir dir;
  ASSERT_NO_FATAL_FAILURE(SaveMoonNetwork(dir));
  const std::vector<std::string> span = {"analyze", "--net", dir.File("moon"), "--span",
                                         "--zone",  "5:30",  "--lat",          "28.61",
                                         "--lon",   "77.21", "--points",       "10"};
  // args is a copy of span, so options from one call never carry over to the next.
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = span;
    args.insert(args.end(), more.begin(), more.end());
    return Kestrova(args);
  };
  const CliRun text = with({"--from", "2024-03-01 00:00", "--to", "2024-03-02 00:00"});
  ASSERT_EQ(text.code, 0) << text.err;
  const std::vector<std::string> lines = Lines(text.out);
  // --points 10 gives ten lines, both ends included: 24 h over 9 intervals is 160 min, the 2 h 40
  // min step listed below.
  ASSERT_EQ(lines.size(), 10u) << text.out;
  // One day in ten points: 2 h 40 min apart, from the first moment to the last.
  const char* moments[] = {"2024-03-01 00:00:00", "2024-03-01 02:40:00", "2024-03-01 05:20:00",
                           "2024-03-01 08:00:00", "2024-03-01 10:40:00", "2024-03-01 13:20:00",
                           "2024-03-01 16:00:00", "2024-03-01 18:40:00", "2024-03-01 21:20:00",
                           "2024-03-02 00:00:00"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(lines[i].rfind(std::string(moments[i]) + "  ", 0), 0u);
    EXPECT_EQ(lines[i].substr(lines[i].size() - 7), " points");
  }

  // Ends in the wrong order: exchanged, with a note.
  const CliRun reversed = with({"--from", "2024-03-02 00:00", "--to", "2024-03-01 00:00"});
  EXPECT_EQ(reversed.code, 0);
  // Swapped ends change only stderr: stdout is identical and the exit code stays 0.
  EXPECT_EQ(reversed.out, text.out);
  EXPECT_NE(reversed.err.find("exchanged"), std::string::npos) << reversed.err;

  const CliRun csv = with({"--from", "2024-03-01 00:00", "--to", "2024-03-02 00:00", "--csv"});
  ASSERT_EQ(csv.code, 0) << csv.err;
  EXPECT_EQ(csv.out.rfind("moment,T,points\n2024-03-01 00:00:00,", 0), 0u) << csv.out;
  // The CSV header plus ten rows make eleven lines.
  EXPECT_EQ(Lines(csv.out).size(), 11u);
  const CliRun json = with({"--from", "2024-03-01 00:00", "--to", "2024-03-02 00:00", "--json"});
  ASSERT_EQ(json.code, 0) << json.err;
  EXPECT_EQ(json.out.rfind("[\n {\"moment\":\"2024-03-01 00:00:00\",\"T\":", 0), 0u) << json.out;
  EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '{'), 10);

  // Over four weeks the Moon passes through Aries: the answers move.
  const CliRun month = with({"--from", "2024-03-01 00:00", "--to", "2024-03-29 00:00"});
  std::vector<double> points;
  for (const std::string& line : Lines(month.out))
    points.push_back(Leading(std::string_view(line).substr(line.find("  ") + 2)));
  ASSERT_EQ(points.size(), 10u);
  // A spread of more than one point between the largest and smallest answers shows the answers
  // change with the moment.
  EXPECT_GT(*std::max_element(points.begin(), points.end()) -
                *std::min_element(points.begin(), points.end()),
            1.0)
      << month.out;
}

TEST(AnalyzeCommand, BadSpanGivesOneLineAndCodeTwo) {
  ScratchDir dir;
  WriteCharts(dir.File("c.qnt"), DailyCharts(2));
  const std::string net = dir.File("none");
  const std::vector<std::string> place = {"--zone", "0", "--lat", "51.5", "--lon", "0"};
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--span", "--from", "2024-03-01 00:00", "--to", "2024-03-02 00:00", "--zone", "0"},
       "--span needs --lat"},
      {{"--span", "--from", "2024-03-01", "--to", "2024-03-02 00:00"}, "--from expects"},
      {{"--span", "--from", "2024-02-30 00:00", "--to", "2024-03-02 00:00"},
       "--from expects an existing date"},
      {{"--span", "--from", "2024-03-01 00:00", "--to", "2024-03-02 24:00"}, "--to expects HH:MM"},
      {{"--span", "--from", "2024-03-01 00:00", "--to", "2024-03-02 00:00", "--points", "9"},
       "--points expects a whole number from 10 to 50000"},
      {{"--span", "--from", "2024-03-01 00:00", "--to", "2024-03-02 00:00", "--csv", "--json"},
       "exclude each other"},
      {{"--span", "--charts", dir.File("c.qnt")}, "either --charts FILE or --span"},
      {{"--charts", dir.File("c.qnt"), "--points", "10"}, "--points belongs to --span"},
      {{"--span", "--from", "2024-03-01 00:00", "--to", "2024-03-02 00:00"},
       "none.NN2: the model of the network is missing"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"analyze", "--net", net};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The place options are added only to span cases without --zone, so each case fails for its
    // own reason; the first case keeps its --zone 0 without --lat to get "--span needs --lat".
    if (std::find(c.args.begin(), c.args.end(), "--span") != c.args.end() &&
        std::find(c.args.begin(), c.args.end(), "--zone") == c.args.end())
      args.insert(args.end(), place.begin(), place.end());
    const CliRun r = Kestrova(args);
    SCOPED_TRACE(c.says);
    // The network file does not exist in any case, yet most cases report an option error, so
    // options are checked before the network is read; only the last, valid case reaches none.NN2.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.rfind("kestrova analyze: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // The help text must mention --span, just as it mentions BASE.NN1 in the earlier test.
  EXPECT_NE(Kestrova({"analyze", "--help"}).out.find("--span"), std::string::npos);
}

}  // namespace
