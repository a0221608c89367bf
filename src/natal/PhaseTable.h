#pragma once
// The table of planetary stations (Phase.dat) and the synodic phase of a
// planet that it yields.
//
// File layout: 17-byte records, little-endian, no header.
//   byte 0      object code (2 Mercury .. 9 Pluto)
//   bytes 1..8  double, the moment of a station (chart time, UT)
//   bytes 9..16 double, the heliocentric elongation at the station, degrees
//               in [0, 360): L - E0 for Mercury and Venus, E0 - L for the
//               others (L the planet's, E0 the Earth's heliocentric longitude)
// Record 0 holds the first moment of the table in its moment field, record 1
// the last; from record 2 on the stations follow in ascending moment order.
// The tool in tools/phase_table builds the file from our own ephemeris.
//
// Between two stations of a planet the circle of elongations is cut into
// eight sectors: 0, the midpoint of 0 and the station below 180, that
// station, the midpoint of it and 180, 180, and the same on the upper half.
// The phase is the number of the sector (1..8) that holds the elongation; the
// phase angle maps the elongation linearly from its sector onto
// 45 (phase - 1) .. 45 phase. A sector holds its lower boundary, not its
// upper one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace natal {

class TEvList;

inline constexpr std::size_t PhaseRecordSize = 17;
inline constexpr const char* PhaseFileName = "Phase.dat";

struct TPhaseStation {
  std::uint8_t Object = 0;  // 2..9
  double Moment = 0;        // chart time
  double Elongation = 0;    // degrees, [0, 360)
};

struct TPhaseResult {
  int Phase = 0;     // 1..8
  double Angle = 0;  // phase angle, [0, 360)
};

class TPhaseTable {
 public:
  // An empty table: every lookup says "unknown".
  TPhaseTable() = default;

  // The table from the bytes of a Phase.dat file. A buffer shorter than two
  // records, or a first moment after the last, gives an empty table; a
  // trailing partial record is ignored. Records of objects outside 2..9 are
  // skipped.
  static TPhaseTable FromBytes(std::span<const std::uint8_t> bytes);

  // What makes these bytes no Phase.dat ("cut short: 1000 bytes, not a
  // whole number of 17-byte records", "record 5: object 33 is not 2..9" ...);
  // empty for a sound table.
  static std::string ShapeProblem(std::span<const std::uint8_t> bytes);

  // The table from a file. Only a regular file of at most 16 MB whose
  // ShapeProblem is empty is used; anything else gives an empty table, and
  // `problem` (when given) says why, naming the file.
  static TPhaseTable FromFile(const std::string& path, std::string* problem = nullptr);

  // The bytes of a Phase.dat file for the given stations (sorted here by
  // moment; the first and last moments go to records 0 and 1).
  static std::vector<std::uint8_t> Encode(std::vector<TPhaseStation> stations);

  bool Empty() const { return count_ == 0; }
  std::size_t StationCount() const { return count_; }
  double FirstMoment() const { return first_; }
  double LastMoment() const { return last_; }

  // The phase of planet 2..9 at chart time T for its elongation (degrees,
  // any range). False ("unknown") when the table is empty, T lies outside
  // [first, last], or the planet has no station before T or none after it.
  bool Lookup(int planet, double T, double elongation, TPhaseResult& result) const;

  // The same from the two bounding stations' elongations (B before, A after).
  static TPhaseResult PhaseBetween(double elongationBefore, double elongationAfter,
                                   double elongation);

 private:
  struct TEntry {
    double Moment;
    double Elongation;
  };
  std::array<std::vector<TEntry>, 10> planets_;
  std::size_t count_ = 0;
  double first_ = 0;
  double last_ = 0;
};

// The program's table: Phase.dat among the program's data files
// (common::DataFile), read once on the first call (thread-safe) and kept for
// the life of the process. A missing or damaged file gives an empty table.
const TPhaseTable& ProgramPhaseTable();

// Why the program's table is empty (names Phase.dat and the reason); empty
// when the table is usable.
const std::string& ProgramPhaseTableProblem();

// True when the model holds an event that reads the table (the phase of a
// planet from Mercury to Pluto; the Moon's phase needs no table).
bool NeedsPhaseTable(const TEvList& model);

// The refusal of a model that needs the table when `problem` (the table's
// problem) is not empty: "the model has planetary phase events, which need
// Phase.dat: ..."; empty when the model can be evaluated.
std::string PhaseTableRefusal(const TEvList& model, const std::string& problem);

}  // namespace natal
