#pragma once
// The plot of the reliability window: the testing curve (red) and the
// learning curve (blue) over the recalculations of a learning run, their
// figures, a zero line and both scales.

#include <optional>
#include <string>

#include "common/PlotGeometry.h"
#include "common/VelLists.h"
#include "workflow/ui/AxisGeometry.h"

namespace workflow_ui {

struct TReliabilityPlot {
  bool Empty = true;  // nothing is drawn while the learning history is empty
  // "Test max=<%.2f>%" and, when the second half of the testing history has
  // a mean, "  <a>=<%.2f>%"; "Learning max=<%.2f>%".
  std::string TestLine, LearningLine;
  double Lo = 0, Hi = 0;  // the vertical range of both curves
  common::RectI CurveArea, StepScaleArea, ValueScaleArea;
  common::Polyline TestCurve, LearningCurve;  // LearningCurve empty when not shown
  std::optional<int> ZeroY;                   // a zero line when Lo x Hi < 0
  TValueAxis ValueAxis;                       // right side, labels with "%"
  TStepAxis StepAxis;                         // 0 .. steps, no unit
};

TReliabilityPlot ReliabilityLayout(int width, int height, const common::TVelDoubleList& learning,
                                   const common::TVelDoubleList& testing, bool showLearning,
                                   double steps);

}  // namespace workflow_ui
