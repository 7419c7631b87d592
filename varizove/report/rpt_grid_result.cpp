/*
 * Lays out and fills one printed block of a calculation grid's results: a title band with the
 * summary figures, then a table of values. The constructor does the layout, works out from the
 * view's offset how many columns the block takes, and sets the members that hold the column count,
 * the coordinate format and the uniformity switches. Texts that depend on results are set later by
 * the band handlers, which fetch the project and grid again and work on copies of the
 * constructor's locals. A free grid leaves the constructor early with a list of one point per row;
 * other grids get columns by rows, highest row first.
 */
#include "varizove/report/rpt_grid_result.h"

#include <algorithm>
#include <cmath>

#include "engine/core/setting.h"
#include "engine/hvcompute.h"
#include "platform/widgets/desktop.h"
#include "varizove/report/grid_section_parts.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/app_state.h"
#include "varizove/services/project_procedures.h"

namespace hv::reports {

using mdlGlobal::ThrowIfFailed;
using mdlGlobal::ValueOrThrow;
using namespace grid;

namespace {

const QColor kGrey(224, 224, 224);
// Stacked cells leave the bottom edge out because the top edge of the cell below draws it; kBoxed
// closes the last row.
const report::Borders kOpenBottom{true, true, true, false};
const report::Borders kBoxed{true, true, true, true};

// The average the title band prints.
bool TitleWeighted(const hv::Project& project, const hv::Grid& grid, std::int32_t code,
                   std::int32_t cfg, std::int32_t ext) {
  // Projects of version 1.0.0 get the weighted average only under a standard of type
  // hvBS3Standard, and without a standard the plain one. Other versions leave the choice to
  // Weighted.
  if (project.Version() == hv::Text(u"1.0.0")) {
    if (!project.IsAStandard()) return false;
    const auto standard =
        std::dynamic_pointer_cast<hv::StandardProject>(ValueOrThrow(project.Standard()));
    // The cast gives null when the standard is not a StandardProject, which counts as not
    // weighted.
    return standard && standard->Type() == hvBS3Standard;
  }
  return Weighted(project, grid, code, cfg, ext);
}

}  // namespace

// Measures the distance from the grid's point below the luminaire to each luminaire of each group
// in the configuration, and returns the MF of the fixture whose group holds the closest one. The
// result is 0 when there are no luminaires or when a read fails.
float NearestLuminaireMF(const hv::Project& project, std::int32_t grid, std::int32_t cfg) {
  try {
    const auto below =
        ValueOrThrow(ValueOrThrow(project.Grids()->Item(grid))->PointBelowLuminaire());
    const auto groups = ValueOrThrow(project.Configurations()->Item(cfg))->GroupsLuminaires();
    // Also the search limit: a luminaire at this distance or farther is never picked.
    float best = 1000000.0f;
    std::shared_ptr<hv::GroupLuminaires> nearest;
    for (std::int32_t g = 0; g < groups->Count(); ++g) {
      const auto group = ValueOrThrow(groups->Item(g));
      const std::int32_t count = ValueOrThrow(group->Count());
      for (std::int32_t j = 0; j < count; ++j) {
        const auto point = ValueOrThrow(group->GetPoint(hvGlobalSystem, j, -1));
        const float distance = hv::EngineSetting().GetDistance(*below, *point);
        // The strict comparison keeps the group found first when two luminaires are equally far
        // away.
        if (distance < best) {
          best = distance;
          nearest = group;
        }
      }
    }
    return nearest ? ValueOrThrow(nearest->Fixture())->MF() : 0.0f;
  } catch (...) {
    // Failures end here, so the title band that prints this number still gets its remaining texts;
    // the caption then reads 0.00.
    return 0.0f;
  }
}

// The order matters: bands and templates come first, then the title handlers, then the split
// between free and other grids. Cells are added only here, and the handlers just change their
// texts, sizes and visibility, so printing a band repeatedly does not add controls.
rptGridResult::rptGridResult(SectionContext context)
    : Section(QStringLiteral("rptGridResult"), std::move(context)) {
  // The view says which grid, configuration, quantity and column offset to print, so nothing can
  // be laid out without it.
  if (!View())
    throw mdlGlobal::StatusError(Code::E_POINTER, QStringLiteral("No grid view is being added."));
  const varizove::SettingView view = *View();
  // Plain copies, because the handlers below capture them by value and run after the constructor's
  // locals are gone.
  const std::int32_t iGrid = view.Grid, cfg = view.Cfg, ext = view.Ext, code = view.Calculation,
                     offset = view.Offset;
  const hv::Project& project = ProjectOf(*this);
  const auto theGrid = GridOf(*this, iGrid);
  const hv::Grid& g = *theGrid;
  const hvPrecisionCode precision = QuantityPrecision(code);

  AddBand(report::BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  report::Band& title = AddBand(report::BandKind::GroupHeader, QStringLiteral("Title"), 1150);
  report::Band& utHeader = AddBand(report::BandKind::GroupHeader, QStringLiteral("UTHeader"), 300);
  report::Band& detail = AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 283);
  AddBand(report::BandKind::GroupFooter, QStringLiteral("UTFooter"), 0);
  report::Band& foot = AddBand(report::BandKind::GroupFooter, QStringLiteral("Foot"), 360);
  AddBand(report::BandKind::PageFooter, QStringLiteral("PageFooter"), 345);

  // The title band.
  auto& heading = AddField(title, QStringLiteral("txtCalculation"), 99, 36, 9576, 288);
  heading.SetFont(report::TextFont(QStringLiteral("Arial"), 8.5, true));
  AddLine(title, QStringLiteral("Line1"), 90, 360, 10233, 360);
  // Captions and value boxes of the title differ only in position, so these two helpers keep their
  // alignment and borders the same.
  const auto label = [&](const char* name, int left, int top, int width,
                         int height) -> report::Label& {
    auto& made = AddLabel(title, QString::fromLatin1(name), left, top, width, height);
    made.SetAlignment(Qt::AlignRight);
    return made;
  };
  const auto value = [&](const char* name, int left, int top, int width,
                         int height) -> report::Field& {
    auto& made = AddField(title, QString::fromLatin1(name), left, top, width, height);
    made.SetAlignment(Qt::AlignRight);
    made.SetBorder(kBoxed);
    return made;
  };
  auto& lblMin = label("lblMin", 694, 454, 497, 269);
  auto& txtMin = value("txtMin", 1247, 454, 723, 269);
  auto& unit1 = AddLabel(title, QStringLiteral("lblUnit1"), 2013, 454, 540, 269);
  // Right-aligned: the caption reaches left over the short unit before it.
  auto& lblAve = label("lblAve", 2365, 454, 824, 269);
  auto& txtAve = value("txtAve", 3255, 450, 720, 270);
  auto& unit2 = AddLabel(title, QStringLiteral("lblUnit2"), 4020, 450, 540, 270);
  auto& lblMax = label("lblMax", 4575, 450, 495, 270);
  auto& txtMax = value("txtMax", 5117, 454, 652, 270);
  auto& unit3 = AddLabel(title, QStringLiteral("lblUnit3"), 5835, 450, 540, 270);
  auto& lblMinAve = label("lblMinAve", 6390, 450, 795, 270);
  auto& txtMinAve = value("txtMinAve", 7215, 450, 630, 270);
  auto& unit4 = AddLabel(title, QStringLiteral("lblUnit4"), 7875, 450, 495, 270);
  auto& lblMinMax = label("lblMinMax", 8415, 450, 795, 270);
  auto& txtMinMax = value("txtMinMax", 9241, 454, 595, 270);
  auto& unit5 = AddLabel(title, QStringLiteral("lblUnit5"), 9885, 450, 375, 270);
  auto& lblBelow = AddLabel(title, QStringLiteral("lblBelow"), 156, 808, 2509, 269);
  auto& lblX = label("lblX", 2707, 808, 496, 269);
  auto& txtBelowX = value("txtBelowX", 3260, 808, 723, 269);
  auto& unit6 = AddLabel(title, QStringLiteral("lblUnit6"), 4025, 808, 539, 269);
  auto& lblY = label("lblY", 4575, 810, 495, 270);
  auto& txtBelowY = value("txtBelowY", 5115, 810, 720, 270);
  auto& unit7 = AddLabel(title, QStringLiteral("lblUnit7"), 5835, 810, 525, 270);
  auto& lblZ = label("lblZ", 6690, 810, 495, 270);
  auto& txtBelowZ = value("txtBelowZ", 7215, 810, 660, 270);
  auto& unit8 = AddLabel(title, QStringLiteral("lblUnit8"), 7875, 810, 495, 270);
  auto& lblValue = label("lblValue", 8415, 810, 795, 270);
  auto& txtValue = value("txtValue", 9240, 810, 600, 270);
  auto& unit9 = AddLabel(title, QStringLiteral("lblUnit9"), 9885, 810, 495, 270);
  // The second title row, hidden from the start; the title handler shows it for hvILE alone.
  const std::vector<report::Control*> belowRow{
      &lblBelow, &lblX,      &txtBelowX, &unit6,    &lblY,     &txtBelowY, &unit7,
      &lblZ,     &txtBelowZ, &unit8,     &lblValue, &txtValue, &unit9};
  for (report::Control* hidden : belowRow) hidden->SetVisible(false);

  // The templates of the table's first column.
  const auto cellTemplate = [](report::Band& band, const char* name, int height,
                               const report::Borders& borders) {
    // Left edge 340 and width 610 set the column grid of the whole table, since addCell places the
    // other columns by multiples of them. Changing them moves every column.
    auto& cell = AddField(band, QString::fromLatin1(name), 340, 10, 610, height);
    cell.SetBackColor(kGrey);
    cell.SetBorder(borders);
    cell.SetAlignment(Qt::AlignRight);
    return &cell;
  };
  report::Field* txtUT = cellTemplate(utHeader, "txtUT", 284, kOpenBottom);
  txtUT->SetText(QStringLiteral("UT %"));
  report::Field* txtY = cellTemplate(detail, "txtY", 283, kOpenBottom);
  report::Field* txtXY = cellTemplate(foot, "txtXY", 285, kBoxed);
  txtXY->SetText(QStringLiteral("Y/X"));

  // The heading.
  QString text = view.Title + QStringLiteral(" [") + QuantityUnit(code) + QLatin1Char(']');
  // Three quantities need more than title and unit in the heading: the camera part, the direction
  // angle, or the grid's own MF.
  if (code == hvRadialIlluminance) text += CameraPart(project, ext);
  if (code == hvHemiCylindric)
    text += QStringLiteral(" (") + ReportText(226) + QLatin1Char(' ') + DirectionAngle(g, ext) +
            QStringLiteral(")");
  if (code == hvILE)
    text += QStringLiteral(" -> ") + ReportText(114) + QStringLiteral(" = ") +
            FixedText(ValueOrThrow(g.MF()), QStringLiteral("0.00"));
  heading.SetText(text);

  const QuantityFormat percent(hvPrecisionPE, QStringLiteral(" "));
  const QuantityFormat quantity(precision, QStringLiteral(" "));
  const bool free = g.Type() == hvFreeGrid;

  // The labels are captured by reference, which stays valid because the bands hold them, not this
  // constructor. The captions set here are defaults, and the title handler may replace those of
  // the average and of the row below the luminaire.
  events.reportStart = [=, &lblMin, &lblAve, &lblMax, &lblMinAve, &unit4, &unit5, &lblMinMax,
                        &lblBelow, &lblX, &lblY, &lblZ, &lblValue, &unit6, &unit7, &unit8] {
    lblMin.SetCaption(CaptionText(99));
    lblAve.SetCaption(CaptionText(100));
    lblMax.SetCaption(CaptionText(101));
    lblMinAve.SetCaption(CaptionText(148));
    unit4.SetCaption(ReportText(103));
    unit5.SetCaption(ReportText(103));
    lblMinMax.SetCaption(CaptionText(232));
    lblBelow.SetCaption(ReportText(316));
    lblX.SetCaption(CaptionText(59));
    lblY.SetCaption(CaptionText(60));
    lblZ.SetCaption(CaptionText(61));
    lblValue.SetCaption(CaptionText(317));
    for (report::Label* unit : {&unit6, &unit7, &unit8}) unit->SetCaption(ReportText(159));
  };

  // Fetches the grid on each call and throws when the summary cannot be read.
  const auto summary = [this, iGrid, code, cfg, ext](std::int32_t which) {
    return ValueOrThrow(GridOf(*this, iGrid)->Summary(code, which, cfg, ext));
  };
  // Taken before any text is fitted; it also gives the table cells their family and size.
  const report::TextFont valueFont = txtMin.Font();

  title.events.format = [=, this, &title, &unit1, &unit2, &unit3, &unit4, &unit5, &unit9, &txtMin,
                         &lblAve, &txtAve, &txtMinAve, &txtMax, &txtMinMax, &lblBelow, &txtBelowX,
                         &txtBelowY, &txtBelowZ, &txtValue] {
    // Only the block starting at column 0 carries the title; the blocks to its right continue the
    // same table.
    if (offset > 0) {
      title.SetVisible(false);
      return;
    }
    const QString unit = QuantityUnit(code);
    for (report::Label* shown : {&unit1, &unit2, &unit3}) shown->SetCaption(unit);
    if (code == hvILE) unit9.SetCaption(unit);
    txtMin.SetText(quantity(summary(hvMin)));
    const hv::Project& p = ProjectOf(*this);
    // Decided once, because the caption, the average and the minimum over average must all refer
    // to the same kind of average.
    const bool weighted = TitleWeighted(p, *GridOf(*this, iGrid), code, cfg, ext);
    // Under a standard the caption set at report start stays.
    if (!p.IsAStandard()) lblAve.SetCaption(AverageCaption(weighted) + QStringLiteral(" :"));
    txtAve.SetText(quantity(summary(weighted ? hvWAve : hvAAve)));
    // A uniformity over nothing has no "%": its words take the unit's room too.
    const auto uniformity = [&](report::Field& field, report::Label& percentSign, std::int32_t which) {
      if (mdlGlobal::UniformityExists(*GridOf(*this, iGrid), code, which, cfg, ext)) {
        field.SetText(percent(summary(which)));
        return;
      }
      percentSign.SetVisible(false);
      // The field grows to the right edge of the hidden percent label. For txtMinAve that is 7875
      // + 495 - 7215 = 1155 instead of 630.
      field.SetWidth(percentSign.Left() + percentSign.Width() - field.Left());
      FitText(field, NotComputedText() + QLatin1Char(' '), valueFont);
    };
    uniformity(txtMinAve, unit4, weighted ? hvMinOnWAve : hvMinOnAAve);
    txtMax.SetText(quantity(summary(hvMax)));
    uniformity(txtMinMax, unit5, hvMinOnMax);
    if (code != hvILE) {
      // The second row starts at 808, so a height of 780 ends the band above it.
      title.SetHeight(780);
      return;
    }
    title.SetHeight(1150);
    for (report::Control* shown : belowRow) shown->SetVisible(true);
    // Replaces the plain caption from report start, now that the MF of the nearest luminaire can
    // be added.
    lblBelow.SetCaption(ReportText(316) + QStringLiteral(" (MF = ") +
                        FixedText(NearestLuminaireMF(p, iGrid, cfg), QStringLiteral("0.00")) +
                        QStringLiteral(")"));
    const auto grid = GridOf(*this, iGrid);
    const auto below = ValueOrThrow(grid->PointBelowLuminaire());
    const QString coordinate = QStringLiteral("0.000");
    txtBelowX.SetText(FixedText(below->x(), coordinate) + QLatin1Char(' '));
    txtBelowY.SetText(FixedText(below->y(), coordinate) + QLatin1Char(' '));
    txtBelowZ.SetText(FixedText(below->z(), coordinate) + QLatin1Char(' '));
    txtValue.SetText(quantity(ValueOrThrow(grid->ValueBelow(cfg))));
  };

  // The cells of the other columns, added once: the band events set their texts.
  const auto addCell = [&](report::Band& band, const report::Field& model, const QString& name,
                           int column, std::optional<QColor> back, const report::Borders& borders) {
    // Column 0 is the template itself. With left edge 340 and width 610, column 3 starts at 340 +
    // 3 * 610 = 2170.
    auto& cell = band.Add<report::Field>(name, model.Left() + column * model.Width(), model.Top(),
                                         model.Width(), model.Height());
    // Starts from the template's font and swaps only family and size, so its other attributes
    // carry over.
    report::TextFont font = model.Font();
    font.family = valueFont.family;
    font.points = valueFont.points;
    cell.SetFont(font);
    cell.SetBackColor(back);
    cell.SetBorder(borders);
    cell.SetAlignment(Qt::AlignRight);
    cell.SetWordWrap(false);
    return &cell;
  };

  // A free grid has no plan to lay its values out on: its positions are
  // listed one a row under a heading row, numbered from 1, with their
  // coordinates and the value, all in one block.
  if (free) {
    const hv::FloatArray points = ValueOrThrow(g.Values(hvGlobalSystem, code, cfg, ext));
    // The second dimension counts the points; rows 0 and 1 of the array hold x and y. An array
    // that is not two-dimensional gives an empty list.
    const std::int32_t count = points.counts.size() == 2 ? points.counts[1] : 0;
    double farX = 0, farY = 0;
    for (std::int32_t k = 0; k < count; ++k) {
      farX = std::max(farX, static_cast<double>(points.at(0, k)));
      farY = std::max(farY, static_cast<double>(points.at(1, k)));
    }
    // Dropping a decimal from 100 upwards keeps the text length: 99.5 prints as 99.500 and 100 as
    // 100.00, six characters each.
    sCoordFormat = farX >= 100 || farY >= 100 ? QStringLiteral("0.00") : QStringLiteral("0.000");
    // The three coordinates and the value; the point number sits in the template column before
    // them.
    lColumns = 4;
    bLastBlock = true;
    utHeader.SetVisible(true);
    // A long list goes on over pages under its title and headings again.
    title.SetRepeats(true);
    utHeader.SetRepeats(true);
    foot.SetVisible(false);
    txtXY->SetVisible(false);
    txtUT->SetText(ReportText(255) + QLatin1Char(' '));
    txtUT->SetBorder(kBoxed);
    txtY->SetBorder(kBoxed);
    std::vector<report::Field*> headings, cells;
    for (int i = 1; i <= lColumns; ++i) {
      headings.push_back(addCell(utHeader, *txtUT, QString::number(i) + QStringLiteral("txtHeading"), i,
                                 kGrey, kBoxed));
      // Coordinates share the grey of the headings, and only the value column is white.
      cells.push_back(addCell(detail, *txtY, QString::number(i) + QStringLiteral("txtPoint"), i,
                              i < lColumns ? std::optional<QColor>(kGrey) : QColor(Qt::white), kBoxed));
    }
    FetchRows([count] { return count; });
    utHeader.events.format = [=] {
      const QString metres = QStringLiteral(" [") + ReportText(159) + QStringLiteral("] ");
      const std::int32_t axes[] = {59, 60, 61};
      for (std::size_t i = 0; i < 3; ++i) headings[i]->SetText(ReportText(axes[i]) + metres);
      headings[3]->SetText(QStringLiteral("[") + QuantityUnit(code) + QStringLiteral("] "));
    };
    const QString coordFormat = sCoordFormat;
    detail.events.format = [=, this] {
      // Counter runs from 1 for the fetched rows, so 0 means there is no row to fill and k below
      // is the zero-based point index.
      if (Counter() == 0) return;
      const std::int32_t k = Counter() - 1;
      const auto grid = GridOf(*this, iGrid);
      float x = 0, y = 0, z = 0;
      ThrowIfFailed(grid->GetPosition(hvGlobalSystem, k, -1, x, y, z));
      txtY->SetText(QString::number(k + 1) + QLatin1Char(' '));
      const float at[] = {x, y, z};
      for (std::size_t i = 0; i < 3; ++i) cells[i]->SetText(FixedText(at[i], coordFormat) + QLatin1Char(' '));
      const hv::Project& p = ProjectOf(*this);
      // A masked point keeps its number and coordinates but has an empty value cell, and its value
      // is not read.
      const bool shown = !grid->MasksON() || p.Masks()->MustBeCalculated1(x, y, z);
      cells[3]->SetText(shown ? quantity(ValueOrThrow(grid->Value(code, cfg, k, -1, ext))) : QString());
    };
    // The code below relies on counts and spacings in X and Y, so a free grid must not reach it.
    return;
  }

  // The state of the block.
  const std::int32_t countX = ValueOrThrow(g.CountX());
  const std::int32_t countY = ValueOrThrow(g.CountY());
  const auto start = ValueOrThrow(g.StartPoint());
  // Coordinate of the last column, from the start point and the spacing: start 10, spacing 5 and
  // 19 columns give 10 + 18 * 5 = 100, which selects two decimals. It covers the whole grid, not
  // just this block, so all blocks print coordinates with the same decimals.
  const double farX = start->x() + static_cast<double>(ValueOrThrow(g.SpaceX())) * (countX - 1);
  const double farY = start->y() + static_cast<double>(ValueOrThrow(g.SpaceY())) * (countY - 1);
  sCoordFormat = farX >= 100 || farY >= 100 ? QStringLiteral("0.00") : QStringLiteral("0.000");
  const bool rectangular = g.Type() == hvRectangularGrid;
  bShowUL = rectangular && Context().settings.ShowLongitudinal;
  bShowUT = rectangular && Context().settings.ShowTransversal;
  // Fifteen columns after the first end at 340 + 16 * 610 = 10100, just inside the title line's
  // end at 10233. With the longitudinal uniformity on, one of them is kept for its column, in
  // every block, so that all blocks break at the same width.
  const std::int32_t limit = bShowUL ? 14 : 15;
  // For 32 columns and a limit of 15, offset 0 gives 15 columns and offset 30 gives the remaining
  // 2, which makes that the last block.
  lColumns = std::min(limit, countX - offset);
  bLastBlock = countX - offset <= limit;
  // This uniformity belongs to a whole grid row, so it is printed once, after the row's last
  // value.
  const bool ulColumn = bShowUL && bLastBlock;

  std::vector<report::Field*> utCells, valueCells, xCells;
  txtUT->SetVisible(bShowUT);
  // The band is needed for either uniformity: with only the longitudinal one on, it still carries
  // the "UL %" heading while txtUT stays hidden.
  utHeader.SetVisible(bShowUL || bShowUT);
  if (bShowUT) {
    for (int i = 1; i <= lColumns; ++i)
      utCells.push_back(addCell(utHeader, *txtUT, QString::number(i) + QStringLiteral("txtUT"), i,
                                kGrey, kOpenBottom));
  }
  if (ulColumn) {
    addCell(utHeader, *txtUT, QStringLiteral("txtUL"), lColumns + 1, kGrey, kOpenBottom)
        ->SetText(QStringLiteral("UL %"));
  }
  for (int i = 1; i <= lColumns; ++i)
    valueCells.push_back(addCell(detail, *txtY, QString::number(i) + QStringLiteral("txtV"), i,
                                 QColor(Qt::white), kOpenBottom));
  // Null when the block has no such column; the detail handler tests it before use.
  report::Field* ulCell =
      ulColumn ? addCell(detail, *txtY, QStringLiteral("txtUL1"), lColumns + 1, kGrey, kOpenBottom)
               : nullptr;
  for (int i = 1; i <= lColumns; ++i)
    xCells.push_back(
        addCell(foot, *txtXY, QString::number(i) + QStringLiteral("txtX"), i, kGrey, kBoxed));
  // An empty grey cell that closes the corner under the uniformity column.
  if (ulColumn) addCell(foot, *txtXY, QStringLiteral("txtBidon"), lColumns + 1, kGrey, kBoxed);

  // One detail row per grid row in Y.
  FetchRows([countY] { return countY; });

  // A line nothing lights has no uniformity: its words in place of the number.
  const auto lineUniformity = [=, this](report::Field& cell, const report::TextFont& font,
                                        std::int32_t mode, std::int32_t index) {
    // The mode decides what the index means: a column for hvTransversal, a row for hvLongitudinal.
    const auto grid = GridOf(*this, iGrid);
    const float value = ValueOrThrow(grid->Summary2(code, hvMinOnMax, mode, index, cfg, ext));
    FitText(cell,
            mdlGlobal::LineUniformityExists(*grid, code, mode, index, cfg, ext) ? percent(value)
                                                                                : NotComputedText() + QLatin1Char(' '),
            font);
  };
  const report::TextFont cellFont = utCells.empty() ? valueFont : utCells.front()->Font();
  utHeader.events.format = [=, this] {
    if (!bShowUT) return;
    // The cells count from 0 within the block, so the offset turns them into grid columns.
    for (std::size_t i = 0; i < utCells.size(); ++i)
      lineUniformity(*utCells[i], cellFont, hvTransversal, offset + static_cast<std::int32_t>(i));
  };

  // Coordinates are local on a turned grid.
  const auto reference = [](const hv::Grid& grid) {
    // A single angle other than zero, of either sign, is enough to switch to local coordinates.
    const bool turned = std::fabs(ValueOrThrow(grid.Orientation())) > 0 ||
                        std::fabs(ValueOrThrow(grid.Slope())) > 0 ||
                        std::fabs(ValueOrThrow(grid.Banking())) > 0;
    return turned ? hvLocalSystem : hvGlobalSystem;
  };
  const QString coordFormat = sCoordFormat;
  const std::int32_t columns = lColumns;
  // Captured before printing starts, so each row hands FitText the same font whatever an earlier
  // row did to the cell.
  const report::TextFont ulFont = ulCell ? ulCell->Font() : valueFont;
  detail.events.format = [=, this] {
    if (Counter() == 0) return;
    const auto grid = GridOf(*this, iGrid);
    // Rows print from the top down while Y grows upwards. With 4 rows, the first printed is r = 3
    // and the last is r = 0, next to the X coordinates in the foot.
    const std::int32_t r = countY - Counter();
    const hvReferenceSystem system = reference(*grid);
    // A polar grid labels its rows with the step times the row index, so a step of 15 at r = 3
    // prints 45.0, not with a Y coordinate.
    if (grid->Type() == hvPolarGrid) {
      txtY->SetText(hv::widgets::FormatNumber(static_cast<double>(ValueOrThrow(grid->SpaceY())) * r,
                                              QStringLiteral("0.0")));
    } else {
      txtY->SetText(FixedText(ValueOrThrow(grid->y(system, offset + columns - 1, r)), coordFormat) +
                    QLatin1Char(' '));
    }
    const hv::Project& p = ProjectOf(*this);
    const bool masked = grid->MasksON();
    // A read that fails leaves the rest of the row empty, not the row before.
    for (report::Field* cell : valueCells) cell->SetText({});
    for (std::int32_t i = 0; i < columns; ++i) {
      const std::int32_t c = offset + i;
      // Masks are tested in global coordinates even when the row and column captions are local;
      // passing local ones would test another place on a turned grid.
      if (masked && !p.Masks()->MustBeCalculated1(ValueOrThrow(grid->x(hvGlobalSystem, c, r)),
                                                  ValueOrThrow(grid->y(hvGlobalSystem, c, r)),
                                                  ValueOrThrow(grid->z(hvGlobalSystem, c, r)))) {
        valueCells[static_cast<std::size_t>(i)]->SetText({});
        continue;
      }
      valueCells[static_cast<std::size_t>(i)]->SetText(
          quantity(ValueOrThrow(grid->Value(code, cfg, c, r, ext))));
    }
    // Covers the full grid row r, including the columns printed in earlier blocks.
    if (ulCell) lineUniformity(*ulCell, ulFont, hvLongitudinal, r);
  };

  foot.events.format = [=, this] {
    const auto grid = GridOf(*this, iGrid);
    const hvReferenceSystem system = reference(*grid);
    // The corner names the axes to match the captions: a polar grid first, then primed names for
    // local coordinates.
    txtXY->SetText(grid->Type() == hvPolarGrid ? QStringLiteral("a/X")
                   : system == hvLocalSystem   ? QStringLiteral("y'/x'")
                                               : QStringLiteral("Y/X"));
    for (std::size_t i = 0; i < xCells.size(); ++i) {
      // Column captions are read at row 0, in the same reference system as the row captions of the
      // detail band.
      xCells[i]->SetText(
          FixedText(ValueOrThrow(grid->x(system, offset + static_cast<std::int32_t>(i), 0)),
                    coordFormat) +
          QLatin1Char(' '));
    }
  };
}

}  // namespace hv::reports
