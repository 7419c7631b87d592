/*
 * Prints what is set for one calculation grid in four sections: general data, geometry, calculated
 * quantities, and observer with road surface. The constructors place the controls and build up the
 * report-start handler link by link, each link running the earlier ones before it sets its own
 * caption. The detail handlers then fetch the grid by the member `iGrid` and fill in the values.
 * Formatting comes after report start, so captions that depend on the grid replace the general
 * ones there. The geometry and calculation handlers hide or show controls without restoring them,
 * so one section object is laid out for one grid.
 */
#include "varizove/report/rpt_grid_data.h"

#include "engine/hvcompute.h"
#include "platform/report/report_types.h"
#include "varizove/report/grid_section_parts.h"
#include "varizove/services/entry_guard.h"

namespace hv::reports {

using mdlGlobal::ValueOrThrow;
using namespace grid;

namespace {

// Right end of the rules in these sections, given as an x position and not as a length.
constexpr int kRule = 10205;

// Read anew from the member at format time, so the index need not be known when the section is
// built.
std::int32_t GridIndex(const Section& section) {
  return section.Member(QStringLiteral("iGrid")).toInt();
}

// A title with its rule under it.
void AddTitle(report::Band& detail, const QString& name, int width, std::int32_t text,
              std::function<void()>& start) {
  // Adds its caption step to `start`, the report-start handler of the section, which is passed by
  // reference and replaced.
  auto& title = AddLabel(detail, name, 624, 57, width, 283);
  title.SetFont(report::TextFont(QStringLiteral("Arial"), 8.5, true));
  AddLine(detail, QStringLiteral("Line1"), 624, 340, kRule, 340);
  // `previous` is a copy of the handler as it was before this assignment. It may still be empty
  // when this is the first link, and calling an empty std::function throws, hence the test.
  start = [previous = start, &title, text] {
    if (previous) previous();
    title.SetCaption(ReportText(text));
  };
}

// A caption "text :" set at report start.
report::Label& AddCaption(report::Band& band, const QString& name, int left, int top, int width,
                          int height, std::int32_t text, std::function<void()>& start) {
  // Right-aligned so that the caption ends next to the box or field that follows it.
  auto& label = AddLabel(band, name, left, top, width, height);
  label.SetAlignment(Qt::AlignRight);
  // Chains like the title does: three captions in a row leave a handler that calls the first, then
  // the second, then the third. Assigning without `previous` would drop the captions set up
  // before.
  start = [previous = start, &label, text] {
    if (previous) previous();
    label.SetCaption(CaptionText(text));
  };
  return label;
}

// A type outside the known ones gives an empty text instead of a failure.
QString TypeText(hvGridType type) {
  switch (type) {
    case hvUndefinedGrid:
      return ReportText(198);
    case hvLinearGrid:
      return ReportText(199);
    case hvRectangularGrid:
      return ReportText(200);
    case hvPolarGrid:
      return ReportText(201);
    case hvFreeGrid:
      return ReportText(202);
    default:
      return {};
  }
}

// The facet names, in the order of the orientation codes.
QString FacetText(hvOrientationCode code) {
  // Indexed by the orientation code, and the text numbers do not follow the codes: code 1 prints
  // text 203, code 2 text 206, code 3 text 209. The first entry, 202, is the text the free grid
  // type prints too. A new code needs its entry at the matching place.
  static const std::int32_t kTexts[] = {202, 203, 206, 209, 205, 208, 204, 207};
  const auto index = static_cast<int>(code);
  // The range is checked on both sides before the table is read, so an unknown code prints
  // nothing.
  return index >= 0 && index < 8 ? ReportText(kTexts[index]) : QString();
}

}  // namespace

rptGridGen::rptGridGen(SectionContext context)
    : Section(QStringLiteral("rptGridGen"), std::move(context)) {
  report::Band& detail = DetailOnly(*this, 735);
  // The mask caption takes the room Italian and German need; the box and the
  // colour after it move right by as much.
  auto& color = detail.Add<report::Shape>(QStringLiteral("txtColor"), 7627, 454, 793, 170);
  AddCaption(detail, QStringLiteral("lblType"), 1020, 397, 1304, 283, 69, events.reportStart);
  auto& type = AddField(detail, QStringLiteral("txtType"), 2438, 397, 1134, 283);
  auto& enabled = AddCheck(detail, QStringLiteral("chkEnabled"), 4876, 397, 283, 283);
  AddCaption(detail, QStringLiteral("lblEnabled"), 3628, 397, 1134, 283, 64, events.reportStart);
  auto& masks = AddCheck(detail, QStringLiteral("chkMasksOn"), 6493, 397, 283, 283);
  // Shortened where a language's caption is wider than the room before its box.
  AddCaption(detail, QStringLiteral("lblMaskOn"), 5159, 397, 1300, 283, 70, events.reportStart).SetElides(true);
  AddCaption(detail, QStringLiteral("lblColor"), 6776, 397, 737, 283, 55, events.reportStart);
  auto& title = AddLabel(detail, QStringLiteral("lblGeneral"), 624, 57, 1700, 283);
  title.SetFont(report::TextFont(QStringLiteral("Arial"), 8.5, true));
  AddLine(detail, QStringLiteral("Line1"), 624, 340, kRule, 340);
  // Copies the handler built by the captions above and calls it without a test, which is sound
  // because AddCaption has already filled it. This block must therefore stay below the first
  // caption.
  events.reportStart = [start = events.reportStart, &title] {
    start();
    title.SetCaption(ReportText(54));
  };

  detail.events.format = [this, &color, &type, &enabled, &masks] {
    const std::int32_t index = GridIndex(*this);
    // Without a grid index the section keeps its empty fields and unticked boxes instead of asking
    // the project for a grid that cannot exist.
    if (index < 0) return;
    const auto grid = GridOf(*this, index);
    enabled.SetChecked(grid->Enabled());
    masks.SetChecked(grid->MasksON());
    // The grid stores its colour as a signed number; the cast keeps the bits, and the helper takes
    // them in blue-green-red order.
    color.SetFillColor(report::ColorFromBgr(static_cast<std::uint32_t>(grid->Color())));
    type.SetText(TypeText(grid->Type()));
  };
}

rptGridGeo::rptGridGeo(SectionContext context)
    : Section(QStringLiteral("rptGridGeo"), std::move(context)) {
  report::Band& detail = DetailOnly(*this, 2805);
  // A reference to the event itself, so the captions added through `start` end up in the section's
  // report-start handler.
  auto& start = events.reportStart;
  const QString fixed = QStringLiteral("0.000 ");
  auto& startX = AddField(detail, QStringLiteral("txtStartX"), 2608, 737, 737, 283, fixed);
  auto& startY = AddField(detail, QStringLiteral("txtStartY"), 4904, 737, 794, 283, fixed);
  auto& startZ = AddField(detail, QStringLiteral("txtStartZ"), 7186, 737, 737, 283, fixed);
  auto& countX =
      AddField(detail, QStringLiteral("txtCountX"), 2608, 1417, 737, 284, QStringLiteral("0 "));
  auto& countY =
      AddField(detail, QStringLiteral("txtCountY"), 2608, 1757, 737, 284, QStringLiteral("0 "));
  auto& spacingX = AddField(detail, QStringLiteral("txtSpacingX"), 4904, 1417, 794, 284, fixed);
  auto& spacingY = AddField(detail, QStringLiteral("txtSpacingY"), 4904, 1757, 794, 284, fixed);
  AddCaption(detail, QStringLiteral("lblX"), 1474, 737, 1077, 283, 59, start);
  AddCaption(detail, QStringLiteral("lblY"), 3420, 735, 1425, 285, 60, start);
  AddCaption(detail, QStringLiteral("lblZ"), 5769, 737, 1360, 283, 61, start);
  AddCaption(detail, QStringLiteral("lblCountX"), 822, 1403, 1729, 298, 72, start);
  auto& lblCountY =
      AddCaption(detail, QStringLiteral("lblCountY"), 822, 1757, 1729, 284, 73, start);
  auto& lblSpaceX = AddCaption(detail, QStringLiteral("lblSpaceX"), 3420, 1410, 1425, 285, 76, start);
  auto& lblSpacingY =
      AddCaption(detail, QStringLiteral("lblSpacingY"), 3420, 1755, 1425, 285, 77, start);
  auto& rotation = AddField(detail, QStringLiteral("txtRotation"), 2608, 2438, 737, 283, fixed);
  auto& slope = AddField(detail, QStringLiteral("txtSlope"), 4904, 2438, 794, 283, fixed);
  auto& banking = AddField(detail, QStringLiteral("txtBanking"), 7186, 2438, 737, 283, fixed);
  auto& lblRotation =
      AddCaption(detail, QStringLiteral("lblRotation"), 1474, 2438, 1077, 283, 79, start);
  auto& lblSlope = AddCaption(detail, QStringLiteral("lblSlope"), 3420, 2445, 1425, 270, 80, start);
  auto& lblBanking =
      AddCaption(detail, QStringLiteral("lblBanking"), 5775, 2445, 1350, 270, 81, start);
  auto& title = AddLabel(detail, QStringLiteral("lblGeometry"), 624, 57, 1814, 283);
  title.SetFont(report::TextFont(QStringLiteral("Arial"), 8.5, true));
  auto& subtitle = AddLabel(detail, QStringLiteral("lblStartPosition"), 1020, 397, 1304, 283);
  auto& sizeX = AddField(detail, QStringLiteral("txtSizeX"), 7186, 1417, 737, 284, fixed);
  auto& lblSizeX = AddCaption(detail, QStringLiteral("lblSizeX"), 5775, 1410, 1350, 285, 74, start);
  auto& sizeY = AddField(detail, QStringLiteral("txtSizeY"), 7186, 1757, 737, 284, fixed);
  auto& lblSizeY = AddCaption(detail, QStringLiteral("lblSizeY"), 5775, 1755, 1350, 285, 75, start);
  auto& size = AddLabel(detail, QStringLiteral("lblSize"), 1020, 1077, 1304, 284);
  auto& orientation = AddLabel(detail, QStringLiteral("lblOrientation"), 1020, 2098, 1304, 283);
  AddLine(detail, QStringLiteral("Line1"), 624, 340, kRule, 340);
  AddLine(detail, QStringLiteral("Line2"), 1020, 680, kRule, 680);
  AddLine(detail, QStringLiteral("Line3"), 1020, 1361, kRule, 1361);
  auto& line4 = AddLine(detail, QStringLiteral("Line4"), 1020, 2381, kRule, 2381);
  // The controls of the second axis start hidden. Linear and free grids leave them so; polar and
  // rectangular grids show them when the band is formatted.
  for (report::Control* hidden : std::initializer_list<report::Control*>{
           &countY, &spacingY, &lblCountY, &lblSpacingY, &sizeY, &lblSizeY})
    hidden->SetVisible(false);
  start = [previous = start, &title, &subtitle, &size, &orientation] {
    // Called without a test because the captions above have already put a handler here.
    previous();
    title.SetCaption(ReportText(57));
    subtitle.SetCaption(ReportText(58));
    size.SetCaption(ReportText(71));
    orientation.SetCaption(ReportText(78));
  };

  detail.events.format = [=, this, &startX, &startY, &startZ, &countX, &countY, &spacingX,
                          &spacingY, &sizeX, &sizeY, &lblSpaceX, &lblSizeX, &lblCountY, &lblSpacingY, &lblSizeY, &rotation,
                          &slope, &banking, &lblRotation, &lblSlope, &lblBanking, &orientation,
                          &line4] {
    const auto grid = GridOf(*this, GridIndex(*this));
    const hvGridType type = grid->Type();
    // An undefined grid has no geometry to ask for, so the handler leaves before the first call
    // that could fail and the values stay blank.
    if (type == hvUndefinedGrid) return;
    const auto point = ValueOrThrow(grid->StartPoint());
    startX.SetValue(point->x());
    startY.SetValue(point->y());
    startZ.SetValue(point->z());
    // A free grid is told apart before the axis counts and spacings are read; its total count goes
    // into the field that otherwise holds the number along the first axis.
    if (type == hvFreeGrid) {
      // A list of positions: their number, and no spacing or size.
      countX.SetValue(ValueOrThrow(grid->Count()));
      for (report::Control* hidden :
           std::initializer_list<report::Control*>{&spacingX, &sizeX, &lblSpaceX, &lblSizeX})
        hidden->SetVisible(false);
    } else {
      const std::int32_t nx = ValueOrThrow(grid->CountX());
      const float dx = ValueOrThrow(grid->SpaceX());
      countX.SetValue(nx);
      spacingX.SetValue(dx);
      // The size spans the gaps between points, one fewer than the points: 11 points at 1.5 give
      // 1.5 * 10 = 15, and a single point gives 0. The spacing is widened to double before the
      // product is formed.
      sizeX.SetValue(static_cast<double>(dx) * (nx - 1));
    }
    // On a polar grid the second axis is named differently, so the captions from report start are
    // replaced. The same controls and the same arithmetic below serve both kinds.
    if (type == hvPolarGrid) {
      lblCountY.SetCaption(CaptionText(170));
      lblSpacingY.SetCaption(CaptionText(168));
      lblSizeY.SetCaption(CaptionText(71));
    }
    // The second axis is read only for the two types that have one. Its size follows the rule of
    // the first: 5 points at 2 give 8.
    if (type == hvPolarGrid || type == hvRectangularGrid) {
      const std::int32_t ny = ValueOrThrow(grid->CountY());
      const float dy = ValueOrThrow(grid->SpaceY());
      for (report::Control* shown : std::initializer_list<report::Control*>{
               &countY, &spacingY, &lblCountY, &lblSpacingY, &sizeY, &lblSizeY})
        shown->SetVisible(true);
      countY.SetValue(ny);
      spacingY.SetValue(dy);
      sizeY.SetValue(static_cast<double>(dy) * (ny - 1));
    }
    const float turn = ValueOrThrow(grid->Orientation());
    const float tilt = ValueOrThrow(grid->Slope());
    const float bank = ValueOrThrow(grid->Banking());
    // The orientation block goes when the three angles are exactly zero. One angle other than
    // zero, however small, keeps the whole block, and the other two then print as zeros.
    if (turn == 0 && tilt == 0 && bank == 0) {
      // The heading and its rule are hidden together with the captions and values, otherwise an
      // empty titled block would remain.
      for (report::Control* hidden :
           std::initializer_list<report::Control*>{&orientation, &lblRotation, &rotation, &lblSlope,
                                                   &slope, &lblBanking, &banking, &line4})
        hidden->SetVisible(false);
      return;
    }
    rotation.SetValue(turn);
    slope.SetValue(tilt);
    banking.SetValue(bank);
  };
}

// The quantities are placed here on fixed lines, one below the other; formatting moves those that
// are calculated up to close the gaps.
rptGridCal::rptGridCal(SectionContext context)
    : Section(QStringLiteral("rptGridCal"), std::move(context)) {
  report::Band& detail = DetailOnly(*this, 2430);
  auto& start = events.reportStart;
  auto& chkLuminance = AddCheck(detail, QStringLiteral("chkLuminance"), 2735, 737, 284, 283);
  auto& lblLuminance =
      AddCaption(detail, QStringLiteral("lblLuminance"), 630, 735, 1995, 285, 84, start);
  auto& chkIlluminance = AddCheck(detail, QStringLiteral("chkIlluminance"), 2735, 397, 284, 283);
  auto& lblIlluminance =
      AddCaption(detail, QStringLiteral("lblIlluminance"), 624, 397, 1998, 283, 83, start);
  auto& chkIntensity = AddCheck(detail, QStringLiteral("chkIntensity"), 2735, 1077, 284, 284);
  auto& lblIntensity =
      AddCaption(detail, QStringLiteral("lblIntensity"), 630, 1080, 1995, 285, 85, start);
  auto& chkRadial = AddCheck(detail, QStringLiteral("chkRadial"), 2735, 1417, 284, 284);
  auto& lblRadial =
      AddCaption(detail, QStringLiteral("lblRadial"), 630, 1410, 1995, 285, 86, start);
  auto& chkHC = AddCheck(detail, QStringLiteral("chkHC"), 2735, 1757, 284, 284);
  auto& lblCylindric =
      AddCaption(detail, QStringLiteral("lblCylindric"), 630, 1755, 1995, 285, 88, start);
  auto& facet = AddField(detail, QStringLiteral("txtFacet"), 4153, 397, 964, 283);
  auto& lblFacet = AddCaption(detail, QStringLiteral("lblFacet"), 3019, 397, 1077, 283, 90, start);
  const QString angle = QStringLiteral("0.00 ");
  auto& a1 = AddField(detail, QStringLiteral("txtA1"), 5683, 397, 511, 283, angle);
  auto& lblA1 = AddCaption(detail, QStringLiteral("lblA1"), 5173, 397, 454, 283, 91, start);
  auto& a2 = AddField(detail, QStringLiteral("txtA2"), 6761, 397, 510, 283, angle);
  auto& lblA2 = AddCaption(detail, QStringLiteral("lblA2"), 6250, 397, 454, 283, 92, start);
  auto& a3 = AddField(detail, QStringLiteral("txtA3"), 7838, 397, 567, 283, angle);
  auto& lblA3 = AddCaption(detail, QStringLiteral("lblA3"), 7328, 397, 453, 283, 93, start);
  auto& directions = AddField(detail, QStringLiteral("txtDirections"), 5386, 1757, 4138, 284);
  auto& lblDirections =
      AddCaption(detail, QStringLiteral("lblDirections"), 4195, 1757, 1134, 284, 89, start);
  auto& chkHS = AddCheck(detail, QStringLiteral("chkHS"), 2735, 2098, 284, 283);
  auto& lblSpheric =
      AddCaption(detail, QStringLiteral("lblSpheric"), 630, 2100, 1995, 285, 87, start);
  AddTitle(detail, QStringLiteral("lblCalculation"), 3189, 82, start);
  // Facet, angles and directions belong to certain quantities, so they start hidden and appear
  // with the quantity that uses them.
  for (report::Control* hidden : std::initializer_list<report::Control*>{
           &facet, &lblFacet, &a1, &lblA1, &a2, &lblA2, &a3, &lblA3, &directions, &lblDirections})
    hidden->SetVisible(false);

  // Ties a quantity's code to its tick box and caption, so that one loop can hide or move the two
  // together.
  struct Row {
    std::int32_t code;
    report::CheckBox* box;
    report::Label* label;
  };
  // The order of the entries is the order on the page from top to bottom. Illuminance is left out
  // because it keeps its fixed place on the first line and carries the facet fields beside it.
  const std::vector<Row> rows{{hvLuminance, &chkLuminance, &lblLuminance},
                              {hvIntensity, &chkIntensity, &lblIntensity},
                              {hvRadialIlluminance, &chkRadial, &lblRadial},
                              {hvHemiCylindric, &chkHC, &lblCylindric},
                              {hvHemiSpheric, &chkHS, &lblSpheric}};
  // The default copy capture takes the table of rows by value, since it is a local of the
  // constructor; its pointers lead to controls that stay on the band.
  detail.events.format = [=, this, &chkIlluminance, &lblIlluminance, &facet, &lblFacet, &a1, &lblA1,
                          &a2, &lblA2, &a3, &lblA3, &directions, &lblDirections] {
    const auto grid = GridOf(*this, GridIndex(*this));
    if (grid->Type() == hvUndefinedGrid) return;
    const auto calculates = [&](std::int32_t code) {
      return ValueOrThrow(grid->Calculation(code));
    };
    // Top of the next free line. It starts at the first line and is raised to 701, one step of 341
    // further down, when illuminance takes that line.
    std::int32_t y = 360;
    chkIlluminance.SetChecked(calculates(hvIlluminance));
    // The box just set serves as the condition, so the grid is asked about illuminance once.
    if (chkIlluminance.Checked()) {
      lblFacet.SetVisible(true);
      facet.SetVisible(true);
      const auto orientation = ValueOrThrow(grid->Facet());
      facet.SetText(FacetText(orientation->Code()));
      // The three angles describe a freely turned facet. For the other orientations the name says
      // enough, and the angle fields stay hidden.
      if (orientation->Code() == hvFreeOrientation) {
        for (report::Control* shown :
             std::initializer_list<report::Control*>{&lblA1, &a1, &lblA2, &a2, &lblA3, &a3})
          shown->SetVisible(true);
        a1.SetValue(ValueOrThrow(orientation->A1()));
        a2.SetValue(ValueOrThrow(orientation->A2()));
        a3.SetValue(ValueOrThrow(orientation->A3()));
      }
      y = 701;
    } else {
      // Hiding both controls frees the first line for the first quantity of the table that is
      // calculated.
      lblIlluminance.SetVisible(false);
      chkIlluminance.SetVisible(false);
    }
    for (const Row& row : rows) {
      // A quantity that is not calculated is hidden and leaves `y` alone, so the next one takes
      // its line. With luminance and hemicylindric alone calculated, luminance stands at 360 and
      // hemicylindric at 701; with illuminance as well they stand at 701 and 1042.
      if (!calculates(row.code)) {
        row.box->SetVisible(false);
        row.label->SetVisible(false);
        continue;
      }
      row.box->SetChecked(true);
      row.box->SetTop(y);
      row.label->SetTop(y);
      // The directions belong to the hemicylindric quantity and must follow it to its new line.
      // Their field sits 17 lower than the caption: 718 for a line at 701.
      if (row.code == hvHemiCylindric) {
        lblDirections.SetVisible(true);
        directions.SetVisible(true);
        lblDirections.SetTop(y);
        directions.SetTop(y + 17);
        const auto list = ValueOrThrow(grid->Directions());
        QString text;
        for (std::int32_t i = 0; i < list->Count(); ++i)
        {
          // The separator follows each figure, the last one included, so two directions read "a;
          // b; " and an empty list gives an empty text.
          text += DirectionFigure(ValueOrThrow(list->At_(i))) + QStringLiteral("; ");
        }
        directions.SetText(text);
      }
      // Advanced only after a quantity has been placed, which keeps the lines evenly spaced
      // whatever is left out.
      y += 341;
    }
  };
}

rptGridLum::rptGridLum(SectionContext context)
    : Section(QStringLiteral("rptGridLum"), std::move(context)) {
  report::Band& detail = DetailOnly(*this, 1350);
  auto& start = events.reportStart;
  // The lowest fields of the section end at 1020 + 284 = 1304, just inside the band height of
  // 1350.
  auto& mobile = AddCheck(detail, QStringLiteral("chkMobile"), 2211, 397, 283, 283);
  AddCaption(detail, QStringLiteral("lblMobile"), 794, 397, 1304, 283, 95, start);
  AddTitle(detail, QStringLiteral("lblObserver"), 1814, 94, start);
  const QString fixed = QStringLiteral("0.000");
  auto& x = AddField(detail, QStringLiteral("txtObserverX"), 3628, 397, 737, 283, fixed);
  auto& y = AddField(detail, QStringLiteral("txtObserverY"), 5556, 397, 737, 283, fixed);
  auto& z = AddField(detail, QStringLiteral("txtObserverZ"), 7370, 397, 737, 283, fixed);
  // These three captions name the axes of the global system at report start; formatting replaces
  // them for an observer placed relative to the grid.
  auto& lblX = AddCaption(detail, QStringLiteral("lblObserverX"), 2494, 397, 1078, 283, 59, start);
  auto& lblY = AddCaption(detail, QStringLiteral("lblObserverY"), 4422, 397, 1077, 283, 60, start);
  auto& lblZ = AddCaption(detail, QStringLiteral("lblObserverZ"), 6350, 397, 963, 283, 61, start);
  auto& road = AddLabel(detail, QStringLiteral("lblRoad"), 624, 680, 1814, 284);
  road.SetFont(report::TextFont(QStringLiteral("Arial"), 8.5, true));
  auto& table = AddField(detail, QStringLiteral("txtRTable"), 2098, 1020, 1077, 284);
  AddCaption(detail, QStringLiteral("lblRTable"), 737, 1020, 1304, 284, 97, start);
  auto& qo =
      AddField(detail, QStringLiteral("txtQo"), 4365, 1020, 1021, 284, QStringLiteral("0.000 "));
  AddCaption(detail, QStringLiteral("lblQo"), 3572, 1020, 737, 284, 98, start);
  // Lies on the lower edge of the road heading, 680 + 284 = 964, as the first rule does under its
  // title.
  AddLine(detail, QStringLiteral("Line2"), 624, 964, kRule, 964);
  // The handler already holds the captions and the title set up above, so `previous` can be called
  // without a test.
  start = [previous = start, &road] {
    previous();
    road.SetCaption(ReportText(96));
  };

  detail.events.format = [this, &mobile, &x, &y, &z, &lblX, &lblY, &lblZ, &table, &qo] {
    const auto grid = GridOf(*this, GridIndex(*this));
    // Observer and road surface matter to luminance alone, so a grid without it leaves the fields
    // blank. The type is tested first, and an undefined grid is thus not asked for its
    // calculations.
    if (grid->Type() == hvUndefinedGrid || !ValueOrThrow(grid->Calculation(hvLuminance))) return;
    const auto observer = ValueOrThrow(grid->Observer());
    mobile.SetChecked(observer->Mobile());
    // The system in which the coordinates are read and the captions that name them are chosen
    // together: global with the captions from report start, local with the replaced ones. Changing
    // one without the other would label the figures with the wrong axes.
    hvReferenceSystem reference = hvGlobalSystem;
    if (!observer->AbsolutePosition()) {
      reference = hvLocalSystem;
      lblX.SetCaption(CaptionText(210));
      lblY.SetCaption(CaptionText(211));
      lblZ.SetCaption(CaptionText(212));
    }
    // The three coordinates are read in the same system, so they describe one point.
    x.SetValue(observer->x(reference));
    y.SetValue(observer->y(reference));
    z.SetValue(observer->z(reference));
    // Fetched after the observer is filled in; if the surface cannot be had, the observer's values
    // are already in their fields.
    const auto surface = ValueOrThrow(grid->RoadSurface());
    table.SetText(PlainText(surface->Number()));
    qo.SetValue(surface->Qo());
  };
}

}  // namespace hv::reports
