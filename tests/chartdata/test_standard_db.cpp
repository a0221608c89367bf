/*
 * Tests the standard database helpers: name matching by mode and case, stepping to the next
 * matching name, and ticking charts by the category after "@". It also covers walking a folder
 * tree for chart files with a stop callback, testing one file for a matching name, the shipped
 * database and notes file names. Files go into a temporary folder, either through WriteChartFile
 * or as raw text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "ChartFixtures.h"
#include "chartdata/ChartFileLoader.h"
#include "chartdata/ChartFileWriter.h"
#include "chartdata/StandardDatabase.h"

namespace chartdata {
namespace {

using testing::SampleRecord;
using testing::TempDir;
using testing::WriteFile;

TEST(StandardDatabase, MatchName) {
  using M = TMatchMode;
  struct Case {
    const char* search;
    const char* name;
    M mode;
    bool caseSensitive;
    bool match;
  } cases[] = {
      {"ab", "XABY", M::Containing, false, true},
      {"ab", "Abcd", M::BeginningWith, false, true},
      {"ab", "Xabcd", M::BeginningWith, false, false},
      {"ab", "XABY", M::Containing, true, false},
      {"ab", "Xaby", M::Containing, true, true},
      {"", "anything", M::BeginningWith, true, true},
      {"abcde", "abc", M::Containing, false, false},
      // Cyrillic in 1251: "иван" finds "ИВАНОВ", "ёж" finds "ЁЖИК".
      {"\xE8\xE2\xE0\xED", "\xC8\xC2\xC0\xCD\xCE\xC2", M::BeginningWith, false, true},
      {"\xB8\xE6", "\xA8\xC6\xC8\xCA", M::BeginningWith, false, true},
      {"\xE8\xE2\xE0\xED", "\xC8\xC2\xC0\xCD\xCE\xC2", M::BeginningWith, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.search) + " / " + c.name);
    EXPECT_EQ(MatchName(c.search, c.name, c.mode, c.caseSensitive), c.match);
  }
  // The search starts at the given index itself and only moves forward. From 0 it gives Abel, from
  // 1 it skips Cain to Abraham, and case-sensitively from 3 only "abba" fits. From 5, past the
  // end, it gives -1 without wrapping to index 0.
  const std::vector<std::string> names = {"Abel", "Cain", "Abraham", "Seth", "abba"};
  EXPECT_EQ(NextMatchingName(names, 0, "ab", M::BeginningWith, false), 0);
  EXPECT_EQ(NextMatchingName(names, 1, "ab", M::BeginningWith, false), 2);
  EXPECT_EQ(NextMatchingName(names, 3, "ab", M::BeginningWith, true), 4);
  EXPECT_EQ(NextMatchingName(names, 5, "ab", M::BeginningWith, false), -1);
}

TEST(StandardDatabase, TicksByCategory) {
  // "Short@MU" has another category and "Nobody" none; Ravel still ticks although more "@" text
  // follows its category.
  const std::vector<std::string> names = {"Bach@MU,Musician", "Nobody", "Short@MU",
                                          "Curie@WS,Scientist", "Ravel@MU,Musician@extra"};
  std::vector<bool> ticks(names.size(), false);
  // The count is the charts in the given categories. Ticking gives 2, and unticking over two
  // categories reaches 3 and clears every tick.
  EXPECT_EQ(TickByCategory(names, ticks, {"MU,Musician"}, true), 2);
  EXPECT_EQ(ticks, (std::vector<bool>{true, false, false, false, true}));
  EXPECT_EQ(TickByCategory(names, ticks, {"MU,Musician", "WS,Scientist"}, false), 3);
  EXPECT_EQ(ticks, (std::vector<bool>(5, false)));
  EXPECT_EQ(ChartCategory("Nobody"), "");
}

TEST(StandardDatabase, FinderListsChartFilesDepthFirst) {
  TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir.Path() / "b-sub" / "deeper");
  fs::create_directories(dir.Path() / "a-empty");
  std::vector<TChartRecord> records = {SampleRecord("Smith John"), SampleRecord("Ivanov Petr")};
  ASSERT_TRUE(WriteChartFile(records, dir.File("z.qnt")).Ok());
  ASSERT_TRUE(WriteChartFile(records, dir.File("a.ddd")).Ok());
  WriteFile(dir.File("b.QNT"), "");
  WriteFile(dir.File("notes.txt"), "Smith");
  ASSERT_TRUE(WriteChartFile(records, (dir.Path() / "b-sub" / "deeper" / "c.wdd").string()).Ok());
  WriteFile((dir.Path() / "b-sub" / "d.tsj").string(), "");

  const std::string root = dir.Path().string();
  // The root's own files come first, .qnt in either case before .ddd, then the b-sub file before
  // the one in b-sub/deeper; notes.txt is left out.
  EXPECT_EQ(ListChartFiles(root),
            (std::vector<std::string>{root + "/b.QNT", root + "/z.qnt", root + "/a.ddd",
                                      root + "/b-sub/d.tsj", root + "/b-sub/deeper/c.wdd"}));
  EXPECT_TRUE(ListChartFiles((dir.Path() / "a-empty").string()).empty());
  int seen = 0;
  // A false return ends the scan: true at the first call, false at the second, leaving two files.
  EXPECT_EQ(ListChartFiles(root, [&] { return ++seen < 2; }).size(), 2u);
  // A tree of folders without chart files calls back too, so that a scan of
  // a large tree (a whole disk) can be stopped.
  std::filesystem::create_directories(dir.Path() / "folders" / "x" / "y" / "z");
  seen = 0;
  // The tree below "folders" holds three folders and no files, yet seen ends at 3; a false return
  // at the first call stops the walk with seen at 1.
  EXPECT_TRUE(
      ListChartFiles((dir.Path() / "folders").string(), [&] { return ++seen > 0; }).empty());
  EXPECT_EQ(seen, 3);
  seen = 0;
  ListChartFiles((dir.Path() / "folders").string(), [&] { return ++seen > 1; });
  EXPECT_EQ(seen, 1);

  EXPECT_TRUE(ChartFileHasMatch(root + "/z.qnt", "ivan", TMatchMode::BeginningWith, false));
  EXPECT_FALSE(ChartFileHasMatch(root + "/z.qnt", "ivan", TMatchMode::BeginningWith, true));
  EXPECT_TRUE(ChartFileHasMatch(root + "/a.ddd", "John", TMatchMode::Containing, true));
  // An empty search matches any name, but an empty chart file has no record to match, and a text
  // file yields no charts.
  EXPECT_FALSE(ChartFileHasMatch(root + "/b.QNT", "", TMatchMode::Containing, false));
  EXPECT_FALSE(ChartFileHasMatch(root + "/notes.txt", "", TMatchMode::Containing, false));
}

// The shipped database: every chart named person "@" one of the categories,
// birth data as in the Gauquelin table (notables.csv, first row).
TEST(StandardDatabase, ShippedDatabase) {
  const TChartFileContents db =
      ReadChartFile(std::string(KESTROVA_SOURCE_DIR) + "/data/" + std::string(StandardDbFile));
  ASSERT_EQ(db.Status, ChartFileStatus::Ok);
  EXPECT_TRUE(db.Unread.empty());
  EXPECT_EQ(db.Records.size(), 18387u);
  const std::set<std::string> categories(StandardCategories.begin(), StandardCategories.end());
  for (const TChartRecord& r : db.Records)
    ASSERT_TRUE(categories.count(ChartCategory(r.Name.View()))) << r.Name.Str();

  // Lebris Jean, 1817-03-25 05:16:24 GMT, Concarneau 47.8754 N 3.919 W.
  const TChartRecord& first = db.Records.front();
  EXPECT_EQ(first.Name.Str(), "Lebris Jean@X,Various cases");
  EXPECT_EQ(first.Year, 1817);
  EXPECT_EQ(first.Month, 3);
  EXPECT_EQ(first.Day, 25);
  // Hours and degrees hold minutes and seconds after the point. 05:16:24 becomes 5.1624, and
  // 47.8754 degrees is 47 deg 52.524 min, about 31 s, stored as 47.5231.
  EXPECT_DOUBLE_EQ(first.Time, 5.1624);
  EXPECT_DOUBLE_EQ(first.Zone, 0);
  EXPECT_EQ(first.Place.Str(), "Concarneau");
  EXPECT_DOUBLE_EQ(first.Latitude, 47.5231);
  // 3.919 W is 3 deg 55.14 min, about 8 s, stored as -3.5508, negative for west.
  EXPECT_DOUBLE_EQ(first.Longitude, -3.5508);
}

}  // namespace
}  // namespace chartdata

namespace chartdata {
namespace {

TEST(StandardDatabase, NotesFileNames) {
  // The slash becomes "$RegSl$", then "@", year_month_day and ".NTS" follow. Each listed character
  // gets its own $-token, while x is kept.
  EXPECT_EQ(NotesFileName("A/B", 1995, 1, 1), "A$RegSl$B@1995_1_1.NTS");
  EXPECT_EQ(EscapeFileName("\"#$%*/:?\\x"),
            "$Rtyh$$Perc$$Dol$$Prc$$TTYY$$RegSl$$DblPt$$Qst$$BkSl$x");
}

}  // namespace
}  // namespace chartdata
