#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "workflow/ui/NetworkDiagram.h"

namespace {

using workflow_ui::NetworkDiagramGeometry;
using workflow_ui::TDiagramLine;
using workflow_ui::TDiagramPoint;

TEST(NetworkDiagram, ColumnsSpansNeuronsAndLines) {
  // Box 320 x 220: area 300 x 200 from (10, 10), columns 100 wide.
  // Counts 3, 5, 1 (M = 5): the inputs span 2/4 of 200 = 100, centred
  // (60..160); the hidden neurons the whole height (10..210); the output
  // span 30 % to 60 % from the bottom (90..150), its neuron at the middle.
  const auto d = NetworkDiagramGeometry(320, 220, 3, 5);
  ASSERT_FALSE(d.Empty);
  const auto& [in, hidden, out] = d.Columns;
  EXPECT_EQ(in.Caption, "3 inputs");
  EXPECT_EQ(hidden.Caption, "5 neurons");
  EXPECT_EQ(out.Caption, "1 outs");
  EXPECT_EQ(in.CaptionTop, (TDiagramPoint{60, 15}));
  EXPECT_EQ(out.CaptionTop, (TDiagramPoint{260, 15}));
  EXPECT_EQ(in.Neurons, (std::vector<TDiagramPoint>{{110, 60}, {110, 110}, {110, 160}}));
  EXPECT_EQ(hidden.Neurons,
            (std::vector<TDiagramPoint>{{210, 10}, {210, 60}, {210, 110}, {210, 160}, {210, 210}}));
  EXPECT_EQ(out.SpanTop, 90);
  EXPECT_EQ(out.SpanBottom, 150);
  EXPECT_EQ(out.Neurons, (std::vector<TDiagramPoint>{{310, 110}}));
  const std::vector<TDiagramLine> lines = {{{110, 60}, {210, 10}},
                                           {{110, 160}, {210, 210}},
                                           {{210, 10}, {310, 90}},
                                           {{210, 210}, {310, 150}}};
  EXPECT_EQ(d.Lines, lines);
}

TEST(NetworkDiagram, EdgeCounts) {
  // No events: nothing is drawn, whatever "N Hidden" says.
  EXPECT_TRUE(NetworkDiagramGeometry(300, 200, 0, 24).Empty);
  // Every count 1: no span to divide, each neuron at its column's middle.
  const auto ones = NetworkDiagramGeometry(320, 220, 1, 1);
  ASSERT_FALSE(ones.Empty);
  for (const auto& c : ones.Columns) {
    ASSERT_EQ(c.Neurons.size(), 1u);
    EXPECT_EQ(c.Neurons[0].Y, 110);
  }
  EXPECT_EQ(ones.Columns[0].SpanTop, ones.Columns[0].SpanBottom);
  // Many inputs in a small box: all neurons inside the drawing area.
  const auto many = NetworkDiagramGeometry(90, 60, 669, 24);
  ASSERT_EQ(many.Columns[0].Neurons.size(), 669u);
  EXPECT_EQ(many.Columns[0].Neurons.front().Y, 10);
  EXPECT_EQ(many.Columns[0].Neurons.back().Y, 50);
  // The hidden column, 24 of 669, spans (23 / 668) of 40 pixels, rounded.
  EXPECT_EQ(many.Columns[1].SpanBottom - many.Columns[1].SpanTop, 1);
  // A box smaller than its margins gives no negative sizes.
  const auto tiny = NetworkDiagramGeometry(8, 8, 3, 2);
  EXPECT_EQ(tiny.Columns[2].Right - tiny.Columns[0].Left, 0);
}

TEST(NetworkDiagram, BoxPaintsTheGeometry) {
  workflow_ui::TNetworkDiagramBox box;
  box.resize(320, 220);
  QImage empty(box.size(), QImage::Format_RGB32);
  empty.fill(Qt::black);
  box.render(&empty);
  EXPECT_NE(empty.pixelColor(5, 5), QColor(Qt::white));  // nothing drawn without events

  box.SetCounts(3, 5);
  QImage image(box.size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  box.render(&image);
  EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(110, 110), QColor(Qt::yellow));  // inside an input neuron
  bool red = false;                                           // on the line (210, 10) - (310, 90)
  for (int y = 49; y <= 51; ++y) red = red || image.pixelColor(260, y) == QColor(Qt::red);
  EXPECT_TRUE(red);
}

}  // namespace
