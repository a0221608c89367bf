#pragma once
// The rules of the object-set picker apart from any widget: which elements a
// call offers, their captions, the quick toggles, the limit on the number of
// checked boxes and the column layout of the boxes. TDD_ObjSet applies them.

#include <string>
#include <vector>

#include "natal/EventRecord.h"

namespace natal_ui {

// What the elements of a picked set mean.
enum class TObjSetMode : int {
  Objects = 0,  // chart object codes 0..39
  Aspects = 1,  // aspect numbers 1..24
  Signs = 2,    // signs 1..12
  Houses = 3,   // houses 1..12
};

// The elements a call offers, ascending: mode 0 the objects 0..39 of
// `offered` that belong to the default set of chart objects; mode 1 the
// aspects 1..24 of `offered` (the editor leaves out the parallels this way);
// modes 2 and 3 the elements 1..12 of `offered`.
std::vector<int> OfferedElements(TObjSetMode mode, const natal::TEvSet& offered);

// The caption of one element's box, UTF-8: object names, aspect names,
// "Aries".."Pisces", house names "Asc", "2-H", "3- H", "IC" ...
std::string ElementCaption(TObjSetMode mode, int element);

// A quick toggle button: pressed down it checks every offered box of its
// set, released it unchecks them.
struct TQuickToggle {
  const char* Caption;
  TObjSetMode Mode;
  natal::TEvSet Elements;
};
// Every toggle of every mode, in button order.
const std::vector<TQuickToggle>& QuickToggles();
// A toggle is enabled when one element of its set is offered.
bool ToggleEnabled(const TQuickToggle& toggle, const std::vector<int>& offered);

// The limit rule, run after every change of the boxes. `checked[i]` is the
// state of box i; `clicked` is the box the user just clicked (-1: none).
// While more boxes are checked than `limit`, the checked boxes other than
// `clicked` are unchecked in ascending order; with limit 1 and no box
// checked the first box is checked. A limit below 1 counts as 1.
void ApplyLimit(std::vector<bool>& checked, int clicked, int limit);

// The box layout: every cell is the widest and the highest box plus 2
// pixels; boxes fill a column top to bottom, as many as fit the panel's
// height less 2 (at least one), then the next column.
struct TCellPos {
  int X = 0, Y = 0;
  friend bool operator==(const TCellPos&, const TCellPos&) = default;
};
struct TBoxLayout {
  int CellWidth = 0, CellHeight = 0;
  int RowsPerColumn = 1;
  std::vector<TCellPos> Cells;  // top-left corner of each box, in box order
};
TBoxLayout LayoutBoxes(int count, int boxWidth, int boxHeight, int panelHeight);

// The width every box has at first.
inline constexpr int InitialBoxWidth = 120;

}  // namespace natal_ui
