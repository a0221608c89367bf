#include "natal/PhaseTable.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "common/Angles.h"
#include "common/Folders.h"
#include "common/Strings.h"

namespace natal {
namespace {

double ReadDouble(const std::uint8_t* p) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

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

bool Finite(double x) { return x == x && x > -1e300 && x < 1e300; }

}  // namespace

TPhaseTable TPhaseTable::FromBytes(std::span<const std::uint8_t> bytes) {
  TPhaseTable table;
  const std::size_t records = bytes.size() / PhaseRecordSize;
  if (records < 2) return table;
  const double first = ReadDouble(bytes.data() + 1);
  const double last = ReadDouble(bytes.data() + PhaseRecordSize + 1);
  if (!Finite(first) || !Finite(last) || first > last) return table;
  for (std::size_t i = 2; i < records; ++i) {
    const std::uint8_t* rec = bytes.data() + i * PhaseRecordSize;
    const int object = rec[0];
    const double moment = ReadDouble(rec + 1);
    const double angle = ReadDouble(rec + 9);
    if (object < 2 || object > 9 || !Finite(moment) || !Finite(angle)) continue;
    table.planets_[object].push_back({moment, common::ModReal(360, angle)});
    ++table.count_;
  }
  // The file is written in moment order; a file made otherwise still gives
  // correct lookups.
  for (auto& list : table.planets_) {
    std::stable_sort(list.begin(), list.end(),
                     [](const TEntry& a, const TEntry& b) { return a.Moment < b.Moment; });
  }
  if (table.count_ == 0) return TPhaseTable{};
  table.first_ = first;
  table.last_ = last;
  return table;
}

TPhaseTable TPhaseTable::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return TPhaseTable{};
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) return TPhaseTable{};
  return FromBytes(bytes);
}

std::vector<std::uint8_t> TPhaseTable::Encode(std::vector<TPhaseStation> stations) {
  std::stable_sort(
      stations.begin(), stations.end(),
      [](const TPhaseStation& a, const TPhaseStation& b) { return a.Moment < b.Moment; });
  std::vector<std::uint8_t> out;
  out.reserve((stations.size() + 2) * PhaseRecordSize);
  const double first = stations.empty() ? 0 : stations.front().Moment;
  const double last = stations.empty() ? 0 : stations.back().Moment;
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
  if (!(T >= first_ && T <= last_) || !Finite(elongation)) return false;
  const auto& list = planets_[planet];
  // B: the last station strictly before T; A: the first strictly after it.
  auto after = std::upper_bound(list.begin(), list.end(), T,
                                [](double t, const TEntry& e) { return t < e.Moment; });
  auto before = std::lower_bound(list.begin(), list.end(), T,
                                 [](const TEntry& e, double t) { return e.Moment < t; });
  if (before == list.begin() || after == list.end()) return false;
  --before;
  result = PhaseBetween(before->Elongation, after->Elongation, elongation);
  return true;
}

const TPhaseTable& ProgramPhaseTable() {
  // A function-local static is initialised once, even with several threads.
  static const TPhaseTable table = TPhaseTable::FromFile(common::DataFile(PhaseFileName));
  return table;
}

}  // namespace natal
