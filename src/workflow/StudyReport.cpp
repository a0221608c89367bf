/*
 * Renders a study's figures as one self-contained HTML page with inline SVG pictures and writes it
 * in one atomic file write. StudyReportHtml lays out warnings, results, inputs, curves and checks
 * in that order, with each section written by a helper into a shared stream. Row, Html and the
 * Axes, Sx and Sy mapping are shared by the tables and pictures, so all plots use one plot area.
 * Text taken from the study and the figures passes through Html before it reaches the page.
 * RocPoints is also available on its own for callers that need the curve.
 */
#include "workflow/StudyReport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "common/AtomicFile.h"
#include "common/CodePages.h"
#include "common/NumberText.h"
#include "workflow/Sha256.h"

namespace workflow {

namespace {

using common::Fixed;

// Escapes the four characters that matter inside element text and double-quoted attributes: a<b &
// "c" becomes a&lt;b &amp; &quot;c&quot;. Other bytes pass through unchanged, so UTF-8 text stays
// intact.
std::string Html(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Holds one named, coloured polyline for LinePlot, with its points in data units.
struct TSeries {
  std::string Name, Color;
  std::vector<std::pair<double, double>> Points;
};

// Picture size and the plot area inside it, in SVG units.
constexpr int kWidth = 560, kHeight = 300;
// The plot area spans x 60..540 and y 30..250, leaving room for the title above and for tick and
// axis labels left of and below it.
constexpr int kLeft = 60, kRight = 540, kTop = 30, kBottom = 250;

// Maps a data x in [lo, hi] onto kLeft..kRight, so x = 50 in [0, 100] gives 60 + 0.5 · 480 = 300.
// An empty or reversed range puts every point on the left edge.
double Sx(double x, double lo, double hi) {
  return hi > lo ? kLeft + (x - lo) / (hi - lo) * (kRight - kLeft) : kLeft;
}
// SVG y grows downward, so lo maps to kBottom (250) and hi to kTop (30). An empty or reversed
// range puts every point on the bottom line.
double Sy(double y, double lo, double hi) {
  return hi > lo ? kBottom - (y - lo) / (hi - lo) * (kBottom - kTop) : kBottom;
}

// Opens an <svg> element and leaves it open for the caller to draw in and close. It writes the
// title, the frame, five labelled ticks per axis with light grid lines, and the axis labels.
void Axes(std::ostream& os, const std::string& title, const std::string& xLabel,
          const std::string& yLabel, double x0, double x1, double y0, double y1) {
  os << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
     << "\" viewBox=\"0 0 " << kWidth << ' ' << kHeight
     << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
     << "<text x=\"" << kWidth / 2 << "\" y=\"16\" text-anchor=\"middle\" font-size=\"13\">"
     << Html(title) << "</text>\n"
     << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << kRight - kLeft
     << "\" height=\"" << kBottom - kTop << "\" fill=\"none\" stroke=\"#888\"/>\n";
  for (int i = 0; i <= 4; ++i) {
    // Ticks sit at 0, 1/4, 1/2, 3/4 and 1 of each range. Labels get two decimals when the span is
    // below 10; otherwise x gets none and y gets one.
    const double xv = x0 + (x1 - x0) * i / 4, yv = y0 + (y1 - y0) * i / 4;
    const double px = Sx(xv, x0, x1), py = Sy(yv, y0, y1);
    os << "<text x=\"" << Fixed(px, 1) << "\" y=\"" << kBottom + 14 << "\" text-anchor=\"middle\">"
       << Fixed(xv, std::fabs(x1 - x0) < 10 ? 2 : 0) << "</text>\n<text x=\"" << kLeft - 4
       << "\" y=\"" << Fixed(py + 4, 1) << "\" text-anchor=\"end\">"
       << Fixed(yv, std::fabs(y1 - y0) < 10 ? 2 : 1) << "</text>\n"
       << "<line x1=\"" << kLeft << "\" x2=\"" << kRight << "\" y1=\"" << Fixed(py, 1) << "\" y2=\""
       << Fixed(py, 1) << "\" stroke=\"#eee\"/>\n";
  }
  // The y label is rotated a quarter turn about its own anchor at (14, 140), so it reads upward
  // along the left edge.
  os << "<text x=\"" << (kLeft + kRight) / 2 << "\" y=\"" << kBottom + 32
     << "\" text-anchor=\"middle\">" << Html(xLabel) << "</text>\n"
     << "<text x=\"14\" y=\"" << (kTop + kBottom) / 2
     << "\" text-anchor=\"middle\" transform=\"rotate(-90 14 " << (kTop + kBottom) / 2 << ")\">"
     << Html(yLabel) << "</text>\n";
}

std::string LinePlot(const std::string& title, const std::string& xLabel, const std::string& yLabel,
                     const std::vector<TSeries>& series, bool unitSquare = false) {
  // The first point seeds all four bounds, so the bounds fit the data exactly. Without any point,
  // the 0..1 range remains.
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
  bool any = false;
  for (const auto& s : series)
    for (const auto& [x, y] : s.Points) {
      if (!any) {
        x0 = x1 = x;
        y0 = y1 = y;
        any = true;
      }
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  // unitSquare forces 0..1 on both axes, and the dashed diagonal drawn below marks a curve that
  // cannot tell the groups apart.
  if (unitSquare) x0 = y0 = 0, x1 = y1 = 1;
  // A flat y range is widened by 1 on each side and a flat x range gets width 1, so Sx and Sy
  // never see an empty range. All points at y = 5 then plot midway between 4 and 6.
  if (!(y1 > y0)) y0 -= 1, y1 += 1;
  if (!(x1 > x0)) x1 = x0 + 1;
  std::ostringstream os;
  Axes(os, title, xLabel, yLabel, x0, x1, y0, y1);
  if (unitSquare)
    os << "<line x1=\"" << kLeft << "\" y1=\"" << kBottom << "\" x2=\"" << kRight << "\" y2=\""
       << kTop << "\" stroke=\"#bbb\" stroke-dasharray=\"4 3\"/>\n";
  int legend = 0;
  for (const auto& s : series) {
    os << "<polyline fill=\"none\" stroke=\"" << s.Color << "\" stroke-width=\"1.5\" points=\"";
    for (const auto& [x, y] : s.Points)
      os << Fixed(Sx(x, x0, x1), 1) << ',' << Fixed(Sy(y, y0, y1), 1) << ' ';
    // Legends stack from the top-left corner, 14 units apart, each in its line's colour.
    os << "\"/>\n<text x=\"" << kLeft + 8 << "\" y=\"" << kTop + 14 + 14 * legend++ << "\" fill=\""
       << s.Color << "\">" << Html(s.Name) << "</text>\n";
  }
  os << "</svg>\n";
  return os.str();
}

// A histogram of replicate figures with the observed one as a red line.
std::string Histogram(const std::string& title, const std::vector<double>& values,
                      double observed) {
  // The range starts at the observed figure, so the red line always falls inside the picture.
  double lo = observed, hi = observed;
  for (double v : values) lo = std::min(lo, v), hi = std::max(hi, v);
  if (!(hi > lo)) lo -= 1, hi += 1;
  // A 5 % margin on each side keeps the outermost bars off the frame.
  const double pad = (hi - lo) * 0.05;
  lo -= pad, hi += pad;
  // The bin count is the square root of the replicate count plus one, kept within 5..40. For
  // example, 100 replicates give 11 bins, 24 give 5, and 2000 reach the cap of 40.
  const int bins =
      std::clamp(static_cast<int>(std::sqrt(static_cast<double>(values.size()))) + 1, 5, 40);
  std::vector<int> counts(static_cast<std::size_t>(bins), 0);
  // The index is clamped, so a value on the upper edge lands in the last bin instead of one past
  // the end.
  for (double v : values)
    ++counts[static_cast<std::size_t>(
        std::clamp(static_cast<int>((v - lo) / (hi - lo) * bins), 0, bins - 1))];
  // The tallest bar sets the y range, with at least 1 so that an empty set still gets an axis.
  const int top = std::max(1, *std::max_element(counts.begin(), counts.end()));
  std::ostringstream os;
  Axes(os, title, "testing reliability, %", "runs", lo, hi, 0, top);
  for (int b = 0; b < bins; ++b) {
    const double xa = Sx(lo + (hi - lo) * b / bins, lo, hi),
                 xb = Sx(lo + (hi - lo) * (b + 1) / bins, lo, hi);
    const double y = Sy(counts[static_cast<std::size_t>(b)], 0, top);
    // Bars leave a one-unit gap between neighbours but are never narrower than 0.5.
    os << "<rect x=\"" << Fixed(xa, 1) << "\" y=\"" << Fixed(y, 1) << "\" width=\""
       << Fixed(std::max(0.5, xb - xa - 1), 1) << "\" height=\"" << Fixed(kBottom - y, 1)
       << "\" fill=\"#7a9cc6\"/>\n";
  }
  const double xo = Sx(observed, lo, hi);
  // The label goes where there is more room: right of the line when the line lies in the left
  // half, left of it otherwise.
  os << "<line x1=\"" << Fixed(xo, 1) << "\" x2=\"" << Fixed(xo, 1) << "\" y1=\"" << kTop
     << "\" y2=\"" << kBottom << "\" stroke=\"#c0392b\" stroke-width=\"2\"/>\n"
     << "<text x=\"" << Fixed(xo < (kLeft + kRight) / 2 ? xo + 4 : xo - 4, 1) << "\" y=\""
     << kTop + 12 << "\" text-anchor=\"" << (xo < (kLeft + kRight) / 2 ? "start" : "end")
     << "\" fill=\"#c0392b\">the study</text>\n</svg>\n";
  return os.str();
}

std::vector<std::pair<double, double>> Curve(const common::TVelDoubleList& list, double stepsPer) {
  std::vector<std::pair<double, double>> points;
  // Point i is plotted at step (i + 1) · stepsPer, matching recalculations at stepsPer, 2 ·
  // stepsPer and so on. For example, three figures with stepsPer 100 sit at 100, 200 and 300.
  for (int i = 0; i < list.Count(); ++i) points.emplace_back((i + 1) * stepsPer, list.Items(i));
  return points;
}

// Each cell is escaped; with head set, the cells become header cells.
void Row(std::ostream& os, std::initializer_list<std::string> cells, bool head = false) {
  os << "<tr>";
  for (const auto& c : cells)
    os << (head ? "<th>" : "<td>") << Html(c) << (head ? "</th>" : "</td>");
  os << "</tr>\n";
}

void Inputs(std::ostream& os, const TStudy& study, const TRunFigures& run,
            const TReportInputs& in) {
  os << "<h2>Inputs</h2>\n<table>\n";
  Row(os, {"file", "bytes", "SHA-256"}, true);
  for (const std::string& f : in.Files) {
    std::error_code ec;
    // The error_code forms keep a missing or unreadable file from throwing. Its size shows as "?",
    // and an empty digest shows as "cannot be read".
    const auto size = std::filesystem::file_size(f, ec);
    const std::string digest = FileSha256Hex(f);
    Row(os, {f, ec ? "?" : std::to_string(size), digest.empty() ? "cannot be read" : digest});
  }
  os << "</table>\n<table>\n";
  Row(os, {"charts", std::to_string(study.ChartCount())});
  Row(os, {"events", std::to_string(study.EventCount())});
  // The group sizes are read from the study at report time.
  Row(os, {"groups (learning yes, no; testing yes, no)",
           std::to_string(study.FLearnYes.size()) + ", " + std::to_string(study.FLearnNo.size()) +
               "; " + std::to_string(study.FTestYes.size()) + ", " +
               std::to_string(study.FTestNo.size())});
  for (const auto& [name, value] : in.Options) Row(os, {name, value});
  Row(os, {"learning steps",
           std::to_string(run.Learn.Steps) + " (" + LearnEndName(run.Learn.End) + ")"});
  Row(os, {"seed", std::to_string(in.Seed)});
  Row(os, {"program version", in.Version.empty() ? "unknown" : in.Version});
  os << "</table>\n";
}

void Results(std::ostream& os, const TStudy& study, const TRunFigures& run,
             const TRefereeFigures& f) {
  os << "<h2>Result</h2>\n<table>\n";
  // The summary reliabilities are fractions from the last recalculation and are scaled by 100
  // here. The final network's figure below is already a percentage.
  Row(os, {"learning reliability (running, last recalculation)",
           Fixed(100 * study.FSummary.LearnReliability, 1) + " %"});
  Row(os, {"testing reliability (running, last recalculation)",
           Fixed(100 * study.FSummary.TestReliability, 1) + " %"});
  Row(os, {"testing reliability of the final network", Fixed(run.Testing.Reliability, 2) + " %"});
  Row(os, {"ROC AUC on the testing persons", Fixed(run.Testing.Auc, 4)});
  if (!f.EventTest.Rows.empty()) {
    // The first row is named as the top event: "strongest" when any event is below EventTestQ, and
    // "closest" otherwise.
    const int found = f.EventTest.AtQ(EventTestQ);
    const TEventTestRow& top = f.EventTest.Rows.front();
    Row(os, {"event test: events at q < 0.05 (of " + std::to_string(f.EventTest.Rows.size()) + ")",
             std::to_string(found) + (found > 0 ? "; strongest " : "; closest ") + "\"" + top.Text +
                 "\" " + Fixed(100 * top.ChartRate, 1) + " % against " +
                 Fixed(100 * top.ExpectedRate, 1) + " %, q " + SmallPText(top.Q)});
  }
  Row(os, {"permutation p-value (" + std::to_string(run.Testing.Shuffles) + " label shuffles)",
           PValueText(run.Testing.PValue)});
  if (f.Intervals.Resamples > 0) {
    Row(os, {"bootstrap 95 % interval of the reliability",
             Fixed(f.Intervals.Reliability.Low, 2) + " % to " +
                 Fixed(f.Intervals.Reliability.High, 2) + " %"});
    Row(os, {"bootstrap 95 % interval of the AUC",
             Fixed(f.Intervals.Auc.Low, 4) + " to " + Fixed(f.Intervals.Auc.High, 4)});
  }
  // A replicate kind with no runs gets no row. Otherwise its spread is shown, with the rank
  // p-value of the observed reliability among the runs.
  const auto ranked = [&](const char* name, TReplicateKind kind) {
    const auto v = ReplicateReliabilities(f.Replicates, kind);
    if (v.empty()) return;
    const TSpread s = SpreadOf(v);
    Row(os, {name, std::to_string(s.Count) + " runs, mean " + Fixed(s.Mean, 2) + " %, sd " +
                       Fixed(s.Sd, 2) + "; " + PValueText(RankPValue(f.ObservedReliability, v))});
  };
  ranked("retrained null (labels shuffled among the learning persons)", TReplicateKind::Null);
  ranked("placebo studies (charts replaced by mixes of themselves)", TReplicateKind::Placebo);
  // Fold runs are summed up by the mean and spread of both their reliability and their AUC,
  // labelled with the fold and repeat counts of the request.
  const auto folds = ReplicateReliabilities(f.Replicates, TReplicateKind::Fold);
  if (!folds.empty()) {
    const TSpread r = SpreadOf(folds),
                  a = SpreadOf(ReplicateAucs(f.Replicates, TReplicateKind::Fold));
    Row(os, {"cross-validation (" + std::to_string(f.Request.Folds) + " folds x " +
                 std::to_string(f.Request.Repeats) + ")",
             "reliability " + Fixed(r.Mean, 2) + " % (sd " + Fixed(r.Sd, 2) + "), AUC " +
                 Fixed(a.Mean, 4) + " (sd " + Fixed(a.Sd, 4) + ")"});
  }
  os << "</table>\n";
}

void Pictures(std::ostream& os, const TStudy& study, const TRunFigures& run,
              const TRefereeFigures& f) {
  os << "<h2>Learning and testing curves</h2>\n<p>The running reliabilities, recomputed every "
     << study.FOptions.RecalculateAfter
     << " steps. A learning curve far above the testing curve is a network that learns the "
        "learning charts by heart.</p>\n";
  // This applies the same lower limit of 1 as the learning loop, so the curve points line up with
  // the recalculation steps; the paragraph above prints the setting as it stands.
  const double per = std::max(1, study.FOptions.RecalculateAfter);
  std::vector<TSeries> curves{{"learning", "#2c7fb8", Curve(study.FLearnHistory, per)},
                              {"testing", "#d95f0e", Curve(study.FTestHistory, per)}};
  // The validation curve appears only when a run recorded validation figures.
  if (study.FValidationHistory.Count() > 0)
    curves.push_back({"validation", "#31a354", Curve(study.FValidationHistory, per)});
  os << LinePlot("Reliability while learning", "learning steps", "reliability, %", curves);
  os << "<h2>ROC curve</h2>\n<p>Every testing chart and control judged by the final network; "
        "the diagonal is a network that cannot tell them apart.</p>\n";
  os << LinePlot(
      "ROC curve of the testing persons (AUC " + Fixed(run.Testing.Auc, 3) + ")",
      "false positive rate", "true positive rate",
      {{"final network", "#2c7fb8", RocPoints(run.Testing.YesAnswers, run.Testing.NoAnswers)}},
      true);
  // Each replicate kind that has runs gets a heading and a histogram; kinds without runs leave
  // nothing.
  for (const auto& [kind, title] : {std::pair{TReplicateKind::Null, "Retrained null"},
                                    std::pair{TReplicateKind::Placebo, "Placebo studies"},
                                    std::pair{TReplicateKind::Fold, "Cross-validation folds"}}) {
    const auto v = ReplicateReliabilities(f.Replicates, kind);
    if (v.empty()) continue;
    os << "<h2>" << title << "</h2>\n"
       << Histogram(std::string(title) + " against the study's testing reliability", v,
                    f.ObservedReliability);
  }
}

// The top events' chart rates against their expected rates: a dot for
// the charts, a bar for the 95 % range of the chart rate if the event
// were as frequent as among the controls.
std::string EventTestPlot(const TEventTest& t, std::size_t rows) {
  // At most rows rows are drawn, starting from the first. With none, the result is empty and no
  // picture appears.
  rows = std::min(rows, t.Rows.size());
  if (rows == 0) return {};
  // Each row takes 22 units, plus 40 for the title and tick labels.
  const int height = 40 + 22 * static_cast<int>(rows);
  const int left = 250, right = 540;
  double hi = 0;
  for (std::size_t i = 0; i < rows; ++i)
    hi = std::max({hi, t.Rows[i].ChartRate, t.Rows[i].ExpectedRate + 1.96 * t.Rows[i].Sd});
  hi = std::max(0.01, hi * 1.1);
  // Rates are clamped to [0, hi], so a lower bar end below zero starts at the left edge, x = 250.
  const auto x = [&](double rate) {
    return left + std::clamp(rate, 0.0, hi) / hi * (right - left);
  };
  std::ostringstream os;
  os << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << height
     << "\" viewBox=\"0 0 " << kWidth << ' ' << height
     << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
     << "<text x=\"" << kWidth / 2
     << "\" y=\"14\" text-anchor=\"middle\" font-size=\"13\">Chart rate (dot) against the "
        "controls' 95 % range (bar)</text>\n";
  for (int k = 0; k <= 4; ++k) {
    const double v = hi * k / 4;
    os << "<line x1=\"" << Fixed(x(v), 1) << "\" x2=\"" << Fixed(x(v), 1) << "\" y1=\"24\" y2=\""
       << height - 16 << "\" stroke=\"#eee\"/>\n<text x=\"" << Fixed(x(v), 1) << "\" y=\""
       << height - 4 << "\" text-anchor=\"middle\">" << Fixed(100 * v, 1) << " %</text>\n";
  }
  for (std::size_t i = 0; i < rows; ++i) {
    const TEventTestRow& r = t.Rows[i];
    const double y = 34 + 22 * static_cast<double>(i);
    // Labels longer than 40 characters are cut to 40 and followed by "...".
    std::string label = r.Text.size() > 40 ? r.Text.substr(0, 40) + "..." : r.Text;
    // Each row draws a grey bar over the expected rate ± 1.96 sd, a dark tick at the expected
    // rate, and a dot at the chart rate, orange when q is below EventTestQ.
    os << "<text x=\"" << left - 6 << "\" y=\"" << Fixed(y + 4, 1) << "\" text-anchor=\"end\">"
       << Html(label) << "</text>\n<line x1=\"" << Fixed(x(r.ExpectedRate - 1.96 * r.Sd), 1)
       << "\" x2=\"" << Fixed(x(r.ExpectedRate + 1.96 * r.Sd), 1) << "\" y1=\"" << Fixed(y, 1)
       << "\" y2=\"" << Fixed(y, 1) << "\" stroke=\"#999\" stroke-width=\"6\"/>\n<line x1=\""
       << Fixed(x(r.ExpectedRate), 1) << "\" x2=\"" << Fixed(x(r.ExpectedRate), 1) << "\" y1=\""
       << Fixed(y - 5, 1) << "\" y2=\"" << Fixed(y + 5, 1) << "\" stroke=\"#333\"/>\n<circle cx=\""
       << Fixed(x(r.ChartRate), 1) << "\" cy=\"" << Fixed(y, 1) << "\" r=\"4\" fill=\""
       << (r.Q < EventTestQ ? "#d95f0e" : "#2c7fb8") << "\"/>\n";
  }
  os << "</svg>\n";
  return os.str();
}

void EventTestSection(std::ostream& os, const TEventTest& t) {
  if (t.Rows.empty()) return;
  os << "<h2>Event test</h2>\n<p>Each event's rate among the " << t.Charts
     << " charts against its rate among " << t.Controls << " controls (" << t.Mixes << " "
     << Html(t.Mix)
     << " mixes of the whole set, made the study's way). The p-value is two-sided and accounts "
        "for the noise of both rates; q is the Benjamini-Hochberg adjusted p over the "
     << t.Rows.size()
     << " events: an event at q &lt; 0.05 is a finding at a false discovery "
        "rate of 5 %. "
     << t.AtQ(EventTestQ) << " events are at q &lt; 0.05.</p>\n";
  os << EventTestPlot(t, 12) << "<table>\n";
  Row(os, {"", "event", "charts", "chart rate", "expected rate", "p", "q"}, true);
  for (std::size_t i = 0; i < t.Rows.size(); ++i) {
    const TEventTestRow& r = t.Rows[i];
    // The first twenty rows are always listed. After that, rows continue only while q stays below
    // EventTestQ, stopping at the first that does not.
    if (i >= 20 && r.Q >= EventTestQ) break;
    Row(os, {std::to_string(i + 1), r.Text, std::to_string(r.Charts),
             Fixed(100 * r.ChartRate, 2) + " %", Fixed(100 * r.ExpectedRate, 2) + " %",
             SmallPText(r.P), SmallPText(r.Q)});
  }
  os << "</table>\n";
}

void Checks(std::ostream& os, const TRefereeFigures& f) {
  EventTestSection(os, f.EventTest);
  const TControlCheck& c = f.Check;
  os << "<h2>Control check</h2>\n<p>" << c.Charts << " charts against " << c.Controls
     << " controls on what the mixing should keep (two-sample Kolmogorov-Smirnov).</p>\n<table>\n";
  Row(os, {"", "D", "p", "charts' range", "controls below", "controls above"}, true);
  for (const TMarginalCheck& m : c.Marginals) {
    Row(os, {m.Name, Fixed(m.D, 3), common::General(m.PValue, 2),
             Fixed(m.ChartMin, 1) + " to " + Fixed(m.ChartMax, 1),
             Fixed(100 * m.BelowShare, 1) + " %", Fixed(100 * m.AboveShare, 1) + " %"});
  }
  os << "</table>\n<p>Events whose frequency differs most between charts and controls (a real "
        "signal shows here too):</p>\n<table>\n";
  Row(os, {"event", "charts", "controls", "z"}, true);
  // The table shows at most ten events, and the importance table below at most twenty.
  for (std::size_t i = 0; i < c.Events.size() && i < 10; ++i)
    Row(os, {c.Events[i].Text, Fixed(100 * c.Events[i].ChartShare, 1) + " %",
             Fixed(100 * c.Events[i].ControlShare, 1) + " %", Fixed(c.Events[i].Z, 2)});
  os << "</table>\n<h2>Events that matter most</h2>\n<p>The drop of the testing AUC when the "
        "event's column is shuffled among the testing persons.</p>\n<table>\n";
  Row(os, {"", "event", "AUC drop"}, true);
  for (std::size_t i = 0; i < f.Importance.size() && i < 20; ++i)
    Row(os, {std::to_string(i + 1), f.Importance[i].Text, Fixed(f.Importance[i].AucDrop, 4)});
  os << "</table>\n";
}

}  // namespace

std::vector<std::pair<double, double>> RocPoints(std::span<const double> yes,
                                                 std::span<const double> no) {
  std::vector<std::pair<double, double>> points{{0, 0}};
  // With either side empty, the curve is just the diagonal from (0,0) to (1,1).
  if (yes.empty() || no.empty()) {
    points.emplace_back(1, 1);
    return points;
  }
  std::vector<std::pair<double, bool>> all;
  for (double v : yes) all.emplace_back(v, true);
  for (double v : no) all.emplace_back(v, false);
  // Scores are walked from highest to lowest, and each distinct score adds one point.
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  double tp = 0, fp = 0;
  for (std::size_t i = 0; i < all.size();) {
    std::size_t j = i;
    // All persons sharing a score are counted before the point is added, so a tie between "yes"
    // and "no" gives a diagonal step. For example, yes {0.9, 0.4} and no {0.4, 0.1} give (0,0),
    // (0,0.5), (0.5,1), (1,1).
    for (; j < all.size() && all[j].first == all[i].first; ++j) (all[j].second ? tp : fp) += 1;
    points.emplace_back(fp / static_cast<double>(no.size()), tp / static_cast<double>(yes.size()));
    i = j;
  }
  return points;
}

std::string StudyReportHtml(const TStudy& study, const TRunFigures& run,
                            const TRefereeFigures& figures, const TReportInputs& inputs) {
  std::ostringstream os;
  os << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Study report</title>\n<style>\n"
        "body{font-family:sans-serif;max-width:60em;margin:1em auto;padding:0 1em;color:#222}\n"
        "table{border-collapse:collapse;margin:0.5em 0}td,th{border:1px solid #ccc;padding:2px "
        "6px;text-align:left;font-size:90%}\n"
        ".warn{background:#fdecea;border:1px solid #c0392b;padding:0.5em 1em}\n"
        "</style>\n</head>\n<body>\n<h1>Study report</h1>\n";
  // Warnings, when there are any, come first, above every other section.
  const std::vector<std::string> warnings = RefereeWarnings(figures);
  if (!warnings.empty()) {
    os << "<div class=\"warn\"><h2>Warnings</h2>\n<ul>\n";
    for (const auto& w : warnings) os << "<li>" << Html(w) << "</li>\n";
    os << "</ul></div>\n";
  }
  Results(os, study, run, figures);
  Inputs(os, study, run, inputs);
  Pictures(os, study, run, figures);
  Checks(os, figures);
  os << "<h2>What the figures mean</h2>\n<p>The reliability is the average answer for the "
        "testing charts minus that for their controls, in percent. A p-value is (k + 1) / (N + 1) "
        "where k of N replicates reached the study's figure; it cannot be smaller than 1 / (N + "
        "1). "
        "A small p-value says the testing answers differ; the placebo studies and the control "
        "check say whether the control method alone could make them differ.</p>\n"
        "</body>\n</html>\n";
  return os.str();
}

TReportResult WriteStudyReport(const std::string& fileName, const TStudy& study,
                               const TRunFigures& run, const TRefereeFigures& figures,
                               const TReportInputs& inputs) {
  // The whole page is built in memory and written in one atomic write. The result passes on the
  // write's success and message.
  const common::FileResult r =
      common::WriteFileAtomically(fileName, StudyReportHtml(study, run, figures, inputs));
  return {r.Ok, r.Message};
}

}  // namespace workflow
