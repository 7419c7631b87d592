/*
 * Carries luminaire groups between the engine's objects and flat rows of cells, for one group type
 * at a time. ReadGroupRow fills a row; CommitRow has CheckGroupRow judge it and then stores it
 * through StoreRow or AddGroup, both of which end in WriteRow working on a clone. A bookmark is a
 * position in GroupRowSource's map_, which holds collection indices, so it means something only
 * until groups are next added or removed, and Rebind must follow each such change. WriteBack
 * finally copies the working configuration over the target and then lets the host refresh its
 * views.
 */
#include "varizove/dialogs/groups_list_rows.h"

#include <algorithm>
#include <functional>

#include "engine/geometry/point3d.h"
#include "engine/photometry/fixture.h"
#include "engine/project/groups_luminaires.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/services/app_state.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/procedures.h"
#include "varizove/services/status_messages.h"

namespace frmGroupsListRows {
namespace {

using varizove::FromText;
using varizove::ToText;

bool HasSizeX(int typeIndex) { return typeIndex >= kLinear && typeIndex <= kCircular; }
bool HasSizeY(int typeIndex) { return typeIndex == kRectangular || typeIndex == kCircular; }
// A range test: it holds only while the engine's enumeration keeps the rectangular type between
// the linear and the polar one, with the others outside.
bool HasSizeX(hv::hvGroupType type) { return type >= hv::hvLinearGroup && type <= hv::hvPolarGroup; }
bool HasSizeY(hv::hvGroupType type) { return type == hv::hvRectangularGroup || type == hv::hvPolarGroup; }

// A cell that does not convert reads as 0, so an empty cell and an entered 0 look the same here;
// checks that must tell them apart ask HasValue first.
double Number(const QVariant& cell) {
  bool ok = false;
  const double value = cell.toDouble(&ok);
  return ok ? value : 0.0;
}
float Single(const QVariant& cell) { return static_cast<float>(Number(cell)); }
// The cast drops the fraction, so 2.9 becomes 2 and 0.5 becomes 0.
std::int32_t Whole(const QVariant& cell) { return static_cast<std::int32_t>(Number(cell)); }
bool HasValue(const QVariant& cell) { return cell.isValid() && !cell.toString().trimmed().isEmpty(); }

// Count and spacing of one direction: Count 0, Count 1 with a spacing, more
// than one with none, or an empty cell, make the row invalid.
bool SizeInvalid(const QVariant& count, const QVariant& spacing) {
  if (!HasValue(count) || !HasValue(spacing)) return true;
  const std::int32_t n = Whole(count);
  const double space = Number(spacing);
  // Three at spacing 0 is invalid, one at spacing 0 is valid. A negative count passes this line;
  // CheckGroupRow charges it to the count column before asking here.
  return n == 0 || (n == 1 && space != 0.0) || (n > 1 && space <= 0.0);
}

// Expects to run on a clone (see StoreGroupRow): a refusal halfway leaves the earlier setters'
// values in `group`, and only throwing the clone away undoes them.
hv::Status WriteRow(const GroupRow& row, hv::GroupLuminaires& group) {
  auto fixture = group.Fixture();
  if (!fixture) return fixture.status();
  auto start = group.StartPoint();
  if (!start) return start.status();
  hv::Fixture& f = **fixture;
  hv::Point3D& p = **start;
  hv::Status status = WriteInOrder({
      [&] { return group.Enabled(row[kActive].toBool()); },
      [&] {
        // The row's kFID decides how the luminaire is named: above 0 by its matrix, otherwise by
        // its file. An empty kFID cell reads as 0 and so takes the file.
        return Whole(row[kFID]) > 0 ? f.Matrix(ToText(row[kMatrix].toString()))
                                    : f.Filename(ToText(row[kFilename].toString()));
      },
      [&] { return f.Format(static_cast<hv::hvMatrixFormat>(mdlGlobal::FormatCode(row[kFmt].toString()))); },
      [&] { return f.Flux(Single(row[kFlux])); },
      [&] { return f.MF(Single(row[kMF])); },
      [&] { return f.Azimuth(Single(row[kAzimuth])); },
      [&] { return f.Inclination(Single(row[kIncl])); },
      [&] { return f.Rotation(Single(row[kFRotation])); },
      [&] { return f.InclinationInLab(Single(row[kIncLab])); },
      [&] { return f.Description(ToText(row[kFDescription].toString())); },
      [&] { return f.ID(Whole(row[kFID])); },
      [&] { return f.IP(Whole(row[kIP])); },
      [&] { return f.PC(Whole(row[kPC])); },
      [&] { return f.CC(Whole(row[kCC])); },
      [&] { return f.LDF(Single(row[kLDF])); },
      [&] { return f.LMF(Single(row[kLMF])); },
      [&] { return f.Source(ToText(row[kSource].toString())); },
      [&] { return f.Wattage(Whole(row[kWattage])); },
      [&] { return f.Catalog(ToText(row[kCatalog].toString())); },
      [&] { return f.Picture(ToText(row[kPicture].toString())); },
      [&] { return f.Comment(ToText(row[kComment].toString())); },
      [&] { return f.Category(Whole(row[kCategory])); },
      [&] { return p.x(Single(row[kStartX])); },
      [&] { return p.y(Single(row[kStartY])); },
      [&] { return p.z(Single(row[kStartZ])); },
      [&] { return group.SetBack(Single(row[kSetBack])); },
  });
  if (!status.ok()) return status;
  // A row has no cell for its type, so the group's own type decides which size cells are written.
  // It must therefore be set before a row is stored, as AddGroup does.
  const hv::hvGroupType type = group.Type();
  if (HasSizeX(type)) {
    status = WriteInOrder({
        [&] { return group.CountX(Whole(row[kCountX])); },
        [&] { return group.SpaceX(Single(row[kSpacingX])); },
        [&] { return group.Orientation(Single(row[kRotation])); },
        [&] { return group.Slope(Single(row[kSlope])); },
        [&] { return group.Banking(Single(row[kBanking])); },
    });
    if (!status.ok()) return status;
  }
  // Going from 4 at 90 degrees to 12 at 30, the new count beside the old spacing would span 1080
  // degrees, although both the old and the new pair make exactly 360.
  if (HasSizeY(type)) {
    // A circular group's spacing is an angle: with the old spacing a larger
    // count could pass a full turn, so the spacing is set aside first.
    status = WriteInOrder({
        [&] { return type == hv::hvPolarGroup ? group.SpaceY(0.0f) : hv::Status(); },
        [&] { return group.CountY(Whole(row[kCountY])); },
        [&] { return group.SpaceY(Single(row[kSpacingY])); },
    });
    if (!status.ok()) return status;
  }
  if (type == hv::hvPolarGroup) {
    status = group.Offset(Single(row[kOffset]));
    if (!status.ok()) return status;
  }
  return WriteInOrder({
      [&] { return group.Color(Whole(row[kColor])); },
      [&] { return group.Description(ToText(row[kDescription].toString())); },
      [&] { return group.ScaleOfFixtureBox(Single(row[kScale])); },
  });
}

}  // namespace

hv::hvGroupType TypeOfIndex(int typeIndex) {
  switch (typeIndex) {
    case kSingle: return hv::hvSingleGroup;
    case kLinear: return hv::hvLinearGroup;
    case kRectangular: return hv::hvRectangularGroup;
    case kCircular: return hv::hvPolarGroup;
    default: return hv::hvUndefinedGroup;
  }
}

int FirstTypeIndexPresent(const hv::Configuration& configuration) {
  for (int index = kSingle; index <= kCircular; ++index)
    if (CountOfType(index, configuration) > 0) return index;
  return kSingle;
}

std::int32_t CountOfType(int typeIndex, const hv::Configuration& configuration) {
  const hv::hvGroupType type = TypeOfIndex(typeIndex);
  if (type == hv::hvUndefinedGroup || !configuration.GroupsLuminaires()) return 0;
  return configuration.GroupsLuminaires()->CountTyped(type);
}

std::int32_t IndexOfGroup(int typeIndex, std::int32_t position, const hv::Configuration& configuration) {
  const hv::hvGroupType type = TypeOfIndex(typeIndex);
  const auto& groups = configuration.GroupsLuminaires();
  if (type == hv::hvUndefinedGroup || !groups || position < 0) return -1;
  std::int32_t seen = 0;
  for (std::int32_t index = 0; index < groups->Count(); ++index) {
    auto group = groups->Item(index);
    // `seen` advances only on groups of the wanted type, because && stops before it for the
    // others. With the types linear, circular, linear, position 1 of kLinear passes over index 1
    // and returns 2.
    if (group && (*group)->Type() == type && seen++ == position) return index;
  }
  return -1;
}

// A cell stays an invalid QVariant when the group's type lacks it or its getter fails, which lets
// CheckGroupRow tell it from a real 0.
GroupRow ReadGroupRow(hv::GroupLuminaires& group) {
  GroupRow row;
  row[kID] = group.ID();
  row[kActive] = group.Enabled();
  if (auto fixture = group.Fixture(); fixture) {
    const hv::Fixture& f = **fixture;
    row[kMatrix] = FromText(f.Matrix());
    row[kFmt] = mdlGlobal::FormatName(f.Format());
    // Widening a float to double is exact, and Single narrows it again on writing, so a cell
    // nobody touched gives back the same value.
    row[kFlux] = double{f.Flux()};
    row[kMF] = double{f.MF()};
    row[kAzimuth] = double{f.Azimuth()};
    row[kIncl] = double{f.Inclination()};
    row[kFRotation] = double{f.Rotation()};
    auto filename = f.Filename();
    // A file name that cannot be read becomes an empty text, not a cell without a value.
    row[kFilename] = filename ? FromText(*filename) : QString();
    row[kIncLab] = double{f.InclinationInLab()};
    row[kFDescription] = FromText(f.Description());
    row[kFID] = f.ID();
    row[kIP] = f.IP();
    row[kPC] = f.PC();
    row[kCC] = f.CC();
    row[kLDF] = double{f.LDF()};
    row[kLMF] = double{f.LMF()};
    row[kSource] = FromText(f.Source());
    row[kWattage] = f.Wattage();
    row[kCatalog] = FromText(f.Catalog());
    row[kPicture] = FromText(f.Picture());
    row[kComment] = FromText(f.Comment());
    row[kCategory] = f.Category();
  }
  if (auto start = group.StartPoint(); start) {
    row[kStartX] = double{(*start)->x()};
    row[kStartY] = double{(*start)->y()};
    row[kStartZ] = double{(*start)->z()};
  }
  if (auto setBack = group.SetBack(); setBack) row[kSetBack] = double{*setBack};
  const hv::hvGroupType type = group.Type();
  auto put = [&row](int column, auto result) {
    if (result) row[column] = *result;
  };
  auto putReal = [&row](int column, hv::Result<float> result) {
    if (result) row[column] = double{*result};
  };
  if (HasSizeX(type)) {
    put(kCountX, group.CountX());
    putReal(kSpacingX, group.SpaceX());
    putReal(kRotation, group.Orientation());
    putReal(kSlope, group.Slope());
    putReal(kBanking, group.Banking());
  }
  if (HasSizeY(type)) {
    put(kCountY, group.CountY());
    putReal(kSpacingY, group.SpaceY());
  }
  if (type == hv::hvPolarGroup) putReal(kOffset, group.Offset());
  row[kColor] = group.Color();
  row[kDescription] = FromText(group.Description());
  row[kScale] = double{group.ScaleOfFixtureBox()};
  return row;
}

bool IsBlank(const QVariant& cell) {
  if (!cell.isValid() || cell.isNull()) return true;
  // A bool needs its own test: as text it is "false", which is neither empty nor a number, and
  // would count as filled.
  if (cell.typeId() == QMetaType::Bool) return !cell.toBool();
  const QString text = cell.toString().trimmed();
  if (text.isEmpty()) return true;
  bool ok = false;
  const double value = text.toDouble(&ok);
  return ok && value == 0.0;
}

void ApplyNewRowDefaults(GroupRow& row, int typeIndex, int editedColumn) {
  auto fill = [&](int column, const QVariant& value) {
    // Since 0 and false count as blank, the column being edited is left out; otherwise a 0 just
    // entered in kMF would turn into 1 under the user's hands.
    if (column != editedColumn && IsBlank(row[column])) row[column] = value;
  };
  fill(kActive, true);
  fill(kFmt, QStringLiteral("MAT"));
  // The 0 given to kFlux is a placeholder that CheckGroupRow refuses, and kMatrix gets no default
  // at all, so a new row cannot be committed until both are filled in.
  for (int column : {kFlux, kAzimuth, kIncl, kFRotation, kStartX, kStartY, kStartZ, kSetBack}) fill(column, 0.0);
  fill(kMF, 1.0);
  if (typeIndex == kLinear || typeIndex == kRectangular) {
    // Count 1 with spacing 0 is the one pair with a zero spacing that SizeInvalid lets through.
    fill(kCountX, 1);
    for (int column : {kSpacingX, kRotation, kSlope, kBanking}) fill(column, 0.0);
  }
  if (typeIndex == kRectangular || typeIndex == kCircular) {
    fill(kCountY, 1);
    fill(kSpacingY, 0.0);
  }
  if (typeIndex == kCircular) fill(kOffset, 0.0);
  fill(kColor, 0);
  fill(kScale, 1.0);
}

// All checks are evaluated before the list is searched, so none may count on an earlier one having
// passed. This works because Number and Whole read an unusable cell as 0 instead of failing.
std::optional<int> CheckGroupRow(const GroupRow& row, int typeIndex) {
  // In the order of the columns, so that the cell named is the first the user
  // meets.
  std::vector<std::pair<int, bool>> checks{
      {kMatrix, row[kMatrix].toString().trimmed().isEmpty()},
      {kFmt, mdlGlobal::FormatCode(row[kFmt].toString()) < 1},
      {kFlux, Number(row[kFlux]) <= 0.0},
      {kMF, Number(row[kMF]) <= 0.0 || Number(row[kMF]) > 1.0}};
  // These need only be present: 0 and negative values are accepted.
  for (int column : {kAzimuth, kIncl, kFRotation, kStartX, kStartY, kStartZ, kSetBack})
    checks.emplace_back(column, !HasValue(row[column]));
  const auto size = [&](int count, int spacing) {
    const bool countInvalid = !HasValue(row[count]) || Whole(row[count]) <= 0;
    checks.emplace_back(count, countInvalid);
    // Spacing is judged only beside a usable count. Count 0 names the count column, while count 1
    // with spacing 2 names the spacing column.
    checks.emplace_back(spacing, !countInvalid && SizeInvalid(row[count], row[spacing]));
  };
  if (HasSizeX(typeIndex)) size(kCountX, kSpacingX);
  if (typeIndex == kCircular) checks.emplace_back(kOffset, !HasValue(row[kOffset]) || Number(row[kOffset]) < 0.0);
  if (HasSizeY(typeIndex)) size(kCountY, kSpacingY);
  // The whole circle may be used but not passed: 12 at 30 degrees makes 360 and is valid, 13 at 30
  // makes 390 and is not.
  if (typeIndex == kCircular) checks.emplace_back(kSpacingY, Number(row[kSpacingY]) * Whole(row[kCountY]) > 360.0);
  if (HasSizeX(typeIndex))
    for (int column : {kRotation, kSlope, kBanking}) checks.emplace_back(column, !HasValue(row[column]));
  checks.emplace_back(kScale, !HasValue(row[kScale]) || Number(row[kScale]) <= 0.0);
  for (const auto& [column, invalid] : checks)
    if (invalid) return column;
  return std::nullopt;
}

// The writes come as callables, not as finished statuses, so that those after a refusal are not
// run at all.
hv::Status WriteInOrder(std::initializer_list<std::function<hv::Status()>> writes) {
  for (const auto& write : writes) {
    const hv::Status status = write();
    if (!status.ok()) return status;
  }
  return hv::Status();
}

hv::Status WriteGroup(hv::GroupLuminaires& group, const std::function<hv::Status(hv::GroupLuminaires&)>& write) {
  auto copy = group.Clone();
  if (!copy) return copy.status();
  const hv::Status status = write(**copy);
  if (!status.ok()) return status;
  // The clone is copied onto the existing object instead of taking its place, so the collection
  // and whoever holds a pointer to the group keep the same object.
  return (*copy)->CopyTo(group);
}

hv::Status StoreGroupRow(const GroupRow& row, hv::GroupLuminaires& group) {
  return WriteGroup(group, [&row](hv::GroupLuminaires& copy) { return WriteRow(row, copy); });
}

GroupRowSource::GroupRowSource(std::shared_ptr<hv::Configuration> configuration, int typeIndex)
    : configuration_(std::move(configuration)), typeIndex_(typeIndex) {
  Rebind();
}

void GroupRowSource::SetConfiguration(std::shared_ptr<hv::Configuration> configuration) {
  configuration_ = std::move(configuration);
  Rebind();
}

void GroupRowSource::SetTypeIndex(int typeIndex) {
  typeIndex_ = typeIndex;
  Rebind();
}

// Walks the collection upwards, so rows keep the collection's order. For the types linear,
// circular, linear and the entry kLinear, map_ becomes {0, 2} and bookmark 1 means index 2.
void GroupRowSource::Rebind() {
  map_.clear();
  const hv::hvGroupType type = TypeOfIndex(typeIndex_);
  const auto& groups = configuration_ ? configuration_->GroupsLuminaires() : nullptr;
  if (type == hv::hvUndefinedGroup || !groups) return;
  for (std::int32_t index = 0; index < groups->Count(); ++index) {
    auto group = groups->Item(index);
    if (group && (*group)->Type() == type) map_.push_back(index);
  }
}

std::shared_ptr<hv::GroupLuminaires> GroupRowSource::GroupAt(std::int32_t bookmark) const {
  // This also covers a source without a configuration: map_ is then empty, so the dereference
  // below is not reached.
  if (bookmark < 0 || bookmark >= RowCount()) return nullptr;
  auto group = configuration_->GroupsLuminaires()->Item(map_[static_cast<std::size_t>(bookmark)]);
  return group ? *group : nullptr;
}

std::vector<std::pair<std::int32_t, GroupRow>> GroupRowSource::ReadRows(std::optional<std::int32_t> start,
                                                                         bool forward, int capacity) const {
  std::vector<std::pair<std::int32_t, GroupRow>> rows;
  // The start row itself is not returned: from 4, reading begins at 5 forward and at 3 backward.
  std::int32_t p = start ? *start + (forward ? 1 : -1) : (forward ? 0 : RowCount() - 1);
  // Rows come in reading direction, so backward from 4 with a capacity of 3 gives 3, 2, 1. An
  // empty source or a start at the edge ends the loop at once.
  for (int i = 0; i < capacity && p >= 0 && p < RowCount(); ++i, p += forward ? 1 : -1) {
    auto group = GroupAt(p);
    // A group that cannot be fetched still gets a row of empty cells, so the bookmarks returned
    // have no gaps.
    rows.emplace_back(p, group ? ReadGroupRow(*group) : GroupRow{});
  }
  return rows;
}

hv::Status GroupRowSource::AddGroup(GroupRow& row) {
  // The source must hold a configuration with a group collection by now; neither is tested here.
  const auto& groups = configuration_->GroupsLuminaires();
  auto added = groups->Add(hv::GroupLuminaires::Create());
  if (!added) return added.status();
  hv::GroupLuminaires& group = **added;
  row[kID] = group.ID();
  // The type goes onto the group itself before the row is stored, because the clone takes it from
  // there and WriteRow chooses the size cells by it.
  hv::Status status = group.Type(TypeOfIndex(typeIndex_));
  if (status.ok()) status = StoreGroupRow(row, group);
  if (!status.ok()) {
    // map_ does not know the new group yet, so its index is looked up by identifier. The removal's
    // own status is dropped, and the caller gets the refusal that led here.
    if (auto index = groups->IndexFromID(group.ID()); index) (void)groups->Remove(*index);
    // Without its identifier the row is again a new one that can be corrected and committed once
    // more.
    row[kID] = QVariant();
  }
  Rebind();
  return status;
}

// No Rebind is needed: storing a row changes neither the group's type nor its place in the
// collection.
hv::Status GroupRowSource::StoreRow(std::int32_t bookmark, const GroupRow& row) {
  auto group = GroupAt(bookmark);
  if (!group) return hv::Status(hv::Code::E_INVALIDARG);
  return StoreGroupRow(row, *group);
}

hv::Status GroupRowSource::DeleteRows(std::vector<std::int32_t> bookmarks) {
  // map_ stays as it was during the loop, so the highest index must go first. With map_ {0, 2, 5}
  // and bookmarks 0 and 2, index 5 is removed, then 0; the other way round, the group from 5 would
  // already have moved to 4.
  std::sort(bookmarks.begin(), bookmarks.end(), std::greater<>());
  // A bookmark given twice would otherwise remove the group that moved into the freed place.
  bookmarks.erase(std::unique(bookmarks.begin(), bookmarks.end()), bookmarks.end());
  hv::Status status;
  for (std::int32_t bookmark : bookmarks) {
    if (bookmark < 0 || bookmark >= RowCount()) continue;
    status = configuration_->GroupsLuminaires()->Remove(map_[static_cast<std::size_t>(bookmark)]);
    // Groups removed before the refusal stay removed, so Rebind below has to run in this case too.
    if (!status.ok()) break;
  }
  Rebind();
  return status;
}

bool CommitRow(GroupRowSource& source, std::optional<std::int32_t> bookmark, GroupRow& row,
               GroupsListHost& host) {
  // Only whether a column was found counts here; the message is the same whichever it is.
  if (CheckGroupRow(row, source.TypeIndex())) {
    host.ShowMessage(mdlGlobal::UIText(6112), mdlGlobal::kError);
    return false;
  }
  const hv::Status status = bookmark ? source.StoreRow(*bookmark, row) : source.AddGroup(row);
  if (!status.ok()) {
    host.ShowMessage(mdlGlobal::EngineErrorText(status), mdlGlobal::kError);
    return false;
  }
  host.ShowMessage(QString(), mdlGlobal::kClear);
  return true;
}

hv::Status WriteBack(hv::Configuration& workingCopy, hv::Configuration& target, GroupsListHost& host) {
  if (hv::Status status = workingCopy.CopyTo(target); !status.ok()) return status;
  const std::int32_t id = target.ID();
  host.FillGroupsHierarchy(target);
  host.FillCollectionProperties(*target.GroupsLuminaires());
  // The configuration's old drawing is cleared before its groups are added again, so groups
  // deleted in the working copy do not stay in view.
  host.ClearConfiguration(id);
  for (const auto& group : target.GroupsLuminaires()->NewEnum_()) host.AddGroup(*group, id, false);
  host.Refresh();
  return hv::Status();
}

}  // namespace frmGroupsListRows
