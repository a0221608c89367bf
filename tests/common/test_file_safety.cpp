// What bad files and failing disks do to the common file routines: a set of
// files replaced together, writes through symbolic links, devices and pipes
// refused unread, INI sections found through their index, a byte-order mark,
// and JSON that stays valid UTF-8 whatever bytes it is given.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "../support/FileSizeLimit.h"
#include "TempFolder.h"
#include "common/AtomicFile.h"
#include "common/IniFile.h"
#include "common/Json.h"
#include "common/Utf8.h"

namespace common {
namespace {

using ::testing_support::ScopedFileSizeLimit;
using testing_support::TempFolder;

TEST(FileSafety, AFailedWriteOfAPairLeavesBothOldFilesWhole) {
  TempFolder folder;
  const std::string first = folder.File("study.NN1");
  const std::string second = folder.File("study.NN2");
  TempFolder::Write(first, "old network");
  TempFolder::Write(second, "old model");

  // The first file fits under the limit, the second does not: as a disk that
  // fills up between the two.
  const std::string small(1000, 'n');
  const std::string large(200000, 'm');
  const FileContent files[] = {{first, small}, {second, large}};
  FileResult r;
  {
    ScopedFileSizeLimit full(65536);
    ASSERT_TRUE(full.Ok());
    r = WriteFilesAtomically(files);
  }
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Message.find("study.NN2"), std::string::npos) << r.Message;
  EXPECT_EQ(TempFolder::Read(first), "old network");
  EXPECT_EQ(TempFolder::Read(second), "old model");
  EXPECT_EQ(folder.EntryCount(), 2) << "no temporary file left behind";

  ASSERT_TRUE(WriteFilesAtomically(files).Ok);
  EXPECT_EQ(TempFolder::Read(first), small);
  EXPECT_EQ(TempFolder::Read(second), large);
  EXPECT_EQ(folder.EntryCount(), 2);
}

TEST(FileSafety, ASecondTargetThatCannotBeReplacedLeavesTheFirstFile) {
  TempFolder folder;
  const std::string first = folder.File("a.NN1");
  TempFolder::Write(first, "old network");
  const std::string second = folder.File("a.NN2");
  std::filesystem::create_directory(second);
  TempFolder::Write(second + "/inside", "x");
  const FileContent files[] = {{first, "new network"}, {second, "new model"}};
  const FileResult r = WriteFilesAtomically(files);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(TempFolder::Read(first), "old network");
  EXPECT_EQ(folder.EntryCount(), 2);
}

TEST(FileSafety, ASymbolicLinkIsWrittenThroughAndStaysALink) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("real"));
  const std::string target = folder.File("real/model.HYP");
  TempFolder::Write(target, "old");
  const std::string link = folder.File("model.HYP");
  std::filesystem::create_symlink("real/model.HYP", link);

  ASSERT_TRUE(WriteFileAtomically(link, "new").Ok);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(TempFolder::Read(target), "new");

  // A dangling link creates its target.
  const std::string dangling = folder.File("later.HYP");
  std::filesystem::create_symlink("real/later.HYP", dangling);
  ASSERT_TRUE(WriteFileAtomically(dangling, "made").Ok);
  EXPECT_TRUE(std::filesystem::is_symlink(dangling));
  EXPECT_EQ(TempFolder::Read(folder.File("real/later.HYP")), "made");
}

TEST(FileSafety, DevicesPipesAndFoldersAreRefusedUnread) {
  TempFolder folder;
  const std::string fifo = folder.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path, says;
  } cases[] = {{"/dev/zero", "a device"}, {fifo, "a pipe"}, {folder.Path().string(), "a folder"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string content;
    bool missing = true;
    // A pipe without a writer would block an open for reading: the refusal
    // must come before any open.
    const FileResult r = ReadWholeFile(c.path, content, missing);
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(missing);
    EXPECT_NE(r.Message.find(c.says), std::string::npos) << r.Message;
    EXPECT_TRUE(content.empty());
  }
  EXPECT_FALSE(WriteFileAtomically("/dev/null", "x").Ok) << "a device is never replaced";
}

TEST(FileSafety, IniSectionsAreFoundThroughTheirIndex) {
  TIniFile ini;
  std::string text = "\xEF\xBB\xBF[OPTIONS]\r\nHEADER=h\r\n";
  for (int i = 0; i < 40000; ++i)
    text += "[Event" + std::to_string(i) + "]\r\n_H=\r\n_T=" + std::to_string(i % 7) + "\r\n";
  text += "[event5]\r\n_T=99\r\n";  // a second spelling: the first one counts
  ini.SetText(text);

  EXPECT_EQ(ini.ReadString("options", "HEADER", ""), "h") << "the byte-order mark hid it";
  EXPECT_EQ(ini.ReadSections().size(), 40001u);
  EXPECT_EQ(ini.ReadInteger("EVENT39999", "_T", -1), 39999 % 7);
  EXPECT_EQ(ini.ReadInteger("Event5", "_T", -1), 5);
  EXPECT_EQ(ini.Text(), text) << "written back as read, mark included";

  ini.EraseSection("Event5");
  EXPECT_FALSE(ini.SectionExists("Event5")) << "every section of the name goes";
  EXPECT_EQ(ini.ReadInteger("Event6", "_T", -1), 6);
  ASSERT_TRUE(ini.WriteString("Added", "k", "v"));
  EXPECT_EQ(ini.ReadString("ADDED", "K", ""), "v");
  EXPECT_EQ(ini.ReadInteger("Event39999", "_T", -1), 39999 % 7);
}

TEST(FileSafety, JsonStringsAreValidUtf8WhateverTheBytes) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"\xD0\x9C\xD0\xB8\xD1\x80", "\"\xD0\x9C\xD0\xB8\xD1\x80\""},  // valid Cyrillic kept
      {"a\xFF"
       "b",
       "\"a\xEF\xBF\xBD"
       "b\""},                                               // a stray byte
      {"\xC0\xAF", "\"\xEF\xBF\xBD\""},                      // an overlong form
      {"cut \xE2\x82", "\"cut \xEF\xBF\xBD\xEF\xBF\xBD\""},  // a sequence cut short
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\""},                  // a surrogate
  };
  for (const auto& c : cases) {
    std::ostringstream os;
    JsonString(os, c.in);
    EXPECT_EQ(os.str(), c.out);
    EXPECT_TRUE(IsValidUtf8(os.str()));
  }
}

}  // namespace
}  // namespace common
