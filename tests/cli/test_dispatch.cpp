/*
 * Checks the command-line entry point, both by running Kestrova and by using cli::Args directly.
 * Help must list each command in cli::Registry, and --version must print the version plus an
 * optional commit exactly. Unknown commands and a call with no arguments must fail, and Args must
 * split positionals, valued options and flags and report bad or out-of-range values.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "CliTestSupport.h"
#include "commands/Args.h"
#include "commands/Command.h"
#include "common/Version.h"

namespace {

using cli_test::CliRun;
using cli_test::Kestrova;

TEST(Dispatch, HelpListsEveryRegisteredCommand) {
  CliRun r = Kestrova({"--help"});
  EXPECT_EQ(r.code, 0);
  // Each name is searched for with its two-space indent, so a name that appears only inside prose
  // does not count.
  for (const auto& c : cli::Registry())
    EXPECT_NE(r.out.find("  " + c.name), std::string::npos) << c.name;
}

TEST(Dispatch, VersionIsTheProjectsVersionAndTheCommit) {
  CliRun r = Kestrova({"--version"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  // The commit part appears only when BuildCommit is non-empty.
  const std::string expected =
      "kestrova " + std::string(common::VersionNumber()) +
      (common::BuildCommit().empty() ? "" : " (commit " + std::string(common::BuildCommit()) + ")");
  EXPECT_EQ(r.out, expected + "\n");
  // The commit is empty outside a checkout (or where git cannot read it);
  // otherwise an abbreviated hash, marked when the tree had changes.
  EXPECT_TRUE(std::regex_match(std::string(common::BuildCommit()),
                               std::regex("([0-9a-f]{7,40}(-dirty)?)?")))
      << common::BuildCommit();
  // The runtime version string must equal the KESTROVA_PROJECT_VERSION macro.
  EXPECT_EQ(common::VersionNumber(), KESTROVA_PROJECT_VERSION);
}

TEST(Dispatch, UnknownCommandAndNoArgumentsFail) {
  CliRun unknown = Kestrova({"frobnicate"});
  EXPECT_NE(unknown.code, 0);
  EXPECT_NE(unknown.err.find("unknown command \"frobnicate\""), std::string::npos);
  EXPECT_NE(Kestrova({}).code, 0);
}

TEST(Args, ValuesFlagsAndErrors) {
  // The second list names options that take a value and the third names flags. --hidden=12 checks
  // the joined name=value form.
  cli::Args a({"in.qnt", "--seed", "7", "--json", "--hidden=12"}, {"seed", "hidden"}, {"json"});
  ASSERT_TRUE(a.Ok()) << a.Error();
  EXPECT_EQ(a.Positional(), std::vector<std::string>{"in.qnt"});
  EXPECT_TRUE(a.Has("json"));
  EXPECT_EQ(a.Int("seed", 0, 0, 100), 7);
  EXPECT_EQ(a.Int("hidden", 0, 0, 100), 12);

  cli::Args missing({"--seed"}, {"seed"}, {});
  EXPECT_EQ(missing.Error(), "option --seed needs a value");
  cli::Args unknown({"--sed", "1"}, {"seed"}, {});
  EXPECT_EQ(unknown.Error(), "unknown option --sed");
  cli::Args bad({"--seed", "7x"}, {"seed"}, {});
  // Int is called first, and only then is Ok() checked. "7x" is not a whole number, and 101 lies
  // above the last bound, 100.
  bad.Int("seed", 0, 0, 100);
  EXPECT_FALSE(bad.Ok());
  cli::Args range({"--seed", "101"}, {"seed"}, {});
  range.Int("seed", 0, 0, 100);
  EXPECT_FALSE(range.Ok());
}

}  // namespace
