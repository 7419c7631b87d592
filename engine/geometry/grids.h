// The calculation grids of a project. Besides the shared collection pattern it
// sizes a new grid's result slots for the project's configurations and cameras,
// tells the project which grid went away, passes the result bookkeeping on to
// every grid, and keeps the virtual grids of a standard road project.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/collection.h"
#include "engine/core/project_services.h"
#include "engine/geometry/grid.h"

namespace hv {

class Grids : public Collection<Grid> {
 public:
  static std::shared_ptr<Grids> Create();
  std::string_view ProgID() const override { return "Grids.Grids.1"; }

  using Object::Changed;
  // TRUE reaches the project only while it is not a standard project.
  Status Changed(bool value) override;

  // Removal tells the project the identifier the grid had (remove through
  // these members: the shared pattern's own clear the identifier first).
  Status Remove(std::int32_t index);
  Status RemoveFromID(std::int32_t id);

  // Passed on to every grid in order; the first failure stops and is returned
  // (RemoveResults_ always succeeds).
  Status RemoveResult_(std::int32_t index);
  Status RemoveResults_();
  Status AddResult_();
  Status RemoveRadial_(std::int32_t index);
  Status RemoveRadials_();
  Status AddRadial_();

  // The project's answers (0 without a project).
  Result<std::int32_t> CountConfigurations_() const;
  Result<std::int32_t> CountCameras_() const;
  // TRUE without a project, else the project's masks' answer.
  Result<bool> PointNotInMasks_(float x, float y, float z) const;

  Result<Extent> Limit2(hvReferenceSystem reference, std::int32_t type) const;

  // Virtual grids: those a standard road project generated.
  std::int32_t CountVirtual_() const;
  // Takes every virtual grid out, last to first, without hook or flag.
  Status RemoveAllVirtual_();

  // Access counting only the grids of one type.
  std::int32_t CountTyped(hvGridType type) const;
  Result<std::shared_ptr<Grid>> ItemTyped(std::int32_t index, hvGridType type) const;

  ProjectServices* Project_() const;

 protected:
  Grids() = default;
  Status MarkAdded(Grid& grid) override;
  Status MarkRemoved() override;
  Status ItemRemovedHook(std::int32_t index) override;
  Status AllRemovedHook() override;

 private:
  std::optional<std::int32_t> removedID_;
};

}  // namespace hv
