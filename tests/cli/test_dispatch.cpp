#include <gtest/gtest.h>

#include <sstream>

#include "CliTestSupport.h"
#include "commands/Args.h"
#include "commands/Command.h"

namespace {

using cli_test::CliRun;
using cli_test::Kestrova;

TEST(Dispatch, HelpListsEveryRegisteredCommand) {
  CliRun r = Kestrova({"--help"});
  EXPECT_EQ(r.code, 0);
  for (const auto& c : cli::Registry())
    EXPECT_NE(r.out.find("  " + c.name), std::string::npos) << c.name;
}

TEST(Dispatch, UnknownCommandAndNoArgumentsFail) {
  CliRun unknown = Kestrova({"frobnicate"});
  EXPECT_NE(unknown.code, 0);
  EXPECT_NE(unknown.err.find("unknown command \"frobnicate\""), std::string::npos);
  EXPECT_NE(Kestrova({}).code, 0);
}

TEST(Args, ValuesFlagsAndErrors) {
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
  bad.Int("seed", 0, 0, 100);
  EXPECT_FALSE(bad.Ok());
  cli::Args range({"--seed", "101"}, {"seed"}, {});
  range.Int("seed", 0, 0, 100);
  EXPECT_FALSE(range.Ok());
}

}  // namespace
