/*
 * Tests reading chart files. The extension picks one of four formats: three of fixed-size binary
 * records (.qnt at 369 bytes, .wdd at 228, .tsj at 227) and one of text lines (.ddd).
 * ReadChartFile reads a whole file into Records, plus Unread entries that each carry a position, a
 * result code and a reason, and a Status for the file. The loader functions step through a file
 * one record at a time: open it, read until ChartFileEof, then close it. DddLineToChartRecord
 * parses a single .ddd line. Test files are built from StoreChartRecord bytes, or byte by byte for
 * .tsj.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "ChartFixtures.h"
#include "chartdata/ChartFileLoader.h"
#include "chartdata/DddLine.h"
#include "chartdata/TarvexRecord.h"
#include "common/Random.h"

namespace chartdata {
namespace {

using testing::AsString;
using testing::PutLE;
using testing::ReadFile;
using testing::SampleRecord;
using testing::TempDir;
using testing::WriteFile;

// Only the last extension of the file name counts, compared without regard to case. A folder's
// extension, a suffix such as .bak, or a near miss all give ChartKindNone.
TEST(ChartFileKind, ChosenByTheExtensionWithoutRegardToCase) {
  const struct {
    const char* name;
    int kind;
  } cases[] = {
      {"a.qnt", ChartKindQuintara},
      {"A.QNT", ChartKindQuintara},
      {"x.Wdd", ChartKindVellmarWindows},
      {"dir/y.tsj", ChartKindTarvex},
      {"z.DdD", ChartKindVellmarDos},
      {"noext", ChartKindNone},
      {"a.qnt.bak", ChartKindNone},
      {"dir.qnt/file", ChartKindNone},
      {"a.txt", ChartKindNone},
      {"", ChartKindNone},
      {"a.qn", ChartKindNone},
      {"a.qntt", ChartKindNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetChartFileKind(c.name), c.kind);
  }
}

TEST(QuintaraReader, ReadsRecordsAsStoredIncludingDeletedOnes) {
  TempDir dir;
  TChartRecord a = SampleRecord("First");
  TChartRecord b = SampleRecord("Second");
  // A deleted record comes back with its Status and its year -1 unchanged.
  b.Status = DeletedStatus;
  b.Year = -1;
  WriteFile(dir.File("c.qnt"), AsString(StoreChartRecord(a)) + AsString(StoreChartRecord(b)));

  const TChartFileContents c = ReadChartFile(dir.File("c.qnt"));
  ASSERT_EQ(c.Status, ChartFileStatus::Ok);
  ASSERT_EQ(c.Records.size(), 2u);
  EXPECT_TRUE(c.Unread.empty());
  EXPECT_EQ(c.Records[0], a);
  EXPECT_EQ(c.Records[1], b);
  EXPECT_EQ(c.Records[1].Status, DeletedStatus);
}

TEST(VellmarWindowsReader, TakesTheFirst228BytesAndZeroesTheContactBlock) {
  TempDir dir;
  TChartRecord r = SampleRecord("Windows chart");
  // A .wdd record is the first 228 bytes of the .qnt layout.
  std::string rec = AsString(StoreChartRecord(r)).substr(0, 228);
  std::string overlong = rec;
  overlong[125] = static_cast<char>(150);  // a length past the name's capacity
  WriteFile(dir.File("w.WDD"), rec + overlong);

  const TChartFileContents c = ReadChartFile(dir.File("w.WDD"));
  ASSERT_EQ(c.Records.size(), 2u);
  // The e-mail and address lie past byte 228, so they read as empty.
  TChartRecord expected = r;
  expected.EMail.Assign("");
  expected.Address.fill('\0');
  EXPECT_EQ(c.Records[0], expected);
  // Storing the record that was read reproduces the 228 bytes exactly.
  EXPECT_EQ(AsString(StoreChartRecord(c.Records[0])).substr(0, 228), rec);
  // The overlong length is cut to the name's 100 characters.
  EXPECT_EQ(c.Records[1].Name.View().size(), 100u);
  EXPECT_TRUE(c.Records[1].EMail.Empty());
}

// Builds one .tsj record, all little-endian: a month byte and a day byte, a 16-bit year, 32-bit
// seconds of the day, 16-bit zone minutes counted west-positive, then latitude and longitude in
// arc seconds with longitude also west-positive. Byte 18 is fixed and the name starts at byte 19.
std::string TarvexBytes(int month, int day, int year, std::int32_t seconds,
                        std::int16_t zoneMinutes, std::int32_t lat, std::int32_t lon,
                        const std::string& nameField) {
  std::string b(TarvexRecordSize, '\0');
  PutLE(b, 0, static_cast<std::uint8_t>(month), 1);
  PutLE(b, 1, static_cast<std::uint8_t>(day), 1);
  PutLE(b, 2, static_cast<std::uint16_t>(year), 2);
  PutLE(b, 4, static_cast<std::uint32_t>(seconds), 4);
  PutLE(b, 8, static_cast<std::uint16_t>(zoneMinutes), 2);
  PutLE(b, 10, static_cast<std::uint32_t>(lat), 4);
  PutLE(b, 14, static_cast<std::uint32_t>(lon), 4);
  b[18] = 'K';
  b.replace(19, nameField.size(), nameField);
  return b;
}

TEST(TarvexReader, ConvertsSecondsMinutesAndTheWestPositiveSigns) {
  const struct {
    const char* what;
    std::int32_t seconds;
    std::int16_t zone;
    std::int32_t lat, lon;
    double time, expectZone, expectLat, expectLon;
  } cases[] = {
      // zone +180 minutes (west) is 3 h west of Greenwich: Zone -3.00
      {"west zone", 9 * 3600 + 15 * 60 + 30, 180, 55 * 3600 + 45 * 60, -(37 * 3600 + 37 * 60),
       9.1530, -3.0, 55.45, 37.37},
      {"zone +5.30", 0, -330, -(10 * 3600 + 30 * 60 + 15), 20 * 3600, 0.0, 5.30, -10.3015, -20.0},
      {"zero zone and coordinates", 23 * 3600 + 59 * 60 + 59, 0, 0, 0, 23.5959, 0.0, 0.0, 0.0},
      {"zone -45 minutes", 45, -45, 1, -1, 0.0045, 0.45, 0.0001, 0.0001},
  };
  TempDir dir;
  std::string file;
  // Worked: 9 h 15 min 30 s gives time 9.1530. Latitude 200700 arc seconds is 55°45', which is
  // 55.45. Longitude -135420 is 37°37' east, which is 37.37. Zone -330 minutes is 5 h 30 min east,
  // which is 5.30.
  for (const auto& c : cases)
    file += TarvexBytes(3, 5, 1960, c.seconds, c.zone, c.lat, c.lon, std::string("T\0", 2));
  WriteFile(dir.File("t.tsj"), file);
  const TChartFileContents got = ReadChartFile(dir.File("t.tsj"));
  ASSERT_EQ(got.Records.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    const TChartRecord& r = got.Records[i];
    EXPECT_EQ(r.Year, 1960);
    EXPECT_EQ(r.Month, 3);
    EXPECT_EQ(r.Day, 5);
    EXPECT_NEAR(r.Time, cases[i].time, 1e-12);
    EXPECT_NEAR(r.Zone, cases[i].expectZone, 1e-12);
    EXPECT_NEAR(r.Latitude, cases[i].expectLat, 1e-12);
    EXPECT_NEAR(r.Longitude, cases[i].expectLon, 1e-12);
    // This format leaves Place empty.
    EXPECT_TRUE(r.Place.Empty());
    EXPECT_EQ(r.Name.View(), "T");
  }
}

TEST(TarvexReader, NameEndsAtTheFirstZeroOrAfter25Characters) {
  TempDir dir;
  // A zero byte ends the first name early. The second name fills all 25 characters with no zero.
  WriteFile(dir.File("n.TSJ"),
            TarvexBytes(1, 2, 2000, 0, 0, 0, 0, std::string("Maria Ivanova\0           ", 25)) +
                TarvexBytes(1, 2, 2000, 0, 0, 0, 0, std::string(25, 'Z')));
  const TChartFileContents got = ReadChartFile(dir.File("n.TSJ"));
  ASSERT_EQ(got.Records.size(), 2u);
  EXPECT_EQ(got.Records[0].Name.View(), "Maria Ivanova");
  EXPECT_EQ(got.Records[1].Name.View(), std::string(25, 'Z'));
}

// Expected fields of one .ddd line. When ok is false, only the return value is checked.
struct DddCase {
  const char* line;
  bool ok;
  const char* name = "";
  int day = 0, month = 0, year = 0;
  double time = 0, lat = 0, lon = 0;
};

TEST(DddLine, ParsesDateTimeAndCoordinates) {
  // A line is a name, a date D.M.Y, an optional .H:MMSS time and optional (lat,lon). Without a
  // time the chart gets 12:00, and coordinates written after a space are ignored.
  const DddCase cases[] = {
      {"A 1.1.2000", true, "A", 1, 1, 2000, 12.0, 0, 0},
      {"A 1.1.2000.0:3000(10.3000S,20.0000W)", true, "A", 1, 1, 2000, 0.30, -10.30, -20.0},
      {"Chart_1 5.3.1960.9:1500(55.4500N,37.3700E)", true, "Chart_1", 5, 3, 1960, 9.15, 55.45,
       37.37},
      {"  B   1..1.2000.14:3025", true, "B", 1, 1, 2000, 14.3025, 0, 0},
      {"A 1.1.2000(10n,20e)", true, "A", 1, 1, 2000, 12.0, 10, 20},
      {"A 1.1.2000(-10,+20)", true, "A", 1, 1, 2000, 12.0, -10, 20},
      {"A 1.1.2000(10.5N,20E", true, "A", 1, 1, 2000, 12.0, 10.5, 20},
      {"A 1.1.2000(0.0000S,0.0000W)", true, "A", 1, 1, 2000, 12.0, 0, 0},
      {"A 31.12.-44.6", true, "A", 31, 12, -44, 6.0, 0, 0},
      {"A 1.1.2000 (10N,20E)", true, "A", 1, 1, 2000, 12.0, 0, 0},  // only the second run is data
      {"A x.1.2000", false},
      {"A 1.1", false},
      {"A", false},
      {"", false},
      {"A 1.1.2000.12:3O", false},
      {"A 1.1.2000(10N)", false},
      {"A 1.1.2000(N,20E)", false},
      {"A 1.1.70000", false},
      {"A 1.1.2000.nan", false},
      {"A 1.1.2000.inf", false},
  };
  // Each parse starts from a full sample record, so the checks below show that the parser clears
  // the zone, place, e-mail, address and FromFile.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TChartRecord r = SampleRecord();
    ASSERT_EQ(DddLineToChartRecord(c.line, r), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(r.Name.View(), c.name);
    EXPECT_EQ(r.Day, c.day);
    EXPECT_EQ(r.Month, c.month);
    EXPECT_EQ(r.Year, c.year);
    EXPECT_NEAR(r.Time, c.time, 1e-12);
    EXPECT_NEAR(r.Latitude, c.lat, 1e-12);
    EXPECT_NEAR(r.Longitude, c.lon, 1e-12);
    EXPECT_EQ(r.Zone, 0);
    EXPECT_TRUE(r.Place.Empty());
    EXPECT_TRUE(r.EMail.Empty());
    EXPECT_EQ(r.FromFile, 0);
    EXPECT_EQ(AddressText(r), "");
  }
}

TEST(DddLine, KeepsUnderscoresAndCutsTheNameTo100) {
  TChartRecord r;
  ASSERT_TRUE(DddLineToChartRecord("Ivan_Ivanovich_Petrov 1.1.2000", r));
  EXPECT_EQ(r.Name.View(), "Ivan_Ivanovich_Petrov");
  // A 150-character name is cut to 100.
  ASSERT_TRUE(DddLineToChartRecord(std::string(150, 'n') + " 1.1.2000", r));
  EXPECT_EQ(r.Name.View(), std::string(100, 'n'));
}

TEST(VellmarDosReader, ConvertsTheDosCodePageAndSkipsBadLines) {
  TempDir dir;
  // 866: 0x8F 0xA5 0xE2 0xE0 = "Петр" -> 1251: 0xCF 0xE5 0xF2 0xF0.
  const std::string file =
      "\x8F\xA5\xE2\xE0 5.3.1960.9:1500(55.4500N,37.3700E)\r\n"
      "Broken x.3.1960\r\n"
      "\r\n"
      "B 2.2.2002\n"
      "C 3.3.2003";  // no line end at the end of the file
  WriteFile(dir.File("d.ddd"), file);

  // In the stepwise loader, ChartFileRecordCount counts lines that are not blank, and
  // ChartFilePosition gives the 1-based line just read.
  TBDFileLoader loader;
  ASSERT_TRUE(OpenChartFile(loader, dir.File("d.ddd"), ChartKindVellmarDos));
  EXPECT_EQ(ChartFileRecordCount(loader), 4u);  // lines that are not blank

  std::vector<std::pair<int, std::size_t>> results;  // result, line
  std::vector<TChartRecord> records;
  // Reading goes on after a bad line, and the blank line is passed over without giving a result.
  while (!ChartFileEof(loader)) {
    TChartRecord r;
    const int result = ReadChartRecord(loader, r);
    results.emplace_back(result, ChartFilePosition(loader));
    if (result == ReadOk) records.push_back(r);
  }
  CloseChartFile(loader);
  const std::vector<std::pair<int, std::size_t>> expected = {
      {ReadOk, 1}, {ReadBadLine, 2}, {ReadOk, 4}, {ReadOk, 5}};  // the blank line 3 is no record
  EXPECT_EQ(results, expected);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].Name.View(), "\xCF\xE5\xF2\xF0");
  EXPECT_EQ(records[0].Year, 1960);
  EXPECT_EQ(records[1].Name.View(), "B");
  EXPECT_EQ(records[2].Name.View(), "C");
  EXPECT_EQ(records[2].Year, 2003);
}

TEST(VellmarDosReader, LinesOver255CharactersAreRejectedWholeAndReadingGoesOn) {
  TempDir dir;
  const std::string data = " 1.1.2000";
  const std::string fits = std::string(255 - data.size(), 'a') + data;     // exactly 255
  const std::string tooLong = std::string(256 - data.size(), 'b') + data;  // 256
  const std::string veryLong = std::string(100000, 'c') + data;
  // The line ends mix CR LF and LF.
  WriteFile(dir.File("long.ddd"), fits + "\r\n" + tooLong + "\n" + veryLong + "\r\nD 4.4.2004\r\n");

  const TChartFileContents c = ReadChartFile(dir.File("long.ddd"));
  ASSERT_EQ(c.Records.size(), 2u);
  // The 255-character line is read, with its name cut to 100. The 256- and 100000-character lines
  // are each a single ReadBadLine, at positions 2 and 3, so the long line's tail is not read as
  // more lines.
  EXPECT_EQ(c.Records[0].Name.View(), std::string(100, 'a'));
  EXPECT_EQ(c.Records[0].Year, 2000);
  EXPECT_EQ(c.Records[1].Name.View(), "D");
  ASSERT_EQ(c.Unread.size(), 2u);
  EXPECT_EQ(c.Unread[0].Position, 2u);
  EXPECT_EQ(c.Unread[0].Result, ReadBadLine);
  EXPECT_EQ(c.Unread[1].Position, 3u);
  EXPECT_EQ(c.Unread[1].Result, ReadBadLine);
}

TEST(BinaryReaders, TruncatedLastRecordIsResult1AndReadingStops) {
  const struct {
    const char* name;
    std::size_t size;
  } kinds[] = {{"t.qnt", 369}, {"t.wdd", 228}, {"t.tsj", 227}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    TempDir dir;
    const std::string full = AsString(StoreChartRecord(SampleRecord())).substr(0, k.size);
    // Two whole records and half of another.
    WriteFile(dir.File(k.name), full + full + full.substr(0, k.size / 2));

    TBDFileLoader loader;
    ASSERT_TRUE(OpenChartFile(loader, dir.File(k.name), GetChartFileKind(k.name)));
    // Only whole records are counted.
    EXPECT_EQ(ChartFileRecordCount(loader), 2u);
    TChartRecord r;
    std::vector<int> results;
    // The cap ends the loop even if the end is never reached.
    while (!ChartFileEof(loader) && results.size() < 10)
      results.push_back(ReadChartRecord(loader, r));
    // Quintara bytes are no Tarvex chart: whole records there are refused
    // for their fields, which is not the end of reading.
    const int whole = k.size == 227 ? ReadBadRecord : ReadOk;
    EXPECT_EQ(results, (std::vector<int>{whole, whole, ReadIoError}));
    EXPECT_EQ(ChartFilePosition(loader), 3u);
    EXPECT_EQ(ReadChartRecord(loader, r), ReadIoError);  // reading past the end stays an error
  }
}

TEST(ChartFileRecordCount, LeavesTheFileAtItsStart) {
  TempDir dir;
  TChartRecord a = SampleRecord("a"), b = SampleRecord("b");
  WriteFile(dir.File("c.qnt"), AsString(StoreChartRecord(a)) + AsString(StoreChartRecord(b)));
  TBDFileLoader loader;
  ASSERT_TRUE(OpenChartFile(loader, dir.File("c.qnt"), ChartKindQuintara));
  TChartRecord r;
  ASSERT_EQ(ReadChartRecord(loader, r), ReadOk);
  // Counting rewinds to the start, so the next read returns "a" again and the position is 1.
  EXPECT_EQ(ChartFileRecordCount(loader), 2u);
  ASSERT_EQ(ReadChartRecord(loader, r), ReadOk);
  EXPECT_EQ(r.Name.View(), "a");
  EXPECT_EQ(ChartFilePosition(loader), 1u);
}

TEST(ChartFileOpen, MissingFilesFoldersAndForeignExtensions) {
  TempDir dir;
  TBDFileLoader loader;
  // A failed open leaves the loader at end of file.
  EXPECT_FALSE(OpenChartFile(loader, dir.File("missing.qnt"), ChartKindQuintara));
  EXPECT_TRUE(ChartFileEof(loader));

  std::filesystem::create_directory(dir.File("folder.qnt"));
  EXPECT_FALSE(OpenChartFile(loader, dir.File("folder.qnt"), ChartKindQuintara));
  // The error text names the file and stays on one line.
  const TChartFileContents folder = ReadChartFile(dir.File("folder.qnt"));
  EXPECT_EQ(folder.Status, ChartFileStatus::CannotOpen);
  EXPECT_NE(folder.Error.find("folder.qnt"), std::string::npos);

  const TChartFileContents missing = ReadChartFile(dir.File("missing.ddd"));
  EXPECT_EQ(missing.Status, ChartFileStatus::CannotOpen);
  EXPECT_EQ(missing.Error.find('\n'), std::string::npos);

  WriteFile(dir.File("notes.txt"), "A 1.1.2000\n");
  // An unknown kind opens nothing yet returns true. Reads then give ReadIoError and the count is
  // 0, while ReadChartFile reports NotAChartFile.
  EXPECT_TRUE(OpenChartFile(loader, dir.File("notes.txt"), ChartKindNone));  // nothing opened
  EXPECT_TRUE(ChartFileEof(loader));
  TChartRecord r;
  EXPECT_EQ(ReadChartRecord(loader, r), ReadIoError);
  EXPECT_EQ(ChartFileRecordCount(loader), 0u);
  const TChartFileContents foreign = ReadChartFile(dir.File("notes.txt"));
  EXPECT_EQ(foreign.Status, ChartFileStatus::NotAChartFile);
  EXPECT_TRUE(foreign.Records.empty());
}

TEST(ChartFileOpen, EmptyFilesHoldNoRecords) {
  for (const char* name : {"e.qnt", "e.wdd", "e.tsj", "e.ddd"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    WriteFile(dir.File(name), "");
    TBDFileLoader loader;
    // An empty file opens and is at its end at once.
    ASSERT_TRUE(OpenChartFile(loader, dir.File(name), GetChartFileKind(name)));
    EXPECT_TRUE(ChartFileEof(loader));
    EXPECT_EQ(ChartFileRecordCount(loader), 0u);
    const TChartFileContents c = ReadChartFile(dir.File(name));
    EXPECT_EQ(c.Status, ChartFileStatus::Ok);
    EXPECT_TRUE(c.Records.empty());
    EXPECT_TRUE(c.Unread.empty());
  }
}

TEST(ChartFileOpen, RandomBytesInEveryFormatReadWithinBounds) {
  // Under the sanitizer build this proves that no field of a damaged file
  // is read outside its buffer; every record is either read or reported.
  common::TRandom random(20240611);
  for (const char* name : {"r.qnt", "r.wdd", "r.tsj", "r.ddd"}) {
    SCOPED_TRACE(name);
    for (int round = 0; round < 5; ++round) {
      TempDir dir;
      std::string bytes(1000 + static_cast<std::size_t>(random.Below(5000)), '\0');
      for (char& c : bytes) c = static_cast<char>(random.Below(256));
      WriteFile(dir.File(name), bytes);
      int progressCalls = 0;
      // The progress callback must stay within 0 to 100.
      const TChartFileContents c = ReadChartFile(dir.File(name), [&](int p) {
        EXPECT_GE(p, 0);
        EXPECT_LE(p, 100);
        ++progressCalls;
      });
      ASSERT_EQ(c.Status, ChartFileStatus::Ok);
      for (const TChartRecord& r : c.Records) {
        EXPECT_LE(r.Name.len, 100);
        EXPECT_LE(r.Place.len, 78);
        EXPECT_LE(r.EMail.len, 70);
      }
      const int kind = GetChartFileKind(name);
      if (kind != ChartKindVellmarDos) {
        // Worked: 3000 random .qnt bytes hold 8 whole records of 369 bytes with 48 left over. So
        // records plus refusals must come to 8, and one further Unread entry stands for the tail.
        const std::size_t size = kind == ChartKindQuintara ? 369
                                 : kind == ChartKindTarvex ? 227
                                                           : 228;
        // Every whole record is read or refused for its fields; random
        // fields are practically never a possible chart.
        std::size_t refused = 0;
        for (const TUnreadRecord& u : c.Unread) refused += u.Result == ReadBadRecord ? 1 : 0;
        EXPECT_EQ(c.Records.size() + refused, bytes.size() / size);
        EXPECT_LE(c.Records.size(), 1u);
        EXPECT_EQ(c.Unread.size() - refused, bytes.size() % size ? 1u : 0u);
      } else {
        // The test expects random .ddd bytes to leave at least one unread line.
        EXPECT_FALSE(c.Unread.empty());
      }
    }
  }
}

TEST(ChartFileFields, ImpossibleRecordsAreUnreadWithTheirReasonAndReadingGoesOn) {
  struct Case {
    const char* what;
    void (*spoil)(TChartRecord&);
    const char* reason;
  };
  // Each spoiled field must be refused with a reason that names it. Day 30 fails in February, and
  // 55.75 holds 75 minutes of arc.
  const Case cases[] = {
      {"month", [](TChartRecord& r) { r.Month = -27715; }, "month -27715"},
      {"day", [](TChartRecord& r) { r.Day = 30, r.Month = 2; }, "day 30"},
      {"time", [](TChartRecord& r) { r.Time = 30.9999; }, "time"},
      {"time not a number", [](TChartRecord& r) { r.Time = std::nan(""); }, "time is not a number"},
      {"zone", [](TChartRecord& r) { r.Zone = -5e138; }, "zone"},
      {"latitude", [](TChartRecord& r) { r.Latitude = 200; }, "latitude"},
      {"longitude", [](TChartRecord& r) { r.Longitude = 500; }, "longitude"},
      {"minutes", [](TChartRecord& r) { r.Latitude = 55.75; }, "minutes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TChartRecord bad = SampleRecord("Bad");
    c.spoil(bad);
    const TChartRecord good = SampleRecord("Good");
    // The bad record sits between two good ones, so it is at position 2 and both neighbours are
    // still read.
    WriteFile(dir.File("c.qnt"), AsString(StoreChartRecord(good)) +
                                     AsString(StoreChartRecord(bad)) +
                                     AsString(StoreChartRecord(good)));
    const TChartFileContents contents = ReadChartFile(dir.File("c.qnt"));
    ASSERT_EQ(contents.Status, ChartFileStatus::Ok);
    EXPECT_EQ(contents.Records.size(), 2u);
    ASSERT_EQ(contents.Unread.size(), 1u);
    EXPECT_EQ(contents.Unread[0].Position, 2u);
    EXPECT_EQ(contents.Unread[0].Result, ReadBadRecord);
    EXPECT_NE(contents.Unread[0].Reason.find(c.reason), std::string::npos)
        << contents.Unread[0].Reason;
  }
}

TEST(VellmarDosReader, BlankLinesAreNoRecords) {
  TempDir dir;
  // A line of spaces and the trailing empty lines are neither records nor unread entries.
  WriteFile(dir.File("d.ddd"), "A 1.1.2000\r\n  \r\nB 2.2.2002\r\n\r\n\r\n");
  const TChartFileContents c = ReadChartFile(dir.File("d.ddd"));
  ASSERT_EQ(c.Status, ChartFileStatus::Ok);
  EXPECT_EQ(c.Records.size(), 2u);
  EXPECT_TRUE(c.Unread.empty()) << "a trailing blank line is common, not an error";
}

}  // namespace
}  // namespace chartdata
