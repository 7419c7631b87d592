#include "varizove/report/rpt_group_tables.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/hvcompute.h"
#include "platform/report/table_fit.h"
#include "platform/widgets/desktop.h"
#include "varizove/report/grid_section_parts.h"
#include "varizove/services/entry_guard.h"

namespace hv::reports {

using mdlGlobal::ValueOrThrow;

namespace {

const QColor kGrey(224, 224, 224);
const QColor kSilver(192, 192, 192);

enum class Value {
  ID,
  X,
  Y,
  H,
  Offset,
  Matrix,
  Azimuth,
  Inclination,
  Rotation,
  CountX,
  SpaceX,
  CountY,
  SpaceY,
  Orientation,
  Slope,
  Banking
};

// One column: its caption under the header's group captions (none for the
// number column, whose caption spans the header) and its field.
// The room a left-aligned text keeps from a right-aligned number before it.
constexpr int kTextInset = 60;

struct Column {
  const char* caption;
  std::int32_t text;
  const char* field;
  int left, width, fieldWidth;
  const char* format;  // empty: the value is written as text
  Value value;
};

struct Box {
  int left, top, width, height;
};

// The header controls other than the column captions; no geometry caption
// over the single luminaires.
struct Layout {
  std::int32_t title;
  int footer;
  Box lblTitle, label1, lblNumber, lblStart, lblLuminaire;
  std::optional<Box> lblGeometry;
  Box imgReference;
  int captionTop;
  int enabledHeight;
  std::vector<Column> columns;
};

std::vector<Column> StartColumns(const char* numberFormat) {
  return {{nullptr, 0, "txtNumber", 600, 400, 400, numberFormat, Value::ID},
          {"lblX", 59, "txtX", 1000, 780, 780, "0.000", Value::X},
          {"lblY", 60, "txtY", 1780, 780, 780, "0.000", Value::Y},
          {"lblHeight", 133, "txtHeight", 2560, 780, 780, "0.000", Value::H}};
}

// Matrix, azimuth, inclination and rotation of the luminaire from `left`.
void AddLuminaireColumns(std::vector<Column>& columns, int left, int angleField,
                         const char* azimuthFormat) {
  columns.push_back({"lblMatrix", 67, "txtMatrix", left, 900, 900, "", Value::Matrix});
  columns.push_back({"lblAzimuth", 257, "txtAzimuth", left + 900, 500, angleField, azimuthFormat,
                     Value::Azimuth});
  columns.push_back({"lblInclination", 115, "txtInclination", left + 1400, 500, angleField, "0.0",
                     Value::Inclination});
  columns.push_back(
      {"lblRotation", 258, "txtRotation", left + 1900, 500, angleField, "0.0", Value::Rotation});
}

// The turn of the group from `left`.
void AddTurnColumns(std::vector<Column>& columns, int left) {
  columns.push_back(
      {"lblRotation2", 79, "txtRotation2", left, 620, 620, "0.000", Value::Orientation});
  columns.push_back({"lblSlope", 80, "txtSlope", left + 620, 620, 620, "0.000", Value::Slope});
  columns.push_back(
      {"lblBanking", 265, "txtBanking", left + 1240, 620, 620, "0.000", Value::Banking});
}

Layout LayoutOf(hvGroupType kind) {
  switch (kind) {
    case hvSingleGroup:
    case hvFreeGroup: {
      Layout layout{kind == hvFreeGroup ? 202 : 246,
                    90,
                    {600, 43, 5140, 284},
                    {360, 43, 240, 810},
                    {600, 326, 400, 527},
                    {1000, 326, 2340, 260},
                    {3340, 326, 2400, 260},
                    std::nullopt,
                    {43, 369, 212, 212},
                    595,
                    241,
                    StartColumns("")};
      AddLuminaireColumns(layout.columns, 3340, 500, "0.0");
      return layout;
    }
    case hvLinearGroup: {
      Layout layout{199,
                    75,
                    {600, 43, 8130, 283},
                    {360, 43, 240, 820},
                    {600, 340, 400, 520},
                    {1000, 340, 2340, 260},
                    {3340, 340, 2400, 260},
                    Box{5740, 340, 2990, 260},
                    {28, 326, 213, 213},
                    600,
                    240,
                    StartColumns("0")};
      AddLuminaireColumns(layout.columns, 3340, 500, "0.0");
      layout.columns.push_back({"lblNbX", 260, "txtNbX", 5740, 450, 450, "0", Value::CountX});
      layout.columns.push_back(
          {"lblSpacingX", 262, "txtSpacingX", 6190, 680, 680, "0.000", Value::SpaceX});
      AddTurnColumns(layout.columns, 6870);
      return layout;
    }
    case hvRectangularGroup: {
      Layout layout{200,
                    75,
                    {600, 43, 9260, 283},
                    {360, 43, 240, 815},
                    {600, 340, 400, 520},
                    {1000, 340, 2340, 260},
                    {3340, 340, 2395, 260},
                    Box{5745, 345, 4115, 255},
                    {71, 397, 184, 198},
                    600,
                    241,
                    StartColumns("0")};
      AddLuminaireColumns(layout.columns, 3340, 495, "0.0");
      layout.columns.push_back({"lblNbX", 260, "txtNbX", 5740, 450, 450, "0", Value::CountX});
      layout.columns.push_back(
          {"lblSpacingX", 262, "txtSpacingX", 6190, 680, 675, "0.000", Value::SpaceX});
      layout.columns.push_back({"lblNbY", 261, "txtNbY", 6870, 450, 450, "0", Value::CountY});
      layout.columns.push_back(
          {"lblSpacingY", 263, "txtSpacingY", 7320, 680, 680, "0.000", Value::SpaceY});
      AddTurnColumns(layout.columns, 8000);
      return layout;
    }
    default: {
      // The circular table writes the identifier as text and the azimuth
      // without decimals.
      Layout layout{201,
                    75,
                    {595, 40, 9825, 283},
                    {360, 40, 240, 820},
                    {600, 340, 397, 520},
                    {1000, 340, 3010, 255},
                    {4020, 340, 2370, 255},
                    Box{6420, 340, 4000, 260},
                    {43, 439, 212, 170},
                    600,
                    240,
                    StartColumns("")};
      layout.columns.push_back(
          {"lblOffset", 264, "txtOffset", 3340, 680, 680, "0.000", Value::Offset});
      AddLuminaireColumns(layout.columns, 4020, 500, "0");
      layout.columns.push_back({"lblNbX", 260, "txtNbX", 6420, 450, 450, "0", Value::CountX});
      layout.columns.push_back(
          {"lblSpacingX", 262, "txtSpacingX", 6870, 650, 650, "0.000", Value::SpaceX});
      layout.columns.push_back({"lblCount", 170, "txtCount", 7520, 520, 520, "0 ", Value::CountY});
      layout.columns.push_back({"lblStep", 168, "txtStep", 8040, 520, 520, "0.0", Value::SpaceY});
      AddTurnColumns(layout.columns, 8560);
      return layout;
    }
  }
}

// The room between two column captions side by side, in twips.
constexpr int kCaptionGap = 30;

report::Label& AddCaption(report::Band& band, const QString& name, const Box& box) {
  auto& label = band.Add<report::Label>(name, box.left, box.top, box.width, box.height);
  label.SetFont(report::TextFont(QStringLiteral("Arial"), 7, true));
  label.SetAlignment(Qt::AlignHCenter);
  label.SetBackColor(kGrey);
  return label;
}

// Where a row's luminaire stands: the group's start point, or one free position.
struct Place {
  double x, y, z;
};

// The group and the luminaire of each row: one row per group, or for free
// groups one per luminaire, the groups in the collection's order. A free
// group's row is one of its luminaires (`index`), numbered and aimed as that
// luminaire; the other kinds' rows are the whole group (`index` -1).
struct Row {
  std::shared_ptr<hv::GroupLuminaires> group;
  Place place;
  std::int32_t index = -1;
};

Row RowAt(const hv::GroupsLuminaires& groups, hvGroupType kind, std::int32_t row) {
  if (kind != hvFreeGroup) {
    auto group = ValueOrThrow(groups.ItemTyped(row, kind));
    const auto start = ValueOrThrow(group->StartPoint());
    if (!start) throw mdlGlobal::StatusError(Code::E_POINTER, QStringLiteral("The group is incomplete."));
    return {std::move(group), {start->x(), start->y(), start->z()}};
  }
  for (std::int32_t g = 0; g < groups.CountTyped(kind); ++g) {
    auto group = ValueOrThrow(groups.ItemTyped(g, kind));
    const std::int32_t count = ValueOrThrow(group->Count());
    if (row >= count) {
      row -= count;
      continue;
    }
    float x = 0, y = 0, z = 0;
    const Status read = group->GetPosition(hvGlobalSystem, row, -1, x, y, z);
    if (read.failed()) throw mdlGlobal::StatusError(read);
    return {std::move(group), {x, y, z}, row};
  }
  throw mdlGlobal::StatusError(Code::E_INVALIDARG, QStringLiteral("No luminaire for the row."));
}

std::int32_t RowCount(const hv::GroupsLuminaires& groups, hvGroupType kind) {
  if (kind != hvFreeGroup) return groups.CountTyped(kind);
  std::int32_t rows = 0;
  for (std::int32_t g = 0; g < groups.CountTyped(kind); ++g)
    rows += ValueOrThrow(ValueOrThrow(groups.ItemTyped(g, kind))->Count());
  return rows;
}

// The aiming of a row: the free luminaire's own angles, or the group's fixture's.
AimingAngles AnglesOf(const Row& row, const hv::Fixture& fixture) {
  if (row.index >= 0) return ValueOrThrow(row.group->GetAngle(row.index));
  return {fixture.Azimuth(), fixture.Rotation(), fixture.Inclination()};
}

// What a cell prints: a number through its column's output format (a single
// as a single, so that it rounds from its own shortest form), or a text.
using Cell = std::variant<double, float, QString>;

Cell CellValue(const Column& column, const Row& row, const AimingAngles& angles, const hv::Fixture& fixture) {
  const hv::GroupLuminaires& group = *row.group;
  const Place& start = row.place;
  switch (column.value) {
    case Value::ID: {
      const std::int32_t id = row.index >= 0 ? row.index + 1 : group.ID();
      if (*column.format) return double(id);
      return QString::number(id);
    }
    case Value::X:
      return start.x;
    case Value::Y:
      return start.y;
    case Value::H:
      return start.z;
    case Value::Offset:
      return ValueOrThrow(group.Offset());
    case Value::Matrix:
      return PlainText(fixture.Matrix());
    case Value::Azimuth:
      return angles.Azimuth;
    case Value::Inclination:
      return angles.Inclination;
    case Value::Rotation:
      return angles.Rotation;
    case Value::CountX:
      return double(ValueOrThrow(group.CountX()));
    case Value::SpaceX:
      return ValueOrThrow(group.SpaceX());
    case Value::CountY:
      return double(ValueOrThrow(group.CountY()));
    case Value::SpaceY:
      return ValueOrThrow(group.SpaceY());
    case Value::Orientation:
      return ValueOrThrow(group.Orientation());
    case Value::Slope:
      return ValueOrThrow(group.Slope());
    case Value::Banking:
      return ValueOrThrow(group.Banking());
  }
  return QString();
}

void FillCell(report::Field& field, const Cell& cell) {
  std::visit([&field](const auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>) field.SetText(value);
    else field.SetValue(value);
  }, cell);
}

// The text a cell prints, as its field prints it.
QString CellText(const Column& column, const Cell& cell) {
  return std::visit([&column](const auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>) return value;
    else return hv::widgets::FormatNumber(value, QString::fromLatin1(column.format));
  }, cell);
}

// The captions over several columns: the start point's, the luminaire's and
// the group's geometry.
enum class Span { Start, Luminaire, Geometry };

Span SpanOf(Value value) {
  switch (value) {
    case Value::ID:
    case Value::X:
    case Value::Y:
    case Value::H:
    case Value::Offset:
      return Span::Start;
    case Value::Matrix:
    case Value::Azimuth:
    case Value::Inclination:
    case Value::Rotation:
      return Span::Luminaire;
    default:
      return Span::Geometry;
  }
}

// A row's group with its luminaire and the luminaire's aiming.
struct RowData {
  Row row;
  std::shared_ptr<hv::Fixture> fixture;
  AimingAngles angles;
};

RowData ReadRow(const hv::GroupsLuminaires& groups, hvGroupType kind, std::int32_t index) {
  RowData data{RowAt(groups, kind, index), nullptr, {}};
  data.fixture = ValueOrThrow(data.row.group->Fixture());
  if (!data.fixture) throw mdlGlobal::StatusError(Code::E_POINTER, QStringLiteral("The group is incomplete."));
  data.angles = AnglesOf(data.row, *data.fixture);
  return data;
}

// A column as the table prints it: its layout, its caption (the number
// column's is the header's number caption) and its field.
struct Placed {
  Column column;
  report::Label* caption;
  report::Field* field;
};

// The header's captions over several columns, and the title over all.
struct Spanning {
  report::Label* number;
  report::Label* start;
  report::Label* luminaire;
  report::Label* geometry;  // none over the single luminaires
  report::Label* title;
};

// The room a caption keeps on either side within its column, and a figure
// from the column before it, in twips.
constexpr int kCaptionRoom = 40;
constexpr int kFigureRoom = 60;

// The columns side by side from the number column's left, as wide as
// `widths` gives them; each spanning caption over its columns.
void PlaceColumns(const std::vector<Placed>& placed, const std::vector<double>& widths, const Spanning& spans) {
  struct Extent {
    int left = -1, right = -1;
    void Take(int l, int r) {
      if (left < 0) left = l;
      right = r;
    }
  };
  Extent start, luminaire, geometry;
  double x = placed.front().column.left;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    const int left = static_cast<int>(std::lround(x));
    x += widths[i];
    const int right = static_cast<int>(std::lround(x));
    const int inset = p.column.value == Value::Matrix ? kTextInset : 0;
    p.field->SetLeft(left + inset);
    p.field->SetWidth(right - left - inset);
    if (p.caption == spans.number) {
      p.caption->SetLeft(left);
      p.caption->SetWidth(right - left);
      continue;
    }
    p.caption->SetLeft(left);
    p.caption->SetWidth(right - left - kCaptionGap);
    (SpanOf(p.column.value) == Span::Start ? start : SpanOf(p.column.value) == Span::Luminaire ? luminaire : geometry)
        .Take(left, right);
  }
  for (const auto& [label, extent] : {std::pair{spans.start, start}, {spans.luminaire, luminaire}, {spans.geometry, geometry}})
    if (label && extent.left >= 0) {
      label->SetLeft(extent.left);
      label->SetWidth(extent.right - extent.left);
    }
  spans.title->SetWidth(static_cast<int>(std::lround(x)) - spans.title->Left());
}

// Every column as wide as its caption and its widest figure need, the
// matrix name as wide as the longest, within the page header's rule: the
// layout's widths where the page has room for them.
void FitToPage(const report::Report& section, const std::vector<Placed>& placed,
               const std::vector<QStringList>& texts, const Spanning& spans) {
  const report::TextFont captionFont(QStringLiteral("Arial"), 7, true), fieldFont(QStringLiteral("Arial"), 7);
  std::vector<report::FitColumn> columns;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    const double caption = section.MeasureText(p.caption->Caption(), captionFont) + 2 * kCaptionRoom +
                           (p.caption == spans.number ? 0 : kCaptionGap);
    double widest = 0;
    for (const QString& text : texts[i]) widest = std::max(widest, section.MeasureText(text, fieldFont));
    const bool name = p.column.value == Value::Matrix;
    const double value = std::ceil(widest) + (name ? kTextInset + kCaptionRoom : kFigureRoom);
    columns.push_back({name ? caption : std::max(caption, value), std::max(caption, value), double(p.column.width)});
  }
  const double room = std::min(section.PrintWidth(), report::kRuledWidth) - placed.front().column.left;
  PlaceColumns(placed, report::FitColumns(columns, room), spans);
}

}  // namespace

std::shared_ptr<const QImage> CheckMark() {
  static const std::shared_ptr<const QImage> mark = [] {
    QImage image(11, 11, QImage::Format_RGB888);
    image.fill(Qt::white);
    // The short stroke down to the bottom of the tick, then the long one up
    // to the right, two pixels thick.
    const int stroke[][2] = {{1, 5}, {2, 6}, {3, 7}, {4, 8}, {5, 7},
                             {6, 6}, {7, 5}, {8, 4}, {9, 3}, {10, 2}};
    for (const auto& p : stroke) {
      image.setPixelColor(p[0], p[1], Qt::black);
      image.setPixelColor(p[0], p[1] - 1, Qt::black);
    }
    return std::make_shared<const QImage>(std::move(image));
  }();
  return mark;
}

rptGroupTable::rptGroupTable(QString name, SectionContext context, hvGroupType kind)
    : Section(std::move(name), std::move(context)) {
  const Layout layout = LayoutOf(kind);
  report::Band& header =
      AddBand(report::BandKind::GroupHeader, QStringLiteral("GroupHeader1"), 870);
  report::Band& detail = AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 250);
  AddBand(report::BandKind::GroupFooter, QStringLiteral("GroupFooter1"), layout.footer);

  auto& title =
      header.Add<report::Label>(QStringLiteral("lblTitle"), layout.lblTitle.left,
                                layout.lblTitle.top, layout.lblTitle.width, layout.lblTitle.height);
  title.SetFont(report::TextFont(QStringLiteral("Arial"), 8.5, true));
  title.SetBackColor(kSilver);
  header
      .Add<report::Label>(QStringLiteral("Label1"), layout.label1.left, layout.label1.top,
                          layout.label1.width, layout.label1.height)
      .SetBackColor(kSilver);
  Spanning spans{&AddCaption(header, QStringLiteral("lblNumber"), layout.lblNumber),
                 &AddCaption(header, QStringLiteral("lblStart"), layout.lblStart),
                 &AddCaption(header, QStringLiteral("lblLuminaire"), layout.lblLuminaire),
                 layout.lblGeometry ? &AddCaption(header, QStringLiteral("lblGeometry"), *layout.lblGeometry) : nullptr,
                 &title};
  std::vector<std::pair<report::Label*, std::int32_t>> captions{
      {&title, layout.title}, {spans.number, 255}, {spans.start, 256}, {spans.luminaire, 112}};
  if (spans.geometry) captions.emplace_back(spans.geometry, 57);
  auto& reference = header.Add<report::Image>(
      QStringLiteral("imgReference"), layout.imgReference.left, layout.imgReference.top,
      layout.imgReference.width, layout.imgReference.height);
  reference.SetPicture(CheckMark());
  reference.SetVisible(false);

  auto& enabledCell =
      detail.Add<report::Field>(QStringLiteral("txtEnabled"), 360, 0, 240, layout.enabledHeight);
  enabledCell.SetFont(report::TextFont(QStringLiteral("Arial"), 7));
  auto& enabled = detail.Add<report::Image>(QStringLiteral("imgEnabled"), 369, 14, 198, 199);
  std::vector<Placed> placed;
  for (const Column& column : layout.columns) {
    report::Label* caption = nullptr;
    if (column.caption) {
      // Each caption keeps a thin space from the next; shortened to its
      // column only where the page has no room left for its words.
      caption = &AddCaption(header, QString::fromLatin1(column.caption),
                            {column.left, layout.captionTop, column.width - kCaptionGap, 260});
      caption->SetElides(true);
      captions.emplace_back(caption, column.text);
    }
    // The left-aligned matrix name keeps a space from the right-aligned
    // height before it.
    const int inset = column.value == Value::Matrix ? kTextInset : 0;
    auto& field = detail.Add<report::Field>(QString::fromLatin1(column.field), column.left + inset, 0,
                                            column.fieldWidth - inset, 240);
    field.SetFont(report::TextFont(QStringLiteral("Arial"), 7));
    field.SetWordWrap(false);
    // A matrix name longer than the page leaves it is shortened, never run
    // into the angles after it.
    field.SetElides(column.value == Value::Matrix);
    field.SetAlignment(column.value == Value::Matrix ? Qt::AlignLeft : Qt::AlignRight);
    if (*column.format) field.SetOutputFormat(QString::fromLatin1(column.format));
    placed.push_back({column, caption ? caption : spans.number, &field});
  }

  const auto groups = [this] {
    const auto& project = grid::ProjectOf(*this);
    return ValueOrThrow(project.Configurations()->Item(Member(QStringLiteral("iCfg")).toInt()))
        ->GroupsLuminaires();
  };
  events.reportStart = [this, captions, groups, kind, placed, spans] {
    for (const auto& [label, text] : captions) label->SetCaption(ReportText(text));
    // What each column prints, to give it its room. A group that cannot be
    // read is reported by its own row.
    std::vector<QStringList> texts(placed.size());
    // The luminaires of the configuration read apart however short their
    // column: those of this table, and those of the tables of the other
    // kinds printed beside it on the page.
    QStringList names;
    try {
      const auto all = groups();
      for (std::int32_t g = 0; g < all->Count(); ++g)
        if (const auto fixture = ValueOrThrow(ValueOrThrow(all->Item(g))->Fixture()))
          names << PlainText(fixture->Matrix());
      for (std::int32_t r = 0; r < RowCount(*all, kind); ++r) {
        const RowData data = ReadRow(*all, kind, r);
        for (std::size_t i = 0; i < placed.size(); ++i)
          texts[i] << CellText(placed[i].column, CellValue(placed[i].column, data.row, data.angles, *data.fixture));
      }
    } catch (...) {
    }
    names.removeDuplicates();
    for (const Placed& p : placed)
      if (p.column.value == Value::Matrix) p.field->SetNamesOfColumn(names);
    FitToPage(*this, placed, texts, spans);
  };
  FetchRows([groups, kind] { return RowCount(*groups(), kind); });
  detail.events.format = [this, groups, kind, placed, &enabled, &reference] {
    if (Counter() < 1) return;
    const RowData data = ReadRow(*groups(), kind, Counter() - 1);
    for (const Placed& p : placed) FillCell(*p.field, CellValue(p.column, data.row, data.angles, *data.fixture));
    if (data.row.group->Enabled()) {
      enabled.SetPicture(reference.Picture());
    } else {
      enabled.ClearPicture();
    }
  };
}

rptGroupSingle::rptGroupSingle(SectionContext context)
    : rptGroupTable(QStringLiteral("rptGroupSingle"), std::move(context), hvSingleGroup) {}
rptGroupLinear::rptGroupLinear(SectionContext context)
    : rptGroupTable(QStringLiteral("rptGroupLinear"), std::move(context), hvLinearGroup) {}
rptGroupRectangular::rptGroupRectangular(SectionContext context)
    : rptGroupTable(QStringLiteral("rptGroupRectangular"), std::move(context), hvRectangularGroup) {
}
rptGroupCircular::rptGroupCircular(SectionContext context)
    : rptGroupTable(QStringLiteral("rptGroupCircular"), std::move(context), hvPolarGroup) {}
rptGroupFree::rptGroupFree(SectionContext context)
    : rptGroupTable(QStringLiteral("rptGroupFree"), std::move(context), hvFreeGroup) {}

}  // namespace hv::reports
