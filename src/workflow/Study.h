#pragma once
// The study: everything a research session holds and does, from the loaded
// charts to a trained network and its answers. The main window owns one
// TStudy and shows it; the command line and the tests drive the same object.
// Field names are those of the research module's state (FCharts, FModel,
// FNet, FLearnYes, FSummary, FLearnHistory ...).
//
// Long operations take callbacks instead of touching a window:
//   TProgressFn  percent 0..100 -> true when "Break" was pressed;
//   TBreatheFn   lets the window process its messages. The engine calls it
//                at most every BreathePeriod of wall time (never on every
//                step) and never sleeps or spins.
// Empty callbacks are allowed everywhere.
//
// Random numbers come from FRandom (common::TRandom). The operations that
// start from a fresh seed ("Step 3: Create Randomize Groups", "Randomize
// Testing Group") take the seed as an argument: the window draws it with
// NextSeed() from the seed its study was made with (the clock in the
// program, a fixed seed in the tests), the command line passes its --seed. Group creation draws
// every random number first, in the order of the sequential algorithm, and only then computes the
// persons' factors on all cores, so results do not depend on the number of
// threads.
//
// Not thread-safe: one thread drives a study (worker threads are internal).
//
// One long operation at a time. While one runs (Busy()), the window's event
// loop may call into the study from the breathe or progress callback; every
// operation that would change the charts, the model, the network or the
// groups under the running one then does nothing (a result says "busy"),
// and the Can... rules report false. "Break" (FBreak, the progress
// callback's answer), "Randomize NN" and the read-only texts stay live.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chartdata/ChartFileLoader.h"
#include "chartdata/ChartRecord.h"
#include "common/BirthData.h"
#include "common/Random.h"
#include "common/VelLists.h"
#include "natal/EvList.h"
#include "natal/EventRecord.h"
#include "natal/NatalPerson.h"
#include "neural/NetSettings.h"
#include "neural/NetSummary.h"
#include "neural/NeuroNet.h"
#include "workflow/TestingFigures.h"

namespace workflow {

// percent 0..100; returns true when the user pressed "Break".
using TProgressFn = std::function<bool(int percent)>;
// Lets the window process its messages (the event loop of the caller).
using TBreatheFn = std::function<void()>;

// The shortest interval between two calls of a TBreatheFn.
inline constexpr std::chrono::milliseconds BreathePeriod{15};

struct TStudyCallbacks {
  TProgressFn Progress;  // may be empty: never breaks
  TBreatheFn Breathe;    // may be empty
};

struct TLearnCallbacks {
  TBreatheFn Breathe;                  // may be empty; "Break" sets FBreak meanwhile
  std::function<void()> Recalculated;  // after each UpdateReliability: group lists, gauges, plot
};

// A seed from the clock (nanoseconds of the system clock), as the window seeds.
std::uint64_t ClockSeed();

// The mixing combo box of the groups tab.
enum class TMixChoice : int {
  YearMonth = 0,  // "Mix Year,Month ..": six parts from six random charts
  MixData = 1,    // "Mix Data": the same chart shifted in time by up to <T>
  // The same chart shifted by up to <T>, reflected at the ends of the span
  // of the set's birth moments so that every control stays inside it (the
  // plain shift lets controls drift outside the set's years). Command line
  // only.
  TimeShiftInside = 2,
};

// The moment t moved by `shift`, reflected at lo and hi until it lies in
// [lo, hi] (t itself inside). lo == hi gives lo.
double ReflectInside(double t, double shift, double lo, double hi);

// The four groups, in the order of their list boxes.
enum class TGroup : int { LearnYes = 0, TestYes = 1, LearnNo = 2, TestNo = 3 };

// The values of the study's controls, with their defaults.
struct TStudyOptions {
  double DeleteCloseDays = 0.1;  // "dT Min=" ... "days", 0..100
  int HiddenCount = 24;          // "N Hidden", 1..3000
  double TestGroupPercent = 20;  // "Test Group=" ... "%", 1..95
  TMixChoice Mix = TMixChoice::YearMonth;
  int RecalculateAfter = 500;       // "Recalculate after" ... "Steps", 10..1000000
  double RandomizeTestDT = 0.1;     // "dT=" ... "<T>", 0..10
  double StopTestReliability = 25;  // "Stop when learning if TESTING reliability>" ... "%", 1..80
  // "Stop when learning if LEARNING reliability>" ... "%", 1..99; none: the
  // run never stops on the learning reliability (the command line's choice;
  // the window sets its control's value).
  std::optional<double> StopLearnReliability;
  std::int64_t MaxSteps = 100000000;  // the learning run's step limit
  int SpanPoints = 1000;              // "N Points", 10..50000
  // Early stop (command line): ValidationPercent of the learning pairs are
  // held out of learning; after every recalculation all of them are judged,
  // the network of the best validation reliability is kept, and the run
  // ends after Patience recalculations without improvement. The testing
  // threshold is then not looked at: the testing groups never steer the run.
  bool EarlyStop = false;
  double ValidationPercent = 20;  // 1..50
  int Patience = 10;              // recalculations, at least 1
};

// The outcome of reading a chart file into the study.
struct TChartLoadResult {
  chartdata::ChartFileStatus Status = chartdata::ChartFileStatus::Ok;
  int Added = 0;   // charts appended
  int Unread = 0;  // records that could not be read (skipped)
  // "<file> file loaded" when every record was read; "<n> charts loaded, <m>
  // records skipped (see details)" when some were skipped; the error when
  // the file could not be read at all.
  std::string StatusText;
  std::string Error;                 // one line when Status is not Ok
  std::vector<std::string> Skipped;  // "record <n>: <reason>" (or "line <n>: ...") per skipped one
  bool Refused = false;              // another operation was under way: nothing read
};

// The result of reading `fileName` into `contents`: counts, the status
// text and one detail line per skipped record.
TChartLoadResult DescribeChartLoad(const std::string& fileName,
                                   const chartdata::TChartFileContents& contents);
// The result of a load refused while another operation runs: nothing read.
TChartLoadResult RefusedChartLoad();

// The refusal of learning, the analyses and "Write NN" on groups made for
// another model.
inline constexpr const char* StaleGroupsMessage =
    "The model changed after the groups were made: create the groups again (Step 3)";

// The seed of the input noise of every analysis ("Analyze", "Calculate",
// kestrova analyze): each run draws its noise afresh from it, so the same
// network gives a chart the same answer whatever the study did before, in
// the window and on the command line alike.
inline constexpr std::uint64_t AnalysisNoiseSeed = 1;

// The refusal of an operation while another one runs.
inline constexpr const char* BusyMessage = "another operation is under way";

// The outcome of an operation that can be refused.
struct TOperationResult {
  bool Ok = true;
  std::string Message;  // why, when !Ok
  explicit operator bool() const { return Ok; }
};

// Why a learning run ended.
enum class TLearnEnd {
  NotStarted,  // a group is empty, there is no network or the groups are
               // stale (Message says so): nothing happened
  Break,       // FBreak was set
  Threshold,   // the testing or learning reliability reached its stop threshold
  StepLimit,   // MaxSteps steps were made
  EarlyStop,   // Patience recalculations without a better validation reliability
  Error,       // a learning step failed (Message says how)
};

struct TLearnResult {
  TLearnEnd End = TLearnEnd::NotStarted;
  std::int64_t Steps = 0;     // FStep at the end
  std::string Message;        // Threshold: the message box text; Error: the error
  std::int64_t BestStep = 0;  // early stop: the step of the network kept; else Steps
};

// The message of a run stopped by the testing threshold:
// "The learning process is finished.The reliability is " + "%5.1f" + "%".
std::string LearningFinishedMessage(double testReliabilityPercent);
// The message of a run stopped by the learning threshold:
// "The learning process is finished.The learning reliability is " + "%5.1f" + "%".
std::string LearningThresholdMessage(double learningReliabilityPercent);

// Outcome of writing or reading a network pair (.NN1 network, .NN2 model):
// when !Ok the message names the file and the fault; when Ok it may hold a
// note for the user (an old network file read without its model's
// fingerprint) or be empty.
using TNetFileResult = TOperationResult;

// The name of one file of a network pair: `extension` (".NN1" or ".NN2")
// replaces a trailing ".NN1" or ".NN2" of the base (in any case) and is
// appended to any other name, so that "run.2024-05" and "run.2024-06" stay
// two pairs: "run.2024-05" -> "run.2024-05.NN1", "run.NN2" -> "run.NN1".
std::string WithExtension(const std::string& fileName, const std::string& extension);

// The names (without folder) of every "*.NN1" file in `folder` whose ".NN2"
// twin exists too, sorted. Empty when the folder cannot be read.
std::vector<std::string> ListNetworkPairs(const std::string& folder);

// Figures on the testing groups beyond the running reliability: every
// testing person evaluated once with the final network.
struct TTestingEvaluation {
  int YesCount = 0;
  int NoCount = 0;
  double Reliability = 0;  // percent: 100 x (mean "Yes" answer - mean "No" answer)
  double Auc = 0.5;        // ROC AUC: P(a "Yes" answer > a "No" answer), ties half
  TRankPValue PValue;      // label shuffles reaching at least Reliability, of Shuffles
  int Shuffles = 0;
  std::vector<double> YesAnswers, NoAnswers;  // in group order
};

class TStudy {
 public:
  // A study as the window starts: no charts, an empty model, no network,
  // the summary averages and "I don't know" level at 50. `seed` seeds FRandom.
  explicit TStudy(std::uint64_t seed = 1);
  TStudy(const TStudy&) = delete;
  TStudy& operator=(const TStudy&) = delete;
  ~TStudy();

  // ---- State (the research module's fields) ------------------------------
  std::vector<chartdata::TChartRecord> FCharts;          // the studied ("Yes") charts, load order
  std::vector<chartdata::TChartRecord> FAnalysisCharts;  // charts of the analysis list page
  double FMeanDistance = 0;                              // chart-time units: "<T>"
  double FGroupsMeanDistance = 0;  // the "<T>" the groups' controls were made with
  double FMinDistance = 0;         // chart-time units: "Min"
  std::vector<natal::TNatalPerson> FLearnYes, FLearnNo, FTestYes, FTestNo;
  neural::TNetSummary FSummary;
  common::TVelDoubleList FAnalysisWeights;  // one answer per chart of FAnalysisCharts
  natal::TEvList FModel;
  std::unique_ptr<neural::TNeuroNet> FNet;  // null: no network
  std::atomic<bool> FBreak{false};          // set by the "Break" buttons
  std::vector<double> FOutputs, FTargets;   // 12000 each; [0] is the first output
  std::int64_t FStep = 0;
  common::TVelDoubleList FLearnHistory;       // learning reliability, percent, per recalculation
  common::TVelDoubleList FTestHistory;        // testing reliability, percent, per recalculation
  common::TVelDoubleList FValidationHistory;  // early stop: validation reliability, percent
  common::TBirthData FSpanStart, FSpanEnd;    // "TMin", "TMax"
  std::string FSpanName = "No Name 1";        // the name of the span's chart (its event moment)
  common::TVelDoubleList FSpanCurve;          // one answer per point of the span
  common::TVelDoubleList FChartMoments;       // chart time of every chart of FCharts
  common::TVelDoubleList FChartHours;         // local mean time, hours 0..24, of every chart
  double FViewMin = 0, FViewMax = 0;          // the interval of "Data Distribution"
  bool FLearning = false;
  double FTestReliability = 0;  // percent, of the last recalculation

  neural::TNetSettings FSettings;  // the network settings (" Options"); FNet refers to it
  TStudyOptions FOptions;          // the controls' values
  common::TRandom FRandom;         // every random number of the study
  // The next fresh seed for an operation that starts anew, from a stream of
  // its own derived from the study's seed: a window made with a fixed seed
  // makes the same groups every time.
  std::uint64_t NextSeed() { return seeds_.Next(); }
  int FThreads = 0;  // worker threads for factors; 0: one per core

  // ---- Enabling and status texts, for the window's 500 ms timer ---------
  int ChartCount() const { return static_cast<int>(FCharts.size()); }
  int EventCount() const { return FModel.Count(); }
  bool CanUseModelButtons() const;  // generator, open, editor: more than 10 charts
  bool CanCreateGroups() const;     // more than 10 charts and more than 5 events
  bool CanLearn() const;        // and none of the four groups empty, a network, groups not stale
  bool CanCleanCharts() const;  // "Del Double Charts", "Delete close Charts": charts loaded
  bool PanelsEnabled() const { return !FLearning && !busy_; }  // Step 1 and Step 2 button panels
  bool Busy() const { return busy_; }                          // a long operation is under way
  bool HiddenCountEnabled() const;  // "N Hidden": input-to-hidden kind is not Linear
  // "<n> Charts <T>=<days, 2 decimals> days Min=<days, 2 decimals>"; "0 Charts"
  // without charts.
  std::string ChartStatusText() const;
  // "<n> Events"
  std::string EventsText() const;

  // ---- Charts (loading, statistics, cleaning, interval) ------------------
  // Appends every readable record of the file to FCharts, then
  // RefreshDistributions. A file of another kind adds nothing.
  TChartLoadResult LoadChartFile(const std::string& fileName);
  // Two non-empty arguments: empties FCharts, loads the chart file when it
  // exists (then UpdateChartStatistics), and replaces the model by the model
  // file when it exists (then RebuildNetwork). Anything else loads nothing.
  // The result of reading the chart file; none when it was not read.
  std::optional<TChartLoadResult> LoadCommandLine(const std::string& chartFile,
                                                  const std::string& modelFile);
  // FMeanDistance from 5 N random pairs (FRandom); FMinDistance from the
  // sorted chart times, 1e15 with fewer than two charts.
  void UpdateChartStatistics();
  // FChartMoments, FChartHours and the shown interval from FCharts.
  void RefreshDistributions();
  // "Clear": every chart removed, with every figure of the set: <T>, Min,
  // both distributions and the interval shown.
  void ClearCharts();
  // "Delete": the chart at `index` removed (nothing outside the list), then
  // UpdateChartStatistics. The window refreshes its list.
  void DeleteChart(int index);
  // "Del Double Charts" and "Delete close Charts" (dT in days): of every
  // group of matching charts the first stays. Each returns the number
  // deleted and ends with UpdateChartStatistics and RefreshDistributions.
  int DeleteDoubleCharts();
  int DeleteCloseCharts(double dTDays, const TProgressFn& progress = {});
  // "<n> charts deleted"
  static std::string DeletedText(int count);
  // Zoom of "Data Distribution" to [t0, t1] (any order), only when it spans
  // more than one day; true when the interval changed.
  bool ZoomTo(double t0, double t1);
  // "TMin/TMax": the interval back to the range of the charts.
  void ResetView();
  // "Delete Charts Outside Interval"; returns the number deleted.
  int DeleteChartsOutsideInterval();
  // The chart time (UT) of a record.
  static double ChartMoment(const chartdata::TChartRecord& chart);

  // Charts of FCharts above 66 degrees of latitude, whose houses are the
  // twelve East Points (the "Asc" is the East Point).
  int PolarChartCount() const;
  // Charts of FCharts whose Pluto comes from the built-in series outside
  // its years 1897..2050 (no Swiss Ephemeris: see FSwissEphemeris).
  int ApproximatePlutoCount() const;
  // Whether the Swiss Ephemeris library gives Pluto outside the series'
  // years; set from astro::SweAvailable() at construction.
  bool FSwissEphemeris = false;

  // ---- Model and network --------------------------------------------------
  // A new random network (FRandom) with one input per event of the model,
  // FOptions.HiddenCount hidden neurons and one output. When the model has
  // more events than a network has inputs (neural::MaxNeurons) there is no
  // network and NetworkProblem() says why.
  void RebuildNetwork();
  // Why there is no network after the last RebuildNetwork; empty otherwise.
  const std::string& NetworkProblem() const { return networkProblem_; }

  // The model operations below change the model, and rebuild the network,
  // only when the events really change. When the current network has
  // learned (NetworkHasLearned), `confirm` is asked DiscardNetworkQuestion()
  // first; an empty `confirm` agrees. A change marks the groups stale
  // (their factor vectors were computed for the model before it).
  enum class TModelChange { Unchanged, Changed, Declined };
  using TConfirmFn = std::function<bool(const std::string& question)>;
  // Open: appends a model file's events. A file that cannot be read leaves
  // the model as it was (the result says why); not Ok either when no network
  // could be built for the new model.
  natal::TEvFileResult OpenModelFile(const std::string& fileName, const TConfirmFn& confirm = {},
                                     TModelChange* change = nullptr);
  // Generator: the model becomes exactly these events (weight 1, no comment).
  TModelChange ReplaceModelEvents(std::span<const natal::TEvRecord> events,
                                  const TConfirmFn& confirm = {});
  // Editor: these events appended (weight 1, no comment).
  TModelChange AppendModelEvents(std::span<const natal::TEvRecord> events,
                                 const TConfirmFn& confirm = {});
  // Delete the selected events; Clear the model.
  TModelChange DeleteModelEvents(std::span<const int> indices, const TConfirmFn& confirm = {});
  TModelChange ClearModel(const TConfirmFn& confirm = {});
  // True when the network has learned since RebuildNetwork or "Randomize
  // NN" gave it random weights, or came from a network file.
  bool NetworkHasLearned() const;
  // "The network has learned N steps; rebuilding it discards them. Continue?"
  std::string DiscardNetworkQuestion() const;
  // Learning steps made by the current network since its random weights.
  std::int64_t NetworkSteps() const { return netSteps_; }
  // "N Hidden": a new value rebuilds the network.
  void SetHiddenCount(int hidden);
  // "Sheme": 0 "Non Linear" (Sigmoid), 1 "Simple Linear" (Linear, and
  // "N Hidden" becomes 1). The current selection: SchemeIndex().
  void SetScheme(int index);
  int SchemeIndex() const { return FSettings.ActivationKinds[0]; }
  // One text line per event (engine bytes with glyph codes).
  std::vector<std::string> ModelLines() const;

  // ---- Groups --------------------------------------------------------------
  // "Step 3: Create Randomize Groups". FreeGroups; with fewer than 6 charts
  // nothing more. Otherwise one "Yes" and one "No" person per chart, both
  // learning or both testing. Break keeps the charts made before it.
  void CreateRandomizeGroups(std::uint64_t seed, const TStudyCallbacks& callbacks = {});
  // "Randomize Testing Group": each testing person's birth moment moved by
  // up to FOptions.RandomizeTestDT x <T>, factors recomputed.
  void RandomizeTestingGroup(std::uint64_t seed, const TStudyCallbacks& callbacks = {});
  void FreeGroups();
  std::vector<natal::TNatalPerson>& Group(TGroup group);
  const std::vector<natal::TNatalPerson>& Group(TGroup group) const;
  // The list lines of a group (Describe of each person) and its hint "<n> Charts".
  std::vector<std::string> GroupLines(TGroup group) const;
  std::string GroupHint(TGroup group) const;
  // The groups hold factor vectors of another model than FModel (events
  // changed since step 3, or "Read NN" brought another model). Learning,
  // the analyses and "Write NN" are refused with StaleGroupsMessage until
  // step 3 makes the groups again. False without groups.
  bool GroupsStale() const;

  // ---- Learning run and reliability ---------------------------------------
  // "Step 4 : Learn Neuro Net" with FOptions' recalculation, thresholds and
  // step limit, each read again at every step (a control changed during the
  // run takes effect at once). Nothing happens (NotStarted) while a group
  // is empty, there is no network or the groups are stale (then with
  // StaleGroupsMessage).
  TLearnResult LearnNeuroNet(const TLearnCallbacks& callbacks = {});
  // The four averages, both reliabilities, the histories and FSummary.
  void UpdateReliability();
  double GroupAverage(TGroup group) const;  // mean output, 0 for an empty group
  // "Av "YES"=<100 A, 2 decimals> points" for any group.
  std::string AverageText(TGroup group) const;
  // "Learning Reliability=<%4.1f>%", "Test Reliability=<%4.1f>%", from FSummary;
  // red when the reliability is above 0, blue otherwise.
  std::string LearningReliabilityText() const;
  std::string TestReliabilityText() const;
  void ResetGroupOutputs();
  void ResetCorrections();
  // "Randomize NN": outputs to 0, new weights; nothing without a network.
  void RandomizeNN();
  // The "I don't know" level, its minimum and maximum and Linear in FSummary,
  // from every chart shifted by up to <T>. Nothing without a network.
  void ComputeDontKnowLevel(const TStudyCallbacks& callbacks = {});
  // Every testing person once through the current network (answers not
  // stored in the persons), the ROC AUC, and the permutation p-value of the
  // reliability over `shuffles` shufflings of the "Yes"/"No" labels drawn
  // from `seed`. Needs a network and groups that are not stale; empty
  // figures otherwise.
  TTestingEvaluation EvaluateTestingGroups(std::uint64_t seed, int shuffles = 10000);

  // ---- Analysis -------------------------------------------------------------
  // "Load Charts": appends a file's charts, then every answer back to 0.
  TChartLoadResult LoadAnalysisCharts(const std::string& fileName);
  // One answer of 0 per chart of FAnalysisCharts (a "Load Charts" cancelled).
  void ResetAnalysisWeights();
  void ClearAnalysisCharts();
  // "Analyze": one answer per chart into FAnalysisWeights. Refused without
  // a network and on stale groups.
  TOperationResult Analyze(const TStudyCallbacks& callbacks = {});
  // "<name>  WEIGHT=" (cut to 109 characters) "<100 w, 2 decimals> points".
  std::vector<std::string> AnalysisLines() const;
  // The start span: "No Name 1", the given local date and sexagesimal time
  // in zone -5 at the default place; "TMax" seven days later.
  void ResetSpan(std::int32_t year, std::int32_t month, std::int32_t day, double timeSex);
  // "TMin" / "TMax" entered: the other end takes the birth data but keeps
  // its moment; the two are exchanged when "TMin" would be later.
  void SetSpanStart(const common::TBirthData& birth);
  void SetSpanEnd(const common::TBirthData& birth);
  // The chart time of point a of n (0 at "TMin", n - 1 at "TMax").
  double SpanMoment(int a, int n) const;
  // "Calculate": FOptions.SpanPoints answers into FSpanCurve. Refused
  // without a network and on stale groups.
  TOperationResult CalculateSpan(const TStudyCallbacks& callbacks = {});

  // ---- Network files and weights ---------------------------------------
  // "Write NN": ComputeDontKnowLevel, then name.NN1 (network with FSummary)
  // and name.NN2 (the model). Nothing (and not Ok) without a network or on
  // stale groups.
  TNetFileResult WriteNN(const std::string& fileName, const TStudyCallbacks& callbacks = {});
  // "Read NN": the network of name.NN1 (FSummary and the activation kinds
  // from its header) and the model of name.NN2; "N Hidden" shows the
  // network's hidden count; group outputs back to 0. On failure (a file
  // missing or damaged, or a model whose event count is not the network's
  // input count, or a model other than the one the network file names by
  // its fingerprint) the study keeps its network, model and settings.
  TNetFileResult ReadNN(const std::string& fileName);
  // "Summary input weights": per event its text and the network's answer
  // for that event alone, largest first. Empty without a network.
  common::TVelDoubleAndStringList InputWeights();
  // "Influence of the hidden neurons": "Neuro-<h>  W=<%9.5f>@<h>" with value
  // |w|, w the output neuron's weight from hidden neuron h; largest first.
  common::TVelDoubleAndStringList HiddenInfluences() const;
  // "Input influence" of hidden neuron h: "<event text>@<%9.5f weight>" per
  // used connection, value |w|, largest first.
  common::TVelDoubleAndStringList HiddenNeuronInputs(int h) const;
  // The number after the "@" of a hidden-influence text; 0 when none.
  static int HiddenNeuronOf(const std::string& text);

 private:
  friend class TBusyScope;
  int ThreadCount(int items) const;
  bool busy_ = false;
  common::TRandom seeds_;  // NextSeed()'s stream
  TModelChange ApplyModelChange(const TConfirmFn& confirm, const std::function<void()>& apply);
  // The network RebuildNetwork or RandomizeNN last gave random weights, and
  // the steps learned since; any other network (read from a file) has learned.
  const neural::TNeuroNet* freshNet_ = nullptr;
  std::int64_t netSteps_ = 0;
  std::string networkProblem_;
  // ModelFingerprint() when step 3 made the groups; none for groups made
  // otherwise (their model is not known, so they are never called stale).
  std::optional<std::string> groupsModel_;
  std::string ModelFingerprint() const;
  // Ok when a network exists, no operation runs and the groups are not
  // stale; else the reason.
  TOperationResult NetworkReady() const;
  double MeanDistance();
  double EvaluatePerson(const natal::TNatalPerson& person);
};

}  // namespace workflow
