// The sectioned key-value file: Windows INI reading rules, writing back with
// the file's own spelling and order, and the atomic save.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "common/IniFile.h"

namespace common {
namespace {

using testing_support::TempFolder;

// A hand-edited file with the usual irregularities.
const char* const kFixture =
    "; model written by hand\n"
    "[Options]\n"
    "HEADER=Mars in Aries = fire\n"
    "  Style = 3 \n"
    "CycType=1\n"
    "not a key line\n"
    "HEADER=second one is ignored\n"
    "\n"
    "[Event0]\n"
    "_H=\n"
    "_CM=2\n"
    "; trailing comment\n"
    "\n"
    "[ options ]\n"
    "Extra=from the duplicate\n"
    "[Event1]\n"
    "_H=x\n";

// The duplicate "[ options ]" matches "Options" once its blanks are trimmed and case is ignored,
// so only the first spelling is listed and only its keys are read.
TEST(IniFile, ReadsWindowsIniRules) {
  TIniFile ini;
  ini.SetText(kFixture);
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Options", "Event0", "Event1"}));
  // Keys come back in file order with their file spelling. The second HEADER and the line without
  // '=' do not appear.
  EXPECT_EQ(ini.ReadSection("OPTIONS"), (std::vector<std::string>{"HEADER", "Style", "CycType"}));
  EXPECT_TRUE(ini.ReadSection("nowhere").empty());

  struct Case {
    const char* section;
    const char* key;
    std::string value;
    const char* why;
  };
  const Case cases[] = {
      {"options", "header", "Mars in Aries = fire", "value is all after the first '='"},
      {"OPTIONS", "STYLE", "3", "blanks around key and value removed"},
      {"Options", "CycType", "1", "plain"},
      {"Event0", "_H", "", "empty value is present"},
      {"Event0", "_cm", "2", "key case ignored"},
      {"Options", "Extra", "<default>", "a duplicate section is not read"},
      {"Options", "not a key line", "<default>", "a line without '=' is no key"},
      {"Event0", "; trailing comment", "<default>", "comments are no keys"},
      {"Event2", "_H", "<default>", "missing section"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The default is returned whenever the key is absent, but an empty value counts as present and
    // returns "".
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.value);
  }
  // ValueExists is true for "_H" even though its value is empty.
  EXPECT_TRUE(ini.ValueExists("event0", "_H"));
  EXPECT_FALSE(ini.ValueExists("event0", "_T"));
  EXPECT_TRUE(ini.SectionExists("EVENT1"));
}

TEST(IniFile, UnchangedTextIsWrittenBackAsRead) {
  // Both line-ending styles, comments, blank lines and blanks around keys survive a read and write
  // unchanged.
  for (std::string text : {std::string(kFixture), std::string("[A]\r\nk=v\r\n; note\r\n")}) {
    TIniFile ini;
    ini.SetText(text);
    EXPECT_EQ(ini.Text(), text);
  }
}

TEST(IniFile, WritesKeepSpellingAndOrder) {
  TIniFile ini;
  ini.SetText(kFixture);
  ASSERT_TRUE(ini.WriteInteger("OPTIONS", "style", 5));       // existing: original spelling kept
  ASSERT_TRUE(ini.WriteString("event0", "_T", "7"));          // new key: after the last key
  ASSERT_TRUE(ini.WriteBool("Event9", "Aspects_Use", true));  // new section: at the end
  ini.EraseSection("OPTIONS");                                // both spellings go
  // The new "_T" key goes directly after "_CM=2", ahead of the trailing comment and blank line.
  // Erasing the section removes both [Options] blocks with all their lines, while the comment
  // above the first one stays. A true bool is written as 1.
  EXPECT_EQ(ini.Text(),
            "; model written by hand\n"
            "[Event0]\n"
            "_H=\n"
            "_CM=2\n"
            "_T=7\n"
            "; trailing comment\n"
            "\n"
            "[Event1]\n"
            "_H=x\n"
            "[Event9]\n"
            "Aspects_Use=1\n");
  // DeleteKey ignores case in both the section and the key, and leaves the other keys in their
  // order.
  ini.DeleteKey("EVENT0", "_cm");
  EXPECT_EQ(ini.ReadSection("Event0"), (std::vector<std::string>{"_H", "_T"}));
}

TEST(IniFile, TypedValues) {
  TIniFile ini;
  ini.SetText(
      "[S]\nint=12\nneg= -3 \nreal=1.5\nword=abc\none=1\nzero=0\ntwo=2\nyes=TRUE\nno=false\n"
      "other=yes\nbig=99999999999\n");
  struct IntCase {
    const char* key;
    std::int32_t value;
  };
  // " -3 " is read once trimmed. "1.5", "abc", a missing key and 99999999999, which is beyond the
  // 32-bit range, all give the default.
  for (const IntCase& c : {IntCase{"int", 12}, IntCase{"neg", -3}, IntCase{"real", -1},
                           IntCase{"word", -1}, IntCase{"missing", -1}, IntCase{"big", -1}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ini.ReadInteger("S", c.key, -1), c.value);
  }
  struct BoolCase {
    const char* key;
    bool defaultValue, value;
  };
  // Any nonzero integer is true and TRUE or false are read in any case. "yes" is not understood,
  // so the default is returned whichever it is.
  for (const BoolCase& c :
       {BoolCase{"one", false, true}, BoolCase{"zero", true, false}, BoolCase{"two", false, true},
        BoolCase{"yes", false, true}, BoolCase{"no", true, false}, BoolCase{"other", true, true},
        BoolCase{"other", false, false}, BoolCase{"missing", true, true}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ini.ReadBool("S", c.key, c.defaultValue), c.value);
  }
  EXPECT_EQ(ini.ReadFloat("S", "real", 0), 1.5);
  EXPECT_EQ(ini.ReadFloat("S", "word", 9.5), 9.5);

  // Each write replaces the same key. Reading the text back must give the identical double, down
  // to the smallest subnormal and 1/3.
  for (double x : {0.1, 1e10, -123.456, 5e-324, 1.0 / 3}) {
    ASSERT_TRUE(ini.WriteFloat("F", "x", x));
    TIniFile back;
    back.SetText(ini.Text());
    EXPECT_EQ(back.ReadFloat("F", "x", 0), x) << "exact round trip";
  }
}

TEST(IniFile, RefusesNamesThatCannotBeStored) {
  TIniFile ini;
  ini.SetText("[S]\nk=v\n");
  const std::string before = ini.Text();
  struct Case {
    const char* section;
    const char* key;
  };
  // Refused are an empty key, a key with '=' or a newline, a key that starts with ';' or '[', and
  // a section name with ']' or a newline. None of the refusals changes the text.
  for (const Case& c : {Case{"S", ""}, Case{"S", "a=b"}, Case{"S", ";x"}, Case{"S", "[x"},
                        Case{"S", "a\nb"}, Case{"a]b", "k"}, Case{"a\nb", "k"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_FALSE(ini.WriteString(c.section, c.key, "v"));
  }
  EXPECT_EQ(ini.Text(), before);

  // A value cannot break out of its line into a new key or section.
  ASSERT_TRUE(ini.WriteString("S", "k", "one\n[Evil]\r\nx=1"));
  TIniFile back;
  back.SetText(ini.Text());
  EXPECT_EQ(back.ReadSections(), std::vector<std::string>{"S"});
  // Each CR and LF in the value became a space: "one\n[Evil]\r\nx=1" reads back as "one [Evil]
  // x=1", with two spaces from the CRLF, and no new section appears.
  EXPECT_EQ(back.ReadString("S", "k", ""), "one [Evil]  x=1");
}

TEST(IniFile, FileRoundTrip) {
  TempFolder folder;
  const std::string path = folder.File("model.HYP");
  TIniFile missing(path);
  // A file that does not exist is not a load error and reads as empty.
  EXPECT_TRUE(missing.LoadResult().Ok) << "a missing file reads as empty";
  EXPECT_TRUE(missing.ReadSections().empty());

  missing.WriteString("OPTIONS", "HEADER", "\xCC\xE0\xF0\xF1");  // 1251 bytes pass unchanged
  missing.WriteInteger("OPTIONS", "COUNT", 2);
  ASSERT_TRUE(missing.UpdateFile().Ok);
  // The first write creates the section. Text that was not read from a file is saved with CRLF
  // line ends, and the 1251 bytes are written as given.
  EXPECT_EQ(TempFolder::Read(path), "[OPTIONS]\r\nHEADER=\xCC\xE0\xF0\xF1\r\nCOUNT=2\r\n");

  ::chmod(path.c_str(), 0640);
  TIniFile again(path);
  EXPECT_EQ(again.ReadInteger("options", "count", 0), 2);
  again.WriteInteger("OPTIONS", "COUNT", 3);
  ASSERT_TRUE(again.UpdateFile().Ok);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The atomic replace keeps the mode set before the second save.
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its access mode";
  EXPECT_EQ(TIniFile(path).ReadInteger("OPTIONS", "COUNT", 0), 3);
  EXPECT_EQ(folder.EntryCount(), 1) << "no temporary file left behind";

  // A folder path fails to load and leaves the object empty.
  TIniFile unreadable(folder.Path().string());
  EXPECT_FALSE(unreadable.LoadResult().Ok) << "a folder is not a readable file";
  EXPECT_TRUE(unreadable.ReadSections().empty());
}

TEST(IniFile, FailedSaveLeavesTheOldFile) {
  TempFolder folder;
  const std::string path = folder.File("options.ini");
  TempFolder::Write(path, "[Options]\r\nOld=1\r\n");

  TIniFile ini(path);
  // The 200000-byte value guarantees the save goes past the 65536-byte limit set below.
  ini.WriteString("Options", "New", std::string(200000, 'x'));

  // Writing beyond the file size limit fails part way through, as a full
  // disk would. (The limit holds for every user, root included.)
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, going past the limit makes the write fail with an error instead of
  // ending the process.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 65536;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const FileResult result = ini.UpdateFile();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(result.Ok);
  EXPECT_NE(result.Message.find("options.ini"), std::string::npos) << result.Message;
  // The failure must name the file, leave the old content whole and remove the temporary file, so
  // the folder still holds just one entry.
  EXPECT_EQ(TempFolder::Read(path), "[Options]\r\nOld=1\r\n");
  EXPECT_EQ(folder.EntryCount(), 1) << "the temporary file is removed";
}

TEST(IniFile, SaveErrorsAreValues) {
  TempFolder folder;
  const std::string dir = folder.File("taken");
  std::filesystem::create_directory(dir);
  TempFolder::Write(dir + "/inside", "keep");
  TIniFile ini;
  ini.WriteString("S", "k", "v");

  // Saving onto a folder must fail without touching what the folder holds.
  const FileResult onFolder = ini.SaveTo(dir);
  EXPECT_FALSE(onFolder.Ok);
  EXPECT_NE(onFolder.Message.find("taken"), std::string::npos) << onFolder.Message;
  EXPECT_EQ(TempFolder::Read(dir + "/inside"), "keep");

  const FileResult noFolder = ini.SaveTo(folder.File("no/such/folder.ini"));
  EXPECT_FALSE(noFolder.Ok);
  // A default-constructed file has no path, so UpdateFile fails instead of writing anywhere.
  EXPECT_FALSE(ini.UpdateFile().Ok) << "no file name";
  // The single entry is the "taken" folder: none of the failed saves created a file.
  EXPECT_EQ(folder.EntryCount(), 1);
}

}  // namespace
}  // namespace common
