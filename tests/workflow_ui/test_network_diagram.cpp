#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <utility>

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

// No caption is overprinted by neurons: each caption's room leaves out the
// neuron columns on both its sides, and what is painted there is text, not
// the blue of a neuron, also for 264 inputs in the default window's box.
TEST(NetworkDiagram, CaptionsStayClearOfTheNeurons) {
  for (const auto& [w, h] : {std::pair{250, 330}, std::pair{320, 220}, std::pair{600, 400}}) {
    SCOPED_TRACE(w);
    const auto d = NetworkDiagramGeometry(w, h, 264, 24);
    for (const auto& c : d.Columns) {
      EXPECT_LE(c.CaptionLeft, c.CaptionTop.X);
      EXPECT_GE(c.CaptionRight, c.CaptionTop.X);
      for (const auto& other : d.Columns)
        for (const TDiagramPoint& n : other.Neurons)
          EXPECT_FALSE(n.X + workflow_ui::NeuronDiameter / 2 >= c.CaptionLeft &&
                       n.X - workflow_ui::NeuronDiameter / 2 <= c.CaptionRight)
              << c.Caption << " and a neuron at " << n.X;
    }
    workflow_ui::TNetworkDiagramBox box;
    box.resize(w, h);
    box.SetCounts(264, 24);
    QImage image(box.size(), QImage::Format_RGB32);
    box.render(&image);
    for (const auto& c : d.Columns) {
      int black = 0, blue = 0;
      for (int y = c.CaptionTop.Y; y < c.CaptionTop.Y + 14; ++y)
        for (int x = c.CaptionLeft; x <= c.CaptionRight; ++x) {
          const QColor p = image.pixelColor(x, y);
          black += p.red() < 100 && p.green() < 100 && p.blue() < 100;
          blue += p == QColor(Qt::blue);
        }
      EXPECT_GT(black, 20) << c.Caption;  // the caption is there
      EXPECT_EQ(blue, 0) << c.Caption;    // and nothing drawn over it
    }
  }
}

// Without a network the box says why instead of drawing one.
TEST(NetworkDiagram, AProblemIsShownInsteadOfADiagram) {
  workflow_ui::TNetworkDiagramBox box;
  box.resize(320, 220);
  box.SetCounts(12001, 24);
  box.SetProblem("No network: the model has 12001 events");
  QImage image(box.size(), QImage::Format_RGB32);
  box.render(&image);
  int red = 0, yellow = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      red += image.pixelColor(x, y).red() > 150 && image.pixelColor(x, y).green() < 100;
      yellow += image.pixelColor(x, y) == QColor(Qt::yellow);
    }
  EXPECT_GT(red, 20);    // the text
  EXPECT_EQ(yellow, 0);  // no neuron
  box.SetProblem(QString());
  box.render(&image);
  EXPECT_EQ(box.Problem(), QString());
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
