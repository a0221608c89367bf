/*
 * Tests the shared progress window, reached through TTT_Progr::Instance and driven by
 * ShowProgress, SetProgress, BreakRequested and CloseProgress. The break flag set by its button
 * lasts until the next ShowProgress. It also checks the colour rules for list items holding marker
 * bytes, and that EquipVelFontLists gives the custom delegate only to lists marked with the
 * velFont property.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include "common/ui/ProgressWindow.h"
#include "common/ui/VelFontForm.h"

namespace {

TEST(TTT_Progr, ShowBreakAndShowAgain) {
  using namespace common_ui;
  // The third argument shows the break button, and passing false hides it again below.
  ShowProgress("Groups", "Computing the charts", true);
  TTT_Progr& p = TTT_Progr::Instance();
  EXPECT_TRUE(p.isVisible());
  EXPECT_EQ(p.windowTitle(), "Groups");
  EXPECT_EQ(p.Label1()->text(), "Computing the charts");
  EXPECT_FALSE(p.BitBtn1()->isHidden());
  SetProgress(40);
  EXPECT_EQ(p.Gauge1()->value(), 40);

  QSignalSpy spy(&p, &TTT_Progr::breakPressed);
  // One click sets the break flag, zeroes the gauge and emits breakPressed once.
  p.BitBtn1()->click();
  EXPECT_TRUE(BreakRequested());
  EXPECT_EQ(p.Gauge1()->value(), 0);
  EXPECT_EQ(spy.count(), 1);

  ShowProgress("Again", "", false);  // the flag lives until the next ShowProgress
  EXPECT_FALSE(BreakRequested());
  EXPECT_TRUE(p.BitBtn1()->isHidden());
  CloseProgress();
  EXPECT_FALSE(p.isVisible());
}

TEST(VelFontLists, MarkerColoursAndEquipping) {
  using common_ui::ItemTextColor;
  const QColor font(10, 20, 30);
  const std::string both = std::string("a") + char(199) + char(200);
  // Text with both marker bytes gets dark red, text with only 199 gets dark blue, and text with
  // neither gets the font colour. With the last argument true, the result is black in every case.
  EXPECT_EQ(ItemTextColor(both, font, false), QColor(0xB7, 0, 0));
  EXPECT_EQ(ItemTextColor(std::string(1, char(199)), font, false), QColor(0, 0, 0x8E));
  EXPECT_EQ(ItemTextColor("plain", font, false), font);
  EXPECT_EQ(ItemTextColor(both, font, true), QColor(Qt::black));

  common_ui::TVelFontForm form;
  auto* glyphs = new QListWidget(&form);
  glyphs->setProperty("velFont", true);
  auto* plain = new QListWidget(&form);
  // Only the list with the velFont property gets a VelFontItemDelegate. The plain list keeps its
  // own delegate.
  common_ui::EquipVelFontLists(&form);
  EXPECT_NE(dynamic_cast<common_ui::VelFontItemDelegate*>(glyphs->itemDelegate()), nullptr);
  EXPECT_EQ(dynamic_cast<common_ui::VelFontItemDelegate*>(plain->itemDelegate()), nullptr);
}

}  // namespace
