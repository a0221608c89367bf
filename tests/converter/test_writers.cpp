// The Quintara writer, the chart-file formats as a source, file names and
// saving through a temporary file.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <span>

#include "Fixtures.h"
#include "chartdata/ChartRecord.h"
#include "converter/Readers.h"
#include "converter/Writers.h"

namespace {

using converter::TConvertedChart;
using converter_test::TempDir;

// Decodes record number index of a file whose records sit back to back with no header, so record i
// starts at byte i * StoredSize. There is no bounds check, so the caller must first make sure that
// bytes holds at least (index + 1) * StoredSize bytes, as the size asserts before each call do.
chartdata::TChartRecord RecordAt(const std::string& bytes, std::size_t index) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) +
                  index * chartdata::TChartRecord::StoredSize;
  return chartdata::LoadChartRecord(
      std::span<const std::uint8_t, chartdata::TChartRecord::StoredSize>(
          p, chartdata::TChartRecord::StoredSize));
}

// Every field but the name is fixed, so a test changes only what it checks and every other field
// has a known value to compare against after a round trip.
TConvertedChart Sample(const std::string& name) {
  TConvertedChart c;
  c.Name.Assign(name);
  c.Year = 1960;
  c.Month = 3;
  c.Day = 5;
  c.Time = 9.15;
  c.Zone = -5.30;
  c.Place.Assign("Town");
  c.Latitude = 55.45;
  c.Longitude = -37.37;
  return c;
}

// The name is 150 characters and the record keeps the first 100, the year 70000 is too large for
// 16 bits, and a reserved byte is set to check that it is copied through. The second chart then
// checks each birth field and that the fields the writer has no value for come out as zeros.
TEST(QuintaraWriter, OneRecordPerChartInOrderWithNameCutAndContactBlockZero) {
  TempDir dir;
  TConvertedChart first = Sample(std::string(150, 'x'));
  first.Year = 70000;  // does not fit 16 bits: cut as the record stores it
  first.Reserved[3] = 7;
  const std::vector<TConvertedChart> charts{first, Sample("Second")};
  std::string error;
  ASSERT_TRUE(converter::WriteQuintaraFile(dir / "out.QNT", charts, error)) << error;
  const std::string bytes = converter_test::ReadBytes(dir / "out.QNT");
  // Exactly two records and nothing else, so the writer adds no header, trailer or padding between
  // charts.
  ASSERT_EQ(bytes.size(), 2 * chartdata::TChartRecord::StoredSize);
  const auto a = RecordAt(bytes, 0);
  EXPECT_EQ(a.Name.Str(), std::string(100, 'x'));
  // 70000 is 0x11170, so only the low 16 bits, 0x1170 = 4464, are expected in the record.
  EXPECT_EQ(a.Year, static_cast<std::int16_t>(70000 & 0xFFFF));
  EXPECT_EQ(a.Reserved[3], 7);
  const auto b = RecordAt(bytes, 1);
  EXPECT_EQ(b.Name.Str(), "Second");
  EXPECT_EQ(b.Month, 3);
  EXPECT_EQ(b.Day, 5);
  EXPECT_EQ(b.Time, 9.15);
  EXPECT_EQ(b.Zone, -5.30);
  EXPECT_EQ(b.Place.Str(), "Town");
  EXPECT_EQ(b.Latitude, 55.45);
  EXPECT_EQ(b.Longitude, -37.37);
  EXPECT_EQ(b.FromFile, 0);
  EXPECT_EQ(b.Status, 0);
  // Everything from the e-mail on is zero bytes.
  for (std::size_t i = chartdata::RecordOffset::EMail; i < chartdata::TChartRecord::StoredSize; ++i)
    ASSERT_EQ(bytes[chartdata::TChartRecord::StoredSize + i], '\0') << "offset " << i;
}

// An empty chart list still creates the file, with no bytes in it, for both output formats.
TEST(QuintaraWriter, NoChartsGiveEmptyFiles) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(converter::WriteQuintaraFile(dir / "e.QNT", {}, error));
  ASSERT_TRUE(converter::WriteZetFile(dir / "e.ZBS", {}, error));
  EXPECT_EQ(std::filesystem::file_size(dir / "e.QNT"), 0u);
  EXPECT_EQ(std::filesystem::file_size(dir / "e.ZBS"), 0u);
}

// The same record is stored twice with its contact fields filled in. After it is read as a
// Quintara source and written again, the birth data and name survive, but the e-mail, address and
// FromFile come back empty or zero, so the conversion does not carry the contact block.
TEST(ChartFileSource, QuintaraRecordsAreConvertedWithoutTheirContactBlocks) {
  TempDir dir;
  chartdata::TChartRecord record = converter::ToChartRecord(Sample("With contacts"));
  record.EMail.Assign("someone@example.org");
  chartdata::SetAddressText(record, "1 Main Street\rTown");
  record.FromFile = 1;
  const auto stored = chartdata::StoreChartRecord(record);
  // The stored bytes are copied into a string so that two copies joined together make a two-record
  // input file.
  const std::string one(reinterpret_cast<const char*>(stored.data()), stored.size());
  converter_test::WriteBytes(dir / "in.qnt", one + one);

  const auto r = converter::ReadSourceFile(dir / "in.qnt", converter::TSourceFormat::Quintara);
  ASSERT_TRUE(r.FileOk()) << r.FileError;
  ASSERT_EQ(r.Charts.size(), 2u);
  EXPECT_EQ(r.Charts[0].Name.Str(), "With contacts");
  EXPECT_EQ(r.Charts[0].Zone, -5.30);

  std::string error;
  ASSERT_TRUE(converter::WriteQuintaraFile(dir / "out.QNT", r.Charts, error)) << error;
  const auto back = RecordAt(converter_test::ReadBytes(dir / "out.QNT"), 0);
  EXPECT_TRUE(chartdata::SameBirthData(back, record));
  EXPECT_EQ(back.Name, record.Name);
  EXPECT_TRUE(back.EMail.Empty());
  EXPECT_EQ(chartdata::AddressText(back), "");
  EXPECT_EQ(back.FromFile, 0);
}

TEST(ChartFileSource, VellmarDosLinesAndForeignExtensions) {
  TempDir dir;
  converter_test::WriteBytes(
      dir / "in.ddd", "A 1.1.2000\r\nbad x.1.2000\r\nB 2.3.1990.0:3000(10.3000S,20.0000W)\r\n");
  const auto r = converter::ReadSourceFile(dir / "in.ddd", converter::TSourceFormat::VellmarDos);
  ASSERT_EQ(r.Charts.size(), 2u);
  EXPECT_TRUE(r.Errors.empty());  // lines the loader cannot read are skipped, not listed
  ASSERT_EQ(r.Skipped.size(), 1u);
  // Skipped line numbers count from 1, so the second line of the file is number 2.
  EXPECT_EQ(r.Skipped[0].Number, 2);
  // "10.3000S" is read as the packed degrees.minutes value 10.30, made negative by the S, and W
  // does the same for the longitude.
  EXPECT_EQ(r.Charts[1].Latitude, -10.30);
  EXPECT_EQ(r.Charts[1].Longitude, -20.0);

  // The same valid line in a file with a .txt extension gives no charts while the file still
  // counts as read, so a Vellmar source also selects its files by extension.
  converter_test::WriteBytes(dir / "in.txt", "A 1.1.2000\r\n");
  const auto none = converter::ReadSourceFile(dir / "in.txt", converter::TSourceFormat::VellmarDos);
  EXPECT_TRUE(none.FileOk());
  EXPECT_TRUE(none.Charts.empty());
}

// Only the last extension of the file name is replaced, whatever its case; a dot in a folder name
// such as "/d.x" does not count, and a name with no extension gets one added.
TEST(FileNames, ExtensionIsReplacedOrAdded) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/d/charts.asc", "/d/charts.QNT"}, {"/d/charts", "/d/charts.QNT"},
      {"/d/charts.qnt", "/d/charts.QNT"}, {"/d.x/charts", "/d.x/charts.QNT"},
      {"/d/a.b.zbs", "/d/a.b.QNT"},       {"charts.cht", "charts.QNT"},
  };
  for (const auto& c : cases) EXPECT_EQ(converter::WithExtension(c.in, ".QNT"), c.out) << c.in;
}

// The target already exists with known content, and the new 50 charts are far larger than the
// 1000-byte limit set below, so the write must fail partway through.
TEST(AtomicSave, FailedWriteLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  const std::string target = dir / "old.QNT";
  converter_test::WriteBytes(target, "old content");
  std::vector<TConvertedChart> charts(50, Sample("x"));

  // A file size limit makes the write itself fail halfway (EFBIG).
  rlimit old{};
  // The current limits are kept so that they can be put back right after the write.
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default a write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process; with the signal
  // ignored, the write instead fails with EFBIG and the writer sees an ordinary error.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool ok = converter::WriteQuintaraFile(target, charts, error);
  // The limit and the signal handler are restored before any check, so a failing EXPECT cannot
  // leave them in place and the later writes in this test have no size limit.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(ok);
  // The error message has to name the target path.
  EXPECT_NE(error.find(target), std::string::npos);
  EXPECT_EQ(converter_test::ReadBytes(target), "old content");
  // Only old.QNT may remain in the folder; any temporary file left beside it by the failed save
  // would raise this count.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    ++files;
  EXPECT_EQ(files, 1u);

  // Into a folder that does not exist: nothing is created.
  EXPECT_FALSE(converter::WriteZetFile(dir / "no/such/folder/x.ZBS", charts, error));
  // Over an existing file the write replaces it whole.
  ASSERT_TRUE(converter::WriteZetFile(target, charts, error)) << error;
  // ZetFileContent gives the exact text that WriteZetFile is expected to put in the file.
  EXPECT_EQ(converter_test::ReadBytes(target), converter::ZetFileContent(charts));
}

}  // namespace
