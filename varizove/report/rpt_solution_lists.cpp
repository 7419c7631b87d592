#include "varizove/report/rpt_solution_lists.h"
#include "varizove/report/flux_caption.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/hvcompute.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "platform/report/fonts.h"
#include "varizove/report/grid_section_parts.h"
#include "varizove/report/rpt_search_sections.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/procedures.h"
#include "varizove/services/project_procedures.h"

namespace hv::reports {

using mdlGlobal::ValueOrThrow;
using namespace grid;

namespace {

// Rows met only within the tolerances print in this grey, whatever the
// desktop's colours.
const QColor kToleranceGrey(128, 128, 128);
// The background of a figure that meets its requirement only once rounded,
// as the solutions window marks it.
const QColor kRoundedMark(255, 240, 160);

// The requirement a column's figure is compared with, if any.
std::optional<mdlGlobal::RequiredFigure> RequiredOf(solution_list::Cell cell) {
  using solution_list::Cell;
  using mdlGlobal::RequiredFigure;
  switch (cell) {
    case Cell::SR: return RequiredFigure::SR;
    case Cell::Uo: return RequiredFigure::Uo;
    case Cell::Ul: return RequiredFigure::Ul;
    case Cell::EUo:
    case Cell::EUoOfMean: return RequiredFigure::EUo;
    case Cell::Uo2: return RequiredFigure::Uo2;
    case Cell::Ul2: return RequiredFigure::Ul2;
    default: return std::nullopt;
  }
}

}  // namespace

namespace solution_list {

void AddPlacement(std::vector<Column>& c, bool withBlank, std::int32_t heightText,
                  const int (&lefts)[4], const int (&widths)[4]) {
  const QString blank = withBlank ? QStringLiteral(" ") : QString();
  c.push_back({"Space", 135, Cell::Spacing, {}, "0.000" + blank, lefts[0], widths[0]});
  c.push_back({"Height", heightText, Cell::Height, {}, "0.000" + blank, lefts[1], widths[1]});
  c.push_back({"Inc", 115, Cell::Inclination, {}, "0.0" + blank, lefts[2], widths[2]});
  c.push_back({"Overhang", 134, Cell::Overhang, {}, "0.000" + blank, lefts[3], widths[3]});
}

void AddLanes(std::vector<Column>& c, int left, int width, When when) {
  for (std::int32_t k = 0; k < 6; ++k) {
    c.push_back({QStringLiteral("Ul%1").arg(k + 1),
                 138 + k,
                 Cell::Ul,
                 hvPrecisionPE,
                 {},
                 left + k * width,
                 width,
                 when,
                 k});
  }
}

void AddLuminaire(std::vector<Column>& c, bool withBlank, const int (&lefts)[3],
                  const int (&widths)[3]) {
  const QString blank = withBlank ? QStringLiteral(" ") : QString();
  c.push_back({"Matrix", 67, Cell::Matrix, {}, {}, lefts[0], widths[0]});
  c.push_back({"Flux", kFluxText, Cell::Flux, {}, "0.0" + blank, lefts[1], widths[1], When::Always, 0,
               QLatin1String(kFluxUnit)});
  c.push_back({"MF", 114, Cell::MF, {}, "0.00" + blank, lefts[2], widths[2]});
}

}  // namespace solution_list

namespace {

using namespace solution_list;

// The room the left-aligned matrix name keeps from the right-aligned number
// before it, in twips.
constexpr int kMatrixInset = 60;
// What a caption keeps free on either side, in twips: two captions side by
// side stay a thin space apart.
constexpr int kCaptionRoom = 20;
// What a right-aligned figure without a trailing blank keeps free before
// the next column, in twips.
constexpr int kFigureRoom = 30;
// The width of the page's rows, from the left margin to the right one.
constexpr int kRowWidth = 10368;
// How much wider than laid out the matrix column grows at least where a row
// leaves room, in twips: the delivered names of up to 17 letters print whole.
constexpr int kMatrixGrowth = 1000;

Layout LayoutOf(rptSolutionsList::Kind kind) {
  using Kind = rptSolutionsList::Kind;
  Layout l;
  auto& c = l.columns;
  switch (kind) {
    case Kind::CIE:
      l = {{36, 216, 1872, 288}, {1928, 213, 8348, 283}, 3000, 255, std::nullopt, {}};
      // The height column 30 twips wider than laid out and the spacing's
      // narrower, so that "10.000" keeps a space from the spacing before it.
      AddPlacement(c, false, 133, {70, 590, 1120, 1550}, {520, 530, 430, 500});
      c.push_back({"LAve", 128, Cell::LAve, hvPrecisionLU, {}, 2050, 520});
      c.push_back({"Uo", 148, Cell::Uo, hvPrecisionPE, {}, 2570, 430});
      AddLanes(c, 3000, 430);
      c.push_back({"LAve2", 152, Cell::LAve2, hvPrecisionLU, {}, 5580, 520, When::TwoDirections});
      c.push_back({"Uo2", 153, Cell::Uo2, hvPrecisionPE, {}, 6100, 430, When::TwoDirections});
      c.push_back({"EMin", 151, Cell::EMin, hvPrecisionIL, {}, 6530, 550});
      c.push_back({"EAve", 129, Cell::EAve, hvPrecisionIL, {}, 7080, 550});
      c.push_back({"EUo", 175, Cell::EUo, hvPrecisionPE, {}, 7630, 440});
      c.push_back({"TI", 125, Cell::TI, hvPrecisionTI, {}, 8070, 360});
      c.push_back({"SR", 0, Cell::SR, hvPrecisionSR, {}, 8450, 390, When::ViewSR, 0, "SR"});
      AddLuminaire(c, false, {8850, 9570, 9990}, {700, 400, 400});
      l.warningShown = true;
      break;
    case Kind::BS2:
      l = {{36, 198, 1871, 284}, {1942, 198, 8348, 284}, 4880, 260, Box{75, 283, 7488, 0}, {}};
      AddPlacement(c, true, 147, {70, 770, 1430, 1880}, {700, 660, 450, 660});
      c.push_back({"LAve", 128, Cell::LAve, hvPrecisionLU, {}, 2540, 640});
      c.push_back({"Uo", 148, Cell::Uo, hvPrecisionPE, {}, 3180, 580});
      c.push_back({"Ul", 149, Cell::Ul, hvPrecisionPE, {}, 3760, 600});
      c.push_back({"TI", 125, Cell::TI, hvPrecisionTI, {}, 4360, 520});
      c.push_back({"SR", 150, Cell::SR, hvPrecisionSR, {}, 4880, 580, When::ViewSR});
      AddLuminaire(c, true, {5460, 6310, 6950}, {850, 640, 600});
      l.ruleName = QStringLiteral("Line9");
      break;
    case Kind::BS3:
      l = {{36, 216, 1872, 288},  {1956, 213, 8348, 283},
           std::nullopt,          260,
           Box{75, 283, 6030, 0}, {}};
      AddPlacement(c, true, 147, {70, 770, 1460, 1910}, {700, 690, 450, 660});
      c.push_back({"EMin", 151, Cell::EMin, hvPrecisionIL, {}, 2570, 640});
      c.push_back({"EAve", 129, Cell::EAve, hvPrecisionIL, {}, 3210, 640});
      AddLuminaire(c, true, {3850, 4750, 5410}, {900, 660, 560});
      l.ruleName = QStringLiteral("Line16");
      break;
    case Kind::BS10:
      l = {{36, 216, 1872, 288}, {1920, 210, 8355, 285}, 3540, 260, std::nullopt, {}};
      AddPlacement(c, true, 133, {70, 750, 1340, 1790}, {680, 590, 450, 670});
      c.push_back({"LAve", 136, Cell::LAve, hvPrecisionLU, {}, 2460, 600});
      c.push_back({"Uo", 137, Cell::Uo, hvPrecisionPE, {}, 3060, 480});
      AddLanes(c, 3540, 480);
      c.push_back({"LAve2", 144, Cell::LAve2, hvPrecisionLU, {}, 6420, 580});
      c.push_back({"Uo2", 145, Cell::Uo2, hvPrecisionPE, {}, 7000, 480});
      c.push_back({"UlH", 146, Cell::Ul2, hvPrecisionPE, {}, 7480, 480});
      c.push_back({"TI", 125, Cell::TI, hvPrecisionTI, {}, 7960, 480});
      AddLuminaire(c, true, {8440, 9320, 9900}, {880, 580, 480});
      break;
  }
  return l;
}

// The value of a number cell; none for an SR the search did not give and
// for a uniformity over a mean too small to divide by.
std::optional<float> ValueOf(Cell cell, std::int32_t lane, const hv::Solution& s,
                             const hv::Fixture& f) {
  switch (cell) {
    case Cell::Spacing:
      return s.Spacing();
    case Cell::Height:
      return s.Height();
    case Cell::Inclination:
      return s.Inclination();
    case Cell::Overhang:
      return s.Overhang();
    case Cell::LAve:
      return s.LAve();
    case Cell::Uo:
      return s.Uo();
    case Cell::Ul:
      return ValueOrThrow(s.Ul(lane));
    case Cell::LAve2:
      return s.LAve2();
    case Cell::Uo2:
      return s.Uo2();
    case Cell::Ul2:
      return s.Ul2();
    case Cell::EMin:
      return s.EMin();
    case Cell::EAve:
      return s.EAve();
    case Cell::EUo:
      return s.EUo();
    case Cell::EUoOfMean:
      if (!(s.EAve() > 0.0001f)) return std::nullopt;
      return s.EMin() / s.EAve() * 100.0f;
    case Cell::VEMin:
      return s.VEMin();
    case Cell::VEAve:
      return s.VEAve();
    case Cell::SEMin:
      return s.SEMin();
    case Cell::SEAve:
      return s.SEAve();
    case Cell::CEMin:
      return s.CEMin();
    case Cell::CEAve:
      return s.CEAve();
    case Cell::CEMin2:
      return s.CEMin2();
    case Cell::CEAve2:
      return s.CEAve2();
    case Cell::TI:
      return s.TI();
    case Cell::TI2:
      return s.TI2();
    case Cell::SR: {
      const hv::Variant sr = s.SR();
      if (sr.IsEmpty()) return std::nullopt;
      return ValueOrThrow(sr.ToFloat());
    }
    case Cell::Flux:
      return f.Flux();
    case Cell::MF:
      return f.MF();
    case Cell::RowNumber:
    case Cell::Matrix:
      break;
  }
  return std::nullopt;
}

// The solution's row of a column's figure: lane column k shows lane k, and
// the solution keeps its Ul in lane-row order.
std::int32_t RowOfColumn(const hv::StandardBatch& batch, const Column& column) {
  if (column.cell != Cell::Ul) return column.lane;
  return hv::LaneRowOfLane(batch.Type(), batch.Driving(), ValueOrThrow(batch.CountLanes()), column.lane + 1);
}

// What decides the optional columns, each read of the batch once per band
// and only when a column asks: HasAEmergency only of a CEN 2004 batch,
// Calculation only of a list that prints by it.
class Conditions {
 public:
  Conditions(const hv::StandardBatch& batch, bool viewSR) : batch_(batch), viewSR_(viewSR) {}

  bool Hold(const Column& column) {
    switch (column.when) {
      case When::Always:
        return true;
      case When::Lane:
        return column.lane < Lanes();
      case When::TwoDirections:
        return Cached(twoDirections_,
                      [this] { return int{ValueOrThrow(batch_.DrivingDirections()) == hvTwoDirections}; }) != 0;
      case When::ViewSR:
        return viewSR_;
      case When::Luminance:
        return Computes(hvSTDLuminance);
      case When::LuminanceLane:
        return Computes(hvSTDLuminance) && column.lane < Lanes();
      case When::TI:
        return Computes(hvSTDTI);
      case When::ComputedSR:
        return viewSR_ && Computes(hvSTDSR);
      case When::HardShoulderLuminance:
        return HardShoulder() && Computes(hvSTDLuminance);
      case When::HardShoulderTI:
        return HardShoulder() && Computes(hvSTDTI);
      case When::Horizontal:
        return Computes(hvSTDHorizontalIlluminance);
      case When::Vertical:
        return Computes(hvSTDVerticalIlluminance);
      case When::Hemispheric:
        return Computes(hvSTDHemiSpheric);
      case When::Cylindric:
        return Computes(hvSTDHemiCylindric);
    }
    return false;
  }

 private:
  std::int32_t Lanes() {
    return Cached(lanes_, [this] { return ValueOrThrow(batch_.CountLanes()); });
  }
  bool Computes(std::int32_t code) {
    return (Cached(calculation_, [this] { return ValueOrThrow(batch_.Calculation_()); }) & code) != 0;
  }
  bool HardShoulder() {
    return Cached(hardShoulder_, [this] {
             return int{batch_.Type() == hvCEN2004Standard && ValueOrThrow(batch_.HasAEmergency())};
           }) != 0;
  }

  // A value read once; a plain pair rather than std::optional, which GCC
  // takes for uninitialised once the packing inlines this class.
  struct Once {
    bool read = false;
    std::int32_t value = 0;
  };
  template <typename Read>
  static std::int32_t Cached(Once& once, Read read) {
    if (!once.read) once = {true, read()};
    return once.value;
  }

  const hv::StandardBatch& batch_;
  const bool viewSR_;
  Once lanes_, calculation_, twoDirections_, hardShoulder_;
};

}  // namespace

rptSolutionsList::rptSolutionsList(QString name, SectionContext context, Kind kind)
    : rptSolutionsList(std::move(name), std::move(context), LayoutOf(kind)) {}

rptSolutionsList::rptSolutionsList(QString name, SectionContext context, const Layout& layout)
    : Section(std::move(name), std::move(context)) {
  AddBand(report::BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  report::Band& header = AddBand(report::BandKind::GroupHeader, QStringLiteral("Header"), 1020);
  report::Band& detail = AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 270);
  report::Band& footer = AddBand(report::BandKind::GroupFooter, QStringLiteral("Footer"), 0);
  header.SetRepeats(true);
  AddBand(report::BandKind::PageFooter, QStringLiteral("PageFooter"), 0);

  auto& title = AddLabel(header, QStringLiteral("lblSolutions"), layout.title.left,
                         layout.title.top, layout.title.width, layout.title.height);
  title.SetFont(report::TextFont(QStringLiteral("Arial"), 8.5, true));
  auto& warning = AddLabel(header, QStringLiteral("lblWarning"), layout.warning.left,
                           layout.warning.top, layout.warning.width, layout.warning.height);
  warning.SetVisible(layout.warningShown);
  AddLine(header, QStringLiteral("Line46"), 0, 576, kRowWidth, 576);
  report::Line* rule = nullptr;
  if (layout.rule) {
    rule = &AddLine(detail, layout.ruleName, layout.rule->left, layout.rule->top, layout.rule->width,
                    layout.rule->top);
  }

  struct Placed {
    Column column;
    report::Label* caption;
    report::Field* field;
    report::TextFont captionFont, fieldFont;  // as laid out
  };
  std::vector<Placed> columns;
  for (const Column& column : layout.columns) {
    auto& caption = AddLabel(header, "lbl" + column.name, column.left, 720, column.width, 300);
    caption.SetFont(report::TextFont(QStringLiteral("Arial"), 7.5, true));
    caption.SetAlignment(Qt::AlignHCenter);
    // The left-aligned matrix name keeps a space from the right-aligned
    // number before it.
    const int inset = column.cell == Cell::Matrix ? kMatrixInset : 0;
    auto& field = AddField(detail, "txt" + column.name, column.left + inset, 0, column.width - inset,
                           layout.fieldHeight);
    field.SetAlignment(column.cell == Cell::Matrix ? Qt::AlignLeft : Qt::AlignRight);
    field.SetElides(column.cell == Cell::Matrix);
    if (!column.format.isEmpty()) field.SetOutputFormat(column.format);
    const bool optional = column.when != When::Always;
    caption.SetVisible(!optional);
    field.SetVisible(!optional);
    columns.push_back({column, &caption, &field, caption.Font(), field.Font()});
  }

  // What the mark of a figure met only once rounded means, under the list
  // when a row has one.
  auto& mark = AddLabel(footer, QStringLiteral("lblRoundedMark"), 70, 60, 360, 200);
  mark.SetBackColor(kRoundedMark);
  auto& rounded = AddLabel(footer, QStringLiteral("lblRounded"), 500, 30, 9000, 260);
  rounded.SetFont(report::TextFont(QStringLiteral("Arial"), 7.5, false));
  footer.events.format = [this, &footer, &mark, &rounded] {
    footer.SetHeight(roundedMarked_ ? 320 : 0);
    mark.SetVisible(roundedMarked_);
    rounded.SetVisible(roundedMarked_);
  };

  const auto solutions = [this] { return ValueOrThrow(BatchOf(*this).Solutions()); };
  // The text a number column prints a figure in: SR and the uniformities one
  // decimal finer than their requirements, the others in their output format.
  const auto figureText = [this](const Column& column, std::size_t i, float value) {
    if (!column.precision) return NumberText(value, column.format);
    const std::optional<float> required = i < requirements_.size() ? requirements_[i] : std::nullopt;
    return NumberText(value, mdlGlobal::ShownPattern(*column.precision, required));
  };
  // The room of each number column's widest figure over every solution, as
  // printed: however many decimals a requirement gives a figure, it stays
  // within its column. Figures of one column differ in their whole digits
  // and sign only, so the least and the largest are the widest.
  const auto figureWidths = [this, columns, figureText] {
    const hv::StandardBatch& batch = BatchOf(*this);
    Conditions conditions(batch, Context().settings.ViewSR);
    std::vector<std::optional<std::pair<float, float>>> spans(columns.size());
    const auto list = ValueOrThrow(batch.Solutions());
    const auto fixtures = batch.Fixtures();
    std::vector<bool> measured(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const Column& column = columns[i].column;
      measured[i] = column.cell != Cell::RowNumber && column.cell != Cell::Matrix &&
                    (column.precision || !column.format.isEmpty()) && conditions.Hold(column);
    }
    for (std::int32_t r = 0; r < list->Count(); ++r) {
      const auto solution = ValueOrThrow(list->Item(r));
      const auto fixture = ValueOrThrow(fixtures->Item(ValueOrThrow(solution->IndexOfFixture())));
      for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!measured[i]) continue;
        const auto value = ValueOf(columns[i].column.cell, RowOfColumn(batch, columns[i].column), *solution, *fixture);
        if (!value || !std::isfinite(*value)) continue;
        auto& span = spans[i];
        span = span ? std::pair{std::min(span->first, *value), std::max(span->second, *value)} : std::pair{*value, *value};
      }
    }
    std::vector<int> widths(columns.size(), 0);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (!spans[i]) continue;
      const Placed& p = columns[i];
      for (const float value : {spans[i]->first, spans[i]->second}) {
        const double width = report::DefaultMeasurer()->Width(figureText(p.column, i, value), p.fieldFont);
        widths[i] = std::max(widths[i], static_cast<int>(std::ceil(width)) + (p.column.precision ? kFigureRoom : 0));
      }
    }
    return widths;
  };
  events.reportStart = [=, this, &title, &warning, &rounded] {
    rounded.SetCaption(ReportText(318));
    roundedMarked_ = false;
    requirements_.clear();
    for (const Placed& p : columns) {
      const auto figure = p.column.precision ? RequiredOf(p.column.cell) : std::nullopt;
      requirements_.push_back(figure ? mdlGlobal::RequirementOf(BatchOf(*this), *figure) : std::nullopt);
    }
    for (const Placed& p : columns) {
      p.caption->SetCaption((p.column.caption ? ReportText(p.column.caption) : QString()) +
                            p.column.ownCaption);
    }
    title.SetCaption(ReportText(132));
    // The search's luminaires read apart in the matrix column however short it is.
    QStringList matrices;
    try {
      const auto fixtures = BatchOf(*this).Fixtures();
      for (std::int32_t i = 0; i < fixtures->Count(); ++i)
        matrices << PlainText(ValueOrThrow(fixtures->Item(i))->Matrix());
    } catch (...) {  // a search that cannot be read is reported where its solutions are
    }
    matrixWidth_ = 0;
    for (const Placed& p : columns)
      if (p.column.cell == Cell::Matrix) {
        p.field->SetNamesOfColumn(matrices);
        for (const QString& name : matrices)
          matrixWidth_ = std::max(
              matrixWidth_, static_cast<int>(std::ceil(report::DefaultMeasurer()->Width(name, p.fieldFont))));
      }
    captionWidths_.clear();
    for (const Placed& p : columns)
      captionWidths_.push_back(
          static_cast<int>(std::ceil(report::DefaultMeasurer()->Width(p.caption->Caption(), p.caption->Font()))) +
          2 * kCaptionRoom);
    const auto list = BatchOf(*this).Solutions();
    refused_ = !list;
    const std::int32_t count = ValueOrThrow(list)->Count();
    figureWidths_ = figureWidths();
    const std::int32_t limit = Context().settings.MaxIterations;
    if (limit > 0 && limit < count) {
      title.SetCaption(ReportText(132) + QStringLiteral(" (%1/%2)").arg(limit).arg(count));
      warning.SetCaption(ReportText(305));
      warning.SetVisible(true);
    }
  };
  FetchRows([this, solutions] {
    return refused_ ? 0
                    : mdlGlobal::LimitCount(solutions()->Count(), Context().settings.MaxIterations);
  });

  // From the anchor on, the printed columns stand side by side; a column is
  // at least as wide as its caption in the report's language, and should
  // the row then pass the page's right edge, the matrix column gives up
  // what it can spare and the packed part prints smaller for the rest. The
  // rule under a row keeps its length past the last column.
  const auto pack = [this, columns, rule, anchor = layout.anchor,
                     ruleEnd = layout.rule ? layout.rule->width : 0](bool fields) {
    Conditions conditions(BatchOf(*this), Context().settings.ViewSR);
    std::vector<int> widths;  // 0: not printed
    for (const Placed& p : columns) {
      const bool packed = anchor && p.column.left >= *anchor;
      bool printed = fields ? p.field->Visible() : p.caption->Visible();
      if (packed) printed = conditions.Hold(p.column);
      const std::size_t i = widths.size();
      const auto measured = [i](const std::vector<int>& room) { return i < room.size() ? room[i] : 0; };
      widths.push_back(!printed ? 0
                                : std::max({p.column.width, measured(captionWidths_), measured(figureWidths_)}));
    }
    // The left edges: before the anchor as laid out, moved on by what a
    // grown column before them added; from the anchor on, packed.
    const auto place = [&] {
      std::vector<int> lefts;
      int x = anchor.value_or(0), added = 0;
      for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& column = columns[i].column;
        if (anchor && column.left >= *anchor) {
          lefts.push_back(x);
          x += widths[i];
        } else {
          lefts.push_back(column.left + added);
          if (widths[i] > 0) added += widths[i] - column.width;
          x = std::max(x, lefts.back() + widths[i]);
        }
      }
      return std::pair{lefts, x};
    };
    auto [lefts, end] = place();
    // A row that leaves room before the page's edge gives some of it to the
    // matrix column, and as much as its longest name needs, so that a name
    // is cut only where the page has no room left.
    if (end < kRowWidth)
      for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].column.cell == Cell::Matrix && widths[i] > 0) {
          widths[i] += std::min(kRowWidth - end, std::max(kMatrixGrowth, matrixWidth_ + kMatrixInset - widths[i]));
          std::tie(lefts, end) = place();
          break;
        }
    if (rule && fields) {
      // The row's growth over its layout moves the rule's end.
      int grown = 0;
      for (std::size_t i = 0; i < columns.size(); ++i)
        if (widths[i] > 0) grown += widths[i] - columns[i].column.width;
      rule->SetX2(std::min(kRowWidth, ruleEnd + grown));
    }
    if (end > kRowWidth) {
      for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].column.cell == Cell::Matrix && widths[i] > 0)
          widths[i] = std::max(std::min(widths[i], captionWidths_[i]), widths[i] - (end - kRowWidth));
      std::tie(lefts, end) = place();
    }
    // Should the row still pass the edge (every quantity of a search in a
    // long language), its packed part prints a little smaller to fit.
    // The packed part starts at the anchor or after the columns before it,
    // should they have grown past it.
    int start = end;
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (anchor && columns[i].column.left >= *anchor) start = std::min(start, lefts[i]);
    const double scale =
        anchor && end > kRowWidth && start < kRowWidth ? static_cast<double>(kRowWidth - start) / (end - start) : 1.0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const Placed& p = columns[i];
      report::TextControl* control = fields ? static_cast<report::TextControl*>(p.field) : p.caption;
      report::TextFont font = fields ? p.fieldFont : p.captionFont;
      if (anchor && p.column.left >= *anchor) {
        font.points *= scale;
        const auto scaled = [&](int x) { return start + static_cast<int>(std::floor((x - start) * scale)); };
        const int right = scaled(lefts[i] + widths[i]);
        lefts[i] = scaled(lefts[i]);
        widths[i] = right - lefts[i];
      }
      control->SetFont(font);
      if (anchor && p.column.left >= *anchor) control->SetVisible(widths[i] > 0);
      if (widths[i] == 0) continue;
      const int inset = fields && p.column.cell == Cell::Matrix ? kMatrixInset : 0;
      // A finished figure has no blank after it: its field stops short of
      // the column's edge, so that it does not run into the next column.
      const int end = fields && p.column.precision ? kFigureRoom : 0;
      control->SetLeft(lefts[i] + inset);
      control->SetWidth(widths[i] - inset - end);
    }
  };
  header.events.format = [pack] { pack(false); };
  detail.events.format = [=, this] {
    if (Counter() < 1) return;
    if (!Context().RetrieveIndex)
      throw mdlGlobal::StatusError(Code::E_POINTER,
                                   QStringLiteral("No solutions window gives the order."));
    const hv::StandardBatch& batch = BatchOf(*this);
    const auto solution = ValueOrThrow(solutions()->Item(Context().RetrieveIndex(Counter())));
    const auto fixture =
        ValueOrThrow(batch.Fixtures()->Item(ValueOrThrow(solution->IndexOfFixture())));
    pack(true);
    const QColor color = solution->WithoutTolerance() ? QColor(Qt::black) : kToleranceGrey;
    const auto row = [&batch](const Column& column) { return RowOfColumn(batch, column); };
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const Placed& p = columns[i];
      const Column& column = p.column;
      // The row number keeps the layout's colour.
      if (column.cell == Cell::RowNumber) {
        p.field->SetText(QString::number(Counter()));
        continue;
      }
      p.field->SetTextColor(color);
      if (!p.field->Visible()) continue;
      if (column.cell == Cell::Matrix) {
        p.field->SetText(PlainText(fixture->Matrix()));
      } else if (column.precision) {
        const auto value = ValueOf(column.cell, row(column), *solution, *fixture);
        // A pointer, not a copied optional, which GCC takes for uninitialised once this inlines.
        const float* required = i < requirements_.size() && requirements_[i] ? &*requirements_[i] : nullptr;
        p.field->SetText(value ? figureText(column, i, *value) : QString());
        const bool onlyRounded = value && required && mdlGlobal::MeetsOnlyRounded(*value, *required, *column.precision);
        p.field->SetBackColor(onlyRounded ? std::optional<QColor>(kRoundedMark) : std::nullopt);
        roundedMarked_ = roundedMarked_ || onlyRounded;
      } else if (const auto value = ValueOf(column.cell, row(column), *solution, *fixture)) {
        p.field->SetValue(*value);
      }
    }
  };
}

rptSolutionsCIE::rptSolutionsCIE(SectionContext context)
    : rptSolutionsList(QStringLiteral("rptSolutionsCIE"), std::move(context), Kind::CIE) {}
rptSolutionsBS2::rptSolutionsBS2(SectionContext context)
    : rptSolutionsList(QStringLiteral("rptSolutionsBS2"), std::move(context), Kind::BS2) {}
rptSolutionsBS3::rptSolutionsBS3(SectionContext context)
    : rptSolutionsList(QStringLiteral("rptSolutionsBS3"), std::move(context), Kind::BS3) {}
rptSolutionsBS10::rptSolutionsBS10(SectionContext context)
    : rptSolutionsList(QStringLiteral("rptSolutionsBS10"), std::move(context), Kind::BS10) {}

}  // namespace hv::reports
