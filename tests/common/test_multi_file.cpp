// The scrambled multi-file: the line scrambling, the index, reading sections.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "common/MultiFile.h"

namespace common {
namespace {

using testing_support::TempFolder;

// Unscramble XORs the byte at 1-based position p with p*p mod 21, as the expected values 1, 4 and
// 9 show.
TEST(MultiFile, Scrambling) {
  const std::string abc = TMultiFile::Unscramble("abc");
  ASSERT_EQ(abc.size(), 3u);
  EXPECT_EQ(static_cast<unsigned char>(abc[0]), 96);   // 'a' ^ 1
  EXPECT_EQ(static_cast<unsigned char>(abc[1]), 102);  // 'b' ^ 4
  EXPECT_EQ(static_cast<unsigned char>(abc[2]), 106);  // 'c' ^ 9
  // Position 5: 25 mod 21 = 4; position 21: 441 mod 21 = 0.
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string once = TMultiFile::Unscramble(all);
  // Index 4 is position 5, so the key is 4 and a byte equal to 4 becomes 0. Index 20 is position
  // 21, whose key is 0, so that byte is unchanged.
  EXPECT_EQ(static_cast<unsigned char>(once[4]), 4 ^ 4);
  EXPECT_EQ(static_cast<unsigned char>(once[20]), 20);
  // XOR with the same keys twice restores the input, so one function both scrambles and
  // unscrambles; the file builders below rely on this.
  EXPECT_EQ(TMultiFile::Unscramble(once), all);
}

TEST(MultiFile, WritesAndReadsSections) {
  TempFolder folder;
  const std::string path = folder.File("TOWNS.ND");
  // "Ab" and "Abc" check that a section is found by its whole name and not by a prefix. "Empty"
  // has no lines, and the last section ends with an empty line that must survive.
  const std::vector<MultiFileSection> sections = {
      {"Ab", {"Moscow;55.4500;37.3700", "Tver;56.5200;35.5500"}},
      {"Abc", {"one line"}},  // "Ab" is a prefix of this name
      {"Empty", {}},
      {"\xD0\xEE\xF1\xF1\xE8\xFF", {"\xCC\xEE\xF1\xEA\xE2\xE0", ""}},  // 1251 name and text
  };
  ASSERT_TRUE(WriteMultiFile(path, sections).Ok);

  TMultiFile file(path);
  ASSERT_TRUE(file.OpenResult().Ok);
  // Until a section is opened, the current line is -1.
  EXPECT_EQ(file.CurrentLine(), -1);
  ASSERT_EQ(file.SectionCount(), 4);
  // Read in an order other than the file's: each open rewinds.
  for (int i : {3, 0, 2, 1, 0}) {
    const MultiFileSection& s = sections[static_cast<std::size_t>(i)];
    SCOPED_TRACE(s.Name);
    EXPECT_EQ(file.SectionName(i), s.Name);
    ASSERT_TRUE(file.OpenSection(s.Name).Ok);
    std::vector<std::string> lines;
    while (!file.EndOfSection()) lines.push_back(file.ReadLine());
    EXPECT_EQ(lines, s.Lines);
  }
  // An index outside 0..SectionCount()-1 gives an empty name.
  EXPECT_EQ(file.SectionName(4), "");
  EXPECT_EQ(file.SectionName(-1), "");

  ASSERT_TRUE(file.OpenSection("Ab").Ok);
  EXPECT_EQ(file.CurrentLine(), 5) << "4 index lines and the end mark come first";
  EXPECT_EQ(file.SectionEnd(), 7);
  ShortString<10> shortLine;
  // The second argument limits the length: 6 gives "Moscow", while 200 is cut to the ten-character
  // capacity of the ShortString.
  file.ReadShortLine(shortLine, 6);
  EXPECT_EQ(shortLine.Str(), "Moscow");
  file.ReadShortLine(shortLine, 200);
  EXPECT_EQ(shortLine.Str(), "Tver;56.52") << "cut to the capacity";
  EXPECT_TRUE(file.EndOfSection());
}

// The index rules on a file built line by line.
TEST(MultiFile, IndexRules) {
  TempFolder folder;
  const std::string path = folder.File("hand.ND");
  const std::vector<std::string> plain = {
      "A@4@5",         // 0
      "note [$ here",  // 1: holds "[$" but does not begin with it: not indexed, read on
      "B@5@6",         // 2
      "[$ end",        // 3: the end of the index
      "a line",        // 4
      "b line",        // 5
      "C@9@9",         // 6: after the end mark: text, not index
  };
  std::string bytes;
  for (const std::string& line : plain) bytes += TMultiFile::Unscramble(line) + "\n";
  TempFolder::Write(path, bytes);

  TMultiFile file(path);
  ASSERT_EQ(file.SectionCount(), 2);
  EXPECT_EQ(file.SectionName(1), "B");
  ASSERT_TRUE(file.OpenSection("B").Ok);
  EXPECT_EQ(file.ReadLine(), "b line");
  EXPECT_TRUE(file.EndOfSection());
  // ReadLine goes on past the section end and returns the next line of the file as plain text.
  EXPECT_EQ(file.ReadLine(), "C@9@9");
  EXPECT_EQ(file.ReadLine(), "") << "past the end of the file";

  // Without any "[$" line every line is an index line.
  const std::string noEnd = folder.File("noend.ND");
  // CRLF line ends and a missing final newline are both accepted.
  TempFolder::Write(noEnd,
                    TMultiFile::Unscramble("X@1@2") + "\r\n" + TMultiFile::Unscramble("Y@2@2"));
  EXPECT_EQ(TMultiFile(noEnd).SectionCount(), 2);
}

TEST(MultiFile, Errors) {
  TempFolder folder;
  const std::string path = folder.File("bad.ND");
  TempFolder::Write(path, TMultiFile::Unscramble("A@x@5") + "\n" + TMultiFile::Unscramble("B@1") +
                              "\n" + TMultiFile::Unscramble("[$") + "\n");
  TMultiFile file(path);
  struct Case {
    const char* name;
    const char* message;
  };
  // "A@x@5" has a start that is not a number and "B@1" has no end, so neither can be opened. "a"
  // fails because section names must match in case, unlike INI sections.
  for (const Case& c : {Case{"A", "no valid line numbers"}, Case{"B", "no valid line numbers"},
                        Case{"Z", "no section"}, Case{"a", "no section"}}) {
    SCOPED_TRACE(c.name);
    const FileResult r = file.OpenSection(c.name);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Message.find(c.message), std::string::npos) << r.Message;
    // After a failed open, EndOfSection is true, so a reading loop stops at once.
    EXPECT_TRUE(file.EndOfSection());
  }

  // A missing file fails to open, has no sections, and reads only empty lines.
  TMultiFile missing(folder.File("none.ND"));
  EXPECT_FALSE(missing.OpenResult().Ok);
  EXPECT_EQ(missing.SectionCount(), 0);
  EXPECT_EQ(missing.ReadLine(), "");

  std::string bytes;
  // A section name may not be empty, hold '@' or contain "[$".
  for (const std::string& name : {std::string(""), std::string("a@b"), std::string("x[$y")}) {
    EXPECT_FALSE(MakeMultiFile({{name, {}}}, bytes).Ok) << name;
  }
  // A tab inside a line is refused as well.
  EXPECT_FALSE(MakeMultiFile({{"A", {"tab\there"}}}, bytes).Ok);
}

}  // namespace
}  // namespace common
