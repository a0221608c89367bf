/*
 * Computes and paints a three-column picture of a network: inputs, hidden neurons and outputs.
 * NetworkDiagramGeometry turns a box size and three counts into a TNetworkDiagram of pixel
 * positions, with no painting involved. PaintNetworkDiagram only draws that result.
 * TNetworkDiagramBox stores the counts and a problem text and schedules a repaint when either
 * changes. On each paint it recomputes the geometry from its current size, so a resize needs no
 * extra call, and a non-empty problem text replaces the diagram entirely.
 */
#include "workflow/ui/NetworkDiagram.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace workflow_ui {

namespace {

// Indexed by column position 0..2, so the order must match the order of Columns.
constexpr std::array<const char*, 3> CaptionSuffix = {" inputs", " neurons", " outs"};

// Fills c.Neurons and is called only with Count > 0, after Right, Top, Bottom and the span are
// set. Neurons are spread evenly from SpanTop to SpanBottom, with rounding for each neuron, so the
// two ends land exactly on the span. Example: span 35..85 with 3 neurons gives step 25 and Y
// values 35, 60, 85.
void PlaceNeurons(TDiagramColumn& c) {
  // A single neuron ignores the span and sits at the column's vertical middle, which also avoids
  // dividing by Count - 1 = 0.
  if (c.Count == 1) {
    c.Neurons.push_back({c.Right, c.Top + (c.Bottom - c.Top) / 2});
    return;
  }
  const double step = static_cast<double>(c.SpanBottom - c.SpanTop) / (c.Count - 1);
  c.Neurons.reserve(static_cast<std::size_t>(c.Count));
  for (int k = 0; k < c.Count; ++k)
    c.Neurons.push_back({c.Right, c.SpanTop + static_cast<int>(std::lround(k * step))});
}

}  // namespace

TNetworkDiagram NetworkDiagramGeometry(int width, int height, int inputs, int hidden, int outputs) {
  TNetworkDiagram d;
  d.Width = width;
  d.Height = height;
  // With no inputs the result keeps Empty true and zeroed columns, which the painter treats as
  // nothing to draw.
  if (inputs < 1) return d;
  d.Empty = false;
  // Negative hidden or output counts become 0, which gives a column with a caption but no neurons.
  const std::array<int, 3> counts = {inputs, std::max(hidden, 0), std::max(outputs, 0)};
  const int largest = *std::max_element(counts.begin(), counts.end());
  // Clamped at 0 so that a box smaller than twice the margin yields zero-size columns instead of
  // negative ones.
  const int areaWidth = std::max(width - 2 * DiagramMargin, 0);
  const int areaHeight = std::max(height - 2 * DiagramMargin, 0);
  // Integer division: the leftover 0 to 2 pixels fall to the right of the third column.
  const int columnWidth = areaWidth / 3;
  const int top = DiagramMargin, bottom = DiagramMargin + areaHeight;

  for (std::size_t i = 0; i < counts.size(); ++i) {
    TDiagramColumn& c = d.Columns[i];
    c.Count = counts[i];
    c.Caption = std::to_string(c.Count) + CaptionSuffix[i];
    c.Left = DiagramMargin + static_cast<int>(i) * columnWidth;
    c.Right = c.Left + columnWidth;
    c.Top = top;
    c.Bottom = bottom;
    c.CaptionTop = {c.Left + columnWidth / 2, top + CaptionOffset};
    // The caption room stays clear of the circles by NeuronDiameter + 1 on each side. The min and
    // max keep CaptionLeft <= CaptionTop.X <= CaptionRight, so the room never goes negative, even
    // in very narrow columns.
    c.CaptionLeft = std::min(c.Left + NeuronDiameter + 1, c.CaptionTop.X);
    c.CaptionRight = std::max(c.Right - NeuronDiameter - 1, c.CaptionTop.X);
    // The output column gets a fixed band from 60 % down to 30 % of the area height above the
    // bottom, whatever its count. Example: area height 100 with bottom 110 gives span 50..80.
    if (i == 2) {
      c.SpanTop = bottom - static_cast<int>(std::lround(0.6 * areaHeight));
      c.SpanBottom = bottom - static_cast<int>(std::lround(0.3 * areaHeight));
    } else {
      // Other columns get a span proportional to (Count - 1) / (largest - 1), centred vertically.
      // Example: largest 5, Count 3, area height 100 gives span 50 and SpanTop 10 + 25 = 35. A
      // column with 0 or 1 neuron, or counts that are all at most 1, gets span 0 at the middle.
      const int span = largest > 1 && c.Count > 0
                           ? static_cast<int>(std::lround(static_cast<double>(c.Count - 1) /
                                                          (largest - 1) * areaHeight))
                           : 0;
      c.SpanTop = top + (areaHeight - span) / 2;
      c.SpanBottom = c.SpanTop + span;
    }
    if (c.Count > 0) PlaceNeurons(c);
  }
  // Two lines for each pair of neighbouring columns, 4 in all, join the span ends on one column's
  // right edge to those on the next. A column with span 0 makes both of its lines meet in one
  // point.
  for (std::size_t i = 1; i < d.Columns.size(); ++i) {
    const TDiagramColumn& a = d.Columns[i - 1];
    const TDiagramColumn& b = d.Columns[i];
    d.Lines.push_back({{a.Right, a.SpanTop}, {b.Right, b.SpanTop}});
    d.Lines.push_back({{a.Right, a.SpanBottom}, {b.Right, b.SpanBottom}});
  }
  return d;
}

void PaintNetworkDiagram(QPainter& painter, const TNetworkDiagram& d) {
  // An empty diagram leaves the painter untouched, without even the white background.
  if (d.Empty) return;
  // save and restore enclose every pen, brush, font and hint change, so the caller's painter state
  // is kept.
  painter.save();
  painter.fillRect(QRect(0, 0, d.Width, d.Height), Qt::white);
  painter.setPen(QPen(Qt::red, 1));
  for (const TDiagramLine& l : d.Lines) painter.drawLine(l.A.X, l.A.Y, l.B.X, l.B.Y);
  // Antialiasing is on only for the circles, so the lines and caption boxes stay pixel-aligned.
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(Qt::blue, 1));
  painter.setBrush(Qt::yellow);
  const double r = NeuronDiameter / 2.0;
  for (const TDiagramColumn& c : d.Columns)
    for (const TDiagramPoint& p : c.Neurons) painter.drawEllipse(QPointF(p.X, p.Y), r, r);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The captions last, on white, within their room: no line or neuron
  // crosses them.
  for (const TDiagramColumn& c : d.Columns) {
    const QString caption = QString::fromStdString(c.Caption);
    const int room = c.CaptionRight - c.CaptionLeft;
    QFont font("Arial");
    font.setPixelSize(12);
    // Shrinks the font one pixel at a time, from 12 down to a floor of 7 px, while the caption is
    // wider than its room. A caption still too wide at 7 px is cut off by the box width below.
    for (int px = 12; px > 7 && QFontMetrics(font).horizontalAdvance(caption) > room; --px)
      font.setPixelSize(px - 1);
    const QFontMetrics fm(font);
    painter.setFont(font);
    // w never exceeds room. The clamp centres the box on CaptionTop.X but keeps it inside
    // CaptionLeft..CaptionRight, and the max keeps clamp's lower bound from exceeding its upper
    // one.
    const int w = std::min(fm.horizontalAdvance(caption), room);
    const int left = std::clamp(c.CaptionTop.X - w / 2, c.CaptionLeft,
                                std::max(c.CaptionLeft, c.CaptionRight - w));
    const QRect box(left, c.CaptionTop.Y, w, fm.height());
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, caption);
  }
  painter.restore();
}

// The minimum size leaves a 100 x 60 drawing area inside the margins.
TNetworkDiagramBox::TNetworkDiagramBox(QWidget* parent) : QWidget(parent) {
  setObjectName("NeureNet");
  setMinimumSize(120, 80);
}

// Only stores the counts, since the geometry is built in paintEvent. The output count stays at
// NetworkDiagramGeometry's default of 1.
void TNetworkDiagramBox::SetCounts(int inputs, int hidden) {
  inputs_ = inputs;
  hidden_ = hidden;
  update();
}

void TNetworkDiagramBox::SetProblem(const QString& problem) {
  problem_ = problem;
  update();
}

// The problem text takes precedence: it is drawn red, centred and word-wrapped inside the margins,
// with no diagram.
void TNetworkDiagramBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!problem_.isEmpty()) {
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::red);
    painter.drawText(rect().adjusted(DiagramMargin, DiagramMargin, -DiagramMargin, -DiagramMargin),
                     Qt::AlignCenter | Qt::TextWordWrap, problem_);
    return;
  }
  PaintNetworkDiagram(painter, NetworkDiagramGeometry(width(), height(), inputs_, hidden_));
}

}  // namespace workflow_ui
