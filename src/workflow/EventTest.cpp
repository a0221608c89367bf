/*
 * Tests, event by event, whether the studied charts hold an event more or less often than controls
 * do. RunEventTest draws every control's choices up front from the seeded stream, computes factors
 * in chunks on worker threads and commits them in member order into up to three TFactorTally
 * objects: the charts, the requested mix and, for other mixes, year-month mixes. CompareRates
 * turns two tallies into rate differences whose variance allows for controls reusing the same
 * charts (Influence), then gives two-sided normal p-values and Benjamini-Hochberg q-values. The
 * fairness pass compares the requested mix with year-month mixes and counts the events that
 * differ.
 */
#include "workflow/EventTest.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <numeric>

#include "common/NumberText.h"
#include "natal/Glyphs.h"
#include "natal/NatalPerson.h"
#include "workflow/ControlMaker.h"
#include "workflow/OrderedParallel.h"
#include "workflow/Study.h"

namespace workflow {

double TwoSidedNormalP(double z) {
  // NaN gives 1 and an infinite z gives 0. Otherwise erfc(|z|/√2) is the two-sided tail, so z =
  // 1.96 gives about 0.05.
  if (!std::isfinite(z)) return std::isnan(z) ? 1 : 0;
  return std::erfc(std::fabs(z) / std::sqrt(2.0));
}

namespace {

// log of the binomial probability of k in n at rate p.
double LogBinomial(std::int64_t k, std::int64_t n, double p) {
  const double kk = static_cast<double>(k), nn = static_cast<double>(n);
  // lgamma gives log C(n, k) without building large factorials.
  double log = std::lgamma(nn + 1) - std::lgamma(kk + 1) - std::lgamma(nn - kk + 1);
  // The p and 1-p terms are added only when their exponent is nonzero.
  if (k > 0) log += kk * std::log(p);
  if (k < n) log += (nn - kk) * std::log1p(-p);
  return log;
}

}  // namespace

double BinomialTwoSidedP(std::int64_t k, std::int64_t n, double p) {
  // Impossible counts give 1, and a rate of 0 or 1 leaves only k = 0 or k = n possible.
  if (n <= 0 || k < 0 || k > n) return 1;
  if (p <= 0) return k == 0 ? 1 : 0;
  if (p >= 1) return k == n ? 1 : 0;
  // The 1e-7 relative tolerance lets outcomes exactly as likely as k count despite rounding. With
  // n = 10, p = 0.5 and k = 2, the outcomes 0, 1, 2, 8, 9 and 10 count, so p = 2 × 56 / 1024 ≈
  // 0.109.
  const double limit = LogBinomial(k, n, p) + std::log1p(1e-7);
  // The sum over every outcome no more likely than k (O(n): meant for the
  // set sizes of a study, not for millions).
  double sum = 0;
  for (std::int64_t j = 0; j <= n; ++j) {
    const double l = LogBinomial(j, n, p);
    if (l <= limit) sum += std::exp(l);
  }
  // Caps the sum at 1 against rounding and the tolerance.
  return std::min(1.0, sum);
}

std::vector<double> BenjaminiHochberg(std::span<const double> p) {
  const std::size_t m = p.size();
  std::vector<std::size_t> order(m);
  std::iota(order.begin(), order.end(), 0);
  // The stable sort gives tied p-values their ranks in input order.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return p[a] < p[b]; });
  std::vector<double> q(m, 1);
  double running = 1;
  // Walks from the largest rank down, keeping the running minimum of p·m/rank so q never falls as
  // p rises. p = {0.01, 0.04, 0.03} gives rank 3 → 0.04, rank 2 → 0.045 capped to 0.04, rank 1 →
  // 0.03, so q = {0.03, 0.04, 0.04}. An empty input returns an empty vector.
  for (std::size_t r = m; r-- > 0;) {
    const double adjusted = p[order[r]] * static_cast<double>(m) / static_cast<double>(r + 1);
    running = std::min(running, adjusted);
    q[order[r]] = std::min(1.0, running);
  }
  return q;
}

// words_ is the number of 64-bit words per member, ceil(events/64); a negative event count gives
// counts_ no entries.
TFactorTally::TFactorTally(int charts, int events, int parts)
    : charts_(charts),
      events_(events),
      parts_(parts),
      words_((events + 63) / 64),
      counts_(static_cast<std::size_t>(std::max(events, 0)), 0) {}

// Each member appends words_ words of bits, one bit per event whose factor is nonzero, plus
// exactly parts_ source indices. Factors past events_ are ignored, a short row leaves its missing
// events at 0, and a missing source is stored as 0.
void TFactorTally::Add(std::span<const int> sources, std::span<const std::uint8_t> factors) {
  const std::size_t base = bits_.size();
  bits_.resize(base + static_cast<std::size_t>(words_), 0);
  const int events = std::min(events_, static_cast<int>(factors.size()));
  for (int e = 0; e < events; ++e)
    if (factors[static_cast<std::size_t>(e)]) {
      bits_[base + static_cast<std::size_t>(e / 64)] |= std::uint64_t{1} << (e % 64);
      ++counts_[static_cast<std::size_t>(e)];
    }
  for (int k = 0; k < parts_; ++k)
    sources_.push_back(k < static_cast<int>(sources.size()) ? sources[static_cast<std::size_t>(k)]
                                                            : 0);
  ++members_;
}

void TFactorTally::SetPartGroups(int part, std::vector<int> groups) {
  // A call with a part out of range, or with groups not sized to the charts, is ignored without
  // notice. groups_ is allocated on the first accepted call.
  if (part < 0 || part >= parts_ || static_cast<int>(groups.size()) != charts_) return;
  if (groups_.empty()) groups_.resize(static_cast<std::size_t>(parts_));
  groups_[static_cast<std::size_t>(part)] = std::move(groups);
}

double TFactorTally::Rate(int event) const {
  // A tally with no members reports a rate of 0.
  return members_ > 0 ? static_cast<double>(Count(event)) / members_ : 0;
}

// For events [first, first+count), row j of influence holds one value per chart i: over each part
// k, the mean factor of the members whose part k came from i's group, summed over the parts.
// noise[j] estimates how much of those rows' spread is the sampling noise of the group means.
void TFactorTally::Influence(int first, int count, std::vector<double>& influence,
                             std::vector<double>& noise) const {
  const auto n = static_cast<std::size_t>(charts_);
  const auto cnt = static_cast<std::size_t>(count);
  const auto parts = static_cast<std::size_t>(parts_);
  influence.assign(cnt * n, 0);
  noise.assign(cnt, 0);
  if (members_ == 0 || count <= 0) return;

  // Each part's groups: chart -> group, and the number of groups.
  std::vector<const int*> groupOf(parts, nullptr);
  // Without groups, every chart is its own group, so the part has n slots.
  std::vector<std::size_t> groupCount(parts, n);
  for (std::size_t k = 0; k < parts; ++k)
    if (k < groups_.size() && !groups_[k].empty()) {
      groupOf[k] = groups_[k].data();
      // Group ids are taken as 0..max, so a part has max + 1 slots.
      groupCount[k] =
          static_cast<std::size_t>(*std::max_element(groups_[k].begin(), groups_[k].end())) + 1;
    }
  // offset lays all (part, group) slots out in one flat array, with part k starting at offset[k].
  std::vector<std::size_t> offset(parts + 1, 0);
  for (std::size_t k = 0; k < parts; ++k) offset[k + 1] = offset[k] + groupCount[k];
  auto slot = [&](std::size_t k, int chart) {
    return offset[k] + (groupOf[k] ? static_cast<std::size_t>(groupOf[k][chart])
                                   : static_cast<std::size_t>(chart));
  };

  // Members per (part, group), and per (part, group, event) the members
  // holding the event.
  std::vector<std::int32_t> uses(offset[parts], 0);
  std::vector<std::int32_t> sums(offset[parts] * cnt, 0);
  const int last = first + count;  // exclusive
  std::vector<std::size_t> slots(parts);
  for (int c = 0; c < members_; ++c) {
    const std::int32_t* src = &sources_[static_cast<std::size_t>(c) * parts];
    for (std::size_t k = 0; k < parts; ++k) {
      slots[k] = slot(k, src[k]);
      ++uses[slots[k]];
    }
    // Only the words covering the range are read; first = 64 with count = 64 reads word 1 alone.
    for (int w = first / 64; w <= (last - 1) / 64; ++w) {
      std::uint64_t word =
          bits_[static_cast<std::size_t>(c) * words_ + static_cast<std::size_t>(w)];
      while (word) {
        // countr_zero finds the lowest set bit, and word &= word - 1 clears it, so each event the
        // member holds is visited once.
        const int e = w * 64 + std::countr_zero(word);
        word &= word - 1;
        // Skips bits of partial words that fall outside [first, last).
        if (e < first || e >= last) continue;
        const auto local = static_cast<std::size_t>(e - first);
        for (std::size_t k = 0; k < parts; ++k) ++sums[slots[k] * cnt + local];
      }
    }
  }

  // used[k] counts part k's groups that any member drew from; each spends one degree of freedom on
  // its mean.
  std::vector<int> used(parts, 0);
  for (std::size_t k = 0; k < parts; ++k)
    for (std::size_t g = offset[k]; g < offset[k + 1]; ++g) used[k] += uses[g] > 0;

  for (std::size_t j = 0; j < cnt; ++j) {
    const double rate = Rate(first + static_cast<int>(j));
    double* row = &influence[j * n];
    for (std::size_t k = 0; k < parts; ++k) {
      // The pooled variance of a member's factor around its group's mean.
      double within = 0;
      for (std::size_t g = offset[k]; g < offset[k + 1]; ++g) {
        const double m = uses[g];
        if (m == 0) continue;
        const double s = sums[g * cnt + j];
        // For 0/1 values, s - s²/m is the sum of squared deviations from the group mean: m = 4 and
        // s = 1 give 1 - 0.25 = 0.75, the same as 0.75² + 3 × 0.25².
        within += s - s * s / m;
      }
      const double freedom = members_ - used[k];
      // Pooled within-group variance over members minus groups used; with no freedom left it
      // becomes 0.
      within = freedom > 0 ? within / freedom : 0;
      double noiseSum = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t g = slot(k, static_cast<int>(i));
        const double m = uses[g];
        if (m == 0) {
          row[i] += rate;  // a group no member drew from: no influence beyond the mean
          continue;
        }
        row[i] += sums[g * cnt + j] / m;
        // within/m is the variance of that group's mean, averaged over the charts below and summed
        // over the parts.
        noiseSum += within / m;
      }
      noise[j] += noiseSum / static_cast<double>(n);
    }
  }
}

namespace {

double SampleVariance(const double* x, int n) {
  // The unbiased n - 1 form needs at least two values, and fewer give 0.
  if (n < 2) return 0;
  double mean = 0;
  for (int i = 0; i < n; ++i) mean += x[i];
  mean /= n;
  double ss = 0;
  for (int i = 0; i < n; ++i) ss += (x[i] - mean) * (x[i] - mean);
  return ss / (n - 1);
}

}  // namespace

std::vector<TRateDifference> CompareRates(const TFactorTally& a, const TFactorTally& b,
                                          TVarianceForm form) {
  const int events = std::min(a.Events(), b.Events());
  const int n = a.Charts();
  std::vector<TRateDifference> rows(static_cast<std::size_t>(std::max(events, 0)));
  // A population whose members are the charts themselves has no noise of
  // its own beyond the charts; a mix adds its binomial noise.
  auto mixNoise = [](const TFactorTally& t, int e) {
    // Smoothing with +0.5/(n+1) keeps the noise positive for zero counts: 0 of 100 gives p ≈
    // 0.00495 and noise ≈ 4.9e-5.
    if (t.Members() == t.Charts() && t.Parts() == 1) return 0.0;
    const double n = t.Members();
    const double p = (static_cast<double>(t.Count(e)) + 0.5) / (n + 1);
    return p * (1 - p) / n;
  };
  std::vector<double> ia, ib, na, nb;
  // Works in blocks of 64 events, one bit word, so each influence array holds only count × n
  // values.
  for (int first = 0; first < events; first += 64) {
    const int count = std::min(64, events - first);
    a.Influence(first, count, ia, na);
    b.Influence(first, count, ib, nb);
    for (int j = 0; j < count; ++j) {
      const int e = first + j;
      TRateDifference& r = rows[static_cast<std::size_t>(e)];
      r.Event = e;
      r.CountA = a.Count(e);
      r.RateA = a.Rate(e);
      r.RateB = b.Rate(e);
      const double* pa = &ia[static_cast<std::size_t>(j) * static_cast<std::size_t>(n)];
      const double* pb = &ib[static_cast<std::size_t>(j) * static_cast<std::size_t>(n)];
      const double noiseA = na[static_cast<std::size_t>(j)],
                   noiseB = nb[static_cast<std::size_t>(j)];
      double structural = 0;
      if (form == TVarianceForm::IndependentParts) {
        // Var(f - G) = Var(f) - Var(G) under the null, with Var(f) at b's rate.
        const double explained = std::max(0.0, SampleVariance(pb, n) - noiseB);
        // Both differences are floored at 0, so noisy estimates cannot make the variance negative.
        structural = std::max(0.0, r.RateB * (1 - r.RateB) - explained);
      } else {
        std::vector<double> d(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) d[static_cast<std::size_t>(i)] = pa[i] - pb[i];
        // The general form takes the spread across charts of the difference of the two influences
        // and removes both populations' noise.
        structural = std::max(0.0, SampleVariance(d.data(), n) - noiseA - noiseB);
      }
      // The structural part scales with 1/n like the variance of a mean over n charts, and each
      // population's own binomial noise is added; n is floored at 1.
      const double variance = structural / std::max(n, 1) + mixNoise(a, e) + mixNoise(b, e);
      r.Sd = std::sqrt(variance);
      const double diff = r.RateA - r.RateB;
      // A zero deviation gives Z = 0 and P = 1 rather than a division by zero.
      r.Z = r.Sd > 0 ? diff / r.Sd : 0;
      r.P = r.Sd > 0 ? TwoSidedNormalP(r.Z) : 1;
    }
  }
  std::vector<double> p;
  for (const auto& r : rows) p.push_back(r.P);
  // q-values are computed over all events together, in event order.
  const std::vector<double> q = BenjaminiHochberg(p);
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].Q = q[i];
  return rows;
}

int TEventTest::AtQ(double q) const {
  // Counts the rows strictly below q.
  return static_cast<int>(
      std::count_if(Rows.begin(), Rows.end(), [&](const TEventTestRow& r) { return r.Q < q; }));
}

std::vector<std::string> TEventTest::Warnings() const {
  std::vector<std::string> w;
  // A warning appears only after a fairness pass has found differing events.
  if (FairnessChecked && UnfairEvents > 0)
    w.push_back("the " + Mix +
                " controls are no fair null for this set: " + std::to_string(UnfairEvents) +
                " events differ (q < 0.05) between them and year-month mixes, which keep the "
                "set's own years, days, hours and places (strongest: " +
                UnfairStrongest +
                "); the event test and the network may be measuring the mix, not the charts; "
                "use --mix year-month");
  return w;
}

namespace {

std::string Percent1(double share) { return common::Fixed(100 * share, 1) + " %"; }

// Charts holding the same value of a year-month part (year, month, day,
// time, zone, place) form one group.
std::vector<int> PartGroups(std::span<const chartdata::TChartRecord> charts, int part) {
  std::map<std::pair<double, double>, int> ids;
  std::vector<int> groups;
  groups.reserve(charts.size());
  for (const auto& c : charts) {
    std::pair<double, double> key{0, 0};
    switch (part) {
      case 0:
        key.first = c.Year;
        break;
      case 1:
        key.first = c.Month;
        break;
      case 2:
        key.first = c.Day;
        break;
      case 3:
        key.first = c.Time;
        break;
      case 4:
        key.first = c.Zone;
        break;
      default:
        key = {c.Latitude, c.Longitude};
    }
    // emplace inserts only new keys, and ids.size() is read before the call, so a new key gets the
    // count of distinct keys seen so far.
    groups.push_back(ids.emplace(key, static_cast<int>(ids.size())).first->second);
  }
  return groups;
}

// A population's members to compute: chart `Chart`'s own chart, or a
// control made by `Draw`.
struct TMember {
  int Chart = 0;
  bool Control = false;
  TControlDraw Draw;
  int Population = 0;  // 0 charts, 1 the study's mixes, 2 year-month mixes
};

}  // namespace

TEventTest RunEventTest(std::span<const chartdata::TChartRecord> charts,
                        const natal::TEvList& model, std::span<const std::string> eventLines,
                        const TEventTestRequest& request,
                        const std::function<void(int)>& progress) {
  TEventTest test;
  const int n = static_cast<int>(charts.size());
  const int events = model.Count();
  // At least one mix is always drawn.
  const int mixes = std::max(1, request.Mixes);
  test.Charts = n;
  test.Mixes = mixes;
  test.Mix = MixName(request.Mix);
  // Without charts or events, the test carries only its counts and mix name.
  if (n == 0 || events == 0) return test;

  // Every random choice first, on this thread, so that the figures depend
  // on the seed alone.
  common::TRandom random(request.Seed);
  const TControlMethod method = MethodOf(charts, request.Mix, request.MeanDistance);
  const bool checkFairness = request.Mix != TMixChoice::YearMonth;
  const TControlMethod yearMonth = MethodOf(charts, TMixChoice::YearMonth, request.MeanDistance);
  std::vector<TMember> members;
  members.reserve(static_cast<std::size_t>(n) * (1 + mixes * (checkFairness ? 2 : 1)));
  // Members come in fixed order: the n charts, then mixes × n controls of the requested method,
  // then, for the fairness pass, mixes × n year-month controls. With n = 100, 3 mixes and a time
  // shift, that makes 700 members, drawn in exactly this order.
  for (int i = 0; i < n; ++i) members.push_back({i, false, {}, 0});
  for (int m = 0; m < mixes; ++m)
    for (int i = 0; i < n; ++i) members.push_back({i, true, DrawControl(method, n, random), 1});
  if (checkFairness)
    for (int m = 0; m < mixes; ++m)
      for (int i = 0; i < n; ++i)
        members.push_back({i, true, DrawControl(yearMonth, n, random), 2});

  TFactorTally chartTally(n, events, 1);
  // The requested mix tracks six source parts only for year-month; the fairness tally always has
  // six.
  TFactorTally mixTally(n, events, request.Mix == TMixChoice::YearMonth ? 6 : 1);
  TFactorTally fairTally(n, events, 6);
  // Part groups are copied into the mix tally when it is year-month and moved into the fairness
  // tally.
  for (int part = 0; part < 6; ++part) {
    std::vector<int> groups = PartGroups(charts, part);
    if (request.Mix == TMixChoice::YearMonth) mixTally.SetPartGroups(part, groups);
    fairTally.SetPartGroups(part, std::move(groups));
  }
  const natal::TFactorPlan plan = natal::MakeFactorPlan(model);
  // Each control uses the event moment of the chart at its own index.
  std::vector<double> eventMoments(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    eventMoments[static_cast<std::size_t>(i)] =
        natal::EventMomentFromName(charts[static_cast<std::size_t>(i)].Name.View());

  // In chunks, so that the factors waiting for their turn stay few.
  const int total = static_cast<int>(members.size());
  constexpr int kChunk = 4096;
  // The buffer is reused across chunks: work fills slot k, commit reads it, and at most 4096
  // factor rows are held.
  std::vector<std::vector<std::uint8_t>> factors(kChunk);
  for (int start = 0; start < total; start += kChunk) {
    const int count = std::min(kChunk, total - start);
    auto work = [&](int k) {
      const TMember& member = members[static_cast<std::size_t>(start + k)];
      const double eventMoment = eventMoments[static_cast<std::size_t>(member.Chart)];
      natal::TNatalPerson person =
          member.Control ? MakeControl(charts, member.Chart, member.Draw,
                                       member.Population == 2 ? yearMonth : method, eventMoment)
                         : natal::TNatalPerson::CreateFromChart(
                               charts[static_cast<std::size_t>(member.Chart)], eventMoment, 0, 0);
      person.ComputeFactors(model, plan);
      factors[static_cast<std::size_t>(k)] = std::move(person.Factors);
    };
    auto commit = [&](int k) {
      const TMember& member = members[static_cast<std::size_t>(start + k)];
      const auto& f = factors[static_cast<std::size_t>(k)];
      std::array<int, 6> sources{};
      if (member.Population == 0) {
        sources[0] = member.Chart;
        chartTally.Add(std::span(sources.data(), 1), f);
      } else {
        const TControlMethod& m = member.Population == 2 ? yearMonth : method;
        const int parts = ControlSources(m, member.Chart, member.Draw, sources);
        (member.Population == 2 ? fairTally : mixTally)
            .Add(std::span(sources.data(), static_cast<std::size_t>(parts)), f);
      }
    };
    // Commits run in member order, so the tallies come out the same whatever the thread count;
    // progress is reported after each chunk.
    RunOrdered(count, WorkerCount(request.Threads, count), work, {}, commit);
    if (progress) progress(static_cast<int>(static_cast<long long>(start + count) * 100 / total));
  }
  // Controls equals mixes × n, the requested mix's members.
  test.Controls = mixTally.Members();

  // Year-month mixes use the independent-parts variance; the other mixes use the general form.
  for (const TRateDifference& d :
       CompareRates(chartTally, mixTally,
                    request.Mix == TMixChoice::YearMonth ? TVarianceForm::IndependentParts
                                                         : TVarianceForm::General)) {
    TEventTestRow row;
    row.Event = d.Event;
    // An event beyond eventLines keeps an empty text.
    if (d.Event < static_cast<int>(eventLines.size()))
      row.Text = natal::EventTextToUtf8(eventLines[static_cast<std::size_t>(d.Event)]);
    row.Charts = d.CountA;
    row.ChartRate = d.RateA;
    row.ExpectedRate = d.RateB;
    row.Sd = d.Sd;
    row.Z = d.Z;
    row.P = d.P;
    row.Q = d.Q;
    test.Rows.push_back(std::move(row));
  }
  // The stable sort keeps event order among equal P.
  std::stable_sort(test.Rows.begin(), test.Rows.end(),
                   [](const TEventTestRow& a, const TEventTestRow& b) { return a.P < b.P; });

  if (checkFairness) {
    test.FairnessChecked = true;
    // Compares the requested mix (as a) with year-month mixes (as b) using CompareRates' default
    // form.
    std::vector<TRateDifference> fair = CompareRates(mixTally, fairTally);
    std::stable_sort(fair.begin(), fair.end(),
                     [](const TRateDifference& a, const TRateDifference& b) { return a.P < b.P; });
    for (const TRateDifference& d : fair)
      if (d.Q < EventTestQ) ++test.UnfairEvents;
    if (test.UnfairEvents > 0) {
      const TRateDifference& d = fair.front();
      const std::string text =
          d.Event < static_cast<int>(eventLines.size())
              ? natal::EventTextToUtf8(eventLines[static_cast<std::size_t>(d.Event)])
              : "event " + std::to_string(d.Event);
      // The rates come from the requested mix (RateA) and the year-month mixes (RateB).
      test.UnfairStrongest = "\"" + text + "\" in " + Percent1(d.RateA) + " of these controls, " +
                             Percent1(d.RateB) + " of the year-month mixes";
    }
  }
  return test;
}

}  // namespace workflow
