// The constraint panel of the batch assistant without its widgets: the
// quantities it offers per standard, where each row goes, which fields the
// "Applicable" switch empties, zeroes and enables, and the moves of values
// between the panel and an engine constraint. Standard C++ over the engine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "engine/core/types.h"
#include "engine/standards/standard_types.h"

namespace hv {
class Constraint;
}

namespace varizove {

// The 21 quantities of the panel, in the order of its design rows.
enum class Quantity : int {
  EMin, EAve, EUo, LMin, LAve, Uo, Ul, TI, SR,    // column 1, rows 1 to 9
  VEMin, VEAve, SEMin, SEAve, CEMin, CEAve,       // column 2, rows 1 to 6
  LAveM, LAveH,                                   // column 2, rows 7 and 8
  LAve2, Uo2, Ul2, TI2,                           // the hard-shoulder frame, rows 1 to 4
  kCount
};
inline constexpr int kQuantities = static_cast<int>(Quantity::kCount);

// The calculation switches of the search that the value fields turn on.
enum class CalcSwitch : int {
  Luminance, HorizontalIlluminance, VerticalIlluminance, HemiSpheric, HemiCylindric, TI, SR, kCount
};
inline constexpr int kCalcSwitches = static_cast<int>(CalcSwitch::kCount);

struct QuantityInfo {
  const char* name;      // the control names' stem: "EMin" gives lblEMin, txtEMin, txtToleranceEMin
  std::int32_t text;     // the label's text number; 0 for the fixed "SR :"
  const char* design;    // the label's design text
  CalcSwitch calc;       // the switch an entry in its value field turns on
};
const QuantityInfo& Info(Quantity q);

// Where a row stands, in twips inside its panel (the frame's rows inside the frame).
struct RowPlace {
  int labelLeft, labelTop, labelWidth;
  int valueLeft, valueTop;
  int toleranceLeft, toleranceTop;
};
// The design place of a quantity.
RowPlace DesignPlace(Quantity q);
// Top of the value and tolerance fields of row `row` (1 to 9) of the two
// columns, and of its label.
constexpr int FieldTop(int row) { return 1050 + 375 * (row - 1); }
int LabelTop(int row);

// What the panel shows for a standard, as PlaceConstraintFields lays it out.
struct PanelLayout {
  std::array<bool, kQuantities> visible{};
  std::array<RowPlace, kQuantities> place{};
  bool percentVisible = false;
  bool hardShoulderFrame = false;   // pnlHS
  bool bsQueryVisible = false;      // cmdQueryConstraint2
};
// `viewSR`: the main window shows SR; `hardShoulder`: the batch's
// HasAEmergency (read for CEN 2004 only); `bsAssistant`: the BS class
// assistant can be created.
PanelLayout LayoutFor(hv::hvStandardType type, bool viewSR, bool hardShoulder, bool bsAssistant);

// The quantities moved between panel and constraint for a standard, block by
// block (a type outside 1 to 7: none), and all of them in that order.
std::vector<std::vector<Quantity>> BlocksOf(hv::hvStandardType type);
std::vector<Quantity> BlockOf(hv::hvStandardType type);
// What "Applicable" off empties (values, then tolerances) and on sets to 0
// (tolerances): the blocks less BS2's SR.
std::vector<Quantity> ClearSetOf(hv::hvStandardType type);
// The rows "Applicable" enables or disables: the blocks, SR of BS2 included.
inline std::vector<Quantity> EnableSetOf(hv::hvStandardType type) { return BlockOf(type); }

// The content of the panel's fields: a value or nothing, a whole tolerance or
// nothing.
struct PanelRow {
  std::optional<double> value;
  std::optional<std::int32_t> tolerance;
};
struct PanelValues {
  std::array<PanelRow, kQuantities> rows{};
  PanelRow& operator[](Quantity q) { return rows[static_cast<std::size_t>(q)]; }
  const PanelRow& operator[](Quantity q) const { return rows[static_cast<std::size_t>(q)]; }
};

// Writes the panel into `constraint`: Category and Description first, then
// the values of the type's blocks (Empty for an empty field; SR only while
// `srVisible`), then their tolerances (0 for an empty field). Members outside
// the blocks stay. The first refusal of the constraint ends the write.
[[nodiscard]] hv::Status PanelToConstraint(const PanelValues& panel, const hv::Text& category,
                                           const hv::Text& description, bool srVisible,
                                           hv::Constraint& constraint, hv::hvStandardType type);

// The panel's rows of a constraint's blocks (the others left as `panel` had
// them). A failing read of the constraint leaves that row empty.
void ConstraintToRows(const hv::Constraint& constraint, hv::hvStandardType type, PanelValues& panel);

// The switches a constraint sets for CEN, CIE 140 and CEN 2004 (none for the
// other types): a switch is on when one of its members holds a value; CIE 140
// leaves the vertical and hemispherical switches; with a hard shoulder
// (CEN 2004) SR goes off.
struct SwitchUpdate {
  std::array<std::optional<bool>, kCalcSwitches> to{};
};
SwitchUpdate SwitchesFromConstraint(const hv::Constraint& constraint, hv::hvStandardType type, bool hardShoulder);

}  // namespace varizove
