#include "workflow/TestingFigures.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "common/NumberText.h"
#include "workflow/OrderedParallel.h"

namespace workflow {

namespace {
double Sum(std::span<const double> v) { return std::accumulate(v.begin(), v.end(), 0.0); }
}  // namespace

double ReliabilityPercent(std::span<const double> yes, std::span<const double> no) {
  if (yes.empty() || no.empty()) return 0;
  return 100 *
         (Sum(yes) / static_cast<double>(yes.size()) - Sum(no) / static_cast<double>(no.size()));
}

namespace {

// An answer with its group, keyed so that unsigned order is the order of
// the values: -0 is +0 (they are equal), negative values reversed.
struct TRanked {
  std::uint64_t key;
  bool yes;
};

std::uint64_t OrderKey(double v) {
  if (v == 0) v = 0;
  const auto bits = std::bit_cast<std::uint64_t>(v);
  return bits >> 63 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// Ascending by key: a radix sort, byte by byte from the lowest, skipping the
// bytes that all keys share (for the hundreds to thousands of answers of the
// testing groups several times quicker than a comparison sort, which the
// bootstrap and the events' importance call thousands of times).
void SortByKey(std::vector<TRanked>& items) {
  std::vector<TRanked> other(items.size());
  for (int shift = 0; shift < 64; shift += 8) {
    std::size_t count[257] = {};
    for (const TRanked& r : items) ++count[((r.key >> shift) & 0xFF) + 1];
    if (std::any_of(count + 1, count + 257, [&](std::size_t c) { return c == items.size(); }))
      continue;
    for (int b = 0; b < 256; ++b) count[b + 1] += count[b];
    for (const TRanked& r : items) other[count[(r.key >> shift) & 0xFF]++] = r;
    items.swap(other);
  }
}

}  // namespace

double RocAuc(std::span<const double> yes, std::span<const double> no) {
  if (yes.empty() || no.empty()) return 0.5;
  // The answers are never NaN (a network's missing answer is 1e10).
  std::vector<TRanked> all;
  all.reserve(yes.size() + no.size());
  for (double v : yes) all.push_back({OrderKey(v), true});
  for (double v : no) all.push_back({OrderKey(v), false});
  SortByKey(all);
  // Sum of the mid ranks (from 1) of the "Yes" answers.
  double yesRanks = 0;
  for (std::size_t i = 0; i < all.size();) {
    std::size_t j = i;
    std::size_t yesInRun = 0;
    while (j < all.size() && all[j].key == all[i].key) {
      yesInRun += all[j].yes;
      ++j;
    }
    const double midRank = (static_cast<double>(i + 1) + static_cast<double>(j)) / 2;
    yesRanks += midRank * static_cast<double>(yesInRun);
    i = j;
  }
  const double nY = static_cast<double>(yes.size());
  const double nN = static_cast<double>(no.size());
  return (yesRanks - nY * (nY + 1) / 2) / (nY * nN);
}

std::string PValueText(const TRankPValue& p) {
  if (p.Runs < 1) return "p = 1 (no replicates)";
  if (p.Reached == 0)
    return "p = " +
           (p.Value() >= 0.001 ? common::Fixed(p.Value(), 4) : common::General(p.Value(), 2)) +
           " (< 1/" + std::to_string(p.Runs + 1) + ")";
  return "p = " + common::Fixed(p.Value(), 4) + " (" + std::to_string(p.Reached) + " of " +
         std::to_string(p.Runs) + " reached it)";
}

TRankPValue PermutationPValue(std::span<const double> yes, std::span<const double> no, int shuffles,
                              common::TRandom& random) {
  if (yes.empty() || no.empty() || shuffles < 1) return {};
  std::vector<double> pool(yes.begin(), yes.end());
  pool.insert(pool.end(), no.begin(), no.end());
  const std::size_t n = pool.size();
  const std::size_t nYes = yes.size();
  const double nY = static_cast<double>(nYes);
  const double nN = static_cast<double>(no.size());
  const double total = Sum(pool);
  const double observed = Sum(yes) / nY - (total - Sum(yes)) / nN;
  // Sums in another order may differ from the observed split's by rounding.
  const double tolerance = 1e-9 * (1 + std::fabs(total) / std::min(nY, nN));
  int reached = 0;
  for (int s = 0; s < shuffles; ++s) {
    // Partial Fisher-Yates: the first nYes places get a uniform random subset.
    double sumYes = 0;
    for (std::size_t i = 0; i < nYes; ++i) {
      const auto j = i + static_cast<std::size_t>(random.Below(static_cast<std::int64_t>(n - i)));
      std::swap(pool[i], pool[j]);
      sumYes += pool[i];
    }
    const double r = sumYes / nY - (total - sumYes) / nN;
    if (r >= observed - tolerance) ++reached;
  }
  return {reached, shuffles};
}

namespace {

// The q-quantile of sorted values, linear between neighbours.
double Quantile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  const double at = q * static_cast<double>(sorted.size() - 1);
  const auto lo = static_cast<std::size_t>(std::floor(at));
  const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
  return sorted[lo] + (at - static_cast<double>(lo)) * (sorted[hi] - sorted[lo]);
}

}  // namespace

TBootstrapIntervals BootstrapIntervals(std::span<const double> yes, std::span<const double> no,
                                       int resamples, common::TRandom& random, int threads) {
  TBootstrapIntervals b;
  if (yes.empty() || no.empty() || resamples < 1) {
    const double r = ReliabilityPercent(yes, no), a = RocAuc(yes, no);
    b.Reliability = {r, r};
    b.Auc = {a, a};
    return b;
  }
  b.Resamples = resamples;
  const auto count = static_cast<std::size_t>(resamples);
  std::vector<double> rel(count), auc(count);
  // Resamples first .. last - 1 from `r`, which is left after them.
  const auto resample = [&](int first, int last, common::TRandom& r) {
    std::vector<double> y(yes.size()), n(no.size());
    for (int s = first; s < last; ++s) {
      for (double& v : y)
        v = yes[static_cast<std::size_t>(r.Below(static_cast<std::int64_t>(yes.size())))];
      for (double& v : n)
        v = no[static_cast<std::size_t>(r.Below(static_cast<std::int64_t>(no.size())))];
      rel[static_cast<std::size_t>(s)] = ReliabilityPercent(y, n);
      auc[static_cast<std::size_t>(s)] = RocAuc(y, n);
    }
  };
  // A resample draws one number per answer, but for the rare rejection of
  // an unfair draw. Each share starts where the generator would be without
  // a rejection; a share whose generator does not end where the next one
  // starts had one, and everything after it is made again one after the
  // other from where it really ended. So the figures never depend on the
  // threads.
  const int shares = std::clamp(threads, 1, resamples);
  const std::uint64_t draws = yes.size() + no.size();
  std::vector<int> bound(static_cast<std::size_t>(shares) + 1);
  std::vector<common::TRandom> start, end;
  for (int k = 0; k <= shares; ++k) {
    bound[static_cast<std::size_t>(k)] =
        static_cast<int>(static_cast<long long>(resamples) * k / shares);
    if (k == shares) break;
    common::TRandom r = k == 0 ? random : start.back();
    if (k > 0)
      r.Discard(draws * static_cast<std::uint64_t>(bound[static_cast<std::size_t>(k)] -
                                                   bound[static_cast<std::size_t>(k) - 1]));
    start.push_back(r);
  }
  end = start;
  RunOrdered(shares, shares,
             [&](int k) {
               resample(bound[static_cast<std::size_t>(k)], bound[static_cast<std::size_t>(k) + 1],
                        end[static_cast<std::size_t>(k)]);
             },
             {}, {});
  random = end.back();
  for (int k = 0; k + 1 < shares; ++k) {
    if (end[static_cast<std::size_t>(k)] == start[static_cast<std::size_t>(k) + 1]) continue;
    random = end[static_cast<std::size_t>(k)];
    resample(bound[static_cast<std::size_t>(k) + 1], resamples, random);
    break;
  }
  std::sort(rel.begin(), rel.end());
  std::sort(auc.begin(), auc.end());
  b.Reliability = {Quantile(rel, 0.025), Quantile(rel, 0.975)};
  b.Auc = {Quantile(auc, 0.025), Quantile(auc, 0.975)};
  return b;
}

}  // namespace workflow
