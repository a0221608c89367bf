// kestrova study: options, messages, exit codes and repeatable results.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "../workflow/StudyFixtures.h"
#include "CliTestSupport.h"
#include "commands/Command.h"

namespace {

using namespace workflow::testing;

using cli_test::CliRun;
using cli_test::Kestrova;

// gtest builds a new fixture for each test, so every test starts with a fresh ScratchDir holding
// c.qnt (40 charts), ten.qnt (10 charts), the model m.HYP and the trimmed five.HYP. Any test may
// change these files without affecting the others.
class StudyCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteCharts(dir.File("c.qnt"), RandomCharts(40, 3, 1));
    // Ten charts are exactly one short of the "more than 10 charts" minimum that one of the
    // BadInput cases expects to be refused.
    WriteCharts(dir.File("ten.qnt"), RandomCharts(10, 3));
    ASSERT_TRUE(SignModel(astro::ObjMoon).SaveToFile(dir.File("m.HYP")));
    natal::TEvList five = SignModel(astro::ObjMoon);
    // The error text "got 10 charts and 12 events" shows the model has twelve events. Deleting the
    // seven indices 5 to 11 leaves 5, one short of "more than 5 events".
    five.DeleteIndices(std::vector<int>{5, 6, 7, 8, 9, 10, 11});
    ASSERT_TRUE(five.SaveToFile(dir.File("five.HYP")));
  }
  // No seed is given here, so tests that compare outputs append --seed themselves. With 300 steps
  // and a recalculation every 100, each history holds the three values that SameSeedSameResult
  // counts.
  std::vector<std::string> Base() {
    return {"study",   "--charts", dir.File("c.qnt"), "--model", dir.File("m.HYP"),
            "--steps", "300",      "--recalc",        "100",     "--stop-test",
            "80"};
  }
  ScratchDir dir;
};

TEST_F(StudyCommand, HelpExplainsTheFigures) {
  const CliRun r = Kestrova({"study", "--help"});
  EXPECT_EQ(r.code, 0);
  for (const char* text :
       {"ROC AUC", "p-value", "10000", "--seed", "\"I don't know\" level", "--save BASE"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

TEST_F(StudyCommand, BadInputGivesOneLineAndCodeTwo) {
  struct Case {
    std::vector<std::string> extra;
    std::string message;
  };
  const std::string charts = dir.File("c.qnt"), model = dir.File("m.HYP");
  const Case cases[] = {
      {{"--model", model}, "--charts FILE is required"},
      {{"--charts", charts}, "--model FILE.HYP is required"},
      {{"--charts", charts, "--model", model, "--mix", "random"},
       "--mix expects year-month, time-shift or time-shift-inside"},
      {{"--charts", charts, "--model", model, "--scheme", "deep"},
       "--scheme expects nonlinear or linear"},
      {{"--charts", charts, "--model", model, "--scheme", "linear", "--hidden", "5"},
       "--hidden cannot be set"},
      {{"--charts", charts, "--model", model, "--test-percent", "0"},
       "--test-percent expects a whole number from 1 to 95"},
      {{"--charts", charts, "--model", model, "--seed", "-3"}, "--seed expects a whole number"},
      {{"--charts", charts, "--model", dir.File("none.HYP")}, "none.HYP\" does not exist"},
      {{"--charts", dir.File("c.txt"), "--model", model}, "c.txt"},
      {{"--charts", dir.File("ten.qnt"), "--model", model},
       "more than 10 charts and a model of more than 5 events; got 10 charts and 12 events"},
      {{"--charts", charts, "--model", dir.File("five.HYP")}, "got 40 charts and 5 events"},
      {{"--charts", charts, "--model", model, "--bogus"}, "unknown option --bogus"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"study"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    SCOPED_TRACE(c.message);
    const CliRun r = Kestrova(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    // rfind with position 0 can only match at the very start, so the message must begin with the
    // command prefix.
    EXPECT_EQ(r.err.rfind("kestrova study: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Exactly one newline means one line, with no usage text or second message after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(StudyCommand, SameSeedSameResult) {
  auto args = Base();
  args.insert(args.end(), {"--seed", "99", "--json"});
  const CliRun a = Kestrova(args);
  const CliRun b = Kestrova(args);
  ASSERT_EQ(a.code, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  for (const char* key :
       {"\"LearnYesW\":", "\"TestYesW\":", "\"LearnNoW\":", "\"TestNoW\":", "\"LearnReliability\":",
        "\"TestReliability\":", "\"DontKnowLevel\":", "\"DontKnowMin\":", "\"DontKnowMax\":",
        "\"Linear\":0", "\"groups\":{\"learnYes\":", "\"steps\":300", "\"seed\":99",
        "\"auc\":", "\"pValue\":", "\"learnHistory\":[", "\"testHistory\":["})
    EXPECT_NE(a.out.find(key), std::string::npos) << key << "\n" << a.out;
  // Three recalculations in 300 steps: three values in each history.
  auto history = a.out.substr(a.out.find("\"testHistory\":["));
  history = history.substr(0, history.find(']'));
  // The substring runs from the opening bracket to the first ']', so two commas there mean three
  // entries.
  EXPECT_EQ(std::count(history.begin(), history.end(), ','), 2) << history;

  // args ends in --seed 99 --json, so size()-2 is the seed's value. A different seed must give
  // different JSON.
  args[args.size() - 2] = "100";
  EXPECT_NE(Kestrova(args).out, a.out);
}

TEST_F(StudyCommand, TextNamesEveryFigure) {
  auto args = Base();
  args.insert(args.end(),
              {"--seed", "5", "--mix", "time-shift", "--scheme", "linear", "--test-percent", "40"});
  const CliRun r = Kestrova(args);
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* text :
       {"Groups: learning \"Yes\" ", "Average answer, points: ", "Learning Reliability=",
        "Test Reliability=", "I don't know level: ", "ROC AUC ", "permutation p-value ",
        "over 10000 shuffles: p = ", "Steps: 300 (step limit)", "Seed: 5\n"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
  // The seed also appears on stderr, alongside the learning progress, which must reach 100%.
  EXPECT_NE(r.err.find("Seed: 5"), std::string::npos);
  EXPECT_NE(r.err.find("Learning: 100%"), std::string::npos) << r.err;
}

// With --save given as net.NN1, the pair written is net.NN1 and net.NN2, and the "Saved:" line
// names both files.
TEST_F(StudyCommand, SaveWritesTheNetworkPair) {
  auto args = Base();
  args.insert(args.end(), {"--seed", "1", "--save", dir.File("net.NN1")});
  const CliRun r = Kestrova(args);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir.File("net.NN1")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("net.NN2")));
  EXPECT_NE(r.out.find("Saved: " + dir.File("net.NN1") + ", " + dir.File("net.NN2")),
            std::string::npos);

  // Refused before the run, not after it.
  args.back() = dir.File("no such folder/net");
  const CliRun bad = Kestrova(args);
  EXPECT_EQ(bad.code, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("the folder \"" + dir.File("no such folder") + "\" does not exist"),
            std::string::npos)
      << bad.err;
}

}  // namespace
