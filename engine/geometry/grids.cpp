#include "engine/geometry/grids.h"

namespace hv {

std::shared_ptr<Grids> Grids::Create() { return MakeObject<Grids>(); }

ProjectServices* Grids::Project_() const { return ParentObject() ? ParentObject()->ProjectServices_() : nullptr; }

Status Grids::Changed(bool value) {
  SetChangedFlag(value);
  if (!value || !ParentObject()) return Status();
  // Grids a standard road project generates do not make the project changed.
  if (ProjectServices* project = Project_(); project && project->IsAStandard()) return Status();
  return PassChangedUp();
}

Status Grids::MarkAdded(Grid& grid) {
  HV_ASSIGN(const std::int32_t configurations, CountConfigurations_());
  HV_TRY(grid.AddResults_(configurations));
  HV_ASSIGN(const std::int32_t cameras, CountCameras_());
  HV_TRY(grid.AddRadials_(cameras));
  Status changed = grid.Changed(true);
  Status recalculate = grid.Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

Status Grids::MarkRemoved() {
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

Status Grids::ItemRemovedHook(std::int32_t) {
  ProjectServices* project = Project_();
  // The project only drops the observers' references: always S_OK.
  if (project && removedID_) project->GridRemoved_(*removedID_).ignore();
  return Status();
}

Status Grids::AllRemovedHook() {
  if (ProjectServices* project = Project_()) project->GridRemoved_(-1).ignore();  // always S_OK
  return Status();
}

Status Grids::Remove(std::int32_t index) {
  // The project hears the identifier the grid had, read before it is cleared.
  if (index >= 0 && index < Count()) removedID_ = items_[static_cast<std::size_t>(index)]->ID();
  Status removed = Collection::Remove(index);
  removedID_.reset();
  return removed;
}

Status Grids::RemoveFromID(std::int32_t id) {
  HV_ASSIGN(const std::int32_t index, IndexFromID(id));
  return Remove(index);
}

Status Grids::RemoveResult_(std::int32_t index) {
  for (const auto& grid : NewEnum_()) HV_TRY(grid->RemoveResult_(index));
  return Status();
}

Status Grids::RemoveResults_() {
  // Every grid drops its slots whatever it answers: only its flags could fail.
  for (const auto& grid : NewEnum_()) grid->RemoveResults_().ignore();
  return Status();
}

Status Grids::AddResult_() {
  for (const auto& grid : NewEnum_()) HV_TRY(grid->AddResult_());
  return Status();
}

Status Grids::RemoveRadial_(std::int32_t index) {
  for (const auto& grid : NewEnum_()) HV_TRY(grid->RemoveRadial_(index));
  return Status();
}

Status Grids::RemoveRadials_() {
  for (const auto& grid : NewEnum_()) HV_TRY(grid->RemoveRadials_());
  return Status();
}

Status Grids::AddRadial_() {
  for (const auto& grid : NewEnum_()) HV_TRY(grid->AddRadial_());
  return Status();
}

Result<std::int32_t> Grids::CountConfigurations_() const {
  const ProjectServices* project = Project_();
  if (!project) return 0;
  return project->CountConfigurations_();
}

Result<std::int32_t> Grids::CountCameras_() const {
  const ProjectServices* project = Project_();
  if (!project) return 0;
  return project->CountCameras_();
}

Result<bool> Grids::PointNotInMasks_(float x, float y, float z) const {
  const ProjectServices* project = Project_();
  if (!project) return true;
  return project->PointNotInMasks_(x, y, z);
}

Result<Extent> Grids::Limit2(hvReferenceSystem reference, std::int32_t type) const {
  Extent result;
  for (const auto& grid : items_) {
    auto part = grid->Limit2(reference, type);
    if (!part.ok()) return part.status();
    result = MergeExtent(result, *part, type);
  }
  return result;
}

std::int32_t Grids::CountVirtual_() const {
  std::int32_t n = 0;
  for (const auto& grid : items_) n += grid->Virtual_() ? 1 : 0;
  return n;
}

Status Grids::RemoveAllVirtual_() {
  for (std::size_t i = items_.size(); i-- > 0;) {
    Grid& grid = *items_[i];
    if (!grid.Virtual_()) continue;
    grid.Parent_(nullptr);
    grid.ID_(-1);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return Status();
}

std::int32_t Grids::CountTyped(hvGridType type) const {
  std::int32_t n = 0;
  for (const auto& grid : items_) n += grid->Type() == type ? 1 : 0;
  return n;
}

Result<std::shared_ptr<Grid>> Grids::ItemTyped(std::int32_t index, hvGridType type) const {
  if (index >= 0) {
    std::int32_t seen = 0;
    for (const auto& grid : items_) {
      if (grid->Type() != type) continue;
      if (seen++ == index) return grid;
    }
  }
  return Error(Code::IndexOutOfLimit);
}

}  // namespace hv
