// Calibration and power of the event test, on null and planted sets made
// from real birth data.
//
// A null set is made as the study makes its year-month controls: each
// chart's year, month, day, time, zone and place drawn independently from a
// real set (the 2500 earthquakes of the demonstration, or the notable
// births of the standard database). Nothing links the parts, so no event
// can stand out; a calibrated test finds an event at q < 0.05 in about 5 %
// of such sets (at most 8 of 100 is the bar) and gives uniform p-values.
//
// A planted set is a null set in which a share of the charts is redrawn
// until they hold one event (Venus in the 10th house), so that the event's
// rate is r times its rate among null charts. Beside the share of planted
// sets in which the event test finds it at q < 0.05 the benchmark prints
// the share an ideal test finds: an exact binomial test against the
// event's true null rate (measured on 100 000 null charts), with the same
// correction over the model's events.
//
// Usage: bench_calibration [--sets N] [--power-sets N] [--mixes M] [--charts N]
//                          [--mix NAME] [--uniform]
// (defaults 100, 20, the study's default, 2000, every mix; --uniform: null
// sets of whole charts at evenly spread moments). Prints Markdown tables.

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "astro/TimeScales.h"
#include "common/NumberText.h"
#include "common/Random.h"
#include "common/Sexagesimal.h"
#include "common/Strings.h"
#include "natal/Glyphs.h"
#include "natal/NatalPerson.h"
#include "workflow/ControlMaker.h"
#include "workflow/EventTest.h"
#include "workflow/Study.h"

namespace {

using workflow::TMixChoice;

struct TSource {
  std::string Name;
  std::vector<chartdata::TChartRecord> Charts;
};

TSource Load(const std::string& name, const std::string& file) {
  workflow::TStudy s;
  s.LoadChartFile(common::ProgramFolder() + file);
  return {name, s.FCharts};
}

// `n` charts at moments spread evenly over 1900..2000 (zone 0) and places
// spread over the inhabited latitudes, each drawn whole: a set on which a
// time shift inside its span changes nothing, for measuring how often the
// "no fair null" warning fires where the mix is fair.
std::vector<chartdata::TChartRecord> UniformSet(int n, common::TRandom& random) {
  const double t0 = astro::DateToChartTime(1900, 1, 1, 0);
  const double t1 = astro::DateToChartTime(2000, 1, 1, 0);
  std::vector<chartdata::TChartRecord> set;
  for (int i = 0; i < n; ++i) {
    const astro::TCalendarDate d = astro::ChartTimeToDate(t0 + (t1 - t0) * random.Uniform());
    chartdata::TChartRecord c;
    c.Year = static_cast<std::int16_t>(d.Year);
    c.Month = static_cast<std::int16_t>(d.Month);
    c.Day = static_cast<std::int16_t>(d.Day);
    c.Time = d.Time;
    c.Latitude = common::DecToSex(-55 + 125 * random.Uniform());
    c.Longitude = common::DecToSex(-180 + 360 * random.Uniform());
    c.Name.Assign("Uniform " + std::to_string(i));
    set.push_back(c);
  }
  return set;
}

// One chart whose six parts come from six random charts of the source (a
// 31 February as in a mix: the moment runs on into March).
chartdata::TChartRecord NullChart(const TSource& source, common::TRandom& random, int index) {
  const auto n = static_cast<std::int64_t>(source.Charts.size());
  auto pick = [&]() -> const chartdata::TChartRecord& {
    return source.Charts[static_cast<std::size_t>(random.Below(n))];
  };
  // Drawn in this order: year, month, day, time, zone, place.
  std::array<const chartdata::TChartRecord*, 6> parts{};
  for (auto& part : parts) part = &pick();
  chartdata::TChartRecord base;
  base.Name.Assign("Null " + std::to_string(index));
  return workflow::MixedRecord(base, *parts[0], *parts[1], *parts[2], *parts[3], *parts[4],
                               *parts[5]);
}

std::vector<std::uint8_t> FactorsOf(const chartdata::TChartRecord& c, const natal::TEvList& model,
                                    const natal::TFactorPlan& plan) {
  auto p = natal::TNatalPerson::CreateFromChart(c, common::NotComputed, 0, 0);
  p.ComputeFactors(model, plan);
  return p.Factors;
}

// A set of `n` null charts; with `planted` > 0 that share of them is drawn
// until it holds `event`.
std::vector<chartdata::TChartRecord> MakeSet(const TSource& source, int n, double planted,
                                             int event, const natal::TEvList& model,
                                             const natal::TFactorPlan& plan,
                                             common::TRandom& random) {
  std::vector<chartdata::TChartRecord> set;
  for (int i = 0; i < n; ++i) {
    chartdata::TChartRecord c = NullChart(source, random, i);
    if (random.Uniform() < planted)
      while (!FactorsOf(c, model, plan)[static_cast<std::size_t>(event)])
        c = NullChart(source, random, i);
    set.push_back(c);
  }
  return set;
}

// One-sample Kolmogorov-Smirnov against the uniform distribution: p-value.
double UniformKsP(std::vector<double> p) {
  if (p.empty()) return 1;
  std::sort(p.begin(), p.end());
  const double n = static_cast<double>(p.size());
  double d = 0;
  for (std::size_t i = 0; i < p.size(); ++i)
    d = std::max({d, (static_cast<double>(i) + 1) / n - p[i], p[i] - static_cast<double>(i) / n});
  const double lambda = (std::sqrt(n) + 0.12 + 0.11 / std::sqrt(n)) * d;
  double sum = 0, sign = 1;
  for (int j = 1; j <= 200; ++j) {
    sum += sign * std::exp(-2.0 * j * j * lambda * lambda);
    sign = -sign;
  }
  return std::clamp(2 * sum, 0.0, 1.0);
}

workflow::TEventTest Test(const std::vector<chartdata::TChartRecord>& set,
                          const natal::TEvList& model, TMixChoice mix, int mixes,
                          std::uint64_t seed) {
  workflow::TStudy s(seed);
  s.FCharts = set;
  s.UpdateChartStatistics();
  workflow::TEventTestRequest r;
  r.Mix = mix;
  r.MeanDistance = s.FMeanDistance;
  r.Mixes = mixes;
  r.Seed = seed;
  return workflow::RunEventTest(set, model, {}, r);
}

int Arg(int argc, char** argv, const char* name, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
  return fallback;
}

std::string Pct(double x) { return common::Fixed(100 * x, 0) + " %"; }

}  // namespace

int main(int argc, char** argv) {
  const int sets = Arg(argc, argv, "--sets", 100);
  const int powerSets = Arg(argc, argv, "--power-sets", 20);
  const int mixes = Arg(argc, argv, "--mixes", workflow::DefaultControlMixes);
  const int n = Arg(argc, argv, "--charts", 2000);
  std::string onlyMix;  // --mix NAME: the null sets of one mix only
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--mix") == 0) onlyMix = argv[i + 1];
  const auto started = std::chrono::steady_clock::now();

  natal::TEvList full;
  full.LoadFromFile(common::ProgramFolder() + "earthqk.HYP");
  std::vector<std::string> lines;
  full.ListTo(lines);
  // The twelve-event model: Venus in the twelve houses, cut from the full one.
  natal::TEvList venus = full;
  std::vector<int> drop, venusEvents;
  int venusTenth = -1;
  for (int e = 0; e < full.Count(); ++e) {
    const std::string text = natal::EventTextToUtf8(lines[static_cast<std::size_t>(e)]);
    const std::string prefix = "(\u2640)\u2208(";
    const std::size_t at = text.find(prefix);
    const std::string where = at == std::string::npos ? "" : text.substr(at + prefix.size());
    // Houses: Asc, 2, 3, IC, 5, 6, Dsc, 8, 9, MC, 11, 12.
    const bool house = where == "Asc)" || where == "IC)" || where == "Dsc)" || where == "MC)" ||
                       (!where.empty() && std::isdigit(static_cast<unsigned char>(where[0])));
    if (!house) {
      drop.push_back(e);
      continue;
    }
    if (where == "MC)") venusTenth = static_cast<int>(venusEvents.size());
    venusEvents.push_back(e);
  }
  venus.DeleteIndices(drop);
  if (venusEvents.size() != 12 || venusTenth < 0) {
    std::fprintf(stderr, "bench_calibration: the model has no twelve Venus houses\n");
    return 1;
  }
  const natal::TFactorPlan fullPlan = natal::MakeFactorPlan(full);
  const natal::TFactorPlan venusPlan = natal::MakeFactorPlan(venus);
  const std::vector<TSource> sources{Load("earthquakes", "earthqk.TSJ"),
                                     Load("notable births", "Tyb_db.qnt")};
  // --uniform: the null sets from evenly spread moments instead.
  bool uniform = false;
  for (int i = 1; i < argc; ++i) uniform = uniform || std::strcmp(argv[i], "--uniform") == 0;
  std::printf("Event test calibration: %d charts per set, %d control mixes, %d-event model\n\n", n,
              mixes, full.Count());

  // ---- Null sets ----------------------------------------------------------
  std::printf(
      "| mix | sets | any event at q < 0.05 | p < 0.05 (per event) | p < 0.001 "
      "(per event) | KS of the p-values against uniform | events whose own KS p < 0.01 "
      "| fairness warning |\n|---|---|---|---|---|---|---|---|\n");
  for (const TMixChoice mix :
       {TMixChoice::YearMonth, TMixChoice::MixData, TMixChoice::TimeShiftInside}) {
    if (!onlyMix.empty() && onlyMix != workflow::MixName(mix)) continue;
    common::TRandom random(1000 + static_cast<int>(mix));
    int fired = 0, warned = 0;
    std::vector<double> pooled;
    std::vector<std::vector<double>> perEvent(static_cast<std::size_t>(full.Count()));
    long long below05 = 0, below001 = 0;
    for (int s = 0; s < sets; ++s) {
      const TSource& source = sources[static_cast<std::size_t>(s % 2)];
      // Uniform: whole charts at evenly spread moments, a set on which a
      // shift inside the span changes nothing.
      const auto set =
          uniform ? UniformSet(n, random) : MakeSet(source, n, 0, 0, full, fullPlan, random);
      const workflow::TEventTest t = Test(set, full, mix, mixes, random.Next());
      fired += t.AtQ(0.05) > 0;
      warned += t.UnfairEvents > 0;
      for (const auto& r : t.Rows) {
        if (r.ExpectedRate == 0 && r.ChartRate == 0) continue;  // never seen: no test
        pooled.push_back(r.P);
        perEvent[static_cast<std::size_t>(r.Event)].push_back(r.P);
        below05 += r.P < 0.05;
        below001 += r.P < 0.001;
      }
    }
    int eventsOff = 0, eventsTested = 0;
    for (const auto& v : perEvent)
      if (v.size() >= 20) {
        ++eventsTested;
        eventsOff += UniformKsP(v) < 0.01;
      }
    std::printf(
        "| %s%s | %d | %d of %d | %s | %s | p = %s | %d of %d | %s |\n", workflow::MixName(mix),
        uniform ? " (uniform sets)" : "", sets, fired, sets,
        common::Fixed(100.0 * below05 / std::max<std::size_t>(pooled.size(), 1), 2).c_str(),
        common::Fixed(100.0 * below001 / std::max<std::size_t>(pooled.size(), 1), 3).c_str(),
        common::General(UniformKsP(pooled), 2).c_str(), eventsOff, eventsTested,
        mix == TMixChoice::YearMonth
            ? "-"
            : (std::to_string(warned) + " of " + std::to_string(sets)).c_str());
    std::fflush(stdout);
  }

  // ---- Power --------------------------------------------------------------
  if (powerSets <= 0) return 0;
  // The true null rates of every event, from 100 000 null earthquake charts.
  const TSource& quakes = sources[0];
  std::vector<double> nullRate(static_cast<std::size_t>(full.Count()), 0);
  {
    common::TRandom random(77);
    constexpr int kSample = 100000;
    for (int i = 0; i < kSample; ++i) {
      const auto f = FactorsOf(NullChart(quakes, random, i), full, fullPlan);
      for (std::size_t e = 0; e < nullRate.size(); ++e) nullRate[e] += f[e];
    }
    for (double& r : nullRate) r /= kSample;
  }
  const int plantedEvent = venusEvents[static_cast<std::size_t>(venusTenth)];
  const double p0 = nullRate[static_cast<std::size_t>(plantedEvent)];
  std::printf(
      "\nPower: Venus in the 10th house planted in %d earthquake charts (null rate %s "
      "%%), %d sets per size; found = the event at q < 0.05\n\n",
      n, common::Fixed(100 * p0, 2).c_str(), powerSets);
  std::printf(
      "| model | plant | event test | ideal test | event test / ideal | mean z, event test | "
      "mean z, ideal | mean expected rate |\n|---|---|---|---|---|---|---|---|\n");
  for (const bool twelve : {true, false}) {
    const natal::TEvList& model = twelve ? venus : full;
    const int event = twelve ? venusTenth : plantedEvent;
    for (const double ratio : {1.1, 1.2, 1.3, 1.5}) {
      common::TRandom random(static_cast<std::uint64_t>(ratio * 1000) + (twelve ? 1 : 2));
      const double share = (ratio - 1) * p0 / (1 - p0);
      int found = 0, ideal = 0;
      double zTest = 0, zIdeal = 0, expected = 0;
      for (int s = 0; s < powerSets; ++s) {
        const auto set = MakeSet(quakes, n, share, plantedEvent, full, fullPlan, random);
        const workflow::TEventTest t =
            Test(set, model, TMixChoice::YearMonth, mixes, random.Next());
        for (const auto& r : t.Rows)
          if (r.Event == event) {
            found += r.Q < 0.05;
            zTest += r.Z / powerSets;
            expected += r.ExpectedRate / powerSets;
            zIdeal += (r.ChartRate - p0) / std::sqrt(p0 * (1 - p0) / n) / powerSets;
          }
        // The ideal: exact binomial tests against the true null rates.
        std::vector<double> pByEvent(static_cast<std::size_t>(model.Count()), 1);
        for (const auto& r : t.Rows) {
          const int e = twelve ? venusEvents[static_cast<std::size_t>(r.Event)] : r.Event;
          pByEvent[static_cast<std::size_t>(r.Event)] =
              workflow::BinomialTwoSidedP(r.Charts, n, nullRate[static_cast<std::size_t>(e)]);
        }
        const std::vector<double> q = workflow::BenjaminiHochberg(pByEvent);
        ideal += q[static_cast<std::size_t>(event)] < 0.05;
      }
      std::printf("| %d events | %s x | %d of %d | %d of %d | %s | %s | %s | %s %% |\n",
                  model.Count(), common::Fixed(ratio, 1).c_str(), found, powerSets, ideal,
                  powerSets, ideal > 0 ? Pct(static_cast<double>(found) / ideal).c_str() : "-",
                  common::Fixed(zTest, 2).c_str(), common::Fixed(zIdeal, 2).c_str(),
                  common::Fixed(100 * expected, 2).c_str());
      std::fflush(stdout);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("\n(%s s)\n", common::Fixed(seconds, 0).c_str());
  return 0;
}
