// Where the controls of the class assistant's window go, in twips: the
// situation table, the two grids of each set panel with the labels of their
// row parameters and column headings, and the class panels with their rows.
// The label data names every element of the panels' label arrays with its
// design caption; the geometry functions are pure.
#pragma once

#include "assistants/cen_tables.h"

#include <vector>

namespace hv::cen {

// The client area and the fixed places of the window's buttons.
inline constexpr int kClientWidth = 9960;
inline constexpr int kClientHeight = 7965;
inline constexpr int kTwipsPerPixel = 15;  // 96 dpi

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
  bool operator==(const Rect&) const = default;
};

// A label of a panel: its element in the panel's label array, its design
// caption and the rows (in a parameter column), columns (in a heading tier)
// or heading lines (in a parameter column's heading) it spans. Element -1:
// a cell without a value.
struct Caption {
  int element;
  const char* text;
  int span = 1;
};

struct ParamColumn {
  std::vector<Caption> header;  // stacked from the top
  std::vector<Caption> runs;    // top to bottom, spans add up to the grid's rows
  bool holdsPair = false;       // its one cell holds the variant pair
};

struct GridLabels {
  std::vector<std::vector<Caption>> tiers;  // headings over the option columns, top first
  std::vector<Caption> groups;  // headings over parameter columns (span = columns); -1 none
  std::vector<ParamColumn> params;
};

struct SetLabels {
  Caption heading;
  GridLabels traffic, ambient;
  std::vector<const char*> pairCaptions;  // element 0 and 1 of the variant pair
};
const SetLabels& SetLabelsOf(SetId id);

struct GridGeometry {
  std::vector<Rect> options;      // one per element
  std::vector<Rect> pairButtons;  // elements 0 and 1 when the grid holds the pair
  std::vector<Rect> outlines;     // cells drawn with lines
};

struct LabelPlace {
  int element;
  const char* text;
  Rect rect;
};

// A set panel (origin at the panel's top left; the panel is kSetPanel).
struct SetGeometry {
  std::vector<LabelPlace> labels;
  GridGeometry traffic, ambient;
};
inline constexpr Rect kSetPanel{0, 0, kClientWidth, 5700};
SetGeometry LayoutSet(SetId id);

// Buttons: Next and Back share a place; OK and Cancel stand below it.
inline constexpr Rect kNextButton{8640, 120, 1200, 375};
inline constexpr Rect kOkButton{8640, 600, 1200, 375};
inline constexpr Rect kCancelButton{8640, 1080, 1200, 375};

// The situation step.
struct SituationGeometry {
  std::vector<LabelPlace> labels;  // lblSituation 0 to 52
  Rect buttonsPanel;               // pnlOptSit
  std::vector<Rect> buttons;       // optSituation 0 to 11, inside pnlOptSit
  std::vector<Rect> outlines;      // the table's cells
};
SituationGeometry LayoutSituation();

// A class panel: the headings above the row area, and the rows inside it.
struct ClassGeometry {
  Rect panel;                            // within the client area
  Rect scroller;                         // within the panel
  int contentHeight = 0;                 // of the row area, enough for every scroll offset
  std::vector<LabelPlace> headings;      // within the panel
  std::vector<Rect> columns;             // x and width of the class column and each value column
  Rect RowShape(int row) const;          // row from 1, within the row area
  Rect Cell(int row, int column) const;  // column 0 the class name, 1.. the values
};
ClassGeometry LayoutClassPanel(Family f);
// The array and element of a class-name cell ("lblME" 9 to 17, "lbMEW" 12 to 16 ...).
const char* ClassCellArray(Family f);
int ClassCellElement(Family f, int row);
const char* HeadingArray(Family f);  // "lblME", "lblMEW", "lblCE", "lblS"
const char* ShapeArray(Family f);    // "shME" ...

}  // namespace hv::cen
