#pragma once
// The results of a study and of an analysis as text for people and as JSON
// for programs (the command line's output). Names are converted from the
// engine's 1251 bytes to UTF-8.

#include <cstdint>
#include <string>

#include "workflow/Study.h"

namespace workflow {

// What a whole run adds to the study's own state.
struct TRunFigures {
  std::uint64_t Seed = 0;
  TLearnResult Learn;
  TTestingEvaluation Testing;
};

// The group sizes, the four averages in points, both reliabilities, the
// "I don't know" level with its minimum and maximum, AUC, p-value, steps
// and seed, one per line; then, when the set has such charts, how many are
// above 66 degrees of latitude and how many have an approximate Pluto.
std::string StudyText(const TStudy& study, const TRunFigures& run);

// One JSON object: the summary's fields under their own names ("LearnYesW",
// ... "Linear"), "groups" {"learnYes", "learnNo", "testYes", "testNo"},
// "steps", "seed", "auc", "pValue", "learnHistory", "testHistory" (percent),
// and "end", "shuffles", "shufflesReached", "finalTestReliability",
// "polarCharts" (charts above 66 degrees of latitude, whose houses are twelve
// East Points) and "approximatePlutoCharts" (Pluto from the series outside
// its years); with early stop also "validationHistory" (percent) and
// "bestStep".
std::string StudyJson(const TStudy& study, const TRunFigures& run);

// One line per analysed chart: "<name>  WEIGHT=<points> points".
std::string AnalysisText(const TStudy& study);
// [{"Name": ..., "points": ...}, ...]; a missing answer is null.
std::string AnalysisJson(const TStudy& study);

// The curve of "Calculate" (FSpanCurve), one point per line, each at its
// local moment in the zone of "TMin" ("YYYY-MM-DD HH:MM:SS"):
//   text: "<moment>  <points, 2 decimals> points" ("no answer" when missing);
//   CSV:  a header "moment,T,points", then moment, chart time and points;
//   JSON: [{"moment", "T", "points"}, ...], a missing answer null.
std::string SpanText(const TStudy& study);
std::string SpanCsv(const TStudy& study);
std::string SpanJson(const TStudy& study);

// "YYYY-MM-DD HH:MM:SS" of a birth data's local date and clock time.
std::string LocalDateTimeText(const common::TBirthData& birth);

// The name of the way a learning run ended: "break", "threshold",
// "step limit", "error", "not started".
const char* LearnEndName(TLearnEnd end);

}  // namespace workflow
