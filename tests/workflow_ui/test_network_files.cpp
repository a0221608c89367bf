/*
 * Exercises the network file pair, where .NN1 holds the network and .NN2 the model as
 * FModel.SaveToFile writes it, through the read dialog, the save dialog and the direct read and
 * write calls. Modal dialogs are driven by handlers armed before the call that opens them, and
 * every file lives in the fixture's scratch folder. The tests check which pairs the read dialog
 * lists and where the save dialog writes. They also check what a read carries into a study, and
 * that a damaged, blocked or cancelled read, or a cancelled generator, leaves the study's network
 * and model as they were.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <filesystem>
#include <fstream>

#include "natal/ui/GeneratorDialog.h"
#include "test_network_support.h"
#include "workflow/BusyScope.h"
#include "workflow/ui/NetworkDialogs.h"

namespace {

namespace fs = std::filesystem;
using network_test::MakeModel;
using network_test::WhenModal;
using workflow::TStudy;
using workflow_ui::TReadNNOutcome;
using workflow_ui::TWKestrovaWriteNN;

class NetworkFiles : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const {
    return dir.filePath(QString::fromStdString(name)).toStdString();
  }
  void Touch(const std::string& name) const { std::ofstream(PathOf(name)) << "x"; }
  // "Read NN" choosing the first listed pair; message boxes are answered and
  // their text kept in `message`.
  TReadNNOutcome ReadFirstPair(TStudy& study) {
    TWKestrovaWriteNN dialog;
    dialog.SetFolder(dir.path().toStdString());
    WhenModal<TWKestrovaWriteNN>(&dialog, [this, &dialog](TWKestrovaWriteNN* read) {
      // With nothing listed, the dialog is rejected, so the read returns without a file being
      // chosen.
      if (read->FileList()->count() == 0) return read->reject();
      read->FileList()->setCurrentRow(0);
      // Armed before OK is clicked, so a message box raised by the read is answered, and its text
      // is stored for the test to check.
      WhenModal<QMessageBox>(&dialog, [this](QMessageBox* box) {
        message = box->text().toStdString();
        box->accept();
      });
      // OK is enabled by hand rather than waiting for the dialog's timer, which enables it after a
      // selection.
      read->OkButton()->setEnabled(true);
      read->OkButton()->click();
    });
    return workflow_ui::ReadNetworkWithDialog(nullptr, study, dialog);
  }
  QTemporaryDir dir;
  std::string message;
};

TEST_F(NetworkFiles, ReadDialogOffersOnlyCompletePairsAndEnablesOkWithASelection) {
  // Only "a" has both halves. The lone .NN1, the lone .NN2 and the .HYP file must not be listed,
  // and a pair is listed by its .NN1 name.
  for (const char* name : {"a.NN1", "a.NN2", "b.NN1", "c.NN2", "d.HYP"}) Touch(name);
  TWKestrovaWriteNN dialog;
  EXPECT_EQ(dialog.windowTitle(), "Read Neuro Net");
  EXPECT_EQ(dialog.size(), QSize(406, 287));
  dialog.SetFolder(dir.path().toStdString());
  dialog.show();
  ASSERT_EQ(dialog.FileList()->count(), 1);
  EXPECT_EQ(dialog.FileList()->item(0)->text(), "a.NN1");
  EXPECT_FALSE(dialog.OkButton()->isEnabled());

  dialog.FileList()->setCurrentRow(0);
  // The 300 ms timer enables OK.
  EXPECT_TRUE(testing_support::WaitUntil([&] { return dialog.OkButton()->isEnabled(); }));
  EXPECT_EQ(dialog.SelectedPath(), PathOf("a.NN1"));
  dialog.FileList()->clearSelection();
  EXPECT_TRUE(testing_support::WaitUntil([&] { return !dialog.OkButton()->isEnabled(); }));

  // Shown again, it lists the folder as it is then.
  dialog.hide();
  // Completing the "b" pair between showings makes it appear, so the list is rebuilt when the
  // dialog is shown, not only in SetFolder.
  Touch("b.NN2");
  dialog.show();
  EXPECT_EQ(dialog.FileList()->count(), 2);
}

// The two extensions are appended to the chosen name unless it ends in one
// of them: a name with a dot (a month) keeps all of it.
TEST_F(NetworkFiles, WriteThroughTheSaveDialogWritesBothFilesBesideTheWholeName) {
  TStudy study(7);
  // The last argument of MakeModel sets the hidden count, as the reader tests below show by
  // reading HiddenCount back.
  MakeModel(study, {{0, 1}, {1, 2}, {4, 5}}, 4);
  QObject scope;  // ends the wait with the test
  WhenModal<QFileDialog>(&scope, [this](QFileDialog* files) {
    testing_support::ChooseFile(files, QString::fromStdString(PathOf("study.2024-05")));
  });
  EXPECT_TRUE(workflow_ui::WriteNetworkWithDialog(nullptr, study, dir.path()));
  EXPECT_TRUE(fs::exists(PathOf("study.2024-05.NN1")));
  EXPECT_TRUE(fs::exists(PathOf("study.2024-05.NN2")));
  // Neither a shortened name nor a file under the bare chosen name is written.
  EXPECT_FALSE(fs::exists(PathOf("study.NN1")));
  EXPECT_FALSE(fs::exists(PathOf("study.2024-05")));

  // Without a network nothing is asked and nothing written.
  TStudy empty;
  // An empty study has no network, so the call returns false without opening a dialog; no handler
  // is armed for one.
  EXPECT_FALSE(workflow_ui::WriteNetworkWithDialog(nullptr, empty, dir.path()));
}

TEST_F(NetworkFiles, ReadBringsNetworkModelHiddenCountAndSchemeWithoutRebuilding) {
  TStudy writer(3);
  MakeModel(writer, {{0, 1}, {1, 2}, {4, 5}, {6, 10}}, 1);
  writer.SetScheme(1);  // "Simple Linear"
  writer.RebuildNetwork();
  ASSERT_TRUE(workflow_ui::WriteNetworkTo(nullptr, writer, QString::fromStdString(PathOf("pair"))));

  TStudy reader(11);
  // The reader starts with a different model, hidden count and LearnYesW, so every value checked
  // afterwards can only have come from the files.
  MakeModel(reader, {{2, 3}}, 24);
  reader.FSummary.LearnYesW = 80;
  ASSERT_EQ(ReadFirstPair(reader), TReadNNOutcome::Read);
  ASSERT_NE(reader.FNet, nullptr);
  EXPECT_EQ(reader.FModel.Count(), 4);
  EXPECT_EQ(reader.FNet->LayerSize(1), 4);
  EXPECT_EQ(reader.FOptions.HiddenCount, 1);
  EXPECT_EQ(reader.SchemeIndex(), 1);
  EXPECT_EQ(reader.FSummary.DontKnowLevel, writer.FSummary.DontKnowLevel);
  // The weights are the file's, not new random ones.
  for (int slot = 1; slot <= 4; ++slot)
    EXPECT_EQ(reader.FNet->GetConnection(2, 1, slot).Weight,
              writer.FNet->GetConnection(2, 1, slot).Weight);
  EXPECT_EQ(reader.FSummary.LearnYesW,
            writer.FSummary.LearnYesW);  // the header's, not the 80 before
}

TEST_F(NetworkFiles, DamagedNetworkFileIsReportedAndLeavesNoNetwork) {
  TStudy writer(5);
  MakeModel(writer, {{0, 1}, {1, 2}, {4, 5}}, 6);
  writer.SetScheme(1);
  writer.RebuildNetwork();
  ASSERT_TRUE(workflow_ui::WriteNetworkTo(nullptr, writer, QString::fromStdString(PathOf("good"))));
  std::ifstream in(PathOf("good.NN1"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 200u);

  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"empty", ""},
      {"header only", bytes.substr(0, 80)},
      {"cut in the connections", bytes.substr(0, bytes.size() - 30)},
      {"not a network", std::string(bytes.size(), '\xEE')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the good pair leaves the broken pair as the only one listed, so ReadFirstPair picks
    // it.
    for (const char* name : {"good.NN1", "good.NN2"}) fs::remove(PathOf(name));
    std::ofstream(PathOf("broken.NN1"), std::ios::binary) << c.content;
    // The model half is written valid, so each case damages only the network half.
    writer.FModel.SaveToFile(PathOf("broken.NN2"));

    TStudy reader(9);
    MakeModel(reader, {{2, 3}, {3, 4}}, 24);
    const neural::TNetSettings settingsBefore = reader.FSettings;
    message.clear();
    EXPECT_EQ(ReadFirstPair(reader), TReadNNOutcome::Failed);
    EXPECT_EQ(reader.FNet, nullptr);
    EXPECT_EQ(reader.FModel.Count(), 2);  // the model stays as it was
    EXPECT_EQ(reader.FOptions.HiddenCount, 24);
    EXPECT_EQ(reader.FSettings, settingsBefore);  // no activation kinds from a half-read header
    // The reported message must name the damaged file.
    EXPECT_NE(message.find("broken.NN1"), std::string::npos) << message;
  }
}

TEST_F(NetworkFiles, ReadUnderARunningOperationLeavesTheNetworkInUse) {
  std::ofstream(PathOf("broken.NN1"), std::ios::binary) << "not a network";
  TStudy study;
  MakeModel(study, {{0, 1}, {1, 2}}, 3);
  study.FModel.SaveToFile(PathOf("broken.NN2"));
  const neural::TNeuroNet* inUse = study.FNet.get();
  // While the busy scope lives, ReadNetworkPair returns false and the network in use is not
  // replaced.
  const workflow::TBusyScope running(study);
  EXPECT_FALSE(workflow_ui::ReadNetworkPair(study, PathOf("broken.NN1")));
  EXPECT_EQ(study.FNet.get(), inUse);
}

TEST_F(NetworkFiles, CancelledReadChangesNothing) {
  Touch("a.NN1");
  Touch("a.NN2");
  TStudy study;
  MakeModel(study, {{0, 1}}, 3);
  const neural::TNeuroNet* before = study.FNet.get();
  TWKestrovaWriteNN dialog;
  dialog.SetFolder(dir.path().toStdString());
  WhenModal<TWKestrovaWriteNN>(&dialog, [](TWKestrovaWriteNN* d) { d->CancelButton()->click(); });
  EXPECT_EQ(workflow_ui::ReadNetworkWithDialog(nullptr, study, dialog), TReadNNOutcome::Cancelled);
  EXPECT_EQ(study.FNet.get(), before);
}

TEST_F(NetworkFiles, GeneratorWithInitialStatesFeedsTheStudy669Events) {
  TStudy study(2);
  MakeModel(study, {{0, 1}, {1, 2}}, 24);
  natal_ui::TGeneratorMemory memory;
  const std::string folder = dir.path().toStdString();

  QObject scope;  // ends the waits with the test
  using Generator = natal_ui::TNeuroNeuroNetMaster1;
  // The same generator memory serves both runs. Cancelling first must leave the two-entry model
  // and its network untouched.
  WhenModal<Generator>(&scope, [](Generator* d) { d->CancelButton()->click(); });
  const neural::TNeuroNet* before = study.FNet.get();
  EXPECT_FALSE(workflow_ui::RunEventsGenerator(nullptr, study, memory, folder));
  EXPECT_EQ(study.FModel.Count(), 2);
  EXPECT_EQ(study.FNet.get(), before);

  WhenModal<Generator>(&scope, [](Generator* d) { d->OkButton()->click(); });
  EXPECT_TRUE(workflow_ui::RunEventsGenerator(nullptr, study, memory, folder));
  EXPECT_EQ(study.FModel.Count(), 669);
  ASSERT_NE(study.FNet, nullptr);
  EXPECT_EQ(study.FNet->LayerSize(1), 669);
  EXPECT_EQ(study.FNet->LayerSize(2), 24);
  // The generator also writes NatModel.$$$ into the folder it was given.
  EXPECT_TRUE(fs::exists(PathOf("NatModel.$$$")));
}

}  // namespace
