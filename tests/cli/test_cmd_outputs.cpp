// Outputs of the commands: every output is checked before the work starts
// (its folder, an input it would replace), a failed write loses neither the
// printed figures nor the old file, and network pairs keep their names.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../workflow/StudyFixtures.h"
#include "CliTestSupport.h"

namespace {

using namespace workflow::testing;

using cli_test::CliRun;
using cli_test::Kestrova;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class CommandOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteCharts(dir.File("c.qnt"), RandomCharts(30, 4, 1));
    ASSERT_TRUE(SignModel(astro::ObjMoon).SaveToFile(dir.File("m.HYP")));
    std::filesystem::copy_file(dir.File("m.HYP"), dir.File("m.NN2"));
    std::filesystem::create_hard_link(dir.File("c.qnt"), dir.File("link.qnt"));
    std::filesystem::create_directory(dir.File("folder.qnt"));
    std::ofstream(dir.File("o.natal_events")) << "[Options]\nActiveGeo=1\n";
  }
  std::vector<std::string> Study(std::initializer_list<std::string> extra,
                                 const std::string& model = "m.HYP") {
    std::vector<std::string> args{"study",   "--charts",      dir.File("c.qnt"),
                                  "--model", dir.File(model), "--steps",
                                  "300",     "--seed",        "3"};
    args.insert(args.end(), extra);
    return args;
  }
  ScratchDir dir;
};

// Refused at once, with one line naming the output and the reason, no
// figures printed and no file written or replaced.
TEST_F(CommandOutputs, OutputsAreCheckedBeforeAnyWork) {
  const std::string missing = dir.File("no such folder/");
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"factors", "--charts", dir.File("c.qnt"), "--model", dir.File("m.HYP"), "--out",
        dir.File("c.qnt")},
       "c.qnt\" is also an input"},
      {{"factors", "--charts", dir.File("c.qnt"), "--model", dir.File("m.HYP"), "--out",
        dir.File("link.qnt")},
       "link.qnt\" is also an input"},
      {{"factors", "--charts", dir.File("c.qnt"), "--model", dir.File("m.HYP"), "--out",
        dir.File("m.HYP")},
       "m.HYP\" is also an input"},
      {{"factors", "--charts", dir.File("c.qnt"), "--model", dir.File("m.HYP"), "--out",
        missing + "f.csv"},
       "does not exist"},
      {Study({"--report", dir.File("c.qnt")}), "c.qnt\" is also an input"},
      {Study({"--report", missing + "r.html"}), "does not exist"},
      {Study({"--report", ""}), "--report expects a file name"},
      {Study({"--save", missing + "net"}), "does not exist"},
      {Study({"--save", dir.File("m")}, "m.NN2"), "m.NN2\" is also an input"},
      {{"convert", dir.File("c.qnt"), "--to", dir.File("link.qnt")}, "is also an input"},
      {{"convert", dir.File("c.qnt"), "--to", dir.File("folder.qnt")}, "is a folder"},
      {{"convert", dir.File("c.qnt"), "--to", missing + "o.qnt"}, "does not exist"},
      {{"model", "generate", "--options", dir.File("o.natal_events"), "--out",
        dir.File("o.natal_events")},
       "is also an input"},
      {{"model", "generate", "--out", missing + "m.HYP"}, "does not exist"},
  };
  const std::string charts = ReadAll(dir.File("c.qnt"));
  const std::string model = ReadAll(dir.File("m.HYP"));
  const std::vector<std::string> files = FilesIn(dir.Path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    const CliRun r = Kestrova(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(ReadAll(dir.File("c.qnt")), charts);
    EXPECT_EQ(ReadAll(dir.File("m.HYP")), model);
    EXPECT_EQ(FilesIn(dir.Path()), files);
  }
}

// Two runs named by their month write two pairs, and each reads back.
TEST_F(CommandOutputs, NetworkPairsKeepTheWholeBaseName) {
  for (const char* base : {"run.2024-05", "run.2024-06"})
    ASSERT_EQ(Kestrova(Study({"--save", dir.File(base)})).code, 0) << base;
  for (const char* name :
       {"run.2024-05.NN1", "run.2024-05.NN2", "run.2024-06.NN1", "run.2024-06.NN2"})
    EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name;
  const CliRun r =
      Kestrova({"analyze", "--net", dir.File("run.2024-05"), "--charts", dir.File("c.qnt")});
  EXPECT_EQ(r.code, 0) << r.err;
}

// A file size limit (ulimit -f) stands in for a full disk. With SIGXFSZ
// ignored, as the programs do, the write fails with a message, the
// temporary is removed and the old file stays; a study still prints its
// figures before it reports the failed save.
class SmallFileLimit {
 public:
  explicit SmallFileLimit(rlim_t bytes) {
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~SmallFileLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST_F(CommandOutputs, AFullDiskLosesNeitherTheFiguresNorTheOldFile) {
  WriteCharts(dir.File("many.qnt"), RandomCharts(300, 9, 1));
  std::ofstream(dir.File("old.qnt"), std::ios::binary) << "the old charts";
  CliRun convert, study;
  {
    const SmallFileLimit limit(4096);
    convert = Kestrova({"convert", dir.File("many.qnt"), "--to", dir.File("old.qnt")});
    study = Kestrova(Study({"--save", dir.File("net")}));
  }
  EXPECT_EQ(convert.code, 2) << convert.err;
  // The system's own words for EFBIG, in the tests' locale.
  const std::string tooLarge = std::strerror(EFBIG);
  EXPECT_NE(convert.err.find("old.qnt\": " + tooLarge), std::string::npos) << convert.err;
  EXPECT_EQ(ReadAll(dir.File("old.qnt")), "the old charts");

  EXPECT_EQ(study.code, 1);
  EXPECT_NE(study.out.find("Test Reliability="), std::string::npos) << study.out;
  EXPECT_NE(study.err.find("the network was not saved: "), std::string::npos) << study.err;
  EXPECT_NE(study.err.find(tooLarge), std::string::npos) << study.err;
  for (const std::string& name : FilesIn(dir.Path()))
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " left behind";
  EXPECT_FALSE(std::filesystem::exists(dir.File("net.NN1")));
}

// A file the user may not write is not replaced, even in a folder he may.
TEST_F(CommandOutputs, AReadOnlyModelIsNotRewritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
  std::filesystem::permissions(dir.File("m.HYP"), std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read);
  const std::string before = ReadAll(dir.File("m.HYP"));
  const CliRun r = Kestrova({"model", "add", dir.File("m.HYP"), "--page", "phases"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("m.HYP\" is read-only"), std::string::npos) << r.err;
  EXPECT_EQ(ReadAll(dir.File("m.HYP")), before);
}

}  // namespace
