// What the command line does with bad files and failing outputs: standard
// output that cannot be written, inputs that are no files, conversions that
// read nothing, files that are no model, networks beside another model or
// with impossible weights, and chart files with impossible records.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <thread>

#include "../workflow/StudyFixtures.h"
#include "CliTestSupport.h"
#include "commands/Command.h"
#include "neural/ByteIO.h"

namespace {

using namespace workflow::testing;

using cli_test::CliRun;
using cli_test::Kestrova;

// A standard output on a disk that fills up after `room` bytes.
class FullAfter : public std::streambuf {
 public:
  // room_ counts the bytes still accepted. Once it reaches zero, every later write fails.
  explicit FullAfter(std::size_t room) : room_(room) {}

 protected:
  // The stream buffer has no put area, so every character reaches overflow. An eof argument is
  // answered with not_eof, which counts as success. Once room_ is zero, eof is returned, which
  // makes the ostream set badbit. With room 100, the first 100 characters are accepted and the
  // 101st fails.
  int overflow(int c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (room_ == 0) return traits_type::eof();
    --room_;
    return c;
  }

 private:
  std::size_t room_;
};

// Runs a command in-process with standard output sent to the failing buffer and standard error
// kept in a string. The returned output is always empty, since the accepted bytes are not stored.
CliRun KestrovaToFullDisk(const std::vector<std::string>& args, std::size_t room) {
  FullAfter full(room);
  std::ostream out(&full);
  std::ostringstream err;
  cli::CommandIo io{out, err, false};
  const int code = cli::RunKestrova(args, io);
  return {code, "", err.str()};
}

// Reads the whole file as bytes. A file that cannot be opened yields an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary ofstream is destroyed at the end of the statement, so the bytes are flushed and
// closed before the next line reads the file.
void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every listed command must exit with at least 2 and say it could not write standard output,
// whether the disk is full from the first byte or only after part of the output has gone out.
TEST(CommandFaults, AnOutputThatCannotBeWrittenIsNeverSuccess) {
  ScratchDir dir;
  WriteCharts(dir.File("c.qnt"), RandomCharts(30, 4));
  ASSERT_TRUE(SignModel(astro::ObjMoon).SaveToFile(dir.File("m.HYP")));
  const std::vector<std::vector<std::string>> commands = {
      {"--help"},
      {"charts", "--help"},
      {"charts", dir.File("c.qnt")},
      {"charts", dir.File("c.qnt"), "--json"},
      {"chart", "--date", "1980-02-01", "--time", "10:00", "--zone", "1", "--lat", "46.9", "--lon",
       "7.4"},
      {"chart", "--charts", dir.File("c.qnt")},
      {"model", "list", dir.File("m.HYP")},
      {"factors", "--charts", dir.File("c.qnt"), "--model", dir.File("m.HYP")},
  };
  for (const auto& args : commands) {
    // Room 0 fails the very first write. Room 100 lets output begin and fail partway, so the check
    // does not depend only on the first write failing.
    for (const std::size_t room : {0, 100}) {
      SCOPED_TRACE(args[0] + " " + (args.size() > 1 ? args[1] : "") + " with room " +
                   std::to_string(room));
      const CliRun r = KestrovaToFullDisk(args, room);
      EXPECT_GE(r.code, 2);
      EXPECT_NE(r.err.find("cannot write the results to standard output"), std::string::npos)
          << r.err;
    }
  }
  // The version line is shorter than 100 bytes: only a full disk stops it.
  const CliRun version = KestrovaToFullDisk({"--version"}, 0);
  EXPECT_EQ(version.code, 2);
  EXPECT_NE(version.err.find("kestrova --version: cannot write"), std::string::npos) << version.err;
}

// Three ways of reading no chart: an empty file, lines that hold no chart, and a good line read
// under a different format chosen with --from. In each case the exit code is 2 and the existing
// output keeps its old bytes.
TEST(CommandFaults, ConvertLeavesAnOutputAloneWhenItReadNothing) {
  ScratchDir dir;
  WriteAll(dir.File("out.qnt"), "the old charts");
  WriteAll(dir.File("empty.zbs"), "");
  WriteAll(dir.File("bad.zbs"), "no chart\r\nnone here either\r\n");
  WriteAll(dir.File("good.zbs"), "Ann; 1.2.1980; 10:00; 1:00; Bern; 46N57; 7E26\r\n");
  const std::vector<std::vector<std::string>> cases = {
      {"convert", dir.File("empty.zbs"), "--to", dir.File("out.qnt")},
      {"convert", dir.File("bad.zbs"), "--to", dir.File("out.qnt")},
      {"convert", dir.File("good.zbs"), "--from", "qck", "--to", dir.File("out.qnt")},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[1]);
    const CliRun r = Kestrova(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("no chart was read"), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(dir.File("out.qnt")), "the old charts");
  }
}

// A folder, a device, a named pipe and a missing path must each be named as such with exit code 2.
// None of the conversions or generations may create its output file.
TEST(CommandFaults, InputsThatAreNoFilesAreNamedForWhatTheyAre) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.File("folder.zbs"));
  // mkfifo makes a named pipe with owner read and write. Opening such a pipe for reading can block
  // until a writer appears, which is why the test expects a refusal and not a read.
  ASSERT_EQ(::mkfifo(dir.File("pipe.zbs").c_str(), 0600), 0);
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"convert", dir.File("folder.zbs"), "--to", dir.File("o.qnt")}, "is a folder"},
      {{"convert", "/dev/zero", "--from", "zbs", "--to", dir.File("o.qnt")}, "is a device"},
      {{"convert", dir.File("pipe.zbs"), "--to", dir.File("o.qnt")}, "is a pipe"},
      {{"convert", dir.File("none.zbs"), "--to", dir.File("o.qnt")}, "does not exist"},
      {{"model", "list", dir.Path()}, "is a folder"},
      {{"model", "generate", "--options", "/dev/zero", "--out", dir.File("m.HYP")}, "is a device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const CliRun r = Kestrova(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("o.qnt")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("m.HYP")));
}

// A pipe as a chart file or a network is refused at once, never waited on;
// a link to a device is named for what it points to.
TEST(CommandFaults, PipesAndDevicesAreRefusedWithoutWaiting) {
  ScratchDir dir;
  WriteCharts(dir.File("c.qnt"), RandomCharts(30, 4, 1));
  ASSERT_TRUE(SignModel(astro::ObjMoon).SaveToFile(dir.File("m.HYP")));
  // The pipes stand where the commands look for a chart file, a network pair (the base name "net"
  // given to --net), and an atlas index in the folder given to --atlas.
  for (const char* pipe : {"f.tsj", "net.NN1", "net.NN2", "TOWNS.NDX"})
    ASSERT_EQ(::mkfifo(dir.File(pipe).c_str(), 0600), 0) << pipe;
  // The link points to /dev/zero, so the message must describe what the link points to, a device,
  // and not the link itself.
  std::filesystem::create_symlink("/dev/zero", dir.File("zero.qnt"));
  const std::string f = dir.File("f.tsj");
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"charts", f}, "a pipe, not a regular file"},
      {{"charts", dir.File("zero.qnt")}, "a device, not a regular file"},
      {{"chart", "--charts", f}, "a pipe"},
      {{"factors", "--charts", f, "--model", dir.File("m.HYP")}, "a pipe"},
      {{"study", "--charts", f, "--model", dir.File("m.HYP"), "--seed", "1"}, "a pipe"},
      {{"analyze", "--net", dir.File("net"), "--charts", dir.File("c.qnt")}, "a pipe"},
      {{"atlas", "Bern", "--atlas", dir.Path()}, "TOWNS.NDX is a pipe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const CliRun r = Kestrova(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // A message naming a directory would mean the file type was misread, so it must not appear.
    EXPECT_EQ(r.err.find("Is a directory"), std::string::npos) << r.err;
  }
}

// A damaged chart file asked for a category says it is damaged, not only
// that the category has no chart.
TEST(CommandFaults, ADamagedFileIsNamedBeforeAnEmptyCategory) {
  ScratchDir dir;
  WriteCharts(dir.File("db.qnt"), RandomCharts(3, 5, 1));
  const std::string whole = ReadAll(dir.File("db.qnt"));
  // Keeps a third of the bytes plus seven, so the file ends in the middle of what was written.
  // Asked for a category, the command must exit with 1 and report both the empty category and the
  // unread, cut-short records.
  WriteAll(dir.File("db.qnt"), whole.substr(0, whole.size() / 3 + 7));
  const CliRun r = Kestrova({"charts", dir.File("db.qnt"), "--category", "MU"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("no chart of the category"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("record cut short"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("records could not be read"), std::string::npos) << r.err;
}

// A model that did not load whole is not rewritten: its unread sections,
// its comments and the rest would be lost.
TEST(CommandFaults, ADamagedModelIsNotRewritten) {
  ScratchDir dir;
  ASSERT_TRUE(SignModel(astro::ObjMoon).SaveToFile(dir.File("whole.HYP")));
  const std::string whole = ReadAll(dir.File("whole.HYP"));
  std::string noH = whole;
  // For sections [Event3] and [Event7], deletes the first "_H=" line after the section header. The
  // erase runs from that line's start through its '\n' (one past the newline), so no empty line is
  // left behind.
  for (const char* section : {"[Event3]", "[Event7]"}) {
    const std::size_t at = noH.find("_H=", noH.find(section));
    noH.erase(at, noH.find('\n', at) + 1 - at);
  }
  // A comment line is put before the damaged text; it is part of what a rewrite would lose.
  WriteAll(dir.File("noH.HYP"), "; quakes of 2024\r\n" + noH);
  // Keeping only the first half of the bytes leaves fewer events than the count the file declares;
  // the expected message gives 12 declared and 6 present.
  WriteAll(dir.File("half.HYP"), whole.substr(0, whole.size() / 2));
  const struct {
    const char* file;
    const char* says;
  } cases[] = {
      {"noH.HYP", "section [Event3] has no _H= line"},
      {"half.HYP", "says COUNT=12 but the file holds 6 events"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string before = ReadAll(dir.File(c.file));
    const CliRun r =
        Kestrova({"model", "add", dir.File(c.file), "--page", "phases", "--planets", "2"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("left as it was"), std::string::npos) << r.err;
    // The damaged file's bytes must be exactly as they were before the failed add.
    EXPECT_EQ(ReadAll(dir.File(c.file)), before);
  }
  // The whole model takes the same add with exit code 0, showing that the refusals above come from
  // the damage and not from the options.
  const CliRun sound =
      Kestrova({"model", "add", dir.File("whole.HYP"), "--page", "phases", "--planets", "2"});
  EXPECT_EQ(sound.code, 0) << sound.err;
}

// Two saves of one pair at once take turns: the pair on disk is one save's
// two files, which analyze accepts.
TEST(CommandFaults, SavesAtOnceLeaveOnePair) {
  ScratchDir dir;
  WriteCharts(dir.File("c.qnt"), RandomCharts(30, 8, 1));
  ASSERT_TRUE(SignModel(astro::ObjMoon).SaveToFile(dir.File("moon.HYP")));
  ASSERT_TRUE(SignModel(astro::ObjSun).SaveToFile(dir.File("sun.HYP")));
  // Each thread writes only its own slot of codes, and both threads are joined before the codes
  // are read.
  std::vector<std::thread> studies;
  int codes[2] = {-1, -1};
  for (int i = 0; i < 2; ++i)
    studies.emplace_back([&, i] {
      // Both studies save to the same base name with different models. Afterwards analyze must
      // accept the pair on disk, so both files must come from the same save.
      codes[i] = Kestrova({"study", "--charts", dir.File("c.qnt"), "--model",
                           dir.File(i == 0 ? "moon.HYP" : "sun.HYP"), "--steps", "300", "--seed",
                           "3", "--save", dir.File("cc")})
                     .code;
    });
  for (std::thread& t : studies) t.join();
  EXPECT_EQ(codes[0], 0);
  EXPECT_EQ(codes[1], 0);
  const CliRun r = Kestrova({"analyze", "--net", dir.File("cc"), "--charts", dir.File("c.qnt")});
  EXPECT_EQ(r.code, 0) << r.err;
}

// Two additions to one model at once take turns: no call's events are lost.
TEST(CommandFaults, AdditionsAtOnceKeepEveryEvent) {
  ScratchDir dir;
  const std::string file = dir.File("c.HYP");
  // The file does not exist before the calls start. Each call appends one phases page with its own
  // --planets value, from 2 through 9.
  const std::vector<std::string> add = {"model", "add", file, "--page", "phases", "--planets"};
  const CliRun one =
      Kestrova({"model", "add", dir.File("one.HYP"), "--page", "phases", "--planets", "2"});
  ASSERT_EQ(one.code, 0) << one.err;
  natal::TEvList single;
  ASSERT_TRUE(single.LoadFromFile(dir.File("one.HYP")));
  constexpr int kCalls = 8;
  std::vector<std::thread> calls;
  std::vector<int> codes(kCalls, -1);
  for (int i = 0; i < kCalls; ++i)
    calls.emplace_back([&, i] {
      auto args = add;
      args.push_back(std::to_string(2 + i));
      codes[static_cast<std::size_t>(i)] = Kestrova(args).code;
    });
  for (std::thread& t : calls) t.join();
  for (int code : codes) EXPECT_EQ(code, 0);
  natal::TEvList all;
  ASSERT_TRUE(all.LoadFromFile(file));
  // The expected total is 8 times the count of that one call, so events lost to an overlapping
  // write would show as a smaller count.
  EXPECT_EQ(all.Count(), kCalls * single.Count());
}

TEST(CommandFaults, FilesThatAreNoModelAreRefusedAndNothingIsWritten) {
  ScratchDir dir;
  WriteAll(dir.File("passwd"), "root:x:0:0:root:/root:/bin/bash\n");
  WriteCharts(dir.File("c.qnt"), RandomCharts(12, 4));
  // The explicit length of 10 keeps the embedded NUL and the bytes after it; without it the string
  // would end at the NUL after three bytes.
  WriteAll(dir.File("random.bin"), std::string("\x93\x01\xFF\x00 random", 10));
  WriteAll(dir.File("old.HYP"), "[OPTIONS]\r\nHEADER=old\r\n");

  const CliRun list = Kestrova({"model", "list", dir.File("passwd")});
  EXPECT_EQ(list.code, 2);
  EXPECT_NE(list.err.find("not a model file"), std::string::npos) << list.err;

  // --charts and --model swapped.
  const CliRun swapped =
      Kestrova({"factors", "--charts", dir.File("old.HYP"), "--model", dir.File("c.qnt")});
  // With --charts and --model swapped, the command must refuse with code 2.
  EXPECT_EQ(swapped.code, 2) << swapped.err;

  // Random bytes, and a model file (whose [OPTIONS] holds no generator choice).
  WriteAll(dir.File("quakes.HYP"), "[OPTIONS]\r\nHEADER=quakes\r\n[Event0]\r\n_H=\r\n_T=0\r\n");
  for (const char* options : {"random.bin", "quakes.HYP"}) {
    SCOPED_TRACE(options);
    const CliRun generate = Kestrova(
        {"model", "generate", "--options", dir.File(options), "--out", dir.File("old.HYP")});
    EXPECT_EQ(generate.code, 2);
    EXPECT_NE(generate.err.find("[Options]"), std::string::npos) << generate.err;
    // The refused generation must leave the existing output file byte for byte as it was.
    EXPECT_EQ(ReadAll(dir.File("old.HYP")), "[OPTIONS]\r\nHEADER=old\r\n");
  }
}

// A chart file of good charts with one impossible record in the middle.
std::vector<chartdata::TChartRecord> ChartsWithOneImpossible(int n, std::uint64_t seed) {
  auto charts = RandomCharts(n, seed, 1);
  charts[2].Month = 13;
  return charts;
}

TEST(CommandFaults, TheNetworkPairIsTiedToItsModel) {
  ScratchDir dir;
  WriteCharts(dir.File("c.qnt"), RandomCharts(30, 8, 1));
  ASSERT_TRUE(SignModel(astro::ObjMoon).SaveToFile(dir.File("m.HYP")));
  ASSERT_TRUE(SignModel(astro::ObjSun).SaveToFile(dir.File("sun.HYP")));
  const std::vector<std::string> study = {"study",   "--charts",        dir.File("c.qnt"),
                                          "--model", dir.File("m.HYP"), "--steps",
                                          "300",     "--seed",          "3"};
  // Runs the fixed study and saves the network under the given base name. The same study settings
  // are reused for every save in this test.
  auto saveTo = [&](const std::string& base) {
    auto args = study;
    args.insert(args.end(), {"--save", base});
    return Kestrova(args);
  };
  ASSERT_EQ(saveTo(dir.File("moon")).code, 0);
  WriteCharts(dir.File("f.qnt"), RandomCharts(4, 50));

  // Another model of the same number of events beside the network.
  std::filesystem::copy_file(dir.File("sun.HYP"), dir.File("moon.NN2"),
                             std::filesystem::copy_options::overwrite_existing);
  const CliRun other =
      Kestrova({"analyze", "--net", dir.File("moon"), "--charts", dir.File("f.qnt")});
  EXPECT_EQ(other.code, 2);
  EXPECT_NE(other.err.find("not the model the network"), std::string::npos) << other.err;

  // A network written before networks named their model: read, with a note.
  ASSERT_EQ(saveTo(dir.File("old")).code, 0);
  std::string old = ReadAll(dir.File("old.NN1"));
  // A sound network file ends in a 16-byte trailer whose first 8 bytes are "NN2-FNV1". Cutting off
  // the whole trailer gives a file without it, which analyze still reads, adding a note on
  // standard error.
  ASSERT_EQ(old.substr(old.size() - 16, 8), "NN2-FNV1");
  old.resize(old.size() - 16);
  WriteAll(dir.File("old.NN1"), old);
  const CliRun plain =
      Kestrova({"analyze", "--net", dir.File("old"), "--charts", dir.File("f.qnt")});
  EXPECT_EQ(plain.code, 0) << plain.err;
  EXPECT_NE(plain.err.find("note: "), std::string::npos) << plain.err;

  // A byte appended, or a fingerprint cut short: the trailer cannot tie the
  // network to its model, so the file is refused.
  const std::string sound = ReadAll(dir.File("moon.NN1"));
  // One extra byte, or 3 bytes cut from the end, leaves a trailer that cannot be read. moon.NN2 is
  // restored to the right model each time, so the network file is the only fault.
  for (const std::string& damaged : {sound + "x", sound.substr(0, sound.size() - 3)}) {
    WriteAll(dir.File("moon.NN1"), damaged);
    std::filesystem::copy_file(dir.File("m.HYP"), dir.File("moon.NN2"),
                               std::filesystem::copy_options::overwrite_existing);
    const CliRun r =
        Kestrova({"analyze", "--net", dir.File("moon"), "--charts", dir.File("f.qnt")});
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("after the neuron records"), std::string::npos) << r.err;
  }

  // A weight that is not a number: refused, naming the neuron and the byte.
  std::string nan = ReadAll(dir.File("old.NN1"));
  const std::size_t firstHidden = 89 + 12 * 65;
  neural::PutF64(reinterpret_cast<std::uint8_t*>(nan.data()) + firstHidden + 44, std::nan(""));
  WriteAll(dir.File("old.NN1"), nan);
  const CliRun damaged =
      Kestrova({"analyze", "--net", dir.File("old"), "--charts", dir.File("f.qnt")});
  EXPECT_EQ(damaged.code, 2);
  EXPECT_NE(damaged.err.find("hidden neuron 1 (layer 2, byte 869)"), std::string::npos)
      << damaged.err;

  // --save "" is no file name.
  auto noName = study;
  // An empty --save value must be refused as a missing file name instead of being used as a path.
  noName.insert(noName.end(), {"--save", ""});
  const CliRun empty = Kestrova(noName);
  EXPECT_EQ(empty.code, 2);
  EXPECT_NE(empty.err.find("--save expects a file name"), std::string::npos) << empty.err;
}

TEST(CommandFaults, StudyAndAnalyzeSayTheyRanWithoutUnreadRecords) {
  ScratchDir dir;
  WriteCharts(dir.File("c.qnt"), ChartsWithOneImpossible(30, 8));
  ASSERT_TRUE(SignModel(astro::ObjMoon).SaveToFile(dir.File("m.HYP")));
  const CliRun study =
      Kestrova({"study", "--charts", dir.File("c.qnt"), "--model", dir.File("m.HYP"), "--steps",
                "300", "--seed", "3", "--save", dir.File("moon")});
  // One unreadable record makes study finish with code 1, but the network is still saved.
  EXPECT_EQ(study.code, 1) << study.err;
  EXPECT_NE(study.err.find("1 records could not be read"), std::string::npos) << study.err;
  EXPECT_TRUE(std::filesystem::exists(dir.File("moon.NN1")));

  WriteCharts(dir.File("f.qnt"), ChartsWithOneImpossible(4, 50));
  const CliRun analyze =
      Kestrova({"analyze", "--net", dir.File("moon"), "--charts", dir.File("f.qnt")});
  EXPECT_EQ(analyze.code, 1) << analyze.err;
  // Of the four charts in f.qnt one is impossible, so analyze writes three lines and exits with 1.
  EXPECT_EQ(std::count(analyze.out.begin(), analyze.out.end(), '\n'), 3) << analyze.out;

  const CliRun charts = Kestrova({"charts", dir.File("f.qnt")});
  EXPECT_EQ(charts.code, 1);
  // The charts command names the record number, the result code and the month that is out of
  // range.
  EXPECT_NE(charts.err.find("record 3: result 3 (month 13 is outside 1..12)"), std::string::npos)
      << charts.err;
}

TEST(CommandFaults, JsonOfFileNamesInAnotherCodePageIsValidUtf8) {
  ScratchDir dir;
  // The file name holds bytes from a single-byte code page. The file has one good chart line and
  // one line that is not a chart, so the conversion exits with 1 and reports a problem that names
  // the file.
  const std::string name = dir.File("\xCC\xEE\xF1\xEA\xE2\xE0.zbs");  // 1251 bytes in the name
  WriteAll(name, "Ann; 1.2.1980; 10:00; 1:00; Bern; 46N57; 7E26\r\n\xFFno chart\r\n");
  const CliRun r = Kestrova({"convert", name, "--to", dir.File("o.qnt"), "--json"});
  EXPECT_EQ(r.code, 1) << r.err;
  // The JSON must hold the UTF-8 replacement character where the name's bytes cannot be carried
  // over, and none of the raw bytes themselves.
  EXPECT_NE(r.out.find("\xEF\xBF\xBD"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("\xCC\xEE"), std::string::npos) << "raw bytes copied into the JSON";
}

}  // namespace
