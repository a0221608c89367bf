// kestrova model generate / list / add, run in-process.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CliTestSupport.h"
#include "commands/Command.h"
#include "natal/EvList.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using cli_test::CliRun;
using cli_test::Kestrova;

// Splits on '\n' with getline, so a trailing newline adds no empty last element.
std::vector<std::string> SplitLines(const std::string& s) {
  std::vector<std::string> lines;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ModelCommand : public ::testing::Test {
 protected:
  // Every file lives in the fixture's temporary folder and is removed with it.
  std::string Path(const std::string& name) const { return dir_.File(name); }
  ::testing_support::TempFolder dir_;
};

TEST_F(ModelCommand, GenerateWithInitialChoicesThenList) {
  // Without --options the generator uses its initial choices, which give 669 events. Each listed
  // line is the index, a tab, the event text, a tab and the weight.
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
  // The index and the text are separated by a tab, and the text itself begins with a space.
  EXPECT_EQ(lines[72], "72\t (\u2609)\u2208(Asc)\t1.00");
  EXPECT_EQ(lines[336], "336\t (\u263F) (\u211E)\t1.00");
  EXPECT_EQ(lines[344],
            "344\t(\u2609) (\u260C) (\u263D)  ORB 15\u00B0"
            "00'\t1.00");
  // Only the index of the last line is checked, which confirms that the list stops at 668.
  EXPECT_EQ(lines[668].substr(0, 4), "668\t");
}

TEST_F(ModelCommand, GenerateWithAnOptionsFile) {
  // The file switches on three choices under [Options], which the generator expects to produce 224
  // events.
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
  // The weights 0.25 and 1 come out in JSON with no trailing zeros, unlike the "1.00" shown by the
  // plain list.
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
  // Each case must exit with 2 and give its message on exactly one line of standard error, with
  // nothing on standard output.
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
      {"out folder missing",
       {"model", "generate", "--out", Path("no/such/m.HYP")},
       2,
       "the folder \"" + Path("no/such") + "\" does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun r = Kestrova(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one-line message";
    EXPECT_EQ(r.out, "");
  }
  // After all the cases, none of the generate calls may have created m.HYP.
  EXPECT_FALSE(fs::exists(Path("m.HYP")));
}

TEST(ModelCommandHelp, HelpShowsBothActions) {
  const CliRun r = Kestrova({"model", "--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("kestrova model generate"), std::string::npos);
  EXPECT_NE(r.out.find("kestrova model list"), std::string::npos);
}

// kestrova model add: one page of the model editor from the command line.

std::string Read(const fs::path& p) {
  // Reads the whole file as bytes. A missing file gives an empty string, which lets "nothing was
  // written" be compared too.
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(ModelCommand, AddAppendsThePageEventsThenListShowsThem) {
  const std::string file = Path("m.HYP");
  CliRun r = Kestrova({"model", "add", file, "--page", "aspects"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The first add creates the file. The output reports added events, the total and how many
  // duplicates were skipped.
  EXPECT_EQ(r.out, "180 events added to " + file + " (180 in all, 180 duplicates skipped)\n");

  // Mars to the Sun, one conjunction: the Sun comes first.
  r = Kestrova({"model", "add", file, "--page=aspects", "--first", "4", "--second", "0",
                "--aspects", "1", "--orb", "6.5"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "1 events added to " + file + " (181 in all)\n");
  natal::TEvList model;
  ASSERT_TRUE(model.LoadFromFile(file));
  ASSERT_EQ(model.Count(), 181);
  const natal::TEvAspect& a = model.Entry(180).Event.Aspect;
  EXPECT_EQ(a.A1, natal::TEvSet{0});
  EXPECT_EQ(a.A4, natal::TEvSet{4});
  EXPECT_EQ(a.A6, 6.5);

  // A stellium for the transit chart is appended as entry 181 and shows up in the list with that
  // index.
  r = Kestrova({"model", "add", file, "--page", "stellium", "--chart", "transit"});
  ASSERT_EQ(r.code, 0) << r.err;
  const CliRun list = Kestrova({"model", "list", file});
  ASSERT_EQ(list.code, 0) << list.err;
  EXPECT_NE(list.out.find("181\tSTELLIUM TRANS PLANETS ARC "), std::string::npos)
      << list.out.substr(list.out.size() - 300);
}

TEST_F(ModelCommand, AddDryRunPrintsTheTextsAndWritesNothing) {
  const std::string file = Path("m.HYP");
  const CliRun r = Kestrova({"model", "add", file, "--page", "coordinates", "--objects", "4",
                             "--step", "10deg", "--dry-run"});
  // A dry run prints one line for each event it would add (36 here for --step 10deg) and does not
  // create the model file.
  ASSERT_EQ(r.code, 0) << r.err;
  std::istringstream lines(r.out);
  int n = 0;
  for (std::string line; std::getline(lines, line);) ++n;
  EXPECT_EQ(n, 36);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(ModelCommand, AddBadValuesNameTheOptionAndLeaveTheFileAlone) {
  const std::string file = Path("m.HYP");
  // A retrogrades page makes a real file whose bytes every bad call below must leave unchanged.
  ASSERT_EQ(Kestrova({"model", "add", file, "--page", "retrogrades"}).code, 0);
  const std::string before = Read(file);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each message names the option at fault: values out of range, an option that does not belong to
  // the page, a missing or unknown page, a bad on/off word and an unknown option.
  const Case cases[] = {
      {{"--page", "aspects", "--orb", "90.5"}, "--orb must be from 0 to 90 degrees"},
      {{"--page", "stellium", "--max-sector", "171"},
       "--max-sector must be a whole number from 1 to 170"},
      {{"--page", "stellium", "--harmonics", "0-3"}, "--harmonics offers only 1-64"},
      {{"--page", "aspects", "--first", "35", "--chart1", "transit"},
       "--first offers only 0-9,18-30,32-33,38-39 (given 35)"},
      {{"--page", "aspects", "--status1", "signs=13"}, "--status1: \"signs=13\" is not one of"},
      {{"--page", "position", "--max-angle", "10"}, "--max-angle does not belong to the page"},
      {{"--page", "houses"}, "--page must be one of aspects, midpoints, position"},
      {{}, "--page is required"},
      {{"--page", "aspects", "--split-first", "maybe"}, "--split-first must be on or off"},
      {{"--page", "aspects", "--nothing", "1"}, "unknown option --nothing"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"model", "add", file};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun r = Kestrova(args);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Read(file), before);
  }
  // A file that cannot be written is refused before anything is built.
  const CliRun r =
      Kestrova({"model", "add", Path("no/such/m.HYP"), "--page", "stellium", "--geo", "on"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("does not exist"), std::string::npos) << r.err;
  EXPECT_EQ(Read(file), before);
}

// Help must list every page and the exact spelling of each option's range or choices.
TEST(ModelCommandHelp, AddNamesEveryPageAndOption) {
  const CliRun r = Kestrova({"model", "--help"});
  ASSERT_EQ(r.code, 0);
  for (const char* s :
       {"--page aspects", "--page stellium", "--page angle-between", "--velocity on|off",
        "--orb 0..90", "--min-planets 2..100", "--centre anywhere|every-2deg", "--dry-run",
        "--status1 STATUS", "--step 10min|15min|30min|1deg|2deg|3deg|5deg|10deg"})
    EXPECT_NE(r.out.find(s), std::string::npos) << s;
}

}  // namespace
