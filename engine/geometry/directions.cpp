/*
 * Keeps a list of angles in radians, while the public calls take and give the unit chosen in the
 * settings. Values are converted on entry, then compared and range-checked in radians before they
 * are stored. The owning grid is found through the parent and told when the length changes; a list
 * without a grid works alone. Adding or changing an angle raises both flags, removing one raises
 * Changed alone.
 */
#include "engine/geometry/directions.h"

#include <cmath>
#include <new>

#include "engine/geometry/grid.h"
#include "engine/geometry/rotation.h"
#include "engine/core/setting.h"

namespace hv {
namespace {

float ToRadians(float value) {
  return EngineSetting().AngleUnit() == hvDegrees ? value * kDegreesToRadians : value;
}

float FromRadians(float value) {
  return EngineSetting().AngleUnit() == hvDegrees ? value * kRadiansToDegrees : value;
}

// Both ends count as inside, and the negated test also catches NaN. In degrees, 450 becomes about
// 7.854, which is above 6.283 and so refused.
bool OutOfRange(float radians) { return !(radians >= 0.0f && radians <= kTwoPi); }

}  // namespace

std::shared_ptr<Directions> Directions::Create() { return MakeObject<Directions>(); }

Directions::~Directions() { angles_.clear(); }

std::shared_ptr<Grid> Directions::Parent() const {
  return std::dynamic_pointer_cast<Grid>(Object::Parent());
}

Grid* Directions::OwnerGrid() const { return dynamic_cast<Grid*>(ParentObject()); }

Result<float> Directions::At_(std::int32_t index) const {
  if (index < 0 || index >= Count()) return Code::E_INVALIDARG;
  return angles_[static_cast<std::size_t>(index)];
}

Result<float> Directions::At(std::int32_t index) const {
  HV_ASSIGN(const float radians, At_(index));
  return FromRadians(radians);
}

Status Directions::At(std::int32_t index, float value) {
  HV_TRY(RequireFinite(value));
  if (index < 0 || index >= Count()) return Code::E_INVALIDARG;
  const float radians = ToRadians(value);
  float& held = angles_[static_cast<std::size_t>(index)];
  // Compared after conversion, so a value equal to the held one within the tolerance succeeds
  // without raising a flag.
  if (!RealChanged(held, radians)) return Status();
  if (OutOfRange(radians)) return Code::E_INVALIDARG;
  held = radians;
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

Status Directions::Add(float value) {
  HV_TRY(RequireFinite(value));
  const float radians = ToRadians(value);
  for (float held : angles_)
    if (!RealChanged(held, radians)) return Code::E_INVALIDARG;
  if (OutOfRange(radians)) return Code::E_INVALIDARG;
  try {
    angles_.push_back(radians);
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  if (Grid* grid = OwnerGrid()) {
    if (Status added = grid->AddDirection_(); added.failed()) {
      // List and the grid's storage stay in step.
      angles_.pop_back();
      return added;
    }
  }
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

Status Directions::Remove(std::int32_t index) {
  if (index < 0 || index >= Count()) return Error(Code::IndexOutOfLimit);
  // The grid receives the index the direction had before the erase, so that both drop the same
  // place. A failure there is reported, but the direction stays removed.
  angles_.erase(angles_.begin() + index);
  Status told = Status();
  if (Grid* grid = OwnerGrid()) told = grid->RemoveDirection_(index);
  // The remaining directions keep valid results: Recalculate is not raised.
  Status changed = Changed(true);
  return told.failed() ? told : changed;
}

Status Directions::RemoveAll() {
  angles_.clear();
  Status told = Status();
  if (Grid* grid = OwnerGrid()) told = grid->RemoveDirections_();
  Status changed = Changed(true);
  return told.failed() ? told : changed;
}

Status Directions::SetDefault() {
  try {
    // Cuts a longer list or fills an empty one; the one angle left is then overwritten, so {0.5,
    // 1.2} becomes {0}.
    angles_.resize(1);
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  angles_[0] = 0.0f;
  // The grid keeps exactly one value per point for the one direction left.
  if (Grid* grid = OwnerGrid()) HV_TRY(grid->AddDirections_(1));
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

Status Directions::Load(InStream& in) {
  std::int32_t n = 0;
  HV_TRY(ReadCount(in, n, 4));
  try {
    angles_.resize(static_cast<std::size_t>(n), 0.0f);
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  for (float& angle : angles_) HV_TRY(ReadFloat(in, angle));
  // One call with the final count replaces a call per angle, and no flag is raised here.
  if (Grid* grid = OwnerGrid()) return grid->AddDirections_(n);
  return Status();
}

Status Directions::Save(OutStream& out, bool) {
  // Written in radians whatever the unit setting, so a stream reads back the same under another
  // unit. Three angles take 4 + 12 = 16 bytes.
  HV_TRY(WriteInt32(out, Count()));
  for (float angle : angles_) HV_TRY(WriteFloat(out, angle));
  return Status();
}

}  // namespace hv
