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
#include "workflow/Importance.h"
#include "workflow/Replicates.h"
#include "workflow/TestingFigures.h"

namespace workflow {

struct TRefereeFigures {
  double ObservedReliability = 0;  // the final network's testing reliability, percent
  TControlCheck Check;
  TBootstrapIntervals Intervals;
  std::vector<TEventImportance> Importance;  // strongest first
  TReplicateRequest Request;
  std::vector<TReplicate> Replicates;  // by kind, then index
};

// The checks that need no replicate: the control check, the bootstrap
// intervals of `testing` (2000 resamples) and the events' importance on
// the study's network, all drawn from `seed`. No replicates.
TRefereeFigures StudyChecks(TStudy& study, const TTestingEvaluation& testing, std::uint64_t seed);
inline constexpr int BootstrapResamples = 2000;

// The control check's warnings, then the placebo's.
std::vector<std::string> RefereeWarnings(const TRefereeFigures& f);

// Text lines: control check table, intervals, the top `topEvents` events,
// null, placebo, cross-validation (those requested), then the warnings as
// "Warning: ..." lines.
std::string RefereeText(const TRefereeFigures& f, int topEvents = 10);

// The members "checks", "replicates" and "warnings" (no braces; starts with
// a comma so that it can follow a study's last member).
std::string RefereeJsonMembers(const TRefereeFigures& f);
// The values of "checks", of "replicates", and of "warnings" alone.
std::string ChecksJson(const TRefereeFigures& f);
std::string ReplicatesJson(const TRefereeFigures& f);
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
