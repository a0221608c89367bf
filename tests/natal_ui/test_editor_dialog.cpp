// The model editor "Choices of Criteria" and its dialogs "Planets Status" and
// "Harmonics", offscreen.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "ModalHelper.h"
#include "common/ui/EditMasks.h"
#include "natal/EventText.h"
#include "natal/Glyphs.h"
#include "natal/ui/EditorDialog.h"
#include "natal/ui/EditorScreenshots.h"
#include "natal/ui/ObjSetPicker.h"

namespace {

using namespace natal;
using natal_ui::TDD_ObjSet;
using natal_ui::TSS_S50_Master_PickH;
using natal_ui::TW_EdEvStatus;
using natal_ui::TWWEv_Iter;

QPushButton* Button(TWWEv_Iter& d, TEditorPage page, const char* key) {
  auto* b = qobject_cast<QPushButton*>(d.Control(page, key));
  EXPECT_NE(b, nullptr) << key;
  return b;
}

// Picks exactly `elements` in the object-set picker the click opens.
void PickThrough(QWidget* context, QPushButton* button, std::vector<int> elements) {
  natal_ui_test::WhenModal<TDD_ObjSet>(context, [elements](TDD_ObjSet* picker) {
    for (QCheckBox* box : picker->Boxes()) box->setChecked(false);
    for (int e : elements) {
      QCheckBox* box = picker->BoxOf(e);
      ASSERT_NE(box, nullptr) << e;
      box->setChecked(true);
    }
    picker->OkButton()->click();
  });
  button->click();
}

QString Glyphs(const TEvRecord& r) { return QString::fromStdString(EventTextToUtf8(EventText(r))); }

TEST(EditorDialog, OpensWithTheRulesDefaultsAndAddsToItsList) {
  TEditorMemory memory;
  TEvList list;
  TWWEv_Iter d(memory, list, true);
  EXPECT_EQ(d.windowTitle(), "Choices of Criteria");
  ASSERT_EQ(d.Pages()->count(), EditorPageCount);
  EXPECT_EQ(d.Pages()->tabText(0), "Aspects");
  EXPECT_EQ(d.Pages()->tabText(11), "Stellium");
  // Natal defaults, first items, OK only with events, no progress bar.
  EXPECT_EQ(qobject_cast<QComboBox*>(d.Control(TEditorPage::Aspects, "chart1"))->currentText(),
            "Natal");
  EXPECT_EQ(qobject_cast<QComboBox*>(d.Control(TEditorPage::Aspects, "mode"))->currentText(),
            "Find the time when the aspect is in orb");
  EXPECT_EQ(qobject_cast<QComboBox*>(d.Control(TEditorPage::BackFront, "side"))->currentText(),
            "Back To");
  EXPECT_TRUE(
      qobject_cast<QToolButton*>(d.Control(TEditorPage::Aspects, "split-first"))->isChecked());
  EXPECT_FALSE(d.OkButton()->isEnabled());
  EXPECT_EQ(d.CountLabel()->text(), "N=0");
  EXPECT_TRUE(d.Progress()->isHidden());
  for (QCheckBox* box : d.PresenceBoxes()) EXPECT_FALSE(box->isEnabled());
  // Picker buttons show the glyph texts of their sets.
  EXPECT_EQ(Button(d, TEditorPage::Stellium, "harmonics")->text(), "H : 1");
  EXPECT_EQ(Button(d, TEditorPage::Stellium, "objects")->text(),
            QString::fromStdString(EventTextToUtf8(ObjectsText(TEvSet::Range(0, 9)))));

  d.SetActivePage(TEditorPage::Aspects);
  EXPECT_EQ(d.AddToList(), 180);
  EXPECT_EQ(d.AddToList(), 0);
  EXPECT_EQ(d.EventsList()->count(), 180);
  EXPECT_EQ(d.CountLabel()->text(), "N=180");
  EXPECT_TRUE(d.OkButton()->isEnabled());
  EXPECT_EQ(d.EventsList()->item(0)->text(), Glyphs(list.Entry(0).Event));

  d.EventsList()->item(0)->setSelected(true);
  d.EventsList()->item(5)->setSelected(true);
  d.DeleteButton()->click();
  EXPECT_EQ(list.Count(), 178);
  d.ClearButton()->click();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(d.EventsList()->count(), 0);
  d.Timer1Timer();
  EXPECT_FALSE(d.OkButton()->isEnabled());
}

TEST(EditorDialog, AnAspectThroughThePickersAndTheOrbField) {
  TEditorMemory memory;
  TEvList list;
  TWWEv_Iter d(memory, list, true);
  d.SetActivePage(TEditorPage::Aspects);
  PickThrough(&d, Button(d, TEditorPage::Aspects, "first"), {4});
  PickThrough(&d, Button(d, TEditorPage::Aspects, "second"), {0});
  PickThrough(&d, Button(d, TEditorPage::Aspects, "aspects"), {3});
  EXPECT_EQ(memory.Set(TEditorPage::Aspects, "first"), TEvSet{4});
  EXPECT_EQ(Button(d, TEditorPage::Aspects, "first")->text(),
            QString::fromStdString(EventTextToUtf8(ObjectsText(TEvSet{4}))));
  auto* orb = qobject_cast<common_ui::THEditMask*>(d.Control(TEditorPage::Aspects, "orb"));
  ASSERT_NE(orb, nullptr);
  orb->setText("95");  // refused by the field: the orb stays
  ASSERT_EQ(d.AddToList(), 1);
  EXPECT_EQ(list.Entry(0).Event.Aspect.A6, 4);
  EXPECT_EQ(list.Entry(0).Event.Aspect.A1, TEvSet{0});
  EXPECT_EQ(list.Entry(0).Event.Aspect.A4, TEvSet{4});
  orb->SetValue(6.3);  // 6 deg 30 min
  d.ClearButton()->click();
  ASSERT_EQ(d.AddToList(), 1);
  EXPECT_DOUBLE_EQ(list.Entry(0).Event.Aspect.A6, 6.5);
}

TEST(EditorDialog, RememberedSetsOutliveTheWindowAndCancelKeepsTheTarget) {
  TEditorMemory memory;
  TEvList target;
  target.Add(TEvRecord::Default(ekVoidOfCourse));
  {
    TWWEv_Iter d(memory, target, true);
    EXPECT_EQ(d.EventsList()->count(), 1);  // the target's events at opening
    d.SetActivePage(TEditorPage::Retrogrates);
    PickThrough(&d, Button(d, TEditorPage::Retrogrates, "objects"), {4});
  }
  EXPECT_EQ(memory.Set(TEditorPage::Retrogrates, "objects"), TEvSet{4});
  TWWEv_Iter again(memory, target, false);
  EXPECT_EQ(Button(again, TEditorPage::Retrogrates, "objects")->text(),
            QString::fromStdString(EventTextToUtf8(ObjectsText(TEvSet{4}))));
  EXPECT_EQ(
      qobject_cast<QComboBox*>(again.Control(TEditorPage::Retrogrates, "chart"))->currentText(),
      "Transit");

  // EditEvents works on a copy: Cancel leaves the target, OK hands it over.
  natal_ui_test::WhenModal<TWWEv_Iter>(&again, [](TWWEv_Iter* d) {
    d->SetActivePage(TEditorPage::Retrogrates);
    d->AddToList();
    d->CancelButton()->click();
  });
  EXPECT_FALSE(natal_ui::EditEvents(memory, target, true));
  EXPECT_EQ(target.Count(), 1);
  natal_ui_test::WhenModal<TWWEv_Iter>(&again, [](TWWEv_Iter* d) {
    d->SetActivePage(TEditorPage::Retrogrates);
    d->AddToList();
    d->OkButton()->click();
  });
  EXPECT_TRUE(natal_ui::EditEvents(memory, target, true));
  EXPECT_EQ(target.Count(), 3);
}

TEST(StatusDialog, UseBoxesClearStatusOkAndCancel) {
  TEvQualifier q;
  q.Signs = 1u << 1 | 1u << 5;
  q.Direction = 2;
  q.HouseChart = 1;
  {
    TW_EdEvStatus d(q);
    EXPECT_EQ(d.windowTitle(), "Planets Status");
    EXPECT_TRUE(d.UseBox(0)->isChecked());   // signs
    EXPECT_FALSE(d.UseBox(1)->isChecked());  // houses
    EXPECT_FALSE(d.UseBox(2)->isChecked());  // ruled houses
    EXPECT_TRUE(d.UseBox(3)->isChecked());   // velocity
    EXPECT_EQ(d.Velocity()->currentText(), "Retrograde");
    EXPECT_EQ(d.HouseChart()->currentText(), "Transit");
    EXPECT_EQ(d.SetButton(0)->text(),
              QString::fromStdString(EventTextToUtf8(SignsText(TEvSet{1, 5}))));
    d.Logic()->setCurrentIndex(1);
    for (QLabel* l : d.Connectors()) EXPECT_EQ(l->text(), "AND");

    // An unchecked "Use" empties its filter on OK; the lists give the rest.
    d.UseBox(0)->setChecked(false);
    const TEvQualifier r = d.Result();
    EXPECT_EQ(r.Signs, 0);
    EXPECT_EQ(r.Direction, 2);
    EXPECT_EQ(r.Logic, 1);
    EXPECT_EQ(r.HouseChart, 1);

    d.ClearStatus();
    for (int row = 0; row < 4; ++row) EXPECT_FALSE(d.UseBox(row)->isChecked());
    EXPECT_EQ(d.Velocity()->currentText(), "It doesn't matter");
    EXPECT_FALSE(d.Result().HasFilter());
  }

  // Through EditStatus: Cancel restores the qualifier, OK stores the edit.
  TEvQualifier edited = q;
  TW_EdEvStatus* seen = nullptr;
  QObject context;
  natal_ui_test::WhenModal<TW_EdEvStatus>(&context, [&](TW_EdEvStatus* d) {
    seen = d;
    d->ClearButton()->click();
    d->CancelButton()->click();
  });
  EXPECT_FALSE(natal_ui::EditStatus(edited));
  EXPECT_NE(seen, nullptr);
  EXPECT_EQ(edited, q);
  natal_ui_test::WhenModal<TW_EdEvStatus>(&context, [&](TW_EdEvStatus* d) {
    d->ClearButton()->click();
    d->OkButton()->click();
  });
  EXPECT_TRUE(natal_ui::EditStatus(edited));
  EXPECT_FALSE(edited.HasFilter());
}

TEST(StatusDialog, TheAspectsPageUsesTheEditedStatus) {
  TEditorMemory memory;
  TEvList list;
  TWWEv_Iter d(memory, list, true);
  memory.Set(TEditorPage::Aspects, "first") = TEvSet{4};
  memory.Set(TEditorPage::Aspects, "second") = TEvSet{6};
  memory.Set(TEditorPage::Aspects, "aspects") = TEvSet{1};
  natal_ui_test::WhenModal<TW_EdEvStatus>(&d, [](TW_EdEvStatus* s) {
    s->Velocity()->setCurrentIndex(1);
    s->UseBox(3)->setChecked(true);
    s->OkButton()->click();
  });
  Button(d, TEditorPage::Aspects, "status1")->click();
  EXPECT_EQ(memory.FirstStatus.Direction, 1);
  EXPECT_EQ(Button(d, TEditorPage::Aspects, "status1")->text(),
            QString::fromStdString(EventTextToUtf8(QualifierText(memory.FirstStatus))));
  ASSERT_EQ(d.AddToList(), 1);
  EXPECT_EQ(list.Entry(0).Event.Aspect.A11.Direction, 1);
}

TEST(HarmonicsDialog, ItemsCheckedFromTheSetAndOkReplacesIt) {
  TSS_S50_Master_PickH d(64, TEvSet{1, 7});
  EXPECT_EQ(d.windowTitle(), "Harmonics");
  ASSERT_EQ(d.Items()->count(), 64);
  EXPECT_EQ(d.Items()->item(6)->text(), "H 7");
  EXPECT_EQ(d.Checked(), (TEvSet{1, 7}));

  TEvSet set{1};
  QObject context;
  natal_ui_test::WhenModal<TSS_S50_Master_PickH>(&context, [](TSS_S50_Master_PickH* h) {
    h->Items()->item(0)->setCheckState(Qt::Unchecked);
    h->Items()->item(63)->setCheckState(Qt::Checked);
    h->Items()->item(4)->setCheckState(Qt::Checked);
    h->OkButton()->click();
  });
  EXPECT_TRUE(natal_ui::PickHarmonics(64, set));
  EXPECT_EQ(set, (TEvSet{5, 64}));
  EXPECT_EQ(HarmonicsText(set), "H : 5,64");
  natal_ui_test::WhenModal<TSS_S50_Master_PickH>(&context,
                                                 [](TSS_S50_Master_PickH* h) { h->reject(); });
  EXPECT_FALSE(natal_ui::PickHarmonics(64, set));
  EXPECT_EQ(set, (TEvSet{5, 64}));
}

TEST(EditorDialog, StelliumWithTwoHarmonicsAndTheCoordinatesProgress) {
  TEditorMemory memory;
  TEvList list;
  TWWEv_Iter d(memory, list, true);
  d.SetActivePage(TEditorPage::Stellium);
  natal_ui_test::WhenModal<TSS_S50_Master_PickH>(&d, [](TSS_S50_Master_PickH* h) {
    h->Items()->item(1)->setCheckState(Qt::Checked);
    h->OkButton()->click();
  });
  Button(d, TEditorPage::Stellium, "harmonics")->click();
  EXPECT_EQ(Button(d, TEditorPage::Stellium, "harmonics")->text(), "H : 1,2");
  EXPECT_EQ(d.AddToList(), 20);
  EXPECT_EQ(list.Entry(10).Event.Stellium.IS2, 2);

  d.SetActivePage(TEditorPage::Coordinates);
  EXPECT_EQ(d.AddToList(), 9 * 360);
  EXPECT_TRUE(d.Progress()->isHidden());
  EXPECT_EQ(d.Progress()->value(), 100);
}

// The pictures go into KESTROVA_SCREENSHOTS when it is set (to look at
// them), into a temporary folder otherwise.
TEST(EditorScreenshots, WritesTheSixPictures) {
  QTemporaryDir temporary;
  const QString dir = qEnvironmentVariableIsEmpty("KESTROVA_SCREENSHOTS")
                          ? temporary.path()
                          : qEnvironmentVariable("KESTROVA_SCREENSHOTS");
  ASSERT_TRUE(natal_ui::SaveEditorScreenshots(dir));
  for (const char* name : {"editor-aspects.png", "editor-position.png", "editor-stellium.png",
                           "editor-coordinates.png", "status.png", "harmonics.png"}) {
    SCOPED_TRACE(name);
    const QImage image(dir + "/" + name);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 200);
    EXPECT_GT(image.height(), 150);
  }
}

}  // namespace
