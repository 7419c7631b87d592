// The solutions list's columns, cells, display limit and row indexes.
#include "varizove/solutions/frm_solutions_model.h"

#include <cmath>
#include <map>
#include <utility>

#include "engine/core/setting.h"
#include "engine/photometry/fixture.h"
#include "engine/standards/constraint.h"
#include "engine/standards/road_layout.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "varizove/services/procedures.h"
#include "varizove/services/project_procedures.h"

namespace varizove::solutions {

using hv::hvPrecisionCode;
using hv::widgets::CellKind;
using hv::widgets::SpreadBlock;
using hv::widgets::kAllCells;

// Turns a batch of solutions into a spreadsheet list in two halves, columns and rows.
// ReadColumnInputs takes from the batch what shapes the columns, SolutionColumns turns that into
// an ordered column list, and WriteColumns and WriteRows both go through that same list, so a
// figure and its header meet in one column. SortAndLimit and OrderAndLimit then move and hide
// finished rows without rereading the batch. Because rows move, each carries its solution index in
// a hidden column, from which RetrieveIndex and DisplayedOrder find the way back to the batch's
// solutions.
hv::Result<ColumnInputs> ReadColumnInputs(const hv::StandardBatch& batch) {
  ColumnInputs in;
  in.type = batch.Type();
  in.driving = batch.Driving();
  const bool grouped = in.type == hv::hvCENStandard || in.type == hv::hvCIE140Standard ||
                       in.type == hv::hvCEN2004Standard;
  // Has to come before the lane count, whose condition tests the luminance bit read here. For the
  // other standards the calculation stays 0.
  if (grouped) {
    HV_ASSIGN(in.calculation, batch.Calculation_());
  }
  // When this is not met, lanes keeps its 0 and Layout::Lanes adds no column.
  if (in.type == hv::hvCIE30_2Standard || in.type == hv::hvBS10Standard ||
      (grouped && (in.calculation & hv::hvSTDLuminance))) {
    HV_ASSIGN(in.lanes, batch.CountLanes());
  }
  if (in.type == hv::hvCIE30_2Standard) {
    HV_ASSIGN(const hv::hvDrivingDirections directions, batch.DrivingDirections());
    in.twoDirections = directions == hv::hvTwoDirections;
  }
  if (in.type == hv::hvCEN2004Standard) {
    HV_ASSIGN(in.emergency, batch.HasAEmergency());
  }
  return in;
}

// Nothing is put between text and suffix, so a suffix brings its own space: " C1" has one, the
// lane number of a Ul header has none.
QString Resolve(const TextRef& text, const mdlGlobal::TextByNumber& texts) {
  return texts(text.number) + text.suffix;
}

namespace {

// Builds the columns in order, numbering them as they come.
class Layout {
 public:
  explicit Layout(bool viewSR) : viewSR_(viewSR) {}

  // A column whose sort entry is its header.
  SolutionColumn& Add(TextRef header, std::int32_t width, Quantity quantity, hvPrecisionCode precision) {
    SolutionColumn& c = Push(header, width, quantity);
    c.sort = c.header;
    c.precision = precision;
    return c;
  }
  // For figures with a set number of decimals. The precision stays unset, which makes ColumnFormat
  // take the decimals given here, and WriteRows neither refines nor marks such a column.
  SolutionColumn& Fixed(TextRef header, std::int32_t width, Quantity quantity, std::int32_t decimals) {
    SolutionColumn& c = Push(header, width, quantity);
    c.sort = c.header;
    c.decimals = decimals;
    return c;
  }
  // Column k for lane k; the solution keeps its Ul in lane-row order.
  void Lanes(const ColumnInputs& in) {
    // The header shows the lane number i, while the lane field holds the row LaneRowOfLane finds
    // for it; the two may differ with the standard and the driving side. NumberOf passes the
    // field, not the header's number, to Ul.
    for (std::int32_t i = 1; i <= in.lanes; ++i)
      Add({1359, QString::number(i)}, 500, Quantity::Ul, hv::hvPrecisionPE).lane =
          hv::LaneRowOfLane(in.type, in.driving, in.lanes, i);
  }
  // A hidden SR column is still pushed, so the columns after it have the same numbers whether SR
  // is viewed or not. Clearing the sort entry keeps a column that can't be seen from being offered
  // for sorting.
  void SR() {
    SolutionColumn& c = Add({1361, {}}, 400, Quantity::SR, hv::hvPrecisionSR);
    c.hidden = !viewSR_;
    if (!viewSR_) c.sort.reset();
  }
  void Trailing() {
    Fixed({1352, {}}, 800, Quantity::Matrix, 0);
    Fixed({1363, {}}, 500, Quantity::Flux, 1);
    Fixed({1362, {}}, 400, Quantity::MF, 2);
    // The order matters: Index must stay second to last, because RetrieveIndex looks for it at the
    // column count minus one. Both columns come straight from Push and so have no sort entry.
    for (auto [text, quantity] : {std::pair{124, Quantity::Index}, std::pair{53, Quantity::Description}}) {
      SolutionColumn& c = Push({text, {}}, 500, quantity);
      c.hidden = true;
    }
  }
  std::vector<SolutionColumn> Take() { return std::move(columns_); }

 private:
  SolutionColumn& Push(TextRef header, std::int32_t width, Quantity quantity) {
    SolutionColumn c;
    // The size before the push plus one: the first column gets 1, matching the grid, whose cells
    // are counted from 1 with row 0 as the header.
    c.number = static_cast<std::int32_t>(columns_.size()) + 1;
    c.header = std::move(header);
    c.width = width;
    c.quantity = quantity;
    columns_.push_back(std::move(c));
    return columns_.back();
  }

  bool viewSR_;
  std::vector<SolutionColumn> columns_;
};

// With two lanes and two directions the block gives columns 5 to 15: five figures, lanes at 10 and
// 11, the second direction at 12 and 13, TI at 14 and SR at 15. With the trailing five the list
// has 20 columns, the index in column 19.
void CieBlock(Layout& l, const ColumnInputs& in) {
  l.Add({1364, {}}, 500, Quantity::EMin, hv::hvPrecisionIL);
  l.Add({1365, {}}, 500, Quantity::EAve, hv::hvPrecisionIL);
  l.Add({1372, {}}, 500, Quantity::EUo, hv::hvPrecisionPE);
  l.Add({1357, {}}, 500, Quantity::LAve, hv::hvPrecisionLU);
  l.Add({1358, {}}, 500, Quantity::Uo, hv::hvPrecisionPE);
  l.Lanes(in);
  if (in.twoDirections) {
    l.Add({1369, {}}, 500, Quantity::LAve2, hv::hvPrecisionLU);
    l.Add({1370, {}}, 500, Quantity::Uo2, hv::hvPrecisionPE);
  }
  l.Add({1360, {}}, 500, Quantity::TI, hv::hvPrecisionTI);
  l.SR();
}

void Bs10Block(Layout& l, const ColumnInputs& in) {
  l.Add({1357, {}}, 500, Quantity::LAve, hv::hvPrecisionLU);
  l.Add({1358, {}}, 500, Quantity::Uo, hv::hvPrecisionPE);
  l.Lanes(in);
  l.Add({1366, {}}, 500, Quantity::LAve2, hv::hvPrecisionLU);
  l.Add({1367, {}}, 500, Quantity::Uo2, hv::hvPrecisionPE);
  l.Add({1368, {}}, 500, Quantity::Ul2, hv::hvPrecisionPE);
  l.Add({1360, {}}, 500, Quantity::TI, hv::hvPrecisionTI);
}

// The groups of CEN, CIE 140 and CEN 2004, each present when its calculation is.
void GroupBlock(Layout& l, const ColumnInputs& in) {
  const bool cen = in.type == hv::hvCENStandard;
  const bool cie140 = in.type == hv::hvCIE140Standard;
  // Asks for all bits of the code, so a code made of several bits counts as chosen when every one
  // of them is set.
  auto on = [&](std::int32_t code) { return (in.calculation & code) == code; };
  // A pair of minimum and average; CEN sorts them as "EMin"/"EAve" with a suffix.
  auto pair = [&](TextRef minimum, TextRef average, Quantity qMin, Quantity qAve, hvPrecisionCode precision,
                  const char* cenSuffix) {
    // The sort entry of the minimum is set before the average is added, as that second Add may
    // leave the reference a dangling. Outside CEN both columns keep the sort entry Add gave them,
    // their own header, and the suffix is unused.
    SolutionColumn& a = l.Add(std::move(minimum), 700, qMin, precision);
    if (cen) a.sort = TextRef{1364, QString::fromUtf8(cenSuffix)};
    SolutionColumn& b = l.Add(std::move(average), 500, qAve, precision);
    if (cen) b.sort = TextRef{1365, QString::fromUtf8(cenSuffix)};
  };
  if (on(hv::hvSTDLuminance)) {
    l.Add({1357, {}}, 500, Quantity::LAve, hv::hvPrecisionLU);
    l.Add({1358, {}}, 500, Quantity::Uo, hv::hvPrecisionPE);
    l.Lanes(in);
  }
  if (on(hv::hvSTDHorizontalIlluminance)) {
    l.Add({1364, {}}, 500, Quantity::EMin, hv::hvPrecisionIL);
    l.Add({1365, {}}, 500, Quantity::EAve, hv::hvPrecisionIL);
    l.Add({1372, {}}, 500, Quantity::EUoRatio, hv::hvPrecisionPE);
  }
  if (!cie140 && on(hv::hvSTDVerticalIlluminance))
    pair({422, {}}, {423, {}}, Quantity::VEMin, Quantity::VEAve, hv::hvPrecisionIL, " V");
  if (!cie140 && on(hv::hvSTDHemiSpheric))
    pair({424, {}}, {425, {}}, Quantity::SEMin, Quantity::SEAve, hv::hvPrecisionHS, " S");
  // Both branches fill the same four quantities, two minimum and average pairs; the standard
  // changes just the header texts and, for CEN, the sort entries.
  if (on(hv::hvSTDHemiCylindric)) {
    if (cie140) {
      pair({1364, " C1"}, {1365, " C1"}, Quantity::CEMin, Quantity::CEAve, hv::hvPrecisionHC, "");
      pair({1364, " C2"}, {1365, " C2"}, Quantity::CEMin2, Quantity::CEAve2, hv::hvPrecisionHC, "");
    } else {
      pair({426, QStringLiteral(" 0°")}, {427, QStringLiteral(" 0°")}, Quantity::CEMin, Quantity::CEAve,
           hv::hvPrecisionHC, " C1");
      pair({426, QStringLiteral(" 180°")}, {427, QStringLiteral(" 180°")}, Quantity::CEMin2, Quantity::CEAve2,
           hv::hvPrecisionHC, " C2");
    }
  }
  if (on(hv::hvSTDTI)) l.Add({1360, {}}, 500, Quantity::TI, hv::hvPrecisionTI);
  if (on(hv::hvSTDSR)) l.SR();
  // The columns for the hard shoulder come after all the ordinary groups, and each follows the
  // same calculation bit as its ordinary counterpart. Everything below this line is for CEN 2004
  // alone.
  if (in.type != hv::hvCEN2004Standard || !in.emergency) return;
  if (on(hv::hvSTDLuminance)) {
    l.Add({1455, {}}, 500, Quantity::LAve2, hv::hvPrecisionLU);
    l.Add({9002, {}}, 500, Quantity::Uo2, hv::hvPrecisionPE);
    l.Add({9003, {}}, 500, Quantity::Ul2, hv::hvPrecisionPE);
  }
  if (on(hv::hvSTDTI)) l.Add({9004, {}}, 500, Quantity::TI2, hv::hvPrecisionTI);
}

}  // namespace

std::optional<std::vector<SolutionColumn>> SolutionColumns(const ColumnInputs& in, bool viewSR) {
  // The test relies on the numeric order of the standard types. A type inside the range without
  // its own case below falls to GroupBlock, so a new type placed between these two would get the
  // grouped columns unless it is given a case.
  if (in.type < hv::hvCIE30_2Standard || in.type > hv::hvCEN2004Standard) return std::nullopt;
  Layout l(viewSR);
  l.Fixed({1356, {}}, 500, Quantity::Spacing, 3);  // the thousandths a search's spacing holds
  l.Fixed({1353, {}}, 500, Quantity::Height, 2);
  l.Fixed({1354, {}}, 500, Quantity::Inclination, 1);
  l.Fixed({1355, {}}, 500, Quantity::Overhang, 3);
  switch (in.type) {
    case hv::hvCIE30_2Standard: CieBlock(l, in); break;
    case hv::hvBS2Standard:
      l.Add({1357, {}}, 500, Quantity::LAve, hv::hvPrecisionLU);
      l.Add({1358, {}}, 500, Quantity::Uo, hv::hvPrecisionPE);
      l.Add({1359, {}}, 500, Quantity::Ul, hv::hvPrecisionPE);
      l.Add({1360, {}}, 500, Quantity::TI, hv::hvPrecisionTI);
      l.SR();
      break;
    case hv::hvBS3Standard:
      l.Add({1364, {}}, 500, Quantity::EMin, hv::hvPrecisionIL);
      l.Add({1365, {}}, 500, Quantity::EAve, hv::hvPrecisionIL);
      break;
    case hv::hvBS10Standard: Bs10Block(l, in); break;
    default: GroupBlock(l, in); break;
  }
  l.Trailing();
  return l.Take();
}

// WriteRows applies this once to a whole column, and CellOf starts each cell from it, so the kind
// must depend on the column alone and not on a solution.
SolutionCell ColumnFormat(const SolutionColumn& column) {
  SolutionCell cell;
  switch (column.quantity) {
    case Quantity::Matrix:
    case Quantity::Description: cell.kind = CellKind::Text; break;
    case Quantity::Index: cell.kind = CellKind::Integer; break;
    default:
      cell.kind = CellKind::Float;
      cell.decimals = column.decimals;
      // A precision code wins over the column's fixed decimals.
      if (column.precision) cell.decimals = mdlGlobal::ShownDecimals(*column.precision);
  }
  return cell;
}

namespace {

QString TextOf(const hv::Text& text) { return text ? QString::fromStdU16String(*text) : QString(); }

// Index comes back as a double like the other figures, which is why RetrieveIndex later reads a
// double and rounds it. A refusal from Ul is passed on to the caller.
hv::Result<double> NumberOf(const SolutionColumn& column, const hv::Solution& s, const hv::Fixture& fixture,
                            std::int32_t index) {
  switch (column.quantity) {
    case Quantity::Spacing: return s.Spacing();
    case Quantity::Height: return s.Height();
    case Quantity::Inclination: return s.Inclination();
    case Quantity::Overhang: return s.Overhang();
    case Quantity::EMin: return s.EMin();
    case Quantity::EAve: return s.EAve();
    case Quantity::EUo: return s.EUo();
    // The threshold keeps a zero or tiny average from being divided by. A minimum of 6 and an
    // average of 15 give 100 x 6 / 15 = 40; an average of 0 gives 0.
    case Quantity::EUoRatio:
      return s.EAve() > 0.0001f ? 100.0 * static_cast<double>(s.EMin()) / static_cast<double>(s.EAve()) : 0.0;
    case Quantity::LAve: return s.LAve();
    case Quantity::Uo: return s.Uo();
    case Quantity::Ul: {
      HV_ASSIGN(const float ul, s.Ul(column.lane));
      return ul;
    }
    case Quantity::LAve2: return s.LAve2();
    case Quantity::Uo2: return s.Uo2();
    case Quantity::Ul2: return s.Ul2();
    case Quantity::TI: return s.TI();
    case Quantity::TI2: return s.TI2();
    case Quantity::VEMin: return s.VEMin();
    case Quantity::VEAve: return s.VEAve();
    case Quantity::SEMin: return s.SEMin();
    case Quantity::SEAve: return s.SEAve();
    case Quantity::CEMin: return s.CEMin();
    case Quantity::CEAve: return s.CEAve();
    case Quantity::CEMin2: return s.CEMin2();
    case Quantity::CEAve2: return s.CEAve2();
    case Quantity::Flux: return fixture.Flux();
    case Quantity::MF: return fixture.MF();
    case Quantity::Index: return index;
    default: return hv::Code::E_INVALIDARG;  // texts and SR are not plain numbers
  }
}

}  // namespace

// Handles the two texts and SR itself and leaves the rest to NumberOf, which refuses those three.
// A new quantity that isn't a plain number needs a case here as well.
hv::Result<SolutionCell> CellOf(const SolutionColumn& column, const hv::Solution& solution,
                                const hv::Fixture& fixture, std::int32_t index) {
  SolutionCell cell = ColumnFormat(column);
  switch (column.quantity) {
    case Quantity::Matrix: cell.value = TextOf(fixture.Matrix()); break;
    case Quantity::Description: cell.value = TextOf(fixture.Description()); break;
    case Quantity::SR: {
      const hv::Variant sr = solution.SR();
      // An empty SR leaves the value unset and is no error. WriteRows then finds neither a number
      // nor a text in the cell and writes nothing, so the list shows a blank instead of a 0.
      if (sr.IsEmpty()) break;
      HV_ASSIGN(const float value, sr.ToFloat());
      cell.value = static_cast<double>(value);
      break;
    }
    default: {
      HV_ASSIGN(const double value, NumberOf(column, solution, fixture, index));
      cell.value = value;
    }
  }
  return cell;
}

void WriteColumns(hv::widgets::SpreadModel& grid, const std::vector<SolutionColumn>& columns,
                  const mdlGlobal::TextByNumber& texts) {
  grid.ClearSelection();
  grid.SetMaxCols(static_cast<int>(columns.size()));
  for (const SolutionColumn& c : columns) {
    grid.SetText(c.number, 0, Resolve(c.header, texts)).ignore();
    grid.SetColumnWidth(c.number, c.width).ignore();
    grid.SetColumnHidden(c.number, c.hidden).ignore();
  }
}

// Every lane's Ul column gets the same requirement. EUoRatio is not among the cases, so the
// uniformity of the grouped standards is neither refined nor marked, unlike EUo.
std::optional<float> RequirementOf(const SolutionColumn& column, const hv::StandardBatch& batch) {
  using mdlGlobal::RequiredFigure;
  switch (column.quantity) {
    case Quantity::SR: return mdlGlobal::RequirementOf(batch, RequiredFigure::SR);
    case Quantity::Uo: return mdlGlobal::RequirementOf(batch, RequiredFigure::Uo);
    case Quantity::Ul: return mdlGlobal::RequirementOf(batch, RequiredFigure::Ul);
    case Quantity::EUo: return mdlGlobal::RequirementOf(batch, RequiredFigure::EUo);
    case Quantity::Ul2: return mdlGlobal::RequirementOf(batch, RequiredFigure::Ul2);
    case Quantity::Uo2: return mdlGlobal::RequirementOf(batch, RequiredFigure::Uo2);
    default: return std::nullopt;
  }
}

hv::Status WriteRows(hv::widgets::SpreadModel& grid, const std::vector<SolutionColumn>& columns,
                     const hv::StandardBatch& batch, const RowsGoing& going) {
  // Returns before SetMaxRows, so the grid's row count stays as it was; with an empty list, by
  // contrast, it is set to 0.
  if (batch.Recalculate()) return {};
  HV_ASSIGN(const std::shared_ptr<hv::Solutions> list, batch.Solutions());
  const std::int32_t count = list->Count();
  grid.SetMaxRows(count);
  if (count == 0) return {};
  // Kinds and decimals are the same down a column: set once per column; a
  // figure compared with a requirement one decimal finer than it.
  std::vector<std::optional<float>> required;
  // Pushes one entry per column, set or not, so that required[i] belongs to columns[i] in the row
  // loop.
  for (const SolutionColumn& c : columns) {
    required.push_back(RequirementOf(c, batch));
    SolutionCell format = ColumnFormat(c);
    if (c.precision && required.back()) format.decimals = mdlGlobal::ShownDecimals(*c.precision, required.back());
    HV_TRY(grid.SetKind({c.number, kAllCells, c.number, kAllCells}, format.kind, format.decimals));
  }
  const auto fixtures = batch.Fixtures();
  // A luminaire's texts are one copy shared by all its rows, not one a row.
  std::map<std::pair<std::int32_t, std::size_t>, QString> fixtureTexts;
  constexpr std::int32_t kRowsBetweenLooks = 4096;
  for (std::int32_t r = 1; r <= count; ++r) {
    // With 10000 solutions the callback is asked at rows 4096 and 8192; a list of fewer than 4096
    // rows finishes without asking.
    if (going && r % kRowsBetweenLooks == 0 && !going(r, count)) return hv::Code::E_ABORT;
    // Grid rows count from 1 and the solutions from 0, so row r shows item r - 1. The same r - 1
    // goes to CellOf and ends up in the index column.
    HV_ASSIGN(const std::shared_ptr<hv::Solution> s, list->Item(r - 1));
    HV_ASSIGN(const std::int32_t which, s->IndexOfFixture());
    HV_ASSIGN(const std::shared_ptr<hv::Fixture> fixture, fixtures->Item(which));
    const SpreadBlock row{kAllCells, r, kAllCells, r};
    HV_TRY(grid.SetLocked(row, true));
    HV_TRY(grid.SetForeColour(row, s->WithoutTolerance() ? kExactColour : kToleranceColour));
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const SolutionColumn& c = columns[i];
      const bool ofFixture = c.quantity == Quantity::Matrix || c.quantity == Quantity::Description;
      // From a fixture's second row on, its texts come from the map and CellOf is skipped. Testing
      // ofFixture matters, since the other quantities have to be read for each solution.
      if (const auto shared = fixtureTexts.find({which, i}); ofFixture && shared != fixtureTexts.end()) {
        HV_TRY(grid.SetText(c.number, r, shared->second));
        continue;
      }
      HV_ASSIGN(const SolutionCell cell, CellOf(c, *s, *fixture, r - 1));
      if (const double* number = std::get_if<double>(&cell.value)) {
        HV_TRY(grid.SetNumber(c.number, r, *number));
        // Needs both a precision and a requirement. The colour goes to this single cell, while the
        // text colour set above covers the whole row.
        if (c.precision && required[i] &&
            mdlGlobal::MeetsOnlyRounded(static_cast<float>(*number), *required[i], *c.precision))
          HV_TRY(grid.SetBackColour({c.number, r, c.number, r}, kRoundedColour));
      } else if (const QString* text = std::get_if<QString>(&cell.value)) {
        HV_TRY(grid.SetText(c.number, r, *text));
        if (ofFixture) fixtureTexts.emplace(std::pair{which, i}, *text);
      }
    }
  }
  return {};
}

// The keys are read while the rows still stand in their present order, before OrderAndLimit moves
// them.
DisplayedRows SortAndLimit(hv::widgets::SpreadModel& grid, std::int32_t col, bool ascending, std::int32_t limit) {
  // A column outside the list (a list without columns) keeps the order.
  const auto keys = grid.KeysOf(col);
  return OrderAndLimit(grid, keys ? hv::widgets::SpreadModel::OrderOf(*keys, ascending) : std::nullopt, limit);
}

// The steps depend on their order. Rows hidden by an earlier limit are shown first, then the rows
// move, and hiding comes last because the limit counts positions in the new order. With 120 rows
// and a limit of 50, rows 51 to 120 end up hidden; calling again with a limit of 0 brings them all
// back.
DisplayedRows OrderAndLimit(hv::widgets::SpreadModel& grid, const std::optional<std::vector<int>>& order,
                            std::int32_t limit) {
  const std::int32_t count = grid.MaxRows();
  for (std::int32_t r = 1; r <= count; ++r) grid.SetRowHidden(r, false).ignore();
  if (order) grid.Reorder(*order).ignore();
  DisplayedRows rows{mdlGlobal::LimitCount(count, limit), count};
  for (std::int32_t r = rows.shown + 1; r <= count; ++r) grid.SetRowHidden(r, true).ignore();
  return rows;
}

QString SolutionsCaption(const DisplayedRows& rows, const mdlGlobal::TextByNumber& texts) {
  QString caption = texts(1351);
  // With 50 of 120 rows shown the caption ends in "50/120"; when all rows are shown the title
  // stands alone.
  if (rows.Limited())
    caption += QStringLiteral(" - ") + texts(1102) + QStringLiteral(" : ") + QString::number(rows.shown) +
               QLatin1Char('/') + QString::number(rows.count);
  return caption;
}

// Depends on the column order Layout::Trailing makes. The 0 for a missing row or number is also
// the index of the first solution, so a caller that must tell them apart has to check the row
// beforehand.
std::int32_t RetrieveIndex(const hv::widgets::SpreadModel& grid, std::int32_t row) {
  const int col = grid.MaxCols() - 1;
  if (col < 1 || row < 1 || row > grid.MaxRows()) return 0;
  const hv::widgets::SpreadValue value = grid.Value(col, row);
  const double* number = std::get_if<double>(&value);
  // The finite test comes before lround, whose result is unspecified for an infinity or a NaN.
  return number && std::isfinite(*number) ? static_cast<std::int32_t>(std::lround(*number)) : 0;
}

// Walks the grid from top to bottom and skips hidden rows, so after OrderAndLimit it holds as many
// entries as rows are shown. If the sorted rows hold solutions 4, 0 and 2 and the limit is 2, the
// result is 4, 0.
std::vector<std::int32_t> DisplayedOrder(const hv::widgets::SpreadModel& grid) {
  std::vector<std::int32_t> order;
  for (std::int32_t r = 1; r <= grid.MaxRows(); ++r)
    if (!grid.RowHidden(r)) order.push_back(RetrieveIndex(grid, r));
  return order;
}

}  // namespace varizove::solutions
