/*
 * Drives the events generator dialog against a fresh temporary folder, where it reads and writes
 * its defaults file "NatModel.$$$" and saved models. Each dialog is built over a TGeneratorMemory
 * that outlives it, so a test can open a second dialog to see what the first left behind. Options
 * flow in from the defaults file or SetOptions, show as check boxes whose clicks enable or frame
 * their dependents, and come out through Options(), the written files and, on OK,
 * GeneratedEvents(). Modal runs need their WhenModal handler set up before exec() is called.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "ModalHelper.h"
#include "common/IniFile.h"
#include "common/ui/EditMasks.h"
#include "natal/Generator.h"
#include "natal/ui/GeneratorDialog.h"
#include "natal/ui/ObjSetPicker.h"

namespace {

using namespace natal;
using natal_ui::TGeneratorMemory;
using natal_ui::TNeuroNeuroNetMaster1;

// Each test gets its own folder, deleted when the test ends, and its own memory, so no defaults
// file or orb carries over from one test to the next.
class GeneratorDialog : public ::testing::Test {
 protected:
  std::string Folder() const { return dir.path().toStdString(); }
  std::string PathOf(const char* name) const { return dir.filePath(name).toStdString(); }
  QTemporaryDir dir;
  TGeneratorMemory memory;
};

// With no defaults file the dialog shows TGeneratorOptions{}, and these options expand into 669
// events.
TEST_F(GeneratorDialog, InitialStatesGive669EventsAndOkWritesTheDefaults) {
  TNeuroNeuroNetMaster1 dialog(memory, Folder());
  EXPECT_EQ(dialog.windowTitle(), "Events");
  EXPECT_EQ(dialog.Options(), TGeneratorOptions{});
  EXPECT_FALSE(std::filesystem::exists(dialog.DefaultsFile()));

  natal_ui_test::WhenModal<TNeuroNeuroNetMaster1>(
      &dialog, [](TNeuroNeuroNetMaster1* d) { d->OkButton()->click(); });
  ASSERT_EQ(dialog.exec(), QDialog::Accepted);
  const std::vector<TEvRecord> events = dialog.GeneratedEvents();
  EXPECT_EQ(events.size(), 669u);
  TGeneratorOptions stored;
  // Every flag is cleared before loading, so the comparison passes only if the file written on OK
  // sets each default option itself.
  stored.On.fill(false);
  ASSERT_TRUE(LoadGeneratorOptions(PathOf("NatModel.$$$"), stored));
  EXPECT_EQ(stored, TGeneratorOptions{});
}

// A file naming only three keys: ActiveHelio and Aspects_Use_Conj come in on, and every option it
// does not name reads as off.
TEST_F(GeneratorDialog, OpeningReadsTheDefaultsFileMissingKeysOff) {
  {
    std::ofstream f(PathOf("NatModel.$$$"));
    f << "[Options]\nHousesInZod=0\nActiveHelio=1\nAspects_Use_Conj=1\n";
  }
  TNeuroNeuroNetMaster1 dialog(memory, Folder());
  TGeneratorOptions expected;
  expected.On.fill(false);
  expected[goActiveHelio] = true;
  expected[goAspectsUseConj] = true;
  EXPECT_EQ(dialog.Options(), expected);
  EXPECT_TRUE(dialog.OptionBox(goAspectsUseConj)->isChecked());
  // PlanetsInHouses is not in the file, so its box starts unchecked.
  EXPECT_FALSE(dialog.OptionBox(goPlanetsInHouses)->isChecked());
}

// The dialog must be shown, since the frame and the visibility checks need real widgets on screen.
TEST_F(GeneratorDialog, EnablingVisibilityAndFramesFollowTheUseBoxes) {
  TNeuroNeuroNetMaster1 dialog(memory, Folder());
  dialog.show();
  struct Case {
    TGeneratorOption use;
    std::vector<QWidget*> dependents;
  };
  const Case cases[] = {
      {goHousesInZod, {dialog.OptionBox(goUseNoCardinalHouses)}},
      {goPlanetsInHouses, {dialog.HousePlanetsButton(), dialog.HousePlanetsLabel()}},
      {goPlanetsInZod, {dialog.ZodiacPlanetsButton(), dialog.ZodiacPlanetsLabel()}},
      {goPlanetRetrograde, {}},
      {goUseAspects,
       {dialog.OptionBox(goActiveAspects), dialog.OptionBox(goActiveBackFront),
        dialog.OptionBox(goActiveGeo), dialog.OptionBox(goActiveHelio),
        dialog.OptionBox(goAspectsUseSunMoon), dialog.OptionBox(goAspectsUseMercSatNode),
        dialog.OptionBox(goAspectsUseMercUranPluto), dialog.OptionBox(goAspectsUseConj),
        dialog.OptionBox(goAspectsUsePtolem), dialog.OptionBox(goAspectsUse72),
        dialog.OptionBox(goAspectsUse30_150), dialog.OptionBox(goAspectsUse45_135),
        dialog.MakeAspectsLabel(), dialog.OrbField(0), dialog.OrbField(1), dialog.OrbField(2),
        dialog.OrbField(3), dialog.OrbField(4), dialog.OrbField(5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(GeneratorOptionKeys[c.use]));
    QFrame* frame = dialog.GroupFrame(c.use);
    ASSERT_NE(frame, nullptr);
    // Every use box here starts checked, so the first click turns it off and the second turns it
    // back on; both states are checked.
    for (bool on : {false, true}) {
      dialog.OptionBox(c.use)->click();
      ASSERT_EQ(dialog.OptionBox(c.use)->isChecked(), on);
      // The frame reports its state through the "frameShown" property, which follows the use box.
      EXPECT_EQ(frame->property("frameShown").toBool(), on);
      for (QWidget* w : c.dependents)
        EXPECT_EQ(w->isEnabled(), on) << w->objectName().toStdString();
    }
  }
  // "Use Subdivision" is shown, not merely enabled, with the phases.
  QFrame* phases = dialog.GroupFrame(goPlanetaryPhases);
  // The phases box also starts checked: the first click hides "Use Subdivision", the second shows
  // it again.
  dialog.OptionBox(goPlanetaryPhases)->click();
  EXPECT_FALSE(dialog.OptionBox(goActivePhaseSubdiv)->isVisible());
  EXPECT_FALSE(phases->property("frameShown").toBool());
  dialog.OptionBox(goPlanetaryPhases)->click();
  EXPECT_TRUE(dialog.OptionBox(goActivePhaseSubdiv)->isVisible());
  EXPECT_TRUE(phases->property("frameShown").toBool());
}

// The typed name loses any extension: both "study" and "study.txt" end up as study.natal_events,
// and no file under the typed name is made.
TEST_F(GeneratorDialog, SaveModelForcesTheExtensionAndOpenModelReadsIt) {
  TNeuroNeuroNetMaster1 dialog(memory, Folder());
  dialog.OptionBox(goActivePhaseSubdiv)->setChecked(true);
  dialog.OptionBox(goPlanetRetrograde)->setChecked(false);
  const TGeneratorOptions saved = dialog.Options();
  for (const char* name : {"study", "study.txt"}) {
    SCOPED_TRACE(name);
    // The earlier file is removed first, so the existence check proves this save wrote it.
    std::filesystem::remove(PathOf("study.natal_events"));
    EXPECT_TRUE(dialog.SaveModelTo(dir.filePath(name)));
    EXPECT_TRUE(std::filesystem::exists(PathOf("study.natal_events")));
    EXPECT_FALSE(std::filesystem::exists(PathOf(name)));
  }

  // A second dialog over the same memory still opens at the defaults; the saved options come back
  // only from the file.
  TNeuroNeuroNetMaster1 other(memory, Folder());
  EXPECT_EQ(other.Options(), TGeneratorOptions{});
  EXPECT_TRUE(other.OpenModelFrom(dir.filePath("study.natal_events")));
  EXPECT_EQ(other.Options(), saved);
  EXPECT_TRUE(other.OptionBox(goActivePhaseSubdiv)->isChecked());
}

// AsDefault writes one section, "Options", with one key per option, and no orbs.
TEST_F(GeneratorDialog, AsDefaultWritesTheOptionsButNotTheOrbs) {
  TNeuroNeuroNetMaster1 dialog(memory, Folder());
  dialog.OptionBox(goActiveGeo)->setChecked(false);
  dialog.AsDefaultButton()->click();
  const common::TIniFile ini(dialog.DefaultsFile());
  ASSERT_TRUE(ini.LoadResult());
  EXPECT_EQ(ini.ReadSections().size(), 1u);
  EXPECT_EQ(ini.ReadSection("Options").size(), static_cast<std::size_t>(GeneratorOptionCount));
  // The fallback is true, so this passes only when the file really holds ActiveGeo as false.
  EXPECT_FALSE(ini.ReadBool("Options", "ActiveGeo", true));
  // Cancel keeps the orbs in memory as they were.
  dialog.OrbField(0)->setText("07  \u00B0 00 '  00 \"");
  natal_ui_test::WhenModal<TNeuroNeuroNetMaster1>(
      &dialog, [](TNeuroNeuroNetMaster1* d) { d->CancelButton()->click(); });
  // An orb typed and then cancelled leaves memory with the default main orb of 5.
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(memory.Orbs.Main, 5);
}

// Only Sun/Moon and Ptolemaic aspects are on, so every generated aspect uses one of three orbs.
TEST_F(GeneratorDialog, OrbsTypedInReachTheEventsAndStayInMemory) {
  {
    TNeuroNeuroNetMaster1 dialog(memory, Folder());
    TGeneratorOptions options;
    options.On.fill(false);
    options[goUseAspects] = options[goActiveAspects] = options[goActiveGeo] = true;
    options[goAspectsUseSunMoon] = options[goAspectsUsePtolem] = true;
    dialog.SetOptions(options);
    dialog.OrbField(1)->setText("12  \u00B0 30 '  00 \"");  // the Moon orb, 12.5 degrees
    dialog.OrbField(2)->setText("03  \u00B0 15 '  00 \"");  // Ptolemaic, 3.25 degrees
    natal_ui_test::WhenModal<TNeuroNeuroNetMaster1>(
        &dialog, [](TNeuroNeuroNetMaster1* d) { d->OkButton()->click(); });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    const std::vector<TEvRecord> events = dialog.GeneratedEvents();
    ASSERT_FALSE(events.empty());
    for (const TEvRecord& e : events) {
      // The Moon orb for any aspect of the Moon, the main orb (5) for the
      // conjunction, the Ptolemaic orb for the others.
      const bool moon = e.Aspect.A1.Contains(1) || e.Aspect.A4.Contains(1);
      // The Moon wins first: a Moon aspect gets 12.5 even when it is a conjunction; other
      // conjunctions (aspect 1) get the main 5, the rest 3.25.
      EXPECT_DOUBLE_EQ(e.Aspect.A6, moon ? 12.5 : e.Aspect.A2.Contains(1) ? 5.0 : 3.25);
    }
  }
  // The orbs are in memory after the dialog is gone, and a new dialog shows them in its fields.
  EXPECT_DOUBLE_EQ(memory.Orbs.Moon, 12.5);
  EXPECT_DOUBLE_EQ(memory.Orbs.Ptolemaic, 3.25);
  TNeuroNeuroNetMaster1 again(memory, Folder());
  EXPECT_DOUBLE_EQ(again.OrbField(1)->GetRealValue(), 12.5);
  EXPECT_DOUBLE_EQ(again.OrbField(0)->GetRealValue(), 5.0);
}

TEST_F(GeneratorDialog, PlanetButtonPicksTheSetAndShowsIt) {
  TNeuroNeuroNetMaster1 dialog(memory, Folder());
  const QString before = dialog.ZodiacPlanetsButton()->text();
  EXPECT_FALSE(before.isEmpty());
  // The handler runs in the picker the button opens: clicking 30 checks the node, clicking 0
  // unchecks the Sun.
  natal_ui_test::WhenModal<natal_ui::TDD_ObjSet>(&dialog, [](natal_ui::TDD_ObjSet* picker) {
    EXPECT_EQ(picker->Boxes().size(), 11u);  // Sun..Pluto and the North Node
    picker->BoxOf(30)->click();
    picker->BoxOf(0)->click();
    picker->OkButton()->click();
  });
  dialog.ZodiacPlanetsButton()->click();
  // The result {1,2,3,4,30} follows from the starting set, which held the Sun, not the node, so
  // the click on 0 removed it.
  EXPECT_EQ(memory.Sets.ZodiacPlanets, (TEvSet{1, 2, 3, 4, 30}));
  EXPECT_NE(dialog.ZodiacPlanetsButton()->text(), before);
  // Only the set behind the clicked button changes; the house planets keep their defaults.
  EXPECT_EQ(memory.Sets.HousePlanets, TGeneratorSets{}.HousePlanets);
}

}  // namespace
