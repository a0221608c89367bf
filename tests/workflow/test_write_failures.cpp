// Every writer on a full disk: the old file stays whole, no temporary is
// left beside it, the failure is reported and names the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "../support/FileSizeLimit.h"
#include "StudyFixtures.h"
#include "chartdata/ChartFileWriter.h"
#include "common/IniFile.h"
#include "natal/Generator.h"
#include "workflow/Study.h"

namespace {

using namespace workflow::testing;

// The result of every writer in one shape, so the loop below checks success and message the same
// way for each.
struct Outcome {
  bool ok;
  std::string message;
};

// `file` is the name the failure message must contain, and `write` saves to the given path.
struct Writer {
  const char* name;
  const char* file;
  std::function<Outcome(const std::string& path)> write;
};

// If the file cannot be opened, the stream yields nothing and the result is an empty string.
std::string Bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(WriteFailures, EveryWriterLeavesTheOldFileOnAFullDisk) {
  natal::TEvList model;
  natal::GenerateModel({}, {}, {}, model);  // 669 events, far beyond the limit below
  const auto charts = RandomCharts(200, 5);
  const Writer writers[] = {
      {"model file", "m.HYP",
       [&](const std::string& path) {
         const auto r = model.SaveToFile(path);
         return Outcome{r.Ok, r.Message};
       }},
      {"chart file", "c.qnt",
       [&](const std::string& path) {
         const auto r = chartdata::WriteChartFile(charts, path);
         return Outcome{r.Ok(), r.Error};
       }},
      {"network file", "n.NN1",
       [&](const std::string& path) {
         workflow::TStudy s;
         s.FModel = model;
         s.RebuildNetwork();
         const auto r = s.FNet->SaveToFile(path, s.FSummary);
         return Outcome{r.Ok(), r.Message};
       }},
      {"generator options", "o.natal_events",
       [&](const std::string& path) {
         common::TIniFile ini;
         // 2000 lines of at least "Key0=1" push the saved file well past the 4096-byte limit set
         // below.
         for (int i = 0; i < 2000; ++i) ini.WriteString("Options", "Key" + std::to_string(i), "1");
         const auto r = ini.SaveTo(path);
         return Outcome{r.Ok, r.Message};
       }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    ScratchDir dir;
    const std::string path = dir.File(w.file);
    // Written before the limit takes effect, so there is an old file for the failed write to
    // preserve.
    std::ofstream(path, std::ios::binary) << "the old content";
    Outcome outcome;
    {
      // The inner block lifts the size limit before the checks and the retry at the end.
      testing_support::ScopedFileSizeLimit full(4096);
      ASSERT_TRUE(full.Ok());
      outcome = w.write(path);
    }
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find(w.file), std::string::npos) << outcome.message;
    EXPECT_EQ(Bytes(path), "the old content");
    // Only the old file may remain; a leftover temporary would make the count 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
        << "no temporary file left";
    // The retry without a limit shows the earlier failure came from the full disk.
    EXPECT_TRUE(w.write(path).ok) << "the same write succeeds with room";
  }
}

}  // namespace
