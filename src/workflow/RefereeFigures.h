#pragma once
// Everything the referee's checks add to a study's result, as text for
// people and as JSON members for programs, and the shares of a sharded run
// put back together.
//
// A study's JSON with the checks is the study's own object followed by
// "checks" (control check, intervals, importance: the same in every share,
// since they depend on the seed alone), "replicates" (null, placebo and
// cross-validation figures, from every job) and "warnings". A share (one
// shard) writes {"shard": {...}, "run": <that object over its own jobs>,
// "jobs": [...]}; MergeShards rebuilds "replicates" and "warnings" from the
// jobs of every share, so the merge prints the very text one whole run
// prints.

#include <span>
#include <string>
#include <vector>

#include "workflow/ControlCheck.h"
#include "workflow/EventTest.h"
#include "workflow/Importance.h"
#include "workflow/Replicates.h"
#include "workflow/TestingFigures.h"

namespace workflow {

struct TRefereeFigures {
  double ObservedReliability = 0;  // the final network's testing reliability, percent
  double ObservedAuc = 0.5;        // its ROC AUC
  TRankPValue ObservedP;           // its label-shuffle p-value
  TControlCheck Check;             // its warnings include the event test's
  TEventTest EventTest;
  TBootstrapIntervals Intervals;
  std::vector<TEventImportance> Importance;  // strongest first
  TReplicateRequest Request;
  std::vector<TReplicate> Replicates;  // by kind, then index
};

// The checks that need no replicate: the control check, the event test
// (`controlMixes` mixes made the study's way), the bootstrap intervals of
// `testing` (2000 resamples) and the events' importance on the study's
// network, all drawn from `seed`. No replicates. `progress` hears the
// event test's percent.
TRefereeFigures StudyChecks(TStudy& study, const TTestingEvaluation& testing, std::uint64_t seed,
                            int controlMixes = DefaultControlMixes,
                            const std::function<void(int)>& progress = {});

// The event test of a study's charts and model, its controls made the way
// the study made its groups' controls.
TEventTest StudyEventTest(const TStudy& study, int controlMixes, std::uint64_t seed,
                          const std::function<void(int)>& progress = {});

// The two results side by side in plain words: the network's testing
// reliability, AUC and p, and the event test's count at q < 0.05 and its
// strongest event.
std::string ResultSummary(const TRefereeFigures& f);
inline constexpr int BootstrapResamples = 2000;

// The control check's warnings, then the placebo's.
std::vector<std::string> RefereeWarnings(const TRefereeFigures& f);

// Text lines: control check table, the event test (every event at
// q < 0.05, then the five smallest p), intervals, the top `topEvents` events,
// null, placebo, cross-validation (those requested), then the warnings as
// "Warning: ..." lines.
std::string RefereeText(const TRefereeFigures& f, int topEvents = 10);

// The members "checks", "replicates" and "warnings" (no braces; starts with
// a comma so that it can follow a study's last member).
std::string RefereeJsonMembers(const TRefereeFigures& f);
// The values of "checks", of "replicates", and of "warnings" alone.
std::string ChecksJson(const TRefereeFigures& f);
// The event test's rows as a JSON array (smallest p first).
std::string EventTestJson(const TEventTest& t);
// The event test as text: every event at q < 0.05 (or "no event at
// q < 0.05"), then the five smallest p.
std::string EventTestText(const TEventTest& t);
// A p- or q-value of the event test for people: two significant digits,
// "< 1e-300" where the double underflows.
std::string SmallPText(double p);
std::string ReplicatesJson(const TRefereeFigures& f);
// Placebo runs that ran the event test, and those of them with an event at
// q < 0.05.
std::pair<int, int> PlaceboEventFindings(const TRefereeFigures& f);
std::string WarningsJson(const std::vector<std::string>& warnings);

// A study's JSON object (as StudyJson writes it, ending in "}\n") with the
// referee's members added at its end.
std::string WithRefereeJson(const std::string& studyJson, const TRefereeFigures& f);

// One share's file: {"shard":{"index","count","request":{...}},"run":...,"jobs":[...]}.
std::string ShardJson(const std::string& studyJson, const TRefereeFigures& f);

struct TMergeResult {
  bool Ok = false;
  std::string Json;   // the merged study JSON, as one whole run prints it
  std::string Error;  // names the file and the fault when !Ok
};
// `files` are (name, content) pairs of every share of one run, in any order.
TMergeResult MergeShards(std::span<const std::pair<std::string, std::string>> files);

}  // namespace workflow
