#pragma once
// The network diagram of the box "Neure Net": three columns (inputs, hidden
// neurons, the output), each with its count as caption, its neurons as small
// circles on the column's right edge, and two red lines joining the ends of
// neighbouring columns. NetworkDiagramGeometry computes every position (no
// display needed); PaintNetworkDiagram and TNetworkDiagramBox only draw them.

#include <QWidget>
#include <array>
#include <string>
#include <vector>

class QPainter;

namespace workflow_ui {

struct TDiagramPoint {
  int X = 0, Y = 0;
  friend bool operator==(const TDiagramPoint&, const TDiagramPoint&) = default;
};

struct TDiagramLine {
  TDiagramPoint A, B;
  friend bool operator==(const TDiagramLine&, const TDiagramLine&) = default;
};

struct TDiagramColumn {
  int Count = 0;
  std::string Caption;              // "<n> inputs", "<n> neurons", "<n> outs"
  int Left = 0, Right = 0;          // pixels; the neurons sit on Right
  int Top = 0, Bottom = 0;          // the drawing area's height
  int SpanTop = 0, SpanBottom = 0;  // the vertical span of the neurons
  TDiagramPoint CaptionTop;         // top centre of the caption
  // The caption's room across: clear of the neurons of this column (at
  // Right) and of the column before (at Left); a wider caption is drawn
  // smaller so that no neuron overprints it.
  int CaptionLeft = 0, CaptionRight = 0;
  std::vector<TDiagramPoint> Neurons;  // circle centres, top to bottom
};

struct TNetworkDiagram {
  bool Empty = true;  // no events: nothing is drawn
  int Width = 0, Height = 0;
  std::array<TDiagramColumn, 3> Columns;
  std::vector<TDiagramLine> Lines;  // top ends, then bottom ends, per column pair
};

// Margin around the drawing area and the circles' diameter, pixels.
inline constexpr int DiagramMargin = 10;
inline constexpr int NeuronDiameter = 4;
inline constexpr int CaptionOffset = 5;

// The diagram of a box `width` x `height` for a network of `inputs` inputs
// (the model's events), `hidden` hidden neurons ("N Hidden") and `outputs`
// outputs. Empty when there are no inputs. The output column's span runs from
// 30 % to 60 % of the column's height counted from the bottom; the other
// columns are centred, (count - 1) / (M - 1) of the height (rounded), M the
// largest count. A single neuron sits at the middle of its column.
TNetworkDiagram NetworkDiagramGeometry(int width, int height, int inputs, int hidden,
                                       int outputs = 1);

// Draws a computed diagram: white background, captions in Arial, blue
// circles filled yellow, red lines.
void PaintNetworkDiagram(QPainter& painter, const TNetworkDiagram& diagram);

// A box that shows the diagram of the counts it was given.
class TNetworkDiagramBox : public QWidget {
  Q_OBJECT
 public:
  explicit TNetworkDiagramBox(QWidget* parent = nullptr);
  // The model's number of events and "N Hidden"; repaints.
  void SetCounts(int inputs, int hidden);
  // Why there is no network; when not empty the box shows this text
  // instead of a diagram. Repaints.
  void SetProblem(const QString& problem);
  int Inputs() const { return inputs_; }
  int Hidden() const { return hidden_; }
  const QString& Problem() const { return problem_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int inputs_ = 0;
  int hidden_ = 0;
  QString problem_;
};

}  // namespace workflow_ui
