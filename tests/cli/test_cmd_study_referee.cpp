// kestrova study's referee checks and kestrova merge: options, texts, the
// report, and shares that merge into the very result of one whole run.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../workflow/StudyFixtures.h"
#include "CliTestSupport.h"

namespace {

using namespace workflow::testing;

using cli_test::CliRun;
using cli_test::Kestrova;

// Binary mode keeps the file byte for byte, and the whole buffer is streamed into the returned
// string.
std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream is a temporary that is closed at the end of the statement, so the file is complete
// before the next Kestrova run reads it.
void WriteFile(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

// The fixture uses sixty random charts and the twelve-event Moon sign model. The 60 reappears in
// the expected text "60 charts against 60 controls" and in the fold counts of the last test.
class RefereeCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteCharts(dir.File("c.qnt"), RandomCharts(60, 3, 1));
    ASSERT_TRUE(SignModel(astro::ObjMoon).SaveToFile(dir.File("m.HYP")));
  }
  // Every run is seeded with 3 and uses --hidden 4, so sharded runs and whole runs are comparable.
  // Extra options are appended after these, and the --steps 200 case below expects a later repeat
  // of an option to be accepted.
  std::vector<std::string> Base(std::initializer_list<std::string> extra) {
    std::vector<std::string> args{
        "study",    "--charts", dir.File("c.qnt"), "--model", dir.File("m.HYP"), "--steps", "400",
        "--recalc", "100",      "--hidden",        "4",       "--seed",          "3"};
    args.insert(args.end(), extra);
    return args;
  }
  ScratchDir dir;
};

TEST_F(RefereeCommand, BadOptionsGiveOneLine) {
  struct Case {
    std::vector<std::string> extra;
    std::string message;
  };
  // 0/4 and 5/4 both fall outside 1 <= I <= N. The remaining --shard cases have a valid I/N but
  // lack a job option, or ask for a report that a single shard may not write.
  const Case cases[] = {
      {{"--shard", "0/4", "--null-runs", "4"}, "--shard expects I/N with 1 <= I <= N"},
      {{"--shard", "5/4", "--null-runs", "4"}, "--shard expects I/N"},
      {{"--shard", "1/4"}, "--shard needs --null-runs, --placebo or --folds"},
      {{"--folds", "1"}, "--folds expects a whole number from 2 to 100"},
      {{"--repeats", "3"}, "--repeats needs --folds K"},
      {{"--early-stop", "loss"}, "--early-stop expects validation or none"},
      {{"--preset", "fast"}, "--preset expects careful"},
      {{"--shard", "1/2", "--null-runs", "2", "--report", "r.html"},
       "--report cannot be written by one shard"},
      {{"--patience", "5"}, "--patience steers the early stop only"},
      {{"--validation-percent", "30"}, "--validation-percent steers the early stop only"},
      {{"--early-stop", "none", "--patience", "5"}, "--patience steers the early stop only"},
  };
  // Each case adds its options to the seeded Base and must fail before any work: exit 2, nothing
  // on stdout, and one line on stderr.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = Base({});
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const CliRun r = Kestrova(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // Shares drawn from the clock's seed could never be merged.
  std::vector<std::string> unseeded = Base({"--shard", "1/2", "--null-runs", "2"});
  // Base always adds --seed 3, so the option and its value are erased as a pair to leave a sharded
  // run without a seed.
  const auto seed = std::find(unseeded.begin(), unseeded.end(), "--seed");
  unseeded.erase(seed, seed + 2);
  const CliRun r = Kestrova(unseeded);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("--shard needs --seed N"), std::string::npos) << r.err;
  // The early stop's own options are taken with it, and with the preset.
  for (const auto& [option, value] :
       {std::pair{"--early-stop", "validation"}, std::pair{"--preset", "careful"}}) {
    // --patience is accepted once early stop is on, whether it is set directly or implied by
    // --preset careful.
    const CliRun ok = Kestrova(Base({option, value, "--patience", "3", "--steps", "200"}));
    EXPECT_EQ(ok.code, 0) << option << ": " << ok.err;
  }
}

TEST_F(RefereeCommand, TextReportsEveryCheck) {
  // One run turns on every referee check. The expected headers repeat the counts given on the
  // command line: 9 null runs, 4 placebo runs, and 3 folds x 2 repeats.
  const CliRun r = Kestrova(Base({"--null-runs", "9", "--placebo", "4", "--folds", "3", "--repeats",
                                  "2", "--mix", "time-shift-inside"}));
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* text :
       {"Control check (60 charts against 60 controls", "  birth year ", "  longitude ",
        "Bootstrap 95 % intervals (2000 resamples", "Events that matter most",
        "Retrained null, labels shuffled among the learning persons (9 runs)",
        "Placebo studies, charts replaced by mixes of themselves (4 runs)",
        "Cross-validation (3 folds x 2 repeats)"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
}

// Splitting the work must not change the result. Four shards merged in any order must print
// exactly the whole run's JSON, and one thread must give the same JSON as two.
TEST_F(RefereeCommand, FourSharesMergeIntoTheWholeRun) {
  const auto whole = Kestrova(
      Base({"--null-runs", "5", "--placebo", "3", "--folds", "2", "--json", "--threads", "2"}));
  ASSERT_EQ(whole.code, 0) << whole.err;
  EXPECT_NE(whole.out.find("\"replicates\":{\"null\":{\"runs\":5,"), std::string::npos)
      << whole.out;
  // One thread gives the same figures as two.
  EXPECT_EQ(Kestrova(Base({"--null-runs", "5", "--placebo", "3", "--folds", "2", "--json",
                           "--threads", "1"}))
                .out,
            whole.out);
  std::vector<std::string> shares;
  for (int i = 1; i <= 4; ++i) {
    // Shard i of 4 prints its share on stdout, and each share is stored in its own file for merge.
    const auto part = Kestrova(Base({"--null-runs", "5", "--placebo", "3", "--folds", "2",
                                     "--shard", std::to_string(i) + "/4"}));
    ASSERT_EQ(part.code, 0) << part.err;
    shares.push_back(dir.File("share" + std::to_string(i) + ".json"));
    WriteFile(shares.back(), part.out);
  }
  // The files are passed in the order 3, 1, 4, 2, so merge must place shares by their own index,
  // not by argument position.
  const CliRun merged = Kestrova({"merge", shares[2], shares[0], shares[3], shares[1]});
  ASSERT_EQ(merged.code, 0) << merged.err;
  EXPECT_EQ(merged.out, whole.out);

  // Share 3 is left out, and the message names which share is missing out of how many.
  const CliRun missing = Kestrova({"merge", shares[0], shares[1], shares[3]});
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("shares missing: 3 of 4"), std::string::npos) << missing.err;
  // The same file given twice is refused as a duplicate instead of being counted as two shares.
  const CliRun twice = Kestrova({"merge", shares[0], shares[0]});
  EXPECT_EQ(twice.code, 2);
  EXPECT_NE(twice.err.find("is also in"), std::string::npos) << twice.err;

  // This run differs from the others only in --test-percent. Its share must still be refused, so
  // differing settings alone are enough for merge to tell runs apart.
  const auto other = Kestrova(Base({"--null-runs", "5", "--placebo", "3", "--folds", "2", "--shard",
                                    "3/4", "--test-percent", "30"}));
  WriteFile(dir.File("other.json"), other.out);
  const CliRun foreign =
      Kestrova({"merge", shares[0], shares[1], dir.File("other.json"), shares[3]});
  EXPECT_EQ(foreign.code, 2);
  EXPECT_NE(foreign.err.find("other.json: belongs to another run"), std::string::npos)
      << foreign.err;
  // A truncated JSON text must be rejected with its file name in the message.
  WriteFile(dir.File("bad.json"), "{\"shard\":");
  const CliRun bad = Kestrova({"merge", dir.File("bad.json")});
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("bad.json: not a share of a study"), std::string::npos) << bad.err;
}

TEST_F(RefereeCommand, ReportIsOneSelfContainedPage) {
  const std::string file = dir.File("report.html");
  const CliRun r = Kestrova(
      Base({"--null-runs", "5", "--placebo", "3", "--early-stop", "validation", "--report", file}));
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string html = ReadFile(file);
  for (const char* text :
       {"<!DOCTYPE html>", "<svg", "ROC curve", "Retrained null", "Placebo studies",
        "Control check", "Events that matter most", "validation", "program version", "seed"})
    EXPECT_NE(html.find(text), std::string::npos) << text;
  // The charts file is named with its SHA-256.
  EXPECT_NE(html.find(dir.File("c.qnt")), std::string::npos);
  // None of these markers may appear, so the page pulls no script, stylesheet, image or font from
  // elsewhere.
  for (const char* outside : {"<script", "src=", "href=", "@import", "url("})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;

  // An unwritable report is refused before the study runs.
  const CliRun failed = Kestrova(Base({"--report", dir.File("no such folder/r.html")}));
  // Only the report path is bad here. Exit 2 and empty stdout show the path was checked before the
  // study ran.
  EXPECT_EQ(failed.code, 2);
  EXPECT_EQ(failed.out, "");
  EXPECT_NE(failed.err.find("no such folder/r.html"), std::string::npos) << failed.err;
}

TEST_F(RefereeCommand, CarefulPresetStopsOnValidationAndNamesTheKeptStep) {
  // The careful preset must turn on validation early stop, since validationHistory appears, and a
  // nonlinear network ("Linear":0). bestStep names the step whose network is kept.
  const CliRun r =
      Kestrova(Base({"--preset", "careful", "--steps", "3000", "--patience", "3", "--json"}));
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* key : {"\"Linear\":0", "\"validationHistory\":[", "\"bestStep\":"})
    EXPECT_NE(r.out.find(key), std::string::npos) << key << "\n" << r.out;
  // Without early stop there is no validation curve.
  const CliRun plain = Kestrova(Base({"--json"}));
  EXPECT_EQ(plain.out.find("validationHistory"), std::string::npos);
}

}  // namespace

// Each job of the run must be in exactly one share, the one its index
// belongs to: a duplicated, removed or renumbered job is refused by merge.
TEST_F(RefereeCommand, MergeChecksEveryJobOnce) {
  // Two shares of a run with four null jobs are produced. Share 1 is then edited by hand, and
  // share 2 is kept as printed.
  std::string share[2];
  for (int i = 0; i < 2; ++i) {
    const auto part = Kestrova(Base({"--null-runs", "4", "--shard", std::to_string(i + 1) + "/2"}));
    ASSERT_EQ(part.code, 0) << part.err;
    share[i] = part.out;
  }
  const std::string job0 = "{\"kind\":\"null\",\"index\":0,";
  // The first null job is found by its text, so the share must print kind and then index at the
  // start of each job.
  const std::size_t at = share[0].find(job0);
  ASSERT_NE(at, std::string::npos) << share[0];
  // The job is taken to end at its first '}', which holds only while a job has no nested object.
  // end points one past that brace.
  const std::size_t end = share[0].find('}', at) + 1;
  const std::string line = share[0].substr(at, end - at);
  // Returns a copy of share 1 with job 0's text replaced by the given text. share[0] itself is
  // never changed.
  const auto withJob0 = [&](const std::string& replacement) {
    std::string s = share[0];
    s.replace(at, end - at, replacement);
    return s;
  };
  const auto renumbered = [&](const char* index) {
    std::string l = line;
    // 9 is the length of "index":0 including its quotes, so only the index value changes. For
    // example, renumbered("4") yields "index":4.
    l.replace(l.find("\"index\":0"), 9, std::string("\"index\":") + index);
    return withJob0(l);
  };
  const struct {
    const char* what;
    std::string first;
    const char* says;
  } cases[] = {
      {"duplicated", withJob0(line + ",\n" + line), "null job 0 is there twice"},
      {"removed", std::string(share[0]).erase(at, end + 2 - at),  // the job and its ",\n"
       "the shares hold 3 of the run's 4 jobs"},
      {"under another share's index", renumbered("1"), "null job 1 does not belong to share 1"},
      {"beyond the run", renumbered("4"), "index 4 is not one of the run's 4 null jobs"},
      {"an index of 1e300", renumbered("1e300"), "is not one of the run's 4 null jobs"},
  };
  // Each edited first share is merged with the untouched second share, and every case must be
  // refused with its own message.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(dir.File("a.json"), c.first);
    WriteFile(dir.File("b.json"), share[1]);
    const CliRun r = Kestrova({"merge", dir.File("a.json"), dir.File("b.json")});
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

// Folds or placebo runs with an empty group are left out of every figure
// and counted, never averaged in as reliability 0 and AUC 0.5.
TEST_F(RefereeCommand, RunsWithAnEmptyGroupAreDroppedAndCounted) {
  // 60 pairs in 100 folds: 40 folds test nobody.
  const CliRun json = Kestrova(Base({"--folds", "100", "--json"}));
  ASSERT_EQ(json.code, 0) << json.err;
  // Later searches start from this position, so the dropped count and the values found belong to
  // the cross-validation section.
  const std::size_t cv = json.out.find("\"crossValidation\":");
  ASSERT_NE(cv, std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"dropped\":40}", cv), std::string::npos) << json.out.substr(cv);
  // 100 folds minus 40 dropped leaves 60 values, hence 59 commas between the brackets.
  const std::size_t values = json.out.find("\"values\":[", cv);
  const std::size_t close = json.out.find(']', values);
  EXPECT_EQ(std::count(json.out.begin() + static_cast<long>(values),
                       json.out.begin() + static_cast<long>(close), ','),
            59);
  // The text output must state the same count of left-out runs as the JSON.
  const CliRun text = Kestrova(Base({"--folds", "100"}));
  EXPECT_NE(text.out.find("(40 runs left out: a group of theirs was empty)"), std::string::npos)
      << text.out;
}
