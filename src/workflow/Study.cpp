/*
 * Implements the study's non-inline parts: clock seeding, the learning-end messages, the naming
 * and listing of network pairs, construction defaults, the Can... enabling rules, the staleness
 * check of the groups, and the chart counts used in reports. Staleness compares a text fingerprint
 * of the current model with the one stored in groupsModel_ when step 3 made the groups; both
 * CanLearn and NetworkReady consult it. While busy_ is set, every Can... rule is false and
 * NetworkReady refuses before any other check.
 */
#include "workflow/Study.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "astro/AstroChart.h"
#include "astro/Houses.h"
#include "astro/SwissBridge.h"
#include "astro/TimeScales.h"
#include "common/NumberText.h"
#include "neural/Limits.h"
#include "workflow/OrderedParallel.h"

namespace workflow {

std::uint64_t ClockSeed() {
  // The raw tick count of the system clock since its epoch, converted to an unsigned 64-bit seed.
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

namespace {
std::string FinishedMessage(const char* what, double percent) {
  // The text keeps no space after "finished."; Fixed(percent, 1, 5) gives the one-decimal,
  // five-wide number the header's "%5.1f" describes.
  return std::string("The learning process is finished.The ") + what + " is " +
         common::Fixed(percent, 1, 5) + "%";
}
}  // namespace

std::string LearningFinishedMessage(double testReliabilityPercent) {
  return FinishedMessage("reliability", testReliabilityPercent);
}

std::string LearningThresholdMessage(double learningReliabilityPercent) {
  return FinishedMessage("learning reliability", learningReliabilityPercent);
}

std::string WithExtension(const std::string& fileName, const std::string& extension) {
  const std::size_t slash = fileName.find_last_of('/');
  const std::size_t dot = fileName.find_last_of('.');
  // A dot counts only after the last '/', so "dir.v2/run" gets ".NN1" appended, while "run.nn2"
  // becomes "run.NN1".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    std::string ext = fileName.substr(dot);
    // Only ASCII a..z are upper-cased, enough to compare with ".NN1" and ".NN2".
    for (char& c : ext) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (ext == ".NN1" || ext == ".NN2") return fileName.substr(0, dot) + extension;
  }
  return fileName + extension;
}

std::vector<std::string> ListNetworkPairs(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // An empty folder means the current directory; a folder that cannot be opened gives an empty
  // list.
  std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec);
  if (ec) return names;
  for (const auto& entry : it) {
    std::error_code fileError;
    // Entries whose type cannot be read are skipped like other non-files.
    if (!entry.is_regular_file(fileError)) continue;
    const std::filesystem::path& p = entry.path();
    // "*.NN1" as the file system matches it: the extension in any case.
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (ext != ".NN1") continue;
    std::filesystem::path twin = p;
    twin.replace_extension(".NN2");
    // Only the ".NN2" and ".nn2" spellings of the twin are tried.
    bool twinExists = std::filesystem::is_regular_file(twin, fileError);
    if (!twinExists) {
      twin.replace_extension(".nn2");
      twinExists = std::filesystem::is_regular_file(twin, fileError);
    }
    if (twinExists) names.push_back(p.filename().string());
  }
  // Sorted by byte order of the file names.
  std::sort(names.begin(), names.end());
  return names;
}

TStudy::TStudy(std::uint64_t seed)
    : FOutputs(neural::MaxNeurons, 0.0),
      FTargets(neural::MaxNeurons, 0.0),
      FRandom(seed),
      seeds_(seed ^ 0x5EED5EED5EED5EEDull) {
  FSwissEphemeris = astro::SweAvailable();
  FSummary.LearnYesW = 50;
  FSummary.TestYesW = 50;
  FSummary.LearnNoW = 50;
  FSummary.TestNoW = 50;
  FSummary.DontKnowLevel = 50;
  // TMin starts at the current local date and time, encoded sexagesimally: 14:30:25 becomes
  // 14.3025.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  ResetSpan(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour + local.tm_min / 100.0 + local.tm_sec / 10000.0);
}

TStudy::~TStudy() = default;

// "More than 10" means at least 11 charts.
bool TStudy::CanUseModelButtons() const { return !busy_ && ChartCount() > 10; }

bool TStudy::CanCreateGroups() const { return !busy_ && ChartCount() > 10 && EventCount() > 5; }

// Through CanCreateGroups this also needs no running operation, at least 11 charts and at least 6
// events.
bool TStudy::CanLearn() const {
  return CanCreateGroups() && !FLearnYes.empty() && !FLearnNo.empty() && !FTestYes.empty() &&
         !FTestNo.empty() && FNet && !GroupsStale();
}

// Each entry contributes '+' for a nonzero weight or '0', its listed text when one exists, and a
// newline: texts "A" and "B" with weights 1 and 0 give "+A\n0B\n", so zeroing a weight changes the
// fingerprint.
std::string TStudy::ModelFingerprint() const {
  // The event texts name every parameter an event is evaluated with; an
  // event of weight 0 yields 0 whatever it says.
  std::vector<std::string> lines;
  FModel.ListTo(lines);
  std::string print;
  for (int i = 0; i < FModel.Count(); ++i) {
    print += FModel.Entry(i).Weight != 0 ? '+' : '0';
    if (static_cast<std::size_t>(i) < lines.size()) print += lines[static_cast<std::size_t>(i)];
    print += '\n';
  }
  return print;
}

bool TStudy::GroupsStale() const {
  const bool groups =
      !FLearnYes.empty() || !FLearnNo.empty() || !FTestYes.empty() || !FTestNo.empty();
  // Without groups, or with groups that have no stored fingerprint, this is false.
  return groups && groupsModel_ && *groupsModel_ != ModelFingerprint();
}

// Checks run in order busy, network, staleness, so a busy study reports busy whatever else holds.
TOperationResult TStudy::NetworkReady() const {
  if (busy_) return {false, BusyMessage};
  if (!FNet) return {false, networkProblem_.empty() ? "there is no network" : networkProblem_};
  if (GroupsStale()) return {false, StaleGroupsMessage};
  return {};
}

bool TStudy::CanCleanCharts() const { return !busy_ && !FCharts.empty(); }

// Element 0 is the input-to-hidden activation kind; Linear leaves "N Hidden" disabled.
bool TStudy::HiddenCountEnabled() const {
  return FSettings.ActivationKinds[0] != static_cast<std::uint8_t>(neural::TActivationKind::Linear);
}

std::string TStudy::ChartStatusText() const {
  if (FCharts.empty()) return "0 Charts";
  // Distances are in chart-time units and divided by OneDay to show days.
  return std::to_string(ChartCount()) +
         " Charts <T>=" + common::Fixed(FMeanDistance / astro::OneDay, 2) +
         " days Min=" + common::Fixed(FMinDistance / astro::OneDay, 2);
}

std::string TStudy::EventsText() const { return std::to_string(EventCount()) + " Events"; }

// TestNo and any value not listed return FTestNo.
std::vector<natal::TNatalPerson>& TStudy::Group(TGroup group) {
  switch (group) {
    case TGroup::LearnYes:
      return FLearnYes;
    case TGroup::TestYes:
      return FTestYes;
    case TGroup::LearnNo:
      return FLearnNo;
    case TGroup::TestNo:
      break;
  }
  return FTestNo;
}

const std::vector<natal::TNatalPerson>& TStudy::Group(TGroup group) const {
  // The const overload reuses the non-const one, which only selects a vector and changes nothing.
  return const_cast<TStudy*>(this)->Group(group);
}

int TStudy::PolarChartCount() const {
  int count = 0;
  for (const auto& chart : FCharts)
    count += astro::PolarFallback(chartdata::ComputableBirthData(chart));
  return count;
}

int TStudy::ApproximatePlutoCount() const {
  int count = 0;
  for (const auto& chart : FCharts)
    count += astro::PlutoSourceAt(ChartMoment(chart), FSwissEphemeris) ==
             astro::PlutoSource::SeriesOutsideItsYears;
  return count;
}

// Hands FThreads (0 meaning one per core) and the item count to WorkerCount.
int TStudy::ThreadCount(int items) const { return WorkerCount(FThreads, items); }

}  // namespace workflow
