#include "engine/project/wall.h"

#include <new>

#include "engine/core/version.h"
#include "engine/project/walls.h"

namespace hv {

std::shared_ptr<Wall> Wall::Create() { return MakeObject<Wall>(); }

std::shared_ptr<Walls> Wall::Parent() const {
  return std::dynamic_pointer_cast<Walls>(Object::Parent());
}

Status Wall::CopyTo(Wall* target) {
  if (!target) return Code::E_POINTER;
  HV_TRY(CopyThroughStream(*this, *target));
  HV_TRY(target->Changed(Changed()));
  return target->Recalculate(Recalculate());
}

Result<std::shared_ptr<Wall>> Wall::Clone() { return CloneByCopyTo(*this); }

Status Wall::Description(Text value) {
  if (description_ == value) return Status();
  description_ = std::move(value);
  return Changed(true);
}

Result<Extent> Wall::Limit(std::int32_t) const { return Extent(); }

Status Wall::Enabled(bool value) {
  if (enabled_ == value) return Status();
  enabled_ = value;
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

Status Wall::Color(std::int32_t value) {
  if (color_ == value) return Status();
  color_ = value;
  return Changed(true);
}

Status Wall::Save(OutStream& out, bool) {
  HV_TRY(WriteInt32(out, id_));
  HV_TRY(WriteInt32(out, color_));
  HV_TRY(WriteText(out, description_));
  return WriteBool(out, enabled_);
}

Status Wall::Load(InStream& in) {
  HV_TRY(ReadInt32(in, id_));
  HV_TRY(ReadInt32(in, color_));
  HV_TRY(ReadText(in, description_));
  return ReadBool(in, enabled_);
}

std::uint64_t Wall::GetSizeMax() const {
  return 16 + 2 * static_cast<std::uint64_t>(description_ ? description_->size() : 0);
}

}  // namespace hv
