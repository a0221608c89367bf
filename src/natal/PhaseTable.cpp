/*
 * Reads, checks, writes and queries the table of planetary stations. FromFile reads the whole file
 * and rejects it with a reason from ShapeProblem before decoding with FromBytes, which is more
 * lenient and skips bad records instead of failing. Stations are bucketed by planet code and
 * sorted by moment, so Lookup can binary-search the two stations around T and pass their
 * elongations to PhaseBetween. Encode writes the same layout back, span records first. The
 * program's table and its problem text live in one function-local static that ProgramPhaseTable
 * and ProgramPhaseTableProblem share.
 */
#include "natal/PhaseTable.h"

#include <algorithm>
#include <cstring>

#include "common/Angles.h"
#include "common/AtomicFile.h"
#include "common/Folders.h"
#include "common/Strings.h"
#include "natal/EvList.h"
#include "natal/EventRecord.h"

namespace natal {
namespace {

// Builds the value from the highest byte down, so the little-endian file reads the same on any
// host byte order; memcpy then reinterprets the bits as a double.
double ReadDouble(const std::uint8_t* p) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// Byte i receives bits 8i..8i+7, lowest first, matching ReadDouble.
void WriteDouble(std::uint8_t* p, double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

void WriteRecord(std::vector<std::uint8_t>& out, std::uint8_t object, double moment, double angle) {
  std::uint8_t rec[PhaseRecordSize];
  rec[0] = object;
  WriteDouble(rec + 1, moment);
  WriteDouble(rec + 9, angle);
  out.insert(out.end(), rec, rec + PhaseRecordSize);
}

// x == x is false for NaN; the bounds also reject infinities and near-infinite values.
bool Finite(double x) { return x == x && x > -1e300 && x < 1e300; }

}  // namespace

TPhaseTable TPhaseTable::FromBytes(std::span<const std::uint8_t> bytes) {
  TPhaseTable table;
  const std::size_t records = bytes.size() / PhaseRecordSize;
  // Records 0 and 1 carry only the span, so two are needed to read it; with exactly two there are
  // no stations and count_ == 0 later returns an empty table.
  if (records < 2) return table;
  const double first = ReadDouble(bytes.data() + 1);
  const double last = ReadDouble(bytes.data() + PhaseRecordSize + 1);
  if (!Finite(first) || !Finite(last) || first > last) return table;
  for (std::size_t i = 2; i < records; ++i) {
    const std::uint8_t* rec = bytes.data() + i * PhaseRecordSize;
    const int object = rec[0];
    const double moment = ReadDouble(rec + 1);
    const double angle = ReadDouble(rec + 9);
    // Bad records are skipped silently here, and stations outside the span are kept; ShapeProblem
    // is what reports both.
    if (object < 2 || object > 9 || !Finite(moment) || !Finite(angle)) continue;
    // planets_ is indexed by the object code itself, so slots 0 and 1 stay empty; elongations are
    // reduced into [0, 360).
    table.planets_[object].push_back({moment, common::ModReal(360, angle)});
    ++table.count_;
  }
  // The file is written in moment order; a file made otherwise still gives
  // correct lookups.
  for (auto& list : table.planets_) {
    std::stable_sort(list.begin(), list.end(),
                     [](const TEntry& a, const TEntry& b) { return a.Moment < b.Moment; });
  }
  // Returning a fresh table leaves first_ and last_ at 0, so Empty() is true and every Lookup
  // fails.
  if (table.count_ == 0) return TPhaseTable{};
  table.first_ = first;
  table.last_ = last;
  return table;
}

std::string TPhaseTable::ShapeProblem(std::span<const std::uint8_t> bytes) {
  const std::size_t records = bytes.size() / PhaseRecordSize;
  // Unlike FromBytes, a trailing partial record counts as damage here.
  if (bytes.size() % PhaseRecordSize != 0)
    return "cut short or garbled: " + std::to_string(bytes.size()) +
           " bytes, not a whole number of " + std::to_string(PhaseRecordSize) + "-byte records";
  // Three records means the span plus at least one station.
  if (records < 3)
    return "no stations: " + std::to_string(bytes.size()) + " bytes, fewer than 3 records";
  const double first = ReadDouble(bytes.data() + 1);
  const double last = ReadDouble(bytes.data() + PhaseRecordSize + 1);
  if (!Finite(first) || !Finite(last) || first > last)
    return "records 1 and 2 hold no span of time (first moment after the last)";
  for (std::size_t i = 2; i < records; ++i) {
    const std::uint8_t* rec = bytes.data() + i * PhaseRecordSize;
    // Messages count records from 1, so the first station is "record 3".
    const std::string where = "record " + std::to_string(i + 1) + ": ";
    if (rec[0] < 2 || rec[0] > 9)
      return where + "object " + std::to_string(rec[0]) + " is not a planet 2..9";
    const double moment = ReadDouble(rec + 1);
    const double angle = ReadDouble(rec + 9);
    if (!Finite(moment) || moment < first || moment > last)
      return where + "the moment lies outside the table's span";
    // Written as a negation so that a NaN elongation fails as well.
    if (!(angle >= 0 && angle < 360)) return where + "the elongation is outside 0..360 degrees";
  }
  return {};
}

TPhaseTable TPhaseTable::FromFile(const std::string& path, std::string* problem) {
  // The shipped table is under 0.5 MB; a device or a huge file is no table.
  constexpr std::size_t kMaxBytes = 16u << 20;
  std::string content;
  bool missing = false;
  std::string why;
  if (const common::FileResult read = common::ReadWholeFile(path, content, missing, kMaxBytes);
      !read) {
    // A missing file gets its own message; any other read failure passes on ReadWholeFile's
    // message.
    why = missing ? "\"" + path + "\" is missing" : read.Message;
  } else {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(content.data()),
                                              content.size());
    if (std::string shape = ShapeProblem(bytes); !shape.empty()) {
      why = "\"" + path + "\" is damaged, " + shape;
    } else {
      // Cleared on success so a reused string keeps no earlier reason.
      if (problem) problem->clear();
      return FromBytes(bytes);
    }
  }
  if (problem) *problem = why;
  return TPhaseTable{};
}

std::vector<std::uint8_t> TPhaseTable::Encode(std::vector<TPhaseStation> stations) {
  std::stable_sort(
      stations.begin(), stations.end(),
      [](const TPhaseStation& a, const TPhaseStation& b) { return a.Moment < b.Moment; });
  std::vector<std::uint8_t> out;
  out.reserve((stations.size() + 2) * PhaseRecordSize);
  // With no stations both span moments are 0, giving a two-record file that FromBytes reads as
  // empty and ShapeProblem rejects as having no stations.
  const double first = stations.empty() ? 0 : stations.front().Moment;
  const double last = stations.empty() ? 0 : stations.back().Moment;
  // Span records carry object 0 and angle 0; readers take only their moment.
  WriteRecord(out, 0, first, 0);
  WriteRecord(out, 0, last, 0);
  for (const auto& s : stations) WriteRecord(out, s.Object, s.Moment, s.Elongation);
  return out;
}

TPhaseResult TPhaseTable::PhaseBetween(double elongationBefore, double elongationAfter,
                                       double elongation) {
  // Sector boundaries q0..q8. Two stations on the same half of the circle
  // cannot follow each other; should a table hold such a pair, the other
  // half keeps even 45-degree sectors.
  double q[9] = {0, 45, 90, 135, 180, 225, 270, 315, 360};
  // Example: before 100, after 260 give q1..q3 = 50, 100, 140 and q5..q7 = 220, 260, 310;
  // elongation 120 falls in [100, 140), phase 3, angle 90 + 45 * 20 / 40 = 112.5. Two values on
  // one half leave the second one's boundaries.
  for (double a : {elongationBefore, elongationAfter}) {
    a = common::ModReal(360, a);
    if (a < 180) {
      q[1] = a / 2;  // the midpoints lie on the shorter arc: both ends are within 180
      q[2] = a;
      q[3] = (a + 180) / 2;
    } else {
      q[5] = (180 + a) / 2;
      q[6] = a;
      q[7] = (a + 360) / 2;
    }
  }
  const double e = common::ModReal(360, elongation);
  TPhaseResult r;
  for (int j = 1; j <= 8; ++j) {
    // A zero-width sector, as from a station at 0, can never satisfy both tests, so width is never
    // 0 in the division.
    if (e >= q[j - 1] && e < q[j]) {
      const double width = q[j] - q[j - 1];
      r.Phase = j;
      r.Angle = 45.0 * (j - 1) + 45.0 * (e - q[j - 1]) / width;
      return r;
    }
  }
  r.Phase = 8;  // not reached for e in [0, 360); keeps the result defined
  r.Angle = 359.999999;
  return r;
}

bool TPhaseTable::Lookup(int planet, double T, double elongation, TPhaseResult& result) const {
  if (count_ == 0 || planet < 2 || planet > 9) return false;
  // The negated form also rejects a NaN T.
  if (!(T >= first_ && T <= last_) || !Finite(elongation)) return false;
  const auto& list = planets_[planet];
  // B: the last station strictly before T; A: the first strictly after it.
  auto after = std::upper_bound(list.begin(), list.end(), T,
                                [](double t, const TEntry& e) { return t < e.Moment; });
  auto before = std::lower_bound(list.begin(), list.end(), T,
                                 [](const TEntry& e, double t) { return e.Moment < t; });
  // Both a station before T and one after it are required.
  if (before == list.begin() || after == list.end()) return false;
  --before;
  result = PhaseBetween(before->Elongation, after->Elongation, elongation);
  return true;
}

namespace {

struct ProgramTable {
  TPhaseTable Table;
  std::string Problem;
};

const ProgramTable& LoadProgramTable() {
  // A function-local static is initialised once, even with several threads.
  static const ProgramTable program = [] {
    ProgramTable p;
    // FromFile fills Problem only when the table comes out empty.
    p.Table = TPhaseTable::FromFile(common::DataFile(PhaseFileName), &p.Problem);
    return p;
  }();
  return program;
}

}  // namespace

const TPhaseTable& ProgramPhaseTable() { return LoadProgramTable().Table; }

const std::string& ProgramPhaseTableProblem() { return LoadProgramTable().Problem; }

bool NeedsPhaseTable(const TEvList& model) {
  for (const TEvEntry& e : model.Entries())
    if (e.Event.T == ekPhase && e.Event.Phase.F0 >= 2 && e.Event.Phase.F0 <= 9) return true;
  return false;
}

std::string PhaseTableRefusal(const TEvList& model, const std::string& problem) {
  // A refusal is made only when there is a problem and the model has an event that reads the
  // table.
  if (problem.empty() || !NeedsPhaseTable(model)) return {};
  return "the model has planetary phase events, which need the table of stations " +
         std::string(PhaseFileName) + ": " + problem;
}

}  // namespace natal
