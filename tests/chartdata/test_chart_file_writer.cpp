/*
 * Tests that write chart lists to each of four file kinds, chosen by the extension (.qnt, .wdd,
 * .tsj, .ddd), and check the results. The files are read back with ReadChartFile, and the bytes
 * are checked at fixed offsets with the GetLE and Signed helpers. A replaced file must end up
 * either complete or unchanged. Most Tarvex writes pass FixedTarvex so the position bytes come
 * from a known table rather than from ComputeTarvexPositions. Other cases cover progress
 * reporting, refused extensions, I/O failures and kept permissions.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "ChartFixtures.h"
#include "chartdata/ChartFileLoader.h"
#include "chartdata/ChartFileWriter.h"
#include "chartdata/DddLine.h"
#include "common/BirthData.h"

namespace chartdata {
namespace {

using testing::AsString;
using testing::GetLE;
using testing::ReadFile;
using testing::SampleRecord;
using testing::TempDir;
using testing::WriteFile;

// Positions that are easy to recognise in the bytes, so the Tarvex tests do
// not depend on the chart computation.
TTarvexPositions FixedPositions(const TChartRecord&) {
  // Each value is chosen to map to a known integer in the file, which is why later tests can name
  // exact numbers such as 7559 and 21599.
  TTarvexPositions p;
  for (int i = 0; i < 10; ++i) {
    // In minutes this is 30·i·60 + 30, so index 2 gives 60.5 degrees, written as 3630.
    p.Lon[i] = 30.0 * i + 0.5;  // 30 i degrees 30 minutes
    // In minutes this is -15·i, which is what the check at offset 131 + 2i expects.
    p.Lat[i] = -0.25 * i;
    p.Speed[i] = 1.0;
  }
  // A negative speed makes the writer store this longitude with a minus sign, so index 6 reads
  // back as -(10830).
  p.Speed[6] = -0.05;  // Saturn retrograde
  // A position that was not computed is written as 0 instead of being scaled.
  p.Lon[9] = common::NotComputed;
  // 125.99 · 60 = 7559.4, which is truncated to 7559.
  p.NorthNode = 125.99;
  p.Asc = 0.0;
  // 359.999 · 60 = 21599.94, which is truncated to 21599 and not rounded up to a full circle.
  p.MC = 359.999;
  // The house values 11, 12, 2 and 3 become 660, 720, 120 and 180 minutes.
  p.House11 = 11;
  p.House12 = 12;
  p.House2 = 2;
  p.House3 = 3;
  return p;
}

// Write options that replace the chart computation with FixedPositions.
TWriteOptions FixedTarvex() {
  TWriteOptions o;
  o.TarvexPositions = FixedPositions;
  return o;
}

// Sign-extends an n-byte little-endian value. Flipping the top bit and then subtracting it turns
// 0xFFD4 (n = 2) into 0x7FD4 − 0x8000 = −44.
std::int64_t Signed(const std::string& s, std::size_t offset, int n) {
  const std::uint64_t v = GetLE(s, offset, n);
  const std::uint64_t sign = std::uint64_t{1} << (8 * n - 1);
  return static_cast<std::int64_t>(v ^ sign) - static_cast<std::int64_t>(sign);
}

// Every format must return both records. The exactness expected depends on the format: a whole
// record for Quintara, the first 228 stored bytes for Vellmar Windows, and the moment and place to
// rounding for the text and seconds formats.
TEST(WriteChartFile, EveryFormatReadsBackWhatItCanHold) {
  TChartRecord a = SampleRecord("Anna Maria");
  a.Zone = 0;  // Vellmar Dos files hold universal time only
  TChartRecord b = SampleRecord("B");
  b.Zone = 0;
  // Record b tests a year before 1900, 23h59m59s in hours.minutes-seconds form, and south and west
  // coordinates.
  b.Year = 1899;
  b.Time = 23.5959;
  b.Latitude = -33.5212;
  b.Longitude = -70.3906;
  const std::vector<TChartRecord> list = {a, b};

  for (const char* name : {"out.qnt", "out.wdd", "out.tsj", "out.ddd"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    ASSERT_TRUE(WriteChartFile(list, dir.File(name), FixedTarvex()).Ok());
    const TChartFileContents got = ReadChartFile(dir.File(name));
    ASSERT_TRUE(got.Unread.empty());
    ASSERT_EQ(got.Records.size(), 2u);
    // The file kind is taken from the file name alone, so each loop pass covers one format.
    const int kind = GetChartFileKind(name);
    for (std::size_t i = 0; i < 2; ++i) {
      const TChartRecord& w = list[i];
      const TChartRecord& r = got.Records[i];
      if (kind == ChartKindQuintara || kind == ChartKindVellmarWindows) {
        EXPECT_TRUE(SameBirthData(w, r));
      } else {
        // Seconds and "%.4f" texts: the same moment and place, to rounding.
        EXPECT_EQ(std::tie(w.Year, w.Month, w.Day), std::tie(r.Year, r.Month, r.Day));
        EXPECT_NEAR(r.Time, w.Time, 1e-9);
        EXPECT_NEAR(r.Zone, w.Zone, 1e-9);
        EXPECT_NEAR(r.Latitude, w.Latitude, 1e-9);
        EXPECT_NEAR(r.Longitude, w.Longitude, 1e-9);
      }
      if (kind == ChartKindQuintara) {
        EXPECT_EQ(r, w);
      } else if (kind == ChartKindVellmarWindows) {
        // A Vellmar Windows record holds only the first 228 bytes of a stored record, so the
        // e-mail address cannot survive and reads back empty.
        EXPECT_EQ(AsString(StoreChartRecord(r)).substr(0, 228),
                  AsString(StoreChartRecord(w)).substr(0, 228));
        EXPECT_TRUE(r.EMail.Empty());
      } else if (kind == ChartKindTarvex) {
        EXPECT_EQ(r.Name.View(), w.Name.View());
      } else {
        // The .ddd text replaces the space in a name with an underscore.
        EXPECT_EQ(r.Name.View(), i == 0 ? "Anna_Maria" : "B");
      }
    }
  }
}

// Records marked DeletedStatus are skipped at the start and at the end of the list alike, leaving
// only the live one.
TEST(WriteChartFile, DeletedRecordsAreNeverWritten) {
  TChartRecord live = SampleRecord("live");
  TChartRecord deleted = SampleRecord("deleted");
  deleted.Status = DeletedStatus;
  for (const char* name : {"d.qnt", "d.wdd", "d.tsj", "d.ddd"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    ASSERT_TRUE(
        WriteChartFile(std::vector{deleted, live, deleted}, dir.File(name), FixedTarvex()).Ok());
    const TChartFileContents got = ReadChartFile(dir.File(name));
    ASSERT_EQ(got.Records.size(), 1u);
    EXPECT_EQ(got.Records[0].Name.View(), "live");
  }
}

// A 228-byte Vellmar Windows record filled with a byte pattern must pass through a read and a
// write unchanged. This includes bytes past each string's length and the reserved bytes.
TEST(WriteChartFile, VellmarWindowsFileReadAndWrittenAgainKeepsItsBytes) {
  // Bytes after the strings' lengths and in the reserved area are kept too.
  std::string rec(228, '\0');
  for (std::size_t i = 0; i < rec.size(); ++i) rec[i] = static_cast<char>(i * 13 + 1);
  // These bytes are the place length (10) and the name length (40), so the pattern bytes after
  // each string fall beyond its length.
  rec[22] = 10;
  rec[125] = 40;
  // The birth data must be a possible chart; everything else is a pattern.
  const auto put = [&rec](std::size_t at, auto value) {
    std::memcpy(rec.data() + at, &value, sizeof value);
  };
  // put copies the value's in-memory bytes to the offsets of year, month, day, time, zone,
  // latitude and longitude.
  put(0, std::int16_t{1960});
  put(2, std::int16_t{3});
  put(4, std::int16_t{5});
  put(6, 12.3045);
  put(14, -5.3);
  put(101, 40.4251);
  put(109, -74.0023);
  TempDir dir;
  // Two identical records, so the check also covers the record boundary.
  WriteFile(dir.File("in.wdd"), rec + rec);
  const TChartFileContents got = ReadChartFile(dir.File("in.wdd"));
  ASSERT_EQ(got.Records.size(), 2u);
  ASSERT_TRUE(WriteChartFile(got.Records, dir.File("out.wdd")).Ok());
  EXPECT_EQ(ReadFile(dir.File("out.wdd")), rec + rec);
}

// The .ddd line form is "Name D.M.Y.H:MMSS(lat,lon)". The date and time are converted to universal
// time, and the coordinate part is left out when both coordinates are zero.
TEST(ChartRecordToDddLine, WritesUniversalTimeAndCoordinatesAsSpecified) {
  auto record = [](const char* name, int y, int m, int d, double time, double zone, double lat,
                   double lon) {
    TChartRecord r;
    r.Name.Assign(name);
    r.Year = static_cast<std::int16_t>(y);
    r.Month = static_cast<std::int16_t>(m);
    r.Day = static_cast<std::int16_t>(d);
    r.Time = time;
    r.Zone = zone;
    r.Latitude = lat;
    r.Longitude = lon;
    return r;
  };
  // Each case pairs a record with the exact line it must produce.
  const struct {
    TChartRecord r;
    const char* line;
  } cases[] = {
      {record("Chart 1", 1960, 3, 5, 9.15, 0, 55.45, 37.37),
       "Chart_1 5.3.1960.9:1500(55.4500N,37.3700E)"},
      // zone +3 at 1:00 local on 1 March is the last day of February in UT
      {record("A", 2001, 3, 1, 1.0, 3, 0, 0), "A 28.2.2001.22:0000"},
      {record("A", 2000, 3, 1, 1.0, 3, 0, 0), "A 29.2.2000.22:0000"},
      {record("A", 2000, 12, 31, 23.3, -5, 0, 0), "A 1.1.2001.4:3000"},
      {record("Zero lat", 2000, 1, 1, 12, 0, 0, 20), "Zero_lat 1.1.2000.12:0000(0.0000S,20.0000E)"},
      {record("Zero lon", 2000, 1, 1, 12, 0, -10.3, 0),
       "Zero_lon 1.1.2000.12:0000(10.3000S,0.0000W)"},
      {record("Trailing  ", 2000, 1, 1, 0.3045, 0, 0, 0), "Trailing 1.1.2000.0:3045"},
      {record("", 2000, 1, 1, 12, 0, 0, 0), "_ 1.1.2000.12:0000"},
      {record("Two\r\nlines", 2000, 1, 1, 12, 0, 0, 0), "Two__lines 1.1.2000.12:0000"},
      // 1251 "Иван" is 866 0x88 0xA2 0xA0 0xAD
      {record("\xC8\xE2\xE0\xED", 2000, 1, 1, 12, 0, 0, 0), "\x88\xA2\xA0\xAD 1.1.2000.12:0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ChartRecordToDddLine(c.r), c.line);
  }
}

// A name of only spaces comes back as "_". NaN and infinite values must still produce a line that
// the reader accepts.
TEST(ChartRecordToDddLine, EveryWrittenLineReadsBack) {
  TChartRecord r = SampleRecord("  ");
  r.Zone = 0;
  TChartRecord back;
  ASSERT_TRUE(DddLineToChartRecord(ChartRecordToDddLine(r), back));
  EXPECT_TRUE(SameBirthData(r, back));
  EXPECT_EQ(back.Name.View(), "_");

  TChartRecord damaged = SampleRecord();
  damaged.Time = std::numeric_limits<double>::quiet_NaN();
  damaged.Latitude = std::numeric_limits<double>::infinity();
  ASSERT_TRUE(DddLineToChartRecord(ChartRecordToDddLine(damaged), back));
}

// Checks the 227-byte Tarvex record field by field for one east and one west record. The west
// record's overlong name also tests that names are cut.
TEST(TarvexWriter, FieldsSignsNameAndPositionsAtTheirOffsets) {
  TChartRecord r = SampleRecord("Ann");
  r.Time = 9.1530;
  // 5.30 means 5 hours 30 minutes. The file stores zone minutes with the sign reversed, so +5h30m
  // is stored as −330.
  r.Zone = 5.30;
  r.Latitude = -10.3015;
  r.Longitude = 37.37;
  TChartRecord west = r;
  west.Zone = -3.0;
  west.Latitude = 0;
  west.Longitude = -70.3906;
  west.Name.Assign("A name longer than twenty-four characters");

  TempDir dir;
  ASSERT_TRUE(WriteChartFile(std::vector{r, west}, dir.File("t.tsj"), FixedTarvex()).Ok());
  const std::string f = ReadFile(dir.File("t.tsj"));
  ASSERT_EQ(f.size(), 2 * 227u);
  const std::string a = f.substr(0, 227), b = f.substr(227);

  EXPECT_EQ(GetLE(a, 0, 1), 3u);
  EXPECT_EQ(GetLE(a, 1, 1), 5u);
  EXPECT_EQ(Signed(a, 2, 2), 1960);
  // The time is stored as seconds: 9.1530 is 9h15m30s, which gives 33330.
  EXPECT_EQ(Signed(a, 4, 4), 9 * 3600 + 15 * 60 + 30);
  EXPECT_EQ(Signed(a, 8, 2), -330);  // zone +5.30
  EXPECT_EQ(Signed(b, 8, 2), 180);   // zone -3
  // The latitude is stored as signed seconds, with south negative. 10°30'15" gives −37815.
  EXPECT_EQ(Signed(a, 10, 4), -(10 * 3600 + 30 * 60 + 15));
  EXPECT_EQ(Signed(b, 10, 4), 0);
  EXPECT_EQ(Signed(a, 14, 4), -(37 * 3600 + 37 * 60));   // east is negative in the file
  EXPECT_EQ(Signed(b, 14, 4), 70 * 3600 + 39 * 60 + 6);  // west positive
  EXPECT_EQ(a[18], 75);
  // The name field is 25 bytes. It holds the name and a NUL, then space padding. A longer name is
  // cut to 24 characters plus the NUL.
  EXPECT_EQ(a.substr(19, 25), std::string("Ann\0", 4) + std::string(21, ' '));
  EXPECT_EQ(b.substr(19, 25), std::string("A name longer than twent\0", 25));

  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    // The expected longitude in minutes. Index 6 is negated because its speed is negative, and
    // index 9 is 0 because it was not computed.
    const std::int64_t lon = i == 9 ? 0 : (30 * i * 60 + 30) * (i == 6 ? -1 : 1);
    EXPECT_EQ(Signed(a, 69 + 2 * i, 2), lon);
    EXPECT_EQ(Signed(a, 131 + 2 * i, 2), -15 * i);
  }
  EXPECT_EQ(Signed(a, 89, 2), 7559);  // 125.99 degrees, truncated
  EXPECT_EQ(Signed(a, 91, 2), 0);
  EXPECT_EQ(Signed(a, 93, 2), 21599);
  EXPECT_EQ(Signed(a, 123, 2), 660);
  EXPECT_EQ(Signed(a, 125, 2), 720);
  EXPECT_EQ(Signed(a, 127, 2), 120);
  EXPECT_EQ(Signed(a, 129, 2), 180);
  // The gaps between the filled fields stay zero.
  EXPECT_EQ(a.substr(44, 25), std::string(25, '\0'));
  EXPECT_EQ(a.substr(95, 28), std::string(28, '\0'));
  EXPECT_EQ(a.substr(151, 76), std::string(76, '\0'));

  // And the reader turns the signs back.
  const TChartFileContents got = ReadChartFile(dir.File("t.tsj"));
  ASSERT_EQ(got.Records.size(), 2u);
  EXPECT_EQ(got.Records[0].Zone, 5.30);
  EXPECT_EQ(got.Records[1].Zone, -3.0);
  EXPECT_NEAR(got.Records[0].Latitude, -10.3015, 1e-12);
  EXPECT_NEAR(got.Records[1].Longitude, -70.3906, 1e-12);
}

// Out-of-range and NaN inputs are clamped to the field's limits instead of wrapping. The NaN
// latitude becomes 0.
TEST(TarvexWriter, DamagedValuesSaturateInsteadOfOverflowing) {
  TChartRecord r = SampleRecord();
  r.Time = 1e300;
  r.Zone = -1e9;
  r.Latitude = std::numeric_limits<double>::quiet_NaN();
  r.Longitude = -1e12;
  TempDir dir;
  ASSERT_TRUE(WriteChartFile(std::vector{r}, dir.File("x.tsj"), FixedTarvex()).Ok());
  const std::string f = ReadFile(dir.File("x.tsj"));
  EXPECT_EQ(Signed(f, 4, 4), 2147483647);
  // A zone of −1e9 hours is negated for the file and clamped to the 16-bit maximum.
  EXPECT_EQ(Signed(f, 8, 2), 32767);  // a huge negative zone is a huge west positive count
  EXPECT_EQ(Signed(f, 10, 4), 0);
  // Longitude −1e12 is west, which the file stores as positive, so it clamps to the 32-bit
  // maximum.
  EXPECT_EQ(Signed(f, 14, 4), 2147483647);
}

// Without FixedTarvex the writer computes the positions itself. The bytes must then match
// ComputeTarvexPositions run on the same record.
TEST(TarvexWriter, CarriesTheComputedChart) {
  // 2000 January 1, 12h UT at Greenwich: the Sun stands at 280.37 degrees
  // (Astronomical Almanac 2000: apparent longitude 280 deg 22'), moving
  // about 1.02 degrees a day.
  TChartRecord r;
  r.Year = 2000;
  r.Month = 1;
  r.Day = 1;
  r.Time = 12.0;
  r.Latitude = 51.2840;
  r.Name.Assign("J2000");
  const TTarvexPositions p = ComputeTarvexPositions(r);
  EXPECT_NEAR(p.Lon[0], 280.37, 0.02);
  EXPECT_NEAR(p.Speed[0], 1.019, 0.005);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(p.Lon[i], 0);
    EXPECT_LT(p.Lon[i], 360);
    EXPECT_NE(p.Speed[i], common::NotComputed);
  }
  for (double cusp : {p.Asc, p.MC, p.House11, p.House12, p.House2, p.House3, p.NorthNode}) {
    EXPECT_GE(cusp, 0);
    EXPECT_LT(cusp, 360);
  }

  TempDir dir;
  ASSERT_TRUE(WriteChartFile(std::vector{r}, dir.File("j.tsj")).Ok());
  const std::string f = ReadFile(dir.File("j.tsj"));
  // The Sun's speed is positive, so its longitude is written as truncated positive minutes.
  EXPECT_EQ(Signed(f, 69, 2), static_cast<std::int64_t>(p.Lon[0] * 60));
  EXPECT_EQ(Signed(f, 91, 2), static_cast<std::int64_t>(p.Asc * 60));
}

// One report per record, spread evenly from 0 to 100. A single record reports only 0.
TEST(WriteChartFile, ProgressRunsFrom0To100) {
  TempDir dir;
  std::vector<int> seen;
  TWriteOptions o = FixedTarvex();
  o.Progress = [&](int p) { seen.push_back(p); };
  ASSERT_TRUE(
      WriteChartFile(std::vector<TChartRecord>(5, SampleRecord()), dir.File("p.tsj"), o).Ok());
  EXPECT_EQ(seen, (std::vector<int>{0, 25, 50, 75, 100}));
  seen.clear();
  ASSERT_TRUE(
      WriteChartFile(std::vector<TChartRecord>(1, SampleRecord()), dir.File("p.qnt"), o).Ok());
  EXPECT_EQ(seen, (std::vector<int>{0}));
}

// An unknown extension is refused before anything touches the disk, so not even a temporary file
// is left in the folder.
TEST(WriteChartFile, ForeignExtensionWritesNothing) {
  TempDir dir;
  const TWriteResult r = WriteChartFile(std::vector{SampleRecord()}, dir.File("charts.txt"));
  EXPECT_EQ(r.Status, WriteStatus::NotAChartFile);
  EXPECT_FALSE(std::filesystem::exists(dir.File("charts.txt")));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// The new file must fail partway through, and the old file must survive that failure byte for
// byte.
TEST(WriteChartFile, FailedWriteLeavesTheOldFileAsItWas) {
  TempDir dir;
  const std::string path = dir.File("keep.qnt");
  const std::string old = AsString(StoreChartRecord(SampleRecord("old")));
  WriteFile(path, old);

  // A file-size limit makes the system refuse the bytes past it: a real
  // write failure in the middle of the new file.
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, going over the limit makes the write fail with an error instead of
  // ending the test process.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Ten Quintara records need 3690 bytes, so a 1000-byte limit cuts the write short.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const TWriteResult r = WriteChartFile(std::vector<TChartRecord>(10, SampleRecord("new")), path);
  // The limit and the handler are restored before any check, so a failed check cannot leave the
  // process limited.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(r.Status, WriteStatus::IoError);
  // The error text names the target file.
  EXPECT_NE(r.Error.find("keep.qnt"), std::string::npos);
  EXPECT_EQ(ReadFile(path), old);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1u);  // no temporary file left behind
}

// A destination folder that does not exist gives IoError and a non-empty message.
TEST(WriteChartFile, MissingFolderIsAnError) {
  TempDir dir;
  const TWriteResult r =
      WriteChartFile(std::vector{SampleRecord()}, dir.File("no/such/folder.ddd"));
  EXPECT_EQ(r.Status, WriteStatus::IoError);
  EXPECT_FALSE(r.Error.empty());
}

// Replacing a file keeps its mode 0640 instead of the default mode of a new file. A single Vellmar
// Windows record makes the result 228 bytes.
TEST(WriteChartFile, ReplacingAFileKeepsItsPermissions) {
  TempDir dir;
  const std::string path = dir.File("mode.wdd");
  WriteFile(path, "");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  ASSERT_TRUE(WriteChartFile(std::vector{SampleRecord()}, path).Ok());
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
  EXPECT_EQ(ReadFile(path).size(), 228u);
}

}  // namespace
}  // namespace chartdata
