#pragma once
// The study report: one self-contained HTML file (inline SVG pictures, no
// scripts, fonts or pictures from elsewhere) with the inputs, the curves,
// the ROC curve, the null and placebo distributions against the observed
// figure, the intervals, the control check, the top events and the
// warnings. The command line's --report and the window's "Save report"
// write it.

#include <string>
#include <utility>
#include <vector>

#include "workflow/RefereeFigures.h"
#include "workflow/Report.h"
#include "workflow/Study.h"

namespace workflow {

struct TReportInputs {
  std::vector<std::string> Files;                            // read by the study; digests computed
  std::vector<std::pair<std::string, std::string>> Options;  // name, value as given
  std::uint64_t Seed = 0;
  std::string Version;  // the program's version
};

// The points of the ROC curve of the answers: (false positive rate, true
// positive rate) from (0, 0) to (1, 1), one point per distinct answer
// (ties move both rates at once, so the area under it is RocAuc).
std::vector<std::pair<double, double>> RocPoints(std::span<const double> yes,
                                                 std::span<const double> no);

// The whole page.
std::string StudyReportHtml(const TStudy& study, const TRunFigures& run,
                            const TRefereeFigures& figures, const TReportInputs& inputs);

struct TReportResult {
  bool Ok = true;
  std::string Message;  // names the file and the fault when !Ok
  explicit operator bool() const { return Ok; }
};
// Writes the page through a temporary file that replaces `fileName` only
// when complete.
TReportResult WriteStudyReport(const std::string& fileName, const TStudy& study,
                               const TRunFigures& run, const TRefereeFigures& figures,
                               const TReportInputs& inputs);

}  // namespace workflow
