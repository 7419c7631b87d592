#include "varizove/report/rpt_group_tables.h"

#include <optional>
#include <vector>

#include "engine/hvcompute.h"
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

// The value of one cell of row `row`.
void FillCell(report::Field& field, const Column& column, const Row& row,
              const AimingAngles& angles, const hv::Fixture& fixture) {
  const hv::GroupLuminaires& group = *row.group;
  const Place& start = row.place;
  const auto number = [&](double value) {
    if (*column.format) {
      field.SetValue(value);
    } else {
      field.SetText(QString::number(static_cast<std::int64_t>(value)));
    }
  };
  switch (column.value) {
    case Value::ID:
      number(row.index >= 0 ? row.index + 1 : group.ID());
      break;
    case Value::X:
      field.SetValue(start.x);
      break;
    case Value::Y:
      field.SetValue(start.y);
      break;
    case Value::H:
      field.SetValue(start.z);
      break;
    case Value::Offset:
      field.SetValue(ValueOrThrow(group.Offset()));
      break;
    case Value::Matrix:
      field.SetText(PlainText(fixture.Matrix()));
      break;
    case Value::Azimuth:
      field.SetValue(angles.Azimuth);
      break;
    case Value::Inclination:
      field.SetValue(angles.Inclination);
      break;
    case Value::Rotation:
      field.SetValue(angles.Rotation);
      break;
    case Value::CountX:
      field.SetValue(ValueOrThrow(group.CountX()));
      break;
    case Value::SpaceX:
      field.SetValue(ValueOrThrow(group.SpaceX()));
      break;
    case Value::CountY:
      field.SetValue(ValueOrThrow(group.CountY()));
      break;
    case Value::SpaceY:
      field.SetValue(ValueOrThrow(group.SpaceY()));
      break;
    case Value::Orientation:
      field.SetValue(ValueOrThrow(group.Orientation()));
      break;
    case Value::Slope:
      field.SetValue(ValueOrThrow(group.Slope()));
      break;
    case Value::Banking:
      field.SetValue(ValueOrThrow(group.Banking()));
      break;
  }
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
  std::vector<std::pair<report::Label*, std::int32_t>> captions{
      {&title, layout.title},
      {&AddCaption(header, QStringLiteral("lblNumber"), layout.lblNumber), 255},
      {&AddCaption(header, QStringLiteral("lblStart"), layout.lblStart), 256},
      {&AddCaption(header, QStringLiteral("lblLuminaire"), layout.lblLuminaire), 112}};
  if (layout.lblGeometry)
    captions.emplace_back(&AddCaption(header, QStringLiteral("lblGeometry"), *layout.lblGeometry),
                          57);
  auto& reference = header.Add<report::Image>(
      QStringLiteral("imgReference"), layout.imgReference.left, layout.imgReference.top,
      layout.imgReference.width, layout.imgReference.height);
  reference.SetPicture(CheckMark());
  reference.SetVisible(false);

  auto& enabledCell =
      detail.Add<report::Field>(QStringLiteral("txtEnabled"), 360, 0, 240, layout.enabledHeight);
  enabledCell.SetFont(report::TextFont(QStringLiteral("Arial"), 7));
  auto& enabled = detail.Add<report::Image>(QStringLiteral("imgEnabled"), 369, 14, 198, 199);
  std::vector<std::pair<report::Field*, Column>> cells;
  for (const Column& column : layout.columns) {
    if (column.caption) {
      // Each caption keeps a thin space from the next and is shortened to
      // its column where a language's text is wider.
      auto& caption = AddCaption(header, QString::fromLatin1(column.caption),
                                 {column.left, layout.captionTop, column.width - kCaptionGap, 260});
      caption.SetElides(true);
      captions.emplace_back(&caption, column.text);
    }
    // The left-aligned matrix name keeps a space from the right-aligned
    // height before it.
    const int inset = column.value == Value::Matrix ? kTextInset : 0;
    auto& field = detail.Add<report::Field>(QString::fromLatin1(column.field), column.left + inset, 0,
                                            column.fieldWidth - inset, 240);
    field.SetFont(report::TextFont(QStringLiteral("Arial"), 7));
    field.SetWordWrap(false);
    // A matrix name longer than its column is shortened, never run into
    // the angles after it.
    field.SetElides(column.value == Value::Matrix);
    field.SetAlignment(column.value == Value::Matrix ? Qt::AlignLeft : Qt::AlignRight);
    if (*column.format) field.SetOutputFormat(QString::fromLatin1(column.format));
    cells.emplace_back(&field, column);
  }

  const auto groups = [this] {
    const auto& project = grid::ProjectOf(*this);
    return ValueOrThrow(project.Configurations()->Item(Member(QStringLiteral("iCfg")).toInt()))
        ->GroupsLuminaires();
  };
  report::Field* matrix = nullptr;
  for (const auto& [field, column] : cells)
    if (column.value == Value::Matrix) matrix = field;
  events.reportStart = [this, captions, groups, kind, matrix, &header, &detail] {
    for (const auto& [label, text] : captions) label->SetCaption(ReportText(text));
    // The luminaires of the configuration read apart however short their
    // column: those of this table, and those of the tables of the other
    // kinds printed beside it on the page. A group that cannot be read is
    // reported by its own row.
    if (!matrix) return;
    QStringList names, own;
    try {
      const auto all = groups();
      for (std::int32_t g = 0; g < all->Count(); ++g) {
        const auto group = ValueOrThrow(all->Item(g));
        if (const auto fixture = ValueOrThrow(group->Fixture())) {
          names << PlainText(fixture->Matrix());
          if (group->Type() == kind) own << names.back();
        }
      }
    } catch (...) {
    }
    names.removeDuplicates();
    matrix->SetNamesOfColumn(names);
    grid::WidenNameColumn(*this, *matrix, own, detail, {&header});
  };
  FetchRows([groups, kind] { return RowCount(*groups(), kind); });
  detail.events.format = [this, groups, kind, cells, &enabled, &reference] {
    if (Counter() < 1) return;
    const Row row = RowAt(*groups(), kind, Counter() - 1);
    const auto fixture = ValueOrThrow(row.group->Fixture());
    if (!fixture) throw mdlGlobal::StatusError(Code::E_POINTER, QStringLiteral("The group is incomplete."));
    const AimingAngles angles = AnglesOf(row, *fixture);
    for (const auto& [field, column] : cells) FillCell(*field, column, row, angles, *fixture);
    if (row.group->Enabled()) {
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
