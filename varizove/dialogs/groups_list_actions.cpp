/*
 * Carries out the edits of a list of luminaire groups: single cells, a whole luminaire record, and
 * duplicates, mirror images and start points for a set of marked rows. Edits to an existing group
 * go through WriteGroup as a callback that sets members on the group it is handed, while new
 * groups are cloned and added to the configuration. Rows are turned into groups by GroupsOf, which
 * asks the row source for each bookmark. The first refusal ends an operation and comes back as its
 * status, with the groups handled before it left as they are. The two operations that add groups
 * rebind the source at the end; the plain writes leave that to the caller.
 */
#include "varizove/dialogs/groups_list_actions.h"

#include "varizove/services/field_ranges.h"

#include "engine/core/variant.h"
#include "engine/geometry/point3d.h"
#include "engine/photometry/fixture.h"
#include "engine/project/groups_luminaires.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/services/field_ranges.h"
#include "varizove/services/luminaire_record.h"
#include "varizove/services/procedures.h"

namespace frmGroupsListRows {
namespace {

using varizove::ToText;

std::string Utf8(const QVariant& cell) { return cell.toString().toStdString(); }
QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }
float Single(const QVariant& value) { return static_cast<float>(value.toDouble()); }
// Cuts towards zero rather than rounding: a cell of 2.9 gives 2. Text that is no number gives 0.
std::int32_t Whole(const QVariant& value) { return static_cast<std::int32_t>(value.toDouble()); }

// The member of a group that a column shows, written with `value`.
hv::Status WriteMember(hv::GroupLuminaires& group, int column, const QVariant& value) {
  // Fetched for every column, even those that need neither, so a group that refuses its fixture or
  // start point refuses a write to kActive as well.
  auto fixture = group.Fixture();
  if (!fixture) return fixture.status();
  auto start = group.StartPoint();
  if (!start) return start.status();
  hv::Fixture& f = **fixture;
  hv::Point3D& p = **start;
  switch (column) {
    case kActive: return group.Enabled(value.toBool());
    case kFlux: return f.Flux(Single(value));
    case kMF: return f.MF(Single(value));
    case kAzimuth: return f.Azimuth(Single(value));
    case kIncl: return f.Inclination(Single(value));
    case kFRotation: return f.Rotation(Single(value));
    case kStartX: return p.x(Single(value));
    case kStartY: return p.y(Single(value));
    case kStartZ: return p.z(Single(value));
    case kSetBack: return group.SetBack(Single(value));
    case kCountX: return group.CountX(Whole(value));
    case kSpacingX: return group.SpaceX(Single(value));
    case kOffset: return group.Offset(Single(value));
    case kCountY: return group.CountY(Whole(value));
    case kSpacingY: return group.SpaceY(Single(value));
    case kRotation: return group.Orientation(Single(value));
    case kSlope: return group.Slope(Single(value));
    case kBanking: return group.Banking(Single(value));
    case kColor: return group.Color(Whole(value));
    case kDescription: return group.Description(ToText(value.toString()));
    case kScale: return group.ScaleOfFixtureBox(Single(value));
    // kMatrix ends here too: a luminaire is more than one member and is written as a record by
    // WriteRecord.
    default: return hv::Status(hv::Code::E_INVALIDARG);
  }
}

// Clones the group, mirrors the clone when axes are given, and appends it.
hv::Status AppendCopy(hv::GroupsLuminaires& groups, hv::GroupLuminaires& source, const hv::Variant& x,
                      const hv::Variant& y) {
  auto copy = source.Clone();
  if (!copy) return copy.status();
  // Mirrored before it is added, so that a refusal adds no unmirrored copy.
  if (!x.IsEmpty() || !y.IsEmpty()) {
    const hv::Status status = (*copy)->Symmetry(x, y);
    if (!status.ok()) return status;
  }
  auto added = groups.Add(*copy);
  return added ? hv::Status() : added.status();
}

// Tests whether a position is present, not its value: an axis at 0 is a real axis, and only a
// missing one gives the empty variant that AppendCopy takes as no mirroring.
hv::Variant Axis(const std::optional<double>& position) {
  return position ? hv::Variant(static_cast<float>(*position)) : hv::Variant();
}

}  // namespace

ColumnAsk AskOfColumn(int column) {
  // The columns take what the group dialog's fields and the pane's rows of
  // the same quantity take.
  const auto of = [](mdlGlobal::Quantity quantity) {
    const mdlGlobal::QuantityRange& range = mdlGlobal::RangeOf(quantity);
    // The number of decimals decides the kind of entry: a quantity with 0 decimals is asked as a
    // whole number, one with 3 as a decimal.
    return ColumnAsk{range.decimals == 0 ? Ask::Whole : Ask::Decimal, range.smallest, range.largest, range.decimals};
  };
  using mdlGlobal::Quantity;
  switch (column) {
    case kActive: return {Ask::Check};
    case kMatrix: return {Ask::Luminaire};
    case kFlux: return of(Quantity::Flux);
    case kMF: return of(Quantity::MaintenanceFactor);
    case kAzimuth:
    case kIncl:
    case kFRotation:
    case kRotation:
    case kSlope:
    case kBanking: return of(Quantity::Angle);
    case kStartX:
    case kStartY:
    case kStartZ: return of(Quantity::Position);
    case kSetBack: return of(Quantity::Outreach);
    case kSpacingX:
    case kSpacingY: return of(Quantity::Spacing);
    case kOffset: return of(Quantity::Offset);
    case kCountX:
    case kCountY: return of(Quantity::Count);
    case kColor: return {Ask::Colour};
    case kDescription: return {Ask::Text};
    case kScale: return of(Quantity::Scale);
    // A column without a case, such as kFilename or kIP, gets the defaults of ColumnAsk.
    default: return {};
  }
}

hv::Status WriteColumn(hv::GroupLuminaires& group, int column, const QVariant& value) {
  return WriteGroup(group, [&](hv::GroupLuminaires& copy) { return WriteMember(copy, column, value); });
}

// The counterpart of CopyRecordIntoRow: a field added to one needs its column in the other, or it
// is lost on the way through a row.
hv::selection::hvFixture RecordOfRow(const GroupRow& row) {
  hv::selection::hvFixture record;
  record.Number = Utf8(row[kMatrix]);
  record.Filename = Utf8(row[kFilename]);
  record.Flux = Single(row[kFlux]);
  record.IP = Whole(row[kIP]);
  record.PC = Whole(row[kPC]);
  record.CC = Whole(row[kCC]);
  record.LMF = Single(row[kLMF]);
  record.LDF = Single(row[kLDF]);
  record.MF = Single(row[kMF]);
  record.ID = Whole(row[kFID]);
  record.Description = Utf8(row[kFDescription]);
  record.Source = Utf8(row[kSource]);
  record.Wattage = Whole(row[kWattage]);
  record.InclinationInLab = Single(row[kIncLab]);
  // The row holds the format as its name and the record as its code, so it is converted in both
  // directions.
  record.Fmt = mdlGlobal::FormatCode(row[kFmt].toString());
  record.Catalog = Utf8(row[kCatalog]);
  record.Comment = Utf8(row[kComment]);
  record.PictureName = Utf8(row[kPicture]);
  record.Category = Whole(row[kCategory]);
  return record;
}

void CopyRecordIntoRow(const hv::selection::hvFixture& record, GroupRow& row) {
  row[kMatrix] = FromUtf8(record.Number);
  row[kFmt] = mdlGlobal::FormatName(record.Fmt);
  // Floats are widened for the cell, so 0.9 is stored as about 0.899999976; Single narrows it back
  // to the identical float.
  row[kFlux] = double{record.Flux};
  row[kMF] = double{record.MF};
  row[kFilename] = FromUtf8(record.Filename);
  row[kIncLab] = double{record.InclinationInLab};
  row[kFDescription] = FromUtf8(record.Description);
  row[kFID] = record.ID;
  row[kIP] = record.IP;
  row[kPC] = record.PC;
  row[kCC] = record.CC;
  row[kLDF] = double{record.LDF};
  row[kLMF] = double{record.LMF};
  row[kSource] = FromUtf8(record.Source);
  row[kWattage] = record.Wattage;
  row[kCatalog] = FromUtf8(record.Catalog);
  row[kPicture] = FromUtf8(record.PictureName);
  row[kComment] = FromUtf8(record.Comment);
  row[kCategory] = record.Category;
}

// Clears what belonged to the former luminaire but keeps the matrix, format, flux and maintenance
// factor cells.
void ResetLuminaire(GroupRow& row) {
  row[kIncLab] = 0.0;
  // Reads kMatrix, which this function leaves alone: a row with a matrix text gets -1, one without
  // gets 0.
  row[kFID] = row[kMatrix].toString().isEmpty() ? 0 : -1;
  for (int column : {kIP, kPC, kCC, kWattage}) row[column] = 0;
  for (int column : {kLDF, kLMF}) row[column] = 0.0;
  for (int column : {kFilename, kFDescription, kSource, kCatalog, kPicture, kComment, kCategory})
    row[column] = QString();
}

// The whole record goes in as one WriteGroup call, not column by column.
hv::Status WriteRecord(hv::GroupLuminaires& group, const hv::selection::hvFixture& r) {
  return WriteGroup(group, [&r](hv::GroupLuminaires& copy) {
    auto fixture = copy.Fixture();
    if (!fixture) return fixture.status();
    return mdlGlobal::TakeLuminaireRecord(**fixture, r);
  });
}

std::vector<std::shared_ptr<hv::GroupLuminaires>> GroupsOf(const GroupRowSource& source,
                                                           const std::vector<int>& bookmarks) {
  std::vector<std::shared_ptr<hv::GroupLuminaires>> groups;
  // A bookmark without a group is skipped, so the result can be shorter than the list. Order is
  // kept, and a bookmark given twice yields its group twice.
  for (int bookmark : bookmarks)
    if (auto group = source.GroupAt(bookmark)) groups.push_back(std::move(group));
  return groups;
}

hv::Status DuplicateGroups(GroupRowSource& source, const std::vector<int>& bookmarks) {
  hv::Status status;
  hv::GroupsLuminaires& groups = *source.Configuration()->GroupsLuminaires();
  // The groups are looked up once, before the first copy is added, so the loop does not run over
  // its own copies.
  for (const auto& group : GroupsOf(source, bookmarks)) {
    status = AppendCopy(groups, *group, hv::Variant(), hv::Variant());
    if (!status.ok()) break;
  }
  // Also runs after a refusal, because copies added before it stay in the configuration and the
  // rows have to include them.
  source.Rebind();
  return status;
}

hv::Status MirrorGroups(GroupRowSource& source, const std::vector<int>& bookmarks, const MirrorAxes& axes) {
  const hv::Variant x = Axis(axes.x), y = Axis(axes.y);
  std::vector<std::pair<hv::Variant, hv::Variant>> passes{{x, y}};
  // With both axes and multiple set, each group gets three images: across x, across y and across
  // both. Two groups then give six copies, against two in the single pass. With one axis missing,
  // multiple changes nothing; with both missing, the pass adds plain copies.
  if (axes.multiple && axes.x && axes.y) passes = {{x, hv::Variant()}, {hv::Variant(), y}, {x, y}};
  // Taken once for all passes, so that the second and third mirror the original groups and not the
  // images just added.
  const auto sources = GroupsOf(source, bookmarks);
  hv::GroupsLuminaires& groups = *source.Configuration()->GroupsLuminaires();
  hv::Status status;
  for (const auto& [px, py] : passes) {
    for (const auto& group : sources) {
      status = AppendCopy(groups, *group, px, py);
      if (!status.ok()) break;
    }
    // Leaves the passes as well; otherwise the next one would overwrite the refusal with its own
    // status.
    if (!status.ok()) break;
  }
  source.Rebind();
  return status;
}

hv::Status WriteEach(const GroupRowSource& source, const std::vector<int>& bookmarks,
                     const std::function<hv::Status(hv::GroupLuminaires&)>& write) {
  for (const auto& group : GroupsOf(source, bookmarks)) {
    // Each group is a write of its own: if the third of five refuses, the first two stay changed
    // and the last two are not tried.
    const hv::Status status = WriteGroup(*group, write);
    if (!status.ok()) return status;
  }
  return hv::Status();
}

// Sets positions rather than shifting them: with x 3 and y 4, groups at (1, 2, 8) and (5, 6, 9)
// end at (3, 4, 8) and (3, 4, 9). Height is untouched.
hv::Status MoveStartPoints(const GroupRowSource& source, const std::vector<int>& bookmarks, float x, float y) {
  return WriteEach(source, bookmarks, [x, y](hv::GroupLuminaires& copy) {
    auto start = copy.StartPoint();
    if (!start) return start.status();
    return WriteInOrder({[&] { return (*start)->x(x); }, [&] { return (*start)->y(y); }});
  });
}

}  // namespace frmGroupsListRows
