/*
 * Gathers a study's referee checks, writes them as JSON and as plain text, and splits and joins
 * sharded runs. StudyChecks collects the observed figures, control check, event test, bootstrap
 * intervals and event importance into a TRefereeFigures, and the Json and Text functions render
 * it. WithRefereeJson splices the JSON members into the study's own object. ShardJson writes one
 * share's jobs beside that run. MergeShards reads the shares back, checks that they come from one
 * run and hold every job exactly once, then rebuilds the replicates and warnings over the merged
 * set.
 */
#include "workflow/RefereeFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "common/Json.h"
#include "common/NumberText.h"
#include "workflow/JsonReader.h"
#include "workflow/OrderedParallel.h"

namespace workflow {

namespace {

using common::JsonNumber;
using common::JsonString;

using common::Fixed;

// Writes before verbatim, so it must carry the comma, the quoted key and the colon, then the
// number in the form JsonReader reads back exactly.
void Num(std::ostream& os, const char* before, double x) {
  os << before;
  JsonNumber(os, x);
}

void NumberList(std::ostream& os, std::span<const double> values) {
  os << '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) os << ',';
    JsonNumber(os, values[i]);
  }
  os << ']';
}

void SpreadJson(std::ostream& os, const TSpread& s) {
  Num(os, "{\"mean\":", s.Mean);
  Num(os, ",\"sd\":", s.Sd);
  Num(os, ",\"min\":", s.Min);
  Num(os, ",\"max\":", s.Max);
  os << '}';
}

// "null" or {"runs","reached","pValue","observed","reliability":{...},"values":[...],
// "dropped"}: dropped runs had an empty group and are in no figure.
void RankedJson(std::ostream& os, const std::vector<double>& values, double observed, int dropped) {
  // With nothing run and nothing dropped there is no figure at all, written as null.
  if (values.empty() && dropped == 0) {
    os << "null";
    return;
  }
  // Every run was dropped: only the count is written, with no p-value or spread, since there is
  // nothing to rank against.
  if (values.empty()) {
    os << "{\"runs\":0,\"dropped\":" << dropped << '}';
    return;
  }
  // The observed reliability is ranked among the replicate values, and p carries the run and
  // reached counts written next.
  const TRankPValue p = RankPValue(observed, values);
  os << "{\"runs\":" << p.Runs << ",\"reached\":" << p.Reached << ",\"pValue\":";
  JsonNumber(os, p.Value());
  Num(os, ",\"observed\":", observed);
  os << ",\"reliability\":";
  SpreadJson(os, SpreadOf(values));
  os << ",\"values\":";
  NumberList(os, values);
  os << ",\"dropped\":" << dropped << '}';
}

// " (3 runs left out: a group of theirs was empty)", or nothing.
std::string DroppedText(int dropped) {
  if (dropped == 0) return {};
  return " (" + std::to_string(dropped) + (dropped == 1 ? " run" : " runs") +
         " left out: a group of theirs was empty)";
}

// With decimals 2 and unit "%" this gives e.g. "61.20% (sd 1.50, 58.00 to 63.40)"; the unit
// follows the mean only.
std::string SpreadText(const TSpread& s, int decimals, const char* unit) {
  return Fixed(s.Mean, decimals) + unit + " (sd " + Fixed(s.Sd, decimals) + ", " +
         Fixed(s.Min, decimals) + " to " + Fixed(s.Max, decimals) + ")";
}

void RankedText(std::ostream& os, const char* title, const std::vector<double>& values,
                double observed, int dropped) {
  // Prints a line only when runs were dropped; a kind with no runs at all adds nothing to the
  // text.
  if (values.empty()) {
    if (dropped > 0) os << title << ": no run" << DroppedText(dropped) << "\n";
    return;
  }
  os << title << " (" << values.size() << " runs): testing reliability "
     << SpreadText(SpreadOf(values), 2, "%") << "; the study's " << Fixed(observed, 2)
     << "% ranked among them: " << PValueText(RankPValue(observed, values)) << DroppedText(dropped)
     << "\n";
}

}  // namespace

// The seed is XORed with a constant of its own, so the event test gets a different stream from the
// bootstrap and importance seeds that StudyChecks derives from the same seed.
TEventTest StudyEventTest(const TStudy& study, int controlMixes, std::uint64_t seed,
                          const std::function<void(int)>& progress) {
  TEventTestRequest request;
  request.Mix = study.FOptions.Mix;
  request.MeanDistance = study.FGroupsMeanDistance;
  request.Mixes = controlMixes;
  request.Seed = seed ^ 0x510E527FADE682D1ull;
  request.Threads = study.FThreads;
  const std::vector<std::string> lines = study.ModelLines();
  return RunEventTest(study.FCharts, study.FModel, lines, request, progress);
}

// Fills every figure except Replicates and Request, which stay default here. The event test's
// warnings join the control check's, so ChecksJson and RefereeWarnings show them together.
TRefereeFigures StudyChecks(TStudy& study, const TTestingEvaluation& testing, std::uint64_t seed,
                            int controlMixes, const std::function<void(int)>& progress) {
  TRefereeFigures f;
  f.ObservedReliability = testing.Reliability;
  f.ObservedAuc = testing.Auc;
  f.ObservedP = testing.PValue;
  f.Check = CheckStudyControls(study);
  f.EventTest = StudyEventTest(study, controlMixes, seed, progress);
  for (const std::string& w : f.EventTest.Warnings()) f.Check.Warnings.push_back(w);
  common::TRandom resampler(seed ^ 0x3C6EF372FE94F82Bull);
  // The bootstrap follows the study's thread setting, but per WorkerCount it never uses more
  // threads than resamples.
  f.Intervals = BootstrapIntervals(testing.YesAnswers, testing.NoAnswers, BootstrapResamples,
                                   resampler, WorkerCount(study.FThreads, BootstrapResamples));
  f.Importance = StudyImportance(study, seed ^ 0xA54FF53A5F1D36F1ull);
  return f;
}

// The placebo warning is recomputed from the replicates on each call rather than stored, so a
// merged run gets it over all its shares' runs.
std::vector<std::string> RefereeWarnings(const TRefereeFigures& f) {
  std::vector<std::string> w = f.Check.Warnings;
  const std::string placebo = PlaceboWarning(
      ReplicateReliabilities(f.Replicates, TReplicateKind::Placebo), f.ObservedReliability);
  if (!placebo.empty()) w.push_back(placebo);
  return w;
}

std::string ChecksJson(const TRefereeFigures& f) {
  std::ostringstream os;
  const TControlCheck& c = f.Check;
  os << "{\"controlCheck\":{\"charts\":" << c.Charts << ",\"controls\":" << c.Controls
     << ",\"marginals\":[";
  for (std::size_t i = 0; i < c.Marginals.size(); ++i) {
    const TMarginalCheck& m = c.Marginals[i];
    os << (i ? "," : "") << "{\"name\":";
    JsonString(os, m.Name);
    Num(os, ",\"ksD\":", m.D);
    Num(os, ",\"pValue\":", m.PValue);
    Num(os, ",\"chartMin\":", m.ChartMin);
    Num(os, ",\"chartMax\":", m.ChartMax);
    Num(os, ",\"controlsBelow\":", m.BelowShare);
    Num(os, ",\"controlsAbove\":", m.AboveShare);
    os << '}';
  }
  os << "],\"events\":[";
  for (std::size_t i = 0; i < c.Events.size(); ++i) {
    const TEventFrequency& e = c.Events[i];
    os << (i ? "," : "") << "{\"event\":" << e.Event << ",\"text\":";
    JsonString(os, e.Text);
    Num(os, ",\"charts\":", e.ChartShare);
    Num(os, ",\"controls\":", e.ControlShare);
    Num(os, ",\"z\":", e.Z);
    os << '}';
  }
  os << "],\"warnings\":" << WarningsJson(c.Warnings)
     << "},\"intervals\":{\"resamples\":" << f.Intervals.Resamples << ",\"reliability\":[";
  JsonNumber(os, f.Intervals.Reliability.Low);
  os << ',';
  JsonNumber(os, f.Intervals.Reliability.High);
  Num(os, "],\"auc\":[", f.Intervals.Auc.Low);
  os << ',';
  JsonNumber(os, f.Intervals.Auc.High);
  os << "]},\"importance\":[";
  for (std::size_t i = 0; i < f.Importance.size(); ++i) {
    os << (i ? "," : "") << "{\"event\":" << f.Importance[i].Event << ",\"text\":";
    JsonString(os, f.Importance[i].Text);
    Num(os, ",\"aucDrop\":", f.Importance[i].AucDrop);
    os << '}';
  }
  os << "],\"eventTest\":" << EventTestJson(f.EventTest);
  const TEventTest& t = f.EventTest;
  os << ",\"eventTestSummary\":{\"mix\":";
  JsonString(os, t.Mix);
  os << ",\"mixes\":" << t.Mixes << ",\"charts\":" << t.Charts << ",\"controls\":" << t.Controls
     << ",\"events\":" << t.Rows.size() << ",\"atQ05\":" << t.AtQ(EventTestQ)
     << ",\"fairnessChecked\":" << (t.FairnessChecked ? "true" : "false")
     << ",\"unfairEvents\":" << t.UnfairEvents << "}}";
  return os.str();
}

std::string EventTestJson(const TEventTest& t) {
  std::ostringstream os;
  os << '[';
  for (std::size_t i = 0; i < t.Rows.size(); ++i) {
    const TEventTestRow& r = t.Rows[i];
    os << (i ? "," : "") << "{\"event\":" << r.Event << ",\"text\":";
    JsonString(os, r.Text);
    os << ",\"charts\":" << r.Charts;
    Num(os, ",\"chartRate\":", r.ChartRate);
    Num(os, ",\"expectedRate\":", r.ExpectedRate);
    Num(os, ",\"p\":", r.P);
    Num(os, ",\"q\":", r.Q);
    os << '}';
  }
  os << ']';
  return os.str();
}

// Counts only placebo replicates that carry a finding count, since EventFindings -1 means none was
// recorded. withFinding counts those that found at least one event; findings 0, 2, -1 and 1 give
// {3, 2}.
std::pair<int, int> PlaceboEventFindings(const TRefereeFigures& f) {
  int runs = 0, withFinding = 0;
  for (const TReplicate& r : f.Replicates)
    if (r.Kind == TReplicateKind::Placebo && r.EventFindings >= 0) {
      ++runs;
      withFinding += r.EventFindings > 0;
    }
  return {runs, withFinding};
}

std::string ReplicatesJson(const TRefereeFigures& f) {
  std::ostringstream os;
  os << "{\"null\":";
  // Null and placebo reliabilities are both ranked against the same observed reliability.
  RankedJson(os, ReplicateReliabilities(f.Replicates, TReplicateKind::Null), f.ObservedReliability,
             EmptyReplicates(f.Replicates, TReplicateKind::Null));
  os << ",\"placebo\":";
  RankedJson(os, ReplicateReliabilities(f.Replicates, TReplicateKind::Placebo),
             f.ObservedReliability, EmptyReplicates(f.Replicates, TReplicateKind::Placebo));
  const auto [runs, withFinding] = PlaceboEventFindings(f);
  os << ",\"placeboEventTest\":";
  if (runs == 0)
    os << "null";
  else
    os << "{\"runs\":" << runs << ",\"withFinding\":" << withFinding << '}';
  os << ",\"crossValidation\":";
  const auto rel = ReplicateReliabilities(f.Replicates, TReplicateKind::Fold);
  const auto auc = ReplicateAucs(f.Replicates, TReplicateKind::Fold);
  const int droppedFolds = EmptyReplicates(f.Replicates, TReplicateKind::Fold);
  // null only when no fold ran and none was dropped.
  if (rel.empty() && droppedFolds == 0) {
    os << "null";
  } else {
    // Folds and repeats come from the request, so a merged result reports what the shares were
    // asked for.
    os << "{\"folds\":" << f.Request.Folds << ",\"repeats\":" << f.Request.Repeats
       << ",\"reliability\":";
    SpreadJson(os, SpreadOf(rel));
    os << ",\"auc\":";
    SpreadJson(os, SpreadOf(auc));
    os << ",\"values\":";
    NumberList(os, rel);
    os << ",\"aucValues\":";
    NumberList(os, auc);
    os << ",\"dropped\":" << droppedFolds << '}';
  }
  os << '}';
  return os.str();
}

std::string WarningsJson(const std::vector<std::string>& warnings) {
  std::ostringstream os;
  os << '[';
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    if (i) os << ',';
    JsonString(os, warnings[i]);
  }
  os << ']';
  return os.str();
}

// Starts with a comma, so it must follow at least one member of the object it is put into.
std::string RefereeJsonMembers(const TRefereeFigures& f) {
  return ",\"checks\":" + ChecksJson(f) + ",\"replicates\":" + ReplicatesJson(f) +
         ",\"warnings\":" + WarningsJson(RefereeWarnings(f));
}

std::string WithRefereeJson(const std::string& studyJson, const TRefereeFigures& f) {
  // The last '}' is taken as the close of the top object. The members go just before it, and
  // whatever followed it, such as a newline, is replaced by a closing brace and newline. Text
  // without any brace comes back unchanged.
  const std::size_t close = studyJson.rfind('}');
  if (close == std::string::npos) return studyJson;
  return studyJson.substr(0, close) + RefereeJsonMembers(f) + "}\n";
}

// A p that is not above 0 prints as "< 1e-300" rather than as zero.
std::string SmallPText(double p) { return p > 0 ? common::General(p, 2) : std::string("< 1e-300"); }

namespace {

std::string RateText(double share) { return Fixed(100 * share, 1) + " %"; }

void EventRowText(std::ostream& os, const TEventTestRow& r) {
  os << "  \"" << r.Text << "\"  charts " << RateText(r.ChartRate) << " (" << r.Charts
     << "), expected " << RateText(r.ExpectedRate) << ", p " << SmallPText(r.P) << ", q "
     << SmallPText(r.Q) << "\n";
}

}  // namespace

std::string EventTestText(const TEventTest& t) {
  // No rows means no section, so RefereeText then prints nothing for the event test.
  if (t.Rows.empty()) return {};
  std::ostringstream os;
  os << "Event test (" << t.Charts << " charts against " << t.Mixes << " " << t.Mix
     << " mixes of them, " << t.Controls << " controls; two-sided p, Benjamini-Hochberg q over "
     << t.Rows.size() << " events):\n";
  // Rows under q < 0.05 are listed first, then the first five rows as those of smallest p, so Rows
  // is taken to be in order of p. A row can appear in both lists.
  const int found = t.AtQ(EventTestQ);
  if (found == 0) os << "  no event at q < 0.05\n";
  for (const TEventTestRow& r : t.Rows)
    if (r.Q < EventTestQ) EventRowText(os, r);
  os << " smallest p:\n";
  for (std::size_t i = 0; i < t.Rows.size() && i < 5; ++i) EventRowText(os, t.Rows[i]);
  return os.str();
}

// The front row is taken as the one of smallest p: it is called strongest when some event passes
// and closest otherwise.
std::string ResultSummary(const TRefereeFigures& f) {
  std::ostringstream os;
  os << "Results: the network tells the testing charts from their controls with a reliability of "
     << Fixed(f.ObservedReliability, 2) << "% (ROC AUC " << Fixed(f.ObservedAuc, 4) << ", "
     << PValueText(f.ObservedP) << ")";
  const TEventTest& t = f.EventTest;
  if (!t.Rows.empty()) {
    const int found = t.AtQ(EventTestQ);
    os << "; the event test finds " << (found == 0 ? "no" : std::to_string(found)) << " event"
       << (found == 1 ? "" : "s") << " at q < 0.05 among " << t.Rows.size();
    const TEventTestRow& top = t.Rows.front();
    os << " (" << (found > 0 ? "strongest" : "closest") << ": \"" << top.Text << "\" in "
       << RateText(top.ChartRate) << " of the charts against " << RateText(top.ExpectedRate)
       << " expected, q " << SmallPText(top.Q) << ")";
  }
  os << ".\n";
  return os.str();
}

std::string RefereeText(const TRefereeFigures& f, int topEvents) {
  std::ostringstream os;
  const TControlCheck& c = f.Check;
  os << "Control check (" << c.Charts << " charts against " << c.Controls
     << " controls; two-sample Kolmogorov-Smirnov):\n";
  for (const TMarginalCheck& m : c.Marginals) {
    // snprintf cuts a line longer than 199 characters.
    char line[200];
    std::snprintf(line, sizeof line,
                  "  %-12s D %s  p %-8s controls outside the charts' range: %s %% below, "
                  "%s %% above\n",
                  m.Name.c_str(), Fixed(m.D, 3).c_str(), common::General(m.PValue, 2).c_str(),
                  Fixed(100 * m.BelowShare, 1).c_str(), Fixed(100 * m.AboveShare, 1).c_str());
    os << line;
  }
  if (!c.Events.empty()) {
    os << "  events whose frequency differs most (charts, controls):";
    // At most the first three events are named.
    for (std::size_t i = 0; i < c.Events.size() && i < 3; ++i)
      os << (i ? ";" : "") << " \"" << c.Events[i].Text << "\" "
         << Fixed(100 * c.Events[i].ChartShare, 1) << " %, "
         << Fixed(100 * c.Events[i].ControlShare, 1) << " %";
    os << "\n";
  }
  os << EventTestText(f.EventTest);
  if (f.Intervals.Resamples > 0)
    os << "Bootstrap 95 % intervals (" << f.Intervals.Resamples
       << " resamples of the testing persons): reliability "
       << Fixed(f.Intervals.Reliability.Low, 2) << "% to " << Fixed(f.Intervals.Reliability.High, 2)
       << "%, ROC AUC " << Fixed(f.Intervals.Auc.Low, 4) << " to " << Fixed(f.Intervals.Auc.High, 4)
       << "\n";
  if (!f.Importance.empty()) {
    os << "Events that matter most (drop of the testing AUC when the event is shuffled):\n";
    // topEvents caps the list; zero or a negative value prints the heading only.
    for (int i = 0; i < topEvents && i < static_cast<int>(f.Importance.size()); ++i)
      os << "  " << (i + 1) << ". " << f.Importance[static_cast<std::size_t>(i)].Text << "  "
         << Fixed(f.Importance[static_cast<std::size_t>(i)].AucDrop, 4) << "\n";
  }
  RankedText(os, "Retrained null, labels shuffled among the learning persons",
             ReplicateReliabilities(f.Replicates, TReplicateKind::Null), f.ObservedReliability,
             EmptyReplicates(f.Replicates, TReplicateKind::Null));
  RankedText(os, "Placebo studies, charts replaced by mixes of themselves",
             ReplicateReliabilities(f.Replicates, TReplicateKind::Placebo), f.ObservedReliability,
             EmptyReplicates(f.Replicates, TReplicateKind::Placebo));
  if (const auto [runs, withFinding] = PlaceboEventFindings(f); runs > 0)
    os << "Event test on the placebo studies: an event at q < 0.05 in " << withFinding << " of "
       << runs << " runs (about 5 % where the control method is a fair null for the set)\n";
  const auto rel = ReplicateReliabilities(f.Replicates, TReplicateKind::Fold);
  const int droppedFolds = EmptyReplicates(f.Replicates, TReplicateKind::Fold);
  // With no fold values but some dropped folds, only the left-out count is printed; with neither,
  // nothing is.
  if (!rel.empty())
    os << "Cross-validation (" << f.Request.Folds << " folds x " << f.Request.Repeats
       << " repeats): testing reliability " << SpreadText(SpreadOf(rel), 2, "%") << ", ROC AUC "
       << SpreadText(SpreadOf(ReplicateAucs(f.Replicates, TReplicateKind::Fold)), 4, "")
       << DroppedText(droppedFolds) << "\n";
  else if (droppedFolds > 0)
    os << "Cross-validation (" << f.Request.Folds << " folds x " << f.Request.Repeats
       << " repeats): no run" << DroppedText(droppedFolds) << "\n";
  // Warnings come last, just before the one-paragraph summary.
  for (const std::string& w : RefereeWarnings(f)) os << "Warning: " << w << "\n";
  os << ResultSummary(f);
  return os.str();
}

// One share holds its index and count, the request that every share of the run must repeat byte
// for byte, the run's JSON with its referee members, and this share's jobs. The seed is quoted, so
// it reads back as a string, and MergeShards compares the request only as text.
std::string ShardJson(const std::string& studyJson, const TRefereeFigures& f) {
  std::ostringstream os;
  const TReplicateRequest& r = f.Request;
  os << "{\"shard\":{\"index\":" << r.Shard << ",\"count\":" << r.ShardCount
     << ",\"request\":{\"nullRuns\":" << r.NullRuns << ",\"placebo\":" << r.PlaceboRuns
     << ",\"folds\":" << r.Folds << ",\"repeats\":" << r.Repeats
     << ",\"controlMixes\":" << r.ControlMixes << ",\"seed\":\"" << r.Seed << "\"}},\n\"run\":";
  std::string run = WithRefereeJson(studyJson, f);
  // WithRefereeJson ends with a newline; dropping it puts the comma before "jobs" right after the
  // run's closing brace.
  if (!run.empty() && run.back() == '\n') run.pop_back();
  os << run << ",\n\"jobs\":[";
  for (std::size_t i = 0; i < f.Replicates.size(); ++i) {
    const TReplicate& j = f.Replicates[i];
    os << (i ? ",\n" : "\n") << "{\"kind\":\"" << ReplicateKindName(j.Kind)
       << "\",\"index\":" << j.Index << ",\"testReliability\":";
    JsonNumber(os, j.TestReliability);
    Num(os, ",\"auc\":", j.Auc);
    Num(os, ",\"learnReliability\":", j.LearnReliability);
    os << ",\"steps\":" << j.Steps;
    // eventFindings is left out when negative, and MergeShards reads a missing one back as -1.
    // "empty" is written only when true, and MergeShards tests just its presence.
    if (j.EventFindings >= 0) os << ",\"eventFindings\":" << j.EventFindings;
    if (j.Empty) os << ",\"empty\":true";
    os << '}';
  }
  os << "]}\n";
  return os.str();
}

namespace {

// How many jobs of a kind the request asks for, and the index of a kind's
// job among all jobs (null runs first, then placebo runs, then folds).
// A whole number from 0 to 1e8 as an int; `otherwise` for anything else.
int WholeOr(double x, int otherwise) {
  // NaN fails every comparison and so gives otherwise, and the 1e8 bound keeps the result within
  // int. For example, 3.0 gives 3, while 2.5 or -1 give otherwise.
  return x >= 0 && x <= 1e8 && x == std::floor(x) ? static_cast<int>(x) : otherwise;
}

// Fold jobs need at least 2 folds, and repeats below 1 count as 1. Folds 5 with Repeats 3 gives
// 15; Folds 1 gives 0.
int KindRuns(const TReplicateRequest& r, TReplicateKind kind) {
  switch (kind) {
    case TReplicateKind::Null:
      return std::max(0, r.NullRuns);
    case TReplicateKind::Placebo:
      return std::max(0, r.PlaceboRuns);
    case TReplicateKind::Fold:
      return r.Folds >= 2 ? r.Folds * std::max(1, r.Repeats) : 0;
  }
  return 0;
}

// Jobs are numbered null, then placebo, then fold, one after another. With 4 null and 2 placebo
// runs, fold 0 is job 6.
int GlobalJobIndex(const TReplicateRequest& r, TReplicateKind kind, int index) {
  if (kind == TReplicateKind::Null) return index;
  if (kind == TReplicateKind::Placebo) return KindRuns(r, TReplicateKind::Null) + index;
  return KindRuns(r, TReplicateKind::Null) + KindRuns(r, TReplicateKind::Placebo) + index;
}

// Matches the name ReplicateKindName writes; an unknown name leaves kind as it was and returns
// false.
bool KindOf(const std::string& name, TReplicateKind& kind) {
  for (const TReplicateKind k :
       {TReplicateKind::Null, TReplicateKind::Placebo, TReplicateKind::Fold})
    if (name == ReplicateKindName(k)) {
      kind = k;
      return true;
    }
  return false;
}

}  // namespace

// The first share fixes the share count, the request text, the run prefix and the request's
// numbers, and every later share must match the three texts and the count. Every job must fall to
// its own share and appear once. The result is the first share's run up to its replicates,
// followed by the merged replicates and warnings.
TMergeResult MergeShards(std::span<const std::pair<std::string, std::string>> files) {
  TMergeResult result;
  if (files.empty()) {
    result.Error = "no share given";
    return result;
  }
  std::map<int, std::string> seen;      // index -> file
  std::map<int, std::string> jobsSeen;  // global job index -> file
  TRefereeFigures f;
  std::string prefix, request;
  int count = 0;
  for (const auto& file : files) {
    const std::string& name = file.first;
    const std::string& text = file.second;
    // Returns a copy of result with the error set, so each return of fail ends the merge at the
    // first bad share.
    auto fail = [&](const std::string& what) {
      result.Error = name + ": " + what;
      return result;
    };
    const TJsonParse parse = ReadJson(text);
    if (!parse.Value) return fail("not a share of a study (" + parse.Error + ")");
    const TJsonValue& root = *parse.Value;
    const TJsonValue* shard = root.Find("shard");
    const TJsonValue* run = root.Find("run");
    const TJsonValue* jobs = root.Find("jobs");
    if (!shard || !run || !jobs || run->Kind != TJsonValue::TKind::Object ||
        jobs->Kind != TJsonValue::TKind::Array || !shard->Find("request"))
      return fail("not a share of a study (no \"shard\", \"run\" and \"jobs\")");
    const TJsonValue* replicates = run->Find("replicates");
    if (!replicates) return fail("the run has no \"replicates\"");
    const int index = WholeOr(shard->NumberOr("index", -1), -1);
    const int n = WholeOr(shard->NumberOr("count", 0), 0);
    const TJsonValue& req = *shard->Find("request");
    const std::string reqText = text.substr(req.Begin, req.End - req.Begin);
    // The prefix runs from the run's '{' to the start of the replicates value, so it holds the
    // study figures and checks and ends with the "replicates" key. Anything after it, such as
    // warnings, is dropped and rebuilt.
    const std::string runPrefix = text.substr(run->Begin, replicates->Begin - run->Begin);
    // WholeOr turns a bad index into -1 and a bad count into 0, and either fails this test.
    if (n < 1 || index < 0 || index >= n) return fail("the share's index and count do not read");
    if (seen.empty()) {
      count = n;
      request = reqText;
      prefix = runPrefix;
      // Missing request members read as 0 runs, or 1 repeat; negative or fractional values become
      // -1 and fail the check below.
      f.Request.NullRuns = WholeOr(req.NumberOr("nullRuns", 0), -1);
      f.Request.PlaceboRuns = WholeOr(req.NumberOr("placebo", 0), -1);
      f.Request.Folds = WholeOr(req.NumberOr("folds", 0), -1);
      f.Request.Repeats = WholeOr(req.NumberOr("repeats", 1), -1);
      // At most 100 folds times at most 1e6 repeats keeps KindRuns for folds within 1e8, so the
      // sum of the three kinds stays within int.
      if (f.Request.NullRuns < 0 || f.Request.PlaceboRuns < 0 || f.Request.Folds < 0 ||
          f.Request.Folds > 100 || f.Request.Repeats < 0 || f.Request.Repeats > 1000000)
        return fail("the share's request does not read (impossible numbers of runs)");
      f.Request.ControlMixes = WholeOr(req.NumberOr("controlMixes", 0), 0);
      f.ObservedReliability = run->NumberOr("finalTestReliability", 0);
      // Only the first share's control-check warnings are taken; RefereeWarnings adds the placebo
      // warning from the merged runs.
      if (const TJsonValue* checks = run->Find("checks"))
        if (const TJsonValue* cc = checks->Find("controlCheck"))
          if (const TJsonValue* w = cc->Find("warnings"))
            for (const TJsonValue& item : w->Items) f.Check.Warnings.push_back(item.String);
    } else if (n != count || reqText != request) {
      return fail("belongs to another run (other share count or replicates)");
    } else if (runPrefix != prefix) {
      return fail("belongs to another run (the study's figures differ: other files or seed)");
    }
    // Share numbers in messages are 1-based: index 0 is share 1.
    if (seen.count(index))
      return fail("share " + std::to_string(index + 1) + " of " + std::to_string(n) +
                  " is also in " + seen[index]);
    seen[index] = name;
    for (const TJsonValue& job : jobs->Items) {
      TReplicate r;
      const TJsonValue* kind = job.Find("kind");
      if (!kind || !KindOf(kind->String, r.Kind)) return fail("a job of unknown kind");
      const std::string which = std::string(ReplicateKindName(r.Kind)) + " job ";
      // The index is checked as a number before it becomes one: 1e300 is none.
      const double jobIndex = job.NumberOr("index", -1);
      const int first = GlobalJobIndex(f.Request, r.Kind, 0);
      const int runs = KindRuns(f.Request, r.Kind);
      // A NaN index fails the first test as well.
      if (!(jobIndex >= 0 && jobIndex < runs) || jobIndex != std::floor(jobIndex))
        return fail(which + "index " + common::General(jobIndex, 6) + " is not one of the run's " +
                    std::to_string(runs) + " " + ReplicateKindName(r.Kind) + " jobs");
      r.Index = static_cast<int>(jobIndex);
      const int global = first + r.Index;
      // Jobs are dealt round-robin, so global job g belongs to share g % count. With 3 shares, 4
      // null and 2 placebo runs, placebo 1 is job 5 and must sit in the share of index 2, share 3.
      if (global % count != index)
        return fail(which + std::to_string(r.Index) + " does not belong to share " +
                    std::to_string(index + 1) + " of " + std::to_string(count) +
                    " (copied from another share?)");
      // emplace keeps the first file's name, so the message names where the job was first seen.
      if (!jobsSeen.emplace(global, name).second)
        return fail(which + std::to_string(r.Index) + " is there twice (also in " +
                    jobsSeen[global] + ")");
      r.Empty = job.Find("empty") != nullptr;
      r.TestReliability = job.NumberOr("testReliability", 0);
      r.Auc = job.NumberOr("auc", 0.5);
      r.LearnReliability = job.NumberOr("learnReliability", 0);
      // Steps and EventFindings come back through double, and a missing eventFindings gives -1, as
      // ShardJson leaves it out then.
      r.Steps = static_cast<std::int64_t>(job.NumberOr("steps", 0));
      r.EventFindings = static_cast<int>(job.NumberOr("eventFindings", -1));
      f.Replicates.push_back(r);
    }
  }
  // Lists every absent share, 1-based: with count 4 and only shares 1 and 3 given, the message
  // reads "2, 4 of 4".
  if (static_cast<int>(seen.size()) != count) {
    std::string missing;
    for (int i = 0; i < count; ++i)
      if (!seen.count(i)) missing += (missing.empty() ? "" : ", ") + std::to_string(i + 1);
    result.Error = "shares missing: " + missing + " of " + std::to_string(count);
    return result;
  }
  const int expected = KindRuns(f.Request, TReplicateKind::Null) +
                       KindRuns(f.Request, TReplicateKind::Placebo) +
                       KindRuns(f.Request, TReplicateKind::Fold);
  // Every accepted job is unique and below expected, so a smaller set means gaps, and the first
  // unseen global index names its share. With 3 shares, if jobs 0 to 3 and 5 of 6 are seen, job 4
  // is missing, from share 4 % 3 + 1 = 2.
  if (static_cast<int>(jobsSeen.size()) != expected) {
    int missing = 0;
    while (jobsSeen.count(missing)) ++missing;
    result.Error = "the shares hold " + std::to_string(jobsSeen.size()) + " of the run's " +
                   std::to_string(expected) + " jobs: a job of share " +
                   std::to_string(missing % count + 1) + " is missing";
    return result;
  }
  // Shares may come in any order; sorting by kind then index gives the same replicate order
  // whatever the order of the files.
  std::sort(f.Replicates.begin(), f.Replicates.end(), [](const TReplicate& a, const TReplicate& b) {
    return std::pair(a.Kind, a.Index) < std::pair(b.Kind, b.Index);
  });
  result.Ok = true;
  // The first share's prefix, then the replicates over all shares, then the warnings and the
  // closing brace that WithRefereeJson would have written.
  result.Json =
      prefix + ReplicatesJson(f) + ",\"warnings\":" + WarningsJson(RefereeWarnings(f)) + "}\n";
  return result;
}

}  // namespace workflow
