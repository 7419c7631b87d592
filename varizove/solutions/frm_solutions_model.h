// What the solutions list shows, without its window: the columns a batch's
// standard and calculation choices give, each solution's cell in each column,
// the display limit and the caption it gives, and the solution index a row
// holds. The list itself is the widget layer's spreadsheet model; these
// functions decide what goes into it.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/status.h"
#include "engine/photometry/photometry_types.h"
#include "engine/standards/standard_types.h"
#include "platform/widgets/spread_model.h"
#include "varizove/services/engine_error_text.h"

namespace hv {
class Fixture;
class Solution;
class StandardBatch;
}  // namespace hv

namespace varizove::solutions {

// What of the batch decides the columns. `lanes` and `twoDirections` count
// only for the standards that read them (see ReadColumnInputs).
struct ColumnInputs {
  hv::hvStandardType type = hv::hvUndefinedStandard;
  std::int32_t lanes = 0;
  bool twoDirections = false;     // CIE 30.2
  std::int32_t calculation = 0;   // hvSTDCalculationCode bits: CEN, CIE 140, CEN 2004
  bool emergency = false;         // a hard shoulder: CEN 2004
  hv::hvDriving driving = hv::hvLeftDriving;  // pairs lane columns with the stored lane rows
};

// Reads each property only for the standards that have it: the lane count for
// CIE 30.2 and BS10, and for CEN, CIE 140 and CEN 2004 with luminance; the
// directions for CIE 30.2; the calculations for CEN, CIE 140 and CEN 2004;
// the hard shoulder for CEN 2004. An engine refusal is returned.
hv::Result<ColumnInputs> ReadColumnInputs(const hv::StandardBatch& batch);

// A user-interface text by number followed directly by a suffix.
struct TextRef {
  std::int32_t number = 0;
  QString suffix;
  friend bool operator==(const TextRef&, const TextRef&) = default;
};
QString Resolve(const TextRef& text, const mdlGlobal::TextByNumber& texts);

// What a column shows of a solution (or of its luminaire, or of its place).
enum class Quantity {
  Spacing, Height, Inclination, Overhang,
  EMin, EAve, EUo, EUoRatio,  // EUoRatio: 100 x EMin / EAve, 0 when EAve <= 0.0001
  LAve, Uo, Ul, LAve2, Uo2, Ul2, TI, TI2, SR,
  VEMin, VEAve, SEMin, SEAve, CEMin, CEAve, CEMin2, CEAve2,
  Matrix, Flux, MF, Index, Description,
};

struct SolutionColumn {
  std::int32_t number = 0;  // from 1
  TextRef header;
  std::int32_t width = 500;  // nominal, until the widths are fitted
  bool hidden = false;
  std::optional<TextRef> sort;  // the entry of the sort list, none for no entry
  Quantity quantity = Quantity::Spacing;
  std::int32_t lane = 0;  // Ul: the solution's lane row shown (lane column k shows lane k)
  // Decimals of a number: the settings' precision of `precision` when given,
  // else `decimals`.
  std::optional<hv::hvPrecisionCode> precision;
  std::int32_t decimals = 0;
  friend bool operator==(const SolutionColumn&, const SolutionColumn&) = default;
};

// The columns of a batch in column order: four leading, the standard's middle
// block, five trailing (Matrix, Flux, MF, then the hidden index and
// description). With `viewSR` false an SR column keeps its place but is
// hidden and has no sort entry. None for an undefined standard.
std::optional<std::vector<SolutionColumn>> SolutionColumns(const ColumnInputs& inputs, bool viewSR);

// One cell of the list.
struct SolutionCell {
  hv::widgets::SpreadValue value;  // empty: the cell stays empty (no SR)
  hv::widgets::CellKind kind = hv::widgets::CellKind::Float;
  std::int32_t decimals = 0;
};
// The kind and decimals of a column's cells; the precision is read from the
// engine settings at the call.
SolutionCell ColumnFormat(const SolutionColumn& column);
// The cell of `solution` (at `index` in its list, with its luminaire) in `column`.
hv::Result<SolutionCell> CellOf(const SolutionColumn& column, const hv::Solution& solution,
                                const hv::Fixture& fixture, std::int32_t index);

// Text colours of a row: black for a solution within the constraint, the grey
// of button shadows for one within its tolerance only.
inline constexpr quint32 kExactColour = hv::widgets::Rgb(0, 0, 0);
inline constexpr quint32 kToleranceColour = hv::widgets::Rgb(128, 128, 128);
// The background of a figure that meets its requirement only once rounded to
// the settings' precision, as the search compares it (0.46 against 0.5 with
// one decimal): the list shows the figure with a finer decimal and marks it.
inline constexpr quint32 kRoundedColour = hv::widgets::Rgb(255, 240, 160);
// The requirement the batch's constraint sets for a column's figure; none
// for a column no requirement is compared with, or one left unset.
std::optional<float> RequirementOf(const SolutionColumn& column, const hv::StandardBatch& batch);

// Writes the header row (row 0) of `columns` into `grid`, its widths and hidden
// states, with the column count set first.
void WriteColumns(hv::widgets::SpreadModel& grid, const std::vector<SolutionColumn>& columns,
                  const mdlGlobal::TextByNumber& texts);
// One locked row per solution of the batch, coloured by WithoutTolerance; no
// row while the batch's Recalculate is set. An engine refusal stops it and is
// returned (the rows written so far stay: the caller empties the list).
// `going(done, count)`, when given, is told the rows written now and then and
// stops the writing with E_ABORT when it answers false.
using RowsGoing = std::function<bool(std::int32_t done, std::int32_t count)>;
hv::Status WriteRows(hv::widgets::SpreadModel& grid, const std::vector<SolutionColumn>& columns,
                     const hv::StandardBatch& batch, const RowsGoing& going = {});

// The rows of a list after its display limit: `shown` of `count` visible.
struct DisplayedRows {
  std::int32_t shown = 0;
  std::int32_t count = 0;
  bool Limited() const { return shown < count; }
};
// Shows every row, sorts whole rows by `col` (a column outside the list leaves
// the order), then hides the rows beyond `limit` (none when the limit is not
// above 0 or not below the row count).
DisplayedRows SortAndLimit(hv::widgets::SpreadModel& grid, std::int32_t col, bool ascending, std::int32_t limit);
// The same with the order made apart (SpreadModel::OrderOf; none keeps the
// order): every row shown, the rows moved into `order`, those beyond `limit`
// hidden.
DisplayedRows OrderAndLimit(hv::widgets::SpreadModel& grid, const std::optional<std::vector<int>>& order,
                            std::int32_t limit);
// "Available Solutions", or with a limit "Available Solutions - Displayed
// solutions : m/c".
QString SolutionsCaption(const DisplayedRows& rows, const mdlGlobal::TextByNumber& texts);

// The solution index in the index column (the second-to-last) of `row`; 0 for
// a row outside the list or a cell without a number.
std::int32_t RetrieveIndex(const hv::widgets::SpreadModel& grid, std::int32_t row);
// The solution indexes of the rows shown, in the list's order.
std::vector<std::int32_t> DisplayedOrder(const hv::widgets::SpreadModel& grid);

}  // namespace varizove::solutions
