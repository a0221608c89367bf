/*
 * Turns an offered set and a mode into the ascending list of elements that get boxes, and names
 * each element from the chart, aspect or sign tables. It also holds the fixed quick-toggle table.
 * ApplyLimit and LayoutBoxes work only on the vectors and numbers they are given and keep no state
 * between calls.
 */
#include "natal/ui/ObjSetRules.h"

#include <algorithm>
#include <array>

#include "astro/Aspects.h"
#include "astro/AstroChart.h"
#include "common/CodePages.h"

namespace natal_ui {

namespace {

constexpr std::array<const char*, 12> SignNames = {
    "Aries", "Taurus",  "Gemini",      "Cancer",    "Leo",      "Virgo",
    "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

void Collect(const natal::TEvSet& offered, int lo, int hi, bool onlyDefaultObjects,
             std::vector<int>& out) {
  // The scan runs from lo to hi inclusive, so the result is ascending. Elements of `offered`
  // outside that range never get a box.
  for (int e = lo; e <= hi; ++e)
    if (offered.Contains(e) && (!onlyDefaultObjects || astro::InDefaultSet(e))) out.push_back(e);
}

}  // namespace

std::vector<int> OfferedElements(TObjSetMode mode, const natal::TEvSet& offered) {
  std::vector<int> out;
  switch (mode) {
    case TObjSetMode::Objects:
      // Only objects get the default-set filter; aspect, sign and house elements pass on
      // membership alone.
      Collect(offered, 0, astro::ObjectCount - 1, true, out);
      break;
    case TObjSetMode::Aspects:
      Collect(offered, 1, astro::AspectCount, false, out);
      break;
    case TObjSetMode::Signs:
    case TObjSetMode::Houses:
      Collect(offered, 1, 12, false, out);
      break;
  }
  return out;
}

std::string ElementCaption(TObjSetMode mode, int element) {
  switch (mode) {
    case TObjSetMode::Objects:
      return std::string(astro::ObjectName(element));
    case TObjSetMode::Aspects:
      // An aspect number with no entry gives an empty caption. Aspect names are stored in
      // Windows-1251 and are converted to UTF-8 here.
      if (const astro::TAspect* a = astro::AspectByNumber(element))
        return common::Win1251ToUtf8(a->Name);
      return {};
    case TObjSetMode::Signs:
      // Element 1 reads SignNames[0], "Aries"; any element outside 1..12 gives an empty string.
      return element >= 1 && element <= 12 ? SignNames[static_cast<std::size_t>(element - 1)]
                                           : std::string();
    case TObjSetMode::Houses:
      // A house box is captioned with the name of that house's cusp object.
      return element >= 1 && element <= 12
                 ? std::string(astro::ObjectName(astro::CuspObject(element)))
                 : std::string();
  }
  return {};
}

const std::vector<TQuickToggle>& QuickToggles() {
  // The table is built on the first call only, so the returned reference stays valid for the life
  // of the program.
  static const std::vector<TQuickToggle> toggles = {
      {"Planets", TObjSetMode::Objects, natal::TEvSet::Range(0, 9)},
      {"Card Cusp", TObjSetMode::Objects, natal::TEvSet{18, 21, 24, 27}},
      {"All Cusp", TObjSetMode::Objects, natal::TEvSet::Range(18, 29)},
      {"Major", TObjSetMode::Aspects, natal::TEvSet::Range(1, 5)},
      {"Minor", TObjSetMode::Aspects, natal::TEvSet::Range(6, 9)},
      {"Cardinal", TObjSetMode::Houses, natal::TEvSet{1, 4, 7, 10}},
  };
  return toggles;
}

bool ToggleEnabled(const TQuickToggle& toggle, const std::vector<int>& offered) {
  // An empty offered list or a toggle set with no offered element gives false.
  return std::any_of(offered.begin(), offered.end(),
                     [&](int e) { return toggle.Elements.Contains(e); });
}

void ApplyLimit(std::vector<bool>& checked, int clicked, int limit) {
  // Example: checked {T,T,T,F}, clicked 2, limit 2. The count is 3, so box 0 is unchecked, the
  // count drops to 2 and the loop stops, leaving {F,T,T,F}. A clicked value of -1 never matches,
  // so the lowest boxes go first.
  limit = std::max(limit, 1);
  int count = static_cast<int>(std::count(checked.begin(), checked.end(), true));
  for (int i = 0; i < static_cast<int>(checked.size()) && count > limit; ++i) {
    if (i == clicked || !checked[static_cast<std::size_t>(i)]) continue;
    checked[static_cast<std::size_t>(i)] = false;
    --count;
  }
  // With limit 1, unchecking the only checked box re-checks box 0, which need not be the box just
  // clicked.
  if (limit == 1 && count == 0 && !checked.empty()) checked[0] = true;
}

TBoxLayout LayoutBoxes(int count, int boxWidth, int boxHeight, int panelHeight) {
  TBoxLayout layout;
  layout.CellWidth = std::max(boxWidth, 0) + 2;
  layout.CellHeight = std::max(boxHeight, 0) + 2;
  // Example: boxHeight 20 and panelHeight 100 give a cell height of 22 and 98/22 = 4 rows. The
  // fifth box (i = 4) then starts column 1 at x = 1 + 122 when boxWidth is 120.
  layout.RowsPerColumn = std::max(1, (panelHeight - 2) / layout.CellHeight);
  // A negative count reserves nothing and yields no cells.
  layout.Cells.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const int column = i / layout.RowsPerColumn;
    const int row = i % layout.RowsPerColumn;
    layout.Cells.push_back({1 + column * layout.CellWidth, 1 + row * layout.CellHeight});
  }
  return layout;
}

}  // namespace natal_ui
