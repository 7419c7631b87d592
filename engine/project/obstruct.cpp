#include "engine/project/obstruct.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/angle_limit.h"
#include "engine/core/version.h"
#include "engine/core/setting.h"

namespace hv {
namespace {

constexpr float kEpsilon = 1.1920929e-7f;
// How far a crossing may lie outside a face or a segment and still count.
constexpr float kReach = 0.00001f;
// The most foot points a curtain holds: a larger count is refused as an
// allocation that cannot be made, before anything is allocated.
constexpr std::int32_t kMaxFootPoints = 1 << 20;
constexpr float kFloatMax = 3.4028235e38f;

bool InDegrees() { return EngineSetting().AngleUnit() == hvDegrees; }
float AngleIn(float v) { return InDegrees() ? v * kDegreesToRadians : v; }
float AngleOut(float v) { return InDegrees() ? v * kRadiansToDegrees : v; }

// v lies between a and b (either order), widened by the reach.
bool Between(float v, float a, float b) {
  return (a <= v + kReach && v <= b + kReach) || (v <= a + kReach && b <= v + kReach);
}

Vec3f Cross(Vec3f a, Vec3f b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vec3f a, Vec3f b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Status Worse(Status first, Status second) { return first.failed() ? first : second; }

// The faces of a box by vertex index: four sides, the bottom and the top.
constexpr std::int32_t kBoxFaces[6][3] = {{0, 1, 4}, {1, 2, 5}, {2, 3, 6},
                                          {3, 0, 7}, {0, 1, 3}, {4, 5, 7}};

}  // namespace

std::shared_ptr<Obstruct> Obstruct::Create() { return MakeObject<Obstruct>(); }

Obstruct::Obstruct() : start_(Point3D::Create()) { start_->Parent_(this); }

// A client may still hold the start point: it must not point at a gone owner.
Obstruct::~Obstruct() { start_->Parent_(nullptr); }

void Obstruct::ForEachChild(const std::function<void(Object&)>& visit) { visit(*start_); }

Status Obstruct::Need(bool box, bool curtain) const {
  if (type_ == hvUndefinedObstruct) return Error(Code::ObstructTypeUndefined);
  if ((box && type_ == hvBoxObstruct) || (curtain && type_ == hvCurtainObstruct)) return Status();
  return Error(Code::NotApplicable);
}

Status Obstruct::RaiseFlags() {
  Status changed = Changed(true);
  return Worse(changed, Recalculate(true));
}

Status Obstruct::CopyTo(Obstruct& target) {
  HV_TRY(CopyThroughStream(*this, target));
  HV_TRY(target.Changed(Changed()));
  return target.Recalculate(Recalculate());
}

Result<std::shared_ptr<Obstruct>> Obstruct::Clone() {
  HV_ASSIGN(const std::shared_ptr<Obstruct> copy, TryCreate<Obstruct>());
  HV_TRY(CopyTo(*copy));
  return copy;
}

Vec3f Obstruct::BoxLocalVertex(std::int32_t index) const {
  const std::int32_t k = index % 4;
  return {(k == 1 || k == 2) ? sizeX_ : 0.0f, (k == 2 || k == 3) ? sizeY_ : 0.0f,
          index < 4 ? 0.0f : sizeZ_};
}

Vec3f Obstruct::GlobalVertex(std::int32_t index) const {
  if (type_ == hvBoxObstruct) {
    Vec3f v = BoxLocalVertex(index);
    start_->LocalToGlobal_(orientation_, slope_, banking_, v.x, v.y, v.z);
    return v;
  }
  const auto n = static_cast<std::int32_t>(feet_.size());
  const FootPoint& f = feet_[static_cast<std::size_t>(index < n ? index : index - n)];
  return {f.x, f.y, index < n ? 0.0f : sizeZ_};
}

bool Obstruct::MustBeCalculated1(float xGrid, float yGrid, float zGrid, float xLuminaire,
                                 float yLuminaire, float zLuminaire) const {
  if (!enabled_ || (type_ != hvBoxObstruct && type_ != hvCurtainObstruct)) return true;
  const Vec3f g{xGrid, yGrid, zGrid};
  const Vec3f l{xLuminaire, yLuminaire, zLuminaire};
  const Vec3f d = Sub(l, g);

  // A face blocks when the segment meets its plane between its ends and the
  // meeting point lies on the face.
  auto blocks = [&](std::int32_t i1, std::int32_t i2, std::int32_t i3) {
    const Vec3f p1 = GlobalVertex(i1), p2 = GlobalVertex(i2), p3 = GlobalVertex(i3);
    const Vec3f normal = Cross(Sub(p2, p1), Sub(p3, p1));
    const float den = Dot(normal, d);
    if (std::fabs(den) <= kEpsilon) return false;  // parallel to the face
    const float t = Dot(normal, Sub(p1, g)) / den;
    const Vec3f at{g.x + t * d.x, g.y + t * d.y, g.z + t * d.z};
    if (!Between(at.x, g.x, l.x) || !Between(at.y, g.y, l.y) || !Between(at.z, g.z, l.z))
      return false;
    if (type_ == hvBoxObstruct) {
      Vec3f local = at;
      start_->GlobalToLocal_(orientation_, slope_, banking_, local.x, local.y, local.z);
      return local.x >= -kReach && local.x <= sizeX_ + kReach && local.y >= -kReach &&
             local.y <= sizeY_ + kReach && local.z >= -kReach && local.z <= sizeZ_ + kReach;
    }
    return Between(at.x, p1.x, p2.x) && Between(at.y, p1.y, p2.y) && Between(at.z, p1.z, p3.z);
  };

  if (type_ == hvBoxObstruct) {
    for (const auto& face : kBoxFaces)
      if (blocks(face[0], face[1], face[2])) return false;
    return true;
  }
  const auto n = static_cast<std::int32_t>(feet_.size());
  const std::int32_t panels = closed_ ? n : n - 1;
  for (std::int32_t i = 0; i < panels; ++i) {
    const bool closing = i >= n - 1;
    if (closing ? blocks(n - 1, 0, 2 * n - 1) : blocks(i, i + 1, n + i)) return false;
  }
  return true;
}

bool Obstruct::MustBeCalculated2(const Point3D& gridPoint, const Point3D& luminairePoint) const {
  return MustBeCalculated1(gridPoint.x(), gridPoint.y(), gridPoint.z(), luminairePoint.x(),
                           luminairePoint.y(), luminairePoint.z());
}

Result<std::shared_ptr<Point3D>> Obstruct::StartPoint() const {
  HV_TRY(Need(true, true));
  return start_;
}

Result<float> Obstruct::Orientation() const {
  HV_TRY(Need(true, false));
  return AngleOut(orientation_);
}

Result<float> Obstruct::Slope() const {
  HV_TRY(Need(true, false));
  return AngleOut(slope_);
}

Result<float> Obstruct::Banking() const {
  HV_TRY(Need(true, false));
  return AngleOut(banking_);
}

Status Obstruct::PutAngle(float& held, float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(Need(true, false));
  const float radians = AngleIn(value);
  HV_TRY(RequireAngle(radians));
  if (!RealChanged(held, radians)) return Status();
  held = radians;
  return RaiseFlags();
}

Status Obstruct::Orientation(float value) { return PutAngle(orientation_, value); }
Status Obstruct::Slope(float value) { return PutAngle(slope_, value); }
Status Obstruct::Banking(float value) { return PutAngle(banking_, value); }

Status Obstruct::SetRevolving(float orientation, float slope, float banking) {
  HV_TRY(RequireFinite(orientation, slope, banking));
  HV_TRY(Need(true, false));
  const float o = AngleIn(orientation), s = AngleIn(slope), b = AngleIn(banking);
  HV_TRY(RequireAngle(o, s, b));
  if (!RealChanged(orientation_, o) && !RealChanged(slope_, s) && !RealChanged(banking_, b))
    return Status();
  orientation_ = o;
  slope_ = s;
  banking_ = b;
  return RaiseFlags();
}

Status Obstruct::GetRevolving(float& orientation, float& slope, float& banking) const {
  HV_TRY(Need(true, false));
  orientation = AngleOut(orientation_);
  slope = AngleOut(slope_);
  banking = AngleOut(banking_);
  return Status();
}

Status Obstruct::Move(float dx, float dy, float dz) {
  HV_TRY(RequireFinite(dx, dy, dz));
  HV_TRY(Need(true, false));
  if (std::fabs(dx) < kEpsilon && std::fabs(dy) < kEpsilon && std::fabs(dz) < kEpsilon)
    return Status();
  start_->Move_(dx, dy, dz);
  start_->ResetChanged(true);
  start_->ResetRecalculate(true);
  return RaiseFlags();
}

Result<Extent> Obstruct::Limit(std::int32_t type) const {
  if (type < xMin || type > zMax) return Extent();
  const bool minimum = type <= zMin;
  const int axis = type % 3;  // 0 x, 1 y, 2 z
  if (type_ == hvBoxObstruct) {
    float v = minimum ? kFloatMax : -kFloatMax;
    for (std::int32_t k = 0; k < 8; ++k) {
      const Vec3f p = GlobalVertex(k);
      const float c = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
      v = minimum ? std::min(v, c) : std::max(v, c);
    }
    return Extent(v);
  }
  if (type_ == hvCurtainObstruct && !feet_.empty()) {
    if (axis == 2) return Extent(minimum ? 0.0f : sizeZ_);
    float v = minimum ? kFloatMax : -kFloatMax;
    for (const auto& f : feet_) {
      const float c = axis == 0 ? f.x : f.y;
      v = minimum ? std::min(v, c) : std::max(v, c);
    }
    return Extent(v);
  }
  return Extent();
}

Result<float> Obstruct::SizeX() const {
  HV_TRY(Need(true, false));
  return sizeX_;
}

Result<float> Obstruct::SizeY() const {
  HV_TRY(Need(true, false));
  return sizeY_;
}

Result<float> Obstruct::SizeZ() const {
  HV_TRY(Need(true, true));
  return sizeZ_;
}

Status Obstruct::PutSize(float& held, float value) {
  HV_TRY(RequireFinite(value));
  if (!(value >= 0)) return Error(Code::ValueMustBePositive);
  if (!RealChanged(held, value)) return Status();
  held = value;
  return RaiseFlags();
}

Status Obstruct::SizeX(float value) {
  HV_TRY(Need(true, false));
  return PutSize(sizeX_, value);
}

Status Obstruct::SizeY(float value) {
  HV_TRY(Need(true, false));
  return PutSize(sizeY_, value);
}

Status Obstruct::SizeZ(float value) {
  HV_TRY(Need(true, true));
  return PutSize(sizeZ_, value);
}

Result<Vec3f> Obstruct::GetPosition(std::int32_t reference, std::int32_t index) const {
  HV_TRY(Need(true, true));
  if (type_ == hvBoxObstruct) {
    if (index < 0 || index > 7) return Error(Code::IndexOutOfLimit);
    return reference == hvGlobalSystem ? GlobalVertex(index) : BoxLocalVertex(index);
  }
  if (index < 0 || index >= 2 * static_cast<std::int32_t>(feet_.size()))
    return Error(Code::IndexOutOfLimit);
  if (reference == hvLocalSystem) return Error(Code::NotApplicable);
  return GlobalVertex(index);
}

Result<std::shared_ptr<Point3D>> Obstruct::GetPoint(std::int32_t reference,
                                                    std::int32_t index) const {
  HV_ASSIGN(Vec3f p, GetPosition(reference, index));
  HV_ASSIGN(auto point, TryCreate<Point3D>());
  point->SetPosition_(p.x, p.y, p.z);
  return point;
}

Result<float> Obstruct::x(std::int32_t index) const {
  HV_ASSIGN(Vec3f p, GetPosition(hvGlobalSystem, index));
  return p.x;
}

Result<float> Obstruct::y(std::int32_t index) const {
  HV_ASSIGN(Vec3f p, GetPosition(hvGlobalSystem, index));
  return p.y;
}

Result<float> Obstruct::z(std::int32_t index) const {
  HV_ASSIGN(Vec3f p, GetPosition(hvGlobalSystem, index));
  return p.z;
}

Result<std::int32_t> Obstruct::Count() const {
  HV_TRY(Need(true, true));
  return type_ == hvBoxObstruct ? 8 : 2 * static_cast<std::int32_t>(feet_.size());
}

Status Obstruct::Description(Text value) {
  if (description_.value_or(std::u16string()) == value.value_or(std::u16string()))
    return Status();
  description_ = std::move(value);
  return Changed(true);
}

Status Obstruct::Enabled(bool value) {
  if (value == enabled_) return Status();
  enabled_ = value;
  return RaiseFlags();
}

Status Obstruct::Color(std::int32_t value) {
  if (value == color_) return Status();
  color_ = value;
  return Changed(true);
}

Status Obstruct::Type(hvObstructType value) {
  if (value == type_) return Status();
  type_ = value;
  closed_ = false;
  orientation_ = slope_ = banking_ = 0;
  sizeX_ = sizeY_ = sizeZ_ = 0;
  feet_.clear();
  Status recalculate = Recalculate(true);
  return Worse(recalculate, Changed(true));
}

Result<bool> Obstruct::Closed() const {
  HV_TRY(Need(false, true));
  return closed_;
}

Status Obstruct::Closed(bool value) {
  HV_TRY(Need(false, true));
  if (value && feet_.size() < 3) return Error(Code::NotApplicable);
  if (value == closed_) return Status();
  closed_ = value;
  Status recalculate = Recalculate(true);
  return Worse(recalculate, Changed(true));
}

Status Obstruct::SetPosition(std::int32_t index, float x, float y) {
  HV_TRY(RequireFinite(x, y));
  HV_TRY(Need(false, true));
  if (index < 0 || index >= static_cast<std::int32_t>(feet_.size()))
    return Error(Code::IndexOutOfLimit);
  FootPoint& f = feet_[static_cast<std::size_t>(index)];
  if (!RealChanged(f.x, x) && !RealChanged(f.y, y)) return Status();
  f = {x, y};
  Status recalculate = Recalculate(true);
  return Worse(recalculate, Changed(true));
}

Status Obstruct::AddPosition(std::int32_t insertBefore, float x, float y) {
  HV_TRY(RequireFinite(x, y));
  HV_TRY(Need(false, true));
  const auto n = static_cast<std::int32_t>(feet_.size());
  if (insertBefore < -1 || insertBefore >= n) return Error(Code::IndexOutOfLimit);
  if (n >= kMaxFootPoints) return Code::E_OUTOFMEMORY;
  try {
    feet_.insert(insertBefore == -1 ? feet_.end() : feet_.begin() + insertBefore, FootPoint{x, y});
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  Status recalculate = Recalculate(true);
  return Worse(recalculate, Changed(true));
}

Status Obstruct::RemovePosition(std::int32_t index) {
  HV_TRY(Need(false, true));
  if (index < 0 || index >= static_cast<std::int32_t>(feet_.size()))
    return Error(Code::IndexOutOfLimit);
  feet_.erase(feet_.begin() + index);
  if (feet_.size() < 3) closed_ = false;
  Status recalculate = Recalculate(true);
  return Worse(recalculate, Changed(true));
}

Status Obstruct::RemoveAllPositions() {
  HV_TRY(Need(false, true));
  feet_.clear();
  closed_ = false;
  Status recalculate = Recalculate(true);
  return Worse(recalculate, Changed(true));
}

Result<std::int32_t> Obstruct::CountInPolyline() const {
  HV_TRY(Need(false, true));
  return static_cast<std::int32_t>(feet_.size());
}

Status Obstruct::CountInPolyline(std::int32_t value) {
  HV_TRY(Need(false, true));
  if (value < 0) return Code::E_INVALIDARG;
  if (value > kMaxFootPoints) return Code::E_OUTOFMEMORY;
  if (static_cast<std::size_t>(value) == feet_.size()) return Status();
  try {
    feet_.resize(static_cast<std::size_t>(value));
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  return RaiseFlags();
}

Result<bool> Obstruct::IsClosed() const {
  HV_TRY(Need(false, true));
  return feet_.size() >= 3 && std::fabs(feet_.back().x - feet_.front().x) < kEpsilon &&
         std::fabs(feet_.back().y - feet_.front().y) < kEpsilon;
}

void Obstruct::NormalVector(float& a1, float& a2, float& a3) const {
  start_->NormalVector_(orientation_, slope_, banking_, a1, a2, a3);
}

Status Obstruct::Validate() const {
  if (type_ == hvBoxObstruct) {
    if (sizeX_ < 0.0001f && sizeY_ < 0.0001f && sizeZ_ < 0.0001f)
      return Error(Code::SizeNotDefined);
    return Status();
  }
  if (type_ == hvCurtainObstruct) {
    if (feet_.size() < (closed_ ? 3u : 2u)) return Error(Code::NoPointsDefined);
    return Status();
  }
  return Status();
}

Status Obstruct::Load(InStream& in) {
  HV_TRY(ReadInt32(in, id_));
  HV_TRY(ReadInt32(in, color_));
  HV_TRY(ReadText(in, description_));
  HV_TRY(ReadBool(in, enabled_));
  std::int32_t type = 0;
  HV_TRY(ReadInt32(in, type));
  type_ = static_cast<hvObstructType>(type);
  HV_TRY(ReadBool(in, closed_));
  HV_TRY(ReadFloat(in, orientation_));
  HV_TRY(ReadFloat(in, slope_));
  HV_TRY(ReadFloat(in, banking_));
  HV_TRY(ReadFloat(in, sizeX_));
  HV_TRY(ReadFloat(in, sizeY_));
  HV_TRY(ReadFloat(in, sizeZ_));
  if (type_ == hvCurtainObstruct) {
    std::int32_t n = 0;
    HV_TRY(ReadCount(in, n, 8));
    try {
      feet_.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
      return Code::E_OUTOFMEMORY;
    }
    for (auto& f : feet_) {
      HV_TRY(ReadFloat(in, f.x));
      HV_TRY(ReadFloat(in, f.y));
    }
  }
  return start_->Load(in);
}

Status Obstruct::Save(OutStream& out, bool clearDirty) {
  HV_TRY(WriteInt32(out, id_));
  HV_TRY(WriteInt32(out, color_));
  HV_TRY(WriteText(out, description_));
  HV_TRY(WriteBool(out, enabled_));
  HV_TRY(WriteInt32(out, type_));
  HV_TRY(WriteBool(out, closed_));
  HV_TRY(WriteFloat(out, orientation_));
  HV_TRY(WriteFloat(out, slope_));
  HV_TRY(WriteFloat(out, banking_));
  HV_TRY(WriteFloat(out, sizeX_));
  HV_TRY(WriteFloat(out, sizeY_));
  HV_TRY(WriteFloat(out, sizeZ_));
  if (type_ == hvCurtainObstruct) {
    HV_TRY(WriteInt32(out, static_cast<std::int32_t>(feet_.size())));
    for (const auto& f : feet_) {
      HV_TRY(WriteFloat(out, f.x));
      HV_TRY(WriteFloat(out, f.y));
    }
  }
  return start_->Save(out, clearDirty);
}

std::uint64_t Obstruct::GetSizeMax() const {
  std::uint64_t size = 4 + 4 + TextSize(description_) + 2 + 4 + 2 + 12 + 12 + start_->GetSizeMax();
  if (type_ == hvCurtainObstruct) size += 4 + 8 * feet_.size();
  return size;
}

std::shared_ptr<Obstructs> Obstructs::Create() { return MakeObject<Obstructs>(); }

Status Obstructs::MarkRemoved() {
  Status changed = PassChangedUp();
  return Worse(changed, PassRecalculateUp());
}

bool Obstructs::MustBeCalculated1(float xGrid, float yGrid, float zGrid, float xLuminaire,
                                  float yLuminaire, float zLuminaire) const {
  for (const auto& obstruct : items_)
    if (!obstruct->MustBeCalculated1(xGrid, yGrid, zGrid, xLuminaire, yLuminaire, zLuminaire))
      return false;
  return true;
}

bool Obstructs::MustBeCalculated2(const Point3D& gridPoint, const Point3D& luminairePoint) const {
  for (const auto& obstruct : items_)
    if (!obstruct->MustBeCalculated2(gridPoint, luminairePoint)) return false;
  return true;
}

std::int32_t Obstructs::CountTyped(hvObstructType type) const {
  std::int32_t n = 0;
  for (const auto& obstruct : items_) n += obstruct->Type() == type ? 1 : 0;
  return n;
}

Result<std::shared_ptr<Obstruct>> Obstructs::ItemTyped(std::int32_t index, hvObstructType type) const {
  std::int32_t seen = 0;
  for (const auto& obstruct : items_) {
    if (obstruct->Type() != type) continue;
    if (seen == index) return obstruct;
    ++seen;
  }
  return Error(Code::IndexOutOfLimit);
}

}  // namespace hv
