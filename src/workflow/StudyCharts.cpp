// The chart set: loading, spread in time, doubles, close neighbours and the
// interval of the "Data Distribution" plot.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "astro/TimeScales.h"
#include "common/Clock.h"
#include "workflow/BusyScope.h"
#include "workflow/Study.h"

namespace workflow {

namespace {

// Removes every chart whose mark is set; the others keep their order.
void RemoveMarked(std::vector<chartdata::TChartRecord>& charts, const std::vector<char>& marks) {
  // Compacts in place: each kept chart is copied down over the marked ones, and the tail is cut
  // off at the end.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < charts.size(); ++i)
    if (!marks[i]) {
      if (kept != i) charts[kept] = charts[i];
      ++kept;
    }
  charts.resize(kept);
}

bool FileExists(const std::string& name) {
  std::error_code ec;
  // An empty name, a directory or any filesystem error counts as missing; the error code keeps
  // is_regular_file from throwing.
  return !name.empty() && std::filesystem::is_regular_file(name, ec);
}

// Pairwise marking against the kept chart i only: of a run of matching
// charts the first stays, and a chart that matches only a deleted one stays.
template <class Match, class Step>
int MarkMatches(int n, std::vector<char>& marks, Match match, Step step) {
  // Example of the rule above: if A matches B and B matches C but A does not match C, B is marked
  // and C stays. step runs for i = 0 .. n-2, marked or not.
  int count = 0;
  for (int i = 0; i + 1 < n; ++i) {
    step(i);
    if (marks[static_cast<std::size_t>(i)]) continue;
    for (int j = i + 1; j < n; ++j)
      if (!marks[static_cast<std::size_t>(j)] && match(i, j)) {
        marks[static_cast<std::size_t>(j)] = 1;
        ++count;
      }
  }
  return count;
}

}  // namespace

// The chart's moment in UT, used for every time comparison in the chart set.
double TStudy::ChartMoment(const chartdata::TChartRecord& chart) {
  return astro::ChartUT(chartdata::ComputableBirthData(chart));
}

TChartLoadResult DescribeChartLoad(const std::string& fileName,
                                   const chartdata::TChartFileContents& contents) {
  TChartLoadResult result;
  result.Status = contents.Status;
  result.Error = contents.Error;
  // On failure the reader's own error text is shown when present; no counts are filled in.
  if (contents.Status != chartdata::ChartFileStatus::Ok) {
    result.StatusText =
        contents.Error.empty() ? fileName + ": the file could not be read" : contents.Error;
    return result;
  }
  result.Added = static_cast<int>(contents.Records.size());
  result.Unread = static_cast<int>(contents.Unread.size());
  // Skipped entries are numbered by line for the Vellmar DOS kind and by record for every other
  // kind.
  const bool lines = contents.Kind == chartdata::ChartKindVellmarDos;
  for (const chartdata::TUnreadRecord& u : contents.Unread) {
    std::string reason;
    switch (u.Result) {
      case chartdata::ReadIoError:
        reason = "cut short or unreadable (reading stopped there)";
        break;
      case chartdata::ReadBadLine:
        reason = "not a chart line";
        break;
      default:
        reason = "not read (result " + std::to_string(u.Result) + ")";
    }
    result.Skipped.push_back((lines ? "line " : "record ") + std::to_string(u.Position) + ": " +
                             reason);
  }
  if (result.Unread == 0)
    result.StatusText = fileName + " file loaded";
  else
    result.StatusText = std::to_string(result.Added) + " charts loaded, " +
                        std::to_string(result.Unread) + " records skipped (see details)";
  return result;
}

TChartLoadResult RefusedChartLoad() {
  TChartLoadResult result;
  result.Refused = true;
  // A refused load reports CannotOpen with the busy message, and Refused tells it apart from a
  // real open failure.
  result.Status = chartdata::ChartFileStatus::CannotOpen;
  result.Error = BusyMessage;
  result.StatusText = BusyMessage;
  return result;
}

// Charts are appended to the current set; the distributions are refreshed even after a failed
// read, but the statistics are not, which is left to the caller.
TChartLoadResult TStudy::LoadChartFile(const std::string& fileName) {
  if (busy_) return RefusedChartLoad();
  chartdata::TChartFileContents contents = chartdata::ReadChartFile(fileName);
  TChartLoadResult result = DescribeChartLoad(fileName, contents);
  // The records move into the study: a large file is held once, not twice.
  if (contents.Status == chartdata::ChartFileStatus::Ok) {
    if (FCharts.empty())
      FCharts = std::move(contents.Records);
    else
      FCharts.insert(FCharts.end(), std::make_move_iterator(contents.Records.begin()),
                     std::make_move_iterator(contents.Records.end()));
  }
  RefreshDistributions();
  return result;
}

// Returns nullopt when busy, when either name is empty or when the chart file is missing; the
// current charts are cleared even in that last case.
std::optional<TChartLoadResult> TStudy::LoadCommandLine(const std::string& chartFile,
                                                        const std::string& modelFile) {
  if (busy_ || chartFile.empty() || modelFile.empty()) return std::nullopt;
  FCharts.clear();
  std::optional<TChartLoadResult> loaded;
  if (FileExists(chartFile)) {
    loaded = LoadChartFile(chartFile);
    UpdateChartStatistics();
  }
  if (FileExists(modelFile)) {
    FModel.Clear();
    // The model is replaced only when its file exists, and the network is rebuilt from it.
    FModel.LoadFromFile(modelFile);
    RebuildNetwork();
  }
  return loaded;
}

// Estimates the mean time gap from 5 n random pairs drawn with replacement, so a pair may be one
// chart with itself, giving 0. Each call advances FRandom.
double TStudy::MeanDistance() {
  const int n = ChartCount();
  if (n == 0) return 0;
  std::vector<double> times(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    times[static_cast<std::size_t>(i)] = ChartMoment(FCharts[static_cast<std::size_t>(i)]);
  // Indices: the nearest whole number, ties to even, of random x (N - 1).
  auto index = [&] {
    // With n = 3, round(u x 2) gives 0 for u below 0.25, 1 up to 0.75 and 2 above, so the first
    // and last charts are drawn half as often as the middle one.
    return static_cast<std::size_t>(std::nearbyint(FRandom.Uniform() * (n - 1)));
  };
  double sum = 0;
  const int pairs = 5 * n;
  for (int k = 0; k < pairs; ++k) {
    const std::size_t a = index();
    const std::size_t b = index();
    sum += std::fabs(times[a] - times[b]);
  }
  return sum / pairs;
}

void TStudy::UpdateChartStatistics() {
  if (busy_) return;  // its random draws would disturb the running operation
  FMeanDistance = MeanDistance();
  std::vector<double> times;
  times.reserve(FCharts.size());
  for (const auto& c : FCharts) times.push_back(ChartMoment(c));
  std::sort(times.begin(), times.end());
  // With fewer than two charts no gap exists and this sentinel stays.
  FMinDistance = 1e15;
  // After sorting, the smallest gap is always between neighbours, so one pass over adjacent pairs
  // finds it.
  for (std::size_t i = 0; i + 1 < times.size(); ++i)
    FMinDistance = std::min(FMinDistance, std::fabs(times[i + 1] - times[i]));
}

void TStudy::RefreshDistributions() {
  FChartMoments.Clear();
  FChartHours.Clear();
  for (const auto& c : FCharts) {
    FChartMoments.Add(ChartMoment(c));
    FChartHours.Add(common::LocalMeanTime(chartdata::ComputableBirthData(c)));
  }
  // Every refresh resets the view to the full range of chart moments.
  FChartMoments.GetMinMax(FViewMin, FViewMax);
}

void TStudy::ClearCharts() {
  if (busy_) return;
  FCharts.clear();
  FChartMoments.Clear();
  FChartHours.Clear();
  FMeanDistance = 0;
  FMinDistance = 0;
  FViewMin = 0;
  FViewMax = 0;
}

void TStudy::DeleteChart(int index) {
  if (busy_ || index < 0 || index >= ChartCount()) return;
  // Only the statistics are updated: FChartMoments and FChartHours still hold the deleted chart
  // until the next refresh.
  FCharts.erase(FCharts.begin() + index);
  UpdateChartStatistics();
}

int TStudy::DeleteDoubleCharts() {
  if (busy_) return 0;
  const int n = ChartCount();
  std::vector<char> marks(static_cast<std::size_t>(n), 0);
  const int count = MarkMatches(
      n, marks,
      [&](int i, int j) {
        return chartdata::SameBirthData(FCharts[static_cast<std::size_t>(i)],
                                        FCharts[static_cast<std::size_t>(j)]);
      },
      [](int) {});
  RemoveMarked(FCharts, marks);
  UpdateChartStatistics();
  RefreshDistributions();
  return count;
}

int TStudy::DeleteCloseCharts(double dTDays, const TProgressFn& progress) {
  if (busy_) return 0;
  const int n = ChartCount();
  std::vector<double> times(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    times[static_cast<std::size_t>(i)] = ChartMoment(FCharts[static_cast<std::size_t>(i)]);
  // dTDays is given in days; a pair whose gap equals the limit still counts as close.
  const double limit = dTDays * astro::OneDay;
  std::vector<char> marks(static_cast<std::size_t>(n), 0);
  // Held in an optional so it can end before UpdateChartStatistics, which does nothing while busy_
  // is set.
  std::optional<TBusyScope> busy(std::in_place,
                                 *this);  // the progress callback may run the event loop
  const int count = MarkMatches(
      n, marks,
      [&](int i, int j) {
        return std::fabs(times[static_cast<std::size_t>(i)] - times[static_cast<std::size_t>(j)]) <=
               limit;
      },
      [&](int i) {
        // With two charts the divisor is 0: the bar stays at its low end.
        if (progress) progress(n > 2 ? static_cast<int>(std::lround(i * 100.0 / (n - 2))) : 0);
      });
  busy.reset();
  RemoveMarked(FCharts, marks);
  UpdateChartStatistics();
  RefreshDistributions();
  return count;
}

std::string TStudy::DeletedText(int count) { return std::to_string(count) + " charts deleted"; }

bool TStudy::ZoomTo(double t0, double t1) {
  if (t1 < t0) std::swap(t0, t1);
  // Written as a negated test so that a NaN width is refused as well; a span of exactly one day is
  // refused.
  if (!(t1 - t0 > astro::OneDay)) return false;
  FViewMin = t0;
  FViewMax = t1;
  return true;
}

// Unlike ZoomTo, this takes no minimum width and may give an empty span for a single chart.
void TStudy::ResetView() { FChartMoments.GetMinMax(FViewMin, FViewMax); }

int TStudy::DeleteChartsOutsideInterval() {
  if (busy_) return 0;
  std::vector<char> marks(FCharts.size(), 0);
  int count = 0;
  for (std::size_t i = 0; i < FCharts.size(); ++i) {
    const double t = ChartMoment(FCharts[i]);
    // The bounds are inclusive: charts exactly on FViewMin or FViewMax are kept.
    if (t < FViewMin || t > FViewMax) {
      marks[i] = 1;
      ++count;
    }
  }
  RemoveMarked(FCharts, marks);
  UpdateChartStatistics();
  RefreshDistributions();
  return count;
}

}  // namespace workflow
