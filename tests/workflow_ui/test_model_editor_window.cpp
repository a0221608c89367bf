// The model editor from the third model button of "Step 2": its events
// reach the model list, the event count and the network; Cancel changes
// nothing; a trained network is discarded only after the question.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <fstream>
#include <sstream>

#include "WindowFixtures.h"
#include "natal/EventText.h"
#include "natal/Glyphs.h"
#include "natal/ui/EditorDialog.h"
#include "natal/ui/ObjSetPicker.h"
#include "workflow/ui/MainWindow.h"
#include "workflow/ui/NetworkDialogs.h"
#include "workflow/ui/TextBox.h"

namespace {

using natal::TEditorPage;
using natal_ui::TDD_ObjSet;
using natal_ui::TWWEv_Iter;
using workflow_ui::TForm1;

// Arms a handler for the next modal dialog opened under context. If that dialog is not a T, the
// test fails and the dialog is rejected, so the modal loop still ends and the test does not hang.
template <class T>
void When(QObject* context, std::function<void(T*)> action) {
  window_test::WhenModal(context, [action = std::move(action)](QDialog* d) {
    auto* dialog = qobject_cast<T*>(d);
    if (!dialog) {
      ADD_FAILURE() << "unexpected dialog " << d->windowTitle().toStdString();
      d->reject();
      return;
    }
    action(dialog);
  });
}

// The handler is armed before the click because the button opens the picker modally and the click
// returns only after it closes. Every box is cleared first, so only the listed elements end up
// checked, whatever the picker showed before.
void Pick(QWidget* context, TWWEv_Iter* editor, TEditorPage page, const char* key,
          std::vector<int> elements) {
  When<TDD_ObjSet>(context, [elements](TDD_ObjSet* picker) {
    for (QCheckBox* box : picker->Boxes()) box->setChecked(false);
    for (int e : elements) picker->BoxOf(e)->setChecked(true);
    picker->OkButton()->click();
  });
  qobject_cast<QPushButton*>(editor->Control(page, key))->click();
}

QString Text(const natal::TEvRecord& r) {
  return QString::fromStdString(natal::EventTextToUtf8(natal::EventText(r)));
}

std::string Bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The network and the model as bytes, to compare bit by bit.
std::string Snapshot(const workflow::TStudy& s, const QTemporaryDir& dir) {
  // Both files keep fixed names in the folder, so each snapshot overwrites the one before it.
  const std::string net = dir.filePath("snap.NN1").toStdString();
  const std::string model = dir.filePath("snap.HYP").toStdString();
  EXPECT_TRUE(s.FNet->SaveToFile(net, s.FSummary));
  EXPECT_TRUE(s.FModel.SaveToFile(model));
  return Bytes(net) + Bytes(model);
}

class EditorWindow : public ::testing::Test {
 protected:
  // The model starts as three Moon entries over 40 charts, with a network built for them.
  // ShowModel and Timer1Timer then fill the list and the controls that the tests read.
  void SetUp() override {
    workflow_ui::InstallNetworkWindows(form, folder.path().toStdString());
    auto& study = form.Study();
    study.FCharts = window_test::SpacedCharts(40);
    study.UpdateChartStatistics();
    for (int s = 1; s <= 3; ++s) study.FModel.Add(window_test::InSign(astro::ObjMoon, s));
    study.RebuildNetwork();
    form.ShowModel();
    form.Timer1Timer();
  }
  QTemporaryDir folder;
  TForm1 form;
};

TEST_F(EditorWindow, AnAspectAndAStelliumReachTheModelList) {
  const auto& c = form.Controls();
  ASSERT_TRUE(c.Editor->isEnabled());
  // Groups are made and checked fresh first, so the stale check at the end shows that the edit
  // itself marked them stale.
  form.Study().CreateRandomizeGroups(1);
  ASSERT_FALSE(form.Study().FLearnYes.empty());
  ASSERT_FALSE(form.Study().GroupsStale());
  When<TWWEv_Iter>(&form, [this](TWWEv_Iter* e) {
    EXPECT_EQ(e->windowTitle(), "Choices of Criteria");
    e->SetActivePage(TEditorPage::Aspects);
    // The expected record below shows where each pick lands: "first" in A4, "second" in A1 and
    // "aspects" in A2.
    Pick(&form, e, TEditorPage::Aspects, "first", {4});
    Pick(&form, e, TEditorPage::Aspects, "second", {0});
    Pick(&form, e, TEditorPage::Aspects, "aspects", {2});
    e->AddButton()->click();
    e->SetActivePage(TEditorPage::Stellium);
    e->AddButton()->click();
    e->OkButton()->click();
  });
  c.Editor->click();

  auto& study = form.Study();
  // The two additions take the model from three entries to 14, and the input layer of the rebuilt
  // network follows that count.
  ASSERT_EQ(study.EventCount(), 14);
  ASSERT_EQ(c.Models->count(), 14);
  natal::TEvRecord aspect = natal::TEvRecord::Default(natal::ekAspect);
  aspect.Aspect.A1 = natal::TEvSet{0};
  aspect.Aspect.A4 = natal::TEvSet{4};
  aspect.Aspect.A2 = natal::TEvSet{2};
  aspect.Aspect.A6 = 4;
  // The new aspect comes right after the three starting entries at indices 0 to 2, and the
  // stellium follows it.
  EXPECT_EQ(c.Models->item(3)->text(), Text(aspect));
  EXPECT_TRUE(c.Models->item(4)->text().startsWith("STELLIUM  PLANETS ARC "));
  EXPECT_EQ(study.FModel.Entry(13).Event.Stellium.IS5, 120);
  EXPECT_EQ(study.FNet->LayerSize(1), 14);
  // The events label is refreshed by the timer, not by the editor, so it is read only after
  // Timer1Timer.
  form.Timer1Timer();
  EXPECT_EQ(c.EventsCount->text().toStdString(), "14 Events");
  EXPECT_TRUE(study.GroupsStale());
}

TEST_F(EditorWindow, CancelLeavesModelAndNetworkBitIdentical) {
  const auto& c = form.Controls();
  const std::string before = Snapshot(form.Study(), folder);
  // The pointer is kept to show that no new network object replaced the old one, which byte
  // equality alone would not show.
  const neural::TNeuroNet* net = form.Study().FNet.get();
  int repaints = 0;
  QObject::connect(&form, &TForm1::networkChanged, [&] { ++repaints; });
  When<TWWEv_Iter>(&form, [](TWWEv_Iter* e) {
    e->SetActivePage(TEditorPage::Retrogrates);
    e->AddButton()->click();
    e->CancelButton()->click();
  });
  c.Editor->click();
  // The generator and the open dialog cancelled as well.
  When<QDialog>(&form, [](QDialog* d) { d->reject(); });
  c.Generator->click();
  When<QDialog>(&form, [](QDialog* d) { d->reject(); });
  c.OpenModel->click();
  EXPECT_EQ(form.Study().FNet.get(), net);
  EXPECT_EQ(Snapshot(form.Study(), folder), before);
  EXPECT_EQ(c.Models->count(), 3);
  EXPECT_EQ(repaints, 0);
  EXPECT_FALSE(form.Study().GroupsStale());
}

TEST_F(EditorWindow, ATrainedNetworkIsDiscardedOnlyAfterTheQuestion) {
  auto& study = form.Study();
  study.CreateRandomizeGroups(3);
  // The question's text expects all 200 steps of MaxSteps to have been learned.
  study.FOptions.MaxSteps = 200;
  study.FOptions.StopTestReliability = 101;
  study.LearnNeuroNet();
  ASSERT_TRUE(study.NetworkHasLearned());
  const std::string before = Snapshot(study, folder);

  // The message box appears only when the editor's OK is clicked, so its handler is armed inside
  // the editor's handler, before that click.
  const auto editAndAnswer = [this](QMessageBox::StandardButton answer) {
    When<TWWEv_Iter>(&form, [this, answer](TWWEv_Iter* e) {
      e->SetActivePage(TEditorPage::Retrogrates);
      e->AddButton()->click();
      When<QMessageBox>(&form, [answer](QMessageBox* box) {
        EXPECT_EQ(box->text().toStdString(),
                  "The network has learned 200 steps; rebuilding it discards them. Continue?");
        box->button(answer)->click();
      });
      e->OkButton()->click();
    });
    form.Controls().Editor->click();
  };
  // Answering No must leave the network, the model, the list and the groups exactly as they were.
  editAndAnswer(QMessageBox::No);
  EXPECT_EQ(Snapshot(study, folder), before);
  EXPECT_EQ(form.Controls().Models->count(), 3);
  EXPECT_FALSE(study.GroupsStale());

  // Answering Yes applies the edit: the model grows to 19 entries and the learned network is given
  // up.
  editAndAnswer(QMessageBox::Yes);
  EXPECT_EQ(study.EventCount(), 19);
  EXPECT_EQ(form.Controls().Models->count(), 19);
  EXPECT_FALSE(study.NetworkHasLearned());
  EXPECT_TRUE(study.GroupsStale());
}

}  // namespace
