// The grid's stream and its copies. The computed values are not stored: a
// loaded grid regenerates its points and rebuilds its result slots for what it
// sees at that moment.
#include <limits>
#include <new>

#include "engine/core/version.h"
#include "engine/geometry/directions.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/observer.h"
#include "engine/geometry/point3d.h"
#include "engine/photometry/road_surface.h"

namespace hv {
namespace {

// The last two fields exist only in the current layout.
bool CurrentLayout() { return ModuleVersionRank() == 4; }

// What a missing child would write: its construction state's size.
constexpr std::uint64_t kObserverSize = 4 + 12;
constexpr std::uint64_t kRoadSurfaceSize = 14;

}  // namespace

Status Grid::Save(OutStream& out, bool clearDirty) {
  HV_TRY(WriteInt32(out, id_));
  HV_TRY(WriteInt32(out, color_));
  HV_TRY(WriteText(out, description_));
  HV_TRY(WriteInt32(out, type_));
  HV_TRY(WriteBool(out, enabled_));
  HV_TRY(WriteBool(out, masksOn_));
  HV_TRY(WriteInt32(out, calculation_));
  HV_TRY(WriteFloat(out, orientation_));
  HV_TRY(WriteFloat(out, slope_));
  HV_TRY(WriteFloat(out, banking_));
  HV_TRY(WriteFloat(out, spaceX_));
  HV_TRY(WriteFloat(out, spaceY_));
  HV_TRY(WriteInt32(out, countX_));
  HV_TRY(WriteInt32(out, countY_));
  HV_TRY(WriteFloat(out, offset_));
  HV_TRY(WriteFloat(out, scaleOfLabel_));
  if (type_ == hvFreeGrid) {
    for (const Vec3f& p : points_) {
      HV_TRY(WriteFloat(out, p.x));
      HV_TRY(WriteFloat(out, p.y));
      HV_TRY(WriteFloat(out, p.z));
    }
  }
  HV_TRY(startPoint_->Save(out, clearDirty));
  HV_TRY(facet_->Save(out, clearDirty));
  if (ObserverAndRoadSurfaceMustExist_()) {
    // A reader creates both from the codes: write them whatever happened.
    if (!observer_ || !roadSurface_) HV_TRY(AddChildrenFor(hvLuminance));
    HV_TRY(observer_->Save(out, clearDirty));
    HV_TRY(roadSurface_->Save(out, clearDirty));
  }
  if (DirectionsMustExist_()) {
    if (!directions_) HV_TRY(AddChildrenFor(hvHemiCylindric));
    HV_TRY(directions_->Save(out, clearDirty));
  }
  HV_TRY(WriteInt32(out, static_cast<std::int32_t>(levels_.size())));
  for (const LevelSet& set : levels_) {
    HV_TRY(WriteInt32(out, set.Code));
    HV_TRY(WriteInt32(out, set.IndexConfiguration));
    HV_TRY(WriteInt32(out, set.IndexExt));
    HV_TRY(WriteInt32(out, static_cast<std::int32_t>(set.Levels.size())));
    for (float level : set.Levels) HV_TRY(WriteFloat(out, level));
  }
  if (CurrentLayout()) {
    HV_TRY(WriteFloat(out, mf_));
    HV_TRY(pointBelow_->Save(out, clearDirty));
  }
  return Status();
}

std::uint64_t Grid::GetSizeMax() const {
  std::uint64_t size = 62 + 2 * (description_ ? description_->size() : 0);
  if (type_ == hvFreeGrid) size += 12 * static_cast<std::uint64_t>(Points());
  size += startPoint_->GetSizeMax() + facet_->GetSizeMax();
  if (ObserverAndRoadSurfaceMustExist_()) {
    size += observer_ ? observer_->GetSizeMax() : kObserverSize;
    size += roadSurface_ ? roadSurface_->GetSizeMax() : kRoadSurfaceSize;
  }
  if (DirectionsMustExist_()) size += directions_ ? directions_->GetSizeMax() : 8;
  size += 4;
  for (const LevelSet& set : levels_) size += 16 + 4 * static_cast<std::uint64_t>(set.Levels.size());
  if (CurrentLayout()) size += 4 + pointBelow_->GetSizeMax();
  return size;
}

Status Grid::Load(InStream& in) {
  HV_TRY(ReadInt32(in, id_));
  HV_TRY(ReadInt32(in, color_));
  HV_TRY(ReadText(in, description_));
  std::int32_t type = 0;
  HV_TRY(ReadInt32(in, type));
  type_ = static_cast<hvGridType>(type);
  HV_TRY(ReadBool(in, enabled_));
  HV_TRY(ReadBool(in, masksOn_));
  HV_TRY(ReadInt32(in, calculation_));
  HV_TRY(ReadFloat(in, orientation_));
  HV_TRY(ReadFloat(in, slope_));
  HV_TRY(ReadFloat(in, banking_));
  HV_TRY(ReadFloat(in, spaceX_));
  HV_TRY(ReadFloat(in, spaceY_));
  HV_TRY(ReadInt32(in, countX_));
  HV_TRY(ReadInt32(in, countY_));
  HV_TRY(ReadFloat(in, offset_));
  HV_TRY(ReadFloat(in, scaleOfLabel_));

  // Counts from a stream are checked before anything is allocated for them.
  const bool negative = countX_ < 0 || countY_ < 0;
  const std::int64_t count = negative ? -1 : static_cast<std::int64_t>(countX_) * countY_;
  if (type_ == hvFreeGrid) {
    if (negative || static_cast<std::uint64_t>(count) > in.Remaining() / 12) return Code::E_FAIL;
    try {
      points_.reserve(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
      return Code::E_OUTOFMEMORY;
    }
    HV_TRY(Reshape(Configurations(), {}, static_cast<std::size_t>(count), {}, radials_, {},
                   directionValues_, {}));
    points_.resize(static_cast<std::size_t>(count));
    for (Vec3f& p : points_) {
      HV_TRY(ReadFloat(in, p.x));
      HV_TRY(ReadFloat(in, p.y));
      HV_TRY(ReadFloat(in, p.z));
    }
  } else if (Generated() && (negative || count > kMaxStreamPoints)) {
    return Code::E_FAIL;
  }

  HV_TRY(startPoint_->Load(in));
  HV_TRY(facet_->Load(in));

  try {
    if (calculation_ & hvLuminance) {
      if (!observer_) {
        observer_ = hv::Observer::Create();
        observer_->Parent_(this);
      }
      HV_TRY(observer_->Load(in));
      if (!roadSurface_) {
        roadSurface_ = hv::RoadSurface::Create();
        roadSurface_->Parent_(this);
      }
      HV_TRY(roadSurface_->Load(in));
    } else {
      ReleaseObserverAndRoadSurface();
    }
    if (calculation_ & hvHemiCylindric) {
      if (!directions_) {
        directions_ = hv::Directions::Create();
        directions_->Parent_(this);
      }
      HV_TRY(directions_->Load(in));
    } else {
      ReleaseDirections();
    }

    std::int32_t sets = 0;
    HV_TRY(ReadCount(in, sets, 16));
    levels_.resize(static_cast<std::size_t>(sets));
    for (LevelSet& set : levels_) {
      HV_TRY(ReadInt32(in, set.Code));
      HV_TRY(ReadInt32(in, set.IndexConfiguration));
      HV_TRY(ReadInt32(in, set.IndexExt));
      std::int32_t n = 0;
      HV_TRY(ReadCount(in, n, 4));
      set.Levels.resize(static_cast<std::size_t>(n));
      for (float& level : set.Levels) HV_TRY(ReadFloat(in, level));
    }
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }

  if (CurrentLayout()) {
    HV_TRY(ReadFloat(in, mf_));
    HV_TRY(pointBelow_->Load(in));
  }
  if (!Generated() && type_ != hvFreeGrid) {
    // A grid of no known kind has no points, whatever the target held before.
    points_.clear();
    data_.clear();
    return Status();
  }
  return GeneratePoints_(true, countX_, countY_);
}

Status Grid::CopyTo(Grid* target) {
  if (!target) return Code::E_POINTER;
  HV_TRY(CopyThroughStream(*this, *target));
  Status changed = target->Changed(Changed());
  Status recalculate = target->Recalculate(Recalculate());
  return changed.failed() ? changed : recalculate;
}

Result<std::shared_ptr<Grid>> Grid::Clone() { return CloneByCopyTo(*this); }

}  // namespace hv
