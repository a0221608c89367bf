/*
 * Runs the main window with the network windows installed into it. The tests check that the events
 * generator, an editor result past the input limit, a network read from files and the weights
 * dialog each reach the model list, the "N Hidden" and scheme controls and the network diagram.
 * Modal dialogs are answered by handlers armed on the fixture's scope before the button method is
 * called.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <optional>
#include <vector>

#include "natal/EventRecord.h"
#include "natal/ui/GeneratorDialog.h"
#include "test_network_support.h"
#include "workflow/ui/MainWindow.h"
#include "workflow/ui/NetworkDiagram.h"
#include "workflow/ui/NetworkDialogs.h"
#include "workflow/ui/Weights.h"

namespace {

using network_test::WhenModal;
using workflow_ui::TForm1;
using workflow_ui::TNetworkDiagramBox;

// The main window with these windows plugged in, its files in a scratch folder.
class NetworkWindowsInForm : public ::testing::Test {
 protected:
  void SetUp() override { workflow_ui::InstallNetworkWindows(form, dir.path().toStdString()); }
  // The diagram is looked up afresh as a child of the form's diagram host on each call.
  TNetworkDiagramBox* Diagram() const {
    return form.NetworkDiagramHost()->findChild<TNetworkDiagramBox*>();
  }
  QTemporaryDir dir;
  TForm1 form;
  QObject scope;  // ends the waits for modal dialogs with the test
};

TEST_F(NetworkWindowsInForm, GeneratorWithInitialStatesGives669EventsInTheMainWindow) {
  ASSERT_NE(Diagram(), nullptr);
  // Before any model exists, the diagram shows no inputs.
  EXPECT_EQ(Diagram()->Inputs(), 0);
  using Generator = natal_ui::TNeuroNeuroNetMaster1;
  WhenModal<Generator>(&scope, [](Generator* d) { d->OkButton()->click(); });
  form.SpeedButton2Click();
  EXPECT_EQ(form.Study().EventCount(), 669);
  EXPECT_EQ(form.Controls().Models->count(), 669);
  ASSERT_NE(form.Study().FNet, nullptr);
  EXPECT_EQ(form.Study().FNet->LayerSize(1), 669);
  EXPECT_EQ(Diagram()->Inputs(), 669);
  EXPECT_EQ(Diagram()->Hidden(), 24);
}

// More events than a network has inputs (the 669-event model opened 18
// times): no network, and the diagram and the groups page say why.
TEST_F(NetworkWindowsInForm, AModelPastTheInputLimitShowsThatThereIsNoNetwork) {
  natal::TEvRecord event = natal::TEvRecord::Default(natal::ekPosition);
  event.Position.P1 = natal::TEvSet{1};
  event.Position.P3 = natal::TEvSet{1};
  // The hook stands in for the editor dialog and returns 12001 copies of one position event, which
  // is past the limit named in the diagram's message.
  form.Hooks().Editor = [&](TForm1&) {
    return std::optional<std::vector<natal::TEvRecord>>(std::vector(12001, event));
  };
  form.SpeedButton14Click();
  EXPECT_EQ(form.Study().EventCount(), 12001);
  EXPECT_EQ(form.Study().FNet, nullptr);
  ASSERT_NE(Diagram(), nullptr);
  EXPECT_TRUE(Diagram()->Problem().contains("12000 inputs")) << Diagram()->Problem().toStdString();
  // Learn and the step warning are refreshed by the timer, so they are read after Timer1Timer.
  form.Timer1Timer();
  EXPECT_FALSE(form.Controls().Learn->isEnabled());
  EXPECT_EQ(form.Controls().StepWarning->text(), Diagram()->Problem());
  EXPECT_FALSE(form.Controls().StepWarning->isHidden());
  // Clearing the model brings back a network and empties the diagram's message.
  form.Controls().ClearModel->click();
  EXPECT_NE(form.Study().FNet, nullptr);
  EXPECT_TRUE(Diagram()->Problem().isEmpty());
}

TEST_F(NetworkWindowsInForm, ReadNNShowsModelHiddenCountAndSchemeWithoutRebuilding) {
  workflow::TStudy writer(8);
  network_test::MakeModel(writer, {{0, 1}, {1, 2}, {4, 5}, {6, 10}}, 1);
  writer.SetScheme(1);
  writer.RebuildNetwork();
  ASSERT_TRUE(workflow_ui::WriteNetworkTo(nullptr, writer, dir.filePath("pair")));

  WhenModal<workflow_ui::TWKestrovaWriteNN>(&scope, [](workflow_ui::TWKestrovaWriteNN* d) {
    d->FileList()->setCurrentRow(0);
    // OK is enabled by hand instead of waiting for the selection timer.
    d->OkButton()->setEnabled(true);
    d->OkButton()->click();
  });
  form.ReadNNClick();
  const workflow::TStudy& study = form.Study();
  ASSERT_NE(study.FNet, nullptr);
  EXPECT_EQ(form.Controls().Models->count(), 4);
  // The spin box and the combo show the hidden count and scheme read from the files.
  EXPECT_EQ(form.Controls().NHidden->value(), 1);
  EXPECT_EQ(form.Controls().Scheme->currentIndex(), 1);
  // Still the file's weights: showing "N Hidden" built no new network.
  for (int slot = 1; slot <= 4; ++slot)
    EXPECT_EQ(study.FNet->GetConnection(2, 1, slot).Weight,
              writer.FNet->GetConnection(2, 1, slot).Weight);
  EXPECT_EQ(Diagram()->Inputs(), 4);
  EXPECT_EQ(Diagram()->Hidden(), 1);

  // "Weights" shows that network.
  int rows = 0;
  WhenModal<workflow_ui::TWNeuroWeights>(&scope, [&rows](workflow_ui::TWNeuroWeights* w) {
    rows = w->SummaryGrid()->rowCount();
    w->reject();
  });
  form.WeightsClick();
  EXPECT_EQ(rows, 5);
}

}  // namespace
