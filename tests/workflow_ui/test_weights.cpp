/*
 * Tests the weights window against a three-event study whose connection weights are set by hand,
 * so the expected order of every list is known in advance. The fixture builds the model and
 * network with MakeModel and then overwrites each connection through SetWeight. Each test opens
 * TWNeuroWeights on that study and reads its summary grid, its hidden-neuron list and the input
 * grid of the selected neuron. A last test removes the network and checks that the window shows
 * only the summary header.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>

#include "natal/EventText.h"
#include "natal/Glyphs.h"
#include "test_network_support.h"
#include "workflow/ui/Weights.h"

namespace {

using network_test::MakeModel;
using workflow::TStudy;
using workflow_ui::TWNeuroWeights;

// Sets the weight of hidden neuron h (layer 2) from input s, or of the
// output neuron (layer 3) from hidden neuron s.
void SetWeight(neural::TNeuroNet& net, int layer, int neuron, int source, double w) {
  // Slots are 1-based and are searched for a matching source index, so the test does not depend on
  // the order in which the net stores its connections.
  for (int slot = 1; slot <= net.ConnectionCount(layer, neuron); ++slot) {
    neural::TConnection c = net.GetConnection(layer, neuron, slot);
    if (c.SourceIndex != source) continue;
    c.Weight = w;
    ASSERT_TRUE(net.SetConnection(layer, neuron, slot, c));
    return;
  }
  // Reached only when no slot of that neuron comes from the given source.
  FAIL() << "no connection " << layer << "/" << neuron << " from " << source;
}

// Expected texts come from the event itself, rendered the way the window shows events, rather than
// from fixed strings.
QString Shown(const natal::TEvRecord& e) {
  return QString::fromStdString(natal::EventTextToUtf8(natal::EventText(e)));
}

// Three events, three hidden neurons, weights chosen so that event 2 alone
// gives the highest answer, then event 1, then event 3; the output neuron
// weighs hidden neuron 1 most, then 3, then 2.
class Weights : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeModel(study, {{0, 1}, {1, 2}, {4, 5}}, 3);
    neural::TNeuroNet& net = *study.FNet;
    // Row h-1 holds hidden neuron h's weights from inputs 1 to 3; hidden neuron 2 gets all zeros,
    // and its output weight below is zero too.
    const double in[3][3] = {{0.2, 3.0, -2.0}, {0, 0, 0}, {0.5, -0.1, 0.05}};
    for (int h = 1; h <= 3; ++h)
      for (int s = 1; s <= 3; ++s) SetWeight(net, 2, h, s, in[h - 1][s - 1]);
    // Output weights 1.0, 0.0 and -0.3 for hidden neurons 1, 2 and 3 give the list order 1, 3, 2
    // that the second test expects.
    SetWeight(net, 3, 1, 1, 1.0);
    SetWeight(net, 3, 1, 2, 0.0);
    SetWeight(net, 3, 1, 3, -0.3);
  }
  TStudy study{4};
};

TEST_F(Weights, SummaryGridHasAHeaderRowAndTheStrongestEventFirst) {
  TWNeuroWeights window(study);
  EXPECT_EQ(window.windowTitle(), "Weights");
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window.Tabs()->tabText(0), "Summary input weights");
  EXPECT_EQ(window.Tabs()->tabText(1), "NN Structure");
  window.show();
  QTableWidget* grid = window.SummaryGrid();
  ASSERT_EQ(grid->rowCount(), 4);
  ASSERT_EQ(grid->columnCount(), 2);
  EXPECT_EQ(grid->columnWidth(0), 180);
  EXPECT_EQ(grid->columnWidth(1), 111);
  // Row 0 is the header, so grid row r holds order[r - 1].
  const int order[] = {1, 0, 2};  // event indices, largest answer first
  double previous = 1e9;
  for (int row = 1; row <= 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(grid->item(row, 0)->text(), Shown(study.FModel.Entry(order[row - 1]).Event));
    const QString value = grid->item(row, 1)->text();
    // Counts the characters after the decimal point: "0.53" has size 4 and its point at index 1,
    // so 4 - 1 - 1 = 2.
    EXPECT_EQ(value.size() - value.indexOf('.') - 1, 2) << value.toStdString();  // two decimals
    // Values must not rise down the grid; previous starts at 1e9 so the first row always passes.
    EXPECT_LE(value.toDouble(), previous);
    previous = value.toDouble();
  }
}

TEST_F(Weights, HiddenNeuronsByTheirOutputWeightAndTheInputsOfTheOneClicked) {
  TWNeuroWeights window(study);
  window.show();
  QListWidget* list = window.HiddenList();
  ASSERT_EQ(list->count(), 3);
  // Neurons are ranked by the size of their output weight regardless of sign (1.0, then -0.3, then
  // 0.0), with five decimals in a padded field.
  EXPECT_EQ(list->item(0)->text(), "Neuro-1  W=  1.00000");
  EXPECT_EQ(list->item(1)->text(), "Neuro-3  W= -0.30000");
  EXPECT_EQ(list->item(2)->text(), "Neuro-2  W=  0.00000");
  // Before any row is selected the title shows a placeholder and the input grid has no rows.
  EXPECT_EQ(window.TitlePanel()->text(), "....");
  EXPECT_EQ(window.InputGrid()->rowCount(), 0);

  // Row 1 is hidden neuron 3, so the grid must show its input weights 0.5, -0.1 and 0.05 in model
  // order, unsorted.
  list->setCurrentRow(1);
  EXPECT_EQ(window.TitlePanel()->text(), "Hidden 3");
  QTableWidget* grid = window.InputGrid();
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->columnWidth(0), 180);
  EXPECT_EQ(grid->columnWidth(1), 106);
  const char* weights[] = {"  0.50000", " -0.10000", "  0.05000"};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(grid->item(row, 0)->text(), Shown(study.FModel.Entry(row).Event));
    EXPECT_EQ(grid->item(row, 1)->text(), weights[row]);
  }
}

TEST(WeightsWithoutNetwork, ShowsEmptyLists) {
  TStudy study;
  MakeModel(study, {{0, 1}, {1, 2}}, 3);
  // Resetting FNet keeps the model's two events but leaves no network to read.
  study.FNet.reset();
  TWNeuroWeights window(study);
  window.show();
  EXPECT_EQ(window.SummaryGrid()->rowCount(), 1);  // the header row
  EXPECT_EQ(window.HiddenList()->count(), 0);
}

}  // namespace
