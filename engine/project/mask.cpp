#include "engine/project/mask.h"

#include "engine/core/version.h"

namespace hv {

std::shared_ptr<Mask> Mask::Create() { return MakeObject<Mask>(); }

Mask::Mask() : outside_(hv::Boundary::Create()), inside_(hv::Boundary::Create()) {
  outside_->Parent_(this);
  inside_->Parent_(this);
}

// A client may still hold an outline: it must not point at a gone owner.
Mask::~Mask() {
  outside_->Parent_(nullptr);
  inside_->Parent_(nullptr);
}

void Mask::ForEachChild(const std::function<void(Object&)>& visit) {
  visit(*outside_);
  visit(*inside_);
}

Status Mask::CopyTo(Mask& target) {
  HV_TRY(CopyThroughStream(*this, target));
  HV_TRY(target.Changed(Changed()));
  return target.Recalculate(Recalculate());
}

Result<std::shared_ptr<Mask>> Mask::Clone() {
  HV_ASSIGN(const std::shared_ptr<Mask> copy, TryCreate<Mask>());
  HV_TRY(CopyTo(*copy));
  return copy;
}

bool Mask::InArea(float x, float y, float z) const {
  return outside_->PointInside_(x, y, z) && !inside_->PointInside_(x, y, z);
}

bool Mask::MustBeCalculated1(float x, float y, float z) const {
  return !(enabled_ && InArea(x, y, z));
}

bool Mask::MustBeCalculated2(const Point3D& point) const {
  return MustBeCalculated1(point.x(), point.y(), point.z());
}

Status Mask::ValidateBoundaries(std::int32_t, float, float) const { return Status(); }

Result<std::shared_ptr<hv::Boundary>> Mask::Boundary(hvBoundaryOfMask index) const {
  if (index == hvOutsideBoundary) return outside_;
  if (index == hvInsideBoundary) return inside_;
  return Code::E_INVALIDARG;
}

Text Mask::Description() const { return Text(description_.value_or(std::u16string())); }

Status Mask::Description(Text value) {
  if (description_.value_or(std::u16string()) == value.value_or(std::u16string()))
    return Status();
  description_ = std::move(value);
  return Changed(true);
}

Result<Extent> Mask::Limit(std::int32_t type) const {
  HV_ASSIGN(Extent outside, outside_->Limit(type));
  HV_ASSIGN(Extent inside, inside_->Limit(type));
  return MergeExtent(outside, inside, type);
}

Status Mask::Enabled(bool value) {
  if (value == enabled_) return Status();
  enabled_ = value;
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

Status Mask::Color(std::int32_t value) {
  if (value == color_) return Status();
  color_ = value;
  return Changed(true);
}

void Mask::BreakSegments_(Segments& level) const {
  if (!enabled_) return;
  outside_->BreakSegments_(level);
  inside_->BreakSegments_(level);
}

void Mask::BreakSegments_(SegmentLevels levels) const {
  for (Segments* level : levels)
    if (level) BreakSegments_(*level);
}

void Mask::ExcludeSegments_(Segments& level) const {
  if (!enabled_) return;
  // Each piece lies wholly inside or outside once the outlines have cut it, so
  // its middle decides.
  std::erase_if(level, [this](const Segment& s) {
    return InArea(s.xMiddle(), s.yMiddle(), s.zMiddle());
  });
}

void Mask::ExcludeSegments_(SegmentLevels levels) const {
  for (Segments* level : levels)
    if (level) ExcludeSegments_(*level);
}

Status Mask::Validate() const {
  HV_TRY(outside_->Validate_());
  return inside_->Validate_();
}

Status Mask::Load(InStream& in) {
  HV_TRY(ReadInt32(in, id_));
  HV_TRY(ReadInt32(in, color_));
  HV_TRY(ReadText(in, description_));
  HV_TRY(ReadBool(in, enabled_));
  HV_TRY(outside_->Load(in));
  return inside_->Load(in);
}

Status Mask::Save(OutStream& out, bool clearDirty) {
  HV_TRY(WriteInt32(out, id_));
  HV_TRY(WriteInt32(out, color_));
  HV_TRY(WriteText(out, description_));
  HV_TRY(WriteBool(out, enabled_));
  HV_TRY(outside_->Save(out, clearDirty));
  return inside_->Save(out, clearDirty);
}

std::uint64_t Mask::GetSizeMax() const {
  // An absent description is counted as an empty one.
  return 10 + TextSizeMax(description_) + outside_->GetSizeMax() + inside_->GetSizeMax();
}

std::shared_ptr<Masks> Masks::Create() { return MakeObject<Masks>(); }

Status Masks::MarkRemoved() {
  Status changed = PassChangedUp();
  Status recalculate = PassRecalculateUp();
  return changed.failed() ? changed : recalculate;
}

bool Masks::MustBeCalculated1(float x, float y, float z) const {
  for (const auto& mask : items_)
    if (!mask->MustBeCalculated1(x, y, z)) return false;
  return true;
}

bool Masks::MustBeCalculated2(const Point3D& point) const {
  for (const auto& mask : items_)
    if (!mask->MustBeCalculated2(point)) return false;
  return true;
}

void Masks::ExcludeSegments_(SegmentLevels levels) const {
  for (const auto& mask : items_) mask->BreakSegments_(levels);
  for (const auto& mask : items_) mask->ExcludeSegments_(levels);
}

void Masks::ExcludeSegments_(Segments& level) const {
  for (const auto& mask : items_) mask->BreakSegments_(level);
  for (const auto& mask : items_) mask->ExcludeSegments_(level);
}

}  // namespace hv
