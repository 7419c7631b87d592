// The values table of a calculation grid.
#include "varizove/results/values_table.h"

#include <algorithm>
#include <cmath>

#include "engine/core/setting.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/geometry/point3d.h"
#include "engine/project/mask.h"
#include "engine/project/project.h"
#include "varizove/services/app_state.h"
#include "varizove/services/project_procedures.h"

namespace varizove {

namespace {

using hv::widgets::CellKind;
using hv::widgets::HAlign;
using hv::widgets::SpreadBlock;
using hv::widgets::VAlign;

// The words of a uniformity over a line nothing lights.
constexpr std::int32_t kNotComputedText = 6872;

// A failed settings lookup gives 0 decimals instead of an error, so it costs the figures their
// decimals but does not stop the table.
std::int32_t Decimals(hv::hvPrecisionCode code) { return hv::EngineSetting().Precision(code).value_or(0); }

// Both ends of the block are included and its fields run col1, row1, col2, row2. The kind is set
// first because the callers have already made these cells Float.
hv::Status CentredText(hv::widgets::SpreadModel& table, const SpreadBlock& block, const QString& text) {
  HV_TRY(table.SetKind(block, CellKind::Text));
  HV_TRY(table.SetAlignment(block, HAlign::Centre, VAlign::Centre));
  for (int c = block.col1; c <= block.col2; ++c)
    for (int r = block.row1; r <= block.row2; ++r) HV_TRY(table.SetText(c, r, text));
  return {};
}

// Every column as wide as the widest text of the first column, and the
// others 1.2 times the widest of theirs.
hv::Status FitColumns(hv::widgets::SpreadModel& table, const hv::widgets::SpreadModel::Measure& measure) {
  // The widths are measured from the cell texts, so this must run after the last cell is filled.
  // Columns from 2 on share one width: if their widest text measures 50, each becomes 60. With a
  // single column both loops are skipped.
  HV_TRY(table.SetColumnWidth(1, table.WidestTextWidth(1, measure)));
  double widest = 0.0;
  for (int c = 2; c <= table.MaxCols(); ++c) widest = std::max(widest, table.WidestTextWidth(c, measure));
  for (int c = 2; c <= table.MaxCols(); ++c) HV_TRY(table.SetColumnWidth(c, 1.2 * widest));
  return {};
}

// A uniformity cell: the value, or "not computed" over a line nothing lights.
hv::Status SetUniformity(hv::widgets::SpreadModel& table, int col, int row, bool exists, float value) {
  // The cell already has its number kind from the block set up in Fill; only the worded case has
  // to turn this one cell into text.
  if (exists) return table.SetNumber(col, row, value);
  HV_TRY(table.SetKind({col, row, col, row}, CellKind::Text));
  return table.SetText(col, row, mdlGlobal::UIText(kNotComputedText));
}

// A free grid has no plan to lay its values out on: its positions are
// listed one a row, numbered from 1, with their coordinates and values.
hv::Status FillFree(hv::widgets::SpreadModel& table, const hv::Project& project, const hv::Grid& grid,
                    const hv::FloatArray& values, hv::hvPrecisionCode precision,
                    const hv::widgets::SpreadModel::Measure& measure) {
  // The first index of `values` picks x, y, z or the value (0 to 3), the second the position. An
  // array that is not two-dimensional counts as having no positions, which leaves only the heading
  // row.
  const int count = values.counts.size() == 2 ? values.counts[1] : 0;
  const int maxCols = 5, maxRows = count + 1;
  table.SetMaxCols(maxCols);
  table.SetMaxRows(maxRows);
  const SpreadBlock all{1, 1, maxCols, maxRows};
  // The whole table gets a default kind first and the narrower blocks below override it, so this
  // call has to come before them.
  HV_TRY(table.SetKind(all, CellKind::Float, 3));
  HV_TRY(table.SetAlignment(all, HAlign::General, VAlign::Centre));
  HV_TRY(CentredText(table, {1, 1, 1, 1}, QString()));
  const std::int32_t headings[] = {55, 56, 57, 1439};
  for (int c = 0; c < 4; ++c) HV_TRY(CentredText(table, {c + 2, 1, c + 2, 1}, mdlGlobal::UIText(headings[c])));
  HV_TRY(table.SetBackColour({1, 1, maxCols, 1}, kHeadingColour));
  // With no positions maxRows is 1, and blocks starting at row 2 would end before they begin.
  if (count > 0) {
    HV_TRY(table.SetKind({1, 2, 1, maxRows}, CellKind::Integer));
    HV_TRY(table.SetBackColour({1, 2, 4, maxRows}, kHeadingColour));
    HV_TRY(table.SetKind({5, 2, 5, maxRows}, CellKind::Float, Decimals(precision)));
    HV_TRY(table.SetBackColour({5, 2, 5, maxRows}, kValueColour));
  }
  HV_TRY(table.SetBorders(all, hv::widgets::border::All));
  const bool masked = grid.MasksON();
  const std::shared_ptr<hv::Masks> masks = project.Masks();
  for (int p = 0; p < count; ++p) {
    // Row 1 holds the headings, so position 0 stands in row 2 under the number 1.
    const int r = p + 2;
    const float x = values.at(0, p), y = values.at(1, p), z = values.at(2, p);
    HV_TRY(table.SetNumber(1, r, p + 1));
    HV_TRY(table.SetNumber(2, r, HeadingValue(x)));
    HV_TRY(table.SetNumber(3, r, HeadingValue(y)));
    HV_TRY(table.SetNumber(4, r, HeadingValue(z)));
    // A masked position keeps its row, number and coordinates; only its value is blanked, so the
    // numbering still follows the array.
    if (masked && masks && !masks->MustBeCalculated1(x, y, z))
      HV_TRY(table.SetText(5, r, QString()));
    else
      HV_TRY(table.SetNumber(5, r, values.at(3, p)));
  }
  return FitColumns(table, measure);
}

// Lays a plan grid out as seen from above: x headings in the bottom row, y headings in the first
// column, values between them. A rectangular grid can add a top row of transversal and a last
// column of longitudinal uniformities. A free grid is handed to FillFree.
hv::Status Fill(hv::widgets::SpreadModel& table, const hv::Project& project, const ValuesTableRequest& request,
                const hv::widgets::SpreadModel::Measure& measure) {
  const std::int32_t Clc = request.Clc;
  const hv::hvPrecisionCode precision = QuantityPrecision(Clc).value_or(hv::hvPrecisionIL);
  HV_ASSIGN(const std::shared_ptr<hv::Grid> grid, project.Grids()->Item(request.iGrid));
  HV_ASSIGN(const hv::FloatArray values, grid->Values(hv::hvGlobalSystem, Clc, request.iCfg, request.iExt));
  // Leaves before the column and row counts, spacings and angles are read, since the free layout
  // uses none of them.
  if (grid->Type() == hv::hvFreeGrid) return FillFree(table, project, *grid, values, precision, measure);
  HV_ASSIGN(const std::int32_t nx, grid->CountX());
  HV_ASSIGN(const std::int32_t ny, grid->CountY());
  HV_ASSIGN(const float spaceX, grid->SpaceX());
  HV_ASSIGN(const float spaceY, grid->SpaceY());
  HV_ASSIGN(const float orientation, grid->Orientation());
  HV_ASSIGN(const float slope, grid->Slope());
  HV_ASSIGN(const float banking, grid->Banking());
  HV_ASSIGN(const std::shared_ptr<hv::Point3D> start, grid->StartPoint());
  const bool polar = grid->Type() == hv::hvPolarGrid;
  const bool rectangular = grid->Type() == hv::hvRectangularGrid;
  // Only with all three angles exactly zero are the headings global coordinates counted from the
  // start point; otherwise they are distances along the grid's own axes.
  const bool unturned = orientation == 0.0f && slope == 0.0f && banking == 0.0f;
  float offset = 0.0f;
  if (polar) {
    HV_ASSIGN(offset, grid->Offset());
  }

  const bool ulColumn = rectangular && request.ShowLongitudinal;
  // The longitudinal column needs the top row too, for its "UL %" heading, so either option brings
  // the row in.
  const bool topRow = rectangular && (request.ShowTransversal || request.ShowLongitudinal);
  const bool utValues = topRow && request.ShowTransversal;
  // With nx = 10, ny = 3 and both uniformities shown there are 12 columns and 5 rows: uniformities
  // in row 1, values in rows 2 to 4 (r0 = 2), x headings in row 5.
  const int maxCols = nx + 1 + (ulColumn ? 1 : 0);
  const int maxRows = ny + 1 + (topRow ? 1 : 0);
  const int r0 = topRow ? 2 : 1;

  table.SetMaxCols(maxCols);
  table.SetMaxRows(maxRows);
  const SpreadBlock all{1, 1, maxCols, maxRows};
  HV_TRY(table.SetKind(all, CellKind::Float, 3));
  HV_TRY(table.SetAlignment(all, HAlign::General, VAlign::Centre));
  const QString label = polar ? QStringLiteral("a/x'") : unturned ? QStringLiteral("Y/X") : QStringLiteral("y'/x'");
  HV_TRY(CentredText(table, {1, maxRows, 1, maxRows}, label));
  HV_TRY(table.SetBackColour({1, 1, 1, maxRows}, kHeadingColour));
  HV_TRY(table.SetBackColour({1, maxRows, nx + 1, maxRows}, kHeadingColour));
  if (nx > 0 && maxRows - 1 >= r0) {
    const SpreadBlock block{2, r0, nx + 1, maxRows - 1};
    HV_TRY(table.SetKind(block, CellKind::Float, Decimals(precision)));
    HV_TRY(table.SetBackColour(block, kValueColour));
  }
  if (topRow) {
    HV_TRY(CentredText(table, {1, 1, 1, 1}, utValues ? QStringLiteral("UT %") : QString()));
    HV_TRY(table.SetBackColour({1, 1, 1, 1}, kLabelColour));
    if (ulColumn) {
      HV_TRY(CentredText(table, {maxCols, 1, maxCols, 1}, QStringLiteral("UL %")));
      HV_TRY(table.SetBackColour({maxCols, 1, maxCols, 1}, kLabelColour));
    }
    if (nx > 0) {
      const SpreadBlock above{2, 1, nx + 1, 1};
      // When only the longitudinal uniformities are asked for, the strip above the values stays as
      // blank text cells.
      if (utValues)
        HV_TRY(table.SetKind(above, CellKind::Float, Decimals(hv::hvPrecisionPE)));
      else
        HV_TRY(CentredText(table, above, QString()));
      HV_TRY(table.SetBackColour(above, kUniformityColour));
    }
    if (ulColumn && maxRows - 1 >= 2) {
      const SpreadBlock right{maxCols, 2, maxCols, maxRows - 1};
      HV_TRY(table.SetKind(right, CellKind::Float, Decimals(hv::hvPrecisionPE)));
      HV_TRY(table.SetBackColour(right, kUniformityColour));
    }
  }
  HV_TRY(table.SetBorders(all, hv::widgets::border::All));

  for (std::int32_t i = 0; i < nx; ++i) {
    const double step = static_cast<double>(i) * spaceX;
    // For i = 2 and a spacing of 1.5 the step is 3: a polar grid with offset 1 shows 4, an
    // unturned grid starting at x = 2 shows 5, a turned one shows 3.
    const double x = polar ? offset + step : unturned ? start->x() + step : step;
    HV_TRY(table.SetNumber(i + 2, maxRows, HeadingValue(x)));
    if (utValues) {
      HV_ASSIGN(const float ut, grid->Summary2(Clc, hv::hvMinOnMax, hv::hvTransversal, i, request.iCfg, request.iExt));
      const bool lit = mdlGlobal::LineUniformityExists(*grid, Clc, hv::hvTransversal, i, request.iCfg, request.iExt);
      HV_TRY(SetUniformity(table, i + 2, 1, lit, ut));
    }
  }
  const bool masked = grid->MasksON();
  const std::shared_ptr<hv::Masks> masks = project.Masks();
  // Rows are filled from the bottom up so that y grows upwards as on a plan. With maxRows = 5 and
  // r0 = 2, row 4 gets j = 0 and row 2 gets j = 2.
  for (int r = maxRows - 1; r >= r0; --r) {
    const std::int32_t j = maxRows - 1 - r;
    const double step = static_cast<double>(j) * spaceY;
    HV_TRY(table.SetNumber(1, r, HeadingValue(!polar && unturned ? start->y() + step : step)));
    if (ulColumn) {
      HV_ASSIGN(const float ul, grid->Summary2(Clc, hv::hvMinOnMax, hv::hvLongitudinal, j, request.iCfg, request.iExt));
      const bool lit = mdlGlobal::LineUniformityExists(*grid, Clc, hv::hvLongitudinal, j, request.iCfg, request.iExt);
      HV_TRY(SetUniformity(table, maxCols, r, lit, ul));
    }
    for (std::int32_t i = 0; i < nx; ++i) {
      // The positions run along x first: with nx = 10, column i = 3 of line j = 2 is position 23.
      const std::int32_t p = i + j * nx;
      const float x = values.at(0, p), y = values.at(1, p), z = values.at(2, p);
      // The mask is tested with the position's global coordinates from `values`, not with the
      // headings, which may be local.
      if (masked && masks && !masks->MustBeCalculated1(x, y, z))
        HV_TRY(table.SetText(i + 2, r, QString()));
      else
        HV_TRY(table.SetNumber(i + 2, r, values.at(3, p)));
    }
  }

  return FitColumns(table, measure);
}

}  // namespace

// An empty result means the quantity has no precision of its own here; Fill then uses that of
// illuminance.
std::optional<hv::hvPrecisionCode> QuantityPrecision(std::int32_t Clc) {
  switch (Clc) {
    case hv::hvIlluminance:
    case hv::hvILE: return hv::hvPrecisionIL;
    case hv::hvLuminance: return hv::hvPrecisionLU;
    case hv::hvIntensity: return hv::hvPrecisionIN;
    case hv::hvRadialIlluminance: return hv::hvPrecisionRAD;
    case hv::hvHemiCylindric: return hv::hvPrecisionHC;
    case hv::hvHemiSpheric: return hv::hvPrecisionHS;
    default: return std::nullopt;
  }
}

double HeadingValue(double value) { return std::nearbyint(value * 1000.0) / 1000.0; }

hv::Status FillValuesTable(hv::widgets::SpreadModel& table, const hv::Project& project,
                           const ValuesTableRequest& request, const hv::widgets::SpreadModel::Measure& measure) {
  // Emptied first, so that no cell of a larger earlier table stays behind.
  table.SetMaxCols(0);
  table.SetMaxRows(0);
  const hv::Status filled = Fill(table, project, request, measure);
  // Fill sizes the table before its later steps can fail, so a failure empties it again: the
  // caller gets either a full table or none, along with the status.
  if (filled.failed()) {
    table.SetMaxCols(0);
    table.SetMaxRows(0);
  }
  return filled;
}

}  // namespace varizove
