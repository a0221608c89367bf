// kestrova model generate / list, run in-process.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CliTestSupport.h"
#include "commands/Command.h"
#include "natal/EvList.h"

namespace {

namespace fs = std::filesystem;

using cli_test::CliRun;
using cli_test::Kestrova;

std::vector<std::string> SplitLines(const std::string& s) {
  std::vector<std::string> lines;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ModelCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kestrova_cmd_model_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(ModelCommand, GenerateWithInitialChoicesThenList) {
  const CliRun gen = Kestrova({"model", "generate", "--out", Path("m.HYP")});
  ASSERT_EQ(gen.code, 0) << gen.err;
  EXPECT_EQ(gen.out, "669 events written to " + Path("m.HYP") + "\n");

  natal::TEvList model;
  ASSERT_TRUE(model.LoadFromFile(Path("m.HYP")));
  EXPECT_EQ(model.Count(), 669);

  const CliRun list = Kestrova({"model", "list", Path("m.HYP")});
  ASSERT_EQ(list.code, 0) << list.err;
  const std::vector<std::string> lines = SplitLines(list.out);
  ASSERT_EQ(lines.size(), 669u);
  // The Ascendant in Aries, the Sun in the first house, Mercury retrograde,
  // Sun conjunct Moon within 15 degrees.
  EXPECT_EQ(lines[0], "0\t (Asc)\u2208(\u2648)\t1.00");
  EXPECT_EQ(lines[72], "72\t (\u2609)\u2208(Asc)\t1.00");
  EXPECT_EQ(lines[336], "336\t (\u263F) (\u211E)\t1.00");
  EXPECT_EQ(lines[344],
            "344\t(\u2609) (\u260C) (\u263D)  ORB 15\u00B0"
            "00'\t1.00");
  EXPECT_EQ(lines[668].substr(0, 4), "668\t");
}

TEST_F(ModelCommand, GenerateWithAnOptionsFile) {
  std::ofstream(Path("few.natal_events"))
      << "[Options]\nPlanetRetrograde=1\nPlanetaryPhases=1\nActivePhaseSubdiv=1\n";
  const CliRun gen = Kestrova({"model", "generate", "--options", Path("few.natal_events"), "--out",
                               Path("m.HYP"), "--json"});
  ASSERT_EQ(gen.code, 0) << gen.err;
  EXPECT_EQ(gen.out, "{\"events\": 224, \"file\": \"" + Path("m.HYP") + "\"}\n");
}

TEST_F(ModelCommand, ListJson) {
  natal::TEvList model;
  natal::TEvRecord r = natal::TEvRecord::Default(natal::ekVoidOfCourse);
  model.Add(r, "", 0.25);
  model.Add(natal::TEvRecord::Default(natal::ekTerm), "", 1);
  ASSERT_TRUE(model.SaveToFile(Path("m.HYP")));
  const CliRun list = Kestrova({"model", "list", Path("m.HYP"), "--json"});
  ASSERT_EQ(list.code, 0) << list.err;
  EXPECT_EQ(list.out,
            "[\n {\"index\": 0, \"text\": \"VOID OF COURSE MOON\", \"weight\": 0.25},\n"
            " {\"index\": 1, \"text\": \"TERM\", \"weight\": 1}\n]\n");
}

TEST_F(ModelCommand, BadUsageAndFiles) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  const std::string missing = Path("missing.HYP");
  const Case cases[] = {
      {"no action", {"model"}, 2, "expects \"generate\", \"list\" or \"add\""},
      {"unknown action", {"model", "show"}, 2, "expects \"generate\", \"list\" or \"add\""},
      {"generate without --out", {"model", "generate"}, 2, "--out FILE.HYP is required"},
      {"missing options file",
       {"model", "generate", "--options", Path("x.natal_events"), "--out", Path("m.HYP")},
       2,
       "does not exist"},
      {"list without file", {"model", "list"}, 2, "expects one model file"},
      {"list of a missing file", {"model", "list", missing}, 2, "does not exist"},
      {"unknown option", {"model", "list", missing, "--all"}, 2, "unknown option --all"},
      {"out folder missing", {"model", "generate", "--out", Path("no/such/m.HYP")}, 1, "m.HYP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun r = Kestrova(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one-line message";
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(fs::exists(Path("m.HYP")));
}

TEST(ModelCommandHelp, HelpShowsBothActions) {
  const CliRun r = Kestrova({"model", "--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("kestrova model generate"), std::string::npos);
  EXPECT_NE(r.out.find("kestrova model list"), std::string::npos);
}

}  // namespace
