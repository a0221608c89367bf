/*
 * Computes everything the reliability window draws from its box size and the two histories;
 * painting is left to the caller.
 */
#include "workflow/ui/ReliabilityGeometry.h"

#include <algorithm>

#include "common/BirthData.h"
#include "common/NumberText.h"
#include "workflow/ui/PlotLayout.h"

namespace workflow_ui {

namespace {

std::string Percent(const char* label, double v) { return label + common::Fixed(v, 2) + "%"; }

}  // namespace

TReliabilityPlot ReliabilityLayout(int width, int height, const common::TVelDoubleList& learning,
                                   const common::TVelDoubleList& testing, bool showLearning,
                                   double steps) {
  TReliabilityPlot p;
  p.CurveArea = PercentRect(width, height, 25, 98, 2, 75);
  p.StepScaleArea = PercentRect(width, height, 25, 98, 75, 100);
  p.ValueScaleArea = PercentRect(width, height, 1, 25, 2, 75);
  // With no learning history only the areas are set and Empty stays true.
  if (learning.Count() == 0) return p;
  p.Empty = false;

  double lMin = 0, lMax = 0, tMin = 0, tMax = 0;
  learning.GetMinMax(lMin, lMax);
  testing.GetMinMax(tMin, tMax);
  const int n = testing.Count();
  // The mean starts at index (n-1)/2, so with 10 testing values it begins at index 4 and ends at
  // index 9.
  const double a = testing.Average((n - 1) / 2, n - 1);
  p.TestLine = Percent("Test max=", tMax);
  if (a != common::NotComputed) p.TestLine += Percent("  <a>=", a);
  p.LearningLine = Percent("Learning max=", lMax);

  // With the learning curve hidden, the range comes from the testing history alone so its curve
  // fills the area; the learning max text is still made.
  if (!showLearning) {
    lMin = tMin;
    lMax = tMax;
  }
  p.Lo = std::min(tMin, lMin);
  p.Hi = std::max(tMax, lMax);

  p.TestCurve = testing.DrawGraph(p.CurveArea, p.Hi, p.Lo);
  if (showLearning) p.LearningCurve = learning.DrawGraph(p.CurveArea, p.Hi, p.Lo);
  // The product is negative only when the range crosses zero.
  if (p.Lo * p.Hi < 0)
    p.ZeroY = common::ScaleToPixels(0, p.Lo, p.Hi, p.CurveArea.Bottom, p.CurveArea.Top);
  p.ValueAxis = DrawValueAxis(p.ValueScaleArea, 1, "%", p.Hi, p.Lo);
  p.StepAxis = DrawStepAxis(p.StepScaleArea, "", steps, 0);
  return p;
}

}  // namespace workflow_ui
