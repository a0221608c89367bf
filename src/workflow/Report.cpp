/*
 * Turns a study's state and one run's figures into the command line's outputs: text lines for
 * people, JSON for programs and CSV for the span curve. StudyText and StudyJson read the same
 * summary, group sizes and run figures. The analysis writers walk FAnalysisCharts with
 * FAnalysisWeights by index, and the span writers walk FSpanCurve through ForEachSpanPoint, so
 * text, CSV and JSON get identical moments and chart times. A missing answer is found with
 * common::IsNoAnswer and becomes NaN for JsonNumber, an empty CSV cell or the no-answer text.
 */
#include "workflow/Report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "astro/AstroChart.h"
#include "astro/Houses.h"
#include "astro/TimeScales.h"
#include "common/Answer.h"
#include "common/CodePages.h"
#include "common/Json.h"
#include "common/Sexagesimal.h"

namespace workflow {

namespace {

using common::JsonNumber;
using common::JsonString;

// Items are written in index order, comma-separated; a list with Count() of zero gives "[]".
void JsonList(std::ostream& os, const common::TVelDoubleList& list) {
  os << '[';
  for (int i = 0; i < list.Count(); ++i) {
    if (i) os << ',';
    JsonNumber(os, list.Items(i));
  }
  os << ']';
}

std::string Fixed(double x, int decimals) { return common::AnswerText(x, decimals); }

// The no-answer test is made on the value scaled by 100, the same scaling AnswerText is given, so
// a missing reliability comes back as its text without a "%" appended.
std::string Percent41(double fraction) {
  const std::string number = common::AnswerText(fraction, 1, 100, 4);
  return common::IsNoAnswer(100 * fraction) ? number : number + "%";
}

}  // namespace

// NotStarted breaks out to the final return, so it and any value not listed get "not started".
const char* LearnEndName(TLearnEnd end) {
  switch (end) {
    case TLearnEnd::Break:
      return "break";
    case TLearnEnd::Threshold:
      return "threshold";
    case TLearnEnd::StepLimit:
      return "step limit";
    case TLearnEnd::EarlyStop:
      return "early stop";
    case TLearnEnd::Error:
      return "error";
    case TLearnEnd::NotStarted:
      break;
  }
  return "not started";
}

// Every line ends in "\n"; the message line appears only when the run left one, and the polar and
// Pluto lines only when their counts are above zero.
std::string StudyText(const TStudy& s, const TRunFigures& run) {
  const neural::TNetSummary& m = s.FSummary;
  std::ostringstream os;
  os << "Groups: learning \"Yes\" " << s.FLearnYes.size() << ", learning \"No\" "
     << s.FLearnNo.size() << ", testing \"Yes\" " << s.FTestYes.size() << ", testing \"No\" "
     << s.FTestNo.size() << "\n";
  os << "Average answer, points: learning \"Yes\" " << Fixed(m.LearnYesW, 2) << ", learning \"No\" "
     << Fixed(m.LearnNoW, 2) << ", testing \"Yes\" " << Fixed(m.TestYesW, 2) << ", testing \"No\" "
     << Fixed(m.TestNoW, 2) << "\n";
  os << "Learning Reliability=" << Percent41(m.LearnReliability) << "\n";
  os << "Test Reliability=" << Percent41(m.TestReliability) << "\n";
  os << "I don't know level: " << Fixed(m.DontKnowLevel, 2) << " points (min "
     << Fixed(m.DontKnowMin, 2) << ", max " << Fixed(m.DontKnowMax, 2) << ")\n";
  os << "Final network on the testing groups: reliability " << Fixed(run.Testing.Reliability, 2)
     << "%, ROC AUC " << Fixed(run.Testing.Auc, 4) << ", permutation p-value over "
     << run.Testing.Shuffles << " shuffles: " << PValueText(run.Testing.PValue) << "\n";
  os << "Steps: " << run.Learn.Steps << " (" << LearnEndName(run.Learn.End) << ")\n";
  if (!run.Learn.Message.empty()) os << run.Learn.Message << "\n";
  os << "Seed: " << run.Seed << "\n";
  // Each count is computed once in the if-initializer and reused for the test and the text.
  if (const int polar = s.PolarChartCount(); polar > 0) os << astro::PolarChartsText(polar) << "\n";
  if (const int pluto = s.ApproximatePlutoCount(); pluto > 0)
    os << pluto << (pluto == 1 ? " chart" : " charts") << ": " << astro::ApproximatePlutoText
       << "\n";
  return os.str();
}

std::string StudyJson(const TStudy& s, const TRunFigures& run) {
  const neural::TNetSummary& m = s.FSummary;
  std::ostringstream os;
  // Each call writes the name, the value and a trailing comma, so every later member is written
  // without a leading comma; a no-answer value reaches JsonNumber as NaN rather than as its raw
  // number.
  auto field = [&](const char* name, double v) {
    os << '"' << name << "\":";
    JsonNumber(os, common::IsNoAnswer(v) ? std::nan("") : v);
    os << ',';
  };
  os << '{';
  field("LearnYesW", m.LearnYesW);
  field("TestYesW", m.TestYesW);
  field("LearnNoW", m.LearnNoW);
  field("TestNoW", m.TestNoW);
  field("LearnReliability", m.LearnReliability);
  field("TestReliability", m.TestReliability);
  field("DontKnowLevel", m.DontKnowLevel);
  field("DontKnowMin", m.DontKnowMin);
  field("DontKnowMax", m.DontKnowMax);
  // The cast writes Linear as a plain integer whatever its declared type.
  os << "\"Linear\":" << static_cast<int>(m.Linear) << ',';
  os << "\"groups\":{\"learnYes\":" << s.FLearnYes.size() << ",\"learnNo\":" << s.FLearnNo.size()
     << ",\"testYes\":" << s.FTestYes.size() << ",\"testNo\":" << s.FTestNo.size() << "},";
  os << "\"steps\":" << run.Learn.Steps << ",\"seed\":" << run.Seed << ',';
  field("auc", run.Testing.Auc);
  field("pValue", run.Testing.PValue.Value());
  os << "\"shuffles\":" << run.Testing.Shuffles
     << ",\"shufflesReached\":" << run.Testing.PValue.Reached << ',';
  field("finalTestReliability", run.Testing.Reliability);
  os << "\"polarCharts\":" << s.PolarChartCount()
     << ",\"approximatePlutoCharts\":" << s.ApproximatePlutoCount() << ',';
  os << "\"end\":";
  JsonString(os, LearnEndName(run.Learn.End));
  os << ",\"learnHistory\":";
  JsonList(os, s.FLearnHistory);
  os << ",\"testHistory\":";
  JsonList(os, s.FTestHistory);
  // "validationHistory" and "bestStep" exist only with early stop, so readers must treat them as
  // optional; the object always ends with "}\n".
  if (s.FOptions.EarlyStop) {
    os << ",\"validationHistory\":";
    JsonList(os, s.FValidationHistory);
    os << ",\"bestStep\":" << run.Learn.BestStep;
  }
  os << "}\n";
  return os.str();
}

std::string AnalysisText(const TStudy& study) {
  std::string text;
  // Each engine line is converted to UTF-8 and ends with a newline; no analysis lines give an
  // empty string.
  for (const std::string& line : study.AnalysisLines()) text += common::Win1251ToUtf8(line) + "\n";
  return text;
}

std::string AnalysisJson(const TStudy& study) {
  std::ostringstream os;
  os << '[';
  // The same index reads a chart and its answer, so this relies on FAnalysisWeights holding one
  // answer per chart of FAnalysisCharts.
  for (std::size_t i = 0; i < study.FAnalysisCharts.size(); ++i) {
    os << (i ? ",\n " : "\n ") << "{\"Name\":";
    JsonString(os, common::Win1251ToUtf8(study.FAnalysisCharts[i].Name.View()));
    os << ",\"points\":";
    const double w = study.FAnalysisWeights.Items(static_cast<int>(i));
    // Answers are stored as fractions and written as points: 0.4237 becomes 42.37.
    JsonNumber(os, common::IsNoAnswer(w) ? std::nan("") : 100 * w);
    os << '}';
  }
  // An empty list gives "[]\n"; otherwise each entry is on its own line, indented one space, and
  // "]" closes on a new line.
  os << (study.FAnalysisCharts.empty() ? "]\n" : "\n]\n");
  return os.str();
}

std::string LocalDateTimeText(const common::TBirthData& birth) {
  // The birth time is sexagesimal (ResetSpan encodes 14:30:25 as 14.3025); its whole, minute and
  // second parts fill the clock fields.
  const common::SexParts t = common::SplitSexParts(birth.Time);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", birth.Year, birth.Month,
                birth.Day, t.Whole, t.Minutes, t.Seconds);
  return buf;
}

namespace {

// Calls point(moment text, chart time, answer) for every point of the curve.
template <class Fn>
void ForEachSpanPoint(const TStudy& study, Fn&& point) {
  // The point count is held at least 1 before SpanMoment gets it, while the loop runs over the
  // stored curve's own Count.
  const int n = std::max(1, study.FOptions.SpanPoints);
  for (int a = 0; a < study.FSpanCurve.Count(); ++a) {
    const double t = study.SpanMoment(a, n);
    // Each point starts from a fresh copy of FSpanStart, so the moment is given in that birth
    // data's zone.
    common::TBirthData local = study.FSpanStart;
    astro::TToLocalDate(local, t);
    point(LocalDateTimeText(local), t, study.FSpanCurve.Items(a));
  }
}

}  // namespace

// A missing answer prints NoAnswerText; any other prints two decimals in points, e.g. "2024-05-01
// 12:00:00  42.37 points".
std::string SpanText(const TStudy& study) {
  std::string text;
  ForEachSpanPoint(study, [&](const std::string& moment, double, double w) {
    text += moment + "  " +
            (common::IsNoAnswer(w) ? std::string(common::NoAnswerText)
                                   : common::AnswerText(w, 2, 100) + " points") +
            "\n";
  });
  return text;
}

// A point whose answer is missing keeps its row with an empty last cell; the moment text holds no
// commas, so it needs no quoting.
std::string SpanCsv(const TStudy& study) {
  std::ostringstream os;
  os << "moment,T,points\n";
  ForEachSpanPoint(study, [&](const std::string& moment, double t, double w) {
    os << moment << ',';
    JsonNumber(os, t);
    os << ',';
    if (!common::IsNoAnswer(w)) JsonNumber(os, 100 * w);
    os << '\n';
  });
  return os.str();
}

// first records whether an entry was written, giving the same layout as AnalysisJson: "[]\n" when
// the curve is empty.
std::string SpanJson(const TStudy& study) {
  std::ostringstream os;
  os << '[';
  bool first = true;
  ForEachSpanPoint(study, [&](const std::string& moment, double t, double w) {
    os << (first ? "\n " : ",\n ") << "{\"moment\":";
    JsonString(os, moment);
    os << ",\"T\":";
    JsonNumber(os, t);
    os << ",\"points\":";
    JsonNumber(os, common::IsNoAnswer(w) ? std::nan("") : 100 * w);
    os << '}';
    first = false;
  });
  os << (first ? "]\n" : "\n]\n");
  return os.str();
}

}  // namespace workflow
