// "Save report": the study report of what the window holds, through the
// engine's report writer.

// The engine's headers first: Qt's "slots" macro must not meet them.
#include "workflow/RefereeFigures.h"
#include "workflow/StudyReport.h"
// clang-format off
#include <QFileDialog>
#include <QMessageBox>
// clang-format on

#include "workflow/ui/MainWindow.h"
#include "workflow/ui/MainWindowInternal.h"

namespace workflow_ui {

QString TForm1::SaveReportTo(const QString& fileName) {
  if (Busy() || study_.Busy() || study_.FLearning) return "another operation is under way";
  if (!study_.FNet || !study_.CanLearn())
    return "make the groups and learn the network first (Step 3 and Step 4)";
  const TBusyScope busy(*this);
  workflow::TRunFigures run;
  // The seeds of the shuffles, resamples and importance come from the
  // study's own random source.
  run.Seed = study_.FRandom.Next();
  run.Learn.Steps = study_.FStep;
  run.Learn.End = workflow::TLearnEnd::Break;
  run.Testing = study_.EvaluateTestingGroups(run.Seed);
  const workflow::TRefereeFigures figures = workflow::StudyChecks(study_, run.Testing, run.Seed);
  workflow::TReportInputs inputs;
  inputs.Seed = run.Seed;
  inputs.Options = {
      {"hidden neurons", QString::number(study_.FNet->LayerSize(2)).toStdString()},
      {"scheme", study_.SchemeIndex() == 1 ? "Simple Linear" : "Non Linear"},
      {"test group", QString::number(study_.FOptions.TestGroupPercent).toStdString() + " %"},
      {"mixing",
       study_.FOptions.Mix == workflow::TMixChoice::YearMonth ? "Mix Year,Month .." : "Mix Data"},
      {"recalculate after", QString::number(study_.FOptions.RecalculateAfter).toStdString()}};
  const workflow::TReportResult r =
      workflow::WriteStudyReport(fileName.toStdString(), study_, run, figures, inputs);
  return r ? QString() : QString::fromStdString(r.Message);
}

void TForm1::SaveReportClick() {
  const QString file =
      QFileDialog::getSaveFileName(this, "Save report", QString(), "Study report (*.html)");
  if (file.isEmpty()) return;
  const QString error = SaveReportTo(file);
  if (!error.isEmpty()) QMessageBox::critical(this, "Save report", error);
}

}  // namespace workflow_ui
