/*
 * Tests the town atlas: zone histories turned into a zone and kind at a chart time, local clock
 * readings resolved across gaps and overlaps, town lines read into coordinates and zones, atlas
 * files turned into regions, an index and name searches, and the atlas in the data folder compared
 * with the IANA time zone database. The unit tests build small atlases in a scratch folder with
 * the multi-file writer and read them back. The ShippedAtlas suite opens the real index and towns
 * file once and shares them across its tests. Throughout, 1e10 marks a zone or coordinate that is
 * not defined, which ZoneText prints as "not defined".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ChartFixtures.h"
#include "astro/TimeScales.h"
#include "chartdata/Atlas.h"
#include "chartdata/AtlasNames.h"
#include "chartdata/TownLine.h"
#include "chartdata/ZoneHistory.h"
#include "common/MultiFile.h"
#include "common/Sexagesimal.h"

namespace chartdata {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Chart time at 12:00 of a date. Most cases sample a history at noon, well away from the hour of
// any change.
double Noon(int y, int m, int d) { return astro::DateToChartTime(y, m, d, 12); }

TEST(ZoneHistory, EntriesKindsAndTheirZones) {
  // Each case reads a history at time T. The longitude matters only for LM entries, which take the
  // town's own mean time. The zone is in sexagesimal hours, so 2.3020 means 2 h 30 min 20 s.
  struct Case {
    const char* history;
    double T;
    double longitude;
    double zone;
    int kind;
  } cases[] = {
      {"3E00ST,4/1/1981 4E00ST", Noon(1980, 6, 1), 37.35, 3.00, ZoneKindStandard},
      {"3E00ST,4/1/1981 4E00ST", Noon(1982, 6, 1), 37.35, 4.00, ZoneKindStandard},
      // An entry counts from the day after its date.
      {"3E00ST,4/1/1981 4E00ST", Noon(1981, 4, 1), 37.35, 3.00, ZoneKindStandard},
      {"3E00ST,4/1/1981 4E00ST", Noon(1981, 4, 2), 37.35, 4.00, ZoneKindStandard},
      {"2E00SZ", Noon(2000, 1, 1), 0, 3.00, ZoneKindSummer},
      {"1E00AR", Noon(2000, 1, 1), 0, 2.00, ZoneKindWar},
      {"1E00DZ", Noon(2000, 1, 1), 0, 3.00, ZoneKindDoubleSummer},
      {"0E00LM", Noon(1850, 1, 1), 37.35, 2.3020, ZoneKindLocalMean},
      {"0E00LM", Noon(1850, 1, 1), -74.0036, -4.5602, ZoneKindLocalMean},
      {"5W00SZ", Noon(2000, 1, 1), 0, -4.00, ZoneKindSummer},
      {"0W30SZ", Noon(2000, 1, 1), 0, 0.30, ZoneKindSummer},
      {"2E3017ST", Noon(2000, 1, 1), 0, 2.3017, ZoneKindStandard},
      {"5 E 45 ST", Noon(2000, 1, 1), 0, 5.45, ZoneKindStandard},
      {"3E00XY", Noon(2000, 1, 1), 0, 3.00, ZoneKindStandard},
      // Parsing stops at the first bad entry: the ones before it count.
      {"3E00ST,4/1/1981 4E00ST,13/1/1990 5E00ST", Noon(1995, 1, 1), 0, 4.00, ZoneKindStandard},
  };
  // Worked values: LM at 37.35 (37°35', 150.33 minutes of time) gives 2.3020. SZ adds one hour, so
  // 5W00SZ gives -4.00 and 0W30SZ gives +0.30. AR also adds one hour and DZ adds two. An unknown
  // suffix such as XY counts as standard. 13/1/1990 is no date, so parsing stops there and the
  // 1981 entry rules in 1995.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.history);
    const TZoneAt at = ZoneOfHistory(c.history, c.T, c.longitude);
    EXPECT_NEAR(at.Zone, c.zone, 1e-9);
    EXPECT_EQ(at.Kind, c.kind);
  }
  // An empty or unreadable history gives the undefined 1e10, not a zero offset.
  EXPECT_EQ(ZoneOfHistory("", Noon(2000, 1, 1), 0).Zone, 1e10);
  EXPECT_EQ(ZoneOfHistory("bad", Noon(2000, 1, 1), 0).Zone, 1e10);
  // ZoneText writes the size of the offset with four sexagesimal places, then E for positive or W
  // for negative, then the kind word.
  EXPECT_EQ(ZoneText(3.0, ZoneKindSummer), "  3.0000E Summer");
  EXPECT_EQ(ZoneText(-5.0, ZoneKindStandard), "  5.0000W Standart");
  EXPECT_EQ(ZoneText(1e10, 0), "not defined");
}

TEST(ZoneHistory, LocalTimeInGapsAndOverlaps) {
  // London 1950 (IANA): BST from 1950-04-16 02:00 UT, GMT from 1950-10-22 02:00 UT.
  const auto entries = ParseZoneHistory("0E00ST,4/15/1950 0E00SZ,10/21/1950 0E00ST");
  // One value for each change in the history: the second of the day at which it happens. 7200 is
  // 02:00 for both London changes.
  const std::string changes = "7200,7200";
  // Resolves a local clock reading on a 1950 date at longitude 0. It gives Result, Zone and, in a
  // gap or overlap, OtherZone.
  const auto local = [&](int m, int d, double hours) {
    return ZoneOfLocalTime(entries, changes, astro::DateToChartTime(1950, m, d, hours), 0);
  };
  EXPECT_EQ(local(4, 16, 1.5).Zone, 0.0);
  // 02:30 on 16 April falls in the skipped hour. Gap reports the new summer zone as Zone and the
  // old winter zone as OtherZone.
  EXPECT_EQ(local(4, 16, 2.5).Result, TLocalZone::Status::Gap);
  EXPECT_EQ(local(4, 16, 2.5).OtherZone, 0.0);
  EXPECT_EQ(local(4, 16, 2.5).Zone, 1.0);
  EXPECT_EQ(local(4, 16, 3.5).Zone, 1.0);
  // 02:30 on 22 October shows twice. Overlap takes the earlier, summer reading and keeps winter
  // time in OtherZone.
  EXPECT_EQ(local(10, 22, 2.5).Result, TLocalZone::Status::Overlap);
  EXPECT_EQ(local(10, 22, 2.5).Zone, 1.0);
  EXPECT_EQ(local(10, 22, 2.5).OtherZone, 0.0);
  EXPECT_EQ(local(10, 22, 3.5).Result, TLocalZone::Status::Ok);
  EXPECT_EQ(local(10, 22, 3.5).Zone, 0.0);
  // The exact instants: at 02:00 GMT the clocks went to 03:00 BST, so 02:00
  // never showed and 03:00 is summer time; at 03:00 BST they went back to
  // 02:00 GMT, so 02:00 showed twice and 03:00 once, in winter time.
  const struct {
    int month, day;
    double hours;
    TLocalZone::Status result;
    double zone;
  } instants[] = {
      {4, 16, 2 - 1.0 / 3600, TLocalZone::Status::Ok, 0.0},
      {4, 16, 2.0, TLocalZone::Status::Gap, 1.0},
      {4, 16, 3.0, TLocalZone::Status::Ok, 1.0},
      {10, 22, 2 - 1.0 / 3600, TLocalZone::Status::Ok, 1.0},
      {10, 22, 2.0, TLocalZone::Status::Overlap, 1.0},
      {10, 22, 3 - 1.0 / 3600, TLocalZone::Status::Overlap, 1.0},
      {10, 22, 3.0, TLocalZone::Status::Ok, 0.0},
  };
  // Each edge is exact to the second: the first second of the gap or overlap belongs to it, and
  // its end already reads Ok.
  for (const auto& c : instants) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day) + " " +
                 std::to_string(std::lround(c.hours * 3600)) + " s");
    EXPECT_EQ(local(c.month, c.day, c.hours).Result, c.result);
    EXPECT_EQ(local(c.month, c.day, c.hours).Zone, c.zone);
  }
  // Without the instants the whole-date rule answers for the day's noon.
  const TLocalZone noonRule =
      ZoneOfLocalTime(entries, "", astro::DateToChartTime(1950, 4, 16, 1.5), 0);
  EXPECT_EQ(noonRule.Result, TLocalZone::Status::Ok);
  EXPECT_EQ(noonRule.Zone, 1.0);
}

TEST(TownLine, FieldsCoordinatesAndZones) {
  // The TIME1 line gives the history, TIME1.ID the zone name, and TIME1.END the last date the
  // history covers.
  const std::vector<std::string> time = {"TIME1=3E00ST,4/1/1981 4E00ST", "TIME1.ID=Europe/Moscow",
                                         "TIME1.END=12/31/1990"};
  // A town line is a name, a lettered latitude and longitude, then a zone between @ signs: either
  // a key of the time lines or a history written in place.
  TTownInfo t = ParseTownLine("Moscow 55N4500 37E3500@TIME1@*", time, Noon(1982, 6, 1));
  EXPECT_EQ(t.Name, "Moscow");
  EXPECT_DOUBLE_EQ(t.Latitude, 55.45);
  EXPECT_DOUBLE_EQ(t.Longitude, 37.35);
  EXPECT_DOUBLE_EQ(t.Zone, 4.0);
  EXPECT_EQ(t.ZoneId, "Europe/Moscow");
  EXPECT_FALSE(t.BeyondHistory);
  // A chart time past TIME1.END sets BeyondHistory.
  EXPECT_TRUE(
      ParseTownLine("Moscow 55N4500 37E3500@TIME1@*", time, Noon(1995, 1, 1)).BeyondHistory);

  // S and W give negative values, and the name may hold spaces. The zone here is written in the
  // line itself, so no time lines are needed.
  t = ParseTownLine("Rio de Janeiro 22S5430 43W1322@3W00ST@*", {}, Noon(2000, 1, 1));
  EXPECT_EQ(t.Name, "Rio de Janeiro");
  EXPECT_DOUBLE_EQ(t.Latitude, -22.5430);
  EXPECT_DOUBLE_EQ(t.Longitude, -43.1322);
  EXPECT_DOUBLE_EQ(t.Zone, -3.0);

  // Without @ fields the name runs up to the first coordinate, so the zone word 2E00 stays in the
  // name and also sets the zone. Plain numbers are read as sexagesimal degrees.
  t = ParseTownLine("Old Town 2E00 -12.3045 37E35", {}, 0);  // fixed zone word, plain number
  EXPECT_EQ(t.Name, "Old Town 2E00");
  EXPECT_DOUBLE_EQ(t.Latitude, -12.3045);
  EXPECT_DOUBLE_EQ(t.Longitude, 37.35);
  EXPECT_DOUBLE_EQ(t.Zone, 2.0);

  // Without coordinates the zone is also undefined, even though TIME1 exists.
  t = ParseTownLine("Nowhere@TIME1@*", time, Noon(1982, 6, 1));  // no coordinates
  EXPECT_EQ(t.Name, "Nowhere");
  EXPECT_EQ(t.Latitude, 1e10);
  EXPECT_EQ(t.Longitude, 1e10);
  EXPECT_EQ(t.Zone, 1e10);

  // Not coordinates: 75 or 60 minutes, 60 seconds (lettered or a plain
  // sexagesimal number), a latitude beyond the pole, a longitude past 180
  // degrees, a decimal number far off the globe.
  for (const char* line :
       {"Bad 55N7500 37E3500@TIME1@*", "Bad 55N6000 37E3500@TIME1@*", "Bad 55N4560 37E3500@TIME1@*",
        "Bad 2E00 -12.6000 37E35", "Bad 2E00 55.45 37.3060", "Bad 95N0000 37E3500@TIME1@*",
        "Bad 55N4500 181E0000@TIME1@*", "Bad 2E00 1e300 37.35"}) {
    // A bad value in either coordinate must leave both coordinates undefined.
    t = ParseTownLine(line, time, 0);
    EXPECT_EQ(t.Latitude, 1e10) << line;
    EXPECT_EQ(t.Longitude, 1e10) << line;
  }
  // A zone key with no time line sets ZoneUnknown and leaves the zone at 1e10.
  t = ParseTownLine("Lost 55N4500 37E3500@TIME9@*", time, 0);
  EXPECT_TRUE(t.ZoneUnknown);
  EXPECT_EQ(t.Zone, 1e10);
}

// A zone's key counts only at the start of a time line: "XTIME1=" and
// "TIME1.AT=" are other keys, and so is "TIME1" inside another line's text.
TEST(TownLine, TimeLineKeyOnlyAtTheLineStart) {
  // Only a line that starts with the key followed by its separator counts. XTIME1 and the TIME1
  // inside the TIME2 line give nothing for TIME1, and of the two TIME1 lines the first wins.
  const std::vector<std::string> time = {"XTIME1=1E00ST", "TIME1.AT=3600",
                                         "TIME2=2E00ST TIME1=5E00ST", "TIME1=3E00ST",
                                         "TIME1=4E00ST"};
  struct Case {
    const char* key;
    bool found;
    const char* value;
  };
  const Case cases[] = {{"TIME1", true, "3E00ST"},
                        {"TIME1.AT", true, "3600"},
                        {"TIME2", true, "2E00ST TIME1=5E00ST"},
                        {"TIME3", false, ""},
                        {"IME1", false, ""}};
  // A miss returns false and leaves value empty. IME1 shows that a key found inside a longer word
  // is not matched.
  for (const Case& c : cases) {
    std::string value;
    EXPECT_EQ(FindTimeLine(time, c.key, value), c.found) << c.key;
    EXPECT_EQ(value, c.value) << c.key;
  }
  // ParseTownLine uses the same lookup, so the zone is 3.0 from the first TIME1 line, not 4.0.
  EXPECT_DOUBLE_EQ(ParseTownLine("Moscow 55N4500 37E3500@TIME1@*", time, 0).Zone, 3.0);
}

// A small atlas file: two regions of one country with [$COUNTRY= headers,
// one old-style region whose first line is its own name.
std::vector<common::MultiFileSection> SmallAtlas() {
  // A new-style section starts with its country header, then the region name, the town lines, and
  // a [$TIME] block of zone lines. The NP section has no header, and its first line becomes both
  // the region name and the country name, as the rebuilt index shows.
  return {
      {"RU-48",
       {"[$COUNTRY=Russia]", "Moscow", "Moscow 55N4512 37E3704@TIME1@*",
        "Zelenograd 55N5900 37E1100@TIME1@*", "[$TIME]", "TIME1=3E00ST,4/1/1981 4E00SZ"}},
      {"RU-47",
       {"[$COUNTRY=Russia]", "Leningrad", "Pushkin 59N4300 30E2400@TIME1@*", "[$TIME]",
        "TIME1=3E00ST"}},
      {"NP", {"Nepal", "Kathmandu 27N4300 85E1900@5E45ST@*"}},
  };
}

TEST(Atlas, RegionsAndTheRebuiltIndex) {
  TempDir dir;
  ASSERT_TRUE(common::WriteMultiFile(dir.File("TOWNS.ND"), SmallAtlas()).Ok);
  common::TMultiFile file(dir.File("TOWNS.ND"));

  // Town names come from the town lines and time lines from the [$TIME] block. The header, the
  // region name and the block marker belong to neither.
  const TRegionTowns moscow = ReadRegionTowns(file, "RU-48");
  EXPECT_EQ(moscow.Names, (std::vector<std::string>{"Moscow", "Zelenograd"}));
  EXPECT_EQ(moscow.TimeLines, (std::vector<std::string>{"TIME1=3E00ST,4/1/1981 4E00SZ"}));
  EXPECT_TRUE(moscow.Problems.empty()) << moscow.Problems.front();
  // TIME1 here is 4E00SZ after 1 April 1981, and summer time adds an hour: 4 + 1 = 5.00 in January
  // 1982.
  EXPECT_DOUBLE_EQ(ParseTownLine(moscow.TownLines[0], moscow.TimeLines, Noon(1982, 1, 1)).Zone,
                   5.0);

  // Countries keep the order in which their sections first appear, and each region is written as
  // Region@Section.
  const std::vector<TCountry> countries = RebuildAtlasIndex(file);
  ASSERT_EQ(countries.size(), 2u);
  EXPECT_EQ(countries[0].Name, "Russia");
  EXPECT_EQ(countries[0].Regions, (std::vector<std::string>{"Moscow@RU-48", "Leningrad@RU-47"}));
  EXPECT_EQ(countries[1].Name, "Nepal");
  EXPECT_EQ(countries[1].Regions, (std::vector<std::string>{"Nepal@NP"}));

  // The index must survive a write and read back unchanged. AtlasPresent takes the folder path
  // ending in a slash.
  ASSERT_TRUE(WriteAtlasIndex(dir.File("TOWNS.NDX"), countries).Ok);
  const TAtlasIndex index = ReadAtlasIndex(dir.File("TOWNS.NDX"));
  ASSERT_TRUE(index.Result.Ok);
  ASSERT_EQ(index.Countries.size(), 2u);
  EXPECT_EQ(index.Countries[0].Regions, countries[0].Regions);
  EXPECT_TRUE(AtlasPresent(dir.Path().string() + "/"));

  std::vector<std::string> problems;
  // The search ignores case, and an empty country field limits nothing.
  const auto found = FindTowns(index, file, {"KATHMANDU", "", false, Noon(2000, 1, 1)}, problems);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].Country, "Nepal");
  EXPECT_DOUBLE_EQ(found[0].Town.Zone, 5.45);
  // With the third field true, the partial "mos" and "russ" match Moscow alone, not Zelenograd. A
  // country that does not hold the town finds nothing.
  EXPECT_EQ(FindTowns(index, file, {"mos", "russ", true, 0}, problems).size(), 1u);
  EXPECT_TRUE(FindTowns(index, file, {"Moscow", "Nepal", false, 0}, problems).empty());
}

TEST(Atlas, DamagedFilesNameTheFileAndLine) {
  TempDir dir;
  auto sections = SmallAtlas();
  sections[0].Lines[3] = "Zelenograd 55N5900@TIME1@*";  // file line 7: one coordinate
  sections[0].Lines.insert(sections[0].Lines.begin() + 4, "Ghost 55N00 37E00@TIME7@*");  // line 8
  sections[1].Lines.back() = "TIME1=3E00ST,4/1/1981 4X00ST";  // a history that stops early
  std::string bytes;
  ASSERT_TRUE(common::MakeMultiFile(sections, bytes).Ok);
  // The file ends two lines early: Nepal's section is cut short.
  bytes.resize(bytes.rfind("\r\n", bytes.rfind("\r\n", bytes.size() - 3) - 1) + 2);
  WriteFile(dir.File("TOWNS.ND"), bytes);
  // The index has stray text before any country and one region line without @.
  WriteFile(dir.File("TOWNS.NDX"),
            "junk before a country\r\n[Russia]\r\nMoscow@RU-48\r\nno section here\r\n");
  common::TMultiFile file(dir.File("TOWNS.ND"));

  const TRegionTowns moscow = ReadRegionTowns(file, "RU-48");
  EXPECT_EQ(moscow.Names.size(), 3u);  // the bad lines are still listed
  // Each town problem names the file and its line. The town line with one coordinate and the
  // unknown TIME7 key are reported separately.
  ASSERT_EQ(moscow.Problems.size(), 2u);
  EXPECT_EQ(moscow.Problems[0],
            "TOWNS.ND, line 8: the town line has no readable latitude and longitude");
  EXPECT_EQ(moscow.Problems[1], "TOWNS.ND, line 9: unknown zone name TIME7");

  // The 4X00ST entry cannot be read, so the history is kept up to entry 1 and the stop is
  // reported.
  const TRegionTowns leningrad = ReadRegionTowns(file, "RU-47");
  ASSERT_EQ(leningrad.Problems.size(), 1u);
  EXPECT_EQ(leningrad.Problems[0],
            "TOWNS.ND, line 16: the history of zone TIME1 cannot be read after entry 1");

  // Reading the cut NP section reports that the section ends early.
  const TRegionTowns nepal = ReadRegionTowns(file, "NP");
  ASSERT_FALSE(nepal.Problems.empty());
  EXPECT_NE(nepal.Problems[0].find("TOWNS.ND, line 16: section \"NP\" is cut short"),
            std::string::npos)
      << nepal.Problems[0];

  // Only Moscow@RU-48 survives. The line without @ is reported; the stray text before the first
  // country is not.
  const TAtlasIndex index = ReadAtlasIndex(dir.File("TOWNS.NDX"));
  ASSERT_EQ(index.Countries.size(), 1u);
  EXPECT_EQ(index.Countries[0].Regions.size(), 1u);
  ASSERT_EQ(index.Problems.size(), 1u);
  EXPECT_EQ(index.Problems[0],
            "TOWNS.NDX, line 4: not a region line (region@section): no section here");
  // A missing index file fails Result rather than yielding an empty atlas.
  EXPECT_FALSE(ReadAtlasIndex(dir.File("missing.NDX")).Result.Ok);
}

// Names as written (TOWNS.NDU) are found beside the ASCII ones; an atlas
// that loses or contradicts towns resolves no place at all.
TEST(Atlas, NamesAsWrittenAndDamagedAtlasesResolveNothing) {
  TempDir dir;
  auto sections = SmallAtlas();
  sections[0].Lines[3] = "Zelenograd 55N5900 37E1100@TIME1@*";
  // A second Moscow in the Leningrad section makes the name ambiguous within Russia.
  sections[1].Lines.insert(sections[1].Lines.begin() + 3, "Moscow 59N4300 30E2400@TIME1@*");
  ASSERT_TRUE(common::WriteMultiFile(dir.File("TOWNS.ND"), sections).Ok);
  common::TMultiFile file(dir.File("TOWNS.ND"));
  ASSERT_TRUE(WriteAtlasIndex(dir.File("TOWNS.NDX"), RebuildAtlasIndex(file)).Ok);
  // Tab-separated names. C gives a country's code and written name, R a section's written region
  // name, and T a town by section and its 1-based number there (Zelenograd is town 2 of RU-48).
  WriteFile(dir.File("TOWNS.NDU"),
            "# names\nC\tRussia\tRU\tRussian Federation\nR\tRU-48\tМосква\n"
            "T\tRU-48\t2\tZelenograd\tZelenográd\n");
  const TAtlasIndex index = ReadAtlasIndex(dir.File("TOWNS.NDX"));
  const TAtlasNames names = ReadAtlasNames(index, file, dir.File("TOWNS.NDU"));
  ASSERT_TRUE(names.Problems.empty()) << names.Problems.front();
  std::vector<std::string> problems;
  // The ASCII name in any case and the written name all find the town. The country code RU stands
  // for Russia, and each match carries the written town and region names.
  for (const char* query : {"zelenograd", "Zelenográd", "ZELENOGRAD"}) {
    const auto found = FindTowns(index, file, names, {query, "RU", false, 0}, problems);
    ASSERT_EQ(found.size(), 1u) << query;
    EXPECT_EQ(found[0].Written, "Zelenográd");
    EXPECT_EQ(found[0].RegionWritten, "Москва");
  }
  // The written country name also selects Russia, which gives both towns named Moscow.
  EXPECT_EQ(
      FindTowns(index, file, names, {"Moscow", "Russian Federation", false, 0}, problems).size(),
      2u);
  // Two towns of the name in the country: ambiguous, both listed.
  TPlaceFix fix = LocatePlace(index, file, names, "Moscow", "", 1990, 1, 1, 12);
  // LocatePlace needs exactly one town. The reason lists each candidate as town, region and
  // country, with the region in written form where an R line exists.
  EXPECT_FALSE(fix.Ok);
  EXPECT_EQ(fix.Reason,
            "the town \"Moscow\" is ambiguous: 2 towns in the atlas (Moscow, Москва, Russia; "
            "Moscow, Leningrad, Russia): give the country");
  // A name that only begins a town's name is no town.
  EXPECT_EQ(LocatePlace(index, file, names, "Zeleno", "", 1990, 1, 1, 12).Reason,
            "the town \"Zeleno\" is not in the atlas");
  // Pushkin is unique, so the place resolves. With no R line for RU-47, the region comes back
  // under its atlas name.
  fix = LocatePlace(index, file, names, "Pushkin", "", 1990, 1, 1, 12);
  EXPECT_TRUE(fix.Ok) << fix.Reason;
  EXPECT_EQ(fix.Region, "Leningrad");

  // The index loses a region: Pushkin's towns would be missing silently.
  WriteFile(dir.File("TOWNS.NDX"), "[Russia]\r\nMoscow@RU-48\r\n[Nepal]\r\nNepal@NP\r\n");
  // A section of TOWNS.ND that is missing from the index becomes a names problem. Any such problem
  // makes LocatePlace refuse every town, Moscow included.
  const TAtlasIndex cut = ReadAtlasIndex(dir.File("TOWNS.NDX"));
  const TAtlasNames cutNames = ReadAtlasNames(cut, file, dir.File("TOWNS.NDU"));
  ASSERT_EQ(cutNames.Problems.size(), 1u);
  EXPECT_EQ(cutNames.Problems[0],
            "TOWNS.ND: section \"RU-47\" is not in TOWNS.NDX: its towns cannot be found");
  fix = LocatePlace(cut, file, cutNames, "Moscow", "", 1990, 1, 1, 12);
  EXPECT_FALSE(fix.Ok);
  // rfind at position 0 tests that the reason starts with this text.
  EXPECT_EQ(fix.Reason.rfind("the town atlas is damaged, no town is looked up in it: TOWNS.ND: "
                             "section \"RU-47\"",
                             0),
            0u)
      << fix.Reason;

  // A names file that does not fit the towns.
  WriteFile(dir.File("TOWNS.NDU"), "T\tRU-48\t2\tMoscow\tMoskva\nX\n");
  // The first line gives a name that town 2 of RU-48 does not have, and the second is no record at
  // all. Both are reported.
  const TAtlasNames bad = ReadAtlasNames(index, file, dir.File("TOWNS.NDU"));
  ASSERT_EQ(bad.Problems.size(), 2u);
  EXPECT_EQ(bad.Problems[0],
            "TOWNS.NDU, line 1: town 2 of section RU-48 is not \"Moscow\" in TOWNS.ND");
  EXPECT_EQ(bad.Problems[1].rfind("TOWNS.NDU, line 2: ", 0), 0u);
}

// The atlas shipped in data/, checked against the IANA time zone database
// (tzdata 2025b, reference/data/tz-history.csv; offsets quoted in the rows).
class ShippedAtlas : public ::testing::Test {
 protected:
  // Loads the shipped index and towns file once for the whole suite. The raw pointers live until
  // TearDownTestSuite deletes them.
  static void SetUpTestSuite() {
    const std::string data = std::string(KESTROVA_SOURCE_DIR) + "/data/";
    index_ = new TAtlasIndex(ReadAtlasIndex(data + "TOWNS.NDX"));
    file_ = new common::TMultiFile(data + "TOWNS.ND");
  }
  static void TearDownTestSuite() {
    delete index_;
    delete file_;
  }
  // Looks a town up at noon of a date and expects exactly one match and no problems. On a miss it
  // returns an empty match, so the caller's own checks fail as well.
  static TTownMatch Town(const char* name, const char* country, int y, int m, int d) {
    std::vector<std::string> problems;
    const auto found = FindTowns(*index_, *file_, {name, country, false, Noon(y, m, d)}, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(found.size(), 1u) << name;
    return found.empty() ? TTownMatch{} : found.front();
  }
  static TAtlasIndex* index_;
  static common::TMultiFile* file_;
};
TAtlasIndex* ShippedAtlas::index_ = nullptr;
common::TMultiFile* ShippedAtlas::file_ = nullptr;

TEST_F(ShippedAtlas, RealCasesAgreeWithTheIanaHistory) {
  struct Case {
    const char* town;
    const char* country;
    int y, m, d;
    double zone;  // sexagesimal hours
    int kind;
    const char* iana;  // the tz row in force
  } cases[] = {
      {"Moscow", "Russia", 1980, 6, 15, 3.00, ZoneKindStandard,
       "Europe/Moscow 1930-06-20 10800 MSK"},
      {"Moscow", "Russia", 1982, 6, 15, 4.00, ZoneKindSummer, "Europe/Moscow 1982-03-31 14400 MSD"},
      {"Moscow", "Russia", 1982, 12, 15, 3.00, ZoneKindStandard,
       "Europe/Moscow 1982-09-30 10800 MSK"},
      {"London", "United Kingdom", 1950, 7, 15, 1.00, ZoneKindSummer,
       "Europe/London 1950-04-16 3600 BST"},
      {"London", "United Kingdom", 1950, 1, 15, 0.00, ZoneKindStandard,
       "Europe/London 1949-10-30 0 GMT"},
      {"Berlin", "Germany", 1941, 1, 15, 2.00, ZoneKindSummer,
       "Europe/Berlin 1940-04-01 7200 CEST (all winter)"},
      {"Berlin", "Germany", 1943, 1, 15, 1.00, ZoneKindStandard,
       "Europe/Berlin 1942-11-02 3600 CET"},
      {"Berlin", "Germany", 1945, 6, 15, 3.00, ZoneKindDoubleSummer,
       "Europe/Berlin 1945-05-24 10800 CEMT"},
      {"Sydney", "Australia", 2000, 1, 15, 11.00, ZoneKindSummer,
       "Australia/Sydney 1999-10-30 39600 AEDT"},
      {"Sydney", "Australia", 2000, 7, 15, 10.00, ZoneKindStandard,
       "Australia/Sydney 2000-03-25 36000 AEST"},
      {"Kathmandu", "Nepal", 1990, 6, 15, 5.45, ZoneKindStandard,
       "Asia/Kathmandu 1985-12-31 20700 +0545"},
      {"Kathmandu", "Nepal", 1980, 6, 15, 5.30, ZoneKindStandard,
       "Asia/Kathmandu 1919-12-31 19800 +0530"},
      {"New York City", "United States", 1943, 1, 15, -4.00, ZoneKindWar,
       "America/New_York 1942-02-09 -14400 EWT"},
  };
  // Zones are sexagesimal, so Kathmandu's 5.45 is 5 h 45 min (the 20700 s of its tz row), and 5.30
  // is 19800 s.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.town) + " " + std::to_string(c.y) + ": " + c.iana);
    const TTownMatch t = Town(c.town, c.country, c.y, c.m, c.d);
    EXPECT_NEAR(t.Town.Zone, c.zone, 1e-9);
    EXPECT_EQ(t.Town.Kind, c.kind);
  }

  // Paris in 1880 kept local mean time: IANA gives Paris LMT +0:09:21 (561 s)
  // for the Observatory; the atlas takes the town's own longitude, 2.3488 E,
  // which is 0:09:24.
  const TTownMatch paris = Town("Paris", "France", 1880, 6, 15);
  // The 4 s tolerance covers the town's 0:09:24 (564 s) against the tz row's 561 s.
  EXPECT_EQ(paris.Town.Kind, ZoneKindLocalMean);
  EXPECT_NEAR(common::SexToDec(paris.Town.Zone) * 3600, 561, 4);
  EXPECT_EQ(paris.Town.ZoneId, "Europe/Paris");
}

// Every zone change of the shipped atlas, the day before the local date it is
// rounded to and that date, against the offset IANA gives at local noon.
TEST_F(ShippedAtlas, EveryChangeFallsOnTheRightDate) {
  // Parsed by hand: zone,utc_from,utc_offset_seconds,is_dst,abbreviation.
  const std::string csv =
      testing::ReadFile(std::string(KESTROVA_SOURCE_DIR) + "/reference/data/tz-history.csv");
  // The rows are sorted into zones below, and each zone's changes are then checked against the
  // atlas.
  ASSERT_FALSE(csv.empty());
  struct Row {
    double from;  // chart time, -1e300 for the first row
    int offset;
    bool lmt;
  };
  // Maps each tz zone name to its rows in file order. A row is in force from its own from until
  // the next row's from.
  std::map<std::string, std::vector<Row>> zones;
  // Skips the header line.
  std::size_t pos = csv.find('\n') + 1;
  while (pos < csv.size()) {
    const std::size_t end = csv.find('\n', pos);
    const std::string line = csv.substr(pos, end - pos);
    pos = end == std::string::npos ? csv.size() : end + 1;
    std::vector<std::string> f;
    std::size_t s = 0;
    for (std::size_t c; (c = line.find(',', s)) != std::string::npos; s = c + 1)
      f.push_back(line.substr(s, c - s));
    f.push_back(line.substr(s));
    // Lines that do not split into five fields, such as an empty last line, are skipped.
    if (f.size() != 5) continue;
    double from = -1e300;
    // utc_from is read at fixed positions: year, month and day, then hours, minutes and seconds
    // from position 11. An empty field means the row has been in force from the start.
    if (!f[1].empty()) {
      const int y = std::stoi(f[1].substr(0, 4)), mo = std::stoi(f[1].substr(5, 2)),
                d = std::stoi(f[1].substr(8, 2));
      const double h = std::stoi(f[1].substr(11, 2)) + std::stoi(f[1].substr(14, 2)) / 60.0 +
                       std::stoi(f[1].substr(17, 2)) / 3600.0;
      from = astro::DateToChartTime(y, mo, d, h);
    }
    zones[f[0]].push_back({from, std::stoi(f[2]), f[4] == "LMT"});
  }

  // One region per zone: its first town and its definition line.
  std::map<std::string, std::pair<std::string, std::vector<std::string>>> checked;
  // Reads every region through its section. ParseTownLine at time 0 serves only to learn each
  // town's ZoneId, and the first town found for each id is kept with its region's time lines.
  for (const TCountry& c : index_->Countries)
    for (const std::string& r : c.Regions) {
      const TRegionTowns region = ReadRegionTowns(*file_, RegionSection(r));
      ASSERT_TRUE(region.Problems.empty()) << region.Problems.front();
      for (const std::string& line : region.TownLines) {
        const TTownInfo t = ParseTownLine(line, region.TimeLines, 0);
        if (!t.ZoneId.empty() && !checked.count(t.ZoneId))
          checked[t.ZoneId] = {line, region.TimeLines};
      }
    }
  // A floor that shows most tz zones are reached through some town.
  ASSERT_GT(checked.size(), 300u);

  int compared = 0;
  int acrossDateLine = 0;
  for (const auto& [zone, where] : checked) {
    const auto rows = zones.find(zone);
    ASSERT_NE(rows, zones.end()) << zone;
    const std::vector<Row>& r = rows->second;
    // For each change k, the UT start plus the previous row's offset gives the local date of the
    // change. For example, a row from 21:00 UT with a previous offset of 10800 s starts at 00:00
    // local on the next day.
    for (std::size_t k = 1; k < r.size(); ++k) {
      const astro::TCalendarDate change =
          astro::ChartTimeToDate(r[k].from + r[k - 1].offset / 86400.0 * astro::OneDay);
      // Checks the day before the local date, the date itself and the day after, each at local
      // noon.
      for (int dd = -1; dd <= 1; ++dd) {
        const int y = change.Year, m = change.Month, d = change.Day + dd;
        const double T = Noon(y, m, d);
        // The IANA row in force at local noon of that date.
        const Row* inForce = nullptr;
        int candidates = 0;
        bool atNoon = false;  // a change at noon itself: either side is right
        // Row j is in force if local noon, converted to UT with j's own offset, lies in the span
        // from j's from up to the next row's from.
        for (std::size_t j = 0; j < r.size(); ++j) {
          const double ut = T - r[j].offset / 86400.0 * astro::OneDay;
          // OneDay/86400 is one second of chart time, so this flags a noon that falls within a
          // second of change k.
          atNoon |= std::fabs(ut - r[k].from) < astro::OneDay / 86400;
          const bool started = ut >= r[j].from;
          const bool ended = j + 1 < r.size() && ut >= r[j + 1].from;
          if (started && !ended) {
            inForce = &r[j];
            ++candidates;
          }
        }
        // No candidate means noon fell in a skipped span, and two mean it showed twice. In either
        // case no single offset is right.
        if (candidates != 1 || atNoon) continue;  // noon itself skipped or repeated
        const TTownInfo t = ParseTownLine(where.first, where.second, T);
        SCOPED_TRACE(zone + " " + std::to_string(y) + "-" + std::to_string(m) + "-" +
                     std::to_string(d));
        // Local mean time is the town's own, except across the date line
        // from tzdata's, where it is tzdata's (Apia, Anchorage, Manila).
        const double townLmt = common::SexToDec(t.Longitude) * 240;
        // An LMT offset more than 12 h away from the town's own means the town is across the date
        // line from tzdata's reference point. There the atlas must give the tz offset to within
        // half a second.
        if (inForce->lmt && std::fabs(inForce->offset - townLmt) > 12 * 3600) {
          EXPECT_EQ(t.Kind, ZoneKindLocalMean);
          EXPECT_NEAR(common::SexToDec(t.Zone) * 3600, inForce->offset, 0.5);
          ++acrossDateLine;
        } else if (inForce->lmt) {
          EXPECT_EQ(t.Kind, ZoneKindLocalMean);
        } else {
          // Rows that are not LMT must match the tz offset to within half a second.
          EXPECT_NEAR(common::SexToDec(t.Zone) * 3600, inForce->offset, 0.5);
        }
        ++compared;
      }
    }
  }
  // The floors show that the comparison ran over the whole data set.
  EXPECT_GT(compared, 50000);
  EXPECT_GE(acrossDateLine, 3);
}

}  // namespace
}  // namespace chartdata
