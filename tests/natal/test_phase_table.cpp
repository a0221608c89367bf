// The station table: sectors and phase angles between two stations, reading
// (short, missing and odd files), lookups at the edges, and the shipped
// Phase.dat.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "astro/TimeScales.h"
#include "common/Strings.h"
#include "natal/EvList.h"
#include "natal/EventRecord.h"
#include "natal/PhaseTable.h"

namespace natal {
namespace {

// The eight sectors map linearly onto 45-degree phase spans. For example, 60 lies in the sector
// from 20 to 100, so the phase is 3 and the angle is 90 + 45*40/80 = 112.5. Another case is 179.9:
// it lies in the sector from 100 to 180, giving 135 + 45*79.9/80 = 179.94375. An elongation of -5
// wraps to 355 and 365 wraps to 5.
TEST(PhaseBetween, SectorsAndAnglesFromTwoStations) {
  // Stations at elongations 340 and 20: boundaries 0 10 20 100 180 260 340 350 360.
  struct Case {
    double elongation;
    int phase;
    double angle;
  } cases[] = {
      {0, 1, 0},       {5, 1, 22.5},    {10, 2, 45},    {15, 2, 67.5},
      {20, 3, 90},     {60, 3, 112.5},  {100, 4, 135},  {179.9, 4, 179.94375},
      {180, 5, 180},   {220, 5, 202.5}, {260, 6, 225},  {340, 7, 270},
      {345, 7, 292.5}, {355, 8, 337.5}, {-5, 8, 337.5}, {365, 1, 22.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elongation);
    // Both station orders must give the same sector and angle.
    for (auto order : {0, 1}) {
      const TPhaseResult r = order == 0 ? TPhaseTable::PhaseBetween(340, 20, c.elongation)
                                        : TPhaseTable::PhaseBetween(20, 340, c.elongation);
      EXPECT_EQ(r.Phase, c.phase);
      EXPECT_NEAR(r.Angle, c.angle, 1e-9);
    }
  }
}

TEST(PhaseBetween, TwoStationsOnOneHalfLeaveEvenSectorsOnTheOther) {
  // Both stations lie in the first half of the circle. Elongation 270 still gets phase 7 at angle
  // 270 exactly.
  const TPhaseResult r = TPhaseTable::PhaseBetween(30, 40, 270);
  EXPECT_EQ(r.Phase, 7);
  EXPECT_NEAR(r.Angle, 270, 1e-9);
}

std::vector<TPhaseStation> Stations() {
  // Each entry is a planet, a moment and an elongation. Planet 4 (Mars) has stations at 0.40, 0.60
  // and 0.80, and planet 5 (Jupiter) at 0.45 and 0.90.
  return {{4, 0.40, 340}, {5, 0.45, 300}, {4, 0.60, 20}, {4, 0.80, 335}, {5, 0.90, 60}};
}

TEST(PhaseTable, EncodeKeepsFirstAndLastMomentsAndTheOrder) {
  // Two stations encode to four records. Records 0 and 1 carry the first and last moments, and the
  // stations follow from record 2 in moment order, so the 0.4 station comes first although it was
  // given second.
  const auto bytes = TPhaseTable::Encode({{4, 0.6, 20}, {4, 0.4, 340}});
  ASSERT_EQ(bytes.size(), 4 * PhaseRecordSize);
  const TPhaseTable t = TPhaseTable::FromBytes(bytes);
  EXPECT_EQ(t.StationCount(), 2u);
  EXPECT_DOUBLE_EQ(t.FirstMoment(), 0.4);
  EXPECT_DOUBLE_EQ(t.LastMoment(), 0.6);
  // Record 2 is the earlier station; the moment sits at bytes 1..8, little-endian.
  double moment;
  std::uint8_t le[8];
  // The record's first byte is the planet. Bytes 1..8 are copied out and read as a double.
  for (int i = 0; i < 8; ++i) le[i] = bytes[2 * PhaseRecordSize + 1 + i];
  std::memcpy(&moment, le, 8);
  EXPECT_DOUBLE_EQ(moment, 0.4);
  EXPECT_EQ(bytes[2 * PhaseRecordSize], 4);
}

TEST(PhaseTable, LookupNeedsAStationOfThePlanetOnEachSide) {
  const TPhaseTable t = TPhaseTable::FromBytes(TPhaseTable::Encode(Stations()));
  TPhaseResult r;
  // At 0.5, Mars lies between the 0.40 (340) and 0.60 (20) stations. Elongation 10 therefore falls
  // in sector 2, as in the PhaseBetween cases.
  EXPECT_TRUE(t.Lookup(4, 0.5, 10, r));
  EXPECT_EQ(r.Phase, 2);
  EXPECT_TRUE(t.Lookup(4, 0.7, 10, r)) << "between 20 and 335";
  EXPECT_FALSE(t.Lookup(4, 0.85, 10, r)) << "no Mars station after";
  EXPECT_FALSE(t.Lookup(5, 0.42, 10, r)) << "no Jupiter station before";
  EXPECT_FALSE(t.Lookup(4, 0.3, 10, r)) << "before the table";
  EXPECT_FALSE(t.Lookup(5, 0.95, 10, r)) << "after the table";
  EXPECT_FALSE(t.Lookup(6, 0.5, 10, r)) << "no Saturn stations";
  EXPECT_FALSE(t.Lookup(1, 0.5, 10, r)) << "the Moon is not in the table";
  // The station before must be strictly earlier. A moment equal to the 0.40 station has none.
  EXPECT_FALSE(t.Lookup(4, 0.4, 10, r)) << "a moment on a station has no station before it";
}

TEST(PhaseTable, ShortMissingOrDamagedFilesGiveAnEmptyTable) {
  const auto good = TPhaseTable::Encode(Stations());
  TPhaseResult r;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"one record", std::vector<std::uint8_t>(good.begin(), good.begin() + PhaseRecordSize)},
      {"two records and a bit",
       std::vector<std::uint8_t>(good.begin(), good.begin() + 2 * PhaseRecordSize + 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TPhaseTable t = TPhaseTable::FromBytes(c.bytes);
    EXPECT_TRUE(t.Empty());
    EXPECT_FALSE(t.Lookup(4, 0.5, 10, r));
  }
  // A trailing partial record is ignored; the complete ones still serve.
  auto cut = good;
  // Seven records lose three bytes of the last one. The six whole records remain, which is four
  // stations.
  cut.resize(cut.size() - 3);
  EXPECT_EQ(TPhaseTable::FromBytes(cut).StationCount(), 4u);
  // Records of objects outside 2..9 and a reversed range are not used.
  auto odd = good;
  // The first station's object becomes 33, so that station is dropped and four remain.
  odd[2 * PhaseRecordSize] = 33;
  EXPECT_EQ(TPhaseTable::FromBytes(odd).StationCount(), 4u);
  auto reversed = TPhaseTable::Encode(Stations());
  // Swapping the moments of the two leading records puts the first moment after the last, and the
  // whole table is refused.
  std::swap_ranges(reversed.begin() + 1, reversed.begin() + 9,
                   reversed.begin() + PhaseRecordSize + 1);
  EXPECT_TRUE(TPhaseTable::FromBytes(reversed).Empty());
  EXPECT_TRUE(TPhaseTable::FromFile("/nonexistent/Phase.dat").Empty());
}

// A file that is no sound table is refused as a whole, with the reason, and
// never blocks (a pipe) nor fills the memory (a device).
TEST(PhaseTable, FilesThatAreNoTableAreRefusedWithTheReason) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("phase-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "folder.dat");
  const auto write = [&](const char* name, std::vector<std::uint8_t> bytes) {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return (dir / name).string();
  };
  const auto good = TPhaseTable::Encode(Stations());
  auto cut = good;
  cut.resize(cut.size() - 3);
  auto planet = good;
  planet[3 * PhaseRecordSize] = 33;
  auto elongation = good;
  // Setting this byte to 0x7F gives an enormous elongation value in record 3.
  elongation[2 * PhaseRecordSize + 16] = 0x7F;  // the elongation's high byte: a huge number
  ASSERT_EQ(::mkfifo((dir / "pipe.dat").c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* says;
  } cases[] = {
      {(dir / "none.dat").string(), "is missing"},
      {(dir / "folder.dat").string(), "a folder"},
      {(dir / "pipe.dat").string(), "a pipe"},
      {"/dev/zero", "a device"},
      {write("cut.dat", cut), "cut short or garbled: 116 bytes, not a whole number of 17-byte"},
      {write("one.dat", std::vector<std::uint8_t>(good.begin(), good.begin() + 34)),
       "fewer than 3 records"},
      {write("planet.dat", planet), "record 4: object 33 is not a planet 2..9"},
      {write("elongation.dat", elongation), "record 3: the elongation is outside 0..360"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string problem;
    EXPECT_TRUE(TPhaseTable::FromFile(c.path, &problem).Empty());
    EXPECT_NE(problem.find(c.path), std::string::npos) << problem;
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
  }
  // A successful read must clear a problem string that held an earlier value.
  std::string problem = "stale";
  EXPECT_EQ(TPhaseTable::FromFile(write("good.dat", good), &problem).StationCount(), 5u);
  EXPECT_EQ(problem, "");
  std::filesystem::remove_all(dir);
}

// A model whose events read the table is refused when the table is unusable;
// the Moon's phase and other kinds need no table.
TEST(PhaseTable, OnlyModelsWithPlanetaryPhasesNeedTheTable) {
  // Each model holds one event of the given kind, with Phase.F0 set to the planet.
  const auto model = [](int kind, int planet) {
    TEvList list;
    TEvRecord r = TEvRecord::Default(static_cast<TEvKind>(kind));
    r.Phase.F0 = static_cast<std::uint8_t>(planet);
    list.Add(r);
    return list;
  };
  const struct {
    const char* what;
    TEvList list;
    bool needs;
  } cases[] = {
      {"Mars's phase", model(ekPhase, 4), true},
      {"Pluto's phase", model(ekPhase, 9), true},
      {"the Moon's phase", model(ekPhase, 1), false},
      {"a position", model(ekPosition, 4), false},
      {"no event", TEvList{}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NeedsPhaseTable(c.list), c.needs);
    const std::string refusal = PhaseTableRefusal(c.list, "\"Phase.dat\" is missing");
    EXPECT_EQ(refusal.empty(), !c.needs) << refusal;
    if (c.needs) {
      EXPECT_NE(refusal.find("planetary phase events"), std::string::npos);
      EXPECT_NE(refusal.find("\"Phase.dat\" is missing"), std::string::npos);
    }
    // An empty reason never produces a refusal, even for a model that needs the table.
    EXPECT_EQ(PhaseTableRefusal(c.list, ""), "");
  }
}

// The table shipped beside the programs (the build copies data/ there).
TEST(ShippedPhaseTable, CoversTheYears1000To2500WithAlternatingStations) {
  const TPhaseTable& t = ProgramPhaseTable();
  ASSERT_FALSE(t.Empty()) << "Phase.dat missing beside the test program";
  EXPECT_EQ(ProgramPhaseTableProblem(), "");
  // The first and last moments must match 1000 January 1 and 2501 January 1 within a tolerance of
  // 60/36525.
  EXPECT_NEAR(t.FirstMoment(), astro::DateToChartTime(1000, 1, 1, 0), 1.0 / 36525 * 60);
  EXPECT_NEAR(t.LastMoment(), astro::DateToChartTime(2501, 1, 1, 0), 1.0 / 36525 * 60);
  // Mercury has about 6.3 stations a year, Pluto about 2.
  EXPECT_GT(t.StationCount(), 25000u);
  EXPECT_LT(t.StationCount(), 30000u);
  // Every planet has a phase at every moment well inside the table, and the
  // same table object is handed out to every thread.
  const TPhaseTable* seen[2] = {};
  // Two threads asking at once must get the same object as the main thread.
  std::thread a([&] { seen[0] = &ProgramPhaseTable(); });
  std::thread b([&] { seen[1] = &ProgramPhaseTable(); });
  a.join();
  b.join();
  EXPECT_EQ(seen[0], &t);
  EXPECT_EQ(seen[1], &t);
  TPhaseResult r;
  for (int planet = 2; planet <= 9; ++planet) {
    // Each planet from 2 to 9 must get a phase from 1 to 8 at every sampled moment from -8.5 to
    // 5.9.
    for (double T = -8.5; T < 5.9; T += 0.37) {
      ASSERT_TRUE(t.Lookup(planet, T, 123.0, r)) << planet << " at " << T;
      ASSERT_GE(r.Phase, 1);
      ASSERT_LE(r.Phase, 8);
    }
  }
}

// Mercury's stations of 2000: retrograde on February 21 and June 23, direct
// on March 14 and July 17 (published almanac dates, UT).
TEST(ShippedPhaseTable, MercuryStationsOf2000) {
  std::ifstream in(common::ProgramFolder() + PhaseFileName, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 2 * PhaseRecordSize);
  std::vector<double> moments;
  double previous = -1e9;
  // Reading starts at record 2, past the two leading records. Moments must never decrease, and
  // only object 2 (Mercury) records from 1.0 up to 1.0 + 200/36525 are kept.
  for (std::size_t i = 2; (i + 1) * PhaseRecordSize <= bytes.size(); ++i) {
    double m;
    std::memcpy(&m, &bytes[i * PhaseRecordSize + 1], 8);
    ASSERT_GE(m, previous) << "record " << i << " out of order";
    previous = m;
    if (bytes[i * PhaseRecordSize] == 2 && m >= 1.0 && m < 1.0 + 200.0 / 36525)
      moments.push_back(m);
  }
  const double expected[4] = {
      astro::DateToChartTime(2000, 2, 21, 12), astro::DateToChartTime(2000, 3, 14, 12),
      astro::DateToChartTime(2000, 6, 23, 12), astro::DateToChartTime(2000, 7, 17, 12)};
  ASSERT_EQ(moments.size(), 4u);
  // Each station must lie within 1/36525 of noon on its almanac date.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(moments[i], expected[i], 1.0 / 36525) << i;
}

}  // namespace
}  // namespace natal
